// The level effects the story opens: the beam burst's window tables, blend
// ramp and line hooks; the lightning's flash cycle and positions; the core
// beast's fades, its shard lit by the flashes and its eye's threshold.
#include <gtest/gtest.h>

#include <algorithm>

#include "abi/velmo_abi.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "game_test.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/irq.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "systems/beamburst.h"
#include "systems/croxcocorebeast.h"
#include "systems/lightningeffect.h"
#include "wendle/main.h"
#include "wendle/savedata.h"

#include <string>

namespace {

namespace bb = systems::beamburst;
namespace le = systems::lightningeffect;
namespace cb = systems::croxcocorebeast;
namespace reg = hw::reg;

class LevelFxTest : public test::GameTest {};

uint16_t left(uint32_t row) { return static_cast<uint16_t>(row); }
uint16_t right(uint32_t row) { return static_cast<uint16_t>(row >> 16); }

// ---- beam burst

struct BeamCase {
    const char* what;
    int32_t ox, oy;
    int32_t sizes[4];
    int64_t ofs[4];  // as the sway leaves them at t = 0
    int line;
    uint16_t win0Left, win0Right, win1Left, win1Right;
};

TEST_F(LevelFxTest, BeamWindowsNarrowFromTheirEdgeToTheOrigin) {
    openBeamburstSys();
    const BeamCase cases[] = {
        // Upper beams on line 0: k = 91 / 90 of the way from the origin to the edge offset.
        {"top line, centre origin", 160, 90, {2304, 3072, 0, 0}, {20, 180, 50, 200}, 0, 9, 28, 168, 193},
        // Line 89 (k = 2/90): near the origin, a pixel or two wide.
        {"just above the origin", 160, 90, {2304, 3072, 0, 0}, {20, 180, 50, 200}, 89, 156, 157, 160, 161},
        // The lower beams: line 90 is the first below (k = 1/90), line 179 the bottom edge (k = 1).
        {"first line below", 160, 90, {0, 0, 2048, 3328}, {20, 180, 50, 200}, 90, 158, 159, 160, 161},
        {"bottom line", 160, 90, {0, 0, 2048, 3328}, {20, 180, 50, 200}, 179, 43, 58, 187, 212},
        // Origin on the top line: no upper beams, line 0 is the first lower line (k = 1/180).
        {"origin on the top line", 160, 0, {9999, 9999, 2560, 2560}, {0, 300, 50, 200}, 0, 159, 160, 160, 161},
        {"origin on the top line, bottom", 160, 0, {9999, 9999, 2560, 2560}, {0, 300, 50, 200}, 179, 41, 60, 190,
         209},
        // A beam under a pixel wide: right = centre, a one-pixel sliver.
        {"sub-pixel beam", 100, 90, {128, 255, 0, 0}, {100, 40, 0, 0}, 0, 100, 100, 39, 39},
        // Beams reaching past the edges are cut at 0 and 319, not wrapped.
        {"clamped at the edges", 300, 90, {0, 0, 20 << 8, 60 << 8}, {0, 0, -30, 330}, 179, 0, 0, 270, 319},
        // An origin off the screen is clamped to it.
        {"origin clamped", 999, 500, {0, 0, 256, 256}, {0, 0, 319, 319}, 179, 318, 319, 318, 319},
    };
    auto* sys = bb::beamburstSys;
    for (const BeamCase& c : cases) {
        SCOPED_TRACE(c.what);
        bb::beamburstOrigin[0] = c.ox;
        bb::beamburstOrigin[1] = c.oy;
        std::copy(std::begin(c.sizes), std::end(c.sizes), bb::beamburstSizes);
        std::copy(std::begin(c.ofs), std::end(c.ofs), bb::beamburstOfs);
        bb::buildTables(sys);
        EXPECT_EQ(left(sys->win0[c.line]), c.win0Left);
        EXPECT_EQ(right(sys->win0[c.line]), c.win0Right);
        EXPECT_EQ(left(sys->win1[c.line]), c.win1Left);
        EXPECT_EQ(right(sys->win1[c.line]), c.win1Right);
    }
    // With the origin on the top line every line carries the lower beams.
    bb::beamburstOrigin[0] = 160;
    bb::beamburstOrigin[1] = 0;
    bb::beamburstSizes[2] = bb::beamburstSizes[3] = 0;
    bb::beamburstOfs[2] = 10;
    bb::beamburstOfs[3] = 310;
    bb::buildTables(sys);
    for (int y = 1; y < bb::kLines; ++y) {
        EXPECT_LE(left(sys->win0[y]), left(sys->win0[y - 1]));  // beam 2 heads left, beam 3 right
        EXPECT_GE(left(sys->win1[y]), left(sys->win1[y - 1]));
    }
}

TEST_F(LevelFxTest, BeamSizesEaseAndOffsetsSway) {
    openBeamburstSys();
    bb::beamburstTargetSizes[0] = 2304;
    drune::systems::updateSystems();
    EXPECT_EQ(bb::beamburstSizes[0], 144);  // 1/16 of the way
    int64_t lo = 1000, hi = -1000;
    for (int i = 0; i < 2000; ++i) {
        drune::systems::updateSystems();
        lo = std::min(lo, bb::beamburstOfs[0]);
        hi = std::max(hi, bb::beamburstOfs[0]);
    }
    EXPECT_EQ(bb::beamburstSizes[0], 2304 - 15);  // the shift stops short of the target by less than 16
    EXPECT_EQ(lo, 10);  // 20, swaying by up to 10 pixels
    EXPECT_EQ(hi, 30);
}

TEST_F(LevelFxTest, TheColourPlaneFadesInToHalfThenFull) {
    savedata::opts.flashing = 1;
    openBeamburstSys();
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[209], 0x7FFF);
    EXPECT_EQ(korri::reg16(reg::BG0CNT), 0x040A);
    EXPECT_EQ(korri::reg16(reg::BLDALPHA), 0x1000);
    const std::pair<int, uint16_t> steps[] = {{1, 0x1000}, {31, 0x0907}, {32, 0x0808}, {96, 0x040C}, {160, 0x0010},
                                              {400, 0x0010}};
    int drawn = 0;
    for (const auto& [frames, blend] : steps) {
        SCOPED_TRACE(frames);
        for (; drawn < frames; ++drawn) drune::systems::drawSystems();
        EXPECT_EQ(korri::reg16(reg::BLDCNT), 0x3F41);
        EXPECT_EQ(korri::reg16(reg::BLDALPHA), blend);
    }
    bb::close();
    savedata::opts.flashing = 0;
    openBeamburstSys();
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[209], 0x7FFB);
}

TEST_F(LevelFxTest, TheLineHooksFeedTheTablesToTheWindows) {
    openBeamburstSys();
    auto* sys = bb::beamburstSys;
    for (int y = 0; y < bb::kLines; ++y) {
        sys->win0[y] = static_cast<uint32_t>(y) | 300u << 16;
        sys->win1[y] = static_cast<uint32_t>(y + 1) | 301u << 16;
    }
    ASSERT_NE(customVBlank, nullptr);
    customVBlank();
    EXPECT_TRUE(drune::scenes::display & (1u << 13));
    EXPECT_TRUE(drune::scenes::display & (1u << 14));
    EXPECT_EQ(korri::reg16(reg::WININ), 0x3F3F);
    EXPECT_EQ(korri::reg16(reg::WINOUT), 0x3E);
    EXPECT_EQ(korri::reg16(reg::WIN0L), 0);
    EXPECT_EQ(korri::reg16(reg::WIN1L), 1);
    EXPECT_EQ(korri::reg16(reg::WIN0T), 0);
    EXPECT_EQ(korri::reg16(reg::WIN0B), 179);
    EXPECT_EQ(korri::reg16(reg::WIN1B), 179);
    korri::reg16(reg::VCOUNT) = 41;
    korri::irq::dispatch(korri::irq::iiHBlank);
    EXPECT_EQ(korri::reg16(reg::WIN0L), 42);
    EXPECT_EQ(korri::reg16(reg::WIN0R), 300);
    EXPECT_EQ(korri::reg16(reg::WIN1L), 43);
    korri::reg16(reg::VCOUNT) = 179;  // after the last line: nothing
    korri::irq::dispatch(korri::irq::iiHBlank);
    EXPECT_EQ(korri::reg16(reg::WIN0L), 42);

    bb::close();
    EXPECT_EQ(customVBlank, nullptr);
    EXPECT_EQ(korri::reg16(reg::IE) & 2, 0);
    korri::reg16(reg::VCOUNT) = 10;
    korri::irq::dispatch(korri::irq::iiHBlank);
    EXPECT_EQ(korri::reg16(reg::WIN0L), 42);
    EXPECT_FALSE(drune::scenes::display & (3u << 13));
    EXPECT_EQ(bb::beamburstSys, nullptr);
}

// ---- lightning

TEST_F(LevelFxTest, TheFlashShowsOnThreeFramesOfSixAndMovesEachCycle) {
    EXPECT_EQ(le::getLightningAlpha(false), 0u);
    EXPECT_EQ(le::getLightningAlpha(true), 0u);
    openLightningEffectSys();
    const auto* sys = le::lightningEffectSys;
    EXPECT_EQ(sys->order, 190);
    EXPECT_FALSE(sys->flags & drune::systems::sfPausable);
    EXPECT_EQ(korri::reg16(reg::BG1CNT), 0x1A05);
    std::string shown, alphas, xs;
    for (int frame = 0; frame < 19; ++frame) {
        drune::systems::drawSystems();
        const bool on = drune::scenes::display & (1u << 9);
        shown += on ? '#' : '.';
        alphas += std::to_string(le::getLightningAlpha(false)) + "/" + std::to_string(le::getLightningAlpha(true)) + " ";
        if (on) { EXPECT_EQ(korri::reg16(reg::BLDALPHA), sys->frame < 2 ? 0x1010 : 0x1008); }
        EXPECT_EQ(korri::reg16(reg::BLDCNT), 0x3D42);
        EXPECT_EQ(static_cast<int16_t>(korri::reg16(reg::BG1HOFS)), -(sys->x + sys->jitterX));
        EXPECT_EQ(static_cast<int16_t>(korri::reg16(reg::BG1VOFS)), -(sys->y + sys->jitterY));
        EXPECT_LE(std::abs(sys->jitterX), 1);
        EXPECT_LE(std::abs(sys->jitterY), 1);
        if (frame % 6 == 0) xs += std::to_string(sys->x) + " ";
        drune::systems::updateSystems();
    }
    EXPECT_EQ(shown, "###...###...###...#");
    EXPECT_EQ(alphas.substr(0, 36), "16/16 16/8 8/0 0/0 0/0 0/16 16/16 16");
    EXPECT_EQ(xs, "-140 -190 -350 -140 ");
    le::close();
    EXPECT_EQ(le::getLightningAlpha(false), 0u);
}

TEST_F(LevelFxTest, TheLightningKeepsItsPlaceThroughASuspend) {
    openLightningEffectSys();
    for (int i = 0; i < 7; ++i) drune::systems::updateSystems();  // second position, frame 1
    drune::systems::suspendSystems();
    drune::systems::resumeSystems();
    const auto* sys = le::lightningEffectSys;
    EXPECT_EQ(sys->positionIndex, 1u);
    EXPECT_EQ(sys->frame, 1u);
    EXPECT_EQ(sys->x, -190);
    EXPECT_EQ(sys->y, -100);
}

// ---- core beast

namespace gfx = korri::graphics;

const uint16_t* coloursOf(uint16_t id) { return gfx::paletteColours(gfx::staticGfxData[id]); }

TEST_F(LevelFxTest, FadesMoveByFourAFrame) {
    openCroxcoCoreBeastSys();
    auto* sys = cb::croxcoCoreBeastSys;
    EXPECT_EQ(sys->order, 189);
    cb::setCoreBeastFadeTarget(256);
    cb::setEyeFadeTarget(10);
    int frames = 0;
    while (sys->beast.value < 256 && frames < 100) {
        drune::systems::updateSystems();
        ++frames;
    }
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(sys->eyeFade.value, 10);  // stops at its target, not past it
    cb::setEyeFadeValue(200);
    cb::setEyeFadeTarget(190);
    drune::systems::updateSystems();
    EXPECT_EQ(sys->eyeFade.value, 196);
    // The beast's bank has gone all the way to the awake colours.
    const uint16_t* awake = coloursOf(gfx::gfxCoreBeastAwake);
    EXPECT_TRUE(std::equal(awake, awake + 16, korri::kit::pal_manager::colorBuf));
}

TEST_F(LevelFxTest, EachFlashLightsTheShardWhateverItsFade) {
    openCroxcoCoreBeastSys();
    auto* sys = cb::croxcoCoreBeastSys;
    const int bank = static_cast<int>(sys->shard.attr[2] >> 16 & 0x1F);
    const uint16_t* shardColours = korri::kit::pal_manager::colorBuf + 256 + 16 * bank;
    const uint16_t* lit = coloursOf(gfx::gfxCoreBeastShardLit);
    const uint16_t* dark = gfx::paletteColours(gfx::staticGfxData[gfx::gfxCoreBeastShard]);
    drune::systems::updateSystems();
    EXPECT_TRUE(std::equal(dark + 1, dark + 16, shardColours + 1));  // fade 0, no lightning
    openLightningEffectSys();  // frame 0: the next frame (1) flashes fully
    sys->shardFade = {0, 0};
    cb::croxcoCoreBeastSys->order = 189;
    drune::systems::updateSystems();  // the beast (189) updates before the lightning (190)
    EXPECT_TRUE(std::equal(lit + 1, lit + 16, shardColours + 1));
    drune::systems::updateSystems();  // the lightning now at frame 2: next is 3, no flash
    EXPECT_TRUE(std::equal(dark + 1, dark + 16, shardColours + 1));
}

TEST_F(LevelFxTest, TheEyeShowsOnlyWhenItsFadeIsEnoughForTheLight) {
    openCroxcoCoreBeastSys();
    auto* sys = cb::croxcoCoreBeastSys;
    struct Case {
        int32_t eye;
        bool lightning;
        int sprites;  // entries taken by the draw: the shard, and the eye when shown
    };
    const Case cases[] = {{0, false, 1}, {1, false, 2}, {100, true, 1}, {128, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "eye " << c.eye << (c.lightning ? " in a flash" : ""));
        if (c.lightning && !le::lightningEffectSys) openLightningEffectSys();
        sys->eyeFade = {c.eye, c.eye};
        drune::objs::objNum = 128;
        korri::reg16(reg::BLDCNT) = 0;
        drune::systems::drawSystems();  // the lightning's frame 0: a full flash (16)
        EXPECT_EQ(128 - drune::objs::objNum, c.sprites);
        if (c.sprites == 2) {
            EXPECT_EQ(korri::reg16(reg::BLDCNT), c.lightning ? 0x3D42 : 0x3D40);  // the lightning draws after
            const OBJ_ATTR& eye = korri::kit::oamMem()[126];
            EXPECT_EQ(eye.attr0 & 0xFFFF, 0x0400u);
            EXPECT_EQ(eye.attr1 & 0xFFFF, 0xC000u);
        }
    }
    if (le::lightningEffectSys) le::close();
    sys->eyeFade = {64, 64};
    drune::systems::drawSystems();
    EXPECT_EQ(korri::reg16(reg::BLDALPHA), (64 * 16 >> 8) | 0x1000);
}

TEST_F(LevelFxTest, SuspendingGivesTheSpritesBackAndResumingTakesThemAgain) {
    openCroxcoCoreBeastSys();
    auto* sys = cb::croxcoCoreBeastSys;
    cb::hideCoreShard();
    const uint32_t shardTile = sys->shard.attr[2] & 0x7FF;
    EXPECT_NE(korri::kit::obj_tile_manager::objTiles[shardTile], 0);
    drune::systems::suspendSystems();
    EXPECT_EQ(korri::kit::obj_tile_manager::objTiles[shardTile], 0);
    drune::systems::resumeSystems();
    EXPECT_NE(korri::kit::obj_tile_manager::objTiles[sys->shard.attr[2] & 0x7FF], 0);
    EXPECT_EQ(sys->shard.x, 262);
    EXPECT_EQ(sys->shard.y, 3826);
    EXPECT_EQ(sys->eye.x, 259);
    EXPECT_EQ(sys->eye.y, 3881);
    EXPECT_EQ(sys->shard.attr[0] & 0xFFFF, 0x8200u);  // tall, and still hidden
    EXPECT_EQ(sys->shard.attr[2] >> 11 & 3, 3u);
    EXPECT_EQ(sys->eye.attr[2] >> 11 & 3, 1u);
    cb::close();
    EXPECT_EQ(cb::croxcoCoreBeastSys, nullptr);
}

}  // namespace
