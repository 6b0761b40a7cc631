// Rumbly Jungle's story steps: what its scripts read and move, in story
// order (see scripts/storysteps.h). The talks are started by the characters,
// in the jungle (37); only those whose marks the story reads again are here
// (Squirm's gloves go to Crox; Teeko's talk changes what she says at the
// reunion).
#include "scripts/rumblyjunglescripts_internal.h"
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

constexpr int kJungle = 37;
using T = Test;
using C = Change;
namespace rj = scripts::rumblyjunglescripts::detail;

constexpr uint32_t bit(unsigned n) { return 1u << n; }
constexpr uint32_t kAnyGloves = bit(rj::kGlovesFromMordecai) | bit(rj::kGlovesFromSquirm) | bit(rj::kGlovesFromBrannoc);

constexpr Step kRumblyJungle[] = {
    {"TalkToSquirm", kJungle, {{fQuestDoneLow, T::bitsClear, kAnyGloves}},
     {{fQuestDoneLow, C::setBits, bit(rj::kGlovesFromSquirm)}}},
    {"TalkToTeeko", kJungle, {{fRumblyFlags, T::bitsClear, rj::kTeekoTalkedTo}},
     {{fRumblyFlags, C::setBits, rj::kTeekoTalkedTo}}},
};

}  // namespace

std::span<const Step> rumblyJungleSteps() { return kRumblyJungle; }

}  // namespace scripts::story
