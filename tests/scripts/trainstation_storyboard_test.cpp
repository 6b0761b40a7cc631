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
    play({"arrival", 1400, {{0, 0}, {30, hw::keyRight}, {70, 0}}, {}, pressesEvery(300, 1390, 30)});
}

TEST(TrainStationStoryboard, ThePayment) {
    play({"payment", 700, kStill, {}, pressesEvery(90, 690, 30)});
}

TEST(TrainStationStoryboard, TheRepairs) {
    play({"repairs", 1000, kStill, {}, {}});
}

TEST(TrainStationStoryboard, TheProfessor) {
    play({"professor", 900, {{0, 0}, {30, hw::keyLeft}, {90, 0}}, {}, pressesEvery(150, 890, 30)});
}

}  // namespace
