// Harpon's platform shoes, from the landing in the residential district (he
// goes on at the station): Harpon, who feels too short, stayed behind in
// the moon prison; the platform shoes lie in the mall's upper storey. The
// purple line and the mall, the shoes; back to the station and the ship,
// the flight to the prison's hangar, through the torn bulkhead into the
// halls, where Harpon takes the shoes, grows tall and gives his card; back
// to the hangar and the ship, whose landing in the district saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kStation = 15, kResidential = 12, kMall = 14, kHalls = 24, kVents = 29;
constexpr int kShip = 336;  // the station's ship bay
constexpr int kPurpleDoorC = 320;  // the station's purple platform, the door to the residential district
constexpr int kPrisonLocation = 9, kResidentialLocation = 11;
constexpr unsigned kHarpon = 43;  // friends
constexpr unsigned kShoesHandedOver = 96;  // quests
constexpr unsigned kShoes = 112;  // pickups
// The shoes lie in the top storey's stock room, which he drops into
// through its chute; its hatch lets him down again. The chutes into the two
// stock rooms below are kept out of the way, as low walls the way jumps over
// (a hatch of theirs may keep him inside).
const std::vector<levelchecks::Rect> kLowerChutes = {{1472, 592, 1504, 656}, {736, 1040, 768, 1104}};

// clang-format off
const Leg kLegs[] = {
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {friendMade(kHarpon, false)}},
    {"the purple line", {reach(kPurpleDoorC, 528, 16, 16).standing(), custom("the train", train)}, kResidential,
     kAllAbilities, {}},
    {"the mall", {reach(560, 1456, 16, 32).standing(), {Do::door}}, kMall, kAllAbilities, {}},
    // Up the atrium to the music shop, a storey's landing at a time (each
    // search for the way stays short), then east along the top storey and
    // down its chute.
    {"the platform shoes", {reach(611, 1122, 32, 32), reach(611, 674, 32, 32), reach(560, 176, 32, 32).standing(),
                            reach(1344, 376, 16, 16, kLowerChutes).firing().avoidingRobots(), {Do::settle}}, kMall,
     kAllAbilities, {holding(kShoes)}},
    // Out of the stock room and down the atrium, a landing at a time; up the
    // district's west stairwell to the station's door.
    {"out of the mall", {reach(600, 626, 32, 32, kLowerChutes).firing().avoidingRobots(),
                         reach(610, 1122, 32, 32, kLowerChutes).firing().avoidingRobots(),
                         reach(320, 1904, 16, 32, kLowerChutes).firing().avoidingRobots(), {Do::door}}, kResidential,
     kAllAbilities, {}},
    {"to the station", {reach(160, 866, 32, 32).firing(), reach(1200, 816, 16, 16).standing().firing(), {Do::door}},
     kStation, kAllAbilities, {}},
    {"to the prison", {reach(kShip, 264, 16, 16), {Do::board}, {Do::fly, kPrisonLocation}}, kVents, kAllAbilities, {}},
    // Up the hangar and west through the vents to the torn bulkhead.
    {"the halls", {reach(860, 386, 32, 32), reach(64, 304, 16, 32).standing(), {Do::door}}, kHalls, kAllAbilities, {}},
    {"Harpon's card", {talk(1184, 784).avoidingRobots()}, kHalls, kAllAbilities,
     {questDone(kShoesHandedOver), handedOver(kShoes), friendMade(kHarpon)}},
    {"back to the hangar", {reach(1632, 912, 16, 32).standing().avoidingRobots(), {Do::door}}, kVents, kAllAbilities,
     {}},
    {"the landing in the district", {{Do::home}, {Do::board}, {Do::fly, kResidentialLocation}}, kResidential,
     kAllAbilities, {}, {friendMade(kHarpon)}},
};
// clang-format on

}  // namespace

const Chapter kHarponShoes{"harpon_shoes", "croxco_rudodir", kLegs};

}  // namespace chain
