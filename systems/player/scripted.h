// How scripts, doors and things the player stands at move and steer the
// player: forced running, the door's walk-in, and starting an interaction by
// holding Up under the talk arrow. The player's frame reads these through
// its links (systems/player/links.h); the operations below are what the
// callers use.
#pragma once

#include <cstdint>

namespace systems::player {

struct ScriptedState {
    int64_t forceRunInf = 0;         // 1 run right, -1 run left, 0 none (until stopped)
    int64_t forceRun = 0;            // this frame's forced run, read as Right or Left held
    int64_t doorExtraHeight = 0;     // pixels the door animation lifts the player by
    int64_t doorExtraHeightTarget = 0;
    bool operator==(const ScriptedState&) const = default;
};
extern ScriptedState scripted;

// Forced runs last only while a script or a door holds the input lock.
void runRight();
void runLeft();
void stopRunning();
// A forced run is set or the player moves sideways.
bool isRunning();

// The player may start an interaction: on the floor, input not locked, Look
// not held.
bool canInteract();

// Mode 15 (entering a door).
void beginEnteringDoor();
// The door animation from its first frame, rising by `extraHeight` pixels
// after its sixth frame; sound 165; the charge is cancelled.
void playEnterDoor(int64_t extraHeight);

// ---- the player's frame (through its links)

// Sets this frame's forced run; clears the forced runs while input is free.
void updateForcedMovement();
// The door animation plays (drawing offsets, its sounds, hidden at the end).
bool updateDoorAnimation();
// Up held: true while an interaction can start (the arrow fills, then the
// interactor's interact runs).
bool advanceTalkInteraction();
// Up released: the arrow stops filling.
void cancelTalkInteraction();

void moduleInitScripted();

}  // namespace systems::player
