// A scripted run to the laser emitters of the robots' fixture level through
// the headless harness, as a player would make it: standing on the ledge
// while the fixed emitter's beam warns, warms up and fires along to the
// pillar, and the travelling one sweeps its beam down across the ledge; then
// jumping up into the lit beam. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kA = hw::keyA, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kSelect},  // up to the ledge under the emitters
    {22, 0},
    {425, kA},  // up into the lit beam
    {440, 0},
};

const storyboard::Shot kShots[] = {
    {60, "deathray_warning"},            // the fixed beam's dashed warning; the travelling one lit
    {140, "deathray_lit_to_the_pillar"},  // the fixed beam lit, stopped by the pillar
    {260, "deathray_beams_cross"},       // the travelling emitter moved on, warming up across it
    {440, "deathray_kill"},              // a jump into the lit beam: the shield is no help
};
constexpr int kFrames = 520;

TEST(DeathRayStoryboard, BeamsCycleStopAtThePillarAndKill) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "DEATHRAY_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
