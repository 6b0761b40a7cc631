/*
 * Watches a leaf ride and brings the riders back after a wipeout. update runs in two stages, split
 * by LeafRideWipeout: before it, the leaf is polled and the first miss after a ride takes one
 * input lock; after it, two timers decide when the fade starts. The fade ends in
 * returnToRecallPoint, which gives that lock back and sends the riders to the points stored at
 * opening.
 */
#include "systems/leafriderecall.h"

#include "drune/systems/transition.h"
#include "korri/modules.h"
#include "output/scenes/switches.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace systems::leafriderecall {

constinit State state = {};

namespace {

namespace mp = systems::multiplayer;

// The end of the fade: input comes back and the riders go back.
void returnToRecallPoint() {
    --playerinput::inputLock;
    // The record is fetched afresh because the recall may have been closed during the fade; the
    // lock above is released even then.
    const RecallSys* s = state.leafRideRecallSys;
    if (!s) return;
    if (world::state.mpMode)
        mpGoToLevelPoint(static_cast<int32_t>(s->point), static_cast<int32_t>(s->secondPoint));
    else
        goToLevelPoint(static_cast<int32_t>(s->point));
}

void update(drune::systems::System*) {
    RecallSys* s = state.leafRideRecallSys;
    int rider = 0;
    bool onLeaf;
    if (world::state.mpMode) {
        if (mp::mplayerIsRidingOnLeaf(0)) s->rider = 0;
        if (mp::mplayerIsRidingOnLeaf(1)) s->rider = 1;
        // While neither player is on a leaf, s->rider keeps its last value, so the countdown below
        // follows whoever was last seen riding.
        onLeaf = mp::mplayerIsRidingOnLeaf(0) || mp::mplayerIsRidingOnLeaf(1);
        rider = static_cast<int>(s->rider);
    } else {
        onLeaf = player::isRidingOnLeaf();
    }
    if (!state.LeafRideWipeout) {
        // Latched, so the frames between opening and first boarding the leaf do not count as a
        // wipeout.
        if (!s->riding) s->riding = onLeaf;
        if (s->riding && !onLeaf) {
            state.LeafRideWipeout = true;
            ++playerinput::inputLock;
        }
        return;
    }
    const mp::PlayerFields p = mp::mplayerFields(rider);
    const bool dead = p.mode == player::pmDead;
    --s->waitTimer;
    // Floor frames add up without having to be consecutive. A rider who never lands lets waitTimer
    // reach 0 on the 120th countdown update; groundTimer then takes its 30 steps and the fade
    // starts on the 149th.
    if ((!dead && p.mode != player::pmRolling && p.onFloor) || s->waitTimer <= 0) {
        if (--s->groundTimer <= 0 && !s->recalling && !dead) {
            s->recalling = true;
            drune::systems::transition::closingFade(kFadeSpeed, returnToRecallPoint);
        }
    }
}

void closeSys(drune::systems::System* sys) {
    sys->procs = nullptr;
    state.leafRideRecallSys = nullptr;
}

const char* getName() { return "leafRideRecallSys"; }

constexpr drune::systems::SystemProcs leafRideRecallSys_Procs = {
    .update = update,
    .close = closeSys,
    .getName = getName,
};

}  // namespace

void close() {
    if (state.leafRideRecallSys) closeSys(state.leafRideRecallSys);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(540, systems_leafriderecall, moduleInit)
WENDLE_MODULE_STATE(systems_leafriderecall, state)

}  // namespace systems::leafriderecall

void openLeafRideRecallSys(uint32_t point, uint32_t secondPoint) {
    namespace r = systems::leafriderecall;
    auto* s = drune::systems::newSystem<r::RecallSys>(&r::leafRideRecallSys_Procs);
    s->point = point;
    s->secondPoint = secondPoint;
    s->riding = false;
    s->recalling = false;
    s->groundTimer = r::kGroundFrames;
    s->waitTimer = r::kWaitFrames;
    // Left true from an earlier ride, this would send update straight into the countdown, and the
    // fade would release a lock that was never taken.
    r::state.LeafRideWipeout = false;
    r::state.leafRideRecallSys = s;
    drune::systems::addSystem(s);
}
