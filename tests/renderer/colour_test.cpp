// Colour conversion and the brightness and alpha operations.
#include <gtest/gtest.h>

#include "renderer/colour.h"
#include "tests/renderer/renderer_fixture.h"

namespace {

struct ConvertCase {
    uint16_t in;
    uint32_t out;
};

TEST(Colour, ConvertsEachChannelToEightBits) {
    const ConvertCase cases[] = {
        {0x7FFF, 0x00FFFFFF}, {0x001F, 0x000000FF}, {0x0421, 0x00080808}, {0x8000, 0x00000000},
        {0x03E0, 0x0000FF00}, {0x7C00, 0x00FF0000}, {0x0010, 0x00000084},
    };
    for (const auto& c : cases) EXPECT_EQ(ruvo::convertColour(c.in), c.out) << std::hex << c.in;
}

struct EffectCase {
    uint32_t pixel;
    uint32_t level;
    uint32_t brightened;
    uint32_t darkened;
};

TEST(Colour, BrightensAndDarkensPerChannel) {
    const EffectCase cases[] = {
        {0x00123456, 16, 0x00FFFFFF, 0x00000000},  // full level
        {0x00123456, 0, 0x00123456, 0x00123456},   // level 0 changes nothing
        {0x00010101, 8, 0x00808080, 0x00000001},   // red rounds differently when darkened
        {0x00804020, 4, 0x009F6F57, 0x00603018},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ruvo::brightenColour(c.pixel, c.level), c.brightened) << std::hex << c.pixel << " " << c.level;
        EXPECT_EQ(ruvo::darkenColour(c.pixel, c.level), c.darkened) << std::hex << c.pixel << " " << c.level;
    }
}

struct MixCase {
    uint32_t wa, a, wb, b, out;
};

TEST(Colour, MixesWithSaturationAndIgnoresFlagBits) {
    const MixCase cases[] = {
        {16, 0x00FFFFFF, 16, 0x00FFFFFF, 0x00FFFFFF},
        {16, 0x00000010, 16, 0x00000010, 0x00000020},
        {8, 0x00FF0000, 8, 0x000000FF, 0x007F007F},
        {10, 0x00302010, 6, 0x00102030, 0x0024201C},
        {8, 0xFE404040, 8, 0x01404040, 0x00404040},
        {0, 0x00FFFFFF, 0, 0x00FFFFFF, 0x00000000},
    };
    for (const auto& c : cases) EXPECT_EQ(ruvo::mixColours(c.wa, c.a, c.wb, c.b), c.out) << std::hex << c.a << " " << c.b;
}

TEST_F(RendererTest, EffectPaletteFollowsTheEffect) {
    colour(5, 0x7FFF);
    EXPECT_EQ(r->basePalette[5], 0x00FFFFFFu);
    colour(6, 0x0421);  // effect 0: the effect entry is not written
    EXPECT_EQ(r->effectPalette[6], 0u);
    write(0x56, 3 << 6);
    write(0x5A, 8);
    write(0x00, 0);
    draw(0);  // the first drawn line recomputes the effect palette
    EXPECT_FALSE(r->effectPalettesDirty);
    EXPECT_EQ(r->effectPalette[6], 0x00040404u);
    colour(7, 0x7FFF);  // effect 3: written at once with the current level
    EXPECT_EQ(r->effectPalette[7], 0x007F7F80u);
    r->ops.writePalette(r.get(), 2 * 9 + 1, 0x001F);  // odd address: the entry below
    EXPECT_EQ(r->basePalette[9], 0x000000FFu);
}

}  // namespace
