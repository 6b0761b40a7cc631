// A walk of twenty seconds through each planet's populated level, as a
// player sees it: the keys held as scripted, golden pictures where its
// creatures are on screen. LEVEL_HUBS_DUMP=<folder> writes every frame.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::Hold;
using regionboard::kStill;

constexpr int kTwentySeconds = 1200;

void play(const Board& b) { regionboard::play(b, "LEVEL_HUBS_DUMP"); }

TEST(HubsStoryboard, WytchbergsTunnelAndCaveGarden) {
    play({"wytchberg", kTwentySeconds, kStill, {}, {}, {{10, 1100, SDLK_LEFT}}});
}

TEST(HubsStoryboard, TheTemplesLowerHalls) {
    play({"temple", kTwentySeconds, kStill, {}, {}, {{10, 1100, SDLK_LEFT}}});
}

TEST(HubsStoryboard, TheZootelsFirstExhibitFloor) {
    play({"zootel", kTwentySeconds, kStill, {}, {}, {{10, 1100, SDLK_RIGHT}}});
}

TEST(HubsStoryboard, ResonarionsPlain) {
    play({"resonarion", kTwentySeconds, kStill, {}, {}, {{10, 1100, SDLK_RIGHT}}});
}

TEST(HubsStoryboard, ThePrisonHalls) {
    play({"lunarpen", kTwentySeconds, kStill, {}, {}, {{10, 1100, SDLK_RIGHT}}});
}

}  // namespace
