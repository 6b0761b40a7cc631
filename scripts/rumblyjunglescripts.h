// Rumbly Jungle's story scripts: the villagers' talks (Squirm and her
// gloves, Jeeko at his camp, Teeko at home, Wolfin in the dark cave) with
// the fishing basin Jeeko shows on the map after the bear fight; Corvel's
// leaf ride from his lookout down to his glade, with its start, recall, end
// and review, and the jungle's own small procedures (the yaomo chase, the
// shard rocks re-armed); Precise the digger, the bulb that lights his cave,
// the pooki he keeps, the boulder chase and the fall into the cave's core;
// the couple reunited once both obsidian blocks are broken, and Teeko's last
// talk.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/types.h"

namespace scripts::rumblyjunglescripts {

using drune::lib::lcoro::Coro;

// ---- the villagers

// Each talk walks the player up, picks its lines by the story and lets go.
void TalkToSquirm(Coro&);   // the gloves, her after-talk, the hint or a short repeat
void TalkToJeeko(Coro&);    // alone at his camp, reunited, or after the bear fight
void TalkToTeeko(Coro&);    // six talks in turn before the reunion, then reunited or done
void TalkToWolfin(Coro&);   // his card at the first talk, then three repeats in turn
// The fishing basin on the world map, while it is still locked.
void MaybeUnlockFishing(Coro&);

// ---- Corvel's leaf ride and the jungle's level procedures

void TalkToCorvel(Coro&);         // at the top: the ride explained, or a repeat
void TalkToCorvel_Bottom(Coro&);  // at the bottom
// The start trigger at the top: the ride is on and a fall brings the rider
// back to the top.
void RumblyJungleLeafRideStart();
// Leaving the top, or the level showing: the ride is off.
void RumblyJungleLeafRideLeave();
// The recalled rider lands at the top: Corvel's line after a wipe-out.
void RumblyJungleLeafRideRecalled(Coro&);
// The ride's lower end: finished when the rider is still on the leaf.
void RumblyJungleLeafRideEnd(Coro&);
// At the bottom: Corvel's card for a finished ride, or his line.
void RumblyJungleLeafRideReview(Coro&);
// The ride's pooki collected: the pooki quests, and the ride finished when
// it was taken on the leaf.
void CollectRumblyJungleLeafRidePooki(Coro&);
// The yaomo of the lower jungle chases a player who walks left past both
// triggers.
void yaomoTriggerR();
void yaomoTriggerL();
void yaomoTriggerCancel();
// Drilled shard rocks come back.
void restoreAllShardrockSpawners();

// ---- Precise and the rumbly cave

// His first talk, the bulb handed over (the cave lit, his card) or a repeat.
void TalkToPrecise(Coro&);
// The cave's entry: Deduver's line about the dark, once a visit, until the
// bulb has gone to Precise. Does not lock input.
void EnterRumblyCave(Coro&);
// Near the exit of the boulder gallery: the player is on the way out.
void RumblyCaveOnTheWayOut(Coro&);
// Pooki 6 taken: Precise pops up and keeps it, and the boulder chase with
// its timed quakes begins (after the bear fight: the pooki at once).
void CollectCavePooki(Coro&);
// On the way out over the dry floor: Precise gives the pooki back, the floor
// gives way and the player tumbles into the core, saved at level point 405.
void FallIntoRumblyCore(Coro&);
// Four rock pieces thrown from a point (24.8): two large, two small.
void preciseDebris(drune::types::Vec2f at);

// ---- the bear duo in the core

// The player enters the core: the arrival (from the fall, or on foot after a
// defeat) and the fight started. Nothing once the fight is won.
void MeetBearsInRumblyCore(Coro&);
// Started by the fight's coordinator when the duo is beaten: Planck calls
// the bears off and all three teleport away.
void RumblyCaveBattleOver(Coro&);

// ---- the reunion

// Run by the obsidian blocks once both are broken: the couple at home, their
// cards and the jacket.
void ReuniteJeekoTeeko(Coro&);
// After the bear fight, at the couple's home: Teeko's last talk and the grip.
void JeekoTeekoFinal(Coro&);

// ---- what the module keeps while the game runs (not saved)

struct State {
    uint8_t teekoRepeats = 0;   // Teeko's talks before the reunion, kept within her six
    uint8_t wolfinRepeats = 0;  // Wolfin's repeat talks, kept within his three
    bool RumblyJungleLeafRideStarted = false;  // started at the top, not yet reviewed or left
    uint8_t yaomoTriggerState = 0;  // 0 idle, 1 the left trigger passed, 2 armed by the right one
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::rumblyjunglescripts
