// The core boss's fight by the headless harness in its own level, from the
// landing to health 0 under the drill, the probe doing what the fight's
// scripts will do: the laser at full strength over the face's ledge, the
// tail spikes on the last lap, a forced hit on the big shard and the
// beast's scream, a ride on the tail thrown by its flip (in
// the log: the view stays in the gallery's room under it), the
// bears teleporting in for the obsidian set piece, and the drill hull
// drilling the core until the bar is empty. Golden pictures at chosen frames.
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
    {40, "biggie_landing"},
    {110, "biggie_laser"},
    {260, "biggie_spikes"},
    {326, "biggie_shard_hit"},
    {560, "biggie_bears"},
    {760, "biggie_drill"},
    {830, "biggie_health_zero"},
};
constexpr int kFrames = 900;
constexpr std::string_view kScream = "Core fight: the scream";
constexpr std::string_view kEnd = "Core fight: health 0 under the drill";

TEST(BiggieStoryboard, TheCoreFightFromTheLandingToHealthZeroUnderTheDrill) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log("BIGGIE_STORYBOARD_DUMP");
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, {{0, 0}}, [&](int frame) {
        log.frame = frame;
        compared += storyboard::takeShots(session.picture(), frame, kShots, "BIGGIE_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    EXPECT_EQ(log.count(kScream), 2);  // the shard hit and the last one
    EXPECT_EQ(log.count(kEnd), 1);
    EXPECT_EQ(log.count("Core fight: thrown by the tail"), 1);
    EXPECT_EQ(log.count("Core fight: the drain did not end"), 0);
}

}  // namespace
