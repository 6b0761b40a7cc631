// Zandunia from its landing: Whippy's Rapid Fire Mod, and for Bones's Tibia
// the Blast Module, whose tutorial drops the player into the range below
// his hut, where a charged shot breaks the block; Plestro opens his
// warehouse and locks the player in; out through the secret drain, the
// crates shot away on the way, and Plestro turned in outside; Mamacuda's
// raid and her fight, won, and the pooki pack she leaves; the pack in the
// niche behind an obsidian block, broken with a charged shot, and the one
// past Chopo's bridge, run out by the switch on his post; then the ship to
// the jungle, whose landing saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kIsland = 50, kWarehouse = 52, kJungle = 37;
constexpr int kShip = 784, kJungleLocation = 4;
constexpr unsigned kBlasterUpgraded = 21, kEscapedWithoutKilling = 31, kEscapedAfterKilling = 32;  // quests
constexpr unsigned kRapidFire = 5, kBlastModule = 6, kRedPooki = 100, kBridgePooki = 101, kNichePooki = 103;  // pickups
constexpr unsigned kPlestro = 16, kWhippy = 19;       // friends
constexpr unsigned kPlestroMet = 0, kLockedIn = 1, kRaidStarted = 9, kMamacudaBeaten = 10, kTutorialBlockBroken = 12;  // zanduniaFlags
constexpr auto kZandunia = &savedata::SaveRecord::zanduniaFlags;
constexpr levelchecks::Rect kRangeBlock = {1136, 1584, 1168, 1616};  // the charge shot's block, broken
constexpr levelchecks::Rect kNicheBlock = {416, 384, 448, 416};     // the niche's, broken
constexpr levelchecks::Rect kBridge = {1872, 1264, 1984, 1280};     // Chopo's bridge, run out

Fact zandunia(unsigned bit, bool set = true) { return flag("zanduniaFlags", kZandunia, bit, set); }

// clang-format off
const Leg kLegs[] = {
    {"the landing", {{Do::carryOn}}, kIsland, kAllAbilities, {}},
    {"Whippy's Blast Module", {reach(984, 1520, 16, 16), {Do::talk}}, kIsland, kAllAbilities,
     {questDone(kBlasterUpgraded), holding(kRapidFire), holding(kBlastModule), friendMade(kWhippy),
      flag("upgradeBits", &savedata::SaveRecord::upgradeBits, 0)}},
    // The hatch has dropped him into the range: the block lies east.
    {"the range's block", {{Do::walk, 1080}, charge()}, kIsland, kAllAbilities, {zandunia(kTutorialBlockBroken)}},
    {"Plestro's excess", {reach(208, 1248, 16, 16).opening({kRangeBlock}), {Do::talk}}, kIsland, kAllAbilities, {zandunia(kPlestroMet)}},
    {"locked in", {reach(112, 1248, 16, 16), {Do::door}, {Do::settle}}, kWarehouse, kAllAbilities,
     {zandunia(kLockedIn)}},
    {"the secret drain", {reach(40, 984, 32, 32).firing(), {Do::level, kIsland}}, kIsland, kAllAbilities,
     {zandunia(kLockedIn, false)}},
    {"Plestro turned in", {reach(168, 1240, 112, 48), {Do::settle}}, kIsland, kAllAbilities, {friendMade(kPlestro)}},
    {"Mamacuda's raid", {reach(112, 1248, 16, 16), {Do::door}, reach(1164, 904, 16, 80), {Do::settle}}, kWarehouse,
     kAllAbilities, {zandunia(kRaidStarted)}},
    {"Mamacuda beaten", {fight(Boss::submarine, zandunia(kMamacudaBeaten))}, kWarehouse, kAllAbilities,
     {zandunia(kMamacudaBeaten)}},
    // The pack she drops lands on the roof over the arena unless she leaves over the skylight; out
    // and in again, the warehouse offers it on the arena's floor.
    {"her pooki pack", {reach(1264, 928, 16, 16), {Do::door}, reach(112, 1248, 16, 16), {Do::door},
                        reach(952, 960, 4, 4), {Do::settle}}, kWarehouse, kAllAbilities, {holding(kRedPooki)}},
    // The niche west of the altars' lobby top, behind an obsidian block a charged shot breaks.
    {"the niche's block", {{Do::home}, reach(472, 400, 16, 16), {Do::walk, 466}, charge()},
     kIsland, kAllAbilities, {}},
    {"the niche's pooki pack", {reach(376, 400, 16, 16).opening({kNicheBlock}), {Do::settle}}, kIsland, kAllAbilities,
     {holding(kNichePooki)}},
    // The bridge at the middle post runs out for a while when the switch on the post is stepped on.
    {"Chopo's bridge", {{Do::home}, reach(1784, 1250, 8, 16), {Do::settle}}, kIsland, kAllAbilities, {}},
    {"past Chopo's bridge", {reach(1992, 1248, 16, 16).shutting({kBridge}), {Do::settle}}, kIsland, kAllAbilities,
     {holding(kBridgePooki)}},
    {"to the jungle", {{Do::home}, {Do::walk, kShip}, {Do::board}, {Do::fly, kJungleLocation}}, kJungle, kAllAbilities,
     {holding(kRedPooki), holding(kBridgePooki), holding(kNichePooki)}, {holding(kRedPooki), holding(kBridgePooki), holding(kNichePooki), questDone(kBlasterUpgraded)}},
};
// clang-format on

}  // namespace

const Chapter kZanduniaRaid{"zandunia_raid", "croxco_trades", kLegs};

}  // namespace chain
