// The train station through the headless harness, as a player sees it: the
// arrival through the glass roof, the look about, the submarine taking the
// others and the price; a payment with Sbooch's card and the keycard; the
// three connectors realigned and the trains running; the professor's
// projection. Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "TRAINSTATION_STORYBOARD_DUMP"); }

TEST(TrainStationStoryboard, TheArrival) {
    play({"arrival", 1400, {{0, 0}, {30, hw::keyRight}, {70, 0}},
          {
              {100, "station_arrival_glass"},     // fading in on the glass that fell with them
              {720, "station_arrival_pirate"},    // the submarine through the roof, Mamacuda's call
              {950, "station_arrival_boarded"},   // the companions aboard
              {1150, "station_arrival_price"},    // Sbooch's price beside the shard counter
          },
          pressesEvery(300, 1390, 30)});
}

TEST(TrainStationStoryboard, ThePayment) {
    play({"payment", 700, kStill,
          {
              {250, "station_payment_shards"},  // the shards flying to Sbooch, the counter falling
              {325, "station_payment_card"},    // Sbooch's friendship card
          },
          pressesEvery(90, 690, 30)});
}

TEST(TrainStationStoryboard, TheRepairs) {
    play({"repairs", 1000, kStill,
          {
              {105, "station_repairs_connectors"},  // the view of the connectors' machine room
              {770, "station_repairs_trains"},      // the green train at its platform again
          },
          {}});
}

TEST(TrainStationStoryboard, TheProfessor) {
    play({"professor", 900, {{0, 0}, {30, hw::keyLeft}, {90, 0}},
          {
              {224, "station_professor_talk"},        // the professor in the connector room
              {590, "station_professor_connectors"},  // the misaligned connectors, see?
              {672, "station_professor_astral"},      // his projection
          },
          pressesEvery(150, 890, 30)});
}

}  // namespace
