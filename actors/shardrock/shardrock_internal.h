// What the rock kinds share inside the module: their 2 x 2 cell blocks, the
// 16-tile looks and the sprite word's fields.
#pragma once

#include <cstdint>

#include "actors/shardrock/shardrock.h"
#include "systems/world.h"

namespace actors::shardrock::detail {

inline constexpr systems::world::CellKind kSolid = 1;
inline constexpr uint32_t kSize32 = 0x8000, kPriority2 = 0x1000, kPriority1 = 0x0800;

// The 2 x 2 cells whose top-left cell holds the pixel point.
systems::world::PixelRect blockAt(int64_t xPx, int64_t yPx);
// The cells of the rock's body's top-left.
systems::world::PixelRect blockOf(const Actor* a);

// A 16-tile block on a 16-tile boundary; freed and set to -1.
int16_t allocLook();
void freeLook(int16_t& tile);
// A frame of a graphic into the tiles from `tile` (nothing for -1).
void copyFrameTo(int tile, uint16_t graphicId, uint16_t frame);

// The tile (bits 0-10) and palette bank (bits 16-20) of a sprite's third word.
void setTile(uint32_t& word, int tile);
void setBank(uint32_t& word, int bank);

// Hit-stop, shake and flash of a rock's big moments.
inline constexpr uint16_t kFlashColour = 0x63DF;

}  // namespace actors::shardrock::detail
