// Totummy's treasure room and Captain Mamacuda's second fight: on again
// before the treasure room's door, which the Treasure Key has unlocked (the
// chapter before saved there); the room is only a gift shop. Out through its door she waits with her goon stacks: her
// submarine fought with keys (fights.cpp) until she gives up, hands over her
// cloaking device, opens the way to the moon prison and the Echelon city,
// and sails off; the temple saves again.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kTemple = 43, kTreasureRoom = 44;
constexpr unsigned kKeyUsed = 11, kGiftShopSeen = 12, kFightStarted = 13, kMamacudaBeaten = 14;  // totummyFlags
constexpr unsigned kCloakingDevice = 21;       // pickups
constexpr unsigned kMamacudaBeatenQuest = 74;  // quests
constexpr unsigned kPrison = 9, kLowerCity = 10;  // locations
constexpr auto kTotummy = &savedata::SaveRecord::totummyFlags;

Fact opened(unsigned location) { return flag("unlockedLocations", &savedata::SaveRecord::unlockedLocations, location); }

// clang-format off
const Leg kLegs[] = {
    // On again before the treasure door, its padlock open.
    {"before the treasure door", {{Do::carryOn}}, kTemple, kAllAbilities,
     {flag("totummyFlags", kTotummy, kKeyUsed), flag("totummyFlags", kTotummy, kGiftShopSeen, false)}},
    {"just a gift shop", {{Do::walk, 776}, {Do::settle}, {Do::door}, reach(232, 384, 48, 64), {Do::settle}}, kTreasureRoom, kAllAbilities,
     {flag("totummyFlags", kTotummy, kGiftShopSeen)}},
    // Out again: she waits before the door.
    {"her ambush", {reach(96, 384, 16, 32).standing(), {Do::door}}, kTemple, kAllAbilities,
     {flag("totummyFlags", kTotummy, kFightStarted)}},
    {"Mamacuda beaten", {fight(Boss::treasure, flag("totummyFlags", kTotummy, kMamacudaBeaten))}, kTemple, kAllAbilities,
     {questDone(kMamacudaBeatenQuest), holding(kCloakingDevice), opened(kPrison), opened(kLowerCity)},
     {flag("totummyFlags", kTotummy, kMamacudaBeaten), holding(kCloakingDevice)}, "mamacuda_beaten"},
};
// The last of the arc's third part: her cloaking device in hand and the ways to the moon prison and the
// Echelon city open, nothing more the story asks before the flight there; on again in the temple, where
// her departure saved, the return to the ship and the flight to the Grand Zootel, whose landing saves by
// the ship (the prison's chapter boards it there for the lower city).
constexpr int kZootel = 53;
constexpr int kZootelLocation = 14;
constexpr unsigned kTotummyMamacudaBeaten = 4;  // echelonFlags

const Leg kCloakLegs[] = {
    {"the cloak in hand", {{Do::carryOn}}, kTemple, kAllAbilities,
     {holding(kCloakingDevice), flag("totummyFlags", kTotummy, kMamacudaBeaten), opened(kPrison), opened(kLowerCity),
      flag("echelonFlags", &savedata::SaveRecord::echelonFlags, kTotummyMamacudaBeaten)}},
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities,
     {story(scripts::story::Field::fLunarPenStage, scripts::story::Test::is, 0)},
     {holding(kCloakingDevice), opened(kPrison), opened(kLowerCity), questDone(kMamacudaBeatenQuest),
      story(scripts::story::Field::fLunarPenStage, scripts::story::Test::is, 0)}},
};
// clang-format on

}  // namespace

// From the treasure door's chapter (kBeforeMamacuda), which saves before the door.
const Chapter kTotummyMamacuda{"totummy_mamacuda", kBeforeMamacuda, kLegs};
const Chapter kZootelCloak{kLastOfChapterThree, "totummy_mamacuda", kCloakLegs};

}  // namespace chain
