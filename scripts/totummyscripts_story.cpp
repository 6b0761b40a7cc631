// Totummy's story steps (see scripts/storysteps.h): the three bells rung
// with the charge shot open the temple's door to the trials; the treasure
// key opens the treasure room's door (43, the temple).
#include "scripts/storysteps.h"
#include "scripts/totummyscripts_internal.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace ts = scripts::totummyscripts::detail;

constexpr int kTemple = 43;
constexpr uint32_t kBells = quest64(ts::kDubnbelleQuest) | quest64(ts::kBigDongQuest) | quest64(ts::kLittleDingQuest);
constexpr uint32_t kKeyUsed = 1u << ts::kKeyUsed;

constexpr Step kTotummy[] = {
    {"the three bells rung", kTemple, {{fQuestActive64, T::bitsClear, quest64(ts::kTempleOpen)}},
     {{fQuestDone64, C::setBits, kBells}, {fQuestActive64, C::setBits, quest64(ts::kTempleOpen)}}},
    {"OutsideTreasureRoom", kFromRecords, {{fTreasureKey, T::is, 1}, {fTotummyFlags, T::bitsClear, kKeyUsed}},
     {{fTotummyFlags, C::setBits, kKeyUsed}}},
};

}  // namespace

std::span<const Step> totummySteps() { return kTotummy; }

}  // namespace scripts::story
