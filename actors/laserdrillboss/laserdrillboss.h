// The laser drill of the junkyard shaft: a walking drilling machine whose
// body is a background layer seen through a window, whose legs are two
// sprites, and whose mouth fires a laser straight down.
//
// - The mouth charges, fires a beam that grows down to the ground (a kill at
//   full strength, a hit of 1 to anything else), fades while stopping, shows
//   a warning sign with an optional arrow and makes the shaft's far layer
//   glow while it fires.
// - The boss follows the player down the shaft; the row of its phase table
//   chosen by the player's depth says where it goes, what it does there and
//   how fast it closes in. It squeezes the player between two side limits,
//   pushes the player out of its body and crushes the player against walls.
// - The puppet is the same body without phases: it walks to its target
//   point, which scripts move, and fires when a script tells it.
#pragma once

#include <cstdint>

#include "drune/audio/sounds.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::laserdrillboss {

using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl LaserDrillMouthImpl;
extern const ActorImpl LaserDrillBossImpl;
extern const ActorImpl LaserDrillPuppetImpl;

// ---- the mouth

enum MouthState : uint8_t { msIdle = 0, msCharging = 1, msFiring = 2, msStopping = 3 };
inline constexpr uint8_t kFullBeam = 4;

void setState(Actor* mouth, uint8_t state);
void chargeAndFire(Actor* mouth, uint16_t chargeTime, uint16_t fireTime, bool hold);
// Charging or firing: stops.
void stopLaser(Actor* mouth);
void setBeamState(Actor* mouth, uint8_t beamState);
void warnDirection(Actor* mouth, uint8_t direction);
void warnNoDirection(Actor* mouth);
void cancelWarnings(Actor* mouth);
// The beam's possible length in pixels: down to the first solid or one-way
// surface under the mouth's centre, at most down to the world's bottom.
int16_t recalculateLimit(Actor* mouth);
// The beam's box: 16 pixels wide under the mouth's centre.
Body getLaserBody(Actor* mouth);
void applyRumble(Actor* mouth, int32_t decay);

struct MouthView {
    uint8_t state, beamState;
    bool hold;
    uint8_t warningDirection;
    int16_t countdown, beamLength;
    uint16_t mouthAnim, beamAnim, warningAnim;
    bool hidden;
};
MouthView mouthView(Actor* mouth);

// ---- the drill (boss and puppet)

enum SubState : uint8_t { dsRest = 0, dsChase = 1, dsDescend = 2, dsPath = 3, dsTravel = 5 };

inline constexpr int kPhaseRows = 11;

// One row of the phase table (positions 24.8).
struct Phase {
    int32_t depth;          // applies once the player's bottom is at or below it
    int32_t homeX;          // 0 keeps the current target x
    int32_t homeY;          // 0 means the depth
    uint8_t afterTravel;    // sub-state entered when the travel ends
    uint8_t afterPath;      // sub-state entered when the path ends
    int64_t path;           // the level's polyline
    int32_t approach;       // how fast the chase distance shrinks a frame
    int32_t chaseDistance;  // 0 means 128 pixels
};
extern const Phase LDB_Phases[kPhaseRows];

struct State {
    Actor* curLaserDrill = nullptr;             // the live boss, nil when none
    drune::audio::SoundInstance beamSound = 0;  // the full beam's loop
    bool operator==(const State&) const = default;
};
extern State state;

void setPhase(Actor* drill, int16_t row);
// The deepest row 1..10 whose depth the player's bottom has reached, else 0.
int16_t playerPosPhase();
void setToPolyLineFollow(Actor* drill);
int32_t soundSpeed(Actor* drill);
// The drill's centre x and bottom, 24.8.
Vec2f getSurface(Actor* drill);
void playerCollisionChecks(Actor* drill);
void prepareBackground(Actor* drill);
// Camera pre-update: the top bound follows the live boss's bottom.
void applyLaserDrillCameraBounds();

// The drill's mouth, or nil when it has none.
Actor* mouthOf(Actor* drill);
// The puppet's (or the boss's) target: centre x and bottom, 24.8.
void setTarget(Actor* drill, Vec2f target);
Vec2f targetOf(Actor* drill);

struct DrillView {
    uint8_t subState;
    int16_t phase, pathPoint;
    int32_t chaseDistance;
    int32_t leftLimit, rightLimit;  // 24.8
    Vec2f velocity, velocityTarget, target;
    uint16_t graphicFrame;
};
DrillView drillView(Actor* drill);

void moduleInit();

}  // namespace actors::laserdrillboss
