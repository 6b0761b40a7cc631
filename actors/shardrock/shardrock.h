// Rocks: 32 x 32 blocks that stand in the collision map as 2 x 2 solid cells.
//
// The drillable rock (kind "Shardrock", entity kind 57) cracks under the
// drill and bursts when the drill comes out of it, or when a beam or a
// crushing hit wears it down; by its variant it holds nothing, a pair of
// shards or four, which fly out along the drill's way. Its sprite sparkles
// by its variant. The lunar mine makes rocks of its own over its markers
// (parameter bit 7: the point is the top-left) and is told when one is
// drilled.
//
// Every rock kind shares one level-wide system (order 110, suspendable and
// pausable), opened by the level's show: the shared tiles of each look, the
// palettes, the sparkle clock, the queue that lets one hard rock move at a
// time, the resting cells of the moving hard rocks, and one rumble.
//
// When the level opens the spawner's hooks make each rock's cells solid
// before any rock exists, so the ground is right before the camera comes.
//
// Drillable rock parameter: bit 0 flipped, bits 2-6 variant (0 plain, 1 a
// pair of shards, 2 four), bit 7 made by the lunar mine.
//
// The hard rock (kind "Hardrock", entity kind 58) the drill only bounces
// off. Variant 0 stands still; variant 1 slides up or down, variant 2 left or
// right, whenever the cells ahead are free: one at a time, in the order they
// asked, speeding up until they meet something, then snapping to the grid
// and standing in the map again. A moving rock carries its riders, pushes
// players and pushable actors aside and crushes what it pins. Each moving
// rock remembers where it came to rest in a slot of the system, so it comes
// back there. Parameter: bit 0 flipped (variant 2: moves left), bit 1
// variant 1 moves up, bits 2-6 variant, bit 7 grows in from nothing, bits
// 8-14 rest slot.
//
// The boss's hard rock (kind "BossHardrock", entity kind 59) slides without
// queue, slots or riders, and shoves back the chaser of the tentacle-core
// fight when it catches up with it.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::shardrock {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl ShardrockImpl;
extern const ActorImpl HardrockImpl;
extern const ActorImpl BossHardrockImpl;

inline constexpr uint32_t kLunarRock = 0x80;        // parameter: made by the lunar mine
constexpr uint32_t variantParam(uint32_t variant) { return (variant & 31) << 2; }
inline constexpr uint32_t kMovesBack = 0x1;  // variant 2: left
inline constexpr uint32_t kMovesUp = 0x2;    // variant 1: up
inline constexpr uint32_t kGrowsIn = 0x80;
constexpr uint32_t restSlotParam(uint32_t slot) { return (slot & 127) << 8; }

inline constexpr int kQueueSize = 32;
inline constexpr int kRestSlots = 64;

// The rocks' shared system record (made zeroed; open fills it).
struct ShardrockSys : drune::systems::System {
    int64_t sparkleTimer;  // frames to the next sparkle step
    int64_t sparkleFrame;  // 0..7
    // First tiles of the shared 16-tile looks; -1 while not held.
    int16_t shardTiles2, shardTiles1, shardTiles0;
    int16_t hardTilesStill, hardTilesUp, hardTilesDown, hardTilesSide;
    bool extraGraphics;  // the drillable rocks' looks are wanted
    int8_t shardBank;    // the drillable rocks' palette bank while held
    int8_t hardBank;     // the hard rocks' palette bank while held
    drune::systems::rumbler::Rumble* rumble;
};

// The record's queue and rest slots live with the module (references to
// actors keep their defaults); they are emptied when the system opens.
struct State {
    ShardrockSys* shardrockSys = nullptr;
    // Hard rocks waiting to move, in order of request; the first moves.
    ActorRef moveQueue[kQueueSize] = {};
    int64_t moveQueueCount = 0;
    // The resting cell of each moving hard rock by its slot; (0, 0): none yet.
    int16_t restSlots[kRestSlots][2] = {};
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

// The spawner's hook for a drillable rock: its cells solid when the level
// opens (the 2 x 2 block whose top-left cell holds the point 8 px up and
// left of the entity's).
void prepareShardrockSpawn(const systems::levels::SpawnInfo* info);

// The hard rocks' hooks: the cells solid unless the entity's procedure
// refuses the rock.
void prepareHardrockSpawn(const systems::levels::SpawnInfo* info);
void prepareBossHardrockSpawn(const systems::levels::SpawnInfo* info);
// A hard rock's top, pixels.
int64_t getRideTop(Actor* rock);

// Puts back the level's own cells of the 2 x 2 block at a packed 24.8
// position (x low, y high); in the lunar mine its rock markers come back empty.
void restoreHardrockCells(int64_t packedPosition);
// Sends a rock's sprite behind the backgrounds of priority below 3.
void pushToBack(Actor* rock);

// The shared first tile of a drillable rock's look by variant (0..2), -1
// while the system holds none; the palette bank of those looks.
int64_t shardLookTile(int64_t variant);
int shardBank();

// What tests read of a drillable rock.
struct View {
    uint8_t variant;
    uint8_t state;  // 0 intact, 1 cracked, 2 breaking
    uint16_t jitterTimer;
    int16_t drillTiles, overlayTiles;
    bool lunarRock;
    int64_t health;
    uint32_t tileWord;
    uint16_t anim;
};
View viewOf(Actor* rock);

struct HardView {
    uint8_t variant;
    bool moving;
    int32_t dx, dy;
    int32_t vx, vy;
    int32_t scale;
    int64_t restSlot;
    bool queued;
    uint32_t tileWord;
};
HardView hardViewOf(Actor* rock);
// A boss rock has struck the chaser (the moment it starts to give way).
bool bossRockStruck(Actor* rock);

}  // namespace actors::shardrock

// Opens the rocks' system; noExtra 1 leaves out the drillable rocks' looks.
void openShardrockSys(int32_t noExtra);
