// The piranha: a fish that waits under the water's surface and leaps out at
// regular intervals, straight up or in arcs that alternate left and right
// over its home point, splashing as it leaves and re-enters the water. In
// the air it bites the players it touches and can be shot; a hit holds it
// still a moment and drops it back into the water. Shot down it drops
// three shards; weak, it is captured as species 17; it shrinks into the
// mini piranha, which leaps on in the same pattern and dies to any hit.
// Its sprite is always turned the way it flies.
//
// Spawn parameter: bit 0 the side of the first arc (pattern 1), bits 2-5 the
// pattern (0 straight, 1 arcs), bits 11-12 the splash colours (1: those of
// graphic 1000, else those of graphic 280).
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::piranha {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl PiranhaImpl;
extern const ActorImpl MiniPiranhaImpl;
extern const creature::Kind kPiranha;
extern const creature::Kind kMiniPiranha;

enum PiranhaState : uint8_t { psUnderWater = 0, psLeaping = 1, psHurt = 2, psFalling = 3 };

inline constexpr int kSpecies = 17;
inline constexpr int64_t kHealth = 18;
inline constexpr uint32_t kUnderWaterFlags = 0x4002;
inline constexpr int32_t kArcSide = 44;  // pixels either side of home

struct PiranhaData : creature::Creature {
    uint8_t pattern = 0;
    uint8_t splashKind = 0;
    uint8_t uploadNow = 0;  // the small form copies its frame at the next draw
    int64_t leapCounter = 0;
    drune::types::Vec2f home = {};  // 24.8, 10 px above the spawn point
    uint16_t angle = 0;             // of its flight, 0x10000 a turn
};
struct Piranha : PiranhaData {
    static constexpr const ActorImpl* kind = &PiranhaImpl;
    static constexpr const creature::Kind* shape = &kPiranha;
};
struct MiniPiranha : PiranhaData {
    static constexpr const ActorImpl* kind = &MiniPiranhaImpl;
    static constexpr const creature::Kind* shape = &kMiniPiranha;
};

// The record of either size.
PiranhaData& dataOf(Actor* a);
// Its body centred on home (straight leaps), on home 44 px right when its
// leap counter is odd or left when even (arcs), else left where it is.
void resetBody(Actor* piranha);
// The graphic whose palette colours its splashes.
uint16_t getSplashPalette(Actor* piranha);

}  // namespace actors::piranha
