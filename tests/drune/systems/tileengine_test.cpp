#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "engine_fixture.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "synthetic_level.h"

namespace {

namespace te = drune::systems::tileengine;
namespace cam = drune::systems::camera;
using drune::types::Vec2i;
using camtest::kMapSize;
using camtest::kStartTid;
using camtest::Level;

class TileEngine : public camtest::EngineTest {
protected:
    Level level;

    void SetUp() override {
        EngineTest::SetUp();
        openTileEngineSys(kMapSize, kMapSize, level.tiles.data(), level.map.data(), level.palette.data(), 512,
                          kStartTid);
        // Fixed tiles are kept in video memory by another module.
        std::memcpy(korriGetTileMem() + 32, level.fixedTiles.data() + 32, (kStartTid - 1) * 32);
    }

    // Places the window afresh (a reset stream, then populate).
    void place(int32_t x, int32_t y) {
        cam::cameraOffset = {x, y};
        te::redraw();
    }
    // A frame: the camera has moved, the engine updates and draws.
    static void moveTo(int32_t x, int32_t y) {
        cam::cameraOffset = {x, y};
        te::update();
        te::draw();
    }

    // What background 2 shows at a screen pixel, read the way the display does:
    // scroll registers, 64 x 64 screen map, 4-bit tiles in character block 0.
    int shownPixel(int px, int py) {
        const int sx = (host.mem().reg16(hw::reg::BG2HOFS) + px) & 511;
        const int sy = (host.mem().reg16(hw::reg::BG2VOFS) + py) & 511;
        const uint16_t e = te::screenEntry(sx >> 3, sy >> 3);
        const uint8_t* data = korriGetTileMem() + 32 * (e & 0x3FF);
        return Level::tilePixel(data, sx & 7, sy & 7, e >> 10 & 1, e >> 11 & 1, e >> 12);
    }

    // Empty when the screen equals the map region under cameraOffset.
    std::string pictureMismatch() {
        const Vec2i o = cam::cameraOffset;
        for (int py = 0; py < 180; ++py)
            for (int px = 0; px < 320; ++px) {
                const int want = level.expectedPixel(int64_t{o.x} + px, int64_t{o.y} + py);
                const int got = shownPixel(px, py);
                if (want != got)
                    return "pixel " + std::to_string(px) + "," + std::to_string(py) + " at offset " +
                           std::to_string(o.x) + "," + std::to_string(o.y) + ": want " + std::to_string(want) +
                           " got " + std::to_string(got);
            }
        return {};
    }

    // Every used slot is counted once per window entry that shows it; the
    // rest are on the free list; both tables agree.
    std::string countsMismatch() {
        std::vector<int> shown(te::kSlotCount, 0);
        const Vec2i tl = te::oldTileScroll;
        for (int64_t r = tl.y; r < tl.y + te::kWindowRows; ++r)
            for (int64_t c = tl.x; c < tl.x + te::kWindowColumns; ++c) {
                const int tile = te::screenEntry(c, r) & 0x3FF;
                if (tile >= te::startTid) ++shown[static_cast<size_t>(tile - te::startTid)];
            }
        std::vector<bool> free(te::kSlotCount, false);
        int freeCount = 0;
        for (int64_t s = te::freeHead; s != te::kFreeEnd; s = te::vramRefCount[s]) {
            if (s < 0 || s >= te::kSlotCount || free[static_cast<size_t>(s)]) return "free list broken";
            free[static_cast<size_t>(s)] = true;
            ++freeCount;
        }
        for (int s = 0; s < te::kSlotCount; ++s) {
            if (free[static_cast<size_t>(s)]) {
                if (te::vramToRom[s] != te::kNone || shown[static_cast<size_t>(s)] != 0)
                    return "free slot " + std::to_string(s) + " in use";
                continue;
            }
            if (te::vramToRom[s] == te::kNone) return "slot " + std::to_string(s) + " neither used nor free";
            if (te::romToVram[te::vramToRom[s]] != s) return "tables disagree at slot " + std::to_string(s);
            if (te::vramRefCount[s] != shown[static_cast<size_t>(s)])
                return "slot " + std::to_string(s) + " counted " + std::to_string(te::vramRefCount[s]) + ", shown " +
                       std::to_string(shown[static_cast<size_t>(s)]);
        }
        (void)freeCount;
        return {};
    }

    static int freeSlots() {
        int n = 0;
        for (int64_t s = te::freeHead; s != te::kFreeEnd && n <= te::kSlotCount; s = te::vramRefCount[s]) ++n;
        return n;
    }
};

TEST_F(TileEngine, OpeningPreparesBackgroundTwo) {
    EXPECT_EQ(host.mem().reg16(hw::reg::BG2CNT), 0xC002);
    EXPECT_EQ(drune::scenes::display & 0x0400, 0x0400);
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[255], level.palette[255]);
    EXPECT_EQ(freeSlots(), te::kSlotCount);
    EXPECT_EQ(te::xShift, 8);
}

TEST_F(TileEngine, RandomScrollPathsShowTheMapAndKeepExactCounts) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        int32_t x = uniform(-3000, 3000), y = uniform(-3000, 3000);
        place(x, y);
        ASSERT_EQ(pictureMismatch(), "");
        for (int step = 0; step < 120; ++step) {
            if (uniform(0, 9) == 0) {  // a jump anywhere, also far past the map's edge
                x = uniform(-5000, 5000);
                y = uniform(-5000, 5000);
            } else {  // a move that streams (up to 5 cells and 4 rows, or a little more)
                x += uniform(-44, 44);
                y += uniform(-36, 36);
            }
            moveTo(x, y);
            ASSERT_EQ(pictureMismatch(), "") << "seed " << seed << " step " << step;
            ASSERT_EQ(countsMismatch(), "") << "seed " << seed << " step " << step;
        }
    }
    drune::systems::tileengine::tileEngineSys->procs->close(te::tileEngineSys);
    EXPECT_EQ(freeSlots(), te::kSlotCount);
    for (uint16_t s : te::vramToRom) ASSERT_EQ(s, te::kNone);
}

TEST_F(TileEngine, BigJumpsResetInTheUpdateSmallOnesStreamInTheDraw) {
    struct Case {
        int dx, dy;  // cells
        bool reset;
    };
    const Case cases[] = {{6, 0, true}, {5, 0, false}, {-6, 0, true}, {0, 8, true}, {0, -7, false},
                          {2, 5, true}, {2, 4, false}, {-2, -4, false}};
    for (const Case& c : cases) {
        place(800, 800);
        cam::cameraOffset = {800 + c.dx * 8, 800 + c.dy * 8};
        te::update();
        const Vec2i expectedAfterUpdate = c.reset ? Vec2i{100 + c.dx, 100 + c.dy} : Vec2i{100, 100};
        EXPECT_EQ(te::oldTileScroll, expectedAfterUpdate) << c.dx << "," << c.dy;
        te::draw();
        EXPECT_EQ(pictureMismatch(), "");
        te::redraw();
    }
}

TEST_F(TileEngine, ATileLeavingAndEnteringInOneStepKeepsItsSlot) {
    constexpr uint32_t kOnly = kStartTid + 850;  // used nowhere else in the map
    for (int r = 0; r < 30; ++r) {
        level.cell(10, 10 + r) = kOnly;
        level.cell(10 + 41, 10 + r) = kOnly;
    }
    place(80, 80);
    const uint16_t slot = te::romToVram[kOnly - kStartTid];
    ASSERT_NE(slot, te::kNone);
    EXPECT_EQ(te::vramRefCount[slot], 24);
    uint8_t* data = korriGetTileMem() + 32 * (kStartTid + slot);
    data[0] ^= 0xFF;  // a copy would undo this
    moveTo(88, 80);
    EXPECT_EQ(te::romToVram[kOnly - kStartTid], slot);
    EXPECT_EQ(te::vramRefCount[slot], 24);
    EXPECT_EQ(data[0], static_cast<uint8_t>(level.tiles[850 * 32] ^ 0xFF));
    EXPECT_EQ(countsMismatch(), "");
}

TEST_F(TileEngine, FixedTilesNeverTouchTheStream) {
    std::fill(level.map.begin(), level.map.end(), 5u | 0x40000000u);
    place(-123, 456);
    moveTo(-100, 470);
    EXPECT_EQ(freeSlots(), te::kSlotCount);
    EXPECT_EQ(te::freeHead, 0);
    EXPECT_EQ(te::screenEntry(-100 >> 3, 470 >> 3), 5 | 0x4000);  // cell bit 30: palette bank 4
    EXPECT_EQ(pictureMismatch(), "");
}

TEST_F(TileEngine, ResumeRebuildsTheWindowFromAnEmptyStream) {
    place(1000, 200);
    te::tileEngineSys->procs->suspend(te::tileEngineSys);
    EXPECT_EQ(freeSlots(), te::kSlotCount);
    // A sub-scene used video memory and the palette for something else.
    std::memset(korriGetTileMem() + 32 * kStartTid, 0x33, 32 * 1000);
    korri::kit::pal_manager::colorBuf[7] = 0;
    te::tileEngineSys->procs->resume(te::tileEngineSys);
    EXPECT_EQ(pictureMismatch(), "");
    EXPECT_EQ(countsMismatch(), "");
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[7], level.palette[7]);
}

TEST_F(TileEngine, TooManyTilesOrTilesBeyondTheTableAreDrawnBlankAndLoggedOnce) {
    // With the stream starting at tile 100, 924 slots fit the 10-bit tile
    // field; a window of 984 different tiles needs more.
    constexpr uint32_t kFirst = 100;
    te::tileEngineSys->procs->close(te::tileEngineSys);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 41; ++x) level.cell(x, y) = kFirst + static_cast<uint32_t>(y * 41 + x);
    level.cell(60, 60) = 0xFFFF;  // beyond the tile table
    level.cell(61, 60) = kFirst + 8192;
    openTileEngineSys(kMapSize, kMapSize, level.tiles.data(), level.map.data(), level.palette.data(), 512, kFirst);
    place(0, 0);
    EXPECT_EQ(te::freeHead, te::kSlotCount - kFirst);  // every slot that fits is used, none beyond
    EXPECT_EQ(te::screenEntry(39, 23) & 0x3FF, 0);    // among the last loaded: blank
    EXPECT_EQ(te::screenEntry(0, 0) & 0x3FF, kFirst);
    EXPECT_EQ(countsMismatch(), "");
    auto logged = [&](const char* text) {
        return std::count_if(host.logs.begin(), host.logs.end(),
                             [&](const std::string& l) { return l.find(text) != l.npos; });
    };
    EXPECT_EQ(logged("out of video-memory"), 1);

    moveTo(8, 0);  // streams one column: still full
    EXPECT_EQ(countsMismatch(), "");
    moveTo(60 * 8 - 8, 60 * 8 - 8);  // a jump: reset, then the far region
    EXPECT_EQ(te::screenEntry(60, 60) & 0x3FF, 0);
    EXPECT_EQ(te::screenEntry(61, 60) & 0x3FF, 0);
    EXPECT_EQ(countsMismatch(), "");
    for (int i = 0; i < 5; ++i) moveTo(60 * 8 - 8 + i * 8, 60 * 8 - 8 + i * 4);
    EXPECT_EQ(countsMismatch(), "");
    EXPECT_EQ(logged("out of video-memory"), 1);
    EXPECT_EQ(logged("beyond the tile table"), 1);
}

}  // namespace
