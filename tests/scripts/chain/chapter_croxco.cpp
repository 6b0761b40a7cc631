// Croxco's trades, the first visit from the outpost's departure save: back
// to the ship and over the world map to the junkyard; Mordecai's parcel, the
// Tough-Gloves; Crox met, who takes the gloves for the Solar Battery; up the
// lift to Bones, whose new battery punches the rock away and costs him the
// Tibia; back to the ship and on to Zandunia, whose landing saves. The
// second visit brings the jacket.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kGarden = 34, kJunkyard = 6, kIsland = 50, kJungle = 37;
constexpr int kJunkyardShip = 232, kJungleLocation = 4;
constexpr int kOutpostShip = 1270;
constexpr int kJunkyardLocation = 2, kZanduniaLocation = 3;
constexpr levelchecks::Rect kChuteTrapdoor = {472, 1440, 504, 1456};  // Crox's switch holds it shut
constexpr unsigned kGlovesFromMordecai = 4, kGlovesDelivered = 19, kBatteryDelivered = 20;  // quests
constexpr unsigned kJacketDelivered = 24;           // quests
constexpr unsigned kSolarBattery = 14, kSalvageBulb = 20, kJacket = 33, kTibia = 120;  // pickups

// clang-format off
const Leg kLegs[] = {
    {"back at the ship", {{Do::carryOn}, {Do::walk, kOutpostShip}, {Do::board}}, kNoLevel, kAllAbilities,
     {story(F::fOutpostStage, T::is, 14)}},
    {"to the junkyard", {{Do::fly, kJunkyardLocation}}, kJunkyard, kAllAbilities, {}, {story(F::fOutpostStage, T::is, 14)}},
    {"Mordecai's parcel", {reach(1120, 1552, 16, 16, {kChuteTrapdoor}), {Do::talk}}, kJunkyard, kAllAbilities,
     {questDone(kGlovesFromMordecai), story(F::fCroxGoods, T::is, 0b1)}},
    {"Crox takes the gloves", {reach(392, 1424, 16, 16, {kChuteTrapdoor}), {Do::talk}}, kJunkyard, kAllAbilities,
     {questDone(kGlovesDelivered), story(F::fCroxGoods, T::is, 0b1'0001), holding(kSolarBattery)}},
    {"Bones's battery", {reach(512, 784, 16, 16, {kChuteTrapdoor}), {Do::talk}}, kJunkyard, kAllAbilities,
     {questDone(kBatteryDelivered), holding(kTibia)}},
    {"back to the ship", {reach(232, 1416, 16, 16, {kChuteTrapdoor}), {Do::board}}, kNoLevel, kAllAbilities, {}},
    {"to Zandunia", {{Do::fly, kZanduniaLocation}}, kIsland, kAllAbilities, {},
     {questDone(kBatteryDelivered), holding(kTibia)}},
};

// The second visit, for the jacket: Crox takes the Tough-Jacket for the
// Salvage Bulb, the light Precise's cave waits for; back to the jungle.
const Leg kBulbLegs[] = {
    {"the landing", {{Do::carryOn}}, kJunkyard, kAllAbilities, {}},
    {"Crox takes the jacket", {talk(392, 1424).shutting({kChuteTrapdoor})}, kJunkyard, kAllAbilities,
     {questDone(kJacketDelivered), handedOver(kJacket), holding(kSalvageBulb)}},
    {"to the jungle", {{Do::walk, kJunkyardShip}, {Do::board}, {Do::fly, kJungleLocation}}, kJungle, kAllAbilities, {},
     {holding(kSalvageBulb)}},
};
// clang-format on

}  // namespace

const Chapter kCroxcoTrades{"croxco_trades", "outpost", kLegs};
const Chapter kCroxcoBulb{"croxco_bulb", "rumbly_jacket", kBulbLegs};

}  // namespace chain
