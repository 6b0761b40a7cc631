// The text engine's writers, command groups, measurement and tile drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "drune/fonts.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/context.h"
#include "korri/tte/glyph.h"
#include "korri/tte/writer.h"

namespace {

// 96 glyphs from code 32 in 8 x 8 cells; every glyph is 6 wide except "i"
// (3) and has an ink column at x 0 and one shadow pixel at (1, 0).
struct TestFont {
    std::array<uint8_t, 96 * 32> cells{};
    std::array<uint8_t, 96> widths{};
    TFont font{};
    TestFont() {
        for (int g = 0; g < 96; ++g) {
            // A row is 4 bytes with two pixels in each, the left one in the low nibble, so 0x01
            // puts ink value 1 at x 0.
            for (int y = 0; y < 8; ++y) cells[g * 32 + y * 4] = 0x01;
            // Row 0 becomes 0x21: still ink at x 0, plus shadow value 2 at x 1.
            cells[g * 32] = 0x21;
            widths[g] = g == 'i' - 32 ? 3 : 6;
        }
        // The font points into this object's own arrays, so a copied TestFont would still refer to
        // the arrays of the first one.
        font = TFont{cells.data(), widths.data(), 32, 96, 6, 8, 8, 8, 32, 4};
    }
};

struct Draw {
    unsigned gid;
    int x;
    int y;
};
std::vector<Draw> gDraws;
// Stands in for a glyph drawer. It reads the cursor at the moment of the call, so the tests can
// tell whether a writer moves before or after drawing.
void recordGlyph(unsigned gid) { gDraws.push_back({gid, gp_tte_context->cursorX, gp_tte_context->cursorY}); }

// Gives each test its own context, with glyphs recorded instead of drawn. The right margin of 20
// holds three glyphs of 6 (18 pixels), so a fourth wraps.
class Tte : public ::testing::Test {
protected:
    TestFont testFont;
    TTC tc;
    void SetUp() override {
        gDraws.clear();
        // Must come first: the init and margin calls take no context and work on the current one.
        tte_set_context(&tc);
        tte_init_base(&testFont.font, recordGlyph, nullptr);
        tte_set_margins(0, 0, 20, 64);
    }
    // tc dies with the fixture, so the global pointer must be cleared before that.
    void TearDown() override { tte_set_context(nullptr); }
};

// Copies a text without its "#{...}" groups, so "a#{ci:1}b" gives "ab". This is done without the
// engine's own group parser, which makes it an independent yardstick for the width test.
std::string withoutGroups(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '#' && p[1] == '{') {
            while (*p && *p != '}') ++p;
            // An unclosed group has run to the terminator; going on would let the loop's ++p step
            // past it.
            if (!*p) break;
            // p stands on the closing brace here, and the loop's ++p moves beyond it.
            continue;
        }
        out.push_back(*p);
    }
    return out;
}

}  // namespace

TEST_F(Tte, LeftToRightWrapsAtTheRightMargin) {
    EXPECT_EQ(tte_write("aaaa"), 4);
    ASSERT_EQ(gDraws.size(), 4u);
    EXPECT_EQ(gDraws[2].x, 12);  // 12 + 6 = 18 fits in 20
    EXPECT_EQ(gDraws[3].x, 0);   // 18 + 6 passes 20: next line
    EXPECT_EQ(gDraws[3].y, 8);
    EXPECT_EQ(tc.cursorX, 6);
}

TEST_F(Tte, LineBreaksAdvanceByLineHeightPlusSpacing) {
    // "\r\n" is one break, while "\r\r" and "\n\n" are two. With spacing 1, "a\n\nb" puts b at y 2
    // * (8 + 1) = 18.
    const struct {
        const char* text;
        int spacing;
        int lines;
    } cases[] = {{"a\nb", 0, 1}, {"a\nb", 1, 1}, {"a\r\nb", 5, 1}, {"a\rb", 0, 1}, {"a\n\nb", 1, 2}, {"a\r\rb", 0, 2}};
    for (const auto& c : cases) {
        gDraws.clear();
        tte_set_pos(4, 0);
        tte_set_line_spacing(c.spacing);
        tte_write(c.text);
        ASSERT_EQ(gDraws.size(), 2u) << c.text;
        // Writing began at x 4, but a break returns to the left margin, not to the starting
        // column.
        EXPECT_EQ(gDraws[1].x, 0) << c.text;
        EXPECT_EQ(gDraws[1].y, c.lines * (8 + c.spacing)) << c.text;
    }
}

TEST_F(Tte, TabStopsAre24PixelsApart) {
    tte_set_margins(0, 0, 200, 64);
    // A tab goes to the next stop strictly to the right: 23 moves to 24, while 48, already on a
    // stop, moves on to 72.
    for (auto [from, to] : {std::pair{0, 24}, {30, 48}, {48, 72}, {23, 24}}) {
        tte_set_pos(from, 0);
        tte_write("\t");
        EXPECT_EQ(tc.cursorX, to) << from;
    }
}

TEST_F(Tte, CommandGroupsSetColoursAndAreNotDrawn) {
    // One group may hold several commands parted by ";". The escaped "\\#" at the end is a
    // backslash and a hash in the text and draws a single "#".
    tte_write("#{ci:6;cs:3}a#{cp:9;X:40;Y:2}\\#");
    EXPECT_EQ(tc.cattr[TTE_INK], 6);
    EXPECT_EQ(tc.cattr[TTE_SHADOW], 3);
    EXPECT_EQ(tc.cattr[TTE_PAPER], 9);
    ASSERT_EQ(gDraws.size(), 2u);
    EXPECT_EQ(gDraws[0].gid, unsigned('a' - 32));
    EXPECT_EQ(gDraws[1].gid, unsigned('#' - 32));
    EXPECT_EQ(gDraws[1].x, 0);   // X:40 passes the margin of 20: the glyph wraps
    // Y:2 sets the row, and the wrap adds one line of 8.
    EXPECT_EQ(gDraws[1].y, 10);
    // An unclosed group ends the text without reading past it.
    const char text[] = "b#{ci:4";
    // The result counts bytes consumed, markup included, not glyphs drawn: 7 here.
    EXPECT_EQ(tte_write(text), static_cast<int>(sizeof text - 1));
}

TEST_F(Tte, MalformedUtf8StopsAtTheTerminator) {
    // 0xE3 opens a three-byte sequence, but only one more byte follows. Taking the terminator as
    // the third byte would send the writer past the end of the text.
    const char text[] = "a\xE3\x81";
    EXPECT_EQ(tte_write(text), 3);
    EXPECT_EQ(tte_write_rtl(text), 3);
    EXPECT_EQ(tte_write_rtl(nullptr), 0);
    EXPECT_EQ(tte_write(nullptr), 0);
}

TEST_F(Tte, RightToLeftMovesBeforeDrawingAndWrapsAtTheLeftMargin) {
    tte_set_margins(2, 0, 20, 64);
    tte_set_pos(20, 0);
    EXPECT_EQ(tte_write_rtl("aaa"), 3);
    ASSERT_EQ(gDraws.size(), 3u);
    // The cursor moves first: 20 - 6 = 14, then 8, then 2.
    EXPECT_EQ(gDraws[0].x, 14);
    EXPECT_EQ(gDraws[2].x, 2);   // 8 - 6 reaches the left margin exactly: same line
    EXPECT_EQ(gDraws[2].y, 0);
    tte_set_pos(7, 0);           // 7 - 6 is one pixel past it: wraps
    tte_write_rtl("a");
    // 7 - 6 = 1 lies left of the margin at 2, so the cursor returns to 20 on the next row and the
    // glyph lands at 14.
    EXPECT_EQ(gDraws[3].x, 14);
    EXPECT_EQ(gDraws[3].y, 8);
}

// A number is laid down whole and left to right, so that it reads in order
// in a right-to-left line; a "," or "." between two digits belongs to it,
// other signs part numbers. It wraps whole.
TEST_F(Tte, RightToLeftLaysNumbersDownInReadingOrder) {
    struct Case {
        const char* what;
        const char* text;
        int right, cursorX;  // the left margin is 2
        const char* order;   // the glyphs by x, left to right, row by row
        int wrapped;         // glyphs drawn on the second row
        int endX;
    };
    // endX is the cursor less 6 for each glyph: "10,000.5" has 8, so 60 - 48 = 12. In the last two
    // cases the letter goes first and the number needs 12 more pixels. From 20 the letter leaves
    // 14, and 14 - 12 = 2 just reaches the margin. From 19 it leaves 13, and 1 is too far, so both
    // digits go to the next row and end at 20 - 12 = 8.
    const Case cases[] = {
        {"a number after a letter", "a12", 60, 60, "12a", 0, 42},
        {"marks inside a number", "10,000.5", 60, 60, "10,000.5", 0, 12},
        {"marks not between digits", "1. 2,", 60, 60, ",2 .1", 0, 30},
        {"a slash joins two numbers into one", "12/34", 60, 60, "12/34", 0, 30},
        {"a group before the number draws nothing", "#{ci:14;cs:15}71", 60, 60, "71", 0, 48},
        {"the number reaching the left margin", "a12", 20, 20, "12a", 0, 2},
        {"the number wrapping whole", "a12", 20, 19, "a12", 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gDraws.clear();
        tte_set_margins(2, 0, c.right, 64);
        tte_set_pos(c.cursorX, 0);
        tte_write_rtl(c.text);
        std::vector<Draw> rows[2];
        for (const Draw& d : gDraws) rows[d.y ? 1 : 0].push_back(d);
        std::string order;
        for (auto& row : rows) {
            // Drawing order differs between letters and digits, so the glyphs are sorted by x to
            // get what a reader sees; adding 32 to the glyph index gives back the character code.
            std::sort(row.begin(), row.end(), [](const Draw& a, const Draw& b) { return a.x < b.x; });
            for (const Draw& d : row) order.push_back(static_cast<char>(d.gid + 32));
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(static_cast<int>(rows[1].size()), c.wrapped);
        EXPECT_EQ(tc.cursorX, c.endX);
    }
}

TEST_F(Tte, RightToLeftControlCharacters) {
    EXPECT_EQ(tte_write_rtl(""), 0);
    EXPECT_TRUE(gDraws.empty());
    // The target is the stop before the 24-pixel cell that holds the cursor: 30 lies in the cell
    // starting at 24 and goes to 0, not 24. From 10 it goes to -24, beyond the left margin, and a
    // tab does not wrap.
    for (auto [from, to] : {std::pair{30, 0}, {48, 24}, {10, -24}}) {
        tte_set_pos(from, 0);
        tte_write_rtl("\t");
        EXPECT_EQ(tc.cursorX, to) << from;
    }
    const struct {
        const char* text;
        int breaks;
    } cases[] = {{"\r\n", 1}, {"\r", 1}, {"\n\n", 2}};
    for (const auto& c : cases) {
        tte_set_line_spacing(1);
        tte_set_pos(5, 0);
        tte_write_rtl(c.text);
        // Each break adds 8 + 1 = 9, and the cursor returns to the right margin, where a
        // right-to-left line starts.
        EXPECT_EQ(tc.cursorY, c.breaks * 9) << c.breaks;
        EXPECT_EQ(tc.cursorX, 20);
    }
    tte_set_pos(20, 0);
    // The result is the glyph's width, which is also how far the cursor moved: 20 - 3 = 17.
    EXPECT_EQ(tte_putc_rtl('i'), 3);
    EXPECT_EQ(tc.cursorX, 17);
}

TEST_F(Tte, MeasurementSkipsGroupsAndWraps) {
    tte_set_margins(0, 0, 200, 64);
    tte_set_line_spacing(1);
    // The lines are "ai" (6 + 3 = 9) and "aaa" (18); the width is that of the widest line.
    POINT16 size = tte_get_text_size("ai\n#{ci:14;cs:15}aaa#{ci:1;cs:2}");
    EXPECT_EQ(size.x, 18);
    EXPECT_EQ(size.y, 8 + 1 + 8);
    tte_set_margins(0, 0, 20, 64);
    // Measuring wraps as writing does: three glyphs fit in 20, and the fourth makes a second line.
    size = tte_get_text_size("aaaa");
    EXPECT_EQ(size.x, 18);
    EXPECT_EQ(size.y, 17);
    EXPECT_EQ(tte_get_text_size("").x, 0);
}

TEST_F(Tte, GlyphsLandInColumnMajorTiles) {
    std::array<uint8_t, 4 * 32> tiles{};  // 16 x 16 pixels: tiles 0, 1 in column 0, 2, 3 in column 1
    srf_init(&tc.dst, SRF_CHR4C, tiles.data(), 16, 16, 4, nullptr);
    // Replaces the recording callback from SetUp, so that glyphs now reach the tile memory.
    tc.drawgProc = chr4c_drawg_b4cts;
    tc.eraseProc = chr4c_erase;
    tte_set_margins(0, 0, 16, 16);
    tte_set_ink(7);
    tte_set_shadow(5);
    tte_set_pos(9, 3);
    tte_write("a");
    // Ink column at x 9 rows 3..10: tile 2 (x 8-15, y 0-7) row 3, high nibble of byte 0.
      EXPECT_EQ(tiles[2 * 32 + 3 * 4 + 0] >> 4, 7);
    EXPECT_EQ(chr4c_get_pixel(&tc.dst, 9, 4), 7u);
    // The font's value 2 at (1, 0) is drawn in the shadow colour, one pixel right of the ink.
    EXPECT_EQ(chr4c_get_pixel(&tc.dst, 10, 3), 5u);
    EXPECT_EQ(tiles[3 * 32 + 2 * 4 + 0] >> 4, 7);  // (9, 10) is in tile 3, row 2
    // x 8 shares a byte with the ink at x 9, so drawing must leave the other nibble alone.
    EXPECT_EQ(chr4c_get_pixel(&tc.dst, 8, 4), 0u);
    tte_set_paper(3);
    tte_erase_screen();
    // Paper 3 fills both nibbles of each byte, hence 0x33.
    for (uint8_t b : tiles) EXPECT_EQ(b, 0x33);
    tte_set_paper(9);
    tte_erase_rect(3, 2, 10, 12);  // odd edges, across tiles
    // The right and bottom edges are exclusive: x 3 to 9 and y 2 to 11 change. Pixels 2 and 3
    // share a byte, so the left edge may replace just one nibble of it.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(chr4c_get_pixel(&tc.dst, x, y), (x >= 3 && x < 10 && y >= 2 && y < 12) ? 9u : 3u) << x << "," << y;
}

TEST(GameFonts, ShapesOfBothFonts) {
    EXPECT_EQ(DialogueFont.charOffset, 32);
    // Beside the texts' own glyphs both fonts hold the common-use kanji, hanzi,
    // kana and Arabic forms, on the same codes.
    EXPECT_GT(DialogueFont.charCount, 5500);
    EXPECT_EQ(DialogueFont.cellW, 16);
    EXPECT_EQ(DialogueFont.cellH, 12);
    EXPECT_EQ(DialogueFont.charH, 12);
    // 16 x 12 pixels at 4 bits make 96 bytes; the small font's 8 x 7 make 28.
    EXPECT_EQ(DialogueFont.cellSize, 96);
    EXPECT_EQ(SmallFont.charCount, DialogueFont.charCount);
    EXPECT_EQ(SmallFont.cellW, 8);
    EXPECT_EQ(SmallFont.charH, 7);
    EXPECT_EQ(SmallFont.cellSize, 28);
    EXPECT_EQ(SmallFont.bpp, 4);
    EXPECT_EQ(DialogueFont.widths, DialogueWidths);
}

TEST(GameFonts, EveryCharacterOfEveryTextHasAGlyph) {
    TTC tc;
    tte_set_context(&tc);
    for (const TFont* font : {&DialogueFont, &SmallFont}) {
        tte_init_base(font, nullptr, nullptr);
        // The table holds one language after another, so i / kTextIdCount is the language and i %
        // kTextIdCount the text.
        for (int i = 0; i < kLanguageCount * kTextIdCount; ++i) {
            const char* p = translationTable[i];
            while (*p) {
                if (p[0] == '#' && p[1] == '{') {
                    p = tte_skip_group(p);
                    continue;
                }
                // A line break needs no glyph. Of an escaped "#" only the backslash is skipped, so
                // the sign itself is still looked up in the next round.
                if (*p == '\n' || (p[0] == '\\' && p[1] == '#')) {
                    ++p;
                    continue;
                }
                const unsigned code = utf8_decode_char(p, &p);
                const unsigned gid = tte_glyph_index(&tc, code);
                // ASSERT ends the test here, before a missing glyph's index is used to look up a
                // width.
                ASSERT_NE(gid, kNoGlyph) << "text " << i % kTextIdCount << " language " << i / kTextIdCount;
                ASSERT_GT(tte_glyph_width(font, gid), 0)
                    << "code " << std::hex << code << " in text " << std::dec << i % kTextIdCount;
            }
        }
    }
    tte_set_context(nullptr);
}

TEST(GameFonts, WidthsIgnoreMarkupInEveryText) {
    TTC tc;
    tte_set_context(&tc);
    for (const TFont* font : {&DialogueFont, &SmallFont}) {
        tte_init_base(font, nullptr, nullptr);
        // Margins this wide keep lines from wrapping, which could otherwise hide a difference in
        // width.
        tte_set_margins(0, 0, 4000, 4000);
        int withGroups = 0;
        for (int i = 0; i < kLanguageCount * kTextIdCount; ++i) {
            const char* text = translationTable[i];
            if (!std::strstr(text, "#{")) continue;
            ++withGroups;
            const std::string plain = withoutGroups(text);
            const POINT16 a = tte_get_text_size(text);
            const POINT16 b = tte_get_text_size(plain.c_str());
            EXPECT_EQ(a.x, b.x) << "text " << i % kTextIdCount << " language " << i / kTextIdCount;
            EXPECT_EQ(a.y, b.y);
        }
        // Guards against passing because no text with a group was found and nothing was compared.
        EXPECT_GT(withGroups, 8);
    }
    tte_set_context(nullptr);
}
