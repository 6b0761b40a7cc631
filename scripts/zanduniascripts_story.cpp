// Zandunia's story steps: what its scripts read and move, in story order
// (see scripts/storysteps.h). Plestro's first talk opens the warehouse door;
// the rest of the warehouse is the player's to do in any order.
#include "actors/npcs/roster.h"
#include "scripts/storysteps.h"
#include "scripts/zanduniascripts.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace zs = scripts::zanduniascripts;

constexpr uint32_t kPlestroMet = 1u << zs::kPlestroMet;

constexpr Step kZandunia[] = {
    {"TalkToPlestro", kFromRecords, {{fZanduniaFlags, T::bitsClear, kPlestroMet}},
     {{fZanduniaFlags, C::setBits, kPlestroMet}}, -1, &actors::npcs::PlestroImpl},
};

}  // namespace

std::span<const Step> zanduniaSteps() { return kZandunia; }

}  // namespace scripts::story
