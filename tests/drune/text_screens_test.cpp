// Labels and overlay text layers drawn by the game's code into the shared
// block and shown through the runner's per-frame emulation and renderer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "drune/fonts.h"
#include "drune/labels.h"
#include "drune/objs.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "savedata.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"
#include "gameinput.h"
#include "korri/graphics/palusage.h"
#include "tests/harness/golden.h"
#include "velmo/video/video.h"

namespace lb = drune::labels;
namespace oc = systems::overlay::overlaycommon;

namespace {

constexpr int kW = 320;
constexpr int kH = 180;

// Packs a colour into 15 bits with red lowest, dropping the low three bits of each part. rgb(40,
// 56, 96) becomes 5 | 7 << 5 | 12 << 10, which is 0x30E5.
uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) | (g >> 3) << 5 | (b >> 3) << 10); }

void noIrq(int32_t) {}

// The hardware block and the output picture are made once for the suite, and vidStart is given the
// output's address, so the vector must not be resized. SetUp therefore clears memory and module
// state before each test, or one picture would leak into the next.
class TextScreens : public ::testing::Test {
protected:
    static hw::SharedHardwareBlock* block;
    static std::vector<uint32_t>* output;
    // Read when the fixture is constructed, before the test body can change it; TearDown puts it
    // back.
    uint8_t savedLanguage = getLanguage();

    static void SetUpTestSuite() {
        block = new hw::SharedHardwareBlock();
        output = new std::vector<uint32_t>(kW * kH);
        velmo::video::setLcdSize(kW, kH);
        velmo::video::gbaInit(*block);
        velmo::video::vidStart(*block, kW * 4, output->data());
    }

    void SetUp() override {
        std::memset(block->vram, 0, sizeof block->vram);
    // On this hardware the first 0x60 bytes are the video registers; the sound registers after
    // them are left as they are.
    std::memset(block->ioRegisters, 0, 0x60);
        std::memset(block->oam, 0, sizeof block->oam);
        korriSetMem(block);
        korri::kit::obj_tile_manager::freeAll();
        drune::objs::moduleInit();
        oc::moduleInit();
        std::memset(korri::kit::pal_manager::colorBuf, 0, sizeof korri::kit::pal_manager::colorBuf);
        block->reg16(hw::reg::DISPCNT) = 0x1140;  // mode 0, BG0 and sprites on, 1D sprite tiles
        // The picture is 320 pixels wide, or 40 tiles, more than one 32-column map holds, hence
        // the 64-column size. Bit 7 stays clear, so tiles have 4-bit pixels and each map entry
        // chooses its palette bank.
        block->reg16(hw::reg::BG0CNT) = 2 << 2 | 24 << 8 | 1 << 14;  // tiles in block 2, 64 x 32 map from block 24
        block->reg16(hw::reg::BG0HOFS) = 0;
        // Colours go into the buffer, not into palette memory; shoot copies them over just before
        // drawing.
        uint16_t* pal = korri::kit::pal_manager::colorBuf;
        pal[0] = rgb(40, 56, 96);                      // backdrop
        pal[256 + 1] = rgb(248, 248, 232);             // sprite bank 0: ink, shadow
        pal[256 + 2] = rgb(16, 16, 40);
        const uint16_t box[16] = {0, rgb(248, 248, 232), rgb(24, 24, 48), rgb(72, 88, 136), rgb(250, 220, 120),
                                  rgb(60, 40, 20), rgb(120, 220, 120), 0, 0, 0, 0, 0, rgb(120, 180, 255),
                                  rgb(20, 40, 90), rgb(255, 140, 160), rgb(60, 20, 30)};
        // Bank 13 is entries 208 to 223. The tests' map entries select it with 13 << 12, and the
        // ink and shadow numbers in the texts index this same row.
        for (int i = 0; i < 16; ++i) pal[13 * 16 + i] = box[i];
        pal[13 * 16 + 5] = rgb(250, 200, 64);  // minesweeper ink
    }
    void TearDown() override {
        setLanguage(savedLanguage);
        tte_set_context(nullptr);
        korriSetMem(nullptr);
    }

    // Answers null for every index, so a pad plugged into the machine can't influence the icon.
    static hw::Gamepad* noGamepad(int32_t) { return nullptr; }

    // Entries written here are what BG0 shows, since 24 is the map block set in BG0CNT. Indexing
    // by row * 32 + column reaches the left 32 columns only.
    uint16_t* screenMap() { return reinterpret_cast<uint16_t*>(block->vram + 0x30000 + 24 * 0x800); }

    // Palette and sprites have to be in the block before vidDraw reads them. The top byte of each
    // pixel is masked off so that only the colour is compared.
    harness::Picture shoot() {
        std::memcpy(block->bgPalMem, korri::kit::pal_manager::colorBuf, sizeof korri::kit::pal_manager::colorBuf);
        drune::objs::oamUpdate();
        velmo::video::vidDraw(*block, noIrq);
        harness::Picture p;
        p.width = kW;
        p.height = kH;
        p.pixels.assign(output->begin(), output->end());
        for (auto& px : p.pixels) px &= 0x00FFFFFF;
        return p;
    }

    void expectGolden(const std::string& name) {
        const auto result = harness::compareWithGolden(shoot(), std::string(TEXT_GOLDEN_DIR) + "/" + name + ".png",
                                                       TEXT_GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }
};

hw::SharedHardwareBlock* TextScreens::block = nullptr;
std::vector<uint32_t>* TextScreens::output = nullptr;

}  // namespace

TEST_F(TextScreens, LabelsInEachAlignmentAndInArabic) {
    // A marker column at x = 160 in the background shows where the labels align.
    uint16_t* map = screenMap();
    uint8_t* tiles = oc::textTileBase();
    // A 4-bit tile takes 32 bytes, four to a row, and the low half of a byte is the left pixel. So
    // 0x03 sets only the leftmost pixel of each row, and in map column 20 that is x = 160.
    for (int y = 0; y < 8; ++y) tiles[1 * 32 + y * 4] = 0x03;  // tile 1: a line in colour 3 at x 0
    for (int row = 0; row < 20; ++row) map[row * 32 + 20] = static_cast<uint16_t>(1 | 13 << 12);

    lb::Label labels[4] = {};
    const char* english = drune::translations::getText(txtSccTopScore, 0);
    lb::init(&labels[0], 0, 16, 4, 8, english, &SmallFont, 1, 2, 0, false);
    lb::alignLeft(&labels[0], 160);
    lb::init(&labels[1], 0, 40, 4, 8, english, &SmallFont, 1, 2, 0, false);
    lb::alignRight(&labels[1], 160);
    lb::init(&labels[2], 0, 64, 4, 8, english, &SmallFont, 1, 2, 0, false);
    lb::alignCenter(&labels[2], 160);
    // Arabic: the formatted number in reading order; the right-to-left label
    // lays it down so that it reads in order.
    char arabic[64];
    // 6 is the language number of Arabic, passed directly so that the current language plays no
    // part.
    korri::posprintf::format(arabic, sizeof arabic, drune::translations::getText(txtMinesweeperBestTime, 6), 1234);
    lb::init(&labels[3], 0, 96, 4, 8, arabic, &SmallFont, 1, 2, 0, true);
    lb::alignRight(&labels[3], 160);
    for (auto& l : labels) lb::draw(&l);
    expectGolden("labels_alignments");
    // Destroyed only after the picture is taken, because shoot still has to show what draw set up.
    for (auto& l : labels) lb::destroy(&l);
}

TEST_F(TextScreens, OverlayLayerWithMarkupAndNameTag) {
    uint16_t* map = screenMap();
    // A plain box: tile 1 filled with colour 3 everywhere it is shown.
    uint8_t* tiles = oc::textTileBase();
    // Each byte 0x33 is two pixels of colour 3, so the 32 bytes fill all 64 pixels of tile 1.
    std::memset(tiles + 32, 0x33, 32);
    // Rows 13 to 21 and columns 1 to 31 cover x 8 to 255 and y 104 to 175, which encloses the main
    // text's rectangle.
    for (int row = 13; row < 22; ++row)
        for (int col = 1; col < 32; ++col) map[row * 32 + col] = static_cast<uint16_t>(1 | 13 << 12);
    static uint8_t graphicTiles[2 * 32];
    std::memset(graphicTiles + 32, 0x33, 32);
    static uint16_t graphicMap[32 * 32];
    for (auto& e : graphicMap) e = 1;
    // Name tag above the box, then the main text inside it.
    for (int col = 2; col < 14; ++col) map[11 * 32 + col] = static_cast<uint16_t>(1 | 13 << 12);
    // Text tiles start at 100, clear of the box's tile 1. The returned number is where the main
    // text starts, so the two layers don't overwrite each other's tiles.
    int next = oc::initSmallText(100, graphicTiles, graphicMap, {20, 88, 108, 95}, map);
    oc::refreshNametagTiles(24, 0);
    tte_set_ink(6);
    tte_set_shadow(2);
    tte_write(drune::translations::getText(txtFrCrox, 0));
    next = oc::initMainText(next, graphicTiles, graphicMap, {14, 108, 250, 172}, map);
    // ci sets the ink and cs the shadow. Colour 6 is the green and 14 with 15 the pink pair of
    // bank 13; each group is followed by a return to 1 and 2.
    tte_write("Found #{ci:6;cs:2}three gears#{ci:1;cs:2} and a #{ci:14;cs:15}shiny key#{ci:1;cs:2}.\n");
    tte_write(drune::translations::getText(txtMinesweeperWin, 0));
    tte_write("\n\tTabbed: 24 px stops.");
    expectGolden("overlay_markup_nametag");
}

TEST_F(TextScreens, KeyTokenGetsItsIconOverTheGap) {
    namespace ub = systems::uibuttons;
    block->services.getGamepad = noGamepad;
    // Default bindings for every player keep the key shown in the picture fixed.
    for (int p = 0; p < gameinput::kPlayers; ++p) gameinput::controls[p] = gameinput::defaultControls[p];
    korri::graphics::clearPalUsages();
    // The queue starts empty so that the count of 1 checked below comes from this text alone.
    ub::iconCount = 0;
    reacquireUiButtonResources();
    uint16_t* map = screenMap();
    uint8_t* tiles = oc::textTileBase();
    std::memset(tiles + 32, 0x33, 32);
    for (int row = 9; row < 14; ++row)
        for (int col = 2; col < 30; ++col) map[row * 32 + col] = static_cast<uint16_t>(1 | 13 << 12);
    static uint8_t graphicTiles[2 * 32];
    static uint16_t graphicMap[32 * 32];
    const oc::PixelRect rect{24, 76, 232, 108};
    oc::initMainText(200, graphicTiles, graphicMap, rect, map);
    // The token is written as four spaces, leaving a gap in the line, and its key and place are
    // kept in gamekeysToDraw for the loop below.
    ub::writeTextPopulateGamekeysToDraw(drune::translations::getText(txtQuitTip, 0), "    ");
    // Tile units times 8 give pixels again. The top edge, 76, is not a multiple of 8, so icons are
    // placed from the tile grid and not from the rectangle itself.
    const auto origin = oc::tileRectOf(rect);
    for (const auto& k : ub::gamekeysToDraw)
        ub::drawGamekeyIcon(static_cast<gameinput::GameKey>(k.key), origin.x1 * 8 + k.x, origin.y1 * 8 + k.y - 3, 0, 0);
    ASSERT_EQ(ub::iconCount, 1);
    ub::drawQueuedIcons();
    expectGolden("key_token_icon");
}
