// Collision matches the art, with the real player: in the lower city's train
// station, from the ship's point with Right held, the hero falls into the
// stairwell in the ship bay's floor and walks on up its stairs and out along
// the hall, where the picture shows nothing in his way. Run on the real game
// module through the screens probe (tests/content/screens). With
// COLLISION_WALK_DUMP set to a folder, every 10th frame of the walk is
// written there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game_folder.h"
#include "tests/content/screens/screens.h"
#include "tests/harness/harness.h"

namespace {

TEST(CollisionMatchesArt, FromTheStationShipHoldingRightTheHeroWalksUpTheStairsAndOn) {
    constexpr int kStation = 15, kShipPoint = 194;
    // The stairs' top meets the hall's floor at x 976, 660 px from the ship,
    // which the run (2 px a frame) crosses in 330 frames; the hall's floor
    // stands at y 288.
    constexpr int kStairsTop = 976, kHallFloor = 288, kFrames = 600;
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    session.useRunnerInput();  // Right held on the keyboard, as a player holds it
    screens::Probe probe;
    ASSERT_TRUE(probe.bind(PROBE_MODULE)) << "the screens probe's functions are missing";
    probe.arrive(kShipPoint);
    bool there = false;
    for (int i = 0; i < 600 && !there; ++i) {
        session.run(1);
        there = probe.stands(kStation);
    }
    ASSERT_TRUE(there) << "the station did not open";
    session.run(60);  // its opening fade, the player settled on the floor
    const char* dump = std::getenv("COLLISION_WALK_DUMP");
    if (dump) std::filesystem::create_directories(dump);
    int32_t body[5] = {};
    bool inTheWell = false, pastTheTop = false;
    session.key(SDLK_RIGHT, true);
    for (int f = 0; f < kFrames && !pastTheTop; ++f) {
        session.run(1);
        probe.player(body);
        const int32_t left = body[0], feet = body[1] + body[3];
        inTheWell = inTheWell || feet > kHallFloor + 8;
        pastTheTop = inTheWell && left >= kStairsTop && feet == kHallFloor && body[4];
        if (dump && f % 10 == 0)
            harness::writePng((std::filesystem::path(dump) / ("station-right-" + std::to_string(f) + ".png")).string(),
                              session.picture());
    }
    EXPECT_TRUE(inTheWell) << "he never fell into the stairwell";
    EXPECT_TRUE(pastTheTop) << "after " << kFrames << " frames of Right he stands at (" << body[0] << ", "
                            << body[1] + body[3] << "), short of the hall's floor past the stairs' top at x " << kStairsTop;
    session.key(SDLK_RIGHT, false);
}

}  // namespace
