// The upper city and Xenolith, from the upper city's first arrival (the
// huntdown won): heaven's gate, whose first approach brings the cherubs down
// and Planck's teleport, which drops the hero on Xenolith; the first visit
// saves where the warp lands.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kUpperCity = 17, kXenolith = 49;
constexpr uint32_t kFirstVisitSeen = 1u << 8;  // echelonFlags
constexpr uint32_t kArrived = 1;                // xenolithStage

// The first approach is a long scene (the cherubs, the bears, Planck's
// teleport): its lines confirmed until the hero stands on Xenolith.
bool toXenolith(Player& p) {
    return p.until(12000, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return s.level == kXenolith; }) &&
           p.play({Do::settle});
}

// clang-format off
const Leg kGateLegs[] = {
    {"the upper city", {{Do::carryOn}}, kUpperCity, kAllAbilities, {}},
    // The warp lands him in the first visit's trigger, which saves.
    {"heaven's gate", {reach(1040, 808, 32, 96), custom("the scene at the gate", toXenolith)}, kXenolith, kAllAbilities,
     {story(F::fEchelonFlags, T::bitsSet, kFirstVisitSeen), story(F::fXenolithStage, T::is, kArrived)},
     {story(F::fEchelonFlags, T::bitsSet, kFirstVisitSeen), story(F::fXenolithStage, T::is, kArrived)}},
};
// clang-format on

}  // namespace

const Chapter kHeavensGate{"heavens_gate", "huntdown", kGateLegs};

}  // namespace chain
