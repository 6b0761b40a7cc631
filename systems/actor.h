// An actor: one slot of the actor pool, and the procedure table of its kind.
#pragma once

#include <cstdint>

#include "drune/types.h"

namespace systems::actors {

struct Actor;
struct HitInfo;    // what a shot or slash tells the actor it hits
struct SpawnInfo;  // the entity record a spawner is about to create

// One static read-only table per kind; its address is the kind's identity.
// getName, create, destroy, update and draw are filled in every table.
struct ActorImpl {
    const char* (*getName)();
    void (*create)(Actor*, uint32_t param);
    void (*destroy)(Actor*);
    void (*update)(Actor*);
    void (*draw)(Actor*);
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

enum ActorFlags : uint32_t {
    afNoDraw = 1u << 0,          // the actor system does not draw it
    afObstructive = 1u << 11,    // walkers turn at it
    afCapturable = 1u << 17,
};

inline constexpr int kActorDataBytes = 136;
inline constexpr uint8_t kDefaultLayer = 100;

struct Actor {
    const ActorImpl* impl;  // nil: free, or destroyed and not yet reclaimed
    uint32_t flags;         // 0 at every creation; bits not named above are the kind's
    Actor** backRef;        // the one variable outside the pool that refers to this actor
    drune::types::Body body;
    alignas(8) uint8_t data[kActorDataBytes];  // the kind's own fields
    uint8_t layer;          // order key of the active list

    // The kind's own record laid over `data`.
    template <class T>
    T& as() {
        static_assert(sizeof(T) <= kActorDataBytes && alignof(T) <= 8);
        return *reinterpret_cast<T*>(data);
    }
};

}  // namespace systems::actors
