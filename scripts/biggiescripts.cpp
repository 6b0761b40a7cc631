// The core's arrival and its arena: the fall through the council's trapdoor
// onto the landing shelf (a short look around on later visits), the core
// floor's two triggers, the hatch's switch and Planck's hint when it opens,
// the backup trigger that forces a hit on the big shard, the hint on plain
// shots, the drill hull and the drill's chips for the boss's own parts, and
// what the other files share: the quake, the core floor, Planck's teleports.
#include "scripts/biggiescripts.h"

#include <algorithm>

#include "actors/biggie/biggie.h"
#include "actors/biggie/items.h"
#include "actors/biggie/lasers.h"
#include "actors/biggie/parts.h"
#include "actors/mech/trapdoor.h"
#include "actors/npcs/planck.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/tileengine.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/biggiescripts_internal.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace scripts::biggiescripts {

constinit State state;
// Clearing the state lets Planck's hatch hint be given again in a new run.
void moduleInit() { state = {}; }
WENDLE_MODULE(887, scripts_biggiescripts, moduleInit)
WENDLE_MODULE_STATE(scripts_biggiescripts, state)

namespace detail {

namespace {
namespace cam = drune::systems::camera;
namespace player = systems::player;
namespace rumbler = drune::systems::rumbler;

constexpr int kDefaultPlayers = -1;
constexpr uint16_t kTeleportSound = 157;
constexpr uint32_t kTeleportLayers = 10;
constexpr uint16_t kQuakeSound = 59;
constexpr int32_t kQuakeRate = 768;
// Cells 53 to 63 of row 30, both ends included: eleven cells.
constexpr int kFloorRow = 30, kFloorFirst = 53, kFloorLast = 63;
}  // namespace

// Position is in 1/256 pixel and height in whole pixels: y 25600 with height 24 gives 31744, which
// is pixel 124.
int32_t feetY() { return player::state.body.y + player::state.body.h * 256; }
// Half the width in 1/256 pixel: a width of 16 adds 2048, or 8 pixels.
int32_t centreX() { return player::state.body.x + player::state.body.w * 128; }

// The shake and the rumble come with every quake; the flags add only the sound, with the song
// ducked under it, and the two sizes of chunks.
void bigQuake(uint8_t flags) {
    if (flags & qfSound) {
        steps::sound(kQuakeSound, kQuakeRate);
        steps::duckSong(128, 30, 4);
    }
    steps::screenShake(1024, 8, 1);
    rumbler::quickRumble(166, 12, 60, 0, kDefaultPlayers);
    // Called even when neither chunk flag is set, so a quake without chunks still moves the shared
    // random state on.
    rainCoreChunks(flags & qfSmallChunks, flags & qfLargeChunks);
}


void setBiggieCoreFloor(uint8_t kind) {
    for (int cx = kFloorFirst; cx <= kFloorLast; ++cx) systems::world::cellRef(cx, kFloorRow) = kind;
}

// When Planck is gone the wait is skipped along with the flash, so the scene simply runs a little
// shorter.
void planckBurst(const ActorRef& planck) {
    if (const systems::actors::Actor* p = planck.get()) {
        steps::teleportFlashAt(p, kTeleportSound, kTeleportLayers);
        steps::wait(4);
    }
}

// Takes the actor just created, which may be null. The empty reference returned then makes the
// later Planck steps that look it up do nothing, and the scene carries on without him.
ActorRef planckTeleportsIn(Actor* made) {
    const ActorRef planck(made);
    if (!planck) korri::logf("The core: no room for Planck, his part is skipped.");
    planckBurst(planck);
    return planck;
}

// Both are squeezed first, the flash covers them, and only then are they destroyed. The item may
// be an empty reference when Planck leaves with nothing.
void planckTeleportsOut(const ActorRef& planck, const ActorRef& item) {
    steps::squeezePlanck(planck.get());
    if (systems::actors::Actor* i = item.get()) actors::biggie::squeezeStolenItem(i);
    steps::wait(2);
    if (const systems::actors::Actor* p = planck.get()) {
        steps::teleportFlashAt(p, kTeleportSound, kTeleportLayers, {-1, -1});
        steps::wait(4);
    }
    // Looked up afresh, since either actor may have gone during the waits; a pointer from before
    // them must not be reused.
    if (systems::actors::Actor* p = planck.get()) systems::actors::destroyActor(p);
    if (systems::actors::Actor* i = item.get()) systems::actors::destroyActor(i);
}

// Down to 166, about 65% of the 256 that musicBack returns to.
void musicDim() { steps::musicFade(166, 5); }
void musicBack() { steps::musicFade(256, 5); }

// Writes the player's present place and facing into the scripted spawn, so that coming back to
// this level can put him where he stood. Call it before the scene changes; showTheDrillCont later
// sets the spawn mode back.
void keepPlayerForTheScene() {
    constexpr int32_t kCoreLevel = 7;
    player::State& p = player::state;
    p.spawnMode = player::smScripted;
    p.spawnLevel = kCoreLevel;
    p.scriptedSpawnPos = {p.body.x, p.body.y};
    p.scriptedSpawnHFlip = p.hflip;
    // The ability set stays with the player's state, which the scene keeps.
}

}  // namespace detail

void rainCoreChunks(bool small, bool large) {
    const drune::types::Vec2i c = drune::systems::camera::cameraCenter;
    // From 148 pixels left of the centre to 152 right in steps of 20: with the centre at 500, that
    // is 352, 372 and so on to 652.
    for (int32_t x = c.x - 148; x <= c.x + 152; x += 20) {
        const int32_t vx = korri::utils::randomBelow(1025) - 512;
        // Runs from -768 to 256, so most chunks start upward before they fall; the sideways speed
        // is even, from -512 to 512.
        const int32_t vy = korri::utils::randomBelow(1025) - 768;
        // All three draws come before the size is tested. Moving one inside a branch would make
        // the random sequence depend on which kinds were asked for.
        const bool odd = korri::utils::prngStep() & 1;
        const drune::types::Vec2f at{x * 256, (c.y - 120) * 256};
        if (odd && large)
            systems::debris::createTrueCoreDebris(at, {vx, vy});
        else if (!odd && small)
            systems::debris::createSmallTrueCoreDebris(at, {vx, vy});
    }
}

namespace {

using namespace detail;
using systems::actors::Actor;
namespace biggie = actors::biggie;
namespace cam = drune::systems::camera;
namespace player = systems::player;

constexpr Vec2i kArrivalLook{1216, 284}, kArrivalFall{1216, 376};

// The first active actor of the kind.
Actor* first(const systems::actors::ActorImpl* kind) { return steps::firstOfKind(kind); }

}  // namespace

void DeduverEnterArtificialCore(Coro&) {
    auto& stage = savedata::sav.coreStage;
    // Any stage past 1 means the fall has been seen: the view shows the shaft and returns to the
    // player without locking the input.
    if (stage > 1) {
        player::state.hflip = false;
        steps::cameraJumpTo(kArrivalLook.x, kArrivalLook.y);
        drune::systems::tileengine::redraw();
        steps::wait(20);
        steps::cameraGlideBackToPlayer(6, true);
        return;
    }
    // Set before the fall starts, so the long arrival is not chosen a second time.
    stage = 2;
    steps::lockInput();
    steps::cameraJumpTo(kArrivalLook.x, kArrivalLook.y);
    drune::systems::tileengine::redraw();
    player::tumble();
    player::instantBreakShield(0, 90);
    steps::cameraGlideTo(kArrivalFall.x, kArrivalFall.y, 5);
    // One frame passes before onFloor is first read, so the landing is not judged on the state
    // from before the tumble.
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; });

    // A small hop off the shelf at 2.5 pixels a frame, with a vertical camera bounce; any shake
    // still running is stopped.
    player::state.vel.y = -640;
    cam::bounceAmount = {0, 2};
    cam::bounceFrame = 0;
    cam::shakeRepeats = 0;
    cam::shakeTimer = 0;
    steps::cameraGlideBackToPlayer(32);
    if (systems::world::state.quickBossFights) {
        steps::yieldFrame();
        // Quick boss fights start the beast at 28 health, set one frame after the landing.
        biggie::state.biggieHealth = 28;
    }
    steps::unlockInput();
}

void BiggieCoreFloorReset(Coro&) { setBiggieCoreFloor(kFloorOneWay); }

void ResetVeinsShardsAndEggs() {
    constexpr systems::levels::SpawnKind kEgg = 5;
    biggie::unretractBiggieShards();
    biggie::biggieResetVeins();
    for (int64_t i = 0; i < systems::spawners::spawnerCount(); ++i) {
        // A spawner may have no spawn info, hence the first test. A zero count lets the egg appear
        // again.
        systems::spawners::Spawner& s = systems::spawners::spawners[i];
        if (s.spawnInfo && s.spawnInfo->kind == kEgg) s.disabledCount = 0;
    }
    setBiggieCoreFloor(kFloorClosed);
}

void BiggieTrapdoorButtonPressed() {
    auto& trapdoors = actors::trapdoor::state;
    trapdoors.trapdoorCameraOffset = {0, 12800};
    trapdoors.trapdoorNoBigShake = true;
    // The current script is read when the trapdoor opens, not when the switch is pressed, so the
    // hint runs on whichever script is active then.
    trapdoors.scriptToRunOnLastTrapdoorOpen = [] { Biggie_CoreShardTrapDoorOpened(systems::cutscene::currentScript); };
}

void Biggie_CoreShardTrapDoorOpened(Coro&) {
    steps::wait(60);
    // Tested after the wait and set before the line is spoken, so a second opening during either
    // one does not repeat the hint.
    if (state.trapDoorHasBeenOpened) return;
    state.trapDoorHasBeenOpened = true;
    steps::say(kPlanck, lnPlTheHatchIsOpen);
}

void BiggieBackupBulletTrigger() {
    Actor* shard = first(&biggie::BiggieCoreshardBigImpl);
    if (!shard) return;
    // Only the kind is filled in. The hit lives on the stack, so it is valid only while the
    // shard's hit call runs.
    const systems::actors::HitInfo hit{.kind = biggie::hkForced};
    shard->impl->hit(shard, &hit);
}

void Biggie_Phase3_ShotWithRegularShot(Coro&) { steps::say(kPlanck, lnPlAPlainShot); }

void spawnBiggieLaserDrillHull() {
    systems::actors::createImpl(&biggie::LaserDrillSimpleHullImpl, {1080 * 256, 224 * 256}, 0);
}

void biggieMakeDebrisWhenTheDrillHits() {
    constexpr int8_t kChips[7][2] = {{14, -22}, {-4, -12}, {10, -10}, {0, 0}, {9, 8}, {-13, 8}, {3, 20}};
    constexpr int32_t kHitX = 1070, kHitY = 496;
    // The offset gives both place and speed, as in burstTheShard. Chip (14, -22) starts at (1084,
    // 474) with speed (384, -992); even the lowest, at 20, still starts upward with -320.
    for (const auto& [dx, dy] : kChips)
        systems::debris::createCoreShardDebris({(kHitX + dx) * 256, (kHitY + dy) * 256},
                                               {(dx - 2) * 32, dy * 16 - 640});
}

}  // namespace scripts::biggiescripts

namespace scripts {

namespace {
// Takes whole pixels. The result may be null, which planckTeleportsIn handles.
systems::actors::Actor* makePlanck(places::Vec2i at, bool facingRight) {
    return systems::actors::createImpl(&actors::npcs::PlanckImpl, {at.x * 256, at.y * 256}, facingRight ? 1u : 0u);
}
}  // namespace

systems::actors::Actor* places::planckComesToSteal(Vec2i at) { return makePlanck(at, true); }
systems::actors::Actor* places::planckComesAgainstTheDrill() { return makePlanck(kPlanckAgainstTheDrill, false); }

}  // namespace scripts
