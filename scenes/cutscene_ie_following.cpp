/*
 * Stages a chase in which a script only raises flags and steers the camera, while update moves
 * three bodies by their own speeds once their flags are up. Two ships are sprites with separate
 * flames; the third body is a background layer cut out by window 1. update also runs the
 * animations, recopying tiles when a frame changes, and the flicker counters. draw asks layersFor
 * for the layer values and places the sprites itself.
 */
#include "scenes/cutscene_ie_following.h"

#include <algorithm>

#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "output/scenes/switches.h"
#include "scenes/iecutscene.h"

namespace scenes::cutscene_ie_following {

constinit State state;

// These three tables are indexed by the ship's animation frame modulo 9, so the flame follows the
// hull as it bobs.
const Vec2i cropAfterburner1Pos[9] = {{7, 28}, {7, 27}, {7, 26}, {7, 25}, {7, 25},
                                      {7, 26}, {7, 26}, {7, 27}, {7, 28}};
const Vec2i cropAfterburner2Pos[9] = {{25, 30}, {25, 30}, {25, 30}, {25, 30}, {25, 29},
                                      {25, 28}, {25, 28}, {25, 28}, {25, 29}};
const Vec2i maxAfterburnerPos[9] = {{34, 40}, {34, 40}, {34, 40}, {35, 41}, {36, 41},
                                    {37, 42}, {36, 42}, {35, 41}, {34, 41}};

namespace {

namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace ie = scenes::iecutscene;

constexpr uint16_t kShipAnim = 889, kCropBurnerAnim = 890, kHeroBurnerAnim = 891;
constexpr uint16_t kCropShip = 689, kHeroBody = 690, kHeroTop = 691, kHeroBottom = 692, kBurner = 525;
// The hero's three pieces share one run of 76 tiles: 64 from 0, 8 from 64 and 4 from 72, matching
// the offsets in kHeroPieces.
constexpr int kHeroTiles = 64 + 8 + 4, kBurnerFrameTiles = 32;
// Taken off the table's place to get the flame sprite's corner. At frame 0 the first crop flame
// lands at 7 - 54 = -47 across and 28 - 11 = 17 down from its ship.
constexpr Vec2i kCropBurnerShift = {54, 11}, kHeroBurnerShift = {22, 1};
// All in 1/256 pixel: the first two are added to a velocity each update, the last to the drift
// itself.
constexpr Vec2i kRudodirAccel = {12, 7}, kDeduverAccel = {-51, -17}, kDriftPerFrame = {-153, 115};
constexpr int32_t kBrake = 5, kRumbleTop = 128, kRumbleStep = 4, kRumbleDecay = 8;

struct HeroPiece {
    uint16_t graphic;
    int tileOffset;
    Vec2i at;
};
constexpr HeroPiece kHeroPieces[] = {{kHeroBody, 0, {0, 0}}, {kHeroTop, 64, {64, 0}}, {kHeroBottom, 72, {64, 32}}};

// Rounds down for negative numbers too: -115 / 256 gives -1 where plain division gives 0. That
// keeps the star layer's steps even as its value passes through zero.
int32_t floorDiv(int64_t a, int64_t b) { return static_cast<int32_t>(a >= 0 ? a / b : -((-a + b - 1) / b)); }
Vec2i px(Vec2i p) { return {p.x >> 8, p.y >> 8}; }
// Never oversteps the target, and a value already there stays put.
int32_t towards(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// Redraws both ships into the tile runs they already hold, so the sprites need no new tile
// numbers.
void copyShips() {
    State& s = state;
    ie::copyFrame(s.rudodirTiles, kCropShip, ie::frameOf(s.rudodirAnim));
    for (const HeroPiece& p : kHeroPieces) ie::copyFrame(s.deduverTiles + p.tileOffset, p.graphic, ie::frameOf(s.deduverAnim));
}

}  // namespace

void Script_IE_following(drune::lib::lcoro::Coro&) {
    camera::instantLookAt(0, 0);
    ie::fadeIn(8);
    ie::wait(35);
    // From here update moves this ship; until then it stands at its starting place.
    state.rudodirMoves = true;
    ie::wait(12);
    camera::lookAt(420, -200, 1, true);
    ie::wait(64);
    // Up to this point the second ship is neither moved nor drawn.
    state.deduverShown = state.deduverMoves = true;
    ie::wait(45);
    // Starts the pursuer's motion as well as its braking, since update moves it only under this
    // flag.
    state.braking = true;
    ie::wait(190);
    ie::fadeOut(8);
    ie::wait(32);
    nextSceneAfterIeFollowing();
}

namespace {

void show() {
    state = {};
    State& s = state;
    ie::loadLayer(3, ie::bgControl(30, 0, 3, ie::ls64x32), korri::backgrounds::bgSpace);
    ie::loadLayer(2, ie::bgControl(28, 1, 3), korri::backgrounds::bgBearship);
    ie::setDisplay(ie::kShowBg2 | ie::kShowBg3 | ie::kShowSprites | ie::kShowWindow1);

    s.deduver = {{-100 * 256, -20 * 256}, {3712, -204}};
    s.rudodir = {{-200 * 256, 80 * 256}, {716, -1024}};
    s.pursuer = {{-262 * 256, 160 * 256}, {768, -716}};
    s.rumble = rumbler::createRumbleIndex(-1);

    drune::anims::restart(s.rudodirAnim, &zudoAnimData[kShipAnim]);
    drune::anims::restart(s.deduverAnim, &zudoAnimData[kShipAnim]);
    drune::anims::restart(s.rudodirBurner, &zudoAnimData[kCropBurnerAnim]);
    drune::anims::restart(s.deduverBurner, &zudoAnimData[kHeroBurnerAnim]);
    // The runs must be held before the first frames are copied into them.
    s.rudodirTiles = ie::takeTiles(64);
    s.deduverTiles = ie::takeTiles(kHeroTiles);
    // Two halves, one for each ship's flame, because the two flames run separate animations.
    s.burnerTiles = ie::takeTiles(2 * kBurnerFrameTiles);
    copyShips();
    ie::copyFrame(s.burnerTiles, kBurner, ie::frameOf(s.rudodirBurner));
    ie::copyFrame(s.burnerTiles + kBurnerFrameTiles, kBurner, ie::frameOf(s.deduverBurner));
    s.rudodirBank = ie::takePalette(kCropShip);
    s.deduverBank = ie::takePalette(kHeroBody);
    s.burnerBank = ie::takePalette(kBurner);

    ie::startScript(Script_IE_following);
}

void hide() {
    State& s = state;
    // Everything is returned while state still holds the numbers; clearing it first would lose
    // them.
    ie::freeTiles(s.rudodirTiles);
    ie::freeTiles(s.deduverTiles);
    ie::freeTiles(s.burnerTiles);
    // Three banks for five graphics: the hero's top and bottom pieces use the body's bank.
    for (uint16_t g : {kCropShip, kHeroBody, kBurner}) ie::releasePalette(g);
    rumbler::destroyRumbleIndex(s.rumble);
    ie::finish();
    state = {};
}

void move(Body& b) {
    b.pos.x += b.vel.x;
    b.pos.y += b.vel.y;
}

void update() {
    State& s = state;
    for (int32_t& f : s.flicker) {
        const uint32_t r = korri::utils::prngStep();
        // About one draw in six adds 1, the others 2. draw looks at bit 1, which a step of 2 flips
        // each time and a step of 1 flips only from an odd value, so a picture now and then holds
        // for two frames, but not longer.
        f += (r & 0x7FFF) * 3 < 16384 ? 1 : 2;
    }
    if (s.rudodirMoves) {
        s.rudodir.vel.x += kRudodirAccel.x;
        s.rudodir.vel.y += kRudodirAccel.y;
        move(s.rudodir);
    }
    // The speed across starts at 3712 and loses 51 an update, so it turns negative at the 73rd. By
    // then the ship has come from -100 to about 420, the place the script sends the view to, and
    // it drops back from there.
    if (s.deduverMoves) {
        s.deduver.vel.x += kDeduverAccel.x;
        s.deduver.vel.y += kDeduverAccel.y;
        move(s.deduver);
    }
    if (s.braking) {
        // The pursuer starts at full speed and comes to rest after 154 updates across and 144
        // down, within the script's 190-frame wait. It ends near (-33, -39).
        s.pursuer.vel = {towards(s.pursuer.vel.x, 0, kBrake), towards(s.pursuer.vel.y, 0, kBrake)};
        move(s.pursuer);
        // The slot may be -1 for none, so it is checked before it is used as an index.
        if (rumbler::rumblerSys && s.rumble >= 0 && s.rumble < rumbler::kRumbleSlots) {
            rumbler::Rumble& r = rumbler::rumblerSys->slots[s.rumble];
            // The strength climbs by 4 an update up to 128; once a fade is under way the slot is
            // left to die down instead.
            if (drune::systems::fader::fadeValue < 1)
                r.strength = towards(r.strength, kRumbleTop, kRumbleStep);
            else
                r.decay = kRumbleDecay;
        }
    }
    s.drift.x += kDriftPerFrame.x;
    s.drift.y += kDriftPerFrame.y;
    const bool rudodirNew = ie::advance(s.rudodirAnim), deduverNew = ie::advance(s.deduverAnim);
    // One new frame on either ship recopies both.
    if (rudodirNew || deduverNew) copyShips();
    if (ie::advance(s.rudodirBurner)) ie::copyFrame(s.burnerTiles, kBurner, ie::frameOf(s.rudodirBurner));
    if (ie::advance(s.deduverBurner))
        ie::copyFrame(s.burnerTiles + kBurnerFrameTiles, kBurner, ie::frameOf(s.deduverBurner));
    ++s.frames;
}

void draw() {
    const State& s = state;
    const Layers l = layersFor(s, ie::view());
    ie::setOffset(3, l.space.x, l.space.y);
    // Rewritten each frame because the two cruiser pictures lie in different maps.
    korri::reg16(hw::reg::BG2CNT) = l.bearshipControl;
    ie::setOffset(2, l.bearship.x, l.bearship.y);
    korri::reg16(hw::reg::WIN1L) = static_cast<uint16_t>(l.winLeft);
    korri::reg16(hw::reg::WIN1R) = static_cast<uint16_t>(l.winRight);
    korri::reg16(hw::reg::WIN1T) = static_cast<uint16_t>(l.winTop);
    korri::reg16(hw::reg::WIN1B) = static_cast<uint16_t>(l.winBottom);
    // Inside window 1 everything shows; outside, the cleared bit 2 hides BG2.
    korri::reg16(hw::reg::WININ) = 0x3F00;
    korri::reg16(hw::reg::WINOUT) = 0x3B;

    // Ships at their place less the camera centre plus half the screen; the
    // flames first, behind them.
    const Vec2i c = camera::cameraCenter;
    // The shift rounds down, also for places left of or above zero.
    const Vec2i rudo = px(s.rudodir.pos), dedu = px(s.deduver.pos);
    const Vec2i rs = {rudo.x - c.x + 160, rudo.y - c.y + 90}, ds = {dedu.x - c.x + 160, dedu.y - c.y + 90};
    const int rn = ie::frameOf(s.rudodirAnim) % 9, dn = ie::frameOf(s.deduverAnim) % 9;
    // One flame sprite serves both nozzles by jumping between them as the flicker bit changes.
    const Vec2i cb = s.flicker[1] & 2 ? cropAfterburner1Pos[rn] : cropAfterburner2Pos[rn];
    ie::putSprite({kBurner, s.burnerTiles, s.burnerBank, 1}, rs.x + cb.x - kCropBurnerShift.x,
                  rs.y + cb.y - kCropBurnerShift.y);
    if (s.deduverShown && !(s.flicker[2] & 2)) {
        const Vec2i hb = maxAfterburnerPos[dn];
        ie::putSprite({kBurner, s.burnerTiles + kBurnerFrameTiles, s.burnerBank, 1}, ds.x + hb.x - kHeroBurnerShift.x,
                      ds.y + hb.y - kHeroBurnerShift.y);
    }
    ie::putSprite({kCropShip, s.rudodirTiles, s.rudodirBank, 1}, rs.x, rs.y);
    if (s.deduverShown)
        for (const HeroPiece& p : kHeroPieces)
            ie::putSprite({p.graphic, s.deduverTiles + p.tileOffset, s.deduverBank, 1}, ds.x + p.at.x, ds.y + p.at.y);
}

}  // namespace

Layers layersFor(const State& s, Vec2i v) {
    Layers l{};
    // The stars follow the view at 76/256, about 0.3 of its speed. A view 100 pixels to the right
    // with no drift gives -32 + 29 = -3.
    l.space = {-32 + floorDiv(76 * int64_t{v.x} - s.drift.x, 256), -26 + floorDiv(76 * int64_t{v.y} - s.drift.y, 256)};
    const Vec2i p = px(s.pursuer.pos);
    const bool second = s.flicker[0] & 2;
    l.bearshipControl = ie::bgControl(second ? 28 : 29, 1, 3);
    // The cruiser's place leaves out v, so the camera's glide does not move it on screen. The two
    // pictures are set one pixel apart.
    l.bearship = {-(p.x + (second ? 32 : 33)), 38 - p.y};
    const int32_t left = -l.bearship.x, top = -l.bearship.y;
    // At the start the pursuer's x is -262, so left is -229 or -230, both edges clamp to 0 and the
    // window is empty. At rest it reaches from the screen's left edge to about column 160.
    l.winLeft = std::clamp(left, 0, 320);
    l.winRight = std::clamp(left + 160, 0, 320);
    l.winTop = std::clamp(top + 112, 0, 180);
    l.winBottom = std::clamp(top + 368, 0, 180);
    return l;
}

constexpr drune::scenes::SceneObj Cutscene_IE_following = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Cutscene_IE_following)

void moduleInit() { state = {}; }
WENDLE_MODULE(611, scenes_cutscene_ie_following, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_ie_following, state)

}  // namespace scenes::cutscene_ie_following
