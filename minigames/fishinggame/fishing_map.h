// The fishing map: 64 x 128 tiles of 8 px (512 x 1024 px) with its own tile
// set, 32-bit cell map and one palette bank, streamed by the tile engine.
// The picture is drawn at build time; its screen map becomes the tile
// engine's cell map the first time it is asked for.
#pragma once

#include <cstdint>

namespace minigames::fishinggame::fishing_map {

inline constexpr uint16_t kBasinPicture = 96;
inline constexpr int64_t kWidth = 64, kHeight = 128;  // tiles
inline constexpr int64_t kFirstTile = 256;            // where the streamed tiles go

// Cell (x, y) at [y * kWidth + x]: tile kFirstTile + k of the picture's tile
// k, or 0 (clear) for the picture's blank tile.
const uint32_t* cellMap();
const uint8_t* tileSet();
const uint16_t* palette();
int64_t paletteBytes();
// Opens the tile engine on the map and fills the layer around the camera.
void openFishingMap();

}  // namespace minigames::fishinggame::fishing_map
