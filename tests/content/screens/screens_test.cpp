// No screen of any level is flat: every camera place a player can see, shown
// through the real game module, has at most half its pixels in one region of
// one colour, unless the level's description says why (a "flat" line). The
// screens over the limit are written to the golden-failures folder.
// The scorer's cases first: what it must call flat and what it must not.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.h"
#include "systems/leveldata.h"
#include "tests/content/screens/screens.h"
#include "tests/content/screens/seen.h"
#include "tools/levels/reach/level_checks.h"

namespace {

harness::Picture screen(uint32_t fill) {
    harness::Picture p;
    p.width = screens::kScreenW;
    p.height = screens::kScreenH;
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, fill);
    return p;
}

void put(harness::Picture& p, int x, int y, uint32_t c) { p.pixels[static_cast<size_t>(y) * p.width + x] = c; }

// 16 x 16 tiles of one picture (a two-colour checker) from row `top` down.
void tiles(harness::Picture& p, int top) {
    for (int y = top; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) put(p, x, y, ((x / 2 + y / 2) % 2) ? 0x204060 : 0x306080);
}

TEST(ScreenScore, TellsFillsFromGradientsPatternsAndTiles) {
    struct Case {
        const char* what;
        harness::Picture picture;
        bool flat;
    };
    std::vector<Case> cases;
    {
        harness::Picture p = screen(0x425a84);  // a fill of earth over two rows of tiles
        tiles(p, p.height - 32);
        cases.push_back({"a fill over two rows of tiles", p, true});
    }
    {
        harness::Picture p = screen(0);  // a sky of a colour every four rows
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) put(p, x, y, 0x101010u * static_cast<uint32_t>(y / 4 % 16));
        cases.push_back({"a gradient sky", p, false});
    }
    {
        harness::Picture p = screen(0x303030);  // a fill split by a one-pixel line down the middle
        for (int y = 0; y < p.height; ++y) put(p, p.width / 2, y, 0x505050);
        cases.push_back({"a fill cut in two equal halves", p, false});
    }
    {
        harness::Picture p = screen(0x303030);  // the same line broken once: one region again
        for (int y = 1; y < p.height; ++y) put(p, p.width / 2, y, 0x505050);
        cases.push_back({"a fill whose cut has a gap", p, true});
    }
    for (const Case& c : cases) {
        const screens::Score s = screens::score(c.picture, 0, 0);
        EXPECT_EQ(s.flat > screens::kFlatLimit, c.flat) << c.what << ": flat share " << s.flat;
    }

    // A screen of one tile: all its whole cells show one picture, in one wall.
    harness::Picture wall = screen(0);
    tiles(wall, 0);
    const screens::Score s = screens::score(wall, 0, 0);
    EXPECT_GT(s.repeat, 0.95);
    EXPECT_GT(s.wall, 0.95);
}

TEST(LevelScreens, NoScreenOfAnyLevelIsOverHalfFlat) {
    namespace fs = std::filesystem;
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    screens::Probe probe;
    ASSERT_TRUE(probe.bind(PROBE_MODULE)) << "the screens probe's functions are missing";
    const fs::path failures = fs::path(GOLDEN_FAILURE_DIR) / "flat-screens";
    int seen = 0;
    std::vector<std::string> flat;
    for (int level = 0; level < systems::levels::kLevelCount; ++level) {
        const auto* data = systems::levels::levelList[level];
        const std::string scene = levelchecks::levelChecks[level].scene;
        const auto excuses = screens::excuses(levelchecks::levelChecks[level]);
        const screens::Entry entry = screens::walkLevel(
            session, probe, level, static_cast<int32_t>(data->width * 16), static_cast<int32_t>(data->height * 16),
            screens::standingPlaces(level), [&](screens::Place& p, harness::Picture& pic) {
                if (!p.seen) return;
                ++seen;
                if (p.score.flat <= screens::kFlatLimit || screens::excused(excuses, p)) return;
                char line[400], file[160];
                std::snprintf(file, sizeof file, "%02d-%s-%d.png", level, scene.c_str(), p.index);
                std::snprintf(line, sizeof line, "level %d %s, camera centre %d,%d: %.1f%% one colour (#%02x%02x%02x) -> %s",
                              level, scene.c_str(), p.left + screens::kScreenW / 2, p.top + screens::kScreenH / 2,
                              p.score.flat * 100, p.score.flatColour & 0xFF, p.score.flatColour >> 8 & 0xFF,
                              p.score.flatColour >> 16 & 0xFF, file);
                flat.push_back(line);
                fs::create_directories(failures);
                harness::writePng((failures / file).string(), pic);
            });
        EXPECT_NE(entry, screens::Entry::never) << "level " << level << " (" << scene << ") did not open";
    }
    // The walk saw the world (a probe that showed nothing would pass).
    EXPECT_GT(seen, 1500);
    std::string list;
    for (const auto& l : flat) list += "\n  " + l;
    EXPECT_TRUE(flat.empty()) << flat.size() << " screens over half flat (pictures in " << failures.string() << "):"
                              << list;
}

}  // namespace
