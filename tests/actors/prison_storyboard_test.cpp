// A scripted run of the prison machines' fixture level through the headless
// harness, as a player would make it, on the easy difficulty with the bots
// docile: walking up to the warden, whose talk arrow shows; on to the shard
// box, shooting it until it bursts and pours its shards; then, the bots let
// loose, into the second hall between its sentry guns, which track the
// player, while the guard patrolling there stops and fires a burst. Golden
// pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kB = hw::keyB, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, kRight},  // up to the warden
    {52, 0},
    {100, kRight},  // on towards the shard box
    {130, 0},
    {140, kB},  // shooting it, shot after shot
    {142, 0},
    {150, kB},
    {152, 0},
    {160, kB},
    {162, 0},
    {170, kB},
    {172, 0},
    {180, kB},
    {182, 0},
    {190, kB},
    {192, 0},
    {200, kB},
    {202, 0},
    {210, kB},
    {212, 0},
    {300, kSelect},  // the bots let loose, into the second hall
    {302, 0},
};

const storyboard::Shot kShots[] = {
    {90, "prison_warden_talks"},   // beside the docile warden: the talk arrow
    {240, "prison_box_pours"},     // the box burst open, its shards pouring out
    {380, "prison_guns_track"},    // both guns turned on the player
    {420, "prison_bot_burst"},     // the guard stopped, its burst flying
};
constexpr int kFrames = 430;

TEST(PrisonStoryboard, AWardenABoxTheGunsAndAGuard) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        storyboard::dumpEvery(session.picture(), frame, 10, "PRISON_STORYBOARD_DUMP_ALL");
        compared += storyboard::takeShots(session.picture(), frame, kShots, "PRISON_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
