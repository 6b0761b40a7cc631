// The frogs through the headless harness, in the frogs' corner of the
// water's fixture level: the player jumps from the bank onto the frog
// swimming in the pool and rides it across, steering it by the way he
// faces; beyond the pool he pets the frog on the floor, which shows its
// hearts, hops back and spouts a jet that carries him up and throws him
// high. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight;
constexpr uint16_t kLeft = hw::keyLeft;
constexpr uint16_t kUp = hw::keyUp;
constexpr uint16_t kJump = hw::keyA;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {40, kRight},  // to the bank's edge, where the frog waits in the water
    {56, 0},
    {100, kRight | kJump},  // onto its back, facing the far bank: it swims him across
    {108, kRight},
    {114, 0},
    {600, kRight | kJump},  // off onto the far bank
    {614, kRight},
    {630, 0},
    {650, kRight | kJump},  // off the frog that came over to the bank
    {660, kRight},
    {668, 0},
    {700, kLeft},  // back up to it
    {706, 0},
    {748, kUp},  // held once it has come up to him: he pets it
    {778, 0},
    {945, kLeft},  // under its jet
    {966, 0},
    {975, kJump},  // up into it: it takes him up and throws him high
    {985, 0},
};

const storyboard::Shot kShots[] = {
    {30, "frogs_waiting"},        // afloat by the bank, cut at the water line
    {200, "frogs_ride"},          // he stands on its back as it swims
    {450, "frogs_crossing"},      // near the far bank
    {790, "frogs_hearts"},        // petted: a heart rises
    {850, "frogs_happy_hop"},     // its somersault backwards
    {960, "frogs_jet"},           // its jet rising out of the water
    {995, "frogs_jet_carries"},   // he is carried up the column
    {1030, "frogs_jet_launch"},   // thrown high
};
constexpr int kFrames = 1100;

TEST(FrogsStoryboard, ARideAcrossAndAPetting) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "FROGS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
