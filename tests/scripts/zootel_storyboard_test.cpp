// The Zootel through the headless harness, as a player sees it: the
// bellhop's sale of the chip and the start of the lesson; the lesson again
// and the practice creature caught; a payout at the desk with the shards
// flying over; a walk through the first floor's exhibits with the zookeeper
// following and talking about each room's guests; the empty aquarium and
// the world map showing the fishing basin. Golden pictures at chosen frames.
// And the caught frog seen afloat in its pool.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "ZOOTEL_STORYBOARD_DUMP"); }

// The frame of a place after that many frames, without keys.
harness::Picture shotAt(const char* scene, int frames) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    setenv("WENDLE_STORY_SCENE", scene, 1);
    harness::Session session(PROBE_MODULE);
    session.run(frames);
    unsetenv("WENDLE_STORY_SCENE");
    return session.picture();
}

// The marsh pool under the glass walk, the hero on the walk: with a frog
// caught the frog floats there and is seen, the picture differs from the
// same place with another species caught in a frog's picture above its water
// line (drawn behind the level's layer, as the other guests are, the water
// hid it whole).
TEST(ZootelStoryboard, TheCaughtFrogIsSeenInItsPool) {
    constexpr int kFrames = 110;
    const harness::Picture with = shotAt("frog", kFrames), without = shotAt("nofrog", kFrames);
    int differ = 0, left = 320, right = -1, top = 180, bottom = -1;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            if (with.at(x, y) == without.at(x, y)) continue;
            ++differ;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (const char* dump = std::getenv("ZOOTEL_STORYBOARD_DUMP")) harness::writePng(std::string(dump) + "/frog_pool.png", with);
    EXPECT_GE(differ, 100) << "the frog's pixels on the screen";
    EXPECT_LE(right - left, 32) << "within the frog's sprite: " << left << ".." << right;
    EXPECT_LE(bottom - top, 24) << "its rows above the water line: " << top << ".." << bottom;
}

TEST(ZootelStoryboard, TheBellhopSellsTheChip) {
    play({"sale", 700, kStill,
          {
              {570, "zootel_sale_paying"},  // 400 shards flying to the bellhop
              {630, "zootel_sale_chip"},    // the Tele-GPS Chip's popup
          },
          pressesEvery(90, 690, 30)});
}

TEST(ZootelStoryboard, TheLessonsCapture) {
    play({"lesson", 620, kStill,
          {
              {470, "zootel_lesson_caught"},  // the practice creature's silhouette rising
              {500, "zootel_lesson_success"},  // 250 shards per beastie
          },
          pressesEvery(90, 610, 30)});
}

TEST(ZootelStoryboard, APayoutAtTheDesk) {
    play({"payout", 400, kStill,
          {
              {250, "zootel_payout_shards"},  // the fees flying to the hero
          },
          pressesEvery(90, 390, 30)});
}

TEST(ZootelStoryboard, AWalkThroughTheExhibits) {
    play({"walk", 700, {{0, 0}, {180, hw::keyRight}, {260, 0}, {420, hw::keyRight}, {500, 0}},
          {
              {150, "zootel_walk_yaomo"},  // the yaomos' room, both kinds in
              {420, "zootel_walk_bawa"},   // the bawas' room, the keeper beside the hero
              {600, "zootel_walk_third"},  // the third room's talk
          },
          pressesEvery(90, 690, 30)});
}

TEST(ZootelStoryboard, TheEmptyAquariumShowsTheFishingBasin) {
    play({"aquarium", 760, kStill,
          {
              {350, "zootel_aquarium_reveal"},    // the map: the fishing basin appearing
              {450, "zootel_aquarium_question"},  // "Could you go find out where it's got to?"
          },
          pressesEvery(120, 750, 30)});
}

}  // namespace
