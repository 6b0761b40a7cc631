// The core boss's fight in the artificial core (the game's own level 7),
// from the landing shelf (point 79), the player unable to be hurt but by the
// laser. The probe does what the fight's scripts will do, one piece at a
// time, leaving the player where each piece shows:
// - on the face's ledge, under the laser: fire on, the round to full strength;
// - over the tail, the spikes on the last lap's timetable;
// - by the big shard, a hit forced on it: the beast screams (the scream's
//   start is logged);
// - riding the tail's far side as the flip comes up: thrown high;
// - in the bears' arena: the bears' start and the obsidian set piece;
// - by the core, the drill hull made and switch group 3 on: the beam
//   reaches the core, the health drains to 1, and a last forced hit under
//   the strong beam takes it to 0 (the shard held cold for that hit, so the
//   beast screams: the final blow is the story's, not this board's).
// The council has been met, so the landing only looks around the core.
// Each piece's start is printed (and logged) with its frame.
#include <cstdio>

#include "actors/biggie/biggie.h"
#include "actors/biggie/lasers.h"
#include "actors/biggie/parts.h"
#include "drune/systems/camera.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/support/level_probe.h"

namespace {

namespace bg = actors::biggie;
namespace player = systems::player;
using systems::actors::Actor;

constexpr int kCoreLevel = 7;
constexpr int kLanding = 79;

// Frames since the level opened at which each piece starts.
constexpr int kLaser = 60, kSpikes = 200, kShard = 300, kTail = 380, kBears = 520, kDrill = 640;
constexpr int kDrainedBy = 900;

int sinceOpen = 0;
Actor* hull = nullptr;
bool finished = false;

int32_t px(int32_t pixels) { return pixels * 256; }

void putPlayer(int32_t centreX, int32_t feet) {
    player::State& p = player::state;
    p.body.x = px(centreX) - p.body.w * 128;
    p.body.y = px(feet - p.body.h);
    p.oldPos = {p.body.x, p.body.y};
    p.vel = p.knockbackVel = {};
}

Actor* first(const systems::actors::ActorImpl* kind) {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == kind) return a;
    return nullptr;
}

void mark(const char* piece) { korri::logf("Core fight: %s at frame %d, health %d.", piece, sinceOpen, bg::state.biggieHealth); }

void forceHitOnTheBigShard() {
    if (Actor* shard = first(&bg::BiggieCoreshardBigImpl)) {
        const systems::actors::HitInfo hit{.kind = bg::hkForced};
        shard->impl->hit(shard, &hit);
        if (systems::cutscene::scriptInProgress()) mark("the scream");
    }
}

void everyFrame() {
    ++sinceOpen;
    player::state.invincibilityLock = 1;
    const int t = sinceOpen;
    if (t == kLaser) {
        mark("the laser");
        bg::biggieStartFireAndRaiseCamera();
    }
    if (t >= kLaser && t < kSpikes) putPlayer(1260, 656);  // on the face's ledge, under the beam
    if (t == kSpikes) {
        mark("the spikes");
        bg::biggieStopFire();
        bg::state.biggieLaps = 3;
        player::state.camCenterDisplacement = {};
    }
    if (t >= kSpikes && t < kShard) putPlayer(690, 680);  // by the tail's spikes
    if (t == kShard) mark("a shard hit");
    if (t >= kShard && t < kTail) putPlayer(950, 600);    // beside the big shard
    if (t == kShard + 20) forceHitOnTheBigShard();
    if (t == kTail) mark("the tail");
    if (t == kTail + 60 && player::state.mode == player::pmLaunched) mark("thrown by the tail");
    if (t >= kTail && t < kBears && player::state.mode != player::pmLaunched) {
        if (Actor* tail = first(&bg::BiggieTailFlippyImpl)) {
            const int32_t x = (tail->body.x >> 8) + 34;  // the far side
            putPlayer(x, bg::getRideTop(tail));
            player::setRide(tail, bg::getRideTop(tail));
        } else {
            putPlayer(520, 700);  // near enough for the spawner to make it
        }
    }
    if (t == kBears) {
        mark("the bears");
        starters::runBiggieBossBearsStart();
        starters::runBiggieBossBearsObsidianInterfere();
    }
    if (t >= kBears && t < kDrill) putPlayer(560, 660);   // the lower corridor, the bear ahead
    if (t == kDrill) {
        mark("the drill");
        starters::runBiggieBossBearsEnd();
        hull = systems::actors::createImpl(&bg::LaserDrillSimpleHullImpl, {px(1072), px(520)}, 0);
        systems::world::setSwitch(3, true);
    }
    if (t >= kDrill) putPlayer(950, 600);
    if (t > kDrill && !finished && bg::state.biggieHealth == 1 && bg::sys() && bg::sys()->drilling) {
        bg::sys()->heat = 0;
        forceHitOnTheBigShard();
        finished = true;
        mark("health 0 under the drill");
    }
    if (t == kDrainedBy && !finished) mark("the drain did not end");
    // The view jumps with the player at each piece's start (and once the
    // tail is there to ride).
    for (int start : {kLaser, kSpikes, kShard, kTail + 2, kBears, kDrill})
        if (t == start) player::resetCamera();
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kCoreLevel,
    .levelPoint = kLanding,
    .beforeLevel = [] { savedata::sav.coreStage = 2; },
    .afterFrame =
        [] {
            if (!systems::actors::actorSys || systems::world::state.currentLevelId != kCoreLevel) return;
            everyFrame();
        },
};
