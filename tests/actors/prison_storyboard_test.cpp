// A scripted run of the prison machines' fixture level through the headless
// harness, as a player would make it, on the easy difficulty with the bots
// docile: shooting the shard box ahead until it bursts and pours its shards;
// walking past it, under the box hanging from the ceiling, up to the warden,
// whose talk arrow shows; then, the bots let loose, into the second hall
// between its sentry guns, the one on the pillar tracking him, while the guard
// patrolling there stops and fires a burst. Golden pictures at chosen frames.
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
    {30, kB},  // shooting the shard box ahead, shot after shot
    {32, 0},
    {40, kB},
    {42, 0},
    {50, kB},
    {52, 0},
    {60, kB},
    {62, 0},
    {70, kB},
    {72, 0},
    {80, kB},
    {82, 0},
    {90, kB},
    {92, 0},
    {100, kB},
    {102, 0},
    {160, kRight},  // past the open box and under the hanging one, up to the warden
    {330, 0},
    {400, kSelect},  // the bots let loose, into the second hall
    {402, 0},
};

const storyboard::Shot kShots[] = {
    {120, "prison_box_pours"},     // the box burst open, its shards flying out
    {380, "prison_warden_talks"},  // beside the docile warden: the talk arrow
    {490, "prison_guns_track"},    // the pillar's gun turned down on the player
    {520, "prison_bot_burst"},     // the guard stopped, its burst flying
};
constexpr int kFrames = 530;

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
