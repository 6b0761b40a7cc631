// The handheld menu opened on one app over a do-nothing level, with frames
// that take handheld keys (the menu repeat) and game keys (confirm, cancel)
// as the game's frame does.
#pragma once

#include "drune/audio.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "korri/input.h"
#include "pda_fixture.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/widget_statbox.h"

namespace appstest {

inline void nothing() {}
inline constexpr drune::scenes::SceneObj kLevel = {
    .show = nothing, .hide = nothing, .update = nothing, .draw = nothing};

class AppsTest : public pdatest::PdaTest {
protected:
    void SetUp() override {
        PdaTest::SetUp();
        openFaderSys();
        drune::scenes::setScene(&kLevel);
        drune::scenes::updateScene();
    }
    // Opens the menu on the app and runs until its window has come in.
    void open(uint8_t app, int frames = 40) {
        scenes::pda::pda_setTrueAppKind(app);
        drune::systems::fader::setFade(256);
        drune::scenes::beginSubscene(&scenes::pda::Pda);
        for (int i = 0; i < frames; ++i) frame();
    }
    // One frame with the handheld keys and the game keys held.
    void frame(uint16_t handheld = 0, uint32_t gameKeys = 0) {
        host.holdKeys(handheld);
        korri::input::readKeys();
        korri::input::updateRepeater();
        gameinput::PlayerControls& c = gameinput::controls[0];
        c.keysBefore = c.keysNow;
        c.keysNow = gameKeys;
        drune::scenes::updateScene();
        drune::audio::updateAudio();
        drune::scenes::drawScene();
        lastDrawn = drune::objs::objNum;
        drune::objs::oamUpdate();
        systems::uibuttons::iconCount = 0;
    }
    // A key pressed for a frame, then released for a frame.
    void tap(uint16_t handheld) {
        frame(handheld);
        frame();
    }
    void tapGame(gameinput::GameKey k) {
        frame(0, 1u << k);
        frame();
    }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }
    static std::string statCaption() { return text(scenes::pda::widget_statbox::curStatbox->caption.text); }
    static std::string statValue() { return text(scenes::pda::widget_statbox::curStatbox->value.text); }
    static std::string text(const char* t) { return t ? t : ""; }

    int64_t lastDrawn = 0;  // the free sprite entries after the last draw
};

}  // namespace appstest
