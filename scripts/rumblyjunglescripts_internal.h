// What the jungle's script files share: the story bits they read and set,
// the speakers and the fixed walk-ups.
#pragma once

#include <cstdint>

#include "scripts/steps.h"

namespace scripts::rumblyjunglescripts::detail {

// rumblyFlags bits.
inline constexpr uint16_t kSquirmAfterHeard = 1u << 0;
inline constexpr uint16_t kJeekoMet = 1u << 1;
inline constexpr uint16_t kTeekoTalkedTo = 1u << 2;
inline constexpr uint16_t kJeekoAfterFightHeard = 1u << 3;
inline constexpr uint16_t kPreciseMet = 1u << 4;
inline constexpr uint16_t kCaveLineConsidered = 1u << 5;  // this visit; the level's show clears it
inline constexpr uint16_t kCaveLit = 1u << 6;
inline constexpr uint16_t kOnTheWayOut = 1u << 7;
inline constexpr uint16_t kPreciseHoldsPooki = 1u << 8;
inline constexpr uint16_t kFirstBlockBroken = 1u << 9;
inline constexpr uint16_t kSecondBlockBroken = 1u << 10;
inline constexpr uint16_t kCorvelMet = 1u << 11;
inline constexpr uint16_t kRideFinished = 1u << 12;

// questDone bits.
inline constexpr unsigned kGlovesFromMordecai = 4, kGlovesFromSquirm = 5, kGlovesFromBrannoc = 6;
inline constexpr unsigned kReunited = 22, kReunitedToo = 23;
inline constexpr unsigned kBulbFromCrox = 24, kBulbHandedOver = 25;
inline constexpr unsigned kBearsBeaten = 26, kTeekoFinalHeard = 27;
inline constexpr unsigned kRideRewarded = 97;
inline constexpr unsigned kFivePookiQuest = 17;  // the quest of the first five pooki

// Pickup kinds: the Salvage Bulb and pooki 6.
inline constexpr uint8_t kBulb = 20, kCavePooki = 105;

// Avatars of the jungle's speakers.
inline constexpr uint8_t kDeduver = 1, kDeduverCrying = 2;
inline constexpr uint8_t kJeeko = 11;
inline constexpr uint8_t kPlanck = 13;
inline constexpr uint8_t kPrecise = 15;
inline constexpr uint8_t kTeeko = 21;
inline constexpr uint8_t kWolfin = 44;
inline constexpr uint8_t kCorvel = 91;
inline constexpr uint8_t kSquirm = 99;

// Where Jeeko camps until the reunion (x, pixels): his talk's walk-up when
// no Jeeko is found.
inline constexpr int32_t kJeekoAtCampX = 1381;

// Friend cards.
inline constexpr uint8_t kJeekoCard = 2, kPreciseCard = 5, kTeekoCard = 3, kSquirmCard = 4, kCorvelCard = 6, kWolfinCard = 7;

// The saved jungle flags.
bool flag(uint16_t bit);
void setFlag(uint16_t bit);
void clearFlag(uint16_t bit);
bool hasFriend(unsigned id);

using steps::standWithin;

// The darkness of the cave (the circular window), when it is up: it starts
// opening at that speed (24.8 a frame), or it closes at once.
void openDarkness(int32_t radiusSpeed);
void closeDarkness();

// Jeeko shows the fishing basin on the world map when it is still locked.
void revealFishingIfLocked();

}  // namespace scripts::rumblyjunglescripts::detail
