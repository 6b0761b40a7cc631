// The council's story steps (see scripts/storysteps.h): the true core's
// collapse opens the final chapter, whose closing talk the outpost's table
// declares. The collapse ends with the crash at the picnic (its scene's
// script), which leaves the hero in the observatory (33) without jetpack
// and shield.
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;

constexpr uint32_t kFinalChapter = 1u << 9;  // outpostFlags
constexpr int kObservatory = 33;

constexpr Step kCouncil[] = {
    {"CouncilEnding", kFromRecords, {{fOutpostFlags, T::bitsClear, kFinalChapter}},
     {{fOutpostFlags, C::setBits, kFinalChapter}, {fOutpostStage, C::set, 0}, {fAbilitySet, C::set, 4}}, kObservatory},
};

}  // namespace

std::span<const Step> councilSteps() { return kCouncil; }

}  // namespace scripts::story
