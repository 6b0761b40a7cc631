// The gang fight on the rising lift in the game's own lift level (level 18,
// from the arena's save point), on the middle difficulty with quick boss
// fights (a member falls to one shot), the player unable to die. Just before
// the player reaches the lift's trigger the probe starts the fight the way
// the start script ends it (the three members made on the lift and
// assigned, the player kept on it, the camera drawn halfway to the fight's
// focus across), so the trigger's start script finds the fight running and
// only saves; the middle and end scripts run as the coordinator starts
// them, their lines and the card confirmed by the probe's own confirm key.
#include <cstdio>
#include <cstdlib>

#include "actors/huntdowngang/gang.h"
#include "actors/liftplatform.h"
#include "drune/systems/camera.h"
#include "korri/platform.h"
#include "savedata.h"
#include "gameinput.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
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
constexpr int32_t kBeforeTheTrigger = 40;  // pixels short of it the fight starts

bool started = false;
bool cardSeen = false;
int confirmTick = 0;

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
    if (px < kTriggerLeft - kBeforeTheTrigger || px >= kTriggerRight) return;
    Actor* v = memberOnLift(&hg::VuviRevurImpl, lift, 420);
    Actor* r = memberOnLift(&hg::RarevuImpl, lift, 600);
    Actor* z = memberOnLift(&hg::RivezeImpl, lift, 640);
    hg::assignActors(lift, v, r, z);
    hg::setPlayerClamping(true);
    // The camera follows the fight's focus halfway across, the player's up and down.
    drune::systems::camera::customMix = {128, 0};
    hg::startFight();
    started = true;
    trace("the fight starts");
}

void everyFrame() {
    player::state.invincibilityLock = 1;
    systems::world::state.quickBossFights = true;
    if (!hg::state.huntdownGangBossCoordinator) return;
    if (!started) startTheFight();
    if (!cardSeen && savedata::testBit(savedata::sav.friendBits, 58)) {
        cardSeen = true;
        korri::log("The bounty hunters' card is given.");
    }
    // A line revealed is taken as confirmed.
    namespace cs = systems::cutscene;
    if (cs::bools & cs::cbWaitingForAdvance && !systems::overlay::dialogue::state.isRevealing)
        cs::bools = static_cast<uint16_t>(cs::bools & ~cs::cbWaitingForAdvance);
}

// The confirm key pressed every other frame while a script waits for it.
uint32_t confirmKey(uint16_t) {
    namespace cs = systems::cutscene;
    if (!cs::scriptInProgress() || !(cs::bools & cs::kPopupMask)) return 0;
    return (++confirmTick & 1) ? 1u << gameinput::gkConfirm : 0;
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
    .moreKeys = confirmKey,
};
