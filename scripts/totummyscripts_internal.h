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
inline constexpr uint8_t kMamacuda = 43, kRachael = 50, kSurban = 51, kKarl = 89;

// questActive bits: each bell asked to be rung; the bells cutscene played.
// questDone bits: each bell rung; the elder's prize; the guard's card.
inline constexpr unsigned kDubnbelleQuest = 64, kBigDongQuest = 65, kLittleDingQuest = 66;
inline constexpr unsigned kTempleOpen = 67;   // questActive
inline constexpr unsigned kPrizeGiven = 67;   // questDone
inline constexpr unsigned kGuardCardGiven = 167;
// The side stories: the leaf ride explained (questActive) and rewarded
// (questDone); Rachael reunited with Deb; Surban talked to (two bits, both
// set at every talk).
inline constexpr unsigned kLeafRideQuest = 98;
inline constexpr unsigned kRachaelReunited = 164, kSurbanTalked = 165, kSurbanTalkedToo = 166;

// Friend cards.
inline constexpr uint8_t kBigDongCard = 31, kDubnbelleCard = 32, kLittleDingCard = 33, kTempleGuardCard = 34;
inline constexpr uint8_t kRachaelCard = 28, kSurbanCard = 29, kKarlCard = 30;

// totummyFlags bits.
inline constexpr unsigned kTrialOne = 1, kTrialTwo = 2, kTrialThree = 3, kHardTrial = 4;
inline constexpr unsigned kMpTrialOne = 5, kMpTrialTwo = 6;
inline constexpr unsigned kTrialThreeSolved = 18, kHardTrialSolved = 19;  // not yet confirmed
inline constexpr unsigned kRachaelsBlocksBroken = 0;
inline constexpr unsigned kKarlMet = 16, kLeafRideFinished = 17;
// The treasure room: Mamacuda met, the key used at the door, the gift shop
// seen, her fight started (at every start) and won, the key's glow.
inline constexpr unsigned kMamacudaMet = 10, kKeyUsed = 11, kGiftShopSeen = 12, kFightStarted = 13,
                          kMamacudaBeaten = 14, kKeyGlowed = 15;

// The lasers before the treasure room (a switch group), the save point
// before its door, the door.
inline constexpr int kLaserGroup = 14;
inline constexpr int32_t kUnlockSavePoint = 437;
inline constexpr drune::types::Vec2i kDoorPoint{776, 1088};
// Sprite palettes kept bright while the fight's start darkens the scene:
// the player's two and Mamacuda's body and pilot.
inline constexpr int kFightPalettes[4] = {0, 27, 225, 226};

// Pickups.
inline constexpr uint8_t kMagicHerbPickup = 25;

// Fixed places, pixels.
inline constexpr drune::types::Vec2i kRachaelBlocks{572, 828};
inline constexpr drune::types::Vec2i kHerbPoint{797, 1600};

// upgradeBits bit of the Teleport Module, and its pickup.
inline constexpr uint16_t kTeleportModule = 1u << 1;
inline constexpr uint8_t kTeleportModulePickup = 8;

bool questDone(unsigned q);
bool questActive(unsigned q);
bool hasFriend(unsigned id);
bool trialFlag(unsigned bit);
void setTrialFlag(unsigned bit);
// The player's body centre (24.8).
drune::types::Vec2f bodyCentre();
// An eased camera look at a 24.8 point, at speed × 4 a frame.
void glideTo(drune::types::Vec2f at, int32_t speed);

}  // namespace scripts::totummyscripts::detail
