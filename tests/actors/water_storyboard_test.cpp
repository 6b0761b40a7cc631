// The water splashes through the headless harness: in the water's fixture
// level, Select throws up three splashes across the pool's surface (the
// ring of three), each drawn over the water from its own tiles as its
// animation runs. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, kSelect},  // three splashes on the pool
    {32, 0},
};

const storyboard::Shot kShots[] = {
    {38, "water_splash_crown"},    // the crowns thrown up with their drops
    {46, "water_splash_falling"},  // falling back, the drops arcing down
};
constexpr int kFrames = 60;

TEST(WaterStoryboard, ThreeSplashesOnThePool) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "WATER_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
