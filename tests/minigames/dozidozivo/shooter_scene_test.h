// What the tests of the shooter's run and attract screen share: the game
// booted on the fake host with its audio recorded, and frames with keyboard
// keys (the game keys) and handheld keys held.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "fake_audio.h"
#include "game_input_host.h"
#include "scenes/lilac_force_game.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace shooter_test {

class ShooterSceneTest : public input_game_test::GameInputTest {
protected:
    std::unique_ptr<sfxtest::FakeAudio> audio;

    void SetUp() override {
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        GameInputTest::SetUp();
        wendle::boot();
        frame();
        scenes::lilac_force_game::maxModeActive = false;
    }
    void TearDown() override {
        scenes::lilac_force_game::maxModeActive = false;
        GameInputTest::TearDown();
        audio.reset();
    }
    void frame(const std::set<int32_t>& keys = {}, uint16_t handheld = 0) {
        holdKeyboard(keys);
        holdHandheld(handheld);
        korriAppUpdate();
        korriAppHandleIrq(0);
        keysBefore = keysNow;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // How often the effect started since the last look.
    int effects(int sound) {
        const auto fx = audio->takeEffects();
        return static_cast<int>(std::count(fx.begin(), fx.end(), sound));
    }
};

}  // namespace shooter_test
