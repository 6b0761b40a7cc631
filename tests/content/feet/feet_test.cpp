// Everyone stands on the floor they are drawn on: every character and
// creature of every level, and every one a story script puts somewhere
// (tests/content/feet/feet.h says how it is looked at), shows the lowest row
// of its drawn picture where feet meet the floor under it (on the floor's
// top row or the row above it), unless its kind or its entity line says it
// flies, swims, hangs or sits, and why; and those excused are measured to
// hold their excuses to the truth. The levels are walked in groups, each
// group its own test case. WENDLE_FEET_REPORT=1 prints how each one stands;
// WENDLE_FEET_PICTURES=<folder> writes the screen of each as measured
// (<level>-<line>-<kind>.png) to look at.
// The painter's cases first: the lowest painted row of a sprite as the
// renderer draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

// The real game in the headless harness with the feet probe, its functions
// bound, and a painter.
struct Census {
    test::GameFolder folder{WENDLE_DIST_DIR};
    harness::Session session{PROBE_MODULE};
    feet::Probe probe;
    feet::Painter painter;
    bool bound = probe.bind(PROBE_MODULE);
};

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


class LevelGroup : public ::testing::TestWithParam<int> {};

TEST_P(LevelGroup, EveryCharacterAndCreatureStandsOnItsFloor) {
    Census c;
    ASSERT_TRUE(c.bound) << "the feet probe's functions are missing";
    Tally tally;
    for (int level = GetParam(); level < feet::kLevels; level += kGroups)
        for (const feet::Finding& f : feet::censusOfLevel(c.session, c.probe, c.painter, level))
            tally.add(f, std::to_string(f.stander.line));
    EXPECT_GT(tally.measured, 0u) << "the group measured no one";
    EXPECT_TRUE(tally.faults.empty()) << "characters and creatures off their floors:" << tally.faults;
}

// The places the story's scripts put characters at, fixed or worked out,
// each character made by its script's own steps (scripts/places.h; the feet
// probe's list, tests/content/feet/probe/script_places.cpp, which says too
// what the scripts move without a place of their own) and measured where it
// stands, or where the walk the script sends it on stops. A place fails too
// where the list made or changed an actor outside a step (probe/ledger.h).
TEST(FeetOnFloorsScripts, EveryPlaceAScriptPutsACharacterAtHasItsFloor) {
    Census c;
    ASSERT_TRUE(c.bound) << "the feet probe's functions are missing";
    Tally tally;
    for (int level = 0; level < feet::kLevels; ++level)
        for (const feet::Finding& f : feet::censusOfScriptPlaces(c.session, c.probe, c.painter, level))
            tally.add(f, "script-" + std::to_string(tally.measured + 1));
    EXPECT_EQ(tally.measured, static_cast<size_t>(feet::scriptPlaceCount(c.probe))) << "every place was measured";
    EXPECT_TRUE(tally.faults.empty()) << "characters the scripts put off their floors:" << tally.faults;
}

// Tootie is looked for under every party hat the level descriptions place
// (the stands table, generated from them), however many there are.
TEST(FeetOnFloorsScripts, TootieIsMeasuredUnderEveryHatALevelPlaces) {
    Census c;
    ASSERT_TRUE(c.bound) << "the feet probe's functions are missing";
    std::map<int, int> hats, tooties;  // by level
    for (int level = 0; level < feet::kLevels; ++level)
        for (int32_t i = 0; i < feet::levelStanders[level].count; ++i)
            if (std::strcmp(feet::levelStanders[level].standers[i].kind, "PartyHat") == 0) ++hats[level];
    for (int32_t i = 0; i < feet::scriptPlaceCount(c.probe); ++i) {
        int32_t level = -1;
        const char *kind = nullptr, *what = nullptr, *excuse = nullptr;
        bool walks = false;
        ASSERT_TRUE(c.probe.scriptPlace(i, &level, &kind, &what, &excuse, &walks));
        if (std::strcmp(kind, "Tootie") == 0) ++tooties[level];
    }
    EXPECT_FALSE(hats.empty()) << "no level places a party hat";
    EXPECT_EQ(tooties, hats) << "Tootie's places by level, against the hats by level";
}

// A kind's line that says it lives off the floor holds for some character
// of the kind that a level places: one is seen off its floor.
TEST(FeetOnFloorsExcuses, EveryKindsExcuseHoldsForOneOfItsCharacters) {
    Census c;
    ASSERT_TRUE(c.bound) << "the feet probe's functions are missing";
    const bool report = std::getenv("WENDLE_FEET_REPORT") != nullptr;
    const std::vector<feet::KindExcuse> excuses = feet::kindExcuses(c.session, c.probe, c.painter);
    EXPECT_FALSE(excuses.empty());
    std::string faults;
    for (const feet::KindExcuse& e : excuses) {
        const std::string line = std::string(feet::kKindTable) + ":" + std::to_string(e.line) + " " + e.kind + " (\"" +
                                 e.excuse + "\")";
        if (report) std::printf("%s %s: %s\n", e.needed ? "ok  " : "FAIL", line.c_str(), e.seen.c_str());
        if (!e.needed)
            faults += "\n  " + line + (e.seen.empty() ? ": no level places one of them"
                                                       : ": every one stands on its floor, the last " + e.seen);
    }
    EXPECT_TRUE(faults.empty()) << "excuses that excuse no one:" << faults;
}

// The list makes no character of its own and sets none down: each comes
// from a script's step (scripts/places.h) or from the level's own spawner,
// so no copy of a script's point, parameter, facing or walk's end is there to
// drift from what the script does. (A character made facing the wrong way
// mostly stands on the same floor: its feet alone would not show it.) The
// actor pool, looked at around every step the list calls (probe/ledger.h),
// says so of every place the census measures; here the census's plants,
// characters made or placed outside a step in ways a look at the list's
// source would miss, are each seen.
TEST(FeetOnFloorsCheck, SeesACharacterTheListMakesOrPlacesOutsideAStep) {
    Census c;
    ASSERT_TRUE(c.bound) << "the feet probe's functions are missing";
    struct Case {
        const char* plant;  // its moment in probe/planted_places.cpp
        const char* seen;   // in what the census says of it
    };
    const Case cases[] = {
        {"at the window, made inline", "a Goon made at 1468,1600 outside a step (its making: after its start"},
        {"at the window, made by a helper in another file", "a Goon made at 1468,1600 outside a step (its making"},
        {"at the window, in a slot taken by hand", "a Goon made at 1468,1600 outside a step (its making"},
        {"made by its step, teleported in by the list",
         "the VuviRevur moved from -9,-10007 to 528,3800 outside a step (its making: after "
         "scripts::places::gangMemberComes"},
        {"at the window, nudged by an act of the census's own", "which may change no body"},
    };
    std::vector<feet::Finding> findings;
    for (const char* level : {"RudodirLevel13", "Elevator"}) {
        const int id = c.probe.levelOf(level);
        ASSERT_GE(id, 0) << "the game's level scenes have no " << level;
        for (feet::Finding& f : feet::censusOfScriptPlaces(c.session, c.probe, c.painter, id, {.plants = true}))
            findings.push_back(std::move(f));
    }
    EXPECT_EQ(findings.size(), std::size(cases)) << "every plant was made";
    for (const Case& k : cases) {
        const auto f = std::find_if(findings.begin(), findings.end(),
                                    [&k](const feet::Finding& x) { return x.what.find(k.plant) != std::string::npos; });
        ASSERT_NE(f, findings.end()) << k.plant << ": not made";
        std::printf("%s\n", f->what.c_str());
        EXPECT_FALSE(f->ok) << f->what;
        EXPECT_NE(f->what.find(k.seen), std::string::npos) << f->what;
    }
}

INSTANTIATE_TEST_SUITE_P(FeetOnFloors, LevelGroup, ::testing::Range(0, kGroups),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param); });

// The census's own checks, on the prison hall's two Spatchi records (their
// feet drawn a pixel into the floor), on Jeeko as the jungle's reunion puts
// him at home (his feet resting on the row above it) and on Tootie under
// every party hat of the arcade (some on thin one-way floors): sunk 2 px
// into the floor once they stand, or raised 2 px over it, each is seen off
// its floor, whichever row its feet met the floor on; Tootie sunk 5 px is
// seen in his floor, thin or not; the Spatchi raised 80 px, out of reach of
// any floor, are judged in no frame and seen hanging in the air; given an
// excuse of their own, they are seen standing, so it is not needed; so
// excused and raised 5 px, they are seen set down a little high.
TEST(FeetOnFloorsCheck, SeesWhatIsAmissWithCharactersAndTheirExcuses) {
    constexpr const char* kExcuse = "flies: the census's own check";
    Census c;
    ASSERT_TRUE(c.bound) << "the feet probe's functions are missing";
    struct Case {
        const char* what;
        const char* level;  // the level scene
        bool scriptPlace;   // the places scripts put the kind at, else the level's records of it
        feet::Altered altered;
        const char* seen;  // in what the census says of each
        size_t count;      // measured; 0: one or more
    };
    const Case cases[] = {
        {"Spatchi sunk 2 px", "LunarPen", false, {.only = "Spatchi", .lower = 2}, ", in the floor", 2},
        {"Spatchi raised 2 px", "LunarPen", false, {.only = "Spatchi", .lower = -2}, ", in the air", 2},
        {"Jeeko sunk 2 px", "Rumbly_Jungle", true, {.only = "Jeeko", .lower = 2}, ", in the floor", 1},
        {"Jeeko raised 2 px", "Rumbly_Jungle", true, {.only = "Jeeko", .lower = -2}, ", in the air", 1},
        {"Tootie sunk 5 px", "Echelon_Residential_Arcade", true, {.only = "Tootie", .lower = 5}, ", in the floor", 0},
        {"Spatchi raised 80 px", "LunarPen", false, {.only = "Spatchi", .lower = -80}, "it hung in the air, still", 2},
        {"Spatchi excused", "LunarPen", false, {.only = "Spatchi", .excuse = kExcuse}, "its line's excuse is not needed", 2},
        {"Spatchi excused and raised 5 px", "LunarPen", false, {.only = "Spatchi", .lower = -5, .excuse = kExcuse},
         "set down a little high", 2},
    };
    for (const Case& k : cases) {
        const int level = c.probe.levelOf(k.level);
        ASSERT_GE(level, 0) << "the game's level scenes have no " << k.level;
        const auto findings = k.scriptPlace ? feet::censusOfScriptPlaces(c.session, c.probe, c.painter, level, k.altered)
                                            : feet::censusOfLevel(c.session, c.probe, c.painter, level, k.altered);
        if (k.count)
            EXPECT_EQ(findings.size(), k.count) << k.what << ": the " << k.altered.only << " of " << k.level << " measured";
        else
            EXPECT_FALSE(findings.empty()) << k.what << ": no " << k.altered.only << " of " << k.level << " measured";
        for (const feet::Finding& f : findings) {
            std::printf("%s: %s\n", k.what, f.what.c_str());
            EXPECT_FALSE(f.ok) << k.what << ": " << f.what;
            EXPECT_NE(f.what.find(k.seen), std::string::npos) << k.what << ": " << f.what;
        }
    }
}

}  // namespace
