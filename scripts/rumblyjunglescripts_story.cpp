// Rumbly Jungle's story steps: what its scripts read and move, in story
// order (see scripts/storysteps.h). The talks are started by the characters
// where their records stand; only those whose marks the story reads again
// are here (Squirm's gloves go to Crox; Teeko's talk changes what she says at
// the reunion).
#include "actors/npcs/roster.h"
#include "actors/npcs/storylooks.h"
#include "scripts/rumblyjunglescripts_internal.h"
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace rj = scripts::rumblyjunglescripts::detail;

constexpr uint32_t bit(unsigned n) { return 1u << n; }
constexpr uint32_t kAnyGloves = bit(rj::kGlovesFromMordecai) | bit(rj::kGlovesFromSquirm) | bit(rj::kGlovesFromBrannoc);

constexpr Step kRumblyJungle[] = {
    {"TalkToSquirm", kFromRecords, {{fQuestDoneLow, T::bitsClear, kAnyGloves}},
     {{fQuestDoneLow, C::setBits, bit(rj::kGlovesFromSquirm)}}, -1, &actors::npcs::SquirmImpl},
    {"TalkToTeeko", kFromRecords, {{fRumblyFlags, T::bitsClear, rj::kTeekoTalkedTo}},
     {{fRumblyFlags, C::setBits, rj::kTeekoTalkedTo}}, -1, &actors::npcs::TeekoImpl},
};

}  // namespace

std::span<const Step> rumblyJungleSteps() { return kRumblyJungle; }

}  // namespace scripts::story
