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

// The screen of a finding, written where WENDLE_FEET_PICTURES names a folder
// as <level>-<tag>-<kind>.png.
void keepPicture(const feet::Finding& f, const std::string& tag) {
    if (const char* dir = std::getenv("WENDLE_FEET_PICTURES"); dir && f.screen.width)
        harness::writePng(std::string(dir) + "/" + std::to_string(f.level) + "-" + tag + "-" + f.stander.kind + ".png",
                          f.screen);
}

// The findings of a census as they come: counted, the faults listed, each
// printed when WENDLE_FEET_REPORT is set, its screen kept.
struct Tally {
    size_t measured = 0;
    std::string faults;
    bool report = std::getenv("WENDLE_FEET_REPORT") != nullptr;
    void add(const feet::Finding& f, const std::string& tag) {
        ++measured;
        if (!f.ok) faults += "\n  " + f.what;
        if (report) std::printf("%s %s\n", f.ok ? "ok  " : "FAIL", f.what.c_str());
        keepPicture(f, tag);
    }
};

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


// Where the story's scripts make characters stand: the points they create
// them at, the places they put them and the ends of the walks they send
// them on (scripts/*.cpp), as the scripts give them. A place a character
// holds off the floor by design says so, and why, as a kind's line does.
// Left out: the cherubs (they fly), the inmates' ride on the submarine (they
// stand on it, not on a floor), the goons of the fights, the injured Planck
// thrown onto the picnic and the walkers whose scripts only steer them (Deb,
// the Professor's shuffles): they land on whatever floor they reach, as
// every placed one of their kind is seen to; and the point the intro parks
// the Professor at, which lies beyond the outside's rows (he has gone in).
using feet::Placing;
constexpr const char* kPlanckHovers = "flies: he teleports in over the scene and hangs in the air while he speaks";
const std::vector<feet::ScriptPlace> kScriptPlaces = {
    // the core: Planck teleports in to steal the gear (biggiescripts_thefts, _drill)
    {7, "Planck", 1189, 619, 1, Placing::created, "comes for the jetpack", kPlanckHovers},
    {7, "Planck", 1476, 992, 1, Placing::created, "comes for the blaster"},
    {7, "Planck", 784, 928, 1, Placing::created, "comes for the shield", kPlanckHovers},
    {7, "Planck", 1056, 336, 0, Placing::created, "comes to help against the drill", kPlanckHovers},
    // the drill's hill (croxcoscripts_hill)
    {5, "Planck", 284, 456, 0, Placing::created, "shows the drill", kPlanckHovers},
    {5, "Planck", 160, 3912, 0, Placing::created, "at the core beast", kPlanckHovers},
    // the rumbly core's bear fight (rumblyjunglescripts_bears)
    {38, "Planck", 209, 731, 0, Placing::created, "orders his bears in", kPlanckHovers},
    {38, "Planck", 216, 842, 0, Placing::created, "calls his bears off", kPlanckHovers},
    // heaven's gate (echelonindustrialscripts_gate)
    {17, "Planck", 1040, 784, 0, Placing::created, "sends the hero away", kPlanckHovers},
    {17, "Rudodir", 768, 848, 0, Placing::feet, "walks to the gate after his landing"},
    // the factory (echelonindustrialscripts_cards)
    {11, "Rudodir", 1264, 832, 0, Placing::feet, "walks to his mark to teleport"},
    // the outpost: the Professor made with his feet 16 px under the point
    // (outpostscripts, _repair, _basement; councilscripts)
    {34, "Astronomer", 1428, 544, 0, Placing::created, "at the picnic"},
    {34, "Astronomer", 1467, 544, 0, Placing::created, "at the departure talk"},
    {34, "Astronomer", 1368, 544, 0, Placing::created, "at the last picnic"},
    {33, "Astronomer", 316, 1024, 0, Placing::created, "welcomes the hero in"},
    {33, "Rudodir", 608, 268, 0, Placing::created, "runs in at the end"},
    {32, "Astronomer", 757, 1072, 0, Placing::topLeft, "waits by the button"},
    {32, "Astronomer", 880, 1088, 0, Placing::feet, "walks to the gates"},
    // the prison break (lunarpenscripts_break)
    {24, "Vorore", 1568, 925, 0, Placing::feet, "steps out of the hall's door"},
    {29, "Vorore", 432, 304, 0, Placing::created, "at the vent"},
    {29, "Spatchi", 488, 288, 0, Placing::created, "catches up at the vent"},
    {29, "Klik", 516, 304, 0, Placing::created, "catches up at the vent"},
    {29, "Vorore", 672, 384, 0, Placing::created, "by the reopened vent"},
    {29, "Xex", 560, 320, 0, Placing::created, "by the reopened vent"},
    // Jeeko and Teeko at home (rumblyjunglescripts_reunion)
    {37, "Teeko", 1648, 1136, 0, Placing::created, "together again"},
    {37, "Jeeko", 1616, 1136, 0, Placing::created, "together again"},
    // Tootie found under a party hat (echelonresidentialscripts_party): at
    // the hat's centre and top
    {13, "Tootie", 1600, 1744, 0, Placing::created, "under hat 0"},
    {13, "Tootie", 168, 1632, 0, Placing::created, "under hat 1"},
    {13, "Tootie", 728, 1376, 0, Placing::created, "under hat 2"},
    {13, "Tootie", 1712, 1424, 0, Placing::created, "under hat 3"},
    {13, "Tootie", 544, 1152, 0, Placing::created, "under hat 4"},
    {13, "Tootie", 1408, 1152, 0, Placing::created, "under hat 5"},
    {13, "Tootie", 976, 736, 0, Placing::created, "under hat 6"},
    {13, "Tootie", 760, 784, 0, Placing::created, "under hat 7"},
    {13, "Tootie", 1552, 416, 0, Placing::created, "under hat 8"},
    // the xenos of Xenolith's way down (xenolithscripts): where they come
    // from and where they walk to
    {49, "Xeno", 1504, 672, 0, Placing::created, "the glimpse's xeno"},
    {49, "Xeno", 784, 800, 0, Placing::feet, "where the glimpse's xeno walks"},
    {49, "Xeno", 480, 976, 0, Placing::created, "the chase's left xeno"},
    {49, "Xeno", 608, 1008, 0, Placing::feet, "where the chase's left xeno walks"},
    {49, "Xeno", 912, 976, 1, Placing::created, "the chase's right xeno"},
    {49, "Xeno", 784, 1008, 1, Placing::feet, "where the chase's right xeno walks"},
};

class LevelGroup : public ::testing::TestWithParam<int> {};

TEST_P(LevelGroup, EveryCharacterAndCreatureStandsOnItsFloor) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    feet::Probe probe;
    ASSERT_TRUE(probe.bind(PROBE_MODULE)) << "the feet probe's functions are missing";
    feet::Painter painter;
    Tally tally;
    for (int level = GetParam(); level < feet::kLevels; level += kGroups)
        for (const feet::Finding& f : feet::censusOfLevel(session, probe, painter, level))
            tally.add(f, std::to_string(f.stander.line));
    EXPECT_GT(tally.measured, 0u) << "the group measured no one";
    EXPECT_TRUE(tally.faults.empty()) << "characters and creatures off their floors:" << tally.faults;
}

// The places the scripts put characters at, with the zookeeper at each of
// his stops.
TEST(FeetOnFloorsScripts, EveryPlaceAScriptPutsACharacterAtHasItsFloor) {
    constexpr int kZootel = 53, kKeeperStops = 21;
    std::vector<feet::ScriptPlace> places = kScriptPlaces;
    for (int stop = 0; stop < kKeeperStops; ++stop)
        places.push_back({kZootel, "Zookeeper", stop, 0, 0, Placing::keeperStop, "at a stop of his walk"});
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    feet::Probe probe;
    ASSERT_TRUE(probe.bind(PROBE_MODULE));
    feet::Painter painter;
    Tally tally;
    for (int level = 0; level < feet::kLevels; ++level)
        for (const feet::Finding& f : feet::censusOfScriptPlaces(session, probe, painter, level, places))
            tally.add(f, "script-" + std::to_string(tally.measured + 1));
    size_t excused = 0;
    for (const feet::ScriptPlace& p : places) excused += p.excuse != nullptr;
    EXPECT_EQ(tally.measured, places.size() - excused);
    EXPECT_TRUE(tally.faults.empty()) << "characters the scripts put off their floors:" << tally.faults;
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
