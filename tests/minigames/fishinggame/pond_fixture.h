// The fishing basin's pieces on the fake host without the scene: a game
// record installed as `game`, the angler at his home spot, the fish
// palettes, the splash pool and the hints set up.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game_test.h"
#include "korri/utils.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_fish.h"
#include "minigames/fishinggame/fishing_fx.h"
#include "minigames/fishinggame/fishing_tooltips.h"
#include "savedata.h"
#include "wendle/gameinput.h"

namespace fishingtest {

namespace fishing = minigames::fishinggame;

constexpr int32_t px(int32_t p) { return p * 256; }

class Pond : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        fishing::game = std::make_unique<fishing::FishingGameRecord>();
        g().deduver.pos = g().deduver.home = {px(219), px(151)};
        fishing::fishing_fish::setupFishModule();
        fishing::fishing_fx::setupFishingFXModule();
        fishing::fishing_tooltips::initFishingToolTips();
    }
    void TearDown() override {
        fishing::fishing_tooltips::destroyFishingToolTips();
        fishing::fishing_fx::destroyFishingFXModule();
        fishing::fishing_fish::destroyFishModule();
        fishing::game.reset();
        GameTest::TearDown();
    }
    static fishing::FishingGameRecord& g() { return *fishing::game; }

    // Player 0 holds exactly these game keys this frame.
    static void hold(std::initializer_list<gameinput::GameKey> keys) {
        uint32_t bits = 0;
        for (gameinput::GameKey k : keys) bits |= 1u << k;
        gameinput::controls[0].keysNow = bits;
    }

    // A generator state whose next draw below n is `want`.
    static uint32_t seedDrawing(int32_t want, int32_t n) {
        for (uint32_t s = 1;; ++s) {
            korri::utils::prngState = s;
            if (korri::utils::randomBelow(n) == want) return s;
        }
    }
};

}  // namespace fishingtest
