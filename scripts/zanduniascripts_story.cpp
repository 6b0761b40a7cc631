// Zandunia's story steps: what its scripts read and move, in story order
// (see scripts/storysteps.h). Plestro's first talk opens the warehouse door;
// the rest of the warehouse is the player's to do in any order, up to
// Mamacuda's raid (52, the warehouse: her fight's end starts its script),
// which leaves her pooki pack behind. Lumsey gives the Beam Unit, one of
// Crox's goods, for five packs: the three of this planet and the two of the
// jungle are all the levels hold.
#include "actors/npcs/roster.h"
#include "scripts/storysteps.h"
#include "scripts/zanduniascripts.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace zs = scripts::zanduniascripts;

constexpr int kWarehouse = 52;
constexpr uint32_t kPlestroMet = bit(zs::kPlestroMet), kMamacudaBeaten = bit(zs::kMamacudaBeaten);
constexpr uint32_t kLumseyMet = bit(zs::kLumseyMet), kBeamUnitGiven = bit(zs::kBeamUnitGiven);
constexpr uint32_t kBeamUnit = 1u << 2;        // Crox's goods
constexpr unsigned kDeliverForBeamUnit = 17;  // questDone
constexpr uint32_t kPacksForBeamUnit = 5;

constexpr Step kZandunia[] = {
    {"TalkToPlestro", kFromRecords, {{fZanduniaFlags, T::bitsClear, kPlestroMet}},
     {{fZanduniaFlags, C::setBits, kPlestroMet}}, -1, &actors::npcs::PlestroImpl},
    // Her fight's end starts it; the fight comes once, behind the warehouse
    // door Plestro's first talk opens.
    {"MamacudaBossFightEnd", kWarehouse,
     {{fZanduniaFlags, T::bitsSet, kPlestroMet, kReach}, {fZanduniaFlags, T::bitsClear, kMamacudaBeaten, kReach}},
     {{fZanduniaFlags, C::setBits, kMamacudaBeaten}}},
    {"pooki pack 100", kFromRecords, {{fZanduniaFlags, T::bitsSet, kMamacudaBeaten}}, {{fPooki, C::setBits, bit(0)}}, -1,
     nullptr, {100, 1}},
    {"pooki pack 101", kFromRecords, {}, {{fPooki, C::setBits, bit(1)}}, -1, nullptr, {101, 1}},
    {"pooki pack 103", kFromRecords, {}, {{fPooki, C::setBits, bit(3)}}, -1, nullptr, {103, 1}},
    // The first talk (before the Beam Unit): Lumsey is met.
    {"TalkToLumsey first", kFromRecords,
     {{fZanduniaFlags, T::bitsClear, kLumseyMet},
      {fQuestDoneLow, T::bitsClear, bit(kDeliverForBeamUnit)},
      {fPooki, T::bitsAtMost, kPacksForBeamUnit - 1}},
     {{fZanduniaFlags, C::setBits, kLumseyMet}}, -1, &actors::npcs::LumseyImpl},
    {"TalkToLumsey", kFromRecords,
     {{fPooki, T::bitsAtLeast, kPacksForBeamUnit}, {fZanduniaFlags, T::bitsClear, kBeamUnitGiven}},
     {{fZanduniaFlags, C::setBits, kLumseyMet | kBeamUnitGiven},
      {fQuestDoneLow, C::setBits, bit(kDeliverForBeamUnit)},
      {fCroxGoods, C::setBits, kBeamUnit}},
     -1, &actors::npcs::LumseyImpl},
};

}  // namespace

std::span<const Step> zanduniaSteps() { return kZandunia; }

}  // namespace scripts::story
