// The zoo's water exhibit: the piranha's twin, which waits under the surface
// and leaps out at regular intervals (straight up, or in arcs to and fro
// over its home point), splashing out and back in with its sprite turned
// along its flight; and the water surface laid over the pool, whose tiles
// swell in step on the world clock. Neither touches the player.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::zoo_piranha {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooPiranhaImpl;
extern const ActorImpl ZoowaterImpl;
extern const creature::Kind kZooPiranha;

enum ZooPiranhaState : uint8_t { zpUnderWater = 0, zpLeaping = 1 };

inline constexpr int kSpecies = 17;
inline constexpr int32_t kArcSide = 44;  // pixels either side of home

struct ZooPiranhaData : creature::Creature {
    static constexpr const ActorImpl* kind = &ZooPiranhaImpl;
    static constexpr const creature::Kind* shape = &kZooPiranha;

    uint8_t variant = 0;              // 0 straight up, 1 arcs to and fro
    int64_t jumpCounter = 0;          // its lowest bit: the side of the next arc
    drune::types::Vec2f home = {};    // 24.8: the water point, 10 px above the spawn point
    uint16_t angle = 0;               // of its flight, 0x10000 a turn
};

ZooPiranhaData& dataOf(Actor* piranha);
// The 30 x 30 body centred on the point the next leap starts from.
void resetBody(Actor* piranha);

}  // namespace actors::zoo_piranha
