// Twenty seconds on Croxco's junkyard, as a player sees it: the keys held as
// scripted, golden pictures where its creatures are on screen.
// LEVEL_JUNKYARD_DUMP=<folder> writes every frame.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;

constexpr int kTwentySeconds = 1200;

void play(const Board& b) { regionboard::play(b, "LEVEL_JUNKYARD_DUMP"); }

// Right until `turn`, then back left, with a long jump every `every` frames.
std::vector<regionboard::Hold> thereAndBack(int turn, int every) {
    return regionboard::withJumps({{10, turn, SDLK_RIGHT}, {turn + 30, 1100, SDLK_LEFT}}, 40, 1100, every);
}

TEST(JunkyardStoryboard, TheHeapsCrest) {
    play({"crest", kTwentySeconds, kStill,
          {{150, "junkyard_crest_first_ensis"},    // the first ensis by the shard rock, where a fall costs nothing
           {250, "junkyard_crest_robots"},         // a robot ensis and the yaomo's charge further east
           {500, "junkyard_crest_way_back"}},      // back west under the bawas, the yaomo turned
          {}, thereAndBack(380, 60)});
}

TEST(JunkyardStoryboard, TheAltarsExitHall) {
    play({"exithall", kTwentySeconds, kStill,
          {{250, "junkyard_exithall_shards"},      // the trail along the floor to the robot at the east end
           {450, "junkyard_exithall_robot"},       // the robot turns on the player under the shard box's landing
           {1050, "junkyard_sorting_pit"}},        // out by the altar exit: the pit's ensis and robot
          {}, thereAndBack(600, 90)});
}

}  // namespace
