// What the zoo's twins share: zoo-wall cells (kind 125) stop them but not
// the player, so they move with a mask of their own; a twin spawns only once
// its species has been captured (its fish kind caught, for the aquarium's
// fish); the walkers turn at walls, ledges and each other.
//
// Two choices of this design, kept on purpose:
// - No twin is rideable: none ever sets afRideable, so the player's ride
//   search passes them by. The kinds that keep a ride box and rider
//   reactions (the bawas) still build them, for the day one is made rideable.
// - One-way cells do not hold a twin: moveY_zoo moves with the zoo mask
//   alone. The kinds count the one frame whose move crosses a platform's top
//   (its flags come back with bit 1) as a landing, then fall on through it.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/world.h"

namespace actors::zootel_world {

using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::levels::SpawnInfo;
using systems::world::CellFlags;

// Solid cells and zoo walls.
inline constexpr CellFlags kZooMask = 0x800001;
// The same with one-way platforms: what counts as a landing.
inline constexpr CellFlags kZooGround = 0x800003;

// A horizontal move through the live cells that zoo walls stop as well as
// solid cells. Answers the flags of the cells met (bit 0: blocked).
CellFlags moveX_zoo(Body& body, int32_t dx);
// The vertical move; `mask` is what the caller would stand on and is not
// used (see above): the zoo mask alone blocks.
CellFlags moveY_zoo(Body& body, int32_t dy, CellFlags mask);

// What one frame's move met, across and up or down.
struct Moved {
    CellFlags x = 0, y = 0;
};
// A frame's move by the velocity, with the push of the conveyor under the
// body added (the velocity itself is left as it is).
Moved moveWithPush(Body& body, Vec2f vel);
// The same without a conveyor's push.
Moved move(Body& body, Vec2f vel);

// Whether a walker facing that way must turn: a wall ahead (not the foot of
// a slope it can climb), a ledge ahead with ground behind (not while
// standing on a slope), an obstructive actor 17 px ahead.
bool shouldTurn_zoo(const Actor* actor, bool facingLeft);

// What a twin watching one side sees: the cells of the row of its eye line
// (`eyeY`, world pixels), from its own edge cell out to `reach` cells,
// ended at the first solid cell or zoo wall. Looking right the window starts
// in the cell of the body's right edge and the cells 1 to reach beyond it
// are tested; looking left it ends in the cell just left of the body's left
// edge, whose own cell is never tested for walls (2 to reach + 1 are).
struct SightWindow {
    int64_t left, right;  // world pixels, right exclusive
};
SightWindow sightWindow(const Actor* actor, bool lookLeft, int64_t eyeY, int reach);
// The player overlaps the window across, and up and down the span from the
// eye line to the twin's bottom (whole pixels, edges exclusive).
bool seesPlayer(const Actor* actor, bool lookLeft, int64_t eyeY, int reach);

// A kind's attack clock: the world clock when any twin of the kind last
// started an attack. A new one may start only more than 50 frames later
// (or in the world clock's first 50 frames); a start sets the clock.
bool startAttack(uint64_t& lastAttack);

// The spawn rule: the species' bit of the captured set, then the entity's
// guard when it has one.
bool speciesCaptured(int bit);
bool canSpawnSpecies(int bit, const SpawnInfo* info);
template <int bit>
bool canSpawnSpecies(const SpawnInfo* info) {
    return canSpawnSpecies(bit, info);
}

// The number of fish kinds the aquarium shows.
inline constexpr int kFishKinds = 12;
// The fish kind of an entity's parameter (bits 10-13).
constexpr uint32_t fishKindOf(uint32_t param) { return param >> 10 & 15; }
// The aquarium's fish: the bit of its kind among the kinds caught, then the
// guard. A kind past the twelve shown is refused (and logged).
bool canSpawnFish(const SpawnInfo* info);

}  // namespace actors::zootel_world
