// The industrial district, from the save of Sbooch's payment (the yellow card
// in hand): the ship to the works, where Rudodir waits on the gantry with
// the Core Fragment before he teleports away; the jetpack's path under the
// factory floor, walked without the jetpack to the green card at its end and
// left by the exit hall's altar exit, which gives the jetpack back and saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kStation = 15, kIndustrial = 11;
constexpr int kShip = 336;  // the station's ship bay
constexpr int kIndustrialLocation = 12;
constexpr unsigned kGreen = 13, kCoreFragment = 121;  // pickups
constexpr uint32_t kRudodirMet = 1u << 17;                                    // echelonFlags
// The shard rock at the foot of the ladder stands in the way west to the
// jetpack's altar while the green card is not in hand, and again behind a
// player without the jetpack west of it (its spawn guard); it is jumped, and
// where it is gone the way goes through its place.
constexpr levelchecks::Rect kShardRock = {912, 1232, 944, 1264};
Move hall(int x, int y) {
    return custom("a reach in the altar hall", [x, y](Player& p) {
        const savedata::SaveRecord r = p.record();
        const Seen s = p.seen();
        const bool rockGone = (r.pickupHave[kGreen / 8] >> kGreen % 8 & 1) != 0 &&
                              !(s.ability == kNoJet && s.x - 7 < kShardRock.right);
        const Move m = reach(x, y, 16, 16).avoidingRobots();
        return p.play(rockGone ? m.opening({kShardRock}) : m);
    });
}
// The exit hall's altar exit: every path drops into the hall.
Move altarExit() { return hall(1040, 1760); }

// clang-format off
const Leg kLegs[] = {
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {}},
    {"to the works", {reach(kShip, 264, 16, 16), {Do::board}, {Do::fly, kIndustrialLocation}}, kIndustrial,
     kAllAbilities, {}},
    {"Rudodir's Core Fragment", {reach(1178, 784, 32, 96), {Do::settle}}, kIndustrial, kAllAbilities,
     {holding(kCoreFragment), story(F::fEchelonFlags, T::bitsSet, kRudodirMet)}},
    {"the jetpack's altar and the green card", {hall(200, 1248), {Do::settle}}, kIndustrial, kNoJet, {holding(kGreen)}},
    // The altar exit gives the jetpack back and saves.
    {"out of the jetpack's path", {altarExit(), {Do::settle}}, kIndustrial, kAllAbilities, {},
     {holding(kGreen), holding(kCoreFragment), story(F::fEchelonFlags, T::bitsSet, kRudodirMet)}},
};
// clang-format on

}  // namespace

const Chapter kIndustrialGreen{"industrial_green", "residential_shifts", kLegs};

}  // namespace chain
