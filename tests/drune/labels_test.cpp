// Labels: tiles, measuring, rendering into sprite tiles, sprite rows and
// alignment, left to right and right to left.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "drune/fonts.h"
#include "drune/labels.h"
#include "drune/objs.h"
#include "game_test.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/platform.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/writer.h"

namespace lb = drune::labels;
namespace tiles = korri::kit::obj_tile_manager;

namespace {

std::vector<int> gInks;
// Takes the place of the glyph drawing routine, so it runs for each character drawn and notes the
// ink colour current at that moment.
void recordInk(unsigned) { gInks.push_back(gp_tte_context->cattr[TTE_INK]); }

class Labels : public test::GameTest {
protected:
    lb::Label label{};

    void TearDown() override {
        // Some tests make a local context current, and by now it no longer exists. The pointer is
        // cleared before the base teardown so that nothing follows it.
        tte_set_context(nullptr);
        GameTest::TearDown();
    }
    // Colour index at pixel (x, y) of the label's row (column-major tiles).
    unsigned pixel(int x, int y) {
        // Shape (attr0 bits 14-15) and size (attr1 bits 14-15) together index the size table,
        // which gives the tile rows per column. A tile has 32 bytes, two pixels to a byte with the
        // left one in the low half. For a 16-pixel-high sprite, pixel (9, 10) is in tile 1 * 2 + 1
        // = 3, at byte 3 * 32 + 2 * 4 = 104, high half.
        const auto size = lb::oamSizes[((label.attr0 >> 14) & 3) * 4 + ((label.attr1 >> 14) & 3)];
        const int tileRows = size.height / 8;
        const uint8_t* base = tiles::objTileMem(label.attr2 & 0x7FF);
        const uint8_t b = base[((x / 8) * tileRows + y / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
        return (x & 1) ? b >> 4 : b & 15;
    }
    // Counts the columns in from..to-1 that have colour 1, the ink these tests pass to init,
    // somewhere in the top eight rows.
    int inkColumns(int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < 8; ++y)
                if (pixel(x, y) == 1) {
                    // One inked pixel is enough; leaving the inner loop keeps a column from being
                    // counted twice.
                    ++n;
                    break;
                }
        return n;
    }
};

}  // namespace

TEST_F(Labels, InitStoresTheSpriteWordsAndMeasures) {
    lb::init(&label, 40, 100, 4, 6, "Hello", &SmallFont, 1, 2, 3, false);
    EXPECT_EQ(label.attr0 >> 16, 100u);
    EXPECT_EQ((label.attr0 >> 14) & 3, 1u);  // shape 1 (wide)
    EXPECT_EQ(label.attr1 >> 16, 40u);
    EXPECT_EQ((label.attr1 >> 14) & 3, 0u);
    EXPECT_EQ((label.attr2 >> 11) & 3, 3u);
    EXPECT_EQ(label.tilesPerSprite, 2);
    EXPECT_EQ(label.spriteCount & 0x3F, 6);
    // Ink 1 sits in the low four bits and the second colour, 2, in the high four.
    EXPECT_EQ(label.colours, 0x21);
    // Measures the same string through a separate context with the same font, so the expected
    // width comes from the text library and not from the label. Nothing is drawn, hence the null
    // drawing routines.
    TTC measure;
    tte_set_context(&measure);
    tte_init_base(&SmallFont, nullptr, nullptr);
    EXPECT_EQ(label.textWidth, tte_get_text_size("Hello").x);
    EXPECT_EQ(lb::right(&label), 40 + label.textWidth);
    EXPECT_TRUE(label.flags & lb::kRerender);
}

TEST_F(Labels, TilesAreKeptWhileTheNeedStaysTheSame) {
    lb::init(&label, 0, 0, 1, 2, nullptr, &DialogueFont, 1, 2, 0, false);  // 2 sprites of 4 tiles
    const uint32_t first = label.attr2 & 0x7FF;
    EXPECT_EQ(first % 4, 0u);
    // 4 sprites of 2 tiles need 8 tiles, just like 2 sprites of 4, so the label keeps its block
    // although the layout differs.
    lb::init(&label, 0, 0, 8, 4, nullptr, &DialogueFont, 1, 2, 0, false);  // 4 sprites of 2 tiles
    EXPECT_EQ(label.attr2 & 0x7FF, first);
    lb::Label other{};
    lb::init(&other, 0, 0, 0, 1, nullptr, &SmallFont, 1, 2, 0, false);     // takes the tile after the 8
    lb::init(&label, 0, 0, 8, 3, nullptr, &DialogueFont, 1, 2, 0, false);  // 6 tiles: freed and taken anew
    EXPECT_EQ(label.attr2 & 0x7FF, first);
    EXPECT_EQ(tiles::objTiles[first + 5], tiles::tileFurther);
    // The seventh tile is free again, which shows that the old block of 8 was released and not
    // merely cut short in use.
    EXPECT_EQ(tiles::objTiles[first + 6], tiles::tileFree);
    lb::destroy(&label);
    EXPECT_EQ(label.tilesPerSprite, 0);
    EXPECT_EQ(tiles::objTiles[first], tiles::tileFree);
    lb::destroy(&label);  // nothing held: nothing freed
    // The neighbour's tile, right after the old block of 8, must still be taken after both destroy
    // calls.
    EXPECT_EQ(tiles::objTiles[first + 8], tiles::tileFirst);
}

TEST_F(Labels, NullTextRendersAnEmptyRowAndStillDraws) {
    lb::init(&label, 10, 20, 4, 3, nullptr, &SmallFont, 1, 2, 0, false);
    // Fills the 3 sprites of 2 tiles with colour 1, the ink, so that anything the empty render
    // failed to clear would be counted below.
    std::memset(tiles::objTileMem(label.attr2 & 0x7FF), 0x11, 6 * 32);
    EXPECT_EQ(label.textWidth, 0);
    lb::draw(&label);
    EXPECT_EQ(inkColumns(0, 48), 0);
    // objNum counts down as entries are taken: 256 less the row's 3 sprites. It then gives the
    // index of the row's first sprite.
    EXPECT_EQ(drune::objs::objNum, 253);
    EXPECT_FALSE(label.flags & lb::kRerender);
}

TEST_F(Labels, DrawWritesOneSpritePerColumnOfTiles) {
    lb::init(&label, 300, 50, 4, 3, "ab", &SmallFont, 1, 2, 1, false);
    label.attr2 |= 5u << 16;  // the owner's palette bank stays
    lb::draw(&label);
    const OBJ_ATTR* oam = korri::kit::oamMem();
    const uint32_t first = label.attr2 & 0x7FF;
    // Sprites are 16 pixels wide and hold 2 tiles each, so sprite i sits at x = 300 + 16 * i and
    // starts at tile first + 2 * i.
    for (int i = 0; i < 3; ++i) {
        const OBJ_ATTR& s = oam[253 + i];
        EXPECT_EQ(s.attr0, label.attr0);
        EXPECT_EQ(s.attr1 >> 16, 300u + 16 * i);
        EXPECT_EQ(s.attr2, (5u << 16) | (1u << 11) | (first + 2 * i));
    }
    EXPECT_GT(inkColumns(0, 8), 0);
}

// objNum is also the number of entries still free. With 2 left, a row of 3 is skipped whole
// instead of being drawn in part; with exactly 3 it fits and uses up the list.
TEST_F(Labels, DrawNeedsAllItsSpriteEntries) {
    lb::init(&label, 0, 0, 4, 3, "x", &SmallFont, 1, 2, 0, false);
    drune::objs::objNum = 2;
    lb::draw(&label);
    EXPECT_EQ(drune::objs::objNum, 2);
    drune::objs::objNum = 3;
    lb::draw(&label);
    EXPECT_EQ(drune::objs::objNum, 0);
}

TEST_F(Labels, WidthKeepsItsLowEightBits) {
    const std::string wide(60, 'M');
    lb::init(&label, 0, 0, 4, 26, wide.c_str(), &DialogueFont, 1, 2, 0, false);
    TTC measure;
    tte_set_context(&measure);
    tte_init_base(&DialogueFont, nullptr, nullptr);
    // 26 sprites of 16 pixels make 416. The reference context gets the same room, so that both
    // measure the line under the same width.
    tte_set_margins(0, 0, 416, 8);
    const int full = tte_get_text_size(wide.c_str()).x;
    // Without a width above 255 the masking below would prove nothing.
    ASSERT_GT(full, 255);
    EXPECT_EQ(label.textWidth, full & 255);
    lb::alignRight(&label, 200);
    EXPECT_EQ(static_cast<int16_t>(label.attr1 >> 16), 200 - (full & 255));
}

// A left-to-right label's text starts at x; a right-to-left one's ends at x + R. The left edge is
// wrapped by 512, the right one is not: x = 400 gives left 400 - 512 = -112 but right 410. For
// right to left, x = 20 gives left 20 + 64 - 10 = 74, and aligning left at 100 stores 100 - 54 =
// 46. Centring uses half of W: 100 - 5 = 95, or 100 - 64 + 5 = 41.
TEST_F(Labels, ExtentsAndAlignmentInBothDirections) {
    const struct {
        bool rtl;
        int x;
        int left;
        int right;
        int alignLeft100;
        int alignRight100;
        int alignCenter100;
    } cases[] = {
        // W = 10 (set below), R = 4 x 16 = 64
        {false, 400, -112, 410, 100, 90, 95},
        {false, 20, 20, 30, 100, 90, 95},
        {true, 20, 74, 84, 46, 36, 41},
        {true, 340, -118, 404, 46, 36, 41},
    };
    for (const auto& c : cases) {
        lb::init(&label, c.x, 0, 4, 4, nullptr, &SmallFont, 1, 2, 0, c.rtl);
        // Overrides the measured width, so the expected numbers do not depend on the font.
        label.textWidth = 10;
        EXPECT_EQ(lb::left(&label), c.left) << c.x << c.rtl;
        EXPECT_EQ(lb::right(&label), c.right) << c.x << c.rtl;
        // The low half of attr1 holds the size bits, so moving the label must rewrite the upper
        // half alone.
        const uint32_t low = label.attr1 & 0xFFFF;
        lb::alignLeft(&label, 100);
        EXPECT_EQ(static_cast<int16_t>(label.attr1 >> 16), c.alignLeft100);
        lb::alignRight(&label, 100);
        EXPECT_EQ(static_cast<int16_t>(label.attr1 >> 16), c.alignRight100);
        lb::alignCenter(&label, 100);
        EXPECT_EQ(static_cast<int16_t>(label.attr1 >> 16), c.alignCenter100);
        EXPECT_EQ(label.attr1 & 0xFFFF, low);
    }
}

TEST_F(Labels, RightToLeftTextEndsAtTheRightOfTheRow) {
    lb::init(&label, 0, 0, 4, 8, "ab", &SmallFont, 1, 2, 0, true);
    lb::render(&label);
    EXPECT_EQ(inkColumns(0, 100), 0);
    EXPECT_GT(inkColumns(100, 128), 0);
    // The need is the same 16 tiles, so the block is kept with the right-to-left ink still in it.
    // Finding no ink from column 28 on shows that rendering clears the row first.
    lb::init(&label, 0, 0, 4, 8, "ab", &SmallFont, 1, 2, 0, false);
    lb::render(&label);
    EXPECT_GT(inkColumns(0, 28), 0);
    EXPECT_EQ(inkColumns(28, 128), 0);
}

// The inset and the rows above stay clear of ink at either end of the row;
// what is laid under the text stays where the text left it clear.
TEST_F(Labels, InsetTextStandsClearOfTheRowsEndsAndTopOverWhatIsLaidUnder) {
    const auto under = [](lb::Label* l) {
        uint8_t* base = tiles::objTileMem(static_cast<int>(l->attr2 & 0x7FF));
        std::memset(base, 0x99, 8 * 2 * 32);  // colour 9 over all 8 x 16 tiles
    };
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        lb::init(&label, 0, 0, 8, 8, "ab", &SmallFont, 1, 2, 0, rtl);
        // Asks for an inset of 3 pixels and 4 clear rows on top. The row is 8 sprites of 8 pixels,
        // 64 wide, so right-to-left ink must stay below x = 64 - 3 = 61 and left-to-right ink must
        // start at 3 or later.
        lb::render(&label, 3, 4, under);
        int inkAbove = 0, ink = 0, laid = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) {
                const unsigned c = pixel(x, y);
                if (c != 1) {
                    laid += c == 9;
                    continue;
                }
                ++ink;
                inkAbove += y < 4;
                if (rtl)
                    EXPECT_LT(x, 61) << x << "," << y;
                else
                    EXPECT_GE(x, 3) << x << "," << y;
            }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(inkAbove, 0);
        EXPECT_GT(laid, 64 * 4);  // the rows above the text at least
    }
}

TEST_F(Labels, RainbowGivesEachCharacterTheNextInk) {
    lb::init(&label, 0, 0, 4, 8, "ab c", &SmallFont, 1, 2, 0, false);
    gInks.clear();
    lb::tc.drawgProc = recordInk;
    lb::renderRainbow(&label);
    // The context is shared by all labels, so the real drawing routine has to be put back for the
    // tests that run later.
    lb::tc.drawgProc = chr4c_drawg_b4cts;
    // The space repeats the ink of the "b" before it and uses up no colour; "c" then takes the
    // next one, 6.
    EXPECT_EQ(gInks, (std::vector<int>{2, 4, 4, 6}));
    EXPECT_FALSE(label.flags & lb::kRerender);
}

#include "systems/overlay/overlaycommon.h"
#include "wendle/main.h"

namespace {
void quietLog(const char*, ...) {}
hw::SharedString noSaveDir() { return {}; }
}  // namespace

// A load's initialisers leave the labels' context current with the dialogue
// font and the overlay button hidden, whatever a previous run left behind.
TEST_F(Labels, ModuleInitialisersSetUpTheTextContextAndHideTheButton) {
    host.mem().services.log = quietLog;
    host.mem().services.getSaveDir = noSaveDir;
    // Starts from the opposite of the expected state, with no current context and the button
    // visible, so the checks can pass only through what the initialisers do.
    tte_set_context(nullptr);
    systems::overlay::overlaycommon::buttonObj.attr0 = 0;  // as if shown
    wendle::runModuleInitialisers();
    EXPECT_EQ(gp_tte_context, &lb::tc);
    EXPECT_EQ(lb::tc.font, &DialogueFont);
    EXPECT_EQ(lb::tc.drawgProc, &chr4c_drawg_b4cts);
    EXPECT_EQ(systems::overlay::overlaycommon::buttonObj.attr0 & 0x300, ATTR0_HIDE);
}
