// A scripted run through the worms' fixture level, through the headless
// harness, as a player would make it: walking east, the worm slides out of
// its nest along the road toward the player; shots burst its segments and
// drive its head home, and the beaten nest spits its shards at him. Back
// west, the player walks off the road into the giant worm's pit: the worm
// rises out of the ground, its jaws open, and bites. Or, the worm beaten,
// the player shrinks and hops into the nest's mouth and comes out of the
// far nest. From past the nest: a jumping shot at the uvula's eye draws the
// gate back, the player drops down the shaft and a shot makes the worm's
// tail puff. Golden pictures at chosen frames.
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
    {20, kRight},  // toward the nest
    {80, 0},       // near: the worm comes out along the road
    {150, kB}, {154, 0}, {162, kB}, {166, 0}, {174, kB}, {178, 0}, {186, kB}, {190, 0},
    {198, kB}, {202, 0}, {210, kB}, {214, 0}, {222, kB}, {226, 0}, {234, kB}, {238, 0},
    {246, kB}, {250, 0}, {258, kB}, {262, 0}, {270, kB}, {274, 0}, {282, kB}, {286, 0},
    {294, kB}, {298, 0}, {306, kB}, {310, 0}, {318, kB}, {322, 0}, {330, kB}, {334, 0},
    {420, kLeft},  // back west, off the road into the giant worm's pit
};

const storyboard::Shot kShots[] = {
    {120, "worms_reaching"},      // out of its nest along the road, its head open toward him
    {340, "worms_beaten"},        // driven home: the nest spitting its shards at him
    {608, "worms_giant_rising"},  // the giant worm up out of the pit, its jaws parting
    {650, "worms_giant_bites"},   // risen over the road with him in its mouth, its column down the pit
};
constexpr int kFrames = 651;

TEST(WormsStoryboard, TheNestsWormIsBeatenAndTheGiantWormBites) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "WORMS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

const std::vector<KeyStep> kNest = {
    {0, 0},
    {20, kRight},  // toward the nest
    {80, 0},       // near: the worm comes out along the road
    {150, kB}, {154, 0}, {162, kB}, {166, 0}, {174, kB}, {178, 0}, {186, kB}, {190, 0},
    {198, kB}, {202, 0}, {210, kB}, {214, 0}, {222, kB}, {226, 0}, {234, kB}, {238, 0},
    {246, kB}, {250, 0}, {258, kB}, {262, 0}, {270, kB}, {274, 0}, {282, kB}, {286, 0},
    {294, kB}, {298, 0}, {306, kB}, {310, 0}, {318, kB}, {322, 0}, {330, kB}, {334, 0},
    {360, kRight},  // the worm driven home: up to its mouth
    {430, kSelect},  // small
    {432, 0},
    {440, kRight | kA}, {446, kRight}, {470, kRight | kA}, {476, kRight}, {500, kRight | kA}, {506, kRight},  // hops into it
};
const storyboard::Shot kNestShots[] = {
    {478, "worms_into_the_nest"},         // beaten, its mouth takes the small player in
    {580, "worms_out_of_the_second_nest"},  // out of the road's far nest, small
};

TEST(WormsStoryboard, ASmallPlayerGoesThroughTheNests) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(581, kNest, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kNestShots, "WORMS_STORYBOARD_DUMP", "n");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kNestShots)));
}

const std::vector<KeyStep> kGate = {
    {0, 0},
    {20, kRight},  // east along the road toward the uvula
    {95, 0},
    {100, kA}, {103, kA | kB}, {107, 0}, {120, kA}, {122, kA | kB}, {126, 0},  // jumping shots at its eye
    {170, kRight},  // on east, down the opened shaft into the hall
    {260, 0},
    {280, kRight},  // in the hall: on under the tail
    {300, kA}, {316, kA | kB}, {320, 0},  // a shot at it from high in a jump
};
const storyboard::Shot kGateShots[] = {
    {112, "worms_uvula_hit"},  // the eye shot: the uvula swings and the gate below draws back
    {200, "worms_gate_open"},  // the shaft open ahead of the player
    {340, "worms_tail_puff"},  // the tail in the hall below, shot, puffing
};

TEST(WormsStoryboard, TheUvulaOpensTheGateAndTheTailPuffs) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PAST_NEST_PROBE_MODULE);
    int compared = 0;
    session.run(341, kGate, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kGateShots, "WORMS_STORYBOARD_DUMP", "g");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kGateShots)));
}

}  // namespace
