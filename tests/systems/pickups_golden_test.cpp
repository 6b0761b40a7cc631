// A scripted walk through the harness on a small level: collecting shards
// with the counter sliding in and out, a saving toast, passing through the
// gun's altar (the beams close, the level darkens, the exit shows the gun),
// and the exit that gives the gun back and opens the shield's beam again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

using harness::KeyStep;

// Handheld keys held from each frame on (Select schedules a saving toast).
const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, hw::keyRight},  // over the shards
    {200, 0},
    {300, hw::keySelect},
    {301, 0},
    {420, hw::keyRight},  // through the altar to the exit
    {600, 0},
};

struct Shot {
    int frame;
    const char* name;
};
const Shot kShots[] = {
    {20, "pickups_start"},              // the shards ahead, bobbing and turning
    {86, "pickups_first_shard"},        // taken: a sparkle, the counter sliding in
    {174, "pickups_big_shard"},         // the big one taken: 9
    {246, "pickups_counter_leaving"},   // the counter sliding out
    {312, "pickups_saving"},            // the saving toast with its disk
    {530, "pickups_through_the_altar"}, // the gun taken: the beam closes, the level darkens, the exit shows the gun
    {575, "pickups_before_the_exit"},   // the shield's altar closed too
    {592, "pickups_after_the_exit"},    // the gun back, the shield's beam gone
};
constexpr int kFrames = 600;

TEST(PickupsStoryboard, ShardsTheCounterASavingToastAndAnAltar) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    const char* dump = std::getenv("PICKUPS_DUMP");
    if (dump) std::filesystem::create_directories(dump);
    session.run(kFrames, kScript, [&](int frame) {
        if (dump) harness::writePng(std::string(dump) + "/f" + std::to_string(frame) + ".png", session.picture());
        for (const Shot& s : kShots)
            if (s.frame == frame) {
                const auto r = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + s.name + ".png",
                                                          GOLDEN_FAILURE_DIR, s.name);
                EXPECT_TRUE(r.ok) << r.message;
            }
    });
}

}  // namespace
