// The fixture of the Zootel's script tests: the hotel entered in its lobby
// with the save record as the test sets it, the zookeeper of the level and
// the point he walks to, the practice creatures there, and the scripts run
// to their end with every line and popup confirmed.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/creatures/fakeensis.h"
#include "actors/npcs/zookeeper.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/zootelscripts.h"
#include "story_test.h"
#include "systems/actors.h"

namespace test {

class Zootel : public test::StoryTest {
protected:
    // The lobby.
    static constexpr int32_t kLobby = 573;  // between the glass doors and the desk, clear of the triggers
    static constexpr unsigned kBusinessQuest = 85, kTalkedToQuest = 171, kNewGuestsQuest = 144;
    static constexpr uint8_t kTeleGps = 9, kZookeeperCard = 38;
    static constexpr uint8_t kMet = 1, kTutorialStarted = 2, kTutorialPassed = 4, kFirstCaptureSeen = 8,
                             kPenthouseShown = 16, kReminded = 32;

    void SetUp() override {
        StoryTest::SetUp();
        scripts::zootelscripts::state = {};
        actors::npcs::zookeeper::state = {};
    }
    // The hotel's lobby with the story as `prepare` leaves it.
    // The module's run-long notes start afresh with each case.
    void enterLobby(const std::function<void()>& prepare = {}, int32_t point = kLobby) {
        scripts::zootelscripts::state = {};
        enterLevelPoint(point, prepare);
        said.clear();
    }
    // The business running after the lesson, with these species caught
    // (and counted) and those of `paid` paid for.
    static void inBusiness(std::initializer_list<int> species = {}, std::initializer_list<int> paid = {}) {
        savedata::SaveRecord& s = savedata::sav;
        s.zootelFlags = kMet | kTutorialStarted | kTutorialPassed;
        savedata::setBit(s.questDone, kBusinessQuest);
        s.capturedSpecies = 0;
        for (int b : species) s.capturedSpecies |= 1u << b;
        s.captureCount = static_cast<uint8_t>(species.size());
        s.paidGuests = 0;
        for (int b : paid) s.paidGuests |= 1u << b;
    }
    static void catchAll(int first, int last) {
        for (int b = first; b <= last; ++b) savedata::sav.capturedSpecies |= 1u << b;
    }

    static systems::actors::Actor* keeper() { return scripts::steps::firstOfKind(&actors::npcs::ZookeeperImpl); }
    static uint8_t keeperPoint() { return actors::npcs::zookeeper::state.currentZooKeeperPosition; }
    static int practiceCreatures() {
        int n = 0;
        for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == &actors::fake_ensis::FakeEnsisImpl;
        return n;
    }
    static uint8_t flags() { return savedata::sav.zootelFlags; }
    // The text of the line of that id as said (none: "(not said)").
    static std::string saidText(int32_t id) {
        for (const Line& l : said)
            if (l.text == id) return l.formatted;
        return "(not said)";
    }
};

}  // namespace test
