// What the two obsidian kinds share inside the module: the shared picture's
// users, its sprite words, the hot colours and the crumbling effects.
#pragma once

#include <cstddef>
#include <cstdint>

#include "actors/obsidian/obsidian.h"
#include "actors/prop.h"

namespace actors::obsidian::detail {

inline constexpr int kColours = 10;
// The hot colours sit at this byte offset of the sprite palette data.
inline constexpr std::size_t kHotColoursAt = 1076;
inline constexpr uint16_t kFlashColour = 25567;
inline constexpr uint16_t kSfxCrumble = 101;
inline constexpr uint16_t kSfxHeavy = 102;  // a boss block dropped or set sliding
inline constexpr uint16_t kSfxThud = 82;    // a boss block landing hard or meeting a wall

const uint16_t* regularColours();
const uint16_t* hotColours();
// Overwrites the shared bank's colours (while it is held).
void writeSharedColours(const uint16_t* colours);

void copyCurrentFrame();
void takeShared();
void giveShared();
// A block begins or ends: the first takes the shared tiles and palette, the
// last gives them back.
void addUser();
void dropUser();
// The shared tiles and bank at a priority, one 32 x 32 sprite.
prop::SpriteWords sharedWords(int priority);

// n sparks from random points of the body.
void sparks(const Actor* block, int n);
// n chunks and n chips from the block thrown along v, the shake, the
// hit-stop and the flash.
void effectsAndDebris(const Actor* block, Vec2f v, int n);

}  // namespace actors::obsidian::detail
