// A scripted visit of the props' fixture rooms through the headless harness,
// as a player would make it: through a door and back through a tall one
// from its right, a lockable door unlocked by the fixture's switch, a
// passage that runs the player on in the next room, the interactable's
// arrow, and a door that leads nowhere. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kUp = hw::keyUp, kSelect = hw::keySelect;
constexpr uint16_t kJump = hw::keyA, kShoot = hw::keyB, kStart = hw::keyStart;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kRight},   // room A: to the first door
    {40, 0},
    {60, kUp},      // hold Up under the arrow: in
    {84, 0},
    {215, kLeft},   // room B: to the tall door, from its right
    {227, 0},
    {240, kUp},
    {264, 0},
    {400, kRight},  // room A again: up to the locked door
    {437, 0},
    {470, kSelect}, // the locks open
    {472, 0},
    {500, kUp},
    {524, 0},
    {650, kLeft},   // room B: all the way left, into the passage
    {760, 0},
    {860, kLeft},   // room A, run on by the passage: on left to the shut door
    {954, 0},
    {960, kUp},
    {1000, 0},
};

const storyboard::Shot kShots[] = {
    {52, "door_opens"},          // the first door opens for the player, the arrow above it
    {124, "going_in"},           // in its middle the player hops into the doorway
    {162, "door_shuts"},         // the player gone, the door closes before the fade
    {205, "room_b"},             // room B: the player at the point beside its tall door
    {300, "tall_door_from_right"},
    {465, "locked"},             // back in room A: the lockable door is locked, no arrow
    {478, "unlocking"},          // Select opened the locks and asked every door again
    {496, "unlocked"},           // unlocked, it opens for the player
    {752, "passage_closes"},     // room B's passage: the circle closes on the player
    {812, "passage_runs_on"},    // room A: the player runs on out of the passage
    {925, "interactable_arrow"}, // passing the interactable: its arrow
    {990, "shut_door"},          // Up held at a door that leads nowhere: nothing
};
constexpr int kFrames = 1040;

TEST(PropsStoryboard, AVisitOfTheFixtureRooms) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "PROPS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

// Room A's other props: the interactable gives an app, the bullet trigger
// hands an item over, the checkpoint lights up and saves, and the item on
// the plank is taken: its popup, the handheld menu on the inventory from the
// popup, and the game back afterwards.
const std::vector<KeyStep> kSecondScript = {
    {0, 0},
    {20, kRight},  // to the interactable
    {139, 0},
    {150, kUp},    // talk: the new-app popup
    {172, 0},
    {210, kJump},  // confirm
    {212, 0},
    {240, kShoot}, // shoot the trigger
    {242, 0},
    {290, kRight}, // onto the checkpoint
    {330, 0},
    {345, kRight | kJump},  // onto the plank, into the item
    {365, kRight},
    {380, 0},
    {440, kStart},  // the popup's pause key: the menu
    {442, 0},
    {520, kStart},  // out of the menu
    {522, 0},
};
const storyboard::Shot kSecondShots[] = {
    {195, "newapp_popup"},       // the app the interactable's script gave, waiting
    {258, "handed_over"},        // the shot trigger's item hops over to the player
    {352, "checkpoint_lit"},     // stepped on: lit, saved (the player jumps on over it)
    {380, "item_taken"},         // the item on the plank flashes and stretches
    {420, "item_popup"},         // its popup waits
    {480, "menu_on_inventory"},  // the popup's pause key: the menu on the inventory
    {560, "back_after_menu"},    // the menu left: play goes on
};
constexpr int kSecondFrames = 600;

TEST(PropsStoryboard, TheRoomsOtherProps) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0, saved = -1;
    session.run(kSecondFrames, kSecondScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kSecondShots, "PROPS_STORYBOARD_DUMP", "g");
        if (saved < 0 && std::filesystem::exists("saves/default/wendle.sav")) saved = frame;
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kSecondShots)));
    // The checkpoint wrote the save file when the player stepped on it.
    EXPECT_GT(saved, 300);
    EXPECT_LT(saved, 345);
}

}  // namespace
