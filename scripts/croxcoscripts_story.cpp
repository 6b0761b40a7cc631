// Croxco's story steps (see scripts/storysteps.h). Crox takes the goods
// the hero holds for him talk by talk (the gloves, the jacket, the Beam Unit
// and the grip), and the laser drill breaks out of the yard with the last;
// the drill's fight ends at the bottom of the hill (5) with the way back to
// the yard (6), where Crox, found again, puts the next planets on the map.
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
constexpr uint32_t kGloves = bit(0);
constexpr uint32_t kTotummy = 5, kResonarion = 7, kWytchberg = 8, kZootel = 14;  // locations

// Crox's trades, as TalkToCrox makes them: the first talk meets him; at
// each talk he takes the gloves, or else (once met) the jacket, and the
// sword's parts held (at the first meeting only when no gloves go); with all
// four taken, the drill breaks out of the yard.
constexpr uint32_t kJacket = bit(1), kBeamUnit = bit(2), kGrip = bit(3);
void croxTrades(uint32_t* f) {
    uint32_t& goods = f[fCroxGoods];
    uint32_t& quests = f[fQuestDoneLow];
    const bool met = f[fCroxcoFlags] & cx::kCroxMet;
    f[fCroxcoFlags] |= cx::kCroxMet;
    const auto has = [&](uint32_t g) { return (goods & g) != 0; };
    const auto given = [&](uint32_t g) { return (goods & g << 4) != 0; };
    const auto toGive = [&](uint32_t g) { return has(g) && !given(g); };
    const auto give = [&](uint32_t g) { goods |= g | g << 4; };
    const bool bothParts = has(kBeamUnit) && has(kGrip) && !(given(kBeamUnit) && given(kGrip));
    const bool grip = toGive(kGrip), beam = toGive(kBeamUnit);
    const auto parts = [&] {
        if (bothParts) {
            give(kBeamUnit | kGrip);
            quests |= bit(cx::kPartsDelivered);
        } else if (grip) {
            give(kGrip);
        } else if (beam) {
            give(kBeamUnit);
        }
    };
    if (!met) {
        if (toGive(kGloves)) {
            give(kGloves);
            quests |= bit(cx::kGlovesDelivered);
        } else {
            parts();
        }
        return;
    }
    if (!toGive(kGloves) && !toGive(kJacket) && !grip && !beam) return;
    if (toGive(kGloves)) {
        give(kGloves);
        quests |= bit(cx::kGlovesDelivered);
    } else if (toGive(kJacket)) {
        give(kJacket);
        quests |= bit(cx::kJacketDelivered);
    }
    parts();
    if ((goods & 0xF0) == 0xF0) f[fLaserDrillStage] = cx::kDrillOutOfTheGround;
}

constexpr Step kCroxco[] = {
    {"TalkToCrox", kFromRecords, {},
     {{fCroxcoFlags, C::setBits, cx::kCroxMet},
      {fCroxGoods, C::setBits, 0xF0},
      {fQuestDoneLow, C::setBits, bit(cx::kGlovesDelivered) | bit(cx::kJacketDelivered) | bit(cx::kPartsDelivered)},
      {fLaserDrillStage, C::set, cx::kDrillOutOfTheGround}},
     -1, &actors::npcs::CroxImpl, {}, -1, croxTrades},
    {"CompletedLaserDrill", kFromRecords,
     {{fQuestDoneLow, T::bitsClear, bit(cx::kDrillFightOver)}, {fLaserDrillStage, T::atLeast, cx::kDrillOutOfTheGround, kReach}},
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
