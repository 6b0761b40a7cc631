// Chapter five, the lower city, from the save the escape ends with (the hero
// out of the prison at the train station, his gear back): the arrival with
// the inmates and Rudodir, Mamacuda taking them along and Sbooch naming the
// hyperdrive's price; down the green hall's maintenance hatch to the
// Professor's projection, which points at the misaligned connectors, and the
// three connectors realigned in one visit: the trains run and the two
// districts open. Gee and Tuvek thank him with their cards; the ship to the
// residential district, whose landing saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kStation = 15, kResidential = 12;
constexpr int kShip = 336;  // x; it stands on the ship bay's floor
constexpr int kResidentialLocation = 11, kIndustrialLocation = 12;
// echelonFlags.
constexpr uint32_t kReached = 1u << 2, kArrived = 1u << 3, kRepaired = 1u << 5, kProfessorMet = 1u << 16;
constexpr unsigned kGee = 46, kTuvek = 47;  // friends
constexpr unsigned kGeeThanks = 174, kTuvekThanks = 175;  // quests

// A floor switch's plate: the body's feet on its two rows (its entity point is 3 px above them).
Move plate(int x, int y) { return reach(x, y + 4, 20, 6).standing(); }

// clang-format off
const Leg kLegs[] = {
    // Out of the prison with the mine's drill still in his hands: the gun's
    // power shot chosen again (the drill held out stops him short of walls).
    {"the station", {{Do::carryOn}, chooseMode(kPowerShot)}, kStation, kAllAbilities, {}},
    // The light shaft: the submarine breaks in (if the escape did not end with it already).
    {"the arrival", {reach(1280, 272, 160, 64), {Do::settle}}, kStation, kAllAbilities,
     {story(F::fEchelonFlags, T::bitsSet, kReached | kArrived)}},
    {"the Professor's projection", {reach(1210, 1192, 43, 80), {Do::settle}}, kStation, kAllAbilities,
     {story(F::fEchelonFlags, T::bitsSet, kProfessorMet)}},
    {"the connectors", {plate(1248, 988), plate(1136, 1116), plate(784, 1228), {Do::settle}}, kStation, kAllAbilities,
     {story(F::fEchelonFlags, T::bitsSet, kRepaired),
      story(F::fUnlockedLocations, T::bitsSet, 1u << kResidentialLocation | 1u << kIndustrialLocation)}},
    {"Gee's thanks", {talk(1264, 848)}, kStation, kAllAbilities, {questDone(kGeeThanks), friendMade(kGee)}},
    {"Tuvek's thanks", {talk(1936, 272)}, kStation, kAllAbilities, {questDone(kTuvekThanks), friendMade(kTuvek)}},
    {"to the residential district", {reach(kShip, 264, 16, 16), {Do::board}, {Do::fly, kResidentialLocation}}, kResidential,
     kAllAbilities, {}, {story(F::fEchelonFlags, T::bitsSet, kRepaired), friendMade(kGee), friendMade(kTuvek)}},
};
// clang-format on

}  // namespace

// From the save the escape leaves (CTest's chain_echelon_trains, after
// chain_prison_escape).
const Chapter kEchelonTrains{"echelon_trains", kLastOfChapterFour, kLegs};

}  // namespace chain
