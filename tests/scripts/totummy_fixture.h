// The fixture of Totummy's script tests: a level of the temple entered at a
// level point with the save record as the test sets it, scripts run to their
// end with every line and card confirmed, frames played as a player plays
// them (keys held, lines confirmed), and the story bits read and set.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "gameinput.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/player.h"

namespace test {

class Totummy : public test::StoryTest {
public:
    // Level points of the temple and its trials.
    static constexpr int32_t kGrandHall = 449, kBeforeTempleDoor = 454, kDingsChamber = 438, kBigDongsHall = 432,
                             kDubnbellesHall = 439, kTrialOneIn = 409, kTrialTwoIn = 413, kTrialThreeDoor = 418,
                             kHardTrialDoor = 422, kGiftShopBack = 462;

protected:

    void SetUp() override {
        StoryTest::SetUp();
        scripts::totummyscripts::state = {};
    }
    void enterAt(int32_t point, const std::function<void()>& prepare = {}) {
        enterLevelPoint(point, prepare);
        said.clear();
    }

    static void setQuestActive(std::initializer_list<unsigned> quests) {
        for (unsigned q : quests) savedata::setBit(savedata::sav.questActive, q);
    }
    static void makeFriend(unsigned id) { savedata::setBit(savedata::sav.friendBits, id); }
    static bool trial(unsigned bit) { return (savedata::sav.totummyFlags >> bit & 1u) != 0; }
    static void setTrials(std::initializer_list<unsigned> bits) {
        for (unsigned b : bits) savedata::sav.totummyFlags |= 1u << b;
    }

    static int countOf(const systems::actors::ActorImpl* kind) {
        int n = 0;
        for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == kind;
        return n;
    }

    // A frame with these game keys held on player one's keyboard; a line
    // waiting for its press is confirmed instead when `confirmLines` is set.
    void hold(std::initializer_list<gameinput::GameKey> keys) {
        keyboard::before = keyboard::now;
        keyboard::now.clear();
        for (const gameinput::GameKey k : keys) keyboard::now.insert(gameinput::getKeycode(k, 0));
        host.holdKeys(0);
        korriAppUpdate();
        korriAppHandleIrq(0);
    }
    // Frames, confirming every line and card, until the condition holds (at
    // most `limit`); whether it did.
    bool playUntil(const std::function<bool()>& done, int limit = 900) {
        namespace cs = systems::cutscene;
        for (int n = 0; n < limit && !done(); ++n) {
            const bool line = cs::bools & cs::cbWaitingForAdvance && !revealing();
            const bool popup = cs::bools & (cs::cbFriendCard | cs::cbItemPopup) && n % 30 == 0;
            if (line || popup)
                confirm();
            else
                frame();
        }
        return done();
    }
    static void placePlayerAt(int32_t centreX, int32_t feetY) {
        auto& b = systems::player::state.body;
        b.x = (centreX - b.w / 2) * 256;
        b.y = (feetY - b.h) * 256;
        systems::player::state.oldPos = {b.x, b.y};
    }
};

}  // namespace test
