// Tiled and affine backgrounds: map wrap-around, span edges with mosaic,
// and map references beyond video memory.
#include "tests/renderer/renderer_fixture.h"

namespace {

// Map columns 0..63 of a 512-pixel map (screen blocks 8 and 9), each a
// solid tile of its own colour: colour index 1 + column % 15.
class TextBackground : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        for (int i = 1; i < 16; ++i) colour(i, static_cast<uint16_t>(i * 0x0421));
        for (int t = 1; t < 16; ++t) solidTile4(0, t, t);
        for (int c = 0; c < 64; ++c)
            for (int y = 0; y < 32; ++y) mapEntry(8 + c / 32, c % 32, y, static_cast<uint16_t>(1 + c % 15));
    }
    uint32_t columnColour(int mapColumn) { return rgbOf(static_cast<uint16_t>((1 + mapColumn % 15) * 0x0421)); }
};

struct WrapCase {
    int size;
    uint16_t scroll;
    int mapWidth;
};

TEST_F(TextBackground, HorizontalWrapFollowsTheMapWidth) {
    for (const WrapCase c : {WrapCase{1, 504, 512}, WrapCase{0, 300, 256}, WrapCase{0, 0, 256}, WrapCase{1, 100, 512}}) {
        frame({{0x00, 0x0100}, {0x08, static_cast<uint16_t>((8 << 8) | (c.size << 14))}, {0x10, c.scroll}});
        for (int x = 0; x < 320; ++x) {
            const int mx = (x + c.scroll) % 512 % c.mapWidth;
            ASSERT_EQ(pixel(x, 0), columnColour(mx / 8)) << "size " << c.size << " scroll " << c.scroll << " x " << x;
        }
    }
}

TEST_F(TextBackground, MosaicSpanStartingInsideARunShowsTheRunsFirstPixel) {
    // An 8-bit tile whose pixel x has colour index 16 + x; window 0 starts a span at x = 6.
    for (int x = 0; x < 8; ++x) colour(16 + x, static_cast<uint16_t>(0x1000 + x));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) mem->vram[0x8000 + 64 + 8 * y + x] = static_cast<uint8_t>(16 + x);
    for (int x = 0; x < 32; ++x) mapEntry(10, x, 0, 1);
    frame({{0x00, 0x0100 | 0x2000},
           {0x08, (10 << 8) | (1 << 2) | (1 << 7) | (1 << 6)},
           {0x54, 0x0003},
           {0x40, 6},
           {0x42, 320},
           {0x48, 0},
           {0x4A, 180},
           {0x50, 0x01},
           {0x52, 0x01}});
    EXPECT_EQ(pixel(6, 0), rgbOf(0x1004));
    EXPECT_EQ(pixel(7, 0), rgbOf(0x1004));
    EXPECT_EQ(pixel(8, 0), rgbOf(0x1000));
    EXPECT_EQ(pixel(3, 0), rgbOf(0x1000));
}

TEST_F(TextBackground, VerticalMosaicRepeatsTheFirstLineOfEachBlock) {
    // Tile rows in different colours: tile 16, row r of colour index 1 + r.
    for (int r8 = 0; r8 < 8; ++r8) std::memset(mem->vram + 32 * 16 + 4 * r8, (1 + r8) * 0x11, 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(12, x, y, 16);
    frame({{0x00, 0x0100}, {0x08, (12 << 8) | (1 << 6)}, {0x54, 0x0020}});
    for (int y : {3, 4, 5}) EXPECT_EQ(pixel(0, y), rgbOf(4 * 0x0421)) << y;
    EXPECT_EQ(pixel(0, 6), rgbOf(7 * 0x0421));
}

TEST_F(RendererTest, MapBeyondVideoMemoryDrawsNothing) {
    colour(0, 0x0000);
    colour(1, 0x7FFF);
    solidTile4(0, 0, 1);  // tile 0 solid: a zero map entry read from anywhere would show
    // Screen block 31, 512 x 512: only the top-left block lies inside video memory.
    frame({{0x00, 0x0100}, {0x08, (31 << 8) | (3 << 14)}});
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixel(255, 0), 0xFFFFFFu);
    EXPECT_EQ(pixel(256, 0), 0x000000u);
    frame({{0x00, 0x0100}, {0x08, (31 << 8) | (3 << 14)}, {0x12, 256}});
    EXPECT_EQ(pixel(0, 0), 0x000000u);
}

TEST_F(RendererTest, AffineMapBeyondVideoMemoryDrawsNothing) {
    colour(0, 0x0000);
    colour(1, 0x7FFF);
    std::memset(mem->vram, 1, 64);  // 8-bit tile 0, solid
    // Mode 2, BG2 at screen block 31, 1024 x 1024: map rows 16 and on lie beyond.
    const uint16_t control = (31 << 8) | (3 << 14);
    frame({{0x00, 0x0402}, {0x0C, control}, {0x2C, 0}, {0x2E, 0}});
    EXPECT_EQ(pixel(10, 10), 0xFFFFFFu);
    frame({{0x00, 0x0402}, {0x0C, control}, {0x2C, 200 << 8}, {0x2E, 0}});
    EXPECT_EQ(pixel(10, 10), 0x000000u);
}

TEST_F(RendererTest, AffineOriginLeftOfTheMapLeavesPixelZeroClear) {
    colour(0, 0x0000);
    colour(1, 0x7FFF);
    std::memset(mem->vram + 64, 1, 64);  // tile 1 solid
    std::memset(mem->vram + 0x30000, 1, 16 * 16);
    for (const bool wraps : {false, true}) {
        frame({{0x00, 0x0402}, {0x0C, static_cast<uint16_t>(wraps << 13)}, {0x28, 0xFF00}, {0x2A, 0x0FFF}});
        EXPECT_EQ(pixel(0, 0), wraps ? 0xFFFFFFu : 0u);
        EXPECT_EQ(pixel(1, 0), 0xFFFFFFu);
        EXPECT_EQ(pixel(128, 0), 0xFFFFFFu);
        EXPECT_EQ(pixel(129, 0), wraps ? 0xFFFFFFu : 0u);
    }
}

}  // namespace
