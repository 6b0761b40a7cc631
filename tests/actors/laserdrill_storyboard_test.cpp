// The laser drill's chase down the junkyard shaft by the headless harness in
// its own level, from the drill's arrival to its rest at the bottom, the
// probe doing what the hill-entry script will do and taking the player down
// a floor at a time. Golden pictures at chosen frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

const storyboard::Shot kShots[] = {
    {50, "laserdrill_arrival"},
    {330, "laserdrill_chase_fires"},
    {700, "laserdrill_descent"},
    {1320, "laserdrill_path"},
    {2300, "laserdrill_sweep_warning"},
    {2995, "laserdrill_rest_at_bottom"},
};
constexpr int kFrames = 3000;

TEST(LaserDrillStoryboard, TheChaseDownTheShaftToTheDrillsRestAtTheBottom) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log("LASERDRILL_STORYBOARD_DUMP");
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, {{0, 0}}, [&](int frame) {
        log.frame = frame;
        compared += storyboard::takeShots(session.picture(), frame, kShots, "LASERDRILL_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    EXPECT_EQ(log.count("Drill chase: the drill at frame"), 1);
    EXPECT_EQ(log.count("Drill chase: floor "), 12);
    EXPECT_EQ(log.count("Drill chase: the drill rests at the bottom"), 1);
}

}  // namespace
