// The renderer's frame cycle: power-on state, skipped lines, forced blank,
// background enable delays, green swap and the pixel copy operations.
#include "tests/renderer/renderer_fixture.h"

namespace {

TEST_F(RendererTest, InitResetsAndPaintsWhite) {
    EXPECT_EQ(r->displayControl, 0x0080);
    EXPECT_EQ(r->window1.rule.rank, 1);
    EXPECT_EQ(r->objWindowRule.rank, 2);
    EXPECT_EQ(r->outsideRule.rank, 3);
    EXPECT_EQ(r->backgrounds[3].index, 3);
    EXPECT_EQ(r->backgrounds[2].pa, 256);
    EXPECT_EQ(r->backgrounds[2].pd, 256);
    EXPECT_EQ(rawPixel(319, 179), 0x00FFFFFFu);
    EXPECT_EQ(rawPixel(320, 0), 0xDEADBEEFu);  // nothing beyond the screen
}

TEST_F(RendererTest, NextLineWrapsAfterTheLastVisibleLine) {
    draw(178);
    EXPECT_EQ(r->nextLine, 179);
    draw(179);
    EXPECT_EQ(r->nextLine, 0);
}

TEST_F(RendererTest, ForcedBlankDrawsWhiteAndHoldsEnableStates) {
    colour(0, 0x001F);
    frame({{0x00, 0x0000}});
    frame({{0x00, 0x0080}});
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFu);
    EXPECT_FALSE(ruvo::lineIsDirty(r.get(), 5));
    // A background switched on mid-frame under forced blank does not advance.
    r->nextLine = 5;
    write(0x00, 0x0180);
    EXPECT_EQ(r->backgrounds[0].enableState, 1);
    draw(5);
    EXPECT_EQ(r->backgrounds[0].enableState, 1);
}

TEST_F(RendererTest, ABackgroundSwitchedOnMidFrameShowsFromTheThirdLine) {
    colour(0, 0x0000);
    colour(1, 0x7FFF);
    solidTile4(0, 1, 1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(8, x, y, 1);
    // Lines 0..9 without BG0, from line 10 with it.
    for (int y = 0; y < 180; ++y) {
        write(0x08, 8 << 8);
        write(0x00, y < 10 ? 0x0000 : 0x0100);
        draw(y);
    }
    r->ops.finishFrame(r.get());
    EXPECT_EQ(pixel(0, 10), 0x000000u);
    EXPECT_EQ(pixel(0, 11), 0x000000u);
    EXPECT_EQ(pixel(0, 12), 0x000000u);
    EXPECT_EQ(pixel(0, 13), 0xFFFFFFu);
    EXPECT_EQ(r->backgrounds[0].enableState, 4);
}

TEST_F(RendererTest, SkippedLinesAdvanceAffinePointsOnlyOutsideMode0) {
    // Mode 1 with BG2 on: a line drawn, then the same line skipped.
    frame({{0x00, 0x0401}, {0x22, 3}, {0x26, 5}});
    r->backgrounds[2].curX = r->backgrounds[2].refX;
    r->backgrounds[2].curY = r->backgrounds[2].refY;
    r->nextLine = 0;
    draw(0);  // unchanged: skipped, still advanced by (pb, pd)
    EXPECT_EQ(r->backgrounds[2].curX, 3);
    EXPECT_EQ(r->backgrounds[2].curY, 5);
    frame({{0x00, 0x0000}, {0x22, 3}, {0x26, 5}});  // mode 0 with BG2 still on
    r->backgrounds[2].curX = 0;
    r->backgrounds[2].curY = 0;
    draw(0);
    EXPECT_EQ(r->backgrounds[2].curX, 0);
}

TEST_F(RendererTest, GreenSwapTakesGreenFromThePartner) {
    colour(0, 0x0000);
    // Pixels 0 and 1 differ through a 4-bit tile: red then blue, both with green 0
    // and 31: pixel 0 (1F,00,00) and pixel 1 (00,1F,1F).
    colour(1, 0x001F);
    colour(2, 0x7FE0);
    std::memset(mem->vram + 32, 0, 32);
    mem->vram[32] = 0x21;  // left pixel 1, right pixel 2
    mapEntry(8, 0, 0, 1);
    frame({{0x00, 0x0100}, {0x08, 8 << 8}, {0x02, 1}});
    EXPECT_EQ(rawPixel(0, 0), 0x0000FFFFu);
    EXPECT_EQ(rawPixel(1, 0), 0x00FF0000u);
}

TEST_F(RendererTest, PutPixelsCopiesExactlyTheScreen) {
    std::vector<uint32_t> picture(400 * 200, 0x00123456);
    r->ops.putPixels(r.get(), 400, picture.data());
    EXPECT_EQ(rawPixel(319, 179), 0x00123456u);
    EXPECT_EQ(rawPixel(320, 179), 0xDEADBEEFu);
    EXPECT_EQ(rawPixel(0, 180), 0xDEADBEEFu);
    int64_t stride = 0;
    const void* pixels = nullptr;
    r->ops.getPixels(r.get(), &stride, &pixels);
    EXPECT_EQ(stride, 512);
    EXPECT_EQ(pixels, output.data());
}

TEST_F(RendererTest, RunsAtTheLargestScreen) {
    start(512, 256);
    colour(0, 0x7C00);
    frame({{0x00, 0x0000}});
    EXPECT_EQ(pixel(511, 255), 0xFF0000u);
}

}  // namespace
