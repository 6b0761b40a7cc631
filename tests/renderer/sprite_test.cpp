// The sprite list and what a line draws of it.
#include "renderer/drawers.h"
#include "tests/renderer/renderer_fixture.h"

namespace {

// Builds sprite entries by hand in the 16-byte slots of sprite memory and follows them through the
// renderer. Some tests call buildSpriteList, and indexSpritesByLine after it, to look at the
// lists; others draw a frame and read the sprite words or pixels. Unused slots are given attribute
// bit 9, which hides a regular sprite, because an all-zero slot would be a visible sprite at the
// top left corner. The helper fills the first three words of a slot and leaves the fourth alone.
void entry(uint8_t* oam, int i, uint32_t a, uint32_t b, uint32_t c) {
    std::memcpy(oam + 16 * i, &a, 4);
    std::memcpy(oam + 16 * i + 4, &b, 4);
    std::memcpy(oam + 16 * i + 8, &c, 4);
}
uint32_t attrA(int y, int shape, uint32_t flags = 0) {
    // The position goes through uint16_t so that a negative one fills only the upper half: -16
    // becomes 0xFFF0.
    return (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | (static_cast<uint32_t>(shape) << 14) | flags;
}
uint32_t attrB(int x, int size) {
    return (static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16) | (static_cast<uint32_t>(size) << 14);
}

struct ListCase {
    const char* what;
    uint32_t a, b;
    bool listed;
    int top, bottom, cycles;
};

TEST_F(RendererTest, SpriteListDropsHiddenAndOffScreenEntries) {
    // For a square sprite, size 1 is 16 x 16 and size 2 is 32 x 32. Double size turns the 16 high
    // box at y 10 into 32 lines, hence bottom 42, and costs 2 * 32 + 10 = 74 cycles. At y 240 a
    // height of 32 ends at 272, past 256, so 16 lines return at the top; at y 200 a height of 16
    // ends at 216 and does not.
    const ListCase cases[] = {
        {"on screen", attrA(10, 0), attrB(10, 1), true, 10, 26, 16},
        {"regular, bit 9: hidden", attrA(10, 0, 1u << 9), attrB(10, 1), false, 0, 0, 0},
        {"affine double size", attrA(10, 0, 3u << 8), attrB(10, 1), true, 10, 42, 2 * 32 + 10},
        {"y 200, 16 high: below the screen", attrA(200, 0), attrB(10, 1), false, 0, 0, 0},
        {"y 240, 32 high: reaches the top", attrA(240, 0), attrB(10, 2), true, 240, 272, 32},
        {"y -16", attrA(0xFFF0, 0), attrB(10, 2), true, -16, 16, 32},
        {"x 400, 16 wide: right of the screen", attrA(10, 0), attrB(400, 1), false, 0, 0, 0},
        {"x -8", attrA(10, 0), attrB(0xFFF8, 1), true, 10, 26, 16},
    };
    for (const auto& c : cases) {
        std::memset(mem->oam, 0, sizeof mem->oam);
        for (int i = 1; i < 256; ++i) entry(mem->oam, i, 1u << 9, 0, 0);
        entry(mem->oam, 0, c.a, c.b, 0);
        ruvo::SpriteEntry list[256];
        const int n = ruvo::buildSpriteList(mem->oam, list);
        // Stops the test on a wrong count, since list is uninitialised beyond the entries that
        // were built.
        ASSERT_EQ(n, c.listed ? 1 : 0) << c.what;
        if (!c.listed) continue;
        EXPECT_EQ(list[0].top, c.top) << c.what;
        EXPECT_EQ(list[0].bottom, c.bottom) << c.what;
        EXPECT_EQ(list[0].cycles, c.cycles) << c.what;
    }
}

TEST_F(RendererTest, ShapeThreeSpritesDrawNothing) {
    colour(256 + 1, 0x7FFF);
    // Every pixel of these tiles has colour 1, set to white above, so a sprite drawn by mistake
    // could not stay invisible.
    std::memset(mem->vram + 0x20000, 0x11, 0x2000);
    for (int i = 0; i < 256; ++i) entry(mem->oam, i, 1u << 9, 0, 0);
    for (int size = 0; size < 4; ++size) {
        // Each size appears twice, as a regular sprite and as a double-size affine one.
        entry(mem->oam, 2 * size, attrA(0, 3), attrB(20 * size, size), 0);
        entry(mem->oam, 2 * size + 1, attrA(0, 3, 3u << 8), attrB(20 * size + 100, size), 0);
    }
    frame({{0x00, 0x1040}});
    for (int x = 0; x < 320; ++x) ASSERT_EQ(r->spriteWords[x], ruvo::kEmptySprite) << x;
    EXPECT_EQ(pixel(0, 0), 0u);
}

TEST_F(RendererTest, EqualPrioritySpritesKeepTheEarlierEntry) {
    colour(256 + 1, 0x001F);
    colour(256 + 16 + 1, 0x03E0);
    std::memset(mem->vram + 0x20000, 0x11, 32);
    for (int i = 0; i < 256; ++i) entry(mem->oam, i, 1u << 9, 0, 0);
    entry(mem->oam, 0, attrA(0, 0), attrB(0, 0), 0);
    // Covers x 4 to 11 with palette 1, green, over the first sprite's x 0 to 7 in red. Pixel 5
    // lies in both and stays red; pixel 9 belongs to this one alone.
    entry(mem->oam, 1, attrA(0, 0), attrB(4, 0), 1u << 16);
    frame({{0x00, 0x1040}});
    EXPECT_EQ(pixel(5, 0), 0x0000FFu);
    EXPECT_EQ(pixel(9, 0), 0x00FF00u);
}

struct MappingCase {
    bool eightBit;
    bool oneD;
    bool hflip;
};

// A 16 x 16 sprite of four tiles, each solid in its own colour, laid out as
// the mapping says: one-dimensional rows follow each other; two-dimensional
// rows are 32 tile slots apart; 8-bit tiles take two slots.
TEST_F(RendererTest, SpriteTileMappings) {
    for (const MappingCase c : {MappingCase{false, true, false}, MappingCase{false, false, false},
                                MappingCase{true, true, false}, MappingCase{true, false, false},
                                MappingCase{false, false, true}, MappingCase{true, true, true}}) {
        // Tiles left by the previous mapping would otherwise hide a wrong tile address.
        std::memset(mem->vram + 0x20000, 0, 0x10000);
        const int firstTile = 512 + 64;
        const int slotsPerTile = c.eightBit ? 2 : 1;
        for (int q = 0; q < 4; ++q) {  // quarter q: column q % 2, row q / 2
            // Quarter 3 lands in slot 579 for 4-bit and 582 for 8-bit tiles in one dimension, and
            // in 609 and 610 in two.
            const int slot = c.oneD ? firstTile + q * slotsPerTile
                                    : firstTile + (q / 2) * 32 + (q % 2) * slotsPerTile;
            const int colourIndex = 1 + q;
            uint8_t* t = mem->vram + 0x20000 + 32 * slot;
            if (c.eightBit) std::memset(t, colourIndex, 64);
            else std::memset(t, colourIndex | (colourIndex << 4), 32);
            // The quarters share red 31 and differ in blue: 0, 4, 8 and 12.
            colour(256 + colourIndex, static_cast<uint16_t>(0x1000 * q + 31));
        }
        for (int i = 0; i < 256; ++i) entry(mem->oam, i, 1u << 9, 0, 0);
        entry(mem->oam, 0, attrA(0, 0, c.eightBit ? (1u << 13) : 0), attrB(100, 1) | (c.hflip ? (1u << 12) : 0),
              static_cast<uint32_t>(firstTile));
        frame({{0x00, static_cast<uint16_t>(0x1000 | (c.oneD ? 0x40 : 0))}});
        for (int q = 0; q < 4; ++q) {
            // Flipping mirrors the whole sprite, so the two columns of tiles change places:
            // quarter 0 is then looked for at x 111 instead of 103.
            const int column = c.hflip ? 1 - q % 2 : q % 2;
            EXPECT_EQ(pixel(100 + 8 * column + 3, 8 * (q / 2) + 3), rgbOf(static_cast<uint16_t>(0x1000 * q + 31)))
                << "8-bit " << c.eightBit << " 1D " << c.oneD << " hflip " << c.hflip << " quarter " << q;
        }
    }
}

}  // namespace

namespace {

// Each screen line lists the entries that cover it, in table order: a sprite
// from y 240 reaching past line 255 covers the top lines again.
TEST_F(RendererTest, SpriteEntriesAreFiledUnderTheLinesTheyCover) {
    for (int i = 0; i < 256; ++i) entry(mem->oam, i, 1u << 9, 0, 0);
    entry(mem->oam, 0, attrA(240, 0), attrB(0, 2), 0);      // lines 240..271: 0..15 on screen
    entry(mem->oam, 1, attrA(0xFFF0, 0), attrB(0, 2), 0);   // lines -16..15: 0..15
    entry(mem->oam, 2, attrA(10, 0), attrB(0, 1), 0);       // lines 10..25
    entry(mem->oam, 3, attrA(170, 0, 3u << 8), attrB(0, 1), 0);  // double size: 170..201, 170..179 shown
    r->spriteCount = ruvo::buildSpriteList(mem->oam, r->spriteList);
    ASSERT_EQ(r->spriteCount, 4);
    // Reads spriteList and spriteCount, so both must be filled in before this call.
    ruvo::indexSpritesByLine(r.get());
    auto listed = [this](int y) {
        std::vector<int> out;
        // The entries of line y run from its own start up to the start of the next line, so an
        // empty line has two equal starts.
        for (int k = r->lineSpriteStart[y]; k < r->lineSpriteStart[y + 1]; ++k) out.push_back(r->lineSprites[k]);
        return out;
    };
    EXPECT_EQ(listed(0), (std::vector<int>{0, 1}));
    EXPECT_EQ(listed(9), (std::vector<int>{0, 1}));
    EXPECT_EQ(listed(10), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(listed(15), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(listed(16), (std::vector<int>{2}));
    EXPECT_EQ(listed(25), (std::vector<int>{2}));
    EXPECT_EQ(listed(26), (std::vector<int>{}));
    EXPECT_EQ(listed(170), (std::vector<int>{3}));
    EXPECT_EQ(listed(179), (std::vector<int>{3}));
    // The start after the last line is the total number of filings, 58. The double-size sprite
    // adds only 10 of its 32 lines, as the rest lie below the screen.
    EXPECT_EQ(r->lineSpriteStart[180], 16 + 16 + 16 + 10);
}

}  // namespace
