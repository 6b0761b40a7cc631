// The laser drill's body, shared by the chasing boss and the scripts'
// puppet: the walk, the footsteps, the mouth placed under the body, and the
// picture (the body a background layer seen through window 1, the legs two
// sprites whose feet keep to the screen's edges as far as they reach).
#include <algorithm>
#include <cstring>

#include "actors/laserdrillboss/drill_internal.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "systems/camerapreupdate.h"
#include "systems/visuals/framework.h"

namespace actors::laserdrillboss {

// Holds the machinery that the boss and the puppet have in common. Creation places the body over
// its spawn point and makes the mouth as a second actor; after that the owner's update aims, walks
// and places the mouth, in that order, and drawDrill turns the animation frame into a background
// map, two leg sprites and a window. Legs, background, window and rumble index are shared hardware
// or pooled resources, so create, suspend, resume and destroy have to keep them paired. The state
// records the live boss for the camera hook.
constinit State state;

namespace {

namespace bg = korri::backgrounds;
namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace visuals = systems::visuals;
using drune::types::Vec2i;

constexpr uint8_t kLayer = 200;
constexpr uint16_t kBodyControl = 0x5A06;  // BG1: 512 x 256, priority 2, character block 1, screen block 26
constexpr int kBodyScreenBlock = 26;
constexpr int kFrameLines = 80;
// Three pictures of 80 lines are stacked in one 256-line map, so the animation frame selects both
// a map and a scroll offset within it.
constexpr int kFramesPerMap = 3;
constexpr int kMapEntries = 2 * 32 * 32;  // two screen blocks
// Bit 1 is BG1 in the window masks; the second value leaves out just that layer.
constexpr uint32_t kWin1All = 0x3F, kWin1OutsideNoBg1 = 0x3D;
constexpr int32_t kLegSize = 64;
constexpr int32_t kShake = 512, kShakeDecay = 64;
constexpr drune::audio::Sfx kSfxStepMoving = static_cast<drune::audio::Sfx>(86);
constexpr drune::audio::Sfx kSfxStepPlanted = static_cast<drune::audio::Sfx>(87);

// Feet positions by 5 - the walk's graphic frame, pixels from the picture's left edge.
constexpr int32_t leftlegMinX[8] = {96, 89, 81, 72, 65, 62, 0, 0};
// Each maximum is 39 pixels beyond its minimum, the reach of a foot. The last two columns are
// padding, as the index stops at 5.
constexpr int32_t leftlegMaxX[8] = {135, 128, 120, 111, 104, 101, 0, 0};
constexpr int32_t rightlegMinX[8] = {347, 344, 337, 328, 320, 313, 0, 0};
constexpr int32_t rightlegMaxX[8] = {386, 383, 376, 367, 359, 352, 0, 0};

// No graphic frame is 0xFFFF, so the next draw has to copy the legs' tiles into the memory just
// taken.
void take(DrillFields& d) {
    prop::takeGraphics(d.legs, gfx::gfxLaserDrillLegs, 6);
    d.legsFrame = 0xFFFF;
}

// Spawned drills stand on their point: the target is that point, the body
// above it.
void createBody(Actor* a, DrillFields& d) {
    a->flags = systems::actors::afNeverDespawn;
    d.mouth = systems::actors::ActorRef(systems::actors::createImpl(&LaserDrillMouthImpl, 0));
    d.vel = {0, 0};
    // Saved before the body is shifted. A spawn at (100, 200) pixels gives a top left of (68,
    // 152), and getSurface then leads back to (100, 200), so the new drill has already arrived.
    d.target = {a->body.x, a->body.y};
    a->body.x -= 32 * 256;
    a->body.y -= 48 * 256;
    a->body.w = kWidth;
    a->body.h = kHeight;
    d.velocityTarget = {512, 0};
    d.legs = prop::spriteWords(gfx::gfxLaserDrillLegs, 1);
    take(d);
    prop::startAnim(d.anim, gfx::animLaserDrillWalk);
    a->layer = kLayer;
    prepareBackground(a);
    d.rumble = rumbler::createRumbleIndex(-1);
}

}  // namespace

// The record is looked up by its exact type, so the kind must be told apart first. Any actor that
// is not the boss is taken for a puppet.
DrillFields& drillOf(Actor* a) {
    if (a->impl == &LaserDrillBossImpl) return systems::actors::dataOf<Drill>(a);
    return systems::actors::dataOf<Puppet>(a);
}

void createDrill(Actor* a, bool boss) {
    if (boss) {
        DrillFields& d = systems::actors::startData<Drill>(a);
        createBody(a, d);
        d.subState = dsRest;
        d.phase = 0;
        d.pathPoint = 0;
        d.leftLimit = 0;
        // The limits start at the shaft's full width, 0 to 512 pixels, so nothing squeezes at
        // first.
        d.rightLimit = 512 * 256;
        state.curLaserDrill = a;
        openCameraPreUpdateSys(applyLaserDrillCameraBounds);
    } else {
        createBody(a, systems::actors::startData<Puppet>(a));
    }
}

// Works for both kinds. Besides returning the legs' graphics and the rumble index, it switches off
// the layer and the window, which no one else here would do.
void destroyDrill(Actor* a) {
    DrillFields& d = drillOf(a);
    prop::giveGraphics(d.legs, gfx::gfxLaserDrillLegs);
    drune::scenes::display &= static_cast<uint16_t>(~(visuals::kShowBg1 | visuals::kShowWin1));
    rumbler::destroyRumbleIndex(d.rumble);
    d.rumble = rumbler::kNoRumbleIndex;
    // The mouth goes with its drill: no beam is left firing on its own.
    if (Actor* m = d.mouth.get()) systems::actors::destroyActor(m);
    // Cleared just for the recorded boss, so the end of a puppet leaves a living boss on record.
    if (state.curLaserDrill == a) state.curLaserDrill = nullptr;
}

void suspendDrill(Actor* a) { prop::giveGraphics(drillOf(a).legs, gfx::gfxLaserDrillLegs); }

// Tiles, colours and the map are loaded again, since others may have used them during the
// suspension.
void resumeDrill(Actor* a) {
    take(drillOf(a));
    prepareBackground(a);
}

// Each axis gets its full speed or 0 on its own: a target 10 pixels to the right at the same
// height gives {speedX, 0}. This sets the wish; walk bends the real velocity toward it.
void aimVelocity(DrillFields& d, Vec2f from, int32_t speedX, int32_t speedY) {
    const auto sign = [](int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
    d.velocityTarget = {speedX * sign(d.target.x - from.x), speedY * sign(d.target.y - from.y)};
}

// Just under 2 pixels, the distance of one frame at the usual speed of 512, so a slow walk does
// not swing around its target.
bool arrived(const DrillFields& d, Vec2f at) {
    return std::abs(d.target.x - at.x) <= 511 && std::abs(d.target.y - at.y) <= 511;
}

void walk(Actor* a, DrillFields& d) {
    drune::anims::update(d.anim);
    const int64_t entry = d.anim.frame;
    const bool planted = entry == 0 || entry == 5;
    // The two entries in which a foot is down; frameStarts makes shake, rumble and sound happen
    // once per step and not on each frame of the entry.
    if (planted && drune::anims::frameStarts(d.anim)) {
        camera::shake(kShake, kShakeDecay);
        rumbler::setIndexRumble(d.rumble, 128, 25, 5, 0);
        drune::audio::playSound(entry == 0 ? kSfxStepMoving : kSfxStepPlanted, soundSpeed(a));
    }
    const auto approach = [](int32_t v, int32_t target, int32_t step) { return visuals::stepToward(v, target, step); };
    // The lurching gait: planted, a speed of 512 dies within 4 frames; in between it is rebuilt by
    // 51 a frame, which takes 11.
    if (planted) {
        d.vel = {approach(d.vel.x, 0, 128), approach(d.vel.y, 0, 128)};
    } else {
        d.vel = {approach(d.vel.x, d.velocityTarget.x, 51), approach(d.vel.y, d.velocityTarget.y, 51)};
    }
    a->body.x += d.vel.x;
    // The target is the bottom and body.y the top. The vertical step uses the size of the speed
    // alone and stops at the target, whereas x follows the velocity freely and may overshoot.
    const int32_t topTarget = d.target.y - kHeight * 256;
    a->body.y = visuals::stepToward(a->body.y, topTarget, std::abs(d.vel.y));
}

// Call it after the walk, or the beam lags a frame behind. The 32-pixel-high mouth starts 17
// pixels above the drill's bottom and so ends 15 below it.
void placeMouth(Actor* a, DrillFields& d) {
    Actor* m = d.mouth.get();
    if (!m) return;
    const Vec2f s = getSurface(a);
    m->body.x = s.x - 32 * 256;
    m->body.y = s.y - 17 * 256;
}

int32_t shakePixels() { return camera::shakeAmount >> 8; }

void drawDrill(Actor* a) {
    DrillFields& d = drillOf(a);
    const uint16_t frame = prop::graphicFrame(d.anim);
    // Frame 4 is map 1, second picture: group 4 / 3 = 1 and a scroll offset of 1 * 80 lines.
    const int group = frame / kFramesPerMap;
    auto* screen = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(korriGetSeMem()) + kBodyScreenBlock * 0x800);
    std::memcpy(screen, korriBgMapData[bg::bgLaserDrillBody] + group * kMapEntries, kMapEntries * 2);
    const Vec2i cam = camera::cameraOffset;
    const Vec2f surface = getSurface(a);
    // Screen position of the 512-pixel-wide picture's left edge, with the drill's centre in its
    // middle.
    const int32_t L = (surface.x >> 8) - 256 - cam.x;
    const int32_t S = (surface.y >> 8) - kHeight - cam.y;
    if (frame != d.legsFrame) {
        d.legsFrame = frame;
        prop::copyFrame(d.legs, gfx::gfxLaserDrillLegs, frame);
    }
    const int row = 5 - std::min<int>(frame, 5);
    // The feet want screen x 0 and 256, the latter putting a 64-pixel leg flush with the right
    // edge. With L = -96 and frame 5 the ranges are 0 to 39 and 251 to 290, so both get their
    // wish.
    const int32_t leftX = std::clamp(0, L + leftlegMinX[row], L + leftlegMaxX[row]);
    const int32_t rightX = std::clamp(256, L + rightlegMinX[row], L + rightlegMaxX[row]);
    // The legs' y is also capped by the camera's y offset, a world
    // coordinate: in the shaft it never acts (the offset stays above the
    // drill's screen y - 16). The cap is kept as it was made.
    const int32_t legY = std::min(S - 16, cam.y);
    const auto onScreen = [](int32_t x, int32_t y) { return x >= -kLegSize && x < 320 && y >= -kLegSize && y < 180; };
    // A copy is flipped for the left leg, so the stored words stay as the right leg needs them.
    prop::SpriteWords mirrored = d.legs;
    mirrored.attr1 ^= prop::kHFlip;
    if (onScreen(leftX, legY)) prop::putSprite(mirrored, leftX, legY);
    if (onScreen(rightX, legY)) prop::putSprite(d.legs, rightX, legY);
    visuals::setReg(hw::reg::BG1HOFS, -L);
    visuals::setReg(hw::reg::BG1VOFS, (frame % kFramesPerMap) * kFrameLines - S);
    drune::scenes::display |= visuals::kShowWin1;
    // Window 1 owns the high byte of WININ and the outside area the low byte of WINOUT; the other
    // halves are kept for window 0 and the sprite window.
    korri::reg16(hw::reg::WININ) = static_cast<uint16_t>((korri::reg16(hw::reg::WININ) & 0x00FF) | kWin1All << 8);
    korri::reg16(hw::reg::WINOUT) = static_cast<uint16_t>((korri::reg16(hw::reg::WINOUT) & 0xFF00) | kWin1OutsideNoBg1);
    korri::reg16(hw::reg::WIN1L) = static_cast<uint16_t>(std::clamp(L, 0, 320));
    korri::reg16(hw::reg::WIN1R) = static_cast<uint16_t>(std::clamp(L + 512, 0, 320));
    korri::reg16(hw::reg::WIN1T) = 0;
    korri::reg16(hw::reg::WIN1B) = static_cast<uint16_t>(std::clamp(S + kFrameLines, 0, kFrameLines));
}

// ---- the puppet: walks to its target, places its mouth, holds the view

namespace {

const char* puppetName() { return "LaserDrillPuppet"; }

void puppetCreate(Actor* a, uint32_t) { createDrill(a, false); }

void puppetUpdate(Actor* a) {
    DrillFields& d = drillOf(a);
    const Vec2f at = getSurface(a);
    aimVelocity(d, at, 512, 512);
    // Once arrived, the animation stands too, so there are no footsteps until a new target is set.
    if (!arrived(d, at)) walk(a, d);
    placeMouth(a, d);
    camera::cameraBounds.bottom = 512;
    camera::cameraBounds.top = (getSurface(a).y >> 8) - kHeight + shakePixels();
}

}  // namespace

constexpr ActorImpl LaserDrillPuppetImpl = {
    .getName = puppetName,
    .create = puppetCreate,
    .destroy = destroyDrill,
    .update = puppetUpdate,
    .draw = drawDrill,
    .suspend = suspendDrill,
    .resume = resumeDrill,
};

// ---- operations of both

Actor* mouthOf(Actor* a) { return drillOf(a).mouth.get(); }

void setTarget(Actor* a, Vec2f target) { drillOf(a).target = target; }
Vec2f targetOf(Actor* a) { return drillOf(a).target; }

// Playback rate from the walking speed: 1024 at rest, 1092 at a speed of 512, and 1534 at the
// travel's full 1280 and 2560, just under the cap.
int32_t soundSpeed(Actor* a) {
    const DrillFields& d = drillOf(a);
    const int32_t speed = ((std::abs(d.vel.x) + std::abs(d.vel.y)) * 136 >> 10) + 1024;
    return std::clamp(speed, 1024, 1536);
}

Vec2f getSurface(Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 256}; }

// Loads the first map as a start; drawDrill replaces it on each draw and also turns on the window.
void prepareBackground(Actor*) {
    korri::reg16(hw::reg::BG1CNT) = kBodyControl;
    visuals::loadTiles(1, bg::bgLaserDrillBody);
    visuals::loadColours(bg::bgLaserDrillBody);
    auto* screen = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(korriGetSeMem()) + kBodyScreenBlock * 0x800);
    std::memcpy(screen, korriBgMapData[bg::bgLaserDrillBody], kMapEntries * 2);
    drune::scenes::display |= visuals::kShowBg1;
}

// Repeats the bound from the boss's own update at the camera's turn. Without a recorded boss it
// leaves the camera alone, so a puppet does not act through it.
void applyLaserDrillCameraBounds() {
    if (!state.curLaserDrill) return;
    camera::cameraBounds.top = (getSurface(state.curLaserDrill).y >> 8) - kHeight + shakePixels();
}

DrillView drillView(Actor* a) {
    const DrillFields& d = drillOf(a);
    return {d.subState,      d.phase,     d.pathPoint,        d.chaseDistance, d.leftLimit,
            d.rightLimit,    d.vel,      d.velocityTarget,   d.target,        prop::graphicFrame(d.anim)};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(580, actors_laserdrillboss, moduleInit)
WENDLE_MODULE_STATE(actors_laserdrillboss, state)

}  // namespace actors::laserdrillboss
