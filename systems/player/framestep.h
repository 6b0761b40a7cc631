// One player's frame on its own record: the probes around the body, the
// cell effects, the mode's routine and, in the normal modes, the
// platforming (running, ice, jumping with or without the jet, gravity,
// knockback, conveyors), the move through the collision map and the
// animation choice. The single player and each two-player player run the
// same steps; what differs between them (whose keys, the forms, weapons,
// camera, rides, damage, scripted control) comes through FrameOps.
#pragma once

#include <cstdint>

#include "systems/player.h"

namespace systems::player {

struct FrameOps {
    int input;  // whose game keys (0 or 1)

    // Forms. A form that runs the normal modes' frame itself (the mini or
    // second form, the shrunk form) returns true from formFrame.
    bool (*formExists)(State&);
    void (*copyFromForm)(State&);
    bool (*formFrame)(State&);

    // Scripted control.
    void (*returnToShip)(State&);  // the weapon-switch key held
    void (*forcedMovement)(State&);
    int (*forcedRun)(State&);       // -1 left, 0 none, 1 right
    bool (*takeForcedTurn)(State&);
    int (*forcedAim)(State&);       // -1 none
    int (*forcedWobble)(State&);    // 0 none
    bool (*doorAnimationRunning)(State&);
    void (*doorOffset)(State&);     // the sprite's offset after the animation choice
    bool (*advanceTalk)(State&);    // Up held under a talk arrow
    void (*cancelTalk)(State&);
    bool (*scriptRunning)();
    void (*jumped)(State&);

    // Weapons, shield, camera, world wrap.
    bool (*firingHyperbeam)(State&);
    bool (*drillSelected)(State&);
    void (*shield)(State&);
    void (*weaponPreAnim)(State&);
    void (*weaponOffsets)(State&);
    void (*weaponPostAnim)(State&);
    void (*camera)(State&);
    void (*wrap)(State&);
    void (*center)(State&);

    // Rides and damage.
    void (*updateRide)(State&);
    bool (*rideIsSpinTrap)(State&);
    bool (*rideIsCrateToEnter)(State&);
    void (*beginEnteringCrate)(State&);
    bool (*rideIsLeaf)(State&);
    void (*beginRidingLeaf)(State&);
    void (*beginRolling)(State&);
    void (*liquid)(State&);
    void (*spikes)(State&);
    bool (*damageable)(State&);

    // The other modes' routines.
    void (*death)(State&);
    void (*teleport)(State&);
    void (*slash)(State&);
    void (*drilling)(State&);
    void (*enteringCrate)(State&);
    void (*inCrate)(State&);
    void (*leafRiding)(State&);
    void (*rolling)(State&);
    void (*submerged)(State&);
    void (*patPat)(State&);
};

// One frame of the player whose record p is.
void stepFrame(State& p, const FrameOps& ops);

// A step that does nothing, for players without the part.
inline void noStep(State&) {}
inline bool noQuery(State&) { return false; }

}  // namespace systems::player
