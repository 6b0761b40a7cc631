// The gang fight on the rising lift in the game's own lift level (level 18,
// from the arena's save point), on the middle difficulty with quick boss
// fights (a member falls to one shot), the player unable to die. The probe
// does what the fight's scripts will do: once the player stands on the
// lift's trigger, the start script's steps (the three members made on the
// lift and assigned, the player kept on it, the camera drawn halfway to the
// fight's focus across, the fight started); when the
// first member has fallen and the middle script's stand-in has run, its
// steps (the robots blown up, the fight paused, and resumed 90 frames
// later); when the last has fallen, the end script's (the fight ended). The
// end script's stand-in logs its name.
#include <cstdio>
#include <cstdlib>

#include "actors/huntdowngang/gang.h"
#include "actors/liftplatform.h"
#include "drune/systems/camera.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

namespace hg = actors::huntdowngang;
namespace player = systems::player;
using systems::actors::Actor;

constexpr int kLiftLevel = 18;
constexpr int kArenaSavePoint = 258;
constexpr int32_t kTriggerLeft = 504, kTriggerRight = 568;  // the start trigger on the lift, pixels
constexpr int kResumeAfter = 90;

enum Step { stWaiting, stFighting, stPaused, stResumed, stEnded };
Step step = stWaiting;
int pausedFor = 0;

Actor* firstLift() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::liftplatform::LiftPlatformImpl) return a;
    return nullptr;
}

Actor* memberOnLift(const systems::actors::ActorImpl* kind, Actor* lift, int32_t centreX) {
    Actor* m = systems::actors::createImpl(kind, {centreX * 256, lift->body.y - 48 * 256}, 0);
    if (m) m->body.y = lift->body.y - m->body.h * 256;
    return m;
}

void trace(const char* what) {
    static const bool tracing = std::getenv("GANG_STORYBOARD_DUMP") != nullptr;
    if (tracing) std::fprintf(stderr, "%s\n", what);
}

void startTheFight() {
    Actor* lift = firstLift();
    if (!lift) return;
    const int32_t px = player::bodyCenter(player::state.body).x;
    if (px < kTriggerLeft || px >= kTriggerRight) return;
    Actor* v = memberOnLift(&hg::VuviRevurImpl, lift, 420);
    Actor* r = memberOnLift(&hg::RarevuImpl, lift, 600);
    Actor* z = memberOnLift(&hg::RivezeImpl, lift, 640);
    hg::assignActors(lift, v, r, z);
    hg::setPlayerClamping(true);
    // The camera follows the fight's focus halfway across, the player's up and down.
    drune::systems::camera::customMix = {128, 0};
    hg::startFight();
    step = stFighting;
    trace("the fight starts");
}

void everyFrame() {
    player::state.invincibilityLock = 1;
    systems::world::state.quickBossFights = true;
    if (!hg::state.huntdownGangBossCoordinator) return;
    const hg::Counters& k = hg::state.counters;
    switch (step) {
    case stWaiting: startTheFight(); break;
    case stFighting:
        if (k.lastStopAliveCount == 2) {
            hg::killAllRobots();
            hg::pauseFight();
            step = stPaused;
            pausedFor = 0;
            trace("the middle script's steps");
        } else if (k.lastStopAliveCount == 0) {
            hg::endFight();
            step = stEnded;
        }
        break;
    case stPaused:
        if (++pausedFor >= kResumeAfter) {
            hg::resumeFight();
            step = stResumed;
            trace("the fight resumes");
        }
        break;
    case stResumed:
        if (k.lastStopAliveCount == 0) {
            hg::endFight();
            step = stEnded;
            trace("the end script's steps");
        }
        break;
    case stEnded: break;
    }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kLiftLevel,
    .levelPoint = kArenaSavePoint,
    .beforeLevel = [] { savedata::opts.difficulty = 1; },
    .afterFrame =
        [] {
            if (!systems::actors::actorSys || systems::world::state.currentLevelId != kLiftLevel) return;
            everyFrame();
        },
};
