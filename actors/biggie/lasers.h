// The core boss's two beams:
//
// - the face: the part that opens the fight's system and the boss's health
//   bar, and that fires the horizontal laser across the arena while the fire
//   flag is set. The laser charges in steps, burns at full strength (a kill)
//   for 38 frames, powers down, rests 60 frames and starts again. The face
//   is shown twice: as the level's animated tiles, which follow its frame,
//   and as a sprite whose tiles it holds only while near the screen;
// - the drill hull: a laser drill hanging above the core that fires a beam
//   down into it while switch group 3 is on. Its beam's first touch gives the
//   core drill contact (the health drains from then on under the strong
//   beam), and a strong beam heats the core shards. The fight's cancel stops
//   it for good.
//
// Both beams step through the same five strengths (the warning line, three
// warm-ups, full) on one table of durations.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::biggie {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl BiggieFaceImpl;
extern const ActorImpl LaserDrillSimpleHullImpl;

// Frames of each beam strength (0..4), and the rumble of each.
extern const uint16_t stateDuration[5];
extern const uint8_t rumbleVals[5];

// ---- the face

enum LaserState : uint8_t { lsOff = 0, lsCharging = 1, lsPoweringDown = 2, lsResting = 3 };

void setLaserManagerState(Actor* face, uint8_t laserState);
// Takes or gives the face's sprite tiles as its top-left nears or leaves the screen.
void checkFace(Actor* face);
// The laser's origin and its body, 24.8.
drune::types::Vec2f getLaserOrigin(const Actor* face);
drune::types::Body getLaserBody(const Actor* face);

struct FaceView {
    uint8_t laserState, beamState;
    int16_t beamTimer, restTimer;
    uint16_t faceAnim, beamAnim;
    bool tilesHeld;
};
FaceView faceView(Actor* face);

// ---- the drill hull

enum HullState : uint8_t { hsIdle = 0, hsReady = 1, hsDrilling = 2 };

void setState(Actor* hull, uint8_t hullState);

struct HullView {
    uint8_t hullState, beamState;
    uint16_t beamLength;
    int16_t switchTimer;
    uint16_t hullAnim;
};
HullView hullView(Actor* hull);

}  // namespace actors::biggie
