// The fixture of Croxco's script tests: the story fixture's runs and plays
// as the jungle's tests use them (scripts run to their end with every line,
// card and item confirmed), the module's state fresh before each case, and
// the trade goods, story bits and cells of the junkyard and the hill, and
// scripts run with every popup confirmed (apps too).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "rumblyjungle_fixture.h"
#include "savedata.h"
#include "scripts/croxcoscripts.h"
#include "systems/cutscene.h"
#include "systems/world.h"

namespace test {

class Croxco : public RumblyJungle {
public:
    // Lines said: (speaker, text id).
    using Said = std::vector<std::pair<int, int32_t>>;

protected:
    static constexpr int32_t kYard = 71, kBackFromTheHill = 31, kHillEntry = 68, kCoreChamber = 65;
    static constexpr uint8_t kGloves = 23, kJacket = 33, kBeamUnit = 118, kGrip = 119, kJumpDrive = 34;

    void SetUp() override {
        RumblyJungle::SetUp();
        scripts::croxcoscripts::state = {};
    }
    static void hold(std::initializer_list<uint8_t> kinds) {
        for (uint8_t k : kinds) savedata::addPickup(k);
    }
    // Held and handed over to Crox.
    static void handedOver(std::initializer_list<uint8_t> kinds) {
        for (uint8_t k : kinds) {
            savedata::addPickup(k);
            savedata::setBit(savedata::sav.pickupUsed, k);
        }
    }
    // The lines said since the script started.
    static Said saidWithSpeakers() {
        Said out;
        for (const Line& l : said) out.emplace_back(l.avatar, l.text);
        return out;
    }
    // The script run to its end with every line, card, item and app
    // confirmed.
    void runAll(const char* starter, const std::function<void()>& eachFrame = {}) {
        said.clear();
        start(starter);
        confirmLines(6000, eachFrame, systems::cutscene::kPopupMask);
        EXPECT_FALSE(scriptRunning()) << starter;
        EXPECT_EQ(inputLock(), 0) << starter;
    }
    static bool used(unsigned kind) { return savedata::testBit(savedata::sav.pickupUsed, kind); }
    static bool held(unsigned kind) { return savedata::testBit(savedata::sav.pickupHave, kind); }
    static void setQuestActive(std::initializer_list<unsigned> quests) {
        for (unsigned q : quests) savedata::setBit(savedata::sav.questActive, q);
    }
    // The laser drill's hole in the junkyard: open down to its floor.
    static bool holeOpen() {
        namespace world = systems::world;
        for (int64_t cx : {45, 46}) {
            for (int64_t cy = 94; cy <= 97; ++cy)
                if (world::cellAt(cx, cy) != 0) return false;
            if (world::cellAt(cx, 98) != 123) return false;
        }
        return true;
    }
};

}  // namespace test
