// The laser drill's part of the story, from Zandunia's landing with the
// grip: Lumsey's Beam Unit for the five pooki packs; Crox takes the sword's
// two parts, the laser drill breaks out of the yard and the Jump Drive is
// the player's; the drill's hole into the hill, Planck's chase down it
// fought floor by floor; the core beast at the bottom, Crox's rescue and his
// Laserblade; Crox's thanks in the yard and the next planets.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kIsland = 50, kMansion = 51, kJunkyard = 6;
constexpr int kIslandShip = 816, kJunkyardLocation = 2;
constexpr unsigned kBeamUnitDelivered = 17;  // quests
constexpr unsigned kBeamUnit = 118;          // pickups

// clang-format off
const Leg kBeamLegs[] = {
    {"the landing", {{Do::carryOn}}, kIsland, kAllAbilities, {}},
    {"into the mansion", {reach(1440, 1008, 16, 16), {Do::door}}, kMansion, kAllAbilities, {}},
    {"Lumsey's Beam Unit", {talk(1040, 448)}, kMansion, kAllAbilities,
     {questDone(kBeamUnitDelivered), holding(kBeamUnit)}},
    {"out of the mansion", {reach(96, 448, 16, 16), {Do::door}}, kIsland, kAllAbilities, {}},
    {"to the junkyard", {{Do::home}, {Do::walk, kIslandShip}, {Do::board}, {Do::fly, kJunkyardLocation}}, kJunkyard, kAllAbilities,
     {}, {holding(kBeamUnit)}},
};

// Crox takes the Beam Unit and the grip: the drill breaks out of the yard
// and the Jump Drive is the player's; right along the plain to the drill's
// hole and down into the hill, off the entry ledge into Planck's arrival;
// the hill's entry saves as the chase begins.
constexpr int kHill = 5;
constexpr unsigned kPartsDelivered = 28;               // quests
constexpr unsigned kGrip = 119, kJumpDrive = 34;       // pickups
constexpr unsigned kDrillOut = 1, kDrillFightUnderWay = 2;  // laserDrillStage
constexpr levelchecks::Rect kChuteTrapdoor = {472, 1440, 504, 1456};  // Crox's switch holds it shut
constexpr levelchecks::Rect kDrillHole = {704, 1504, 768, 1584};      // the drill bored it through the plain
const Leg kDrillLegs[] = {
    {"the landing", {{Do::carryOn}}, kJunkyard, kAllAbilities, {}},
    {"Crox takes the sword's parts", {talk(392, 1424).shutting({kChuteTrapdoor})}, kJunkyard, kAllAbilities,
     {questDone(kPartsDelivered), handedOver(kBeamUnit), handedOver(kGrip), holding(kJumpDrive),
      story(F::fLaserDrillStage, T::is, kDrillOut)}},
    {"down the drill's hole", {reach(736, 1584, 32, 48, {kChuteTrapdoor}).opening({kDrillHole}), {Do::level, kHill}}, kHill, kAllAbilities, {}},
    {"Planck's arrival", {reach(256, 196, 96, 48), {Do::settle}}, kHill, kAllAbilities,
     {story(F::fLaserDrillStage, T::is, kDrillFightUnderWay)}, {story(F::fLaserDrillStage, T::is, kDrillFightUnderWay)}},
};

// The chase from the hill's entry: the laser drill fought down to the
// bottom; the core beast, Crox's rescue and his Laserblade; back in the
// yard, Crox's thanks: the Jump Drive fitted and the next planets on the
// map; then the ship to Wytchberg, whose landing saves.
constexpr unsigned kDrillFightOver = 29, kCroxFoundAgain = 30;  // quests
constexpr unsigned kLaserblade = 4;                             // pickups
constexpr unsigned kCroxBackHome = 4;                           // laserDrillStage
constexpr unsigned kLaserbladeUpgrade = 8;                      // upgradeBits
constexpr uint32_t kNextPlanets = 0x41A0;  // Totummy, Resonarion, Wytchberg and the Grand Zootel
constexpr int kJunkyardShip = 232, kWytchbergLocation = 8, kWytchberg = 46;
const Leg kBeastLegs[] = {
    {"the hill's entry", {{Do::carryOn}}, kHill, kAllAbilities, {}},
    {"the drill fought down the hill", {fight(Boss::drill, questDone(kDrillFightOver)), {Do::level, kJunkyard}}, kJunkyard,
     kAllAbilities,
     {questDone(kDrillFightOver), holding(kLaserblade), flag("upgradeBits", &savedata::SaveRecord::upgradeBits, kLaserbladeUpgrade)}},
    {"Crox's thanks", {reach(1224, 1768, 32, 64), {Do::settle}}, kJunkyard, kAllAbilities,
     {questDone(kCroxFoundAgain), handedOver(kJumpDrive), story(F::fLaserDrillStage, T::is, kCroxBackHome),
      story(F::fUnlockedLocations, T::bitsSet, kNextPlanets)}},
    {"to Wytchberg", {{Do::home}, {Do::walk, kJunkyardShip}, {Do::board}, {Do::fly, kWytchbergLocation}}, kWytchberg,
     kAllAbilities, {},
     {questDone(kCroxFoundAgain), holding(kLaserblade), story(F::fLaserDrillStage, T::is, kCroxBackHome)}},
};
// clang-format on

}  // namespace

const Chapter kZanduniaBeam{"zandunia_beam", "rumbly_bears", kBeamLegs};
const Chapter kCroxcoDrill{"croxco_drill", "zandunia_beam", kDrillLegs};
const Chapter kCoreBeast{kLastOfChapterTwo, "croxco_drill", kBeastLegs};

}  // namespace chain
