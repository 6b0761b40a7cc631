// A scripted run of the industrial and jungle hazards' fixture level through
// the headless harness, as a player would make it: under the acid dripper,
// up to the shut access gate that holds the player back, the card handed in
// (the probe's Select) and the gate opening, while the earthquakes drop
// rubble and let a boulder go that rolls down the ramp and bursts. Golden
// pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, kRight},  // under the drips and up to the gate
    {200, 0},
    {240, kSelect},  // the card handed in: the gate opens
    {242, 0},
    {270, kRight},  // through it, up to the foot of the mound
    {330, 0},
};

const storyboard::Shot kShots[] = {
    {100, "hazards_acid_drop"},       // a drop falls from the dripper
    {142, "hazards_acid_splash"},     // and bursts on the floor
    {200, "hazards_gate_holds"},      // the shut gate holds the player back
    {245, "hazards_gate_opening"},    // the card is in: the bars slide up
    {260, "hazards_gate_open"},       // open
    {345, "hazards_quake_rubble"},    // a quake: rubble from the dispenser
    {398, "hazards_boulder_falls"},   // the boulder let go at its peak
    {425, "hazards_boulder_rolls"},   // rolling down the ramp
    {470, "hazards_boulder_bursts"},  // into the wall, down, and burst
};
constexpr int kFrames = 480;

TEST(HazardsStoryboard, AcidGateQuakesAndBoulder) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "HAZARDS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
