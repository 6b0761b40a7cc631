// Obsidian: 32 x 32 blocks of volcanic glass that only a charged shot (or a
// strong hit: the hyper beam, a drill boring through) breaks.
//
// The level block (kind "Obsidian", entity kind 32) is solid ground: its
// 2 x 2 cells are made solid when the level opens. Broken, it crumbles into
// debris with a hit-stop, a shake and a flash, gives its cells back, is
// remembered as broken in the per-planet memory of used-up entities (unless
// its parameter says it comes back) and may tell the story: some blocks set
// story flags and start their scripts.
//
// The boss block (kind "BossObsidian", no entity kind) is dropped by the
// tentacle-core bosses into their arenas: it falls through the scenery down
// to a given height, lands, can be sent sliding, pushes and crushes the
// player and the actors heavy blocks push, and turns into a level block when
// it slides into a wall. While it falls or slides it shows the hot colours.
//
// Every block shares one animated picture and one palette, held by the
// obsidian system (order 110, suspendable and pausable, opened by the level)
// and counted by the live blocks: the first takes 16 tiles and the palette,
// the last gives them back.
//
// Level block parameter: bits 2-9 event, bits 10-11 priority of the upper
// half, bits 12-13 priority of the lower half, bit 14 not remembered.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::obsidian {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ObsidianImpl;
extern const ActorImpl BossObsidianImpl;

inline constexpr uint8_t kNoPalette = 255;
inline constexpr uint32_t kObsidianFlags = 0x80014;   // shootable, slashable, the drill attaches
inline constexpr uint32_t kBossFlags = 0x43054;       // also rideable, never despawned, armoured, drill damage
inline constexpr int32_t kSize = 32;

// Parameter bits of the level block.
constexpr uint32_t eventParam(uint32_t event) { return (event & 0xFF) << 2; }
constexpr uint32_t upperPriorityParam(uint32_t p) { return (p & 3) << 10; }
constexpr uint32_t lowerPriorityParam(uint32_t p) { return (p & 3) << 12; }
inline constexpr uint32_t kParamNotRemembered = 1u << 14;
// What a boss block leaves at a wall: priority 2 both halves.
inline constexpr uint32_t kStoppedBossParam = 0x2800;

// The boss block's states and the ways it slides.
enum BossState : uint8_t { bsResting = 0, bsSliding = 1, bsStopped = 2 };
enum SlideDirection : uint8_t { sdTowardsPlayer = 0, sdLeft = 1, sdRight = 2 };

struct State {
    drune::systems::System* obsidianSys = nullptr;
    uint16_t obsidianCount = 0;  // live blocks of both kinds
    int16_t obsidianTid = -1;    // first of the 16 shared tiles, -1 while none are held
    int8_t bank = -1;            // the shared palette's bank while held
    drune::anims::AnimState anim{};
    bool framePending = false;   // the current frame still has to be copied into the tiles
    drune::systems::rumbler::Rumble* obsidianRumble = nullptr;
    uint8_t altPalId = kNoPalette;  // the separately held hot palette's bank
    bool altPalWanted = false;      // the level asked for the separate hot palette
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

// The level's show asks for the hot colours in a bank of their own (once),
// so that a falling boss block does not recolour the level's blocks.
void useSeparateAltObsidianPal();

// The spawner's hook when the level opens: the entity's 2 x 2 cells solid,
// unless the block may not spawn (broken before, or its guard says no).
void prepareObsidianSpawn(const systems::levels::SpawnInfo* info);

// Crumbles a block with its debris thrown along the velocity (24.8): a level
// block gives its cells back, retires its record for the visit, tells its
// event; either is then destroyed.
void crumbleAndDestroy(Actor* block, Vec2f debrisVelocity);
// A level block taken away unseen: cells back, record retired, no effects.
void crumbleAndDestroyOffscreen(Actor* block);

// A boss block at a 24.8 top-left position, falling; the bosses then set
// how it slides and above which pixel row it passes through the scenery.
Actor* createBossObsidian(Vec2f position);
void setSlideDirection(Actor* boss, uint8_t direction);
void setFallThroughHeight(Actor* boss, int64_t y);
// Sends a resting boss block sliding.
void startSliding(Actor* boss);

// What tests read of a block.
struct View {
    uint8_t event;
    uint8_t upperPriority;
    uint8_t lowerPriority;
    bool notRemembered;
};
View view(Actor* block);
struct BossView {
    int32_t velX, velY;
    uint8_t direction;
    uint8_t state;
    int64_t groundFrames;
    int64_t fallThroughHeight;
    int bank;  // the palette bank its sprite shows
};
BossView bossView(Actor* boss);

// The colours the shared bank shows now (10), for tests.
const uint16_t* sharedColours();

}  // namespace actors::obsidian

void openObsidianSys();
