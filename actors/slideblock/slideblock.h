// Slide blocks (kind "Slideblock", entity kind 76): large solid blocks that
// slide along a straight path when their switch group changes, to the far
// end while the group is on and back to the start while it is off. At rest a
// block stands in the collision map (its cells written over it); while it
// slides it leaves the map, speeds up, carries its rider, shoves players and
// pushable actors out of its way and crushes what it pins to a wall; on
// arrival it shakes the camera, flings its rider and writes its cells again.
//
// Parameter: bit 0 flipped, bits 2-10 the level's polyline whose points 0
// and 1 give the slide (point 1 - point 0), bits 11-15 the group, bits 16-19
// the block kind 0..9 (size, picture, cell kind: the tables below). Kinds 8
// and 9 are one block in two colours that swaps on arrival, with sparks when
// it turns from 8 to 9. Kind 5 has no picture: it slides and writes its
// cells but draws nothing.
//
// The blocks of a kind share one set of tiles holding one frame, and a user
// of its palette, while any of them is resumed.
#pragma once

#include <cstdint>

#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::slideblock {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::levels::SpawnInfo;

extern const ActorImpl SlideblockImpl;

inline constexpr int kKinds = 10;
// By block kind: the graphic (0: none) and the cell kind written over it.
extern const uint16_t slideblockGraphics[kKinds];
extern const uint8_t slideblockCellKinds[kKinds];

constexpr uint32_t polylineParam(uint32_t index) { return (index & 0x1FF) << 2; }
constexpr uint32_t groupParam(uint32_t group) { return (group & 31) << 11; }
constexpr uint32_t kindParam(uint32_t kind) { return (kind & 15) << 16; }

// The kinds' shared graphics: blocks holding each kind's, and its palette
// bank (bits 0-5) and first tile (bits 6-16).
struct State {
    uint8_t usages[kKinds] = {};
    uint32_t resources[kKinds] = {};
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

// Takes a user of a kind's graphics, allocating them for the first; the
// resources word.
uint32_t acquireSlideblock(int kind);
// Drops a user; the last frees the tiles and the palette user.
void releaseSlideblock(int kind);
// Turns a block into another kind: its graphics, frame and sprite word.
void changeKind(Actor* block, int kind);
// The frame a block shows: 1 for kind 8, 2 for kind 9, else 0.
uint8_t chooseFrame(Actor* block);
// Three sparks flying out of the block.
void createSparks(Actor* block);
// The body's top, pixels.
int64_t getRideTop(Actor* block);

// When the level opens, the spawner's check of a slide block's entity: a
// kind above 9, or a polyline the level lacks or with fewer than two
// points, is logged and the block is not made.
bool spawnIsSound(const SpawnInfo* info);

// What tests read of a block.
struct View {
    uint8_t kind;
    uint8_t state;  // 0 resting, 1 sliding to the end, 2 sliding back
    uint8_t frame;
    uint8_t axis;   // 0 vertical, 1 horizontal
    int32_t vx, vy;
    int32_t startX, startY, endX, endY;
    uint32_t tileWord;
};
View viewOf(Actor* block);

}  // namespace actors::slideblock
