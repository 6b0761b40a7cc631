// Zandunia's story scripts. Plestro, outside his storage shed, offers the
// hero his surplus pooki and locks him in with the beasties until they are
// all splatted or the secret exit is found, reacts to how it went and
// becomes a friend. Once the warehouse has its outcome, Captain Mamacuda's
// goons raid it, carry the loot off, she crashes through the roof, her goons
// stack into towers and the fight starts; she taunts every retry, suggests
// giving up after four, and once beaten regroups her goons on her head and
// flies off, leaving a pooki pack behind. Lumsey takes the pooki packs the
// hero finds, gives a Beam Unit at five and sings her new song at all ten;
// Whippy gives the Rapid Fire Mod and, for a Tibia, the Blast Module and a
// drop into his test range; Brannoc and Tutu become friends; Tommy's raft
// race crosses the channel and back, dry; Chopo warns at his three posts and
// hands over his card at the bridge. Also here: the pooki quests' starter
// that other regions call, and the slicing game's start.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/types.h"

namespace scripts::zanduniascripts {

using drune::lib::lcoro::Coro;
using drune::types::Vec2i;

// ---- the story bits of zanduniaFlags
inline constexpr unsigned kPlestroMet = 0;        // the warehouse door leads in
inline constexpr unsigned kLockedIn = 1;          // the warehouse start door stays shut
inline constexpr unsigned kWarehouseCleared = 2;
inline constexpr unsigned kLumseyMet = 3;
inline constexpr unsigned kBeamUnitGiven = 4;
inline constexpr unsigned kSongPerformed = 5;
inline constexpr unsigned kBrannocMet = 6;
inline constexpr unsigned kRaceOffered = 7;
inline constexpr unsigned kTutuMet = 8;
inline constexpr unsigned kRaidStarted = 9;
inline constexpr unsigned kMamacudaBeaten = 10;
inline constexpr unsigned kWhippyMet = 11;
inline constexpr unsigned kRangeBlockBroken = 12;
inline constexpr unsigned kGiveUpSuggested = 13;

// questActive and questDone bits of the warehouse: its three outcomes.
inline constexpr unsigned kEscapedUnarmed = 31, kEscapedFighting = 32, kClearedOut = 33;
inline constexpr unsigned kPlestroTalkedTo = 155;
inline constexpr uint8_t kPlestroCard = 16;

// Where the goons come in (the warehouse start door), the middle of the
// fight's arena, and the loot each goon carries off (animation 939 + it).
inline constexpr Vec2i goonSpawnPoint{1264, 932};
inline constexpr Vec2i arenaCenter{952, 918};
inline constexpr uint8_t goonItems[8] = {2, 0, 2, 1, 0, 2, 1, 0};

// ---- Plestro and the warehouse

void TalkToPlestro(Coro&);
// The trigger between Plestro and the warehouse door, once it is over.
void TurnInPlestro(Coro&);
// Just inside the warehouse: the lock-in, or how many beasties are left.
void DeduverEnteredWarehouse(Coro&);
// Outside the secret exit.
void EscapedTheWarehouse(Coro&);
// Started by the warehouse's counter when the last beastie falls.
void KilledEverythingInTheWarehouse(Coro&);

// ---- the raid and the fight

void MamacudaBossFightStart(Coro&);
void MamacudaBossFightQuickStart(Coro&);
void MamacudaBossFightPreQuickStart(Coro&);
void MamacudaBossFightPreQuickStartRight(Coro&);
void MamacudaBossFightPreQuickStartBullet(Coro&);
void MamacudaBossFightEnd(Coro&);

// ---- Lumsey's pooki

void TalkToLumsey(Coro&);
// Run whenever a pooki pack is found (also a step of other regions'
// scripts): closes the finding quests and opens the deliveries.
void GotSomePooki(Coro&);
// Every pack held and not yet handed over goes to Lumsey, one after
// another, and counts as delivered (without her: at once).
void deliverAllYourPooki();

// ---- Whippy, Brannoc and Tutu

void TalkToWhippy(Coro&);
void ReadWhippySignpost(Coro&);
// The range's block is broken: the tutorial ends.
void WhippyChargeShotTutorialComplete(Coro&);
void TalkToBrannoc(Coro&);
// Brannoc cooking in the mansion has nothing to say.
void TalkToBrannocInside(Coro&);
void TalkToTutu(Coro&);

// ---- the raft race and Chopo

void TalkToTommy(Coro&);
// Tommy's dock, the far landing, the water and the ways away from the channel.
void BoatRaceStartEnd(Coro&);
void BoatRaceMidPoint(Coro&);
void BoatRaceFail(Coro&);
void BoatRaceForceEnd(Coro&);
// The island's scene hides: a race stays failed only from a raft landing.
void clearBoatRaceFlags();
void TalkToChopo(Coro&);
void ChopoTopOpen(Coro&);
void ChopoMidOpen(Coro&);
void ChopoBotOpen(Coro&);
void ChopoTopClose(Coro&);
void ChopoMidClose(Coro&);
void ChopoBotClose(Coro&);

// ---- shared with other regions

// Opens the pooki quests the story allows by now; only sets bits, so a
// second call changes nothing.
void tryToStartPookiQuests();
// The slicing game's table starts the game.
void StartVegetableSamurai(Coro&);

// ---- what the module keeps while the game runs (not saved)

// raceFlags: a race is on, the far landing was touched, the race is won,
// the hero got wet.
enum RaceBits : uint8_t { rcRunning = 1, rcMidPoint = 2, rcFinished = 4, rcWet = 8 };

struct State {
    uint8_t chopoLvl = 0;                    // Chopo's post: 0 top, 1 middle, 2 bottom
    uint8_t raceFlags = 0;                   // the raft race: RaceBits
    bool plestroRepeated = false;            // Plestro's news after the raid was told
    uint8_t mamacudaRepeat = 0;              // restarts of the warehouse fight
    bool gaveWarehouseAchievement = false;   // the secret exit's achievement was sent
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::zanduniascripts
