// Everyone stands on the floor they are drawn on: every character and
// creature of every level (tests/content/feet/feet.h says how it is looked
// at) shows the lowest row of its drawn picture on the top row of the floor
// under it, give or take a pixel, unless its kind or its entity line says it flies,
// swims, hangs or sits, and why. The levels are walked in groups, each group
// its own test case. WENDLE_FEET_REPORT=1 prints how each one stands;
// WENDLE_FEET_PICTURES=<folder> writes the screen of each as measured
// (<level>-<line>-<kind>.png) to look at.
// The painter's cases first: the lowest painted row of a sprite as the
// renderer draws it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/content/feet/feet.h"
#include "velmo/video/video.h"

namespace {

constexpr int kGroups = 8;

TEST(FeetOnFloorsPainter, FindsTheLowestPaintedRowAsTheRendererDrawsIt) {
    velmo::video::setLcdSize(320, 180);  // as the runner sets it from the game
    auto block = std::make_unique<hw::SharedHardwareBlock>();
    std::memset(block.get(), 0, sizeof *block);
    block->reg16(hw::reg::DISPCNT) = 0x0040;  // sprite tiles mapped one after another
    block->objPalMem[1] = 0x001F;
    // Tile 0 of the sprite tiles: one painted pixel in row 1, column 2; tile
    // 1 (the one under it in an 8 x 16 sprite) blank.
    uint8_t* tiles = block->vram + 0x20000;
    tiles[1 * 4 + 1] = 0x01;
    struct Case {
        const char* what;
        uint32_t attr0, attr1;
        int bottom;
    };
    const Case cases[] = {
        {"an 8 x 8 sprite at y 50", 50u << 16, 100u << 16, 51},
        {"the same turned upside down", 50u << 16, 100u << 16 | 0x2000, 56},
        {"an 8 x 16 sprite turned upside down", 50u << 16 | 0x8000, 100u << 16 | 0x2000, 64},
        {"an 8 x 8 sprite above the screen's top", static_cast<uint32_t>(-4) << 16, 100u << 16 | 0x2000, 2},
    };
    feet::Painter painter;
    for (const Case& c : cases) {
        const feet::Painted p = painter.paint(*block, {{c.attr0, c.attr1, 0}});
        ASSERT_TRUE(p.any) << c.what;
        EXPECT_EQ(p.bottom, c.bottom) << c.what;
        EXPECT_EQ(p.top, c.bottom) << c.what << ": one painted row";
    }
    EXPECT_FALSE(painter.paint(*block, {{50u << 16 | 0x200, 100u << 16, 0}}).any) << "a hidden entry paints nothing";
}

class LevelGroup : public ::testing::TestWithParam<int> {};

TEST_P(LevelGroup, EveryCharacterAndCreatureStandsOnItsFloor) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    feet::Probe probe;
    ASSERT_TRUE(probe.bind(PROBE_MODULE)) << "the feet probe's functions are missing";
    feet::Painter painter;
    int measured = 0;
    std::string faults;
    const bool report = std::getenv("WENDLE_FEET_REPORT") != nullptr;
    for (int level = GetParam(); level < feet::kLevels; level += kGroups)
        for (const feet::Finding& f : feet::censusOfLevel(session, probe, painter, level)) {
            ++measured;
            if (!f.ok) faults += "\n  " + f.what;
            if (report) std::printf("%s %s\n", f.ok ? "ok  " : "FAIL", f.what.c_str());
            if (const char* dir = std::getenv("WENDLE_FEET_PICTURES"); dir && f.screen.width)
                harness::writePng(std::string(dir) + "/" + std::to_string(level) + "-" + std::to_string(f.stander.line) +
                                      "-" + f.stander.kind + ".png",
                                  f.screen);
        }
    EXPECT_GT(measured, 0) << "the group measured no one";
    EXPECT_TRUE(faults.empty()) << "characters and creatures off their floors:" << faults;
}

INSTANTIATE_TEST_SUITE_P(FeetOnFloors, LevelGroup, ::testing::Range(0, kGroups),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param); });

// The census's own check: the prison hall's inmate, lowered into the floor
// by a few pixels once he stands, is seen sunk.
TEST(FeetOnFloorsCheck, SeesACharacterLoweredIntoItsFloor) {
    constexpr int kLunarPen = 24;
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    feet::Probe probe;
    ASSERT_TRUE(probe.bind(PROBE_MODULE));
    feet::Painter painter;
    const auto findings = feet::censusOfLevel(session, probe, painter, kLunarPen, "Spatchi", 4);
    EXPECT_EQ(findings.size(), 2u) << "the hall's two Spatchi records were measured";
    for (const feet::Finding& f : findings) {
        std::printf("%s\n", f.what.c_str());
        EXPECT_FALSE(f.ok) << f.what;
        EXPECT_NE(f.what.find(", in the floor"), std::string::npos) << f.what;
    }
}

}  // namespace
