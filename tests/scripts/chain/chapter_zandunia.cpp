// Zandunia from its landing: Whippy's Rapid Fire Mod, and for Bones's Tibia
// the Blast Module, whose tutorial drops the player into the range below
// his hut, where a charged shot breaks the block; Plestro opens his
// warehouse and locks the player in; out through the secret drain, the
// crates shot away on the way, and Plestro turned in outside.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kIsland = 50, kWarehouse = 52;
constexpr unsigned kBlasterUpgraded = 21, kEscapedWithoutKilling = 31, kEscapedAfterKilling = 32;  // quests
constexpr unsigned kRapidFire = 5, kBlastModule = 6;  // pickups
constexpr unsigned kPlestro = 16, kWhippy = 19;       // friends
constexpr unsigned kPlestroMet = 0, kLockedIn = 1, kTutorialBlockBroken = 12;  // zanduniaFlags
constexpr auto kZandunia = &savedata::SaveRecord::zanduniaFlags;
constexpr levelchecks::Rect kRangeBlock = {1136, 1584, 1168, 1616};  // the charge shot's block, broken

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
};
// clang-format on

}  // namespace

const Chapter kZanduniaRaid{"zandunia_raid", "croxco_trades", kLegs};

}  // namespace chain
