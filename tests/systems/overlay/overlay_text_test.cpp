// Overlay text layers: cells, surfaces, margins, line spacing, erasing, the
// name tag and rainbow text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "drune/scenes.h"
#include "korri/platform.h"
#include "korri/tte/context.h"
#include "savedata.h"
#include "systems/overlay/overlaycommon.h"

namespace oc = systems::overlay::overlaycommon;

namespace {

// Checks how a rectangle of a background map is turned into a text surface, refreshed from its
// graphic and given back. No game is started: the fixture supplies a zeroed hardware block and a
// map array, and the tests read tiles, map entries and text contexts directly. The layers live in
// module globals, so each test sets up the ones it uses. The last test covers the overlay button,
// which claims object tiles and a palette and must return both.
std::vector<int> gInks;
// Takes the place of the glyph drawing routine: it draws nothing and notes the ink in force for
// each character.
void recordInk(unsigned) { gInks.push_back(gp_tte_context->cattr[TTE_INK]); }

class OverlayText : public ::testing::Test {
protected:
    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();
    uint16_t map[32 * 32] = {};
    uint8_t savedLanguage = getLanguage();

    void SetUp() override {
        std::memset(block.get(), 0, sizeof(hw::SharedHardwareBlock));
        korriSetMem(block.get());
    }
    // The text context is dropped and the memory unset here because the block is freed with the
    // fixture, right after this; both would otherwise point into freed memory.
    void TearDown() override {
        setLanguage(savedLanguage);
        tte_set_context(nullptr);
        korriSetMem(nullptr);
    }
    // A tile of 16 colours takes 32 bytes, so tile n starts at n * 32.
    uint8_t* tile(int n) { return oc::textTileBase() + n * 32; }
};

// A 32 x 20 box graphic whose tile for cell (c, r) is 100 + c, filled with c.
struct BoxGraphic {
    uint16_t entries[32 * 20];
    uint8_t tiles[32 * 32];
    BoxGraphic() {
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 32; ++c) entries[r * 32 + c] = static_cast<uint16_t>(100 + c);
        for (int c = 0; c < 32; ++c) std::memset(tiles + c * 32, c, 32);
    }
};

}  // namespace

TEST_F(OverlayText, RectangleBecomesASurfaceOfPrivateTiles) {
    for (auto& cell : map) cell = 0x2000 | 5;  // palette bits and a shared blank tile
    std::memset(tile(5), 0x77, 32);
    // Pixels 16 to 103 touch columns 2 to 12 and pixels 32 to 47 touch rows 4 and 5, with tx2 and
    // ty2 one past the end. 11 columns of 2 tiles use 200 to 221; column 12, row 5 gets 200 + 10 *
    // 2 + 1 = 221.
    const int next = oc::initMainText(200, nullptr, nullptr, {16, 32, 103, 47}, map);
    EXPECT_EQ(next, 200 + 11 * 2);
    EXPECT_EQ(oc::tx1, 2);
    EXPECT_EQ(oc::tx2, 13);
    EXPECT_EQ(oc::ty1, 4);
    EXPECT_EQ(oc::ty2, 6);
    const TTC& tc = oc::tcMain;
    EXPECT_EQ(gp_tte_context, &oc::tcMain);
    EXPECT_EQ(tc.dst.width, 88);
    EXPECT_EQ(tc.dst.height, 16);
    EXPECT_EQ(tc.marginLeft, 0);
    EXPECT_EQ(tc.marginTop, 0);
    EXPECT_EQ(tc.marginRight, 87);
    EXPECT_EQ(tc.marginBottom, 15);
    EXPECT_EQ(tc.cattr[TTE_INK], 1);
    EXPECT_EQ(tc.cattr[TTE_PAPER], 3);
    // Column by column, row by row; flip and palette bits kept; contents copied.
    EXPECT_EQ(map[4 * 32 + 2], 0x2000 | 200);
    EXPECT_EQ(map[5 * 32 + 2], 0x2000 | 201);
    EXPECT_EQ(map[4 * 32 + 3], 0x2000 | 202);
    EXPECT_EQ(map[5 * 32 + 12], 0x2000 | 221);
    EXPECT_EQ(map[4 * 32 + 13], 0x2000 | 5);
    EXPECT_EQ(tile(221)[31], 0x77);
    EXPECT_EQ(tc.dst.data, tile(200));
}

TEST_F(OverlayText, LineSpacingPerLanguage) {
    const struct {
        uint8_t language;
        int main;
        int small;
    } cases[] = {{0, 12, 7}, {3, 12, 7}, {4, 12, 8}, {6, 13, 8}, {7, 12, 7}, {9, 12, 7}};
    for (const auto& c : cases) {
        setLanguage(c.language);
        // The layers are set up again after each change of language, as the spacing is checked on
        // fresh ones. The main layer's 8 x 4 cells use tiles 0 to 31, clear of the small layer's
        // start at 40.
        oc::initMainText(0, nullptr, nullptr, {0, 0, 64, 32}, map);
        EXPECT_EQ(tte_line_advance(&oc::tcMain), c.main) << int(c.language);
        oc::initSmallText(40, nullptr, nullptr, {0, 40, 64, 56}, map);
        EXPECT_EQ(tte_line_advance(&oc::tcSmall), c.small) << int(c.language);
        EXPECT_EQ(gp_tte_context, &oc::tcSmall);
    }
}

TEST_F(OverlayText, RefreshRestoresTheGraphicAndTheNameTagRepeatsItsFirstColumn) {
    BoxGraphic box;
    oc::initSmallText(300, box.tiles, box.entries, {8, 8, 8 * 9, 16}, map);  // columns 1..8, row 1
    // Spoils all 8 tiles first, so a column number read below must have come from the refresh.
    std::memset(tile(300), 0xEE, 32 * 8);
    oc::refreshSmallTextTiles(100);
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(tile(map[32 + c] & 0x3FF)[0], c) << c;
    oc::refreshNametagTiles(0, 100);
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(tile(map[32 + c] & 0x3FF)[0], c) << c;
    oc::refreshNametagTiles(20, 100);
    // A width of 20 pixels gives 20 / 8 = 2 whole cells, so cell c shows column c - 2, but not
    // below 1: cell 5 shows 3.
    const int expected[] = {1, 1, 1, 2, 3, 4, 5, 6};  // w8 = 2
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(tile(map[32 + c] & 0x3FF)[0], expected[c - 1]) << c;
    // Right to left the mirror: the last column repeats and the box grows leftwards.
    oc::refreshNametagTilesRtl(0, 100);
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(tile(map[32 + c] & 0x3FF)[0], c) << c;
    oc::refreshNametagTilesRtl(20, 100);
    // Here cell c shows column c + 2, but not above 8: cell 1 shows 3, cells 6 to 8 all show 8.
    const int mirrored[] = {3, 4, 5, 6, 7, 8, 8, 8};
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(tile(map[32 + c] & 0x3FF)[0], mirrored[c - 1]) << c;
}

TEST_F(OverlayText, RainbowTextCyclesItsInks) {
    std::memset(tile(10), 0x55, 32 * 6);
    const int next = oc::initRainbowMainText(10, 9, {0, 0, 200, 16}, map);
    EXPECT_EQ(next, 10 + 25 * 2);
    EXPECT_EQ(tile(10)[0], 0);
    EXPECT_EQ(map[0], (9 << 12) | 10);
    EXPECT_EQ(map[32 + 1], (9 << 12) | 13);
    gInks.clear();
    oc::tcMain.drawgProc = recordInk;
    oc::writeRainbowText("ab cdefghi");
    // Inks run from 2 to 12 in steps of 2 and then start over, so g is back at 2. The space is
    // drawn but repeats the ink of b instead of using up a step. The shadow ends at 7, one above
    // the last ink.
    const std::vector<int> inks = {2, 4, 4, 6, 8, 10, 12, 2, 4, 6};
    EXPECT_EQ(gInks, inks);
    EXPECT_EQ(oc::tcMain.cattr[TTE_SHADOW], 7);
    oc::destroyRainbowTextTiles(0x1234);
    EXPECT_EQ(map[0], 0x1234);
    EXPECT_EQ(map[32 + 24], 0x1234);
    EXPECT_EQ(map[32 + 25], 0);
}

TEST_F(OverlayText, ScreenBlocksFollowWindowZero) {
    // The display value is a global outside the hardware block, so the test has to put it back
    // itself. Bit 13 switches window 0 on; 0x1F00 sets bits 8 to 12 and leaves it off.
    const uint16_t saved = drune::scenes::display;
    drune::scenes::display = 1 << 13;
    EXPECT_EQ(oc::getOverlaySbb().first, 24);
    EXPECT_EQ(oc::getOverlaySbb().count, 2);
    drune::scenes::display = 0x1F00;
    EXPECT_EQ(oc::getOverlaySbb().first, 25);
    EXPECT_EQ(oc::getOverlaySbb().count, 1);
    drune::scenes::display = saved;
}

#include "korri/backgrounds/bgdata.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "drune/systems/fader.h"

namespace {
// The item popup's picture: two text regions, packed tiles.
constexpr int kPopup = 114;
}  // namespace

TEST_F(OverlayText, RegionOfAPictureBecomesTheLayer) {
    const auto& bg = korri::backgrounds::staticBgData[kPopup];
    ASSERT_GE(bg.regionCount, 1);
    const auto region = bg.regions[0];
    const uint16_t* graphicMap = korriBgMapData[kPopup];
    // The picture's map is only as tall as the picture: copy no more of it.
    ASSERT_LE(bg.mapLength * 4u, sizeof map);
    std::memcpy(map, graphicMap, bg.mapLength * 4u);
    oc::initMainText(kPopup, 0, 3, map);
    const auto t = oc::tileRectOf({region.x1, region.y1, region.x2, region.y2});
    EXPECT_EQ(oc::tx1, t.x1);
    EXPECT_EQ(oc::ty2, t.y2);
    EXPECT_EQ(oc::mainTextFirstTid, (graphicMap[t.y1 * bg.width + t.x1] & 0x3FF) + 3);
    // Margins count from the tile-aligned corner of the surface, so a region starting at x 20
    // would begin in column 2 with a left margin of 20 - 16 = 4.
    EXPECT_EQ(oc::tcMain.marginLeft, region.x1 - 8 * t.x1);
    EXPECT_EQ(oc::tcMain.marginBottom, region.y2 - 8 * t.y1);
    EXPECT_EQ(oc::tcMain.cursorY, oc::tcMain.marginTop);
    EXPECT_EQ(oc::tcMain.dst.width, (t.x2 - t.x1) * 8);
    // Erasing restores the picture's own (unpacked) tiles under the text.
    ASSERT_NE(oc::mainTextTiles, nullptr);
    // The live tile is found through the map, since the layer moved the cell to a private one,
    // while the picture's own tile is counted from its first tile.
    const int live = map[t.y1 * 32 + t.x1] & 0x3FF;
    std::memset(tile(live), 0xAB, 32);
    oc::refreshMainTextTiles(bg.firstTile);
    const int own = (graphicMap[t.y1 * 32 + t.x1] & 0x3FF) - bg.firstTile;
    EXPECT_EQ(std::memcmp(tile(live), oc::mainTextTiles + own * 32, 32), 0);
    // A missing picture or region leaves the layer's rectangle alone.
    oc::initSmallText(kPopup, 7, 0, map);
    oc::initSmallText(0, 0, 0, map);
    // Even when nothing is found, the small layer becomes the current context.
    EXPECT_EQ(gp_tte_context, &oc::tcSmall);
}

TEST_F(OverlayText, ButtonShowsItsFirstFrameAndMovesAfterwards) {
    namespace gfx = korri::graphics;
    namespace tiles = korri::kit::obj_tile_manager;
    // Tile and palette bookkeeping is global, so it is emptied first; the user counts below would
    // otherwise include earlier claims.
    tiles::freeAll();
    gfx::clearPalUsages();
    oc::moduleInit();
    oc::hideButton();  // hidden: nothing to give back
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[gfx::palOverlayButton]), 0);

    oc::showButton(10, 20, 1);
    const int tileIndex = oc::buttonObj.attr2 & 0x7FF;
    EXPECT_EQ(tileIndex % 4, 0);
    EXPECT_EQ(oc::buttonObj.attr0, 20u << 16);
    EXPECT_EQ(oc::buttonObj.attr1, 10u << 16 | 1u << 14);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[gfx::palOverlayButton]), 1);
    EXPECT_EQ((oc::buttonObj.attr2 >> 16) & 31u, static_cast<uint32_t>(gfx::palBank(gfx::palUsages[gfx::palOverlayButton])));
    const auto& g = gfx::staticGfxData[gfx::gfxOverlayButton];
    EXPECT_EQ(std::memcmp(tiles::objTileMem(tileIndex), gfx::frameWords(g, 1), 128), 0);

    const int bank = (oc::buttonObj.attr2 >> 16) & 31;
    EXPECT_TRUE(drune::systems::fader::fadeExclusions >> (16 + bank) & 1);
    // A second call while the button is up just moves it: the same tile, and still frame 1
    // although 0 is asked for. It adds no palette user either, as a single hideButton brings the
    // count back to 0.
    oc::showButton(30, 40, 0);
    EXPECT_EQ(oc::buttonObj.attr0 >> 16, 40u);
    EXPECT_EQ(oc::buttonObj.attr1 >> 16, 30u);
    EXPECT_EQ(oc::buttonObj.attr2 & 0x7FF, static_cast<uint32_t>(tileIndex));
    EXPECT_EQ(std::memcmp(tiles::objTileMem(tileIndex), gfx::frameWords(g, 1), 128), 0);  // frame unchanged

    oc::hideButton();
    EXPECT_EQ(oc::buttonObj.attr0 & 0x300, ATTR0_HIDE);
    EXPECT_EQ(tiles::objTiles[tileIndex], tiles::tileFree);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[gfx::palOverlayButton]), 0);
    EXPECT_FALSE(drune::systems::fader::fadeExclusions >> (16 + bank) & 1);
}
