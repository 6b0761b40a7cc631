// The splash pool (five at most, each gone with its last frame) and the
// water visual: sky-and-sea parallax above the water, the tile layer's sway
// under it, the still horizon and the per-line transfer asked for each
// vertical blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/visuals.h"
#include "korri/block.h"
#include "korri/platform.h"
#include "korri/kit/obj_tile_manager.h"
#include "pond_fixture.h"
#include "korri/backgrounds/bgdata.h"
#include "minigames/fishinggame/fishing_map.h"
#include "systems/visuals/vis_fishing.h"

namespace fishingtest {
namespace {

namespace fx = fishing::fishing_fx;
namespace water = systems::visuals::vis_fishing;
namespace visuals = drune::systems::visuals;
namespace camera = drune::systems::camera;
namespace tiles = korri::kit::obj_tile_manager;

using Splashes = Pond;

// Counts the nonzero entries of the tile map. The test compares a count from before with one from
// after, so tiles already held by something else cancel out.
int tilesInUse() { return static_cast<int>(std::count_if(tiles::objTiles, tiles::objTiles + tiles::kObjTileCount, [](uint8_t m) { return m != 0; })); }

// The pool is filled past its limit on purpose, three big splashes and then three small, so the
// one turned away is the last small one. The tile count proves that the dropped splash took no
// tiles and that finished splashes give theirs back.
TEST_F(Splashes, ASixthSplashIsDroppedAndEachGoesWithItsLastFrame) {
    const int before = tilesInUse();
    for (int i = 0; i < 3; ++i) fx::createBigSplash({px(100), px(100)}, 2);
    for (int i = 0; i < 3; ++i) fx::createSmallSplash({px(100), px(100)}, 0);
    EXPECT_EQ(fx::splashes->count, 5);
    // Three big splashes at 32 tiles and two small at 8 make 112; a leak from the dropped sixth
    // would show as 120.
    EXPECT_EQ(tilesInUse() - before, 3 * 32 + 2 * 8);
    // The small ones last 3 + 2 x 5 + 3 frames of 1 + duration updates; the
    // big ones ten frames of four.
    int frames = 0;
    // The limit of 100 ends the loop if a splash never finishes; the frame count below then fails
    // instead of the test hanging.
    while (fx::splashes->count > 0 && frames < 100) {
        fx::updateFishingFXModule();
        fx::drawFishingFXModule();
        ++frames;
    }
    EXPECT_EQ(fx::splashes->count, 0);
    // The big splashes decide the length: 10 frames of 4 updates are 40, while the small ones at
    // duration 0 are done after 16.
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(tilesInUse(), before);
}

// Drives the visual by hand through its system's procs, without a scene. A test sets the camera,
// calls frame() and then reads the registers or one of the two line tables.
class Water : public Pond {
protected:
    void SetUp() override {
        Pond::SetUp();
        openVis_fishing_sys();
        // The x of 100 is the base the sway test subtracts from its table entries; frame()
        // replaces only the y.
        camera::cameraOffset = {100, 60};
    }
    // One frame of the visual: its update, its draw, then the vertical
    // blank's request.
    void frame(int32_t cameraY) {
        camera::cameraOffset.y = cameraY;
        sys()->procs->update(sys());
        sys()->procs->draw(sys());
        // This pointer is null once the visual is suspended or closed, so frame() may only run
        // while the visual is active.
        visuals::vblank();
    }
    static drune::systems::System* sys() { return water::state.vis_fishing_sys; }
    // The low bit of the index picks the table the transfer reads from. The other one, found by
    // flipping that bit, holds the lines the latest frame worked out.
    static const uint16_t* sentTable() { return visuals::hofsTables[visuals::hofsTableIndex & 1]; }
    static const uint16_t* filledTable() { return visuals::hofsTables[(visuals::hofsTableIndex & 1) ^ 1]; }
};

// Checks both sides of the switch between the layers, then goes back up to 60 to show that it
// works in both directions. Above the switch BG3 scrolls down by the camera's y less 26, so 154
// gives 128 and 60 gives 34; from 155 on it takes the camera's y unchanged.
TEST_F(Water, AtHeight154TheSkyScrollsAndAt155TheTileLayerSways) {
    ASSERT_NE(sys(), nullptr);
    EXPECT_EQ(visuals::vblank, water::hdmaRequest);
    struct Case {
        int32_t cameraY;
        uint32_t target;
        uint16_t bg3Vofs;
    } cases[] = {{154, hw::reg::BG3HOFS, 154 - 26}, {155, hw::reg::BG2HOFS, 155}, {60, hw::reg::BG3HOFS, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraY);
        frame(c.cameraY);
        const hw::DmaChannel& dma = korriMem()->dma(3);
        EXPECT_EQ(dma.control, 0xA240);
        EXPECT_EQ(dma.count, 1);
        EXPECT_EQ(dma.destination, reinterpret_cast<uint64_t>(&korriMem()->reg16(c.target)));
        EXPECT_EQ(dma.source, reinterpret_cast<uint64_t>(sentTable()));
        EXPECT_EQ(korri::reg16(hw::reg::BG3VOFS), c.bg3Vofs);
        EXPECT_EQ(korri::reg16(c.target), sentTable()[0]);
    }
}

TEST_F(Water, UnderWaterBg3KeepsItsLastScrollAndOnlyLinesBelowTheSurfaceSway) {
    // One frame above the water leaves a sky offset in BG3HOFS, which the frames under water must
    // not overwrite.
    frame(150);
    const uint16_t bg3 = korri::reg16(hw::reg::BG3HOFS);
    for (int32_t y : {200, 240, 300, 600}) {
        for (int i = 0; i < 20; ++i) {
            frame(y);
            const uint16_t* t = filledTable();
            // The surface lies at map row 275, so n is the number of screen lines above it: 75 for
            // a camera at 200, 35 at 240, and 0 at 300 and 600, where the difference is negative
            // and the whole screen sways.
            const int n = std::clamp(275 - y, 0, 180);
            std::set<int> sway;
            for (int line = 0; line < 180; ++line) {
                // The entry is unsigned, so it is read as signed before the camera's x of 100
                // comes off; what remains is the sway alone, in pixels.
                const int d = static_cast<int16_t>(t[line]) - 100;
                if (line < n) {
                    ASSERT_EQ(d, 0) << y << " line " << line;
                }
                ASSERT_LE(std::abs(d), 3);
                if (line >= n) sway.insert(d);
            }
            // At least three different offsets must occur within one frame, so shifting all the
            // lines by the same amount would not pass.
            EXPECT_GT(sway.size(), 2u);
        }
        EXPECT_EQ(korri::reg16(hw::reg::BG3HOFS), bg3);
    }
}

TEST_F(Water, TheHorizonBandNeverScrollsWhileTheBandsAroundItDo) {
    const int32_t camY = 80 - 26;
    std::set<uint16_t> clouds, sea;
    for (int i = 0; i < 300; ++i) {
        camera::cameraOffset.x = 100 + i;
        frame(80);
        const uint16_t* t = filledTable();
        for (int line = 123 - camY; line < 129 - camY; ++line) ASSERT_EQ(t[line], 0) << line;
        clouds.insert(t[0]);
        sea.insert(t[150 - camY]);
    }
    EXPECT_GT(clouds.size(), 10u);
    EXPECT_GT(sea.size(), 10u);
}

TEST_F(Water, ShimmerLinesAndBandsTakeTheirOwnOffsets) {
    camera::cameraOffset.x = 0;
    for (int i = 0; i < 37; ++i) frame(76);  // camY 50
    const uint16_t* t = filledTable();
    const water::State& s = water::state;
    // The offsets are kept in 1/256 pixel and the shift rounds down: -629 becomes -3, stored as
    // 65533 in the unsigned table.
    const auto at = [](int32_t v) { return static_cast<uint16_t>(v >> 8); };
    EXPECT_EQ(t[0], at(s.upperCloudOffset));
    EXPECT_EQ(t[63 - 50 - 1], at(s.upperCloudOffset));
    EXPECT_EQ(t[63 - 50], at(s.lowerCloudOffset));
    EXPECT_EQ(t[130 - 50], at(s.oceanWave1Offset));
    EXPECT_EQ(t[133 - 50], at(s.oceanWave1Sub1Offset));
    EXPECT_EQ(t[135 - 50], at(s.oceanWave1Sub2Offset));
    EXPECT_EQ(t[139 - 50], at(s.oceanWave2Offset));
    EXPECT_EQ(t[142 - 50], at(s.oceanWave2Sub1Offset));
    EXPECT_EQ(t[144 - 50], at(s.oceanWave2Sub2Offset));
    EXPECT_EQ(t[179], at(s.oceanWave3Offset));
    // Each update moves the upper clouds by -17 and the lower by -25, so 37 frames give -629 and
    // -925.
    EXPECT_EQ(s.upperCloudOffset, -17 * 37);
    EXPECT_EQ(s.lowerCloudOffset, -25 * 37);
}

TEST_F(Water, SuspendTakesTheRequestAwayAndResumeBringsItBack) {
    sys()->procs->suspend(sys());
    EXPECT_EQ(visuals::vblank, nullptr);
    sys()->procs->resume(sys());
    EXPECT_EQ(visuals::vblank, water::hdmaRequest);
    // Closing also clears the stored system, so sys() is null from here on and nothing more may be
    // called through it.
    sys()->procs->close(sys());
    EXPECT_EQ(visuals::vblank, nullptr);
    EXPECT_EQ(water::state.vis_fishing_sys, nullptr);
}

// The fishing map as the tile engine reads it: clear where the sky shows,
// drawn from the water's surface down, every drawn cell one of the map's
// own tiles in its one bank.
TEST(FishingMap, ClearSkyAboveTheBasinAndTheMapsOwnTilesBelow) {
    namespace map = fishing::fishing_map;
    const uint32_t* cells = map::cellMap();
    const int64_t tiles = korri::backgrounds::staticBgData[map::kBasinPicture].tileLength / 8;
    // Turns a pixel position into a cell of 8 by 8 pixels, rounding down: (130, 100) is column 16
    // of row 12.
    const auto at = [&](int32_t x, int32_t y) { return cells[(y / 8) * map::kWidth + x / 8]; };
    for (int32_t x = 130; x < 330; x += 8) {
        EXPECT_EQ(at(x, 100), 0u) << x;          // the sky over the pier
        EXPECT_NE(at(x, 160), 0u) << x;          // the planks
        EXPECT_NE(at(x, 300), 0u) << x;          // the water
    }
    // Rows above 160 are replaced by 160, so the shore is only required to be drawn from there
    // down to the map's last rows.
    for (int32_t y = 0; y < 1024; y += 8) EXPECT_NE(at(40, y < 160 ? 160 : y), 0u) << y;  // the west shore
    for (int64_t i = 0; i < map::kWidth * map::kHeight; ++i) {
        if (!cells[i]) continue;
        const int64_t tile = cells[i] & 0xFFFF;
        // Both bounds are strict: a drawn cell may not use kFirstTile itself, and the highest tile
        // allowed is kFirstTile + tiles - 1.
        ASSERT_GT(tile, map::kFirstTile);
        ASSERT_LT(tile, map::kFirstTile + tiles);
        ASSERT_EQ(cells[i] >> 28, 0u);  // bank 0
    }
}

}  // namespace
}  // namespace fishingtest
