// Dry ground: a patch of dry earth two cells wide standing in for solid
// ground. While it exists its two cells (the top row of its body) are solid;
// when a story script sets forceCrumble, every dry ground in play breaks into
// earth chunks in the same frame and gives the cells back. They all share
// one picture, counted by users.
//
// Spawn parameter: bit 0 flip, bits 2-5 mode (1: a 64-px block whose chunks
// fly higher, 2: a 64-px block that stays once placed and does not come back
// after crumbling, other values: a tall column), bits 6-9 variant 0..2.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::dryground {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl DryGroundImpl;

struct State {
    int8_t count = 0;          // dry grounds holding the shared picture
    uint16_t baseObjGfx = 0;   // its graphic
    prop::SpriteWords baseObj{};  // square, 32 x 32, tiles, bank, priority 2
    uint8_t forceCrumble = 0;  // set by scripts: every dry ground crumbles
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& forceCrumble = state.forceCrumble;

void moduleInit();

}  // namespace actors::dryground
