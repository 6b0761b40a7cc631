// Expected pictures of the probe scenes, worked out from the display rules
// (colour conversion, tile and map addressing, windows, blending) and the
// scenes' art, independently of the renderer.
#pragma once

#include <cstdint>

namespace expected {

// BGR555 -> 0x00BBGGRR: each channel c becomes (c << 3) | (c >> 2).
uint32_t rgb(uint16_t bgr555);
// Per channel min(255, (a * wa + b * wb) / 16).
uint32_t mix(int wa, uint32_t a, int wb, uint32_t b);
// Per channel c + (255 - c) * level / 16.
uint32_t brighten(uint32_t pixel, int level);
// Red r - r * level / 16; green and blue c * (16 - level) / 16 (rounded down).
uint32_t darken(uint32_t pixel, int level);

// Whole-picture models: the colour of screen pixel (x, y) of a scene, or a
// null model where only chosen pixels are checked.
using PixelModel = uint32_t (*)(int x, int y);

PixelModel textScene(int scene);
PixelModel spriteScene(int scene);
PixelModel affineScene(int scene);

}  // namespace expected
