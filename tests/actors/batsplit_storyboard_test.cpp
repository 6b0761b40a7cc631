// A scripted run under the low ceiling of the bawas' hall, through the
// headless harness, as a player would make it: he wakes a medium moss bat,
// turns to it as it comes after him and shoots it twice; it splits into two
// small bats. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr int kAwake = 75, kSplit = 118, kSmall = 134;

// East under the bat until it wakes, back west as it comes down, a turn to
// face it, then a shot every 6 frames.
std::vector<KeyStep> script() {
    std::vector<KeyStep> s = {{0, 0}, {20, hw::keyRight}, {60, hw::keyLeft}, {85, hw::keyRight}, {87, 0}};
    for (int f = 90; f < kSmall; f += 6) {
        s.push_back({f, hw::keyB});
        s.push_back({f + 2, 0});
    }
    return s;
}

const storyboard::Shot kShots[] = {
    {kAwake, "batsplit_awake"},  // the bat awake, coming after him
    {kSplit, "batsplit_split"},  // shot twice, it bursts into two small bats
    {kSmall, "batsplit_small"},  // the two small bats flying on
};
constexpr int kFrames = kSmall + 1;

TEST(BatSplitStoryboard, AMediumBatShotTwiceSplitsInTwo) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, script(), [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "BATSPLIT_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
