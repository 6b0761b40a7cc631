// The player's ship through the headless harness, as a player sees it in the
// outpost's garden: parked beside the picnic; Up held under the talk arrow
// boards it (the hero at the door, the canopy lifting, the dip with steam,
// the dust puff, the engines waking, the launch flicker and the burst, the
// picnic toppling and its chairs thrown) and the screen fades into the world
// map. Parked in another level, the ship is a blinking ghost, and Up makes
// the hero say where it is. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kUp = hw::keyUp;

const std::vector<KeyStep> kBoard = {
    {0, 0},
    {60, kUp},  // under the talk arrow until it fills
    {110, 0},
};

const storyboard::Shot kBoardShots[] = {
    {50, "ship_parked"},     // the ship beside the picnic, the talk arrow over the hero
    {135, "ship_boarding"},  // the hero climbing in, the door open, the canopy lifted
    {150, "ship_dip"},       // the ship dips as the hero lands inside: steam under the hull
    {172, "ship_puff"},      // the dust puff behind the ship
    {215, "ship_engines"},   // the engines waking
    {240, "ship_launch"},    // the white-hot launch flicker
    {265, "ship_burst"},     // gone in the burst; the picnic toppled, its chairs thrown
    {282, "ship_chairs"},    // the chairs tumbling through the air
    {360, "ship_worldmap"},  // the world map
};

TEST(ShipStoryboard, BoardingAndTakeoffToTheWorldMap) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(370, kBoard, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kBoardShots, "SHIP_STORYBOARD_DUMP", "board");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kBoardShots)));
}

const std::vector<KeyStep> kLost = {
    {0, 0},
    {60, kUp},
    {110, 0},
};

const storyboard::Shot kLostShots[] = {
    {52, "ship_lost_shown"},   // the ghost of the ship, shown
    {62, "ship_lost_hidden"},  // and blinked out, the arrow still over it
    {250, "ship_lost_line"},   // "Oh, my ship is still at" the outpost's location
};

TEST(ShipStoryboard, AShipParkedElsewhereBlinksAndSaysWhereItIs) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(ELSEWHERE_PROBE_MODULE);
    int compared = 0;
    session.run(260, kLost, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kLostShots, "SHIP_STORYBOARD_DUMP", "lost");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kLostShots)));
}

}  // namespace
