// The artificial core through the headless harness, as a player sees it:
// the fall into the core, the face meeting, a scream, the jetpack's theft
// and its recovery at the altar exit, the third recovery through the drill
// scene and the drill's film back into the arena for the plan, and the
// final blow on to the cliff. Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "CORE_STORYBOARD_DUMP"); }

TEST(CoreStoryboard, TheFallIntoTheCore) {
    play({"fall", 120, {{0, 0}}, {
              {20, "core_fall_tumble"},  // falling past the shelf, the shield gone
              {100, "core_fall_landed"},  // on the shelf, the core below
          }, {}});
}

}  // namespace
