// Scripted runs of the switches' fixture level through the headless harness,
// as a player would make them. The first: over a saved on/off plate (the
// rotating block's direction group), onto a timed plate that brings a ledge
// out over a spiked pit and sinks the spikes beyond for its time, over them,
// through a trigger that raises spikes behind, under the rotating block, up
// to a repel box that holds the player back, and a shot at the wall target
// beyond it, which turns the block a quarter at a time. Golden pictures at
// chosen frames. The second: the on/off plate pressed and the file saved
// (the probe's Select); the game run again on the same save folder opens the
// level with the plate down and its group on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kB = hw::keyB, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, kRight},  // over both plates, the ledge and the sunk spikes, on to the repel box
    {700, 0},
    {720, kB},     // a shot at the wall target beyond the box
    {722, 0},
};

const storyboard::Shot kShots[] = {
    {30, "switches_start"},            // the on/off plate's lamp red, the timed plate, the spikes up
    {62, "switches_onoff_down"},       // the on/off plate down, its lamp green
    {80, "switches_ledge_out"},        // the timed plate down: the ledge out over the pit
    {150, "switches_spikes_sunk"},     // over the sunk spikes
    {225, "switches_spikes_behind"},   // the trigger's spikes and the timed plate's up again behind
    {560, "switches_repelled"},        // held back by the repel box; the block and the target beyond
    {740, "switches_target_hit"},      // the target's flash
    {756, "switches_block_turning"},   // the block turning the other way (its direction group is on)
    {780, "switches_block_turned"},    // a quarter turned, at rest
};
constexpr int kFrames = 790;

TEST(SwitchesStoryboard, APlateRunsALedgeATargetTurnsABlock) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "SWITCHES_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

TEST(SwitchesStoryboard, ASavedOnOffPlateIsFoundDownWhenTheGameRunsAgain) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log;
    {
        harness::Session session(PROBE_MODULE);
        const std::vector<KeyStep> keys = {{0, 0}, {30, kRight}, {70, 0}, {90, kSelect}, {92, 0}};
        session.run(100, keys, [](int) {});
    }
    const storyboard::Shot shots[] = {{40, "switches_saved_plate"}};  // the plate down, its lamp green
    int compared = 0;
    {
        harness::Session session(PROBE_MODULE);
        session.run(45, {{0, 0}}, [&](int frame) {
            compared += storyboard::takeShots(session.picture(), frame, shots, "SWITCHES_STORYBOARD_DUMP", "saved");
        });
    }
    EXPECT_EQ(compared, 1);
    // Group 19 (bit 19) is the plate's; nothing was on in the first run.
    EXPECT_EQ(log.holding("Switch groups on"), (std::vector<std::string>{"Switch groups on when the level opened: 00000000",
                                                "Switch groups on when the level opened: 00080000"}));
}

}  // namespace
