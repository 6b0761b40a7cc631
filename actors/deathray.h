// The death ray: a 32 x 32 laser emitter that fires a beam sideways or
// downwards/upwards until the beam meets a solid cell. A player in the lit
// beam dies; every actor in it that can be hit is hit. The beam runs through
// off, warning, three warm-ups and on, then down again, either on a timer
// shared by all emitters of a level (shifted per emitter) or following a
// switch group. An emitter stands still (its cells made solid when the level
// opens) or travels one of the level's polylines, carrying a rider and
// crushing a player it pushes into a wall. Near the beam the pad rumbles.
#pragma once

#include <cstdint>

#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::deathray {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl DeathRayImpl;

enum LaserState : uint8_t {
    lsOff = 0,
    lsWarning = 1,
    lsWarmUp1 = 2,
    lsWarmUp2 = 3,
    lsWarmUp3 = 4,
    lsOn = 5,
};

// Frames of each state (0 and 5: the emitter's off and on times) and the
// rumble each state allows at most (256 = full).
inline constexpr int16_t stateDuration[6] = {0, 60, 4, 6, 6, 0};
inline constexpr int32_t stateRumbleMax[6] = {0, 0, 76, 153, 204, 256};

inline constexpr uint32_t kDeathRayFlags = 0x844;  // shootable, rideable, obstructive
inline constexpr int32_t kSize = 32;
inline constexpr int32_t kRumbleReach = 32768;  // 128 px in 24.8

// Parameter bits.
inline constexpr uint32_t kParamLeft = 1u << 0;
inline constexpr uint32_t kParamUp = 1u << 1;
inline constexpr uint32_t kParamNoRumble = 1u << 10;
inline constexpr uint32_t kParamInverted = 1u << 28;
inline constexpr uint32_t kParamHorizontal = 1u << 29;
inline constexpr uint32_t kParamFixed = 1u << 30;
inline constexpr uint32_t kParamSwitchMode = 1u << 31;
constexpr uint32_t polylineParam(uint32_t index) { return (index & 0xFF) << 2; }
constexpr uint32_t onParam(uint32_t units) { return (units & 63) << 11; }
constexpr uint32_t groupParam(uint32_t group) { return (group & 63) << 11; }
constexpr uint32_t offParam(uint32_t units) { return (units & 63) << 17; }
constexpr uint32_t phaseParam(uint32_t units) { return (units & 63) << 23; }

// For every death-ray entity when the level opens: a fixed emitter makes its
// 2 x 2 cells solid.
void prepareDeathRaySpawn(const systems::levels::SpawnInfo* info);

// The state and frames left a timed cycle of these times gives at a global
// timer with a phase offset in frames (the offset may exceed the timer).
struct CycleAt {
    uint8_t state;
    int16_t framesLeft;
    bool activating;
};
CycleAt timedCycleAt(int64_t globalTimer, int64_t phase, uint8_t onTime, uint8_t offTime);

// The beam's length from a face point (pixels) in one of the four
// directions: 16-pixel probes, then back a pixel at a time out of the wall.
int32_t beamLengthFrom(int64_t faceX, int64_t faceY, bool horizontal, bool flipped);

// The rumble strength a player with that body feels from a beam body in a
// state.
int32_t rumbleStrength(const drune::types::Body& player, const drune::types::Body& beam, uint8_t state);

// What tests read of an emitter.
struct View {
    uint8_t state;
    int16_t stateTimer;
    int32_t beamLength;
    uint8_t onTime;
    uint8_t offTime;
    int32_t switchGroup;
    int32_t cycleLength;
    bool horizontal;
    bool flipped;
    bool activating;
    bool travelling;
    bool switchMode;
    bool inverted;
    bool rumbleEnabled;
    int8_t pathPoint;
    int32_t velX;
    int32_t velY;
    uint16_t emitterAnim;
    uint16_t beamAnim;
    drune::types::Body beamBody;
    int32_t rumble[2];  // strengths of both players' rumbles (-1: none)
};
View view(Actor* emitter);

}  // namespace actors::deathray
