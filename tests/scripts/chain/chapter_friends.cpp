// The friends' round before the moon prison: the cherubs at heaven's gate
// count friends, and the cheapest are first talks on the planets left behind.
// From the Zootel's landing the ship flies back west: the outpost, where
// Clunkee the mechanic hands over his card in the observatory; Croxco's
// junkyard, where Apo waits by the ship, and the spooky cave's mouth behind
// it, where the Girl looks for spirits; Zandunia's village (Brannoc, Tutu);
// the jungle's cave (Wolfin); Wytchberg's cave garden (Chip); Totummy's
// temple (the guard, Little Ding); and back to the Zootel. Each chapter
// ends with a landing, which saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kZootel = 53, kGarden = 34, kObservatory = 33, kJunkyard = 6, kCave = 4, kIsland = 50;
constexpr int kOutpostLocation = 1, kJunkyardLocation = 2, kZanduniaLocation = 3;
constexpr int kObservatoryDoor = 1472, kOutsideDoor = 160, kOutpostShip = 1270;
constexpr unsigned kClunkee = 1, kGirl = 11, kApo = 13;  // friends
constexpr levelchecks::Rect kChuteTrapdoor = {472, 1440, 504, 1456};  // Crox's switch holds it shut

// clang-format off
const Leg kOutpostCroxcoLegs[] = {
    {"the Zootel's landing", {{Do::carryOn}}, kZootel, kAllAbilities, {friendMade(kClunkee, false)}},
    {"to the outpost", {{Do::home}, {Do::board}, {Do::fly, kOutpostLocation}}, kGarden, kAllAbilities, {}},
    {"Clunkee's card", {{Do::walk, kObservatoryDoor}, {Do::door}, talk(256, 920)}, kObservatory, kAllAbilities,
     {friendMade(kClunkee)}},
    {"back to the ship", {reach(kOutsideDoor, 1024, 16, 32), {Do::door}, {Do::walk, kOutpostShip}, {Do::board}}, kNoLevel,
     kAllAbilities, {}},
    {"to the junkyard", {{Do::fly, kJunkyardLocation}}, kJunkyard, kAllAbilities, {}},
    {"Apo's card", {talk(184, 1424).shutting({kChuteTrapdoor})}, kJunkyard, kAllAbilities, {friendMade(kApo)}},
    {"into the spooky cave", {reach(928, 784, 16, 32).shutting({kChuteTrapdoor}), {Do::door}}, kCave, kAllAbilities, {}},
    {"the Girl's card", {talk(736, 976)}, kCave, kAllAbilities, {friendMade(kGirl)}},
    {"out of the cave", {reach(536, 960, 16, 32), {Do::door}}, kJunkyard, kAllAbilities, {}},
    {"to Zandunia", {{Do::home}, {Do::board}, {Do::fly, kZanduniaLocation}}, kIsland, kAllAbilities, {},
     {friendMade(kClunkee), friendMade(kApo), friendMade(kGirl)}},
};

// On from Zandunia's landing: Brannoc and Tutu in the village; the jungle,
// where Wolfin sits at the east end of the cave Precise's light keeps lit;
// then on to Wytchberg, whose landing saves.
constexpr int kJungle = 37, kJungleCore = 38, kVillage = 46;
constexpr int kJungleLocation = 4, kWytchbergLocation = 8;
constexpr int kZanduniaShip = 784, kJungleShip = 696;
constexpr unsigned kWolfin = 7, kBrannoc = 15, kTutu = 20;  // friends

const Leg kZanduniaJungleLegs[] = {
    {"Zandunia's landing", {{Do::carryOn}}, kIsland, kAllAbilities, {friendMade(kBrannoc, false), friendMade(kTutu, false)}},
    {"Brannoc's card", {talk(1120, 992)}, kIsland, kAllAbilities, {friendMade(kBrannoc)}},
    {"Tutu's card", {talk(1296, 1008)}, kIsland, kAllAbilities, {friendMade(kTutu)}},
    {"to the jungle", {{Do::home}, {Do::walk, kZanduniaShip}, {Do::board}, {Do::fly, kJungleLocation}}, kJungle,
     kAllAbilities, {}},
    {"into the cave", {reach(56, 1056, 16, 16), {Do::door}}, kJungleCore, kAllAbilities, {}},
    {"Wolfin's card", {talk(1876, 976)}, kJungleCore, kAllAbilities, {friendMade(kWolfin)}},
    {"out of the cave", {reach(112, 384, 16, 16), {Do::door}}, kJungle, kAllAbilities, {}},
    {"to Wytchberg", {{Do::home}, {Do::walk, kJungleShip}, {Do::board}, {Do::fly, kWytchbergLocation}}, kVillage,
     kAllAbilities, {}, {friendMade(kBrannoc), friendMade(kTutu), friendMade(kWolfin)}},
};

// From Wytchberg's landing: Chip in his cave garden; on to Totummy: the
// temple guard, whose card waits for the trials won and the prize given, and
// Little Ding; then back to the Zootel, whose landing saves (the moon
// prison's chapters board the ship there).
constexpr int kTemple = 43, kTotummyLocation = 5, kZootelLocation = 14;
constexpr unsigned kChip = 25, kLittleDing = 33, kTempleGuard = 34;  // friends
const std::vector<levelchecks::Rect> kTowerTrap = {{1808, 700, 1842, 798}};  // shuts the tower's foot behind him

const Leg kWytchbergTotummyLegs[] = {
    {"Wytchberg's landing", {{Do::carryOn}}, kVillage, kAllAbilities,
     {friendMade(kChip, false), friendMade(kTempleGuard, false), friendMade(kLittleDing, false)}},
    // Through the tunnel under the market into Chip's cave garden: the snapper lying in its bed wakes and
    // follows him west; shot at the garden's west end, it no longer bites him while Chip talks.
    {"Chip's card", {reach(96, 1266, 16, 16).standing().firmly(), {Do::settle}, shootTheFollowers(), talk(244, 1264)},
     kVillage, kAllAbilities, {friendMade(kChip)}},
    {"to Totummy", {{Do::home}, {Do::board}, {Do::fly, kTotummyLocation}}, kTemple, kAllAbilities, {}},
    {"the guard's card", {talk(1376, 976).firing()}, kTemple, kAllAbilities, {friendMade(kTempleGuard)}},
    // Up the tower and through the temple's wrap-around tunnel: Little Ding, rung long ago, greets him
    // in his chamber once no shot of his flies there (out of the chamber's mouth and in again).
    {"Little Ding's card", {reach(368, 120, 16, 32, kTowerTrap).firmly().firing(),
                            reach(60, 640, 16, 32, kTowerTrap).firmly().firing(), {Do::settle}, {Do::walk, 100},
                            {Do::walk, 40}, {Do::settle}}, kTemple, kAllAbilities,
     {friendMade(kLittleDing)}},
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities, {},
     {friendMade(kChip), friendMade(kTempleGuard), friendMade(kLittleDing)}},
};
// clang-format on

}  // namespace

const Chapter kFriendsOutpostCroxco{"friends_outpost_croxco", kLastOfChapterThree, kOutpostCroxcoLegs};
const Chapter kFriendsZanduniaJungle{"friends_zandunia_jungle", "friends_outpost_croxco", kZanduniaJungleLegs};
const Chapter kFriendsWytchbergTotummy{"friends_wytchberg_totummy", "friends_zandunia_jungle", kWytchbergTotummyLegs};

}  // namespace chain
