// What Wytchberg's script files share: the story bits they read and set,
// the quests, pickups, friends and speakers of the village and the Witch's
// hut, and the lines at their ids.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actor.h"

namespace scripts::wytchbergscripts::detail {

// wytchbergFlags bits.
inline constexpr uint16_t kGiantFirstAppearance = 1u << 0;  // the davo swallowed the giant ensis
inline constexpr uint16_t kGiantMetAgain = 1u << 1;         // its fight's intro has played
inline constexpr uint16_t kGiantBeaten = 1u << 2;
inline constexpr uint16_t kShrinkTutorialStarted = 1u << 3;
inline constexpr uint16_t kShrinkTutorialEnded = 1u << 4;
inline constexpr uint16_t kStalknstemTalkedTo = 1u << 5;
inline constexpr uint16_t kFirstShrinkSeen = 1u << 6;  // set by Stalk'n'Stem himself
inline constexpr uint16_t kPaidFullPrice = 1u << 7;
inline constexpr uint16_t kSentAwayPoor = 1u << 8;
inline constexpr uint16_t kWitchMet = 1u << 9;
inline constexpr uint16_t kWilboMet = 1u << 10;
inline constexpr uint16_t kBollyBlockA = 1u << 11;  // the three obsidian blocks of the bolly zone
inline constexpr uint16_t kBollyBlockB = 1u << 12;
inline constexpr uint16_t kBollyBlockC = 1u << 13;
inline constexpr uint16_t kBollyDimensionKnown = 1u << 14;

// switchFlags bits: three floor switches of the bolly zone.
inline constexpr uint32_t kBollySwitchA = 1u << 14;
inline constexpr uint32_t kBollySwitchB = 1u << 15;
inline constexpr uint32_t kBollySwitchC = 1u << 20;

// upgradeBits.
inline constexpr uint16_t kTeleportModule = 1u << 1;
inline constexpr uint16_t kShrinkModule = 1u << 2;
inline constexpr uint16_t kDrillModule = 1u << 3;

// questPathFlags: the herbs' path hint.
inline constexpr uint8_t kHerbPathHint = 1u << 5;

// Quests.
inline constexpr unsigned kShrinkQuest = 40;
inline constexpr unsigned kBollyNestsQuest = 41;  // active or done: the hero has been to the bolly dimension
inline constexpr unsigned kFirstHerbQuest = 54;  // 54 + i: herb i found
inline constexpr unsigned kFiveHerbsQuest = 62, kEightHerbsQuest = 63;
inline constexpr unsigned kTreasureKeyQuest = 74;
inline constexpr unsigned kSignpostQuest = 75, kReturnSignpostQuest = 76, kPowerGemQuest = 77;
inline constexpr unsigned kWitchTalkedTo = 141, kStalknstemCardGiven = 160;
inline constexpr unsigned kWilboTalkedTo = 161, kChipTalkedTo = 162, kVelsaTalkedTo = 163;

// Pickups.
inline constexpr uint8_t kShrinkModulePickup = 7;
inline constexpr uint8_t kFirstHerb = 24, kLastHerb = 31;
inline constexpr uint8_t kTreasureKey = 32;
inline constexpr uint8_t kDavoSignpost = 110, kPowerGem = 111;

// Friends.
inline constexpr uint8_t kStalknstemCard = 23, kWilboCard = 24, kChipCard = 25, kVelsaCard = 26, kWitchCard = 27;

// Speakers.
inline constexpr uint8_t kDeduver = 1, kDeduverCrying = 2, kDeduverShocked = 4;
inline constexpr uint8_t kWitch = 54, kWitchBeauty = 55, kWitchBeast = 56;
inline constexpr uint8_t kStalknstem = 60, kStalknstemRich = 61;
inline constexpr uint8_t kWilbo = 52, kChip = 53, kVelsa = 86;

// The village's planet: its altar paths open the shrink quest.
inline constexpr uint8_t kWytchbergPlanet = 6;

// The lines, at their ids.
enum Line : uint16_t {
    // Stalk'n'Stem's haggle, the purchase and the tutorial.
    lnSnIWannaTalkFirst = 1534,
    lnSnShutYourBeak,
    lnDdExcuseMe,
    lnSnHulloExplorer,
    lnSnListenHearThis,
    lnSnWeDidntStealIt,
    lnDdDoYouHaveSomething,
    lnSnAllYoursFor100000,
    lnDdWhatEvenIsIt,
    lnSnHowAbout1000,
    lnDdSeemsLikeALot,
    lnDdLetsDoIt,
    lnSnHeSaidHedBuyIt,
    lnSnStayCalm,
    lnSnTakeItSold,
    lnDdSpecialOffer,
    lnDdIllComeBackSoon,
    lnSnDontForgetWytchberg,
    lnDdBigDiscountLetsDoIt,
    lnDdWhatDoesItDo,
    lnSnWeDontKnow,
    lnSnHintGamepad,
    lnSnHintKeyboard,
    lnSnShootGetsSmall,
    lnSnEvenYourself,
    lnSnShootYourself,
    lnSnTodayOnly1000,
    lnSnSimplyShootYourself,
    lnSnCuteMicroPup,
    lnSnBackInBigMode,
    lnSnYoureAdorable,
    // The Witch.
    lnWiSnotBubble,
    lnDdWoahWoof,
    lnWiTongueOfDog,
    lnDdWhat,
    lnWiLetsTakeALook,
    lnWiAnotherSystem,
    lnWiBulliedByBears,
    lnDcIGuessSo,
    lnWiBringMagicHerbs,
    lnWiFor5Herbs,
    lnWiGotSomethingForMe,
    lnWiSecretKnowledge,
    lnWiWisdom1a,
    lnWiWisdom1b,
    lnWiWisdom2a,
    lnWiWisdom2b,
    lnWiWisdom3a,
    lnWiWisdom3b,
    lnWiWisdom4a,
    lnWiWisdom4b,
    lnWiWisdom4c,
    lnWiWisdom5a,
    lnWiWisdom5b,
    lnWiWisdom5c,
    lnWiWisdom5d,
    lnWiGoodLuck,
    lnWiWisdom6a,
    lnWiWisdom6b,
    lnWiWisdom6c,
    lnWiWisdom6d,
    lnWiWisdom6e,
    lnWiWisdom7a,
    lnWiWisdom7b,
    lnWiWisdom7c,
    lnWiWisdom8a,
    lnWiWisdom8b,
    lnWiWisdom8c,
    lnWiWisdom8d,
    lnWiWisdom8e,
    lnWiWisdom8f,
    lnWiNoHerbsRating,
    lnWiGoFetch,
    lnWiCosmicWitches,
    lnWiAstralNetwork,
    lnWiAstralBullying,
    lnWiHeadTooBig,
    lnWiBeautiful,
    lnDcPreferTheOriginal,
    lnDdHappyToSee,
    lnWiThusAmazedly,
    lnDcTerrifying,
    // Wilbo at his post and off duty, and his old signpost.
    lnWbItsMyJob = 1616,
    lnWbUpAheadIsAWurm,
    lnWbYouCant,
    lnWbBigGuys,
    lnWbLilGuys,
    lnWbImportantThing,
    lnWbDanger,
    lnWbOffDuty,
    lnWbHeyFriend,
    lnWbDidYouFindThisSign,
    lnWbMyPredecessor,
    lnWbLetsTrade,
    lnWbEvenGrosser,
    lnDdHelpNuyu,
    lnWbHoldUpPup,
    lnWbTooDangerous,
    lnWbHoldUpDog,
    lnWbThanklessJob,
    lnWbDontComeYapping,
    lnDdBewareTheWurm,
    lnDdSmallerText,
    // Velsa.
    lnVeLaserBlade,
    lnVeNeedYourBlaster,
    lnVeObsessed,
    lnVeShrinkRayTech,
    lnDdDontThinkSo,
    lnVeYouHaveAShrinkRay,
    lnVeWantASecret,
    lnVeShootIntoTheNest,
    lnVeSpitItOut,
    lnVeSecondSecret,
    lnVeAllConnected,
    lnDdHmmm,
    lnVeBollyDimension,
    lnVeShrinkMyCollection,
    lnVeRoomFor1200,
    // Chip.
    lnChWhereFrom,
    lnChTheSoil,
    lnChHelpYourself,
    lnDdSmellsABit,
    lnChDoesntLikeIt,
    lnChFriendOfChipotle,
    // The ghost hunter's word for a puppy, which Velsa says to a small hero.
    lnGirlPuppy = 1198,
    // Deduver's count of the herbs, among the lines of his own.
    lnDdFiveHerbs = 1886,
};

static_assert(lnChFriendOfChipotle == 1657);

// The saved village flags.
bool flag(uint16_t bit);
void setFlag(uint16_t bit);

// An actor's centre, 24.8.
drune::types::Vec2f centreFixed(const systems::actors::Actor* a);

}  // namespace scripts::wytchbergscripts::detail
