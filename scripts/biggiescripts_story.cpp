// The artificial core's story steps (see scripts/storysteps.h): the fall
// from the council's trapdoor lands the hero in the core (7). The beast's
// fight runs on the boss's own state, not the save's, and its thefts give
// back what they take; its final blow on the heated shard leads, after the
// cliff's scene, into the council's fight (10), whose opening raises
// coreStage to 3. Both are declared by what they do: the arrival's trigger
// lies over the level's player start, where the check enters a level, and
// the blow is the fight's end.
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;

constexpr int kCore = 7, kCouncilFight = 10;
constexpr uint32_t kCouncilMet = 1, kCoreEntered = 2, kCouncilFightOpen = 3;  // coreStage

constexpr Step kArtificialCore[] = {
    {"the fall into the core", kCore, {{fCoreStage, T::is, kCouncilMet}}, {{fCoreStage, C::set, kCoreEntered}}},
    {"the core beast's final blow", kCore, {{fCoreStage, T::is, kCoreEntered}},
     {{fAbilitySet, C::set, 0}, {fCoreStage, C::set, kCouncilFightOpen}}, kCouncilFight},
};

}  // namespace

std::span<const Step> artificialCoreSteps() { return kArtificialCore; }

}  // namespace scripts::story
