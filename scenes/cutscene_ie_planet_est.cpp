/*
 * Runs the shot from one record that the script steers and update moves. The script sets velocity,
 * acceleration and damping and launches the passes; update then advances the camera, the fighters
 * and the ship by a frame, and draw sets the two background offsets. The flash swaps the global
 * palette copier, which update puts back on its next run, or hide if the scene ends first. Motion
 * is kept in 24.8 fixed point, while the background offsets are whole pixels.
 */
#include "scenes/cutscene_ie_planet_est.h"

#include "abi/velmo_abi.h"
#include "drune/audio/sounds.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/kit/sin_lut.h"
#include "objresources.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/iecutscene.h"
#include "systems/cutscene.h"
#include "systems/visuals/framework.h"
#include "wendle/main.h"

namespace scenes::cutscene_ie_planet_est {

std::unique_ptr<Vars> vars;

namespace {

namespace cam = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace sprites = drune::systems::sprites;
using drune::types::Vec2i;

namespace ie = scenes::iecutscene;
constexpr uint16_t kSpaceControl = ie::bgControl(26, 0, 3, ie::ls64x32);
constexpr uint16_t kPlanetControl = ie::bgControl(28, 1, 3, ie::ls64x64);
constexpr uint16_t kDisplay = 0x0040 | 0x0400 | 0x0800 | 0x1000;       // 1D sprites, BG2, BG3, sprites
constexpr uint32_t kVerticalFlip = 1u << 13;
constexpr uint16_t kEscortAnims[kEscorts] = {0, 1, 2, 2};
constexpr drune::audio::Sfx kPassSound = 84;
constexpr int kShipHalf = 64;

Vars& v() { return *vars; }

Vec2f px(Vec2i p) { return {p.x * 256, p.y * 256}; }

// Velocity towards rest by `d` without crossing it.
int32_t brake(int32_t velocity, int32_t d) {
    // With d = 3 a velocity of 5 becomes 2 and then 0, and -5 becomes -2 and then 0; a zero d
    // leaves the velocity as it is.
    if (velocity > 0) return velocity > d ? velocity - d : 0;
    if (velocity < 0) return velocity < -d ? velocity + d : 0;
    return 0;
}

// Has to follow each change of shipPos, or the sprites stay behind. The nose sits 64 pixels to the
// right of the tail.
void placeShip() {
    Vars& t = v();
    t.shipTail->position = t.shipPos;
    t.shipNose->position = {t.shipPos.x + kShipHalf * 256, t.shipPos.y};
}

void pass(Vec2i from, int32_t rate) {
    Vars& t = v();
    drune::audio::playSound(kPassSound, rate);
    drune::systems::rumbler::quickRumble(230, 25, 3, 0, -1);
    if (savedata::opts.flashing) {
        // Saved only while no flash is up; otherwise a second flash would save the first one's
        // copier and the real one would be lost.
        if (!t.pinkShown) t.savedCopier = customPaletteCopier;
        // The sound's rate also picks the shade: 1228, the first pass, takes one copier and any
        // other rate the second.
        customPaletteCopier = rate == 1228 ? fader::flushPalsPink1 : fader::flushPalsPink2;
        t.pinkShown = true;
    }
    t.shipPos = px(from);
    t.shipVelocity = px(kPassVelocity);
    placeShip();
}

}  // namespace

void IntroSpaceScript(drune::lib::lcoro::Coro&) {
    Vars& t = v();
    t.point = px(kCameraStart);
    t.velocity = kStartVelocity;
    t.acceleration = kStartAcceleration;
    fader::fadeIn(4, false);
    ie::wait(50);
    t.step = psSlowing;
    // Fifty updates bring the velocity to (-253, 457). Braking by (2, 3) then needs 127 updates
    // across and 153 down, longer than the wait below, so the view is still drifting when the
    // passes begin.
    t.acceleration = {};
    t.damping = kBraking;
    ie::wait(110);
    t.step = psFirstPass;
    pass(kFirstPass, 1228);
    ie::wait(10);
    t.step = psSecondPass;
    // Ten steps of 45 pixels take the tail from -120 to 330, beyond the right edge, so the same
    // two sprites can start again from the left.
    pass(kSecondPass, 1024);
    ie::wait(46);
    t.step = psClosing;
    fader::fadeOut(4, 0, false);
    ie::wait(65);
    t.step = psDone;
    nextSceneAfterIePlanetEst();
}

namespace {

void show() {
    Vars& t = ie::freshShot(vars);
    ie::openShot({{3, kSpaceControl, korri::backgrounds::bgSpace}, {2, kPlanetControl, korri::backgrounds::bgOutpostPlanet}},
                 kDisplay);
    t.point = px(kCameraStart);
    for (int i = 0; i < kEscorts; ++i) {
        t.escorts[i] = sprites::newSprite(korri::graphics::gfxArrivalFighters, escortPosition(i, t.point, 0),
                                          kEscortAnims[i], 0);
        // The last two fighters share an animation; the flip tells them apart.
        if (i == kEscorts - 1) t.escorts[i]->attr1 |= kVerticalFlip;
    }
    t.shipPos = px({kOffscreen, kOffscreen});
    t.shipTail = sprites::newSprite(korri::graphics::gfxArrivalShipTail, t.shipPos, 0, 0);
    t.shipNose = sprites::newSprite(korri::graphics::gfxArrivalShipNose, t.shipPos, 0, 0);
    placeShip();
    ie::rollShot(IntroSpaceScript, &t.point);
}

void hide() {
    if (!vars) return;
    // The saved copier lives in the record, so it has to go back before the record is dropped.
    if (v().pinkShown) customPaletteCopier = v().savedCopier;
    ie::endShot(vars);  // the sprite references go with the record
}

void update() {
    if (!vars) return;
    Vars& t = v();
    if (t.pinkShown) {  // the flash lasted one drawn frame
        customPaletteCopier = t.savedCopier;
        t.pinkShown = false;
    }
    // Damping on either axis switches the acceleration off on both.
    if (t.damping.x || t.damping.y) {
        t.velocity = {brake(t.velocity.x, t.damping.x), brake(t.velocity.y, t.damping.y)};
    } else {
        t.velocity.x += t.acceleration.x;
        t.velocity.y += t.acceleration.y;
    }
    t.point.x += t.velocity.x;
    t.point.y += t.velocity.y;
    cam::instantLookAt(t.point);
    t.bob += 70;
    for (int i = 0; i < kEscorts; ++i) t.escorts[i]->position = escortPosition(i, t.point, t.bob);
    t.shipPos.x += t.shipVelocity.x;
    t.shipPos.y += t.shipVelocity.y;
    placeShip();
}

void draw() {
    if (!vars) return;
    const Vec2i c = ie::view();
    const Vec2i space = spaceOffset(c.x, c.y), planet = planetOffset(c.x, c.y);
    ie::setOffset(3, space.x, space.y);
    ie::setOffset(2, planet.x, planet.y);
}

}  // namespace

// The counter is multiplied as unsigned so that it wraps cleanly, and each mask and shift leaves
// an index of 0..511. Different factors and starts keep the fighters out of step: a counter of 70
// gives index 3 for the first and 58 for the second.
Vec2f escortPosition(int i, Vec2f point, int32_t bob) {
    const uint32_t c = static_cast<uint32_t>(bob);
    const uint32_t phase[kEscorts] = {((3 * c) & 0x7FFF) >> 6, ((7 * c + 7000) & 0xFFFF) >> 7,
                                      ((8 * c + 10000) & 0xFFFF) >> 7, ((9 * c - 31536) & 0xFFFF) >> 7};
    const Vec2i home = kFormation[i];
    // With the camera at (80, -150) a fighter is at its formation place, apart from the bob. At
    // the start, (180, -400), the formation is shifted by about -70 pixels across and 175 down,
    // which puts it below the screen.
    return {home.x * 256 + kParallax * (80 * 256 - point.x) / 256,
            home.y * 256 + kParallax * (-150 * 256 - point.y) / 256 + sin_lut[phase[i]] / 16};
}

Vec2i spaceOffset(int32_t cx, int32_t cy) { return {-32 - cx * 13056 / 65536, -26 - cy * 13056 / 65536}; }

// The planet's offset changes by 89/256 of a pixel for each pixel of camera motion: at (180, -400)
// it is (175, -7).
Vec2i planetOffset(int32_t cx, int32_t cy) { return {96 + (cx + 50) * 89 / 256, 166 - (100 - cy) * 89 / 256}; }

constexpr drune::scenes::SceneObj Cutscene_IE_planet_est = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Cutscene_IE_planet_est)

void moduleInit() {
    vars.reset();
}
WENDLE_MODULE(620, scenes_cutscene_ie_planet_est, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_ie_planet_est, vars)

}  // namespace scenes::cutscene_ie_planet_est
