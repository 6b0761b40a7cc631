// A scripted run through the boss effects' fixture room by the headless
// harness: near the start, three health bars sliding up, daze stars over the
// player's head and blinking over the counter, a laser coming down onto the
// floor with its flare, grenades bouncing, flashing and blowing up; then,
// sent to the far half, shade beams standing on the floor, a laser across
// stopped by a pillar, and a homing missile whose pointer shows at the edge
// of the screen until it flies in. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {160, kSelect},  // to the far half
    {162, 0},
};

const storyboard::Shot kShots[] = {
    {70, "bossfx_bars_stars_laser"},           // bars up, stars over the head, a laser onto the floor, grenades
    {88, "bossfx_grenade_fuse"},               // a grenade at the player's feet flashing fast
    {200, "bossfx_shade_beams_laser_across"},  // shade beams, a laser stopped by the pillar
    {212, "bossfx_missile_pointer"},           // the missile beyond the right edge: its pointer
    {262, "bossfx_missile_in"},                // the missile on the screen, turned towards the player
};
constexpr int kFrames = 300;

TEST(BossFxStoryboard, BarsStarsLasersGrenadesShadeBeamsAndAMissile) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "BOSSFX_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
