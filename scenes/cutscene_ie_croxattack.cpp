/*
 * Runs a short attack picture from a single frame counter: update advances t, draws new shake
 * values and starts the closing fade, and draw works out each position from t and that shake. A
 * background layer holds two pictures that take turns, a window cuts out the one in use, and four
 * sprites form the near part. The tiles and palette taken in show are returned in hide.
 */
#include "scenes/cutscene_ie_croxattack.h"

#include <algorithm>

#include "drune/audio.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/transition.h"
#include "korri/block.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "scenes/iecutscene.h"
#include "systems/fmv.h"

namespace scenes::cutscene_ie_croxattack {

constinit State state;

namespace {

namespace ie = scenes::iecutscene;
namespace audio = drune::audio;
using drune::scenes::SceneObj;

constexpr uint16_t kAttackPictures = 69;  // two 256 x 256 pictures, one above the other
constexpr uint16_t kSpeedlines = 68;
constexpr int32_t kJingleGroup = 1;
constexpr int kAllPlayers = -1;
constexpr int kNearPriority = 2;
constexpr uint16_t kShowWindow0 = 0x2000;
constexpr uint16_t kInsideAll = 0x3F;     // inside window 0: everything
constexpr uint16_t kOutsideNoBg3 = 0x37;  // outside: everything but BG3
constexpr int32_t kPictureSize = 256;

// Silences the jingle and the rumble only; the pictures run just the same.
bool quiet() { return systems::fmv::muteFMV; }

// A subscene that is already ending still counts as one.
bool runsAsSubscene() {
    const auto s = drune::scenes::status;
    return s == drune::scenes::ssSubscene || s == drune::scenes::ssEndSubscene;
}

// The closing fade's end: back to the level that began the scene.
void faded() {
    if (runsAsSubscene()) drune::scenes::endSubscene();
}

// -1, 0 or 1 from a fresh random draw.
int32_t jitter() { return static_cast<int32_t>(((korri::utils::prngStep() & 0x7FFF) * 3) >> 15) - 1; }

// Quotients taken downwards.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

void setWindow0(int32_t left, int32_t top) {
    // Clamped to the 320 x 180 screen, because a negative edge would turn into a huge unsigned
    // number. A left of -47 gives 0 to 209.
    korri::reg16(hw::reg::WIN0L) = static_cast<uint16_t>(std::clamp(left, 0, 320));
    korri::reg16(hw::reg::WIN0R) = static_cast<uint16_t>(std::clamp(left + kPictureSize, 0, 320));
    korri::reg16(hw::reg::WIN0T) = static_cast<uint16_t>(std::clamp(top, 0, 180));
    korri::reg16(hw::reg::WIN0B) = static_cast<uint16_t>(std::clamp(top + kPictureSize, 0, 180));
}

void show() {
    state = {};
    if (!quiet()) audio::playJingle(audio::bgmCroxAttack, kJingleGroup);
    ie::loadLayer(3, ie::bgControl(26, 0, 2, ie::ls32x64), kAttackPictures);
    ie::loadLayer(1, ie::bgControl(30, 0, 3), kSpeedlines);
    state.tile = ie::takeTiles(256);
    // Each frame fills 64 tiles, so frame f starts at tile + 64 * f, the layout draw relies on.
    for (int f = 0; f < 4; ++f) ie::copyFrame(state.tile + 64 * f, kNearGraphic, f);
    state.bank = ie::takePalette(kNearGraphic);
    ie::setDisplay(ie::kShowBg1 | ie::kShowBg3 | ie::kShowSprites);
    drune::scenes::display |= kShowWindow0;
    korri::reg16(hw::reg::WININ) = kInsideAll;
    korri::reg16(hw::reg::WINOUT) = kOutsideNoBg3;
    drune::systems::transition::openingFade(5, nullptr);
}

void update() {
    const int64_t t = ++state.t;
    // Three times a 15-bit number, shifted down by 15, is 0, 1 or 2: a draw of 16384 gives 49152
    // >> 15 = 1, so the shake is 0.
    state.shakeX = jitter();
    state.shakeY = jitter();
    // The strength grows by 2 a frame and reaches its full 256 at t = 128.
    if (t < kFadeOutAt && !quiet())
        drune::systems::rumbler::quickRumble(static_cast<int32_t>(std::clamp<int64_t>(2 * t, 0, 256)), 25, 0, 0,
                                             kAllPlayers);
    // Tested for equality so that the fade starts once; t goes on counting after it.
    if (t == kFadeOutAt) drune::systems::transition::closingFade(25, faded);
    state.speedlineX -= 20;
    state.speedlineY += 35;
}

void draw() {
    const int64_t t = state.t;
    ie::setOffset(1, state.speedlineX, state.speedlineY);
    // The two pictures take turns every 4 frames while the ship drifts.
    const int64_t x = 72 - floorDiv(t, 4) + state.shakeX;
    // Bit 2 of t picks the picture: frames 0 to 3 show the upper one, 4 to 7 the one 256 pixels
    // below.
    const int64_t y = 130 - floorDiv(t, 2) + state.shakeY + ((t & 4) ? kPictureSize : 0);
    ie::setOffset(3, static_cast<int32_t>(x), static_cast<int32_t>(y));
    // The negated layer offset without the 256 of the second picture, so the window stays on
    // whichever is shown. The layer is 256 pixels wide and repeats, and without the window its
    // copies would fill the rest of the 320-pixel screen.
    setWindow0(static_cast<int32_t>(floorDiv(t, 4) - 72 - state.shakeX),
               static_cast<int32_t>(floorDiv(t, 2) - 130 - state.shakeY));
    // A negative tile means that no run is held.
    if (state.tile < 0) return;
    // At t = 128 and without shake the corner is at 84 + 42 = 126 across and 76 - 43 = 33 down.
    // The shake is subtracted to move the sprites the same way as the layer.
    const int32_t px = static_cast<int32_t>(84 + floorDiv(84 * t, 256)) - state.shakeX;
    const int32_t py = static_cast<int32_t>(floorDiv(153 * t, 256) - 43) - state.shakeY;
    for (int k = 0; k < 4; ++k)
        ie::putSprite({.graphic = kNearGraphic, .tile = state.tile + 64 * k, .bank = state.bank,
                       .priority = kNearPriority},
                      px + 64 * (k & 1), py + 64 * (k >> 1));
}

void hide() {
    // The tile number lives in state, so it has to be used before state is cleared.
    ie::freeTiles(state.tile);
    ie::releasePalette(kNearGraphic);
    ie::finish();
    state = {};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(601, scenes_cutscene_ie_croxattack, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_ie_croxattack, state)

}  // namespace

constexpr SceneObj Cutscene_IE_Croxattack = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Cutscene_IE_Croxattack)

}  // namespace scenes::cutscene_ie_croxattack
