// The ghost mother Aelia and her four lost babies. A baby waits where the
// level puts it until a script makes it follow the player: it keeps a loose
// distance (pulled in beyond 60 pixels, pushed off within 30) and pushes
// away from its siblings, through walls. Talking to Aelia sends each
// following baby to its spot around her; babies delivered on an earlier
// visit (croxcoFlags bits 5-8) are made around her when she spawns, and
// when she goes her babies go with her.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"
#include "drune/types.h"

namespace actors::npcs {

extern const ActorImpl AeliaImpl;
extern const ActorImpl AeliaBabyImpl;

// That a fifth baby was reported.
struct AeliaState {
    bool fifthBabyLogged = false;
    bool operator==(const AeliaState&) const = default;
};
extern AeliaState aeliaState;

enum BabyState : uint8_t { bsWaiting = 0, bsFollowing = 1, bsDeposited = 2 };

struct AeliaBabyFields : Npc {
    static constexpr const ActorImpl* kind = &AeliaBabyImpl;
    uint8_t state = bsWaiting;
    bool released = false;            // its mother is gone: it goes on its next update
    int32_t vx = 0, vy = 0;           // 24.8 per frame
    drune::types::Vec2f target{};     // where its body centre goes when deposited, 24.8
};

inline constexpr int kBabySpots = 4;

struct AeliaFields : Npc {
    static constexpr const ActorImpl* kind = &AeliaImpl;
    systems::actors::ActorRef babies[kBabySpots]{};  // in arrival order
    int64_t babyCount = 0;
};

namespace aelia {

// Offsets of the babies' spots from her body centre, 24.8, in arrival order.
drune::types::Vec2f babySpot(int index);

AeliaFields& fieldsOf(Actor* aelia);
AeliaBabyFields& babyOf(Actor* baby);
// Each live following baby, in active-list order, goes to her next spot.
void receiveBabies(Actor* aelia);
// A baby made at her centre and sent to her next spot (nothing when the
// pool is full).
void spawnBaby(Actor* aelia);

void startFollowing(Actor* baby);
void deposit(Actor* baby, drune::types::Vec2f point);

}  // namespace aelia

}  // namespace actors::npcs
