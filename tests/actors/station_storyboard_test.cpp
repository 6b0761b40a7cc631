// A scripted run through the headless harness at the game's train station,
// as a player would make it: the purple train standing at its platform with
// its doors open, the player boarding by door B (walked to its middle, held
// there while going in), the doors closing behind it, the train pulling out
// and the fade to the residential district.
// Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kLeft = hw::keyLeft, kUp = hw::keyUp;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kLeft},  // a step away from the door
    {26, 0},
    {40, kUp},  // held under the arrow: the boarding starts
    {64, 0},
};

const storyboard::Shot kShots[] = {
    {30, "station_doors_open"},      // the purple train's doors stand open, the arrow over door B
    {90, "station_boarding"},        // held in the middle of door B, going in
    {170, "station_doors_closing"},  // the player aboard: every door closes at once
    {200, "station_doors_shut"},     // shut, in the purple line's livery
    {270, "station_fading"},         // the slow fade
    {330, "station_arrived"},        // the residential district, at the door's destination
};
constexpr int kFrames = 340;

TEST(StationStoryboard, BoardingAPurpleTrain) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "STATION_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
