// The actor pool: 99 slots, the live ones on one list in ascending layer
// order (updated and drawn in that order by the actor system), destroyed ones
// reclaimed at the end of the update pass so walkers stay safe.
#pragma once

#include <cstdint>

#include "drune/lib/pools.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actor.h"

namespace systems::actors {

inline constexpr int kActorCount = 99;
using ActorPool = drune::lib::pools::Pool<Actor, kActorCount>;

struct ActorsState {
    ActorPool pool;
    drune::systems::System* actorSys = nullptr;
    // Beside the pool, so that the slot keeps its layout: bumped each time
    // slot i is taken, so a reference made before tells a new occupant.
    uint32_t generations[kActorCount] = {};
    bool operator==(const ActorsState&) const = default;
};
extern ActorsState state;

inline constexpr auto& pool = state.pool;
inline constexpr auto& actorSys = state.actorSys;

// A reference to an actor kept beyond a frame (a target, a rider, a parent):
// it reads as gone once the actor is destroyed, and stays gone after the slot
// has been reused by another actor. An Actor* is good only until the actor
// can have been destroyed (within one update or draw).
struct ActorRef {
    int8_t index = -1;
    uint32_t generation = 0;

    ActorRef() = default;
    explicit ActorRef(const Actor* actor);  // nil: an empty reference
    // The actor, or nil when it is gone.
    Actor* get() const;
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ActorRef&) const = default;
};

// The new actor, or nil when all 99 slots are taken (nothing else happens).
// The kind's create places the body.
Actor* createImpl(const ActorImpl* kind, uint32_t param);
// Writes the body's x and y (24.8) before create.
Actor* createImpl(const ActorImpl* kind, drune::types::Vec2f position, uint32_t param);
// As above, and links by `layer` whatever create set.
Actor* createImpl(const ActorImpl* kind, drune::types::Vec2f position, uint8_t layer, uint32_t param);

// The creation steps for creators that do more between them (the spawner
// sets the back-reference before create): a slot taken from the free list
// and cleared whole (no data or body of its previous actor is left), with
// the kind and layer 100, not yet linked (nil when none is left); then
// linking by layer, before every actor of an equal or higher one.
Actor* takeSlot(const ActorImpl* kind);
void linkActor(Actor* actor);

// Calls the kind's destroy, clears the slot's kind and its back-reference;
// the slot is reclaimed at the end of the next update pass. An actor already
// destroyed is left alone.
void destroyActor(Actor* actor);

inline int64_t freeSlots() { return kActorCount - pool.count; }

// Walking the active list: for (Actor* a = firstActor(); a; a = nextActor(a))
// visits every slot, live or destroyed; skip those whose impl is nil. The
// next slot is read from the pool after the caller is done with the current.
inline Actor* slotAt(int8_t i) { return i == drune::lib::pools::kActiveEnd ? nullptr : &pool.slots[i]; }
inline Actor* firstActor() { return slotAt(pool.next[ActorPool::kActiveHead]); }
inline Actor* nextActor(Actor* a) { return slotAt(pool.next[pool.index(a)]); }

void moduleInit();

}  // namespace systems::actors

void openActorSys();
