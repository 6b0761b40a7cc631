// Twenty seconds on the island through the harness, with its creatures on
// screen: into the burrow under the village (its bats, the buried snapper,
// the flower and the ensis), along the sky isles east of the plateau and
// over the high arch from the mountain's top. ZANDUNIA_HUB_DUMP=<folder>
// writes every frame.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::Hold;
using regionboard::kStill;

constexpr int kTwentySeconds = 1200;

void play(const Board& b) { regionboard::play(b, "ZANDUNIA_HUB_DUMP"); }

// One direction held all the way, with a full jump every second.
std::vector<Hold> walkWithJumps(SDL_Keycode direction) {
    std::vector<Hold> holds = {{10, 1100, direction}};
    for (int f = 40; f < 1100; f += 60) holds.push_back({f, f + 24, SDLK_z});
    return holds;
}

TEST(IslandWalks, IntoTheBurrow) {
    play({"burrow", kTwentySeconds, kStill, {}, {}, walkWithJumps(SDLK_LEFT)});
}

TEST(IslandWalks, AlongTheSkyIsles) {
    play({"isles", kTwentySeconds, kStill, {}, {}, walkWithJumps(SDLK_RIGHT)});
}

TEST(IslandWalks, OverTheHighArch) {
    play({"arch", kTwentySeconds, kStill, {}, {}, walkWithJumps(SDLK_RIGHT)});
}

}  // namespace
