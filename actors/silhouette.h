// What the capture and shrink effects share: a creature's frame copied into
// tiles of its own and drawn in the all-white palette (palette id 1), scaled
// about its centre by an affine matrix, and the jolt that starts an effect
// (a short freeze of play and a camera shake).
#pragma once

#include <cstdint>

#include "actors/prop.h"

namespace actors::silhouette {

using prop::SpriteWords;

inline constexpr uint16_t kWhitePalette = 1;
inline constexpr int kPriority = 2;
inline constexpr int64_t kFreezeFrames = 6;
inline constexpr int32_t kShake = 768;  // 3 px
inline constexpr int32_t kShakeDecay = 128;

// The words of a picture of that size code (shape, size, flip, priority 2);
// tile and bank come with take.
SpriteWords words(uint16_t sizeCode, bool hflip);
// Tiles of one frame of the graphic (aligned to their own count) and a user
// of the white palette, into the words; then the frame copied in.
void take(SpriteWords& w, uint16_t graphic, uint16_t frame);
// Frees the tiles and drops the palette user.
void give(const SpriteWords& w);
// The size in pixels of a size code.
drune::types::Vec2i sizeOf(uint16_t sizeCode);
// Makes the actor's body `size` pixels around the centre (24.8).
void placeAround(systems::actors::Actor* a, drune::types::Vec2f centre, drune::types::Vec2i size);

// The next free affine matrix set to pa = pd = `scale` (8.8, 256 the
// picture's own size), mirrored for a flipped picture; -1 when none is left.
int64_t scaleMatrix(int32_t scale, bool hflip);
// Points the words at an affine matrix (bits 8-9 of attr0 = 01, the matrix
// in bits 8-13 of attr1 in place of the flips).
SpriteWords affine(SpriteWords w, int64_t matrix);

// Freezes play for 6 frames (a longer freeze stays) and shakes the camera.
void jolt();

}  // namespace actors::silhouette
