// The arenas, the pilot and the bomb spawner.
#include "actors/mamacuda/mamacuda.h"

#include <algorithm>

#include "actors/goonzbomb.h"
#include "actors/shadebeam.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "systems/hitinfo.h"
#include "systems/player.h"

namespace actors::mamacuda {

State state;

namespace {

namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace shadebeam = actors::shadebeam;
using systems::actors::HitInfo;

constexpr int32_t kPx = 256;
constexpr uint16_t kPilotGraphic = gfx::gfxMamacudaPilot;
constexpr int kPilotTileShift = 4;
constexpr uint32_t kSize2 = 0x8000, kPriority2 = 0x1000;
constexpr uint8_t kPilotLayer = 110;
constexpr uint32_t kPilotFlags = 0x41004;
constexpr int32_t kAimMargin = 20;
constexpr int64_t kSpawnerTime = 30;
constexpr int32_t kBeamStep = 25;
constexpr int16_t kSfxBeam = 92, kSfxDrop = 91;

// Styles above 1 use the second arena's bounds, which keeps the index inside the two-entry table.
const Bounds& arena(uint8_t style) { return bounds[std::min<uint8_t>(style, 1)]; }

// ---- the pilot

void takePilot(MamacudaPilot& p) { prop::takeGraphicsOnce(p.words, p.held, kPilotGraphic, kPilotTileShift); }
void givePilot(MamacudaPilot& p) { prop::giveGraphicsOnce(p.words, p.held, kPilotGraphic); }

const char* pilotName() { return "MamacudaPilot"; }

// The words are assigned whole before takePilot receives them; assigning them afterwards would
// overwrite whatever it had put there.
void pilotCreate(Actor* a, uint32_t) {
    MamacudaPilot& p = systems::actors::startData<MamacudaPilot>(a);
    a->flags = kPilotFlags;
    a->body.w = 28;
    a->body.h = 20;
    a->layer = kPilotLayer;
    p.words = {0, kSize2, kPriority2};
    prop::startAnim(p.anim, gfx::animPilotIdleRight);
    takePilot(p);
    p.rumble = rumbler::createRumble(-1);
}

void pilotDestroy(Actor* a) {
    MamacudaPilot& p = pilotOf(a);
    givePilot(p);
    rumbler::destroyRumble(p.rumble);
}

// Nothing to do per frame: the body sets and advances the pilot's animation.
void pilotUpdate(Actor*) {}

void pilotDraw(Actor* a) {
    const MamacudaPilot& p = pilotOf(a);
    if (!p.held) return;
    const int32_t x = (a->body.x >> 8) - camera::cameraOffset.x, y = (a->body.y >> 8) - camera::cameraOffset.y;
    // Positions are whole pixels relative to the camera here. The 32-pixel margin at the left and
    // top keeps a sprite that is partly on screen from vanishing early.
    if (x < -32 || x > 319 || y < -32 || y > 179) return;
    prop::putSprite(p.words, x, y);
}

void pilotSuspend(Actor* a) { givePilot(pilotOf(a)); }

void pilotResume(Actor* a) {
    takePilot(pilotOf(a));
    // Must follow takePilot, because fillPilotTiles copies nothing while the graphics are not
    // held.
    fillPilotTiles(a);
}

// Only records the hit for the body to act on. Damage adds up while lastDamage is replaced: hits
// of 2 and 3 before the body looks leave storedDamage 5 higher and lastDamage at 3. An inactive
// pilot, or a hit without a source, changes nothing.
uint32_t pilotHit(Actor* a, const HitInfo* info) {
    MamacudaPilot& p = pilotOf(a);
    if (!p.active || !info->source) return 4;
    p.hit = true;
    p.storedDamage += info->damage;
    p.lastDamage = info->damage;
    return 0;
}

// ---- the bomb spawner

const char* spawnerName() { return "GoonzbombSpawner"; }

// Makes the beam along with the spawner, reaching down to the current arena's floor. If no beam
// could be made, the first spawnerUpdate finds none and destroys the spawner.
void spawnerCreate(Actor* a, uint32_t param) {
    GoonzbombSpawner& s = systems::actors::startData<GoonzbombSpawner>(a);
    Actor* beam = systems::actors::createImpl(&shadebeam::ShadeBeamImpl, {a->body.x, a->body.y}, 0);
    if (beam) shadebeam::setBottomY(beam, getArenaBottom(state.mamacudaCombatStyle));
    s.beam = ActorRef(beam);
    s.timer = kSpawnerTime;
    s.bombParam = param;
    drune::audio::playSound(kSfxBeam);
}

void dropBomb(Actor* beam, const GoonzbombSpawner& s) {
    const bool deep = state.mamacudaCombatStyle == 1;
    // The bomb starts above the arena's top: style 0 gives 860 - 64 = 796 pixels, style 1 gives
    // 992 - 64 - 150 = 778, there with an initial downward speed of 512, two pixels in 24.8.
    const int32_t y = (getArenaTop(state.mamacudaCombatStyle) - 64 - (deep ? 150 : 0)) * kPx;
    goonzbomb_drop({beam->body.x, y}, {0, deep ? 512 : 0}, s.bombParam);
    drune::audio::playSound(kSfxDrop);
}

// Runs one bomb's sequence: aim, widen, drop, hold, fade. The beam carries the aim, as the
// spawner's own body never moves, and a beam that has disappeared ends the sequence at once.
void spawnerUpdate(Actor* a) {
    GoonzbombSpawner& s = spawnerOf(a);
    Actor* beam = s.beam.get();
    if (!beam) {
        systems::actors::destroyActor(a);
        return;
    }
    const int32_t width = shadebeam::view(beam).width;
    switch (s.stage) {
    case ssAim:
        beam->body.x = homingAimX();
        if (--s.timer <= 0) {
            s.stage = ssLight;
            // Refilled for ssHold, since ssLight doesn't count down. A spawner started in ssLight
            // holds equally long, with the time set in spawnerCreate.
            s.timer = kSpawnerTime;
        }
        break;
    case ssLight:
        shadebeam::setWidth(beam, std::min(width + kBeamStep, shadebeam::kFullWidth));
        // Read back from the beam because the local width predates setWidth. The clamp makes the
        // width land exactly on kFullWidth, so the equality is reached and the bomb drops once.
        if (shadebeam::view(beam).width == shadebeam::kFullWidth) {
            s.stage = ssHold;
            dropBomb(beam, s);
        }
        break;
    case ssHold:
        if (--s.timer <= 0) s.stage = ssFade;
        break;
    default:
        shadebeam::setWidth(beam, std::max(width - kBeamStep, 0));
        if (shadebeam::view(beam).width == 0) {
            // The spawner's destroy handler does nothing, so the beam has to be destroyed
            // explicitly here.
            systems::actors::destroyActor(beam);
            systems::actors::destroyActor(a);
        }
        break;
    }
}

void nothing(Actor*) {}

// Checks for both slots up front so that a spawner isn't made without room for its beam. The stage
// is written after creation because spawnerCreate starts the data afresh, at ssAim.
Actor* makeSpawner(int32_t x, int32_t y, bool flame, uint32_t passThrough, uint8_t stage) {
    if (systems::actors::freeSlots() < 2) return nullptr;
    Actor* a = systems::actors::createImpl(&GoonzbombSpawnerImpl, {x, y}, goonzbomb::bombParam(flame, passThrough));
    if (a) spawnerOf(a).stage = stage;
    return a;
}

}  // namespace

constexpr ActorImpl MamacudaPilotImpl = {
    .getName = pilotName,
    .create = pilotCreate,
    .destroy = pilotDestroy,
    .update = pilotUpdate,
    .draw = pilotDraw,
    .suspend = pilotSuspend,
    .resume = pilotResume,
    .hit = pilotHit,
};

constexpr ActorImpl GoonzbombSpawnerImpl = {
    .getName = spawnerName,
    .create = spawnerCreate,
    .destroy = nothing,
    .update = spawnerUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

MamacudaPilot& pilotOf(Actor* pilot) { return systems::actors::dataOf<MamacudaPilot>(pilot); }
GoonzbombSpawner& spawnerOf(Actor* spawner) { return systems::actors::dataOf<GoonzbombSpawner>(spawner); }

void fillPilotTiles(Actor* pilot) {
    const MamacudaPilot& p = pilotOf(pilot);
    if (p.held) prop::copyFrame(p.words, kPilotGraphic, prop::graphicFrame(p.anim));
}

int32_t getArenaLeft(uint8_t style) { return arena(style).left; }
int32_t getArenaTop(uint8_t style) { return arena(style).top; }
int32_t getArenaRight(uint8_t style) { return arena(style).right; }
int32_t getArenaBottom(uint8_t style) { return arena(style).bottom; }

Vec2i getArenaCenter(uint8_t style) {
    // Bounds are whole pixels, and so is the result: style 0 gives (952, 918). Multiply by kPx
    // before using it as a body position.
    const Bounds& b = arena(style);
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

int32_t homingAimX() {
    const Bounds& b = arena(state.mamacudaCombatStyle);
    const auto& p = systems::player::state.body;
    // Width times 128 is half the width in 24.8. In style 0 the result stays between 840 and 1064
    // pixels, that is 215040 to 272384.
    return std::clamp(p.x + p.w * 128, (b.left + kAimMargin) * kPx, (b.right - kAimMargin) * kPx);
}

// Starting at ssLight skips aiming, so the beam stays at x and begins to widen on the first
// update.
void spawnStaticBomb(int32_t x, bool flame, uint32_t passThrough) {
    makeSpawner(x, getArenaTop(state.mamacudaCombatStyle) * kPx, flame, passThrough, ssLight);
}

void spawnHomingBomb(bool flame, uint32_t passThrough) {
    // In style 1 the spawner and its beam start 90 pixels higher, at 902 instead of 992.
    const int32_t top = getArenaTop(state.mamacudaCombatStyle) - (state.mamacudaCombatStyle == 1 ? 90 : 0);
    makeSpawner(homingAimX(), top * kPx, flame, passThrough, ssAim);
}

// Drops the bomb straight away, without spawner, beam or warning time; position and velocity are
// passed on unchanged.
void spawnDirectBomb(Vec2f position, Vec2f velocity, bool flame, uint32_t passThrough) {
    goonzbomb_drop(position, velocity, goonzbomb::bombParam(flame, passThrough));
}

void setPos(Actor* actor, Vec2f position) {
    actor->body.x = position.x;
    actor->body.y = position.y;
}

// Puts the combat style back to 0, and with it the arena that the spawners and homingAimX use.
void moduleInit() { state = {}; }
WENDLE_MODULE(577, actors_mamacuda, moduleInit)
WENDLE_MODULE_STATE(actors_mamacuda, state)

}  // namespace actors::mamacuda
