// Stand-in graphics and animation tables: two small sprite graphics and
// three animations, so the sprite code links and runs until the generated
// tables join the module. Remove this file when they do.
#include <cstddef>
#include <cstdint>

#include "drune/animdata.h"
#include "korri/graphics/gfxdata.h"

namespace {

// One 8 x 8 tile of 4-bit pixels in a single colour c (1..15).
#define WENDLE_ROW(c) (c | c << 4), (c | c << 4), (c | c << 4), (c | c << 4)
#define WENDLE_TILE(c) WENDLE_ROW(c), WENDLE_ROW(c), WENDLE_ROW(c), WENDLE_ROW(c), \
                       WENDLE_ROW(c), WENDLE_ROW(c), WENDLE_ROW(c), WENDLE_ROW(c)
// A 16 x 16 frame of four tiles and a 32 x 32 frame of sixteen.
#define WENDLE_FRAME16(a, b, c, d) WENDLE_TILE(a), WENDLE_TILE(b), WENDLE_TILE(c), WENDLE_TILE(d)
#define WENDLE_FRAME32(a, b) WENDLE_FRAME16(a, b, b, a), WENDLE_FRAME16(b, a, a, b), \
                             WENDLE_FRAME16(a, a, b, b), WENDLE_FRAME16(b, b, a, a)

constexpr std::uint32_t kSpinFrames[] = {0x40000, 0x40001, 0x40002};
constexpr std::uint32_t kStillFrames[] = {0x00000};
constexpr std::uint32_t kBlinkFrames[] = {0x70000, 0x70001};

}  // namespace

alignas(4) extern const std::uint8_t korriGfxImgData[] = {
    WENDLE_FRAME16(1, 2, 3, 4), WENDLE_FRAME16(4, 1, 2, 3), WENDLE_FRAME16(3, 4, 1, 2),  // graphic 0
    WENDLE_FRAME32(5, 6), WENDLE_FRAME32(6, 5),                                          // graphic 1
};

extern const std::uint16_t korriGfxPalData[] = {
    0x0000, 0x001F, 0x03E0, 0x7C00, 0x7FFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // palette 0
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x03FF, 0x7C1F,                   // palette 1
};

#undef WENDLE_FRAME32
#undef WENDLE_FRAME16
#undef WENDLE_TILE
#undef WENDLE_ROW

namespace korri::graphics {

extern const GfxData staticGfxData[] = {
    // image offset, palette offset, image words, -, palette id, frames, frame words,
    // colours, bpp, width, height, size code, flags
    {0, 0, 96, 0, 0, 3, 32, 16, 4, 16, 16, 1, 0},
    {384, 32, 256, 0, 1, 2, 128, 7, 4, 32, 32, 2, 0},
};
extern const std::size_t staticGfxCount = sizeof staticGfxData / sizeof staticGfxData[0];
extern const std::size_t gfxImgDataBytes = 384 + 1024;
extern const std::size_t gfxPalDataBytes = 2 * 23;

}  // namespace korri::graphics

extern const drune::anims::AnimData zudoAnimData[drune::anims::animCount] = {
    {kSpinFrames, 3, true},
    {kStillFrames, 1, true},
    {kBlinkFrames, 2, true},
};
