// A scripted run of the temple puzzle's fixture level through the headless
// harness, as a player would make it: a shot that turns the clockwork key,
// the totem's base turning to its target and the hand lifted by the key's
// counter, the door's last light coming on, the door opening for the
// player, and the walk in: the door shuts, the screen fades and the level
// starts again at the door's destination.
// Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kB = hw::keyB, kUp = hw::keyUp;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {10, kRight},  // along the ledge toward the key
    {50, 0},
    {60, kB},  // a shot at the key
    {62, 0},
    {110, kRight},  // down off the ledge and along the hall to the door
    {352, 0},
    {362, kUp},  // held under the arrow: the player goes in
    {390, 0},
};

const storyboard::Shot kShots[] = {
    {20, "puzzle_start"},             // on the ledge: the key, the totem's base below
    {76, "puzzle_key_turns"},         // the shot turned the key: sparks, the base turning
    {180, "puzzle_totem_solved"},     // every stone of the totem on its target, lit
    {260, "puzzle_hand_lifted"},      // the key's counter lifted the hand; the door's lights lit
    {345, "puzzle_door_open"},        // the door opened for the player, the talk arrow over it
    {420, "puzzle_going_in"},         // walked in: the door animation in the doorway
    {470, "puzzle_door_shuts"},       // the door shuts behind, the screen fading
    {540, "puzzle_back_on_the_ledge"},  // the level again, at the door's destination
};
constexpr int kFrames = 560;

TEST(PuzzleStoryboard, ATurnOpensTheTempleDoor) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "PUZZLE_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
