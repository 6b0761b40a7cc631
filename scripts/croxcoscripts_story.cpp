// Croxco's story steps (see scripts/storysteps.h). Crox takes the gloves at
// the first talk that finds them held, and the jacket, the Beam Unit and the
// grip at a later one, when the laser drill breaks out of the yard; the
// drill's fight ends at the bottom of the hill (5) with the way back to the
// yard (6), where Crox, found again, puts the next planets on the map.
#include "actors/npcs/storylooks.h"
#include "scripts/croxcoscripts_internal.h"
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace cx = scripts::croxcoscripts::detail;

constexpr int kJunkyard = 6;
// Crox's goods: held, and handed over.
constexpr uint32_t kGloves = bit(0), kRestOfTheGoods = bit(1) | bit(2) | bit(3);
constexpr uint32_t kGlovesTaken = kGloves << 4, kRestTaken = kRestOfTheGoods << 4;
constexpr uint32_t kTotummy = 5, kResonarion = 7, kWytchberg = 8, kZootel = 14;  // locations

constexpr Step kCroxco[] = {
    {"TalkToCrox", kFromRecords, {{fCroxGoods, T::bitsSet, kGloves}, {fQuestDoneLow, T::bitsClear, bit(cx::kGlovesDelivered)}},
     {{fQuestDoneLow, C::setBits, bit(cx::kGlovesDelivered)},
      {fCroxGoods, C::setBits, kGlovesTaken},
      {fCroxcoFlags, C::setBits, cx::kCroxMet}},
     -1, &actors::npcs::CroxImpl},
    {"TalkToCrox again", kFromRecords,
     {{fQuestDoneLow, T::bitsSet, bit(cx::kGlovesDelivered)},
      {fCroxGoods, T::bitsSet, kRestOfTheGoods},
      {fLaserDrillStage, T::is, 0}},
     {{fQuestDoneLow, C::setBits, bit(cx::kJacketDelivered) | bit(cx::kPartsDelivered)},
      {fLaserDrillStage, C::set, cx::kDrillOutOfTheGround},
      {fCroxGoods, C::setBits, kRestTaken}},
     -1, &actors::npcs::CroxImpl},
    {"CompletedLaserDrill", kFromRecords,
     {{fLaserDrillStage, T::atLeast, cx::kDrillOutOfTheGround}, {fQuestDoneLow, T::bitsClear, bit(cx::kDrillFightOver)}},
     {{fQuestDoneLow, C::setBits, bit(cx::kDrillFightOver)}, {fLaserDrillStage, C::set, cx::kDrillFightWon}}, kJunkyard},
    {"CompletedLaserDrillAndFoundCrox", kFromRecords,
     {{fQuestDoneLow, T::bitsSet, bit(cx::kDrillFightOver)}, {fQuestDoneLow, T::bitsClear, bit(cx::kCroxFoundAgain)}},
     {{fQuestDoneLow, C::setBits, bit(cx::kCroxFoundAgain)},
      {fLaserDrillStage, C::set, cx::kCroxBackHome},
      {fUnlockedLocations, C::setBits, bit(kTotummy) | bit(kResonarion) | bit(kWytchberg) | bit(kZootel)}}},
};

}  // namespace

std::span<const Step> croxcoSteps() { return kCroxco; }

}  // namespace scripts::story
