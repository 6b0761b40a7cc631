// Xenolith's story steps (see scripts/storysteps.h): the warp from heaven's
// gate lands the hero on Xenolith (49); Petrias, befriended by the lamps'
// light and fed the rock food, warps him back to the upper city (17), where
// the chain ends. The level's ship stands only from then on.
#include "actors/npcs/roster.h"
#include "scripts/storysteps.h"
#include "scripts/xenolithscripts_internal.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace xs = scripts::xenolithscripts::detail;

constexpr int kXenolith = 49, kUpperCity = 17;
constexpr unsigned kXenolithLocation = 15;
constexpr uint32_t kFoodHeld = bit(0), kFoodGiven = bit(1);  // the rock food

constexpr Step kXenolithSteps[] = {
    {"XenolithFirstVisit", kFromRecords, {{fXenolithStage, T::is, xs::kNeverArrived}},
     {{fXenolithStage, C::set, xs::kArrived}}},
    {"the rock food", kFromRecords, {},
     {{fRockFood, C::setBits, kFoodHeld},
      {fQuestDone64, C::setBits, quest64(xs::kFindFoodQuest)},
      {fQuestActive64, C::setBits, quest64(xs::kFeedPetriasQuest)}},
     -1, nullptr, {xs::kRockFood, 1}},
    // Petrias befriends the hero at a talk while the lamps by him (switch
    // group 9, shot alight) burn; the walk takes it after the food, as the
    // check cannot light them.
    {"Petrias befriended under the lamps", kXenolith, {{fPetriasFriend, T::bitsClear, 1}}, {{fPetriasFriend, C::setBits, 1}}},
    // The glimpse (2) and the lightning (3) come between on the way; the
    // walk does not need them.
    // The first visit's trigger lies where the warp lands.
    {"TalkToPetrias", kFromRecords,
     {{fPetriasFriend, T::bitsSet, 1},
      {fRockFood, T::bitsSet, kFoodHeld},
      {fXenolithStage, T::atMost, xs::kWarpedBack},
      {fXenolithStage, T::atLeast, xs::kArrived, kReach}},
     {{fRockFood, C::setBits, kFoodGiven},
      {fQuestDone64, C::setBits, quest64(xs::kFeedPetriasQuest)},
      {fXenolithStage, C::set, xs::kWarpedBack},
      {fUnlockedLocations, C::setBits, bit(kXenolithLocation)}},
     kUpperCity, &actors::npcs::PetriasImpl},
    {"EchelonUpperFromXenolith", kFromRecords, {{fXenolithStage, T::is, xs::kWarpedBack}},
     {{fXenolithStage, C::set, xs::kBackInEchelon}}},
};

}  // namespace

std::span<const Step> xenolithSteps() { return kXenolithSteps; }

}  // namespace scripts::story
