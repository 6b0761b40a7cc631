// Rumbly Jungle's story steps: what its scripts read and move, in story
// order (see scripts/storysteps.h). The talks are started by the characters
// where their records stand; only those whose marks the story reads again
// are here (Squirm's gloves go to Crox; Teeko's talk changes what she says at
// the reunion). Crox's other goods come from here too: Jeeko's jacket at the
// reunion, which the second obsidian block broken starts (37, the jungle),
// and the grip at Teeko's last talk once the bears are beaten in the core
// (38), where the boss's end starts its script. Two of Lumsey's pooki packs
// lie here: one in the jungle, the cave's in the core.
#include "actors/npcs/roster.h"
#include "actors/npcs/storylooks.h"
#include "scripts/rumblyjunglescripts_internal.h"
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace rj = scripts::rumblyjunglescripts::detail;

constexpr int kJungle = 37, kJungleCore = 38;
constexpr uint32_t kGloves = 1u << 0, kJacket = 1u << 1, kGrip = 1u << 3;  // Crox's goods
constexpr uint32_t kAnyGloves = bit(rj::kGlovesFromMordecai) | bit(rj::kGlovesFromSquirm) | bit(rj::kGlovesFromBrannoc);

constexpr Step kRumblyJungle[] = {
    {"TalkToSquirm", kFromRecords, {{fQuestDoneLow, T::bitsClear, kAnyGloves}},
     {{fQuestDoneLow, C::setBits, bit(rj::kGlovesFromSquirm)}, {fCroxGoods, C::setBits, kGloves}}, -1,
     &actors::npcs::SquirmImpl},
    // Once the gloves are had (from him or another), his next talk is heard
    // once.
    {"TalkToSquirm after the gloves", kFromRecords,
     {{fQuestDoneLow, T::anySet, kAnyGloves}, {fRumblyFlags, T::bitsClear, rj::kSquirmAfterHeard}},
     {{fRumblyFlags, C::setBits, rj::kSquirmAfterHeard}}, -1, &actors::npcs::SquirmImpl},
    {"TalkToTeeko", kFromRecords, {{fRumblyFlags, T::bitsClear, rj::kTeekoTalkedTo}},
     {{fRumblyFlags, C::setBits, rj::kTeekoTalkedTo}}, -1, &actors::npcs::TeekoImpl},
    {"ReuniteJeekoTeeko", kJungle, {{fQuestDoneLow, T::bitsClear, bit(rj::kReunited)}},
     {{fQuestDoneLow, C::setBits, bit(rj::kReunited) | bit(rj::kReunitedToo)}, {fCroxGoods, C::setBits, kJacket}}},
    {"pooki pack 102", kFromRecords, {}, {{fPooki, C::setBits, bit(2)}}, -1, nullptr, {102, 1}},
    {"the cave's pooki pack", kFromRecords, {}, {{fPooki, C::setBits, bit(5)}}, -1, nullptr, {105, 1}},
    // The bears' fight's end starts it; the fight comes once.
    {"RumblyCaveBattleOver", kJungleCore, {{fQuestDoneLow, T::bitsClear, bit(rj::kBearsBeaten), kReach}},
     {{fQuestDoneLow, C::setBits, bit(rj::kBearsBeaten)}}},
    {"JeekoTeekoFinal", kFromRecords,
     {{fQuestDoneLow, T::bitsSet, bit(rj::kBearsBeaten)}, {fQuestDoneLow, T::bitsClear, bit(rj::kTeekoFinalHeard)}},
     {{fQuestDoneLow, C::setBits, bit(rj::kTeekoFinalHeard)}, {fCroxGoods, C::setBits, kGrip}}},
};

}  // namespace

std::span<const Step> rumblyJungleSteps() { return kRumblyJungle; }

}  // namespace scripts::story
