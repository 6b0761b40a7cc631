// What Xenolith's script files share: the stage byte's values, the quests,
// the speakers and the lines at their ids.
#pragma once

#include <cstdint>

namespace scripts::xenolithscripts::detail {

// xenolithStage.
inline constexpr uint8_t kNeverArrived = 0, kArrived = 1, kGlimpsed = 2, kLightningSeen = 3, kWarpedBack = 4,
                         kBackInEchelon = 5;

// Quests: find food for Petrias, then give it to him.
inline constexpr unsigned kFindFoodQuest = 86, kFeedPetriasQuest = 87;
inline constexpr uint8_t kRockFood = 113;
inline constexpr uint8_t kPetriasCard = 59;

// Speakers.
inline constexpr uint8_t kDeduver = 1, kDeduverCrying = 2, kDeduverShocked = 4, kPetrias = 77;

// The lines, at their ids.
enum Line : uint16_t {
    lnPeDangerousForMeatBeings = 2616,
    lnDdImPetrified,
    lnPeYouDareMakeFun,
    lnDdImFriendly,
    lnPeNoEvidence,
    lnPeFindSomeFood,
    lnPeYouVisitPetrias,
    lnPeLikeRocks,
    lnPeYouMakeFire,
    lnPeTeleportGun,
    lnPeReverseIt,
    lnDdFoundThisThingie,
    lnDdNoIdeaWhatYouEat,
    lnPeDelicious,
    lnPeIBecomePowerful,
    lnPeFriendlyToo,
    lnPeGoodbyeTraveller,
    lnDdWhatCouldThisBe,
    lnDdSupposedToBeFood,
};
static_assert(lnDdSupposedToBeFood == 2634);

// The saved stage.
uint8_t stage();
void setStage(uint8_t s);

// The circular window the level opens around the player: it closes (4 px a
// frame); the small circle of 28 px opens again around the player.
void closeCircle();
void openSmallCircle();

}  // namespace scripts::xenolithscripts::detail
