// What Croxco's script files share: the speakers, the story bits, the
// goods of Crox's trades and how a good handed over is marked taken.
#pragma once

#include <cstdint>

namespace scripts::croxcoscripts::detail {

// Avatars of the speakers.
inline constexpr uint8_t kDeduver = 1, kDeduverShocked = 4;
inline constexpr uint8_t kCrox = 7, kCroxInJacket = 8, kCroxCrying = 9, kCroxShouting = 10;
inline constexpr uint8_t kPlanck = 13;

// Pickup kinds.
inline constexpr uint8_t kLaserblade = 4, kSolarBattery = 14, kSalvageBulb = 20, kGloves = 23, kJacket = 33,
                         kJumpDrive = 34, kBeamUnit = 118, kGrip = 119;

// questDone bits.
inline constexpr unsigned kGlovesDelivered = 19, kJacketDelivered = 24, kPartsDelivered = 28, kDrillFightOver = 29,
                          kCroxFoundAgain = 30, kTalkedToCrox = 139;
// questActive bits: the three ways to the gloves, what the gloves and the
// jacket start, and the drill come out.
inline constexpr unsigned kGlovesFromMordecai = 4, kGlovesFromSquirm = 5, kGlovesFromBrannoc = 6, kAfterGloves = 20,
                          kAfterJacket = 25, kDrillOut = 29;

// croxcoFlags bits.
inline constexpr uint16_t kCroxMet = 1u << 12;

// laserDrillStage values.
inline constexpr uint8_t kDrillOutOfTheGround = 1, kDrillFightUnderWay = 2, kDrillFightWon = 3, kCroxBackHome = 4;

// The planet whose altar paths open Crox's shortcut.
inline constexpr uint8_t kCroxcoPlanet = 3;

// Sounds.
inline constexpr uint16_t kQuakeSound = 59;

// The default players of a quick rumble.
inline constexpr int kDefaultPlayers = -1;

// A quick rumble for the default players.
void rumble(int32_t strength, int32_t decay, int64_t hold = 0, int32_t floor = 0);
// A good handed over is the receiver's: held (added if it never was) and used.
void markTaken(uint8_t kind);

}  // namespace scripts::croxcoscripts::detail
