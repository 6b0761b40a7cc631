// Rumbly Jungle's first visit, from its landing: Squirm, whose gloves went
// to another giver, befriends the player; the two obsidian blocks that cut
// Jeeko's camp off from Teeko's home broken with charged shots, and the
// couple reunited, their cards and the Tough-Jacket; pooki pack 102 on the
// leaf ride's slope; then the ship to Croxco, whose landing saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kJungle = 37, kJunkyard = 6;
constexpr int kShip = 696, kJunkyardLocation = 2;
constexpr unsigned kReunited = 22;                // quests
constexpr unsigned kJacket = 33, kLeafPooki = 102;  // pickups
constexpr unsigned kJeeko = 2, kTeeko = 3, kSquirm = 4;  // friends
constexpr unsigned kFirstBlock = 9, kSecondBlock = 10;   // rumblyFlags
constexpr auto kRumbly = &savedata::SaveRecord::rumblyFlags;
constexpr levelchecks::Rect kFirstBlockCells = {1440, 1072, 1472, 1104}, kSecondBlockCells = {1472, 1072, 1504, 1104};

// clang-format off
const Leg kLegs[] = {
    {"the landing", {{Do::carryOn}}, kJungle, kAllAbilities, {}},
    {"Squirm", {talk(1008, 1088).firmly()}, kJungle, kAllAbilities, {friendMade(kSquirm)}},
    // On the step west of the blocks, facing them: a charged shot each.
    {"the first block", {reach(1430, 1090, 8, 16).standing(), charge(kLook | kRight)}, kJungle, kAllAbilities,
     {flag("rumblyFlags", kRumbly, kFirstBlock)}},
    {"the reunion", {reach(1438, 1090, 8, 16).opening({kFirstBlockCells}).standing(), charge(kLook | kRight)}, kJungle,
     kAllAbilities,
     {flag("rumblyFlags", kRumbly, kSecondBlock), questDone(kReunited), holding(kJacket), friendMade(kJeeko),
      friendMade(kTeeko)}},
    {"up to the lookout", {reach(1900, 180, 8, 16).opening({kFirstBlockCells, kSecondBlockCells}).standing(), {Do::walk, 1902},
                           press({{kLeft, 8}, {kLeft | kJump, 30}, {kLeft, 20}})}, kJungle, kAllAbilities, {}},
    {"the leaf ride's pooki pack", {reach(1160, 276, 8, 16).opening({kFirstBlockCells, kSecondBlockCells}), {Do::settle}},
     kJungle, kAllAbilities, {holding(kLeafPooki)}},
    {"to the junkyard", {{Do::home}, {Do::walk, kShip}, {Do::board}, {Do::fly, kJunkyardLocation}}, kJunkyard,
     kAllAbilities, {}, {holding(kJacket), holding(kLeafPooki), questDone(kReunited)}},
};
// clang-format on

// The core, with the bulb: Precise lights the cave for it; the pooki pack in
// the boulder gallery, which he keeps, and the run back out under the
// quakes; the floor of the entry gallery gives way on the way out, and the
// bears fall on the player in the core. Won, out by the dark core's door to
// Teeko's last talk and the Laserblade Grip; then the ship to Zandunia.
constexpr int kCore = 38;
constexpr unsigned kCavePookiReceived = 12, kBulbToPrecise = 25, kBearsBeaten = 26, kTeekoFinal = 27;  // quests
constexpr unsigned kSalvageBulb = 20, kGrip = 119, kCavePooki = 105;                                // pickups
constexpr unsigned kPrecise = 5;                                                                     // friends
constexpr unsigned kCaveLit = 6, kOnTheWayOut = 7, kPreciseHoldsThePooki = 8;                        // rumblyFlags
constexpr int kZanduniaLocation = 3, kIsland = 50;

const Leg kCoreLegs[] = {
    {"the landing", {{Do::carryOn}}, kJungle, kAllAbilities, {}},
    {"into the cave", {reach(56, 1056, 16, 16), {Do::door}}, kCore, kAllAbilities, {}},
    {"Precise's light", {talk(944, 908)}, kCore, kAllAbilities,
     {questDone(kBulbToPrecise), handedOver(kSalvageBulb), friendMade(kPrecise), flag("rumblyFlags", kRumbly, kCaveLit)}},
    {"the cave's pooki pack", {reach(111, 143, 8, 16), {Do::settle}}, kCore, kAllAbilities,
     {flag("rumblyFlags", kRumbly, kPreciseHoldsThePooki)}},
    {"on the way out", {reach(1188, 80, 32, 64)}, kCore, kAllAbilities, {flag("rumblyFlags", kRumbly, kOnTheWayOut)}},
    {"the floor gives way", {reach(420, 352, 32, 96), {Do::settle}}, kCore, kAllAbilities,
     {questDone(kCavePookiReceived), holding(kCavePooki), questActive(kBearsBeaten)}},
};

// The bears, from the core's save: the fight won with charged shots, then
// out by the dark core's door to Teeko's last talk and the Laserblade Grip;
// then the ship to Zandunia, whose landing saves.
constexpr int kDarkCoreDoorX = 592, kDarkCoreDoorY = 880;
const Leg kBearLegs[] = {
    {"the landing", {{Do::carryOn}}, kCore, kAllAbilities, {}},
    {"the bears beaten", {fight(Boss::bears, questDone(kBearsBeaten))}, kCore, kAllAbilities,
     {questDone(kBearsBeaten)}},
    {"out by the dark core's door", {reach(kDarkCoreDoorX, kDarkCoreDoorY, 16, 16), {Do::door}}, kJungle, kAllAbilities,
     {}},
    {"Teeko's last talk", {reach(1656, 1088, 32, 32), {Do::settle}}, kJungle, kAllAbilities,
     {questDone(kTeekoFinal), holding(kGrip)}},
    {"to Zandunia", {{Do::home}, {Do::walk, kShip}, {Do::board}, {Do::fly, kZanduniaLocation}}, kIsland, kAllAbilities,
     {}, {questDone(kBearsBeaten), questDone(kTeekoFinal), holding(kGrip)}},
};

}  // namespace

const Chapter kRumblyJacket{"rumbly_jacket", "zandunia_raid", kLegs};
const Chapter kRumblyCore{"rumbly_core", "croxco_bulb", kCoreLegs};
const Chapter kRumblyBears{"rumbly_bears", "rumbly_core", kBearLegs};

}  // namespace chain
