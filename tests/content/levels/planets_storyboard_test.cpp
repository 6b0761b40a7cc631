// A planet's hub as a player sees it once its creatures, shards and secrets
// are in: the level tour's probe boots into the hub (LEVEL_STARTS_FIRST, its
// player start on a new game) and the player walks it for twenty seconds
// with the handheld's keys as scripted; golden pictures with the creatures
// on screen at chosen frames. PLANETS_STORYBOARD_DUMP=<folder> writes every
// frame there to choose the shots by.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"
#include "tests/scripts/region_storyboard.h"

namespace {

using harness::KeyStep;

constexpr int kTwentySeconds = 20 * 60;

using regionboard::Hold;

struct Walk {
    int level;
    std::vector<Hold> holds;
    std::vector<storyboard::Shot> shots;
};

void walk(const Walk& w) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    setenv("LEVEL_STARTS_FIRST", std::to_string(w.level).c_str(), 1);
    harness::Session session(PROBE_MODULE);
    session.useRunnerInput();
    int compared = 0;
    const std::string prefix = "level" + std::to_string(w.level) + "_";
    const std::vector<KeyStep> none = {{0, 0}};
    for (int f = 0; f < kTwentySeconds; ++f) {
        for (const Hold& h : w.holds) {
            if (f == h.from) session.key(h.key, true);
            if (f == h.to) session.key(h.key, false);
        }
        session.run(1, none, [&](int frame) {
            compared +=
                storyboard::takeShots(session.picture(), frame, w.shots, "PLANETS_STORYBOARD_DUMP", prefix.c_str());
        });
    }
    EXPECT_EQ(compared, static_cast<int>(w.shots.size()));
    unsetenv("LEVEL_STARTS_FIRST");
}

constexpr SDL_Keycode kLeft = SDLK_LEFT, kRight = SDLK_RIGHT, kJump = SDLK_z;

// The outpost on a new game: from the crash west into the garden, where the
// jetpack the wreck threw homes in on the player; then on west down the
// meadow's trail of shards to the tame ensis by the Orange Island door, and
// back up towards the garden.
TEST(PlanetsStoryboard, TheOutpostsGarden) {
    walk({34,
          {{60, 300, kLeft}, {150, 160, kJump}, {500, 950, kLeft}, {530, 540, kJump}, {600, 610, kJump},
           {980, 1200, kRight}, {1040, 1050, kJump}},
          {{340, "outpost_garden_jetpack"}, {560, "outpost_meadow_shards"}, {770, "outpost_meadow_door"},
           {1150, "outpost_meadow_tame_ensis"}}});
}

// The bolly zone: from the middle steps west down into the hollow, where
// two flowers guard its shards, and back east.
TEST(PlanetsStoryboard, TheBollyZonesHollow) {
    walk({1,
          {{60, 420, kLeft}, {200, 212, kJump}, {600, 900, kRight}, {640, 652, kJump}},
          {{350, "bolly_hollow_flowers"}, {750, "bolly_hollow_flower_rises"}}});
}

// Orange Island from the west beach: the frog on its plank over the sea, up
// the hill's three steps (each a full jet jump: a short hop does not climb
// them) past the flower in the west step's grass to the tame ensis and the old
// tree on the summit, over its branches towards the east sea, where a bawa
// hovers; back west over the summit, where the flower bites.
TEST(PlanetsStoryboard, OrangeIslandsHill) {
    walk({31,
          regionboard::withJumps({{60, 430, kRight}, {470, 700, kLeft}, {730, 1100, kRight}}, 80, 1100, 50),
          {{100, "orange_island_frog"},               // the frog on its plank over the west sea
           {200, "orange_island_west_step"},          // the tame ensis on the summit, the flower's bud
           {390, "orange_island_east_bawa"},          // off the east branches: the bawa, the ensis below
           {600, "orange_island_flower_bites"}}});    // back on the summit the flower bursts up
}

}  // namespace
