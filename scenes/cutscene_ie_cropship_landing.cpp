/*
 * Plays a descent from a coroutine's timeline: the script sets speeds, damping and blend by frame
 * count, update integrates the ship's two axes, and draw turns the state into layer offsets,
 * sprite places and a window. The ship is a background layer; its flame is a sprite placed from
 * that layer, while the dust sprites stay with the ground. show resets the state and takes the
 * sprites before it starts the script, and hide gives them back.
 */
#include "scenes/cutscene_ie_cropship_landing.h"

#include <algorithm>

#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "drune/utils.h"
#include "korri/block.h"
#include "korri/kit/oam.h"
#include "korri/modules.h"
#include "scenes/iecutscene.h"
#include "systems/cutscene.h"

namespace scenes::cutscene_ie_cropship_landing {

constinit State state;
drune::systems::sprites::SpriteRef dust[2];
drune::systems::sprites::SpriteRef flame;

namespace {

namespace ie = scenes::iecutscene;
namespace camera = drune::systems::camera;
namespace sprites = drune::systems::sprites;
using drune::scenes::SceneObj;

constexpr uint16_t kLandingSite = 74, kShip = 73;
constexpr uint32_t kSemiTransparent = 0x400;
constexpr uint32_t kHFlip = 0x1000;
constexpr uint32_t kPriority2 = 2u << 11, kPriority3 = 3u << 11;
constexpr uint16_t kBlendAllSecond = 0x0040 | 0x3F00;  // alpha blending, no first target
constexpr uint16_t kShowWindow1 = 0x4000;
constexpr uint16_t kInside1 = 0x3F3D, kOutside = 0x3D;  // the ship layer only inside window 1
constexpr drune::types::Vec2i kFlameStart = {138, 122};

// The ship picture's top left on screen is (sx + 32, sy - 38).
constexpr drune::types::Vec2i kPictureFromShip = {32, -38};

// Velocity changes before position, so a new speed counts in the same update. Damping works only
// while the acceleration is 0, and it stops at 0 instead of reversing: a velocity of 1 with a
// damping of 2 becomes 0, not -1.
void integrate(Axis& a) {
    if (a.acceleration != 0)
        a.velocity += a.acceleration;
    else if (a.velocity > 0)
        a.velocity = std::max(a.velocity - a.damping, 0);
    else
        a.velocity = std::min(a.velocity + a.damping, 0);
    a.position += a.velocity;
}

void show() {
    state = {};
    ie::loadLayer(3, ie::bgControl(28, 0, 3, ie::ls64x64), kLandingSite);
    ie::loadLayer(1, ie::bgControl(24, 2, 1), kShip);
    for (int bg = 1; bg <= 3; ++bg) ie::setOffset(bg, 0, 0);
    ie::setDisplay(ie::kShowBg1 | ie::kShowBg3 | ie::kShowSprites);
    state.flameX = kFlameStart.x * 256;
    state.flameY = kFlameStart.y * 256;
    sprites::acquire();
    const uint16_t pieces[2] = {kDustLeft, kDustRight};
    for (int k = 0; k < 2; ++k) {
        // Parked far off screen until draw gives each piece its place.
        dust[k] = sprites::newSprite(pieces[k], {-999 * 256, -999 * 256}, kDustAnim, 0);
        // BLDCNT names no first target, so this bit is what makes a piece blend; the flame goes
        // without it and stays solid.
        dust[k]->attr0 |= kSemiTransparent;
        dust[k]->attr2 |= kPriority3;
    }
    flame = sprites::newSprite(kFlame, {-999 * 256, -999 * 256}, kFlameAnim, 0);
    flame->attr2 |= kPriority2;
    ie::startScript(CropshipLandingScript);
}

void update() {
    integrate(state.x);
    integrate(state.y);
}

// A mirrored copy of a blended piece, written straight to the sprite table.
void putMirrored(const sprites::Sprite& piece, int32_t x, int32_t y) {
    // Coordinates sit in the upper halves, flags in the lower ones. The flip bit is toggled, so a
    // piece that was already mirrored would turn back.
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | (piece.attr0 & 0xFFFF);
    e.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | ((piece.attr1 & 0xFFFF) ^ kHFlip);
    e.attr2 = piece.attr2;
}

void draw() {
    const ie::Vec2i v = ie::view();
    const int32_t sx = (state.x.position >> 8) - camera::cameraCenter.x;
    const int32_t sy = (state.y.position >> 8) - camera::cameraCenter.y;
    // The two weights add up to 16. The script raises blend by 3 on 51 frames, to 153 at most,
    // which gives the dust 153 * 16 / 256 = 9 and what lies behind it 7.
    const int32_t eva = std::clamp(state.blend * 16 / 256, 0, 16);
    korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(eva | (16 - eva) << 8);
    ie::setOffset(3, v.x + 96, v.y + 166);
    const int32_t left = sx + kPictureFromShip.x, top = sy + kPictureFromShip.y;
    // An offset names the picture point at the screen's corner, hence the negated place.
    ie::setOffset(1, -left, -top);
    state.flameX += state.flameVx;
    state.flameY += state.flameVy;
    if (flame) flame->position = {left * 256 + state.flameX, top * 256 + state.flameY};
    if (dust[0]) dust[0]->position = {(17 - v.x) * 256, (238 - v.y) * 256};
    if (dust[1]) dust[1]->position = {(81 - v.x) * 256, (238 - v.y) * 256};
    const int32_t mx = 132 - v.x, my = 250 - v.y;
    // The pair takes two sprite table entries, so it is drawn whole or not at all.
    if (dust[0] && dust[1] && mx >= -64 && mx <= 319 && my >= -64 && my <= 179 && drune::objs::objNum >= 2) {
        // The pieces also change sides, right one first, so that the pair is mirrored as a whole.
        putMirrored(*dust[1].get(), mx, my);
        putMirrored(*dust[0].get(), mx + 64, my);
    }
    // Window 1: where the ship is; the ship layer shows only there.
    korri::reg16(hw::reg::WIN1L) = static_cast<uint16_t>(std::clamp(sx + 52, 0, 320));
    // With the picture's corner at (sx + 32, sy - 38), the window covers its columns 20 to 230 and
    // rows 80 to 220. Without the clamp a negative edge would become a huge unsigned one.
    korri::reg16(hw::reg::WIN1R) = static_cast<uint16_t>(std::clamp(sx + 262, 0, 320));
    korri::reg16(hw::reg::WIN1T) = static_cast<uint16_t>(std::clamp(sy + 42, 0, 180));
    korri::reg16(hw::reg::WIN1B) = static_cast<uint16_t>(std::clamp(sy + 182, 0, 180));
    korri::reg16(hw::reg::WININ) = kInside1;
    korri::reg16(hw::reg::WINOUT) = kOutside;
    drune::scenes::display |= kShowWindow1;
}

void hide() {
    ie::finish();
    dust[0].reset();
    dust[1].reset();
    flame.reset();
    sprites::release();
    state = {};
}

void moduleInit() {
    state = {};
    dust[0] = dust[1] = flame = {};
}
WENDLE_MODULE(601, scenes_cutscene_ie_cropship_landing, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_ie_cropship_landing, state)

void step(int32_t& v, int32_t by, int32_t target) {
    v = by > 0 ? std::min(v + by, target) : std::max(v + by, target);
}

}  // namespace

void CropshipLandingScript(drune::lib::lcoro::Coro&) {
    state.y.position = -148 * 256;
    state.y.velocity = 268;
    camera::instantLookAt(0, -232);
    ie::fadeIn(4);
    korri::reg16(hw::reg::BLDCNT) = kBlendAllSecond;
    state.blend = 0;
    drune::audio::playSong(drune::audio::bgmRudodirEnding, 5, 256);
    for (int t = 0; t < 700; ++t) {
        // The curve is entered a quarter of the way in, so the view is already moving at t = 0. At
        // t = 300 the fraction is 1 and the view rests at 376 - 232 = 144.
        if (t <= 300)
            camera::instantLookAt(
                0, static_cast<int32_t>(drune::utils::easeInOutQuad(static_cast<float>(t + 100) / 400.0f) * 376.0f) - 232);
        // From 268 the speed loses 2 an update, so the ship needs 134 updates to stop.
        if (t == 192) state.y.damping = 2;
        if (t >= 208 && t <= 258) step(state.blend, 3, 256);
        if (t >= 348 && t <= 398) step(state.blend, -3, 0);
        if (t == 390) camera::smoothLook(0, 160, 3);
        // The damping must go too, or it would eat into the push that follows.
        if (t == 400) state.y.velocity = state.y.damping = 0;
        // Four steps reach 256, one pixel a frame, and the next four lines of the timeline's
        // countdown from t = 417 take it back to 0. In all the ship sinks 640 + 1536 + 384 = 2560,
        // or 10 pixels.
        if (t >= 407 && t <= 410) state.y.velocity += 64;
        if (t >= 417 && t <= 420) state.y.velocity -= 64;
        // The flame's speed climbs to 20 * 21 = 420 and later returns to 0 in the same way,
        // leaving the flame about 49 pixels lower against the ship.
        if (t >= 560 && t <= 579) state.flameVy += 21;
        if (t >= 590 && t <= 609) state.flameVy -= 21;
        systems::cutscene::yieldSafe();
    }
    ie::wait(50);
    ie::fadeOut(42);
    ie::wait(6);
    ie::wait(50);
    drune::audio::stopSong(21);
    ie::wait(14);
    drune::scenes::deferFn(drune::utils::doSoftReset);
}

constexpr SceneObj Cutscene_IE_Cropship_Landing = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Cutscene_IE_Cropship_Landing)

}  // namespace scenes::cutscene_ie_cropship_landing
