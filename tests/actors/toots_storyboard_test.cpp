// A scripted run through the toots' fixture level, through the headless
// harness, as a player would make it: a hop onto the stomp-sensitive blue
// speaker blasts it (rings, a shake), which wakes the blue toots beyond the
// gap and calls them; the player steps on and turns to watch them hop over
// the gap, the first reach the tower point and head for its place on the
// tower, while the one behind the zoo wall stays there. Golden pictures at
// chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, hw::keyA | hw::keyRight},  // a hop to the right, onto the speaker
    {44, hw::keyRight},             // on past the tower point, to the gap's near side
    {92, hw::keyLeft},              // turning to watch the toots come
    {94, 0},
};

const storyboard::Shot kShots[] = {
    {80, "toots_blast"},     // the speaker blasting: its cone thrown out, rings of sound above and below
    {146, "toots_gap_hop"},  // the first blue toot hopping the gap, the teal one asleep on the near side
    {250, "toots_arrival"},  // the first blue toot's hop of joy at the tower point
    {390, "toots_at_place"}, // on its way to its place on the tower, the third blue toot held by the zoo wall;
                             // Rezid counts the toot and the game saves
};
constexpr int kFrames = 391;

TEST(TootsStoryboard, ASpeakerBlastCallsTheTootsToTheTower) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "TOOTS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
