// A scripted run of the carrying platforms' fixture level through the
// headless harness, as a player would see it: the player drops onto a
// contact platform, which carries it up its path and waits at the top while
// ridden; the player walks off and along to the junk: a wider platform runs
// round its loop (carrying a pile that fell on it), elevator cars rise from
// the foot of their shaft, and junk piles slide out of their spawner and
// come to rest tilted on a slope. Then over the junk and through a doorway,
// the player rides each of the other kinds: a wide contact platform across a
// pit, the small continuous one (boarded as it waits at the near side), the
// widest contact one up from its well to a ledge, the widest continuous one
// across a pit in the ledge (jumping off at its far side), and down in a hall
// the lift, sent up by the probe's Select, to stop under the hall's low
// ceiling. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kA = hw::keyA, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {140, kRight},  // off the platform at the top and along to the junk
    {205, 0},
    {310, kRight | kA},  // over the junk on the slope
    {330, kRight},
    {352, kRight | kA},  // and off the pile it lands on
    {372, kRight},  // through the doorway onto the wide contact platform
    {523, 0},
    {600, kRight},  // off at the far side, up to the next pit
    {639, 0},
    {676, kRight},  // onto the small platform while it waits at this side
    {686, 0},
    {698, kRight},  // off at its far end, onto the widest contact platform in its well
    {754, 0},
    {800, kRight},  // up on the ledge, to the edge of its pit
    {843, 0},
    {872, kRight},  // onto the widest continuous platform as it reaches this side
    {892, kRight | kA},  // a jump off at the far side onto the ledge
    {912, kRight},  // off the ledge into the hall
    {970, 0},       // down onto the lift
    {1030, kSelect},  // the lift sent up (the probe stands in for the fight that sends it)
    {1032, 0},
};

const storyboard::Shot kShots[] = {
    {40, "platform_boarded"},     // landed on the contact platform at the foot of its path
    {80, "platform_rising"},      // carried up; a car rises from the shaft's foot
    {130, "platform_top"},        // waiting at the top while ridden; the loop platform beside
    {215, "junk_carried"},        // down on the floor: a pile rides the loop platform, one lies on the slope
    {300, "junk_tilted"},         // a pile tilted on the slope, the next one falling
    {560, "contact_wide_carrying"},   // through the doorway: the wide contact platform carries the player over a pit
    {690, "small_carrying"},          // the small platform, boarded as it waited at the near side
    {775, "contact_widest_lifting"},  // the widest contact platform lifting the player from its well
    {886, "widest_carrying"},         // on the ledge: the widest continuous platform over its pit
    {1020, "lift_boarded"},           // down in the hall, standing on the lift
    {1150, "lift_rising"},            // the lift sent up
    {1299, "lift_stopped"},           // stopped under the hall's low ceiling
};
constexpr int kFrames = 1300;

TEST(PlatformsStoryboard, ContactAndLoopingPlatformsElevatorCarsAndJunk) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "PLATFORMS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
