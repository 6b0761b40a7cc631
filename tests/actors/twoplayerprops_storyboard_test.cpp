// A scripted run of both players through the two-player props' hall,
// through the headless harness, each on its own pad (the probe's script):
// both through the altar, which takes an item from each and closes; the
// hero over the drill power-up (its toast) to the help point, whose page
// explains the drill; the robot over the pawstar (its count) and the
// checkpoint pad, both onto the drop door, which gives way under them.
// Golden pictures at chosen frames, and the game's log lines of the
// power-up and the altar.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "game_folder.h"
#include "tests/actors/two_pads.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

const storyboard::Shot kShots[] = {
    {206, "twoplayerprops_in_the_altar"},     // the hero in the lit gate, the robot through already
    {238, "twoplayerprops_altar_closed"},     // both items given: the beam shuts the gate, the hall darkens
    {296, "twoplayerprops_drill_mode"},       // the drill's toast, the hero at the help point with its arrow
    {400, "twoplayerprops_help_page"},        // the page that explains the drill
    {540, "twoplayerprops_pawstar_count"},    // the robot has the pawstar: one of the mission's four
    {580, "twoplayerprops_pad_lit"},          // the checkpoint pad lit behind the robot
    {690, "twoplayerprops_door_gives_way"},   // both on the drop door, its flaps swinging down
    {780, "twoplayerprops_landed_below"},     // both in the room below
};
constexpr int kFrames = 800;

TEST(TwoPlayerPropsStoryboard, AltarPowerUpHelpPagePawstarPadAndDropDoor) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log("TWOPLAYERPROPS_STORYBOARD_DUMP");
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    test::playOnTwoPads(session, PROBE_MODULE, kFrames, [&](int frame) {
        log.frame = frame;
        storyboard::dumpEvery(session.picture(), frame, 10, "TWOPLAYERPROPS_STORYBOARD_DUMP");
        compared += storyboard::takeShots(session.picture(), frame, kShots, "TWOPLAYERPROPS_STORYBOARD_DUMP_ALL", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    const auto logged = [&](const std::string& text) {
        for (const auto& l : log.lines)
            if (l.text == text) return true;
        return false;
    };
    EXPECT_TRUE(logged("Giving powerup pwDrill to player 0"));
}

}  // namespace
