// The Zootel through the headless harness, as a player sees it: the
// bellhop's sale of the chip and the start of the lesson; the lesson again
// and the practice creature caught; a payout at the desk with the shards
// flying over; a walk through the first floor's exhibits with the zookeeper
// following and talking about each room's guests; the empty aquarium and
// the world map showing the fishing basin. Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "ZOOTEL_STORYBOARD_DUMP"); }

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
