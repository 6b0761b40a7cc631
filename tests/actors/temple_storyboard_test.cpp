// A scripted run of the temple hazards' fixture level through the headless
// harness, as a player would make it: a shot that turns the clockwork key,
// Big Dong swinging in the breeze while the small bells ring to the temple
// song, a shot that glances off the big bell, the fires burning in step,
// and the geyser that rumbles, erupts and throws the player up its shaft.
// Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kB = hw::keyB;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kRight},  // up to the key
    {60, 0},
    {70, kB},      // a shot at the key
    {72, 0},
    {100, kRight},  // up to the big bell
    {150, 0},
    {160, kB},     // a shot at the bell
    {162, 0},
    {200, kRight},  // on to the fires
    {336, 0},
    {400, kRight},  // into a burning fire
    {412, 0},
    {468, kRight},  // past the fires while they are out, and into the well
    {700, 0},
};

const storyboard::Shot kShots[] = {
    {14, "temple_small_bell"},      // the song's first note: Little Ding's small bell swings
    {80, "temple_key_turns"},       // the shot turned the key: its bow spins, sparks fly
    {163, "temple_bell_glance"},    // an ordinary shot glances off Big Dong
    {398, "temple_fires_burning"},  // both fires burn in step
    {408, "temple_fire_shield"},    // walked into the flame: the shield breaks
    {423, "temple_fire_pushed"},    // pushed back out of it
    {500, "temple_fires_out"},      // past them while they are out
    {655, "temple_geyser_mist"},    // in the well: the mist, then the burst takes the player
    {725, "temple_geyser_rising"},  // carried up the shaft on the column
    {760, "temple_geyser_thrown"},  // thrown high as the column stops at the top
};
constexpr int kFrames = 780;

TEST(TempleStoryboard, KeyBellsFireAndGeyser) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "TEMPLE_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
