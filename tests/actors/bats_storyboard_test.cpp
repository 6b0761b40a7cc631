// A scripted run at the east end of the air's fixture level, through the
// headless harness, as a player would make it: walking east under the moss
// bats hanging from the ceiling, he wakes the large one and backs off west;
// it comes after him and bumps into him as he turns and shoots. Golden
// pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr int kHang = 30, kWake = 100, kBump = 140;

// East under the bats until the large one wakes, back west, a turn to face
// it, then a shot every 6 frames.
std::vector<KeyStep> script() {
    std::vector<KeyStep> s = {{0, 0}, {40, hw::keyRight}, {78, hw::keyLeft}, {112, hw::keyRight}, {114, 0}};
    for (int f = 116; f < kBump; f += 6) {
        s.push_back({f, hw::keyB});
        s.push_back({f + 2, 0});
    }
    return s;
}

const storyboard::Shot kShots[] = {
    {kHang, "bats_hanging"},   // the bats hanging from the ceiling ahead
    {kWake, "bats_awake"},     // the large bat awake, coming down after him
    {kBump, "bats_bump"},      // it bumps into him as he shoots
};
constexpr int kFrames = kBump + 1;

TEST(BatsStoryboard, ALargeBatWakesAndComesAfterThePlayer) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, script(), [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "BATS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
