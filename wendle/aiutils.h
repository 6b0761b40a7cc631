// Shared routines of walking creatures and non-player characters: the tilt
// on slopes, the turn-around test, obstruction and nearness to a player.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actor.h"

namespace aiutils {

// Tilt of a body resting on two cells: each slope word gives -1 (+1 when
// mirrored), twice that when steep; clamped to -3..3 when either is steep,
// else to -2..2.
int64_t getTilt(uint32_t flagsA, uint32_t flagsB);
// The tilt of the ground under a body: the cells 4 px above its bottom at
// its centre less and plus 3 px, each or the cell below it when it is
// neither solid nor one-way.
int64_t tiltUnder(const drune::types::Body& body);

// Whether a walker should turn: a wall ahead, a ledge ahead with ground
// behind (unless skipLedge or standing on a slope), or an obstructive actor
// ahead.
bool shouldTurn(systems::actors::Actor* actor, bool movingLeft, bool skipLedge);

// A live obstructive actor's body holds the point (24.8).
bool insideObstructiveActor(int64_t px, int64_t py);
// Whether another live obstructive actor overlaps this one's body.
bool collidingWithObstructiveActor(systems::actors::Actor* actor);

// Whether the player's centre is nearer (in x) to this actor than to the
// player's current interactor. True when the player has no interactor.
bool isCloserToPlayerThanInteractor(systems::actors::Actor* actor, int player);
// The same for a player's body and the actor it holds (none: true): the
// player's centre x strictly nearer the actor's than the holder's.
bool isCloserThan(const drune::types::Body& player, const systems::actors::Actor* actor,
                  const systems::actors::Actor* holder);

}  // namespace aiutils
