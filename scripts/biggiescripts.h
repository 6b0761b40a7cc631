// The artificial core under the council chamber, home of the Sovereign
// Corebeast (actors/biggie): the fall into the core, the level's triggers
// around the core floor, the hatch and the shard, Planck's hints, the
// face meeting and Planck's three thefts with the recoveries at the altar
// exit, the beast's screams, the council's betrayal and the laser drill's
// arrival, the plan back in the arena and the final blow on the heated
// shard. The save's `coreStage` and the boss's own state (biggiePhase,
// biggieLaps, biggieHealth, globalBiggieFlags) carry the story.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::biggiescripts {

using drune::lib::lcoro::Coro;

// ---- the arrival and the arena

// The fall into the core (the first time), or a short look around.
void DeduverEnterArtificialCore(Coro&);
// The core floor back to one-way platforms.
void BiggieCoreFloorReset(Coro&);
// Level procedure: the small shards come back, the veins and the eggs are
// reset and the core floor closes.
void ResetVeinsShardsAndEggs();
// Level procedure of the hatch's switch: the trapdoor's look goes lower,
// without the big shake, and the hint follows the opening.
void BiggieTrapdoorButtonPressed();
// Planck's hint once the hatch over the shard is open (once a run).
void Biggie_CoreShardTrapDoorOpened(Coro&);
// Level procedure of the bullet trigger by the shard: a forced hit on it.
void BiggieBackupBulletTrigger();
// Planck's hint when a plain shot hits the heated shard.
void Biggie_Phase3_ShotWithRegularShot(Coro&);

// Called by the boss's own parts: the drill hull over the core (when the
// boss system opens in the drill phase), and the chips that fly off the
// big shard when the drill's beam reaches it.
void spawnBiggieLaserDrillHull();
// Chunks of the core raining from a row of 16 places along the top of the
// view, three numbers drawn from the shared random state at each place
// (the third's low bit picks a large or a small chunk) whether it falls or
// not; the kinds not asked for are left out.
void rainCoreChunks(bool small, bool large);
void biggieMakeDebrisWhenTheDrillHits();

// ---- the thefts

// The face's ledge: the face meeting, the jetpack's theft or a quick re-theft.
void BiggieStartNoJet(Coro&);
void BiggieStartNoGun(Coro&);
void BiggieStartNoShield(Coro&);
// The altar exit gave an item back; the third starts the drill phase.
void BiggieItemRecovered(Coro&);

// ---- the screams, the drill and the final blow

// A hit on the big shard: the scream, or on the heated shard the final blow.
void BiggieScream(Coro&);
// Back in the arena after the drill's arrival: the plan (runs on the drill
// scene's script, which goes on here).
void showTheDrillCont();

// ---- what the module keeps while the game runs (not saved)

struct State {
    bool trapDoorHasBeenOpened = false;  // Planck's hatch hint has been given
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::biggiescripts
