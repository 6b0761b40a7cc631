// Plestro's warehouse and Mamacuda's raid through the headless harness, as
// a player sees them: Plestro's first talk outside his shed; the lock-in
// with the doorway walled, the door slamming and the hero thrown back; the
// last beastie falling and the view going over to the door as it opens;
// the walk back out to Plestro, his lines and his card; the raid with the
// goons bouncing through, carrying the loot off, the skylight shattering,
// her first line and the towers as the fight starts; a retry's crash and
// taunt; her end scene, the goons tumbling back in, the flight off and
// the pooki left behind. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

struct Board {
    const char* scene;
    int frames;
    std::vector<storyboard::Shot> shots;
    std::vector<int> confirms;  // frames at which the keyboard's confirm key (Z) is pressed
};

void play(const Board& b) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    setenv("WENDLE_STORY_SCENE", b.scene, 1);
    setenv("WENDLE_STORY_LANGUAGE", "0", 1);
    harness::Session session(PROBE_MODULE);
    session.useRunnerInput();
    const std::vector<KeyStep> keys = {{0, 0}};
    int compared = 0;
    const std::string prefix = std::string(b.scene) + "_";
    for (int f = 0; f < b.frames; ++f) {
        for (const int c : b.confirms) {
            if (f == c) session.key(SDLK_z, true);
            if (f == c + 2) session.key(SDLK_z, false);
        }
        session.run(1, keys, [&](int frame) {
            compared += storyboard::takeShots(session.picture(), frame, b.shots, "ZANDUNIA_STORYBOARD_DUMP",
                                              prefix.c_str());
        });
    }
    EXPECT_EQ(compared, static_cast<int>(b.shots.size()));
    unsetenv("WENDLE_STORY_SCENE");
    unsetenv("WENDLE_STORY_LANGUAGE");
}

// Confirm presses every `every` frames from `first` to `last`.
std::vector<int> pressesEvery(int first, int last, int every) {
    std::vector<int> at;
    for (int f = first; f <= last; f += every) at.push_back(f);
    return at;
}

TEST(ZanduniaStoryboard, PlestrosFirstTalk) {
    play({"plestro", 400,
          {
              {170, "plestro_first"},  // 1412 by his shed
          },
          pressesEvery(150, 390, 30)});
}

TEST(ZanduniaStoryboard, TheLockIn) {
    play({"lockin", 700,
          {
              {190, "lockin_infestation"},  // 1433, the doorway walled behind
              {372, "lockin_slam"},         // the door slammed, the view shaking, the hero thrown back
              {490, "lockin_annoying"},     // 1436
          },
          pressesEvery(160, 500, 30)});
}

TEST(ZanduniaStoryboard, TheLastBeastieFalls) {
    play({"lastkill", 500,
          {
              {165, "lastkill_minced"},  // 1437
              {300, "lastkill_door"},    // the view on the start door as it opens
          },
          pressesEvery(150, 250, 30)});
}

TEST(ZanduniaStoryboard, TheWalkBackToPlestroAndHisCard) {
    play({"turnin", 700,
          {
              {145, "turnin_smushed"},  // 1420
              {430, "turnin_card"},     // his friendship card
          },
          pressesEvery(160, 460, 30)});
}

TEST(ZanduniaStoryboard, TheRaid) {
    play({"raid", 1600,
          {
              {200, "mamacuda_raid_bounced"},      // the goons bouncing the hero on their way through
              {1000, "mamacuda_raid_loot"},        // the goons tumbling back with the loot
              {1160, "mamacuda_raid_crash"},       // the skylight shattering as she lands beside the hero
              {1340, "mamacuda_raid_first_line"},  // 1439
              {1560, "mamacuda_raid_fight_on"},    // the towers and the bar
          },
          pressesEvery(1320, 1480, 30)});
}

TEST(ZanduniaStoryboard, ARetrysTaunt) {
    play({"retry", 400,
          {
              {345, "mamacuda_retry_taunt"},  // 1450 after 1449
          },
          pressesEvery(300, 390, 30)});
}

TEST(ZanduniaStoryboard, HerEndScene) {
    play({"end", 1560,
          {
              {930, "mamacuda_end_tougher"},       // 1456 beside the hero
              {1200, "mamacuda_end_regroup"},      // the goons tumbling in from both sides
              {1396, "mamacuda_end_say_hi"},       // 1459
              {1420, "mamacuda_end_flying_off"},
              {1500, "mamacuda_end_prize"},        // the pooki falling in the glass
          },
          pressesEvery(650, 1440, 30)});
}

}  // namespace
