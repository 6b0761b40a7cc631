// A scripted run of the rocks' fixture level through the headless harness,
// as a player would make it: with the drill held out, right through a row of
// three drillable rocks (four shards, a pair, none), then a stop to watch a
// hard rock, made as the camera comes near, drop onto a crate and crush it.
// Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kB = hw::keyB;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, kRight | kB},  // the drill out, into the rocks
    {160, 0},
};

const storyboard::Shot kShots[] = {
    {30, "rocks_start"},          // the row of rocks: full sparkle, short sparkle, plain
    {104, "rocks_drilling"},      // the drill boring into the first, cracked and glowing
    {114, "rocks_burst"},         // the first bursts, its four shards flying back
    {144, "rocks_through"},       // through the row, the crate beyond
    {204, "rocks_falling"},       // the hard rock made as the camera came near, falling
    {208, "rocks_crate_crushed"}, // the crate crushed under it
    {240, "rocks_landed"},        // at rest on the grid
};
constexpr int kFrames = 250;

TEST(RocksStoryboard, TheDrillBurstsTheRocksAndAHardRockCrushesACrate) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "ROCKS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
