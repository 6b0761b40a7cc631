// The council fight in free fall by the headless harness, in the game's own
// shaft level on the easiest setting, from the landing to the closing
// script: the members entering one at a time and winding up, dashes across
// the shaft past the falling player, the fragments drifting up and drawn to
// the player, the charged hyper beam, the members falling one by one, and
// the closing script's fade into the true core once the last is gone. The probe
// plays the hero (tests/actors/probe/council_probe.cpp). Golden pictures at
// chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

constexpr int kChunk = 60;
constexpr int kMostFrames = 12000;  // the fight with room to spare; it ends well before
constexpr const char* kClosing = "Council probe: the true core.";

const storyboard::Shot kShots[] = {
    {60, "council_falling_into_the_shaft"},
    {200, "council_first_member_enters"},   // on the right, its robe trailing
    {250, "council_first_member_winds_up"},
    {280, "council_dash_past_the_player"},
    {470, "council_third_member_enters"},   // at the right edge
    {740, "council_beam_charged"},          // the tenth fragment taken: the charge burst on the player
    {1570, "council_two_members_stunned"},  // after their clash, stars over both
    {6020, "council_beam_hits_the_last_member"},
    {6100, "council_last_member_flies_off"},  // the camera follows it out, exploding
};

TEST(CouncilStoryboard, TheFightInFreeFallFromTheLandingToTheClosingScript) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log("COUNCIL_STORYBOARD_DUMP");
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    const auto frame = [&](int f) {
        log.frame = f;
        storyboard::dumpEvery(session.picture(), f, 10, "COUNCIL_STORYBOARD_DUMP");
        compared += storyboard::takeShots(session.picture(), f, kShots, "COUNCIL_STORYBOARD_DUMP_ALL", "f");
    };
    while (session.framesRun() < kMostFrames && log.count(kClosing) == 0) session.run(kChunk, {{0, 0}}, frame);
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    const int closing = log.firstFrame(kClosing);
    ASSERT_GE(closing, 0) << "the fight did not end within " << kMostFrames << " frames";
    // The hero charged the beam from the fragments it took, and the members
    // fell one by one before the closing script came.
    const int charged = log.firstFrame("Council probe: the beam is charged.");
    const int last = log.firstFrame("Council probe: the last member falls.");
    EXPECT_GE(charged, 0);
    EXPECT_EQ(log.count("Council probe: a member falls."), 2);
    ASSERT_GE(last, 0);
    EXPECT_LT(charged, last);
    EXPECT_LT(last, closing);
    EXPECT_EQ(log.count(kClosing), 1);
}

}  // namespace
