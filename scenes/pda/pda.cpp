#include "scenes/pda/pda.h"

#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "korri/modules.h"
#include "scenes/plainscreen.h"

namespace scenes::pda {

State state;

namespace {

constexpr plainscreen::Look kLook = {0x3CA5, 0x6F7B, 0x7FFF, 10};  // slate, pale band
constexpr int32_t kFadeSpeed = 32;
constexpr uint32_t kExitKeys = 1u << gameinput::gkPause | 1u << gameinput::gkCancel;

// The media player has no tracks to play yet.
bool mediaPlayerPlaying() { return false; }

void onClosed() { drune::scenes::endSubscene(); }

void show() {
    state.exiting = false;
    plainscreen::show(kLook, "Pda");
    drune::systems::transition::openingFade(kFadeSpeed, nullptr);
}

void hide() {
    state.exiting = false;
    drune::audio::setMusicFade(5, 256);
    drune::systems::fader::fadeIn(kFadeSpeed, false);
}

void update() {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    if (state.exiting || !((c.keysNow & ~c.keysBefore) & kExitKeys)) return;
    if (drune::systems::transition::transitionSys) return;
    state.exiting = true;
    drune::systems::transition::closingFade(kFadeSpeed, onClosed);
}

void draw() { plainscreen::draw(); }

}  // namespace

constexpr drune::scenes::SceneObj Pda = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Pda)

void pda_setTrueAppKind(uint8_t kind) { state.trueAppKind = kind; }

void doPauseSoundAndFadeMusic() {
    drune::audio::playSound(107, 1024, 204, 128);
    if (!mediaPlayerPlaying()) drune::audio::setMusicFade(5, 153);
}

bool isExiting() { return state.exiting; }

void moduleInit() { state = {}; }
WENDLE_MODULE(600, scenes_pda, moduleInit)
WENDLE_MODULE_STATE(scenes_pda, state)

}  // namespace scenes::pda
