// The xeno: the dark planet's great predator, 96 pixels long and drawn from
// two sprites. It roams the dark, shies from lit xeno lights, chases and
// pounces at the player, follows the patterns and targets that the level
// and the scripts give it, and can be captured only while it sinks into
// acid. Shots glance off it; its eyes glow in the darkness.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::xeno {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl XenoImpl;

enum XenoPattern : uint8_t {
    xpGoToTarget = 0,
    xpPatrol = 1,
    xpChase = 2,
    xpWander = 3,
    xpFleeLight = 4,
    xpLurk = 5,
    xpStand = 6,
    xpAcidChase = 7,
    xpSinking = 8,
};

// Xeno flags.
enum XenoFlag : uint16_t {
    xfOnFloor = 1u << 0,
    xfAnimUninterruptable = 1u << 1,
    xfAtTarget = 1u << 3,
    xfWaiting = 1u << 5,
    xfInLightNear = 1u << 6,
    xfInLightFar = 1u << 7,
    xfCanTurnRandomly = 1u << 9,
    xfPlayerInLight = 1u << 10,
    xfObstructed = 1u << 11,
    xfDespawnAtTarget = 1u << 12,
    xfCanEndAcidChase = 1u << 13,
};

inline constexpr int kSpawnKind = 141;
inline constexpr int kSpecies = 18;
// spawnParam: bit 0 faces left, bits 2-9 the pattern.
inline constexpr uint32_t param(uint8_t pattern, bool faceLeft = false) {
    return static_cast<uint32_t>(pattern) << 2 | (faceLeft ? 1u : 0u);
}
// The running speed by the difficulty option: entry 1 on easy, else entry 0.
inline constexpr int32_t XenoMaxSpeeds[2] = {640, 576};
inline constexpr int64_t kNoSurface = 999999;

// What the tests and the scripts read of a xeno.
struct View {
    Vec2f vel;
    uint8_t pattern;
    uint16_t flags;
    int8_t lightDirection;
    int8_t rampDirection;
    int16_t waitTimer;
    int16_t turnTimer;
    uint16_t anim;
    bool facingLeft;
    int64_t surfaceLine;
    Vec2f target;
};
View viewOf(Actor* xeno);

// ---- for the scripts and the level
void setPattern(Actor* xeno, uint8_t pattern);
void setTarget(Actor* xeno, Vec2f point);
void setDespawnAtTarget(Actor* xeno, bool on);
void faceLeft(Actor* xeno);
bool atTarget(Actor* xeno);
// Level procedures: every live xeno chases; every acid-chasing one may end
// its chase with its next pounce.
void makeXenoAngry();
void makeAcidChaseXenoAngry();

struct State {
    uint8_t xenoIgnoreZooWalls = 0;  // 1: the acid chase runs on past zoo walls
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& xenoIgnoreZooWalls = state.xenoIgnoreZooWalls;

void moduleInit();

}  // namespace actors::xeno
