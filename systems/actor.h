// An actor: one slot of the actor pool, and the procedure table of its kind.
// How to write a kind: actors/README.md (the example kind is the template).
#pragma once

#include <concepts>
#include <cstdint>
#include <new>
#include <type_traits>

#include "drune/lib/proctable.h"
#include "drune/types.h"

#ifdef WENDLE_CHECKED
#include <stdexcept>
#include <string>
#endif

namespace systems::levels {
struct SpawnInfo;  // the entity record a spawner is about to create
}

namespace systems::actors {

struct Actor;
struct HitInfo;  // what a shot or slash tells the actor it hits
using levels::SpawnInfo;

// One static read-only table per kind; its address is the kind's identity.
// Written with designators; getName, create, destroy, update and draw must be
// filled, so a table that leaves one out, swaps two or lists them by position
// does not build.
struct ActorImpl {
    [[no_unique_address]] drune::lib::Designated designated = {};
    drune::lib::Required<const char* (*)()> getName;
    drune::lib::Required<void (*)(Actor*, uint32_t param)> create;
    drune::lib::Required<void (*)(Actor*)> destroy;
    drune::lib::Required<void (*)(Actor*)> update;
    drune::lib::Required<void (*)(Actor*)> draw;
    void (*suspend)(Actor*);
    void (*resume)(Actor*);
    uint32_t (*hit)(Actor*, const HitInfo*);
    // left, top, right, bottom in pixels, then the previous top.
    void (*getRideHitbox)(Actor*, int64_t box[5]);
    void (*wrap)(Actor*, int64_t dx, int64_t dy);
    void (*interact)(Actor*);
    bool (*canSpawn)(const SpawnInfo*);
    uint32_t (*shrink)(Actor*);
    uint32_t (*capture)(Actor*);
};
static_assert(sizeof(ActorImpl) == 14 * sizeof(void*), "fourteen slots, nothing else");

// Bits of Actor::flags. Bits 0 to 22 mean the same for every kind (the
// engine and the subsystems that scan the pool read them); bits 24 to 31 are
// the kind's own (afKind0 ... afKind7); bit 23 is kept free.
enum ActorFlags : uint32_t {
    afNoDraw = 1u << 0,             // the actor system does not draw it
    afNotObstacle = 1u << 1,        // skipped by other actors' overlap scans
    afShootable = 1u << 2,          // hit by the player's shots
    afSlashable = 1u << 4,          // reached by the player's slash
    afHitByContact = 1u << 5,       // other actors' contact attacks (boulders, charging creatures) reach it
    afRideable = 1u << 6,           // has a ride box
    afPreciseRideEdges = 1u << 7,   // edge tests use the ride box
    afTakesLandingSpeed = 1u << 8,  // the ride takes the player's landing speed
    afCarriable = 1u << 9,          // stands on platforms and crates
    afCarried = 1u << 10,           // carried this frame
    afObstructive = 1u << 11,       // walkers turn at it
    afNeverDespawn = 1u << 12,      // the spawner never removes it
    afArmoured = 1u << 13,          // ordinary shots glance off
    afShrinkable = 1u << 14,
    afSlashPending = 1u << 15,
    afSlashed = 1u << 16,           // reached by the current slash
    afCapturable = 1u << 17,
    afDrillDamage = 1u << 18,       // damaged by the drill
    afDrillable = 1u << 19,         // the drill attaches to it
    afPushedByBlocks = 1u << 20,    // shoved aside by sliding heavy blocks
    afHitByFallingPlatforms = 1u << 21,
    afNoInteract = 1u << 22,        // may not be interacted with now
};
inline constexpr int kFirstKindFlagBit = 24;
inline constexpr uint32_t kKindFlagsMask = 0xFF000000u;
// The kind's own flag n (0..7): afKind<0> ... afKind<7>.
template <int N>
    requires(N >= 0 && N < 8)
inline constexpr uint32_t afKind = 1u << (kFirstKindFlagBit + N);

inline constexpr int kActorDataBytes = 136;
inline constexpr uint8_t kDefaultLayer = 100;

struct Actor {
    const ActorImpl* impl;  // nil: free, or destroyed and not yet reclaimed
    uint32_t flags;         // 0 at every creation; see ActorFlags
    Actor** backRef;        // the one variable outside the pool that refers to this actor
    drune::types::Body body;
    alignas(8) uint8_t data[kActorDataBytes];  // the kind's own fields
    uint8_t layer;          // order key of the active list

    bool operator==(const Actor&) const = default;

    // The kind's own record laid over `data`, unchecked (tests and tools
    // that look at any actor; kinds use startData and dataOf below).
    template <class T>
    T& as() {
        static_assert(sizeof(T) <= kActorDataBytes && alignof(T) <= 8);
        return *std::launder(reinterpret_cast<T*>(data));
    }
};

// The vertical velocity (24.8 per frame) every rideable kind keeps in the
// second 32-bit word of its own fields; the player and hazards read it from
// whatever actor they meet.
inline int32_t ownVelocityY(const Actor* a) {
    int32_t v;
    __builtin_memcpy(&v, a->data + 4, sizeof v);
    return v;
}
inline void setOwnVelocityY(Actor* a, int32_t v) { __builtin_memcpy(a->data + 4, &v, sizeof v); }

// A kind's own record T names its table: `static constexpr const ActorImpl*
// kind = &ExampleImpl;` (the table declared extern above T, defined below the
// procedures). It fits the 136 bytes and their alignment, and is trivially
// destructible: nothing runs its destructor when the slot is reclaimed.
template <class T>
concept ActorData = requires {
    { T::kind } -> std::convertible_to<const ActorImpl*>;
} && sizeof(T) <= kActorDataBytes && alignof(T) <= 8 && std::is_trivially_destructible_v<T>;

#ifdef WENDLE_CHECKED
[[noreturn]] inline void wrongKind(const Actor* actor, const ActorImpl* expected) {
    const char* has = actor->impl ? actor->impl->getName() : "no kind";
    throw std::logic_error(std::string("actor data of ") + expected->getName() + " read on an actor of " + has);
}
#endif

// In the kind's create: starts the record from T{} (every field at the value
// its declaration gives) and returns it.
template <ActorData T>
T& startData(Actor* actor) {
#ifdef WENDLE_CHECKED
    if (actor->impl != T::kind) wrongKind(actor, T::kind);
#endif
    return *::new (static_cast<void*>(actor->data)) T{};
}

// Everywhere else: the record of an actor of T's kind. Test builds check
// the kind, so a record read on another kind's actor fails loudly.
template <ActorData T>
T& dataOf(Actor* actor) {
#ifdef WENDLE_CHECKED
    if (actor->impl != T::kind) wrongKind(actor, T::kind);
#endif
    return *std::launder(reinterpret_cast<T*>(actor->data));
}

}  // namespace systems::actors
