// The game's modules at their start values on a fake block (test::GameTest)
// with recorded audio, the systems a level opens for its overlays, and frames run as the
// game runs them: systems updated, then drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "fake_audio.h"
#include "game_test.h"
#include "gameinput.h"
#include "main.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"
#include "systems/overlay/friendpopup.h"
#include "systems/overlay_links.h"
#include "systems/uibuttons.h"
#include "wendle/utils.h"

namespace overlaytest {

namespace ov = systems::overlay;
namespace box = systems::overlay::dialogue;
namespace friendcard = systems::overlay::friendpopup;

class OverlayTest : public test::GameTest {
protected:
    std::unique_ptr<sfxtest::FakeAudio> audio;

    void SetUp() override {
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        GameTest::SetUp();
        for (int p = 0; p < gameinput::kPlayers; ++p) gameinput::controls[p] = gameinput::defaultControls[p];
        setLanguage(0);
        openFaderSys();
        drune::systems::fader::setFade(0);  // the level is in view
        openUibuttonsSys();
        openCutsceneSys();
        openOverlaySys();
        audio->take();
    }
    void TearDown() override {
        GameTest::TearDown();
        audio.reset();
        setLanguage(0);
    }

    static void frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            drune::systems::updateSystems();
            drune::systems::drawSystems();
        }
    }
    // Player p's game keys this frame (and none the frame before).
    static void press(int player, uint32_t keys) {
        gameinput::controls[player].keysBefore = 0;
        gameinput::controls[player].keysNow = keys;
    }
    static void releaseAll() {
        for (auto& c : gameinput::controls) c.keysBefore = c.keysNow = 0;
    }
    // The effect numbers started since the last take, in order.
    std::vector<int> effectsStarted() { return audio->takeEffects(); }
};

}  // namespace overlaytest
