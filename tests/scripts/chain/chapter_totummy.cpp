// Totummy, from Resonarion's flight: the temple's guard sends the hero to
// its three bells, each at the end of an altar's path: Dubnbelle in the hall
// past the jetpack's gate and Big Dong in the hall below the blaster's
// altar; each rings for a charged shot fired up at him once the path's
// altar exit has given back what the gate took. Out of each hall by the
// return to the ship. The third, Little Ding, in the chamber the shield's
// path leads to through the tower's climb and the temple's wrap-around
// tunnel, is not played yet: the ship takes the two bells to Wytchberg,
// whose landing saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kTemple = 43, kVillage = 46;
constexpr int kWytchbergLocation = 8;
constexpr unsigned kDubnbelle = 64, kBigDong = 65, kLittleDing = 66, kPrizeGiven = 67;  // quests
constexpr unsigned kTeleportOwned = 1;                                                     // upgradeBits

// clang-format off
const Leg kLegs[] = {
    {"the landing", {{Do::carryOn}}, kTemple, kAllAbilities, {}},
    // By the temple door, where the elder waits once the third trial is done: nobody to talk to yet.
    {"nobody by the temple door", {reach(1792, 976, 32, 64).standing(), press({{kUp, 60}, {0, 10}})}, kTemple, kAllAbilities,
     {flag("upgradeBits", &savedata::SaveRecord::upgradeBits, kTeleportOwned, false), questDone(kPrizeGiven, false)}},
    {"the guard", {talk(1376, 976).firing()}, kTemple, kAllAbilities,
     {questActive(kDubnbelle), questActive(kBigDong), questActive(kLittleDing)}},
    {"before the jetpack's gate", {reach(1120, 1100, 16, 32).firing()}, kTemple, kAllAbilities, {}},
    {"Dubnbelle's altar exit", {reach(300, 1216, 24, 32).firing(), {Do::settle}}, kTemple, kAllAbilities, {}},
    {"Dubnbelle rings", {{Do::walk, 112}, {Do::settle}, charge(kUp)}, kTemple, kAllAbilities, {questDone(kDubnbelle)}},
    {"back to the ship", {{Do::home}, chooseMode(kPowerShot)}, kTemple, kAllAbilities, {}},
    {"the grand hall", {reach(1328, 980, 16, 32).firing()}, kTemple, kAllAbilities, {}},
    {"the way down", {reach(1296, 1300, 16, 32).firing()}, kTemple, kAllAbilities, {}},
    {"Big Dong's altar exit", {reach(970, 1440, 24, 32).firing(), {Do::settle}}, kTemple, kAllAbilities, {}},
    {"Big Dong rings", {{Do::walk, 778}, {Do::settle}, charge(kUp)}, kTemple, kAllAbilities,
     {questDone(kBigDong)}},
    // The tower's climb to Little Ding is not played yet (its spin traps); the two bells are kept by the
    // landing at Wytchberg, which saves.
    {"the ship to Wytchberg", {{Do::home}, chooseMode(kPowerShot), {Do::board}, {Do::fly, kWytchbergLocation}}, kVillage,
     kAllAbilities, {}, {questDone(kDubnbelle), questDone(kBigDong)}},
};
// clang-format on

}  // namespace

// TEMPORARY: not among CTest's chapters while wytchberg_shrink waits for
// core_beast's save; played by hand with CHAIN_DEV_START=1 after
// resonarion_tower.
const Chapter kTotummyBells{"totummy_bells", "resonarion_tower", kLegs};

}  // namespace chain
