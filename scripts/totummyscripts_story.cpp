// Totummy's story steps (see scripts/storysteps.h): the three bells rung
// with the charge shot open the temple's door to the trials; the treasure
// key opens the treasure room's door (43, the temple), the room turns out a
// gift shop, and Mamacuda's fight outside its door ends with the way to the
// moon prison and the Echelon city on the world map.
#include "scripts/storysteps.h"
#include "scripts/totummyscripts_internal.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace ts = scripts::totummyscripts::detail;

constexpr int kTemple = 43;
constexpr int kLeftOfTheDoor = 444;  // a level point beside the fight's place, off the door's trigger
constexpr uint32_t kBells = quest64(ts::kDubnbelleQuest) | quest64(ts::kBigDongQuest) | quest64(ts::kLittleDingQuest);
constexpr uint32_t kKeyUsed = 1u << ts::kKeyUsed;
constexpr uint32_t kGiftShopSeen = 1u << ts::kGiftShopSeen, kMamacudaBeaten = 1u << ts::kMamacudaBeaten;
constexpr unsigned kMamacudaBeatenQuest = 74;      // questDone
constexpr uint32_t kTotummyMamacudaBeaten = bit(4);  // echelonFlags
constexpr uint32_t kPrison = 9, kLowerCity = 10;   // locations

constexpr Step kTotummy[] = {
    {"the three bells rung", kTemple, {{fQuestActive64, T::bitsClear, quest64(ts::kTempleOpen)}},
     {{fQuestDone64, C::setBits, kBells}, {fQuestActive64, C::setBits, quest64(ts::kTempleOpen)}}},
    {"OutsideTreasureRoom", kFromRecords, {{fTreasureKey, T::is, 1}, {fTotummyFlags, T::bitsClear, kKeyUsed}},
     {{fTotummyFlags, C::setBits, kKeyUsed}}},
    {"JustAGiftShop", kFromRecords, {{fTotummyFlags, T::bitsClear, kGiftShopSeen}},
     {{fTotummyFlags, C::setBits, kGiftShopSeen}}},
    // Mamacuda's end (her body starts it when her health runs out); her
    // fight starts at the treasure room's door once the gift shop is seen.
    {"FinishMamacudaTotummyBossFight", kTemple,
     {{fTotummyFlags, T::bitsSet, kGiftShopSeen, kReach}, {fTotummyFlags, T::bitsClear, kMamacudaBeaten, kReach}},
     {{fQuestDone64, C::setBits, quest64(kMamacudaBeatenQuest)},
      {fTotummyFlags, C::setBits, kMamacudaBeaten},
      {fUnlockedLocations, C::setBits, bit(kPrison) | bit(kLowerCity)},
      {fEchelonFlags, C::setBits, kTotummyMamacudaBeaten}},
     -1, nullptr, {}, kLeftOfTheDoor},
};

}  // namespace

std::span<const Step> totummySteps() { return kTotummy; }

}  // namespace scripts::story
