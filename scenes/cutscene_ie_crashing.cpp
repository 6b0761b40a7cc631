/*
 * Shows a burning picture with speed lines added over it while the camera glides across and the
 * rumble grows. The show hook saves the camera and takes the sprites; update then moves the glide,
 * the animation timers and the fade, and draw turns them into layers, offsets and palette colours.
 * When the countdown runs out the picture fades to black, and a subscene is ended there. The hide
 * hook puts the camera back and releases the sprites, so it must follow each show.
 */
#include "scenes/cutscene_ie_crashing.h"

#include <algorithm>

#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/sprites.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "scenes/iecutscene.h"
#include "systems/visuals/framework.h"

namespace scenes::cutscene_ie_crashing {

constinit State state;

namespace {

namespace ie = scenes::iecutscene;
namespace camera = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace pal = korri::kit::pal_manager;
using drune::scenes::SceneObj;

constexpr uint16_t kBurning = 60;  // 60, 61, 62: the three pictures of the flames
constexpr uint16_t kSpeedlines = 63;
constexpr uint16_t kBg3Control = ie::bgControl(26, 0, 3, ie::ls64x32);
constexpr uint16_t kBg2Control = ie::bgControl(24, 2, 1, ie::ls64x32);
constexpr uint16_t kBlend = 0x0040 | 0x0004 | 0x0800 | 0x1000;  // BG2 over BG3 and sprites
constexpr uint16_t kFullAdd = 0x1010;                            // EVA 16, EVB 16
constexpr int32_t kLineBank = 96;
constexpr uint16_t kLineEdge = 0x3847, kLineCore = 0x7FFE;
constexpr int kAllPlayers = -1;
constexpr drune::types::Vec2i kPictureOrigin = {96, 38};

bool runsAsSubscene() {
    const auto s = drune::scenes::status;
    return s == drune::scenes::ssSubscene || s == drune::scenes::ssEndSubscene;
}

// The glide from (60, 29) to (-60, -30) as the progress goes 0..4096.
void lookAlongTheGlide() {
    const int32_t p = state.progress;
    camera::instantLookAt(((-120 * p) >> 12) + 60, ((-59 * p) >> 12) + 29);
}

// Value and target are kept equal at speed 0, leaving the fader nothing to move: the scene's own
// fade decides the darkness.
void holdFader() {
    fader::fadeColor = 0;
    fader::fadeValue = fader::fadeTarget = state.fade;
    fader::fadeSpeed = 0;
}

void show() {
    state = {};
    // Must come after the reset, which would wipe the copy, and before the bounds are cleared, so
    // that hide can bring them back.
    state.savedCamera = camera::state;
    // The level's bounds would pin the view: the glide runs unbounded.
    camera::cameraBounds = {};
    ie::loadLayer(3, kBg3Control, kBurning);
    ie::loadLayer(2, kBg2Control, kSpeedlines);
    ie::setDisplay(ie::kShowBg2 | ie::kShowBg3 | ie::kShowSprites);
    korri::reg16(hw::reg::BLDCNT) = kBlend;
    korri::reg16(hw::reg::BLDALPHA) = kFullAdd;
    state.fade = 256;
    state.countdown = kLength;
    lookAlongTheGlide();
    camera::shake(512, 0);
    drune::systems::sprites::acquire();
    holdFader();
}

void update() {
    state.progress = std::min(state.progress + 16, 4096);
    lookAlongTheGlide();
    // Each picture stays for 4 updates, so the flames repeat every 12; the glow below moves every
    // 3 and repeats after 21.
    if (++state.pictureTimer >= 4) {
        state.pictureTimer = 0;
        state.picture = (state.picture + 1) % 3;
    }
    if (++state.glowTimer >= 3) {
        state.glowTimer = 0;
        state.glow = (state.glow + 1) % 7;
    }
    if (state.countdown > 0) {
        // Clears from 256 in 32 updates; the way back to black, at 16 a step, takes 16.
        state.fade = std::max(state.fade - 8, 0);
        --state.countdown;
    } else {
        state.fade = std::min(state.fade + 16, 256);
        if (state.fade == 256 && runsAsSubscene()) drune::scenes::endSubscene();
    }
    // Grows by one as the countdown falls and stays at 256 during the fade-out. A countdown above
    // 256 would make the strength negative.
    drune::systems::rumbler::quickRumble(256 - state.countdown, 16, 0, 0, kAllPlayers);
    holdFader();
}

void draw() {
    const uint16_t picture = static_cast<uint16_t>(kBurning + state.picture);
    ie::loadLayer(3, kBg3Control, picture);
    const ie::Vec2i v = ie::view();
    // The flames follow the view while the speed lines keep a fixed offset, so only the picture
    // slides.
    ie::setOffset(3, v.x + kPictureOrigin.x, v.y + kPictureOrigin.y);
    ie::setOffset(2, kPictureOrigin.x, kPictureOrigin.y);
    uint16_t* lines = pal::colorBuf + kLineBank;
    // Black adds nothing in the full additive blend, so only the two colours set below are
    // visible. A glow of 6 lights entries 13 and 14, within the bank of 16.
    std::fill(lines, lines + 16, 0);
    lines[1 + 2 * state.glow] = kLineEdge;
    lines[2 + 2 * state.glow] = kLineCore;
}

void hide() {
    // Restoring the saved state would also bring back the old system pointer, so the current one
    // is carried across.
    drune::systems::System* const sys = camera::cameraSys;
    camera::state = state.savedCamera;
    camera::cameraSys = sys;
    camera::shakeAmount = 0;
    camera::cameraShakeOffset = {};
    // Recomputed from the restored centre, with the shake already cleared so none of it carries
    // over.
    camera::cameraOffset = {camera::cameraCenter.x - camera::kHalfWidth, camera::cameraCenter.y - camera::kHalfHeight};
    drune::systems::sprites::release();
    ie::finish();
    state = {};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(601, scenes_cutscene_ie_crashing, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_ie_crashing, state)

}  // namespace

constexpr SceneObj Cutscene_IE_Crashing = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Cutscene_IE_Crashing)

}  // namespace scenes::cutscene_ie_crashing
