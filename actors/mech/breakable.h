// The breakable block: 32 x 32 pixels of solid ground (the 2 x 2 cells under
// it) that crumbles when shot, drilled or beamed and reforms after its own
// delay once nothing stands in its place. Only one block of the level
// reforms at a time.
//
// All blocks share one system (breakableSys, order 110, opened by the level's
// show): the intact block's animated picture, the six crumbling pieces and
// one palette, so that hundreds of blocks cost 40 tiles. The spawner's hook
// makes the cells solid when the level opens, before any block exists.
//
// Spawn parameter: bits 10-11 sprite priority, bits 12-31 reform delay in
// frames.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::breakable {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl BreakableImpl;

enum BlockState : int64_t { bsIntact = 0, bsBroken = 1, bsReforming = 2 };

// The shared system's own fields (the record is zeroed by the open, then set).
struct BreakableSys : drune::systems::System {
    drune::anims::AnimState anim;  // the intact picture's loop
    uint64_t blockTiles;           // 16 tiles: the current frame of the block
    uint64_t pieceTiles;           // 24 tiles: the six piece frames
    int64_t bank;                  // the shared palette's bank
};

struct State {
    BreakableSys* breakableSys = nullptr;
    ActorRef reforming;  // the block now reforming, nil when none
    bool operator==(const State&) const = default;
};
extern State state;

// The spawner's hook at level open: the block's 2 x 2 cells solid, unless
// the entity's guard says it may not spawn.
void prepareBreakableSpawn(const systems::levels::SpawnInfo* info);

// Crumbles the block as a breaking hit does.
void vanish(Actor* block);

// What tests and tools read of a block.
struct Block {
    int64_t state, timer, delay, priority;
};
Block blockOf(Actor* block);

void moduleInit();

}  // namespace actors::breakable

void openBreakableSys();
