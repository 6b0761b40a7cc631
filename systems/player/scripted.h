// How scripts, doors and things the player stands at move and steer the
// player: forced running, facing, aiming and teetering, floating, the door's
// walk-in, the pat-pat, the teleport, starting an interaction by holding Up
// under the talk arrow and holding the switch key to be taken back to the
// ship. The player's frame reads these through its links
// (systems/player/links.h); the operations below are what the callers use.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/player.h"

namespace systems::player {

struct ScriptedState {
    int64_t forceRunInf = 0;          // 1 run right, -1 run left, 0 none (until stopped)
    int64_t forceRunTo[2] = {};       // left and right pixel x of a target range
    bool forceRunToEnabled = false;   // run until the body's centre is in the range
    int64_t forceRun = 0;             // this frame's forced run, read as Right or Left held
    int64_t forceFaceAfterRun = 0;    // after a forced run: 1 face right, -1 face left, 0 keep
    bool forceTurn = false;           // turn around at the next update
    uint8_t forceAim = 0;             // the aim to use instead of the keys (0: none)
    int64_t forceWobble = 0;          // teeter value to use instead of the computed one (0: none)
    int64_t doorExtraHeight = 0;      // pixels the door animation lifts the player by
    int64_t doorExtraHeightTarget = 0;
    drune::types::Vec2f teleportFrom = {};  // body centre before a teleport (24.8)
    int64_t returnToShipTimer = 0;    // frames the return key has been held
    bool operator==(const ScriptedState&) const = default;
};
extern ScriptedState scripted;

// ---- operations for scripts, doors and characters

// Runs until the body's centre lies within [left, right] (pixels); the range
// is taken a world width nearer when that is the shorter way round.
void runTo(int64_t left, int64_t right);
// Forced runs last only while a script or a door holds the input lock.
void runRight();
void runLeft();
void stopRunning();
// Once a forced run has ended and the player stands still: face that way.
void thenFaceRight();
void thenFaceLeft();
void faceRight();
void faceLeft();
void turn();
// An aim (1 up, 2 down, 3 and 4 diagonally) in place of the keys; 0 gives
// the keys back.
void setAim(uint8_t aim);
// A teeter value in place of the computed one; 0 gives it back.
void wobble(int64_t value);
// Mode 1 (held in the air where it is, animated) and back to mode 0.
void beginFloating();
void endFloating();
// A run-to, a forced run or any sideways speed.
bool isRunning();

// The player may start an interaction: on the floor, input not locked, Look
// not held.
bool canInteract();

// Mode 15 (entering a door).
void beginEnteringDoor();
// The door animation from its first frame, rising by `extraHeight` pixels
// after its sixth frame; sound 165; the charge is cancelled.
void playEnterDoor(int64_t extraHeight);
// Mode 16: the pat-pat animation from its start, sound 165.
void beginPatpat();

// ---- the player's frame (through its links)

// Sets this frame's forced run and the facing after it; clears the forced
// runs while input is free.
void updateForcedMovement();
// True once when a turn was asked for.
bool takeForcedTurn();
// The door animation plays (drawing offsets, its sounds, hidden at the end).
bool updateDoorAnimation();
// Up held: true while an interaction can start (the arrow fills, then the
// interactor's interact runs).
bool advanceTalkInteraction();
// Up released: the arrow stops filling.
void cancelTalkInteraction();
// Mode 16's frame: the animation, its pat sound, mode 0 at its end.
void updatePatPat();
// Mode 3's frame: 16 frames counted down, the move at 12, done at 0.
void updateTeleport();
// Holding the switch key outside scripts: the fade, jingle and sparkles,
// then the ship's teleport script; letting go early fades back.
void returnToShipHold();

// The same steps for any player's record (the two-player records use them):
// the record's hold timer, whether the key is held, the fade it drives.
// True when the hold is long enough to go (the timer is back at 0).
struct FadeFields {
    uint16_t& color;
    int32_t& alpha;
    int32_t& target;
    int32_t& speed;
};
bool holdToReturnToShip(State& p, int64_t& timer, bool held, const FadeFields& fade);
// The door animation on any player's record, the shield put away by
// `putShieldAway` once up.
bool updateDoorAnimation(State& p, int64_t& extraHeight, int64_t extraHeightTarget, void (*putShieldAway)(State&));

void moduleInitScripted();

}  // namespace systems::player
