// What Totummy's script files share: the speakers, the story bits of the
// temple and its trials, and the steps the bell scripts have in common.
#pragma once

#include <cstdint>

#include "drune/types.h"

namespace scripts::totummyscripts::detail {

// Avatars of the speakers.
inline constexpr uint8_t kDeduver = 1;
inline constexpr uint8_t kTempleGuard = 46;  // also the elder and the hard trial's guard
inline constexpr uint8_t kTrialOneCitizen = 47, kTrialTwoCitizen = 48, kTrialThreeCitizen = 49, kHardTrialCitizen = 49;
inline constexpr uint8_t kLittleDing = 57, kBigDong = 58, kDubnbelle = 59;

// questActive bits: each bell asked to be rung; the bells cutscene played.
// questDone bits: each bell rung; the elder's prize; the guard's card.
inline constexpr unsigned kDubnbelleQuest = 64, kBigDongQuest = 65, kLittleDingQuest = 66;
inline constexpr unsigned kTempleOpen = 67;   // questActive
inline constexpr unsigned kPrizeGiven = 67;   // questDone
inline constexpr unsigned kGuardCardGiven = 167;

// Friend cards.
inline constexpr uint8_t kBigDongCard = 31, kDubnbelleCard = 32, kLittleDingCard = 33, kTempleGuardCard = 34;

// totummyFlags bits.
inline constexpr unsigned kTrialOne = 1, kTrialTwo = 2, kTrialThree = 3, kHardTrial = 4;
inline constexpr unsigned kMpTrialOne = 5, kMpTrialTwo = 6;
inline constexpr unsigned kTrialThreeSolved = 18, kHardTrialSolved = 19;  // not yet confirmed

// upgradeBits bit of the Teleport Module, and its pickup.
inline constexpr uint16_t kTeleportModule = 1u << 1;
inline constexpr uint8_t kTeleportModulePickup = 8;

bool questDone(unsigned q);
bool questActive(unsigned q);
bool hasFriend(unsigned id);
bool trialFlag(unsigned bit);
void setTrialFlag(unsigned bit);

}  // namespace scripts::totummyscripts::detail
