// Every level through the harness: the game travels to each level in turn
// (its player start, else its first level point); no level's scene writes an
// error line to the log, and the first picture of each authored level is its
// golden picture. The tour goes by id (tour.h); LEVEL_STARTS_FIRST=<step>
// starts it at that step (to look at later levels with LEVEL_STARTS_DUMP).
// Levels 0 and 1 leave the player small, so level 1 opens in the mini form in
// this order; levels 2 and 3 start in the companion's form (which drops the
// small start level 1 leaves); the level after opens it full-size again.
// A two-player level opens for both players, each at its start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/content/levels/tour.h"

namespace {

using harness::KeyStep;

constexpr int kFramesPerLevel = 40;  // the level's show, its opening fade, the player down on its floor

// The levels whose start is held as a golden picture.
struct Shot {
    int level;
    const char* name;
};
const Shot kShots[] = {
    {0, "00_aaa_default"},
    {1, "01_bolly_zone"},
    {2, "02_rudodirlevel13"},
    {3, "03_rudodirlevel15"},
    {4, "04_croxco_cave"},
    {5, "05_croxco_core"},
    {6, "06_croxco_junkyard"},
    {7, "07_echelon_artificialcore"},
    {8, "08_echelon_artificialcore_laserdrillentrance"},
    {9, "09_echelon_council_room"},
    {10, "10_echelon_councilfight"},
    {11, "11_echelon_industrial"},
    {12, "12_echelon_residential"},
    {13, "13_echelon_residential_arcade"},
    {14, "14_echelon_residential_mall"},
    {15, "15_echelon_trainstation"},
    {16, "16_echelon_true_core"},
    {17, "17_echelon_upper"},
    {18, "18_elevator"},
    {19, "19_fishing"},
    {20, "20_lunar_mine_1"},
    {21, "21_lunar_mine_2"},
    {22, "22_lunar_mine_3"},
    {23, "23_lunar_mine_4"},
    {24, "24_lunar_pen"},
    {25, "25_lunar_pen_cell_a"},
    {26, "26_lunar_pen_cell_b"},
    {27, "27_lunar_pen_cell_c"},
    {28, "28_lunar_pen_cell_d"},
    {29, "29_lunar_pen_escape"},
    {30, "30_multiplayer1"},
    {31, "31_orange_island_2"},
    {32, "32_outpost_basement"},
    {33, "33_outpost_observatory"},
    {34, "34_outpost_outside"},
    {35, "35_resonarion"},
    {36, "36_resonarion_tower"},
    {37, "37_rumbly_jungle"},
    {38, "38_rumbly_jungle_core"},
    {39, "39_totummy_puzzle_1"},
    {40, "40_totummy_puzzle_2"},
    {41, "41_totummy_puzzle_3"},
    {42, "42_totummy_puzzle_hard"},
    {43, "43_totummy_temple"},
    {44, "44_totummy_treasure_room"},
    {45, "45_vegetable_samurai"},
    {46, "46_wytchberg"},
    {47, "47_wytchberg_tower"},
    {48, "48_wytchberg_davo"},
    {49, "49_xenolith"},
    {50, "50_zandunia"},
    {51, "51_zandunia_lumseymansion"},
    {52, "52_zandunia_warehouse"},
    {53, "53_zootel"},
    {54, "54_zootel_aquarium"},
    {55, "55_mp_croxco_junkyard"},
    {56, "56_mp_echelon_industrial"},
    {57, "57_mp_echelon_residential"},
    {58, "58_mp_outpost_basement"},
    {59, "59_mp_rumbly_jungle"},
    {60, "60_mp_totummy_puzzle_1"},
    {61, "61_mp_totummy_puzzle_2"},
    {62, "62_mp_totummy_puzzle_3"},
    {63, "63_mp_totummy_temple"},
    {64, "64_mp_wytchberg"},
    {65, "65_mp_zandunia"},
    {66, "66_mp_zandunia_lumseymansion"},
};

std::vector<std::string> gErrors;

void collect(void*, int, SDL_LogPriority priority, const char* message) {
    const std::string m = message;
    if (priority >= SDL_LOG_PRIORITY_ERROR || m.find("anic") != std::string::npos) gErrors.push_back(m);
}

TEST(LevelStarts, EveryLevelOpensWithoutAnErrorAndTheAuthoredOnesLookAsTheyShould) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    SDL_LogOutputFunction before = nullptr;
    void* beforeData = nullptr;
    SDL_LogGetOutputFunction(&before, &beforeData);
    SDL_LogSetOutputFunction(collect, nullptr);
    harness::Session session(PROBE_MODULE);
    const char* firstText = std::getenv("LEVEL_STARTS_FIRST");  // read by the probe as well
    const int first = firstText ? std::atoi(firstText) : 0;
    const int count = levels_tour::kLevels - first;
    std::vector<KeyStep> keys;
    for (int i = 1; i < count; ++i) {
        keys.push_back({i * kFramesPerLevel, hw::keySelect});
        keys.push_back({i * kFramesPerLevel + 1, 0});
    }
    const char* dump = std::getenv("LEVEL_STARTS_DUMP");
    if (dump) std::filesystem::create_directories(dump);
    session.run(count * kFramesPerLevel, keys, [&](int frame) {
        if (frame % kFramesPerLevel != kFramesPerLevel - 1) return;
        const int level = levels_tour::levelAt(first + frame / kFramesPerLevel);
        if (dump) harness::writePng(std::string(dump) + "/" + std::to_string(level) + ".png", session.picture());
        for (const Shot& s : kShots)
            if (s.level == level) {
                const auto r = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + s.name + ".png",
                                                          GOLDEN_FAILURE_DIR, s.name);
                EXPECT_TRUE(r.ok) << r.message;
            }
    });
    SDL_LogSetOutputFunction(before, beforeData);
    EXPECT_TRUE(gErrors.empty()) << gErrors.size() << " error lines, the first: " << gErrors.front();
}

}  // namespace
