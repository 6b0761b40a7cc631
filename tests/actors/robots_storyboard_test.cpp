// A scripted run of the robots' fixture level through the headless harness,
// as a player would make it: walking up to a scan bot and shooting it, which
// makes it notice, draw its gun and fire a burst into the shield; backing out
// of its sight and shooting it to pieces from there; then, under the
// maintenance bot's path, letting it run into the player, which breaks the
// shield and makes it warn, unfold and hunt until the player falls; it folds
// back. Played on the easy difficulty. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kA = hw::keyA, kB = hw::keyB, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, kRight},  // up to the scan bot, shooting on the way: it flinches at each shot
    {56, kRight | kB},
    {58, kRight},
    {63, kRight | kB},
    {65, kRight},
    {75, 0},
    {150, kLeft},  // back out of its sight while it fires
    {163, 0},
    {180, kRight},  // turn round
    {181, 0},
    {190, kB},  // two more from out of its sight
    {192, 0},
    {197, kB},
    {199, 0},
    {300, kB},  // and the last once the gun has reloaded
    {302, 0},
    {330, kRight},  // on to the shelf where the other patrols
    {380, 0},
    {440, kSelect},  // to the maintenance bot
    {442, 0},
};

const storyboard::Shot kShots[] = {
    {110, "scanbot_alert"},           // it has seen the player: the eye flares
    {200, "scanbot_burst"},           // the gun out, a burst flying at the shield
    {300, "scanbot_out_of_sight"},    // shot from beyond its sight, the gun put away
    {326, "scanbot_wrecked"},         // the wreck and its pieces flying, the shards
    {470, "maintenancebot_patrol"},   // flying its polyline at the height of the head
    {520, "maintenancebot_warning"},  // a touch broke the shield: the warning
    {620, "maintenancebot_unfolded"}, // the hunting form
    {815, "maintenancebot_shooting"}, // hovering beside the player, a shot on its way
    {860, "maintenancebot_folds_back"},  // the player is gone: it folds back
};
constexpr int kFrames = 870;

TEST(RobotsStoryboard, ScanBotsAndAMaintenanceBot) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "ROBOTS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
