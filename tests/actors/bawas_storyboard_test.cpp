// A scripted run through the bawas' hall below the air's fixture level,
// through the headless harness, as a player would make it: walking east
// under a patrolling bawa, he makes it drop behind him; it lies dazed under
// its stars while he walks on, off the floor's edge onto the back of a second
// bawa hovering in a pit, and rides it while it bucks and dives with it to
// the pit's floor. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr int kPatrol = 30, kDrop = 106, kDazed = 140, kBuck = 260, kDive = 279;

// East along the floor, stopping on the back of the bawa in the pit.
std::vector<KeyStep> script() { return {{0, 0}, {40, hw::keyRight}, {240, 0}}; }

const storyboard::Shot kShots[] = {
    {kPatrol, "bawas_patrol"},  // a bawa patrolling over the floor ahead
    {kDrop, "bawas_drop"},      // it drops where the player was
    {kDazed, "bawas_dazed"},    // it lies dazed under its stars
    {kBuck, "bawas_buck"},      // the second bawa bucks under its rider
    {kDive, "bawas_dive"},      // and dives with him into the pit
};
constexpr int kFrames = kDive + 1;

TEST(BawasStoryboard, ABawaDropsAndAnotherIsRidden) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, script(), [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "BAWAS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
