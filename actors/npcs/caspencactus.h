// Caspen's cactus stacking: five small cacti stand around a plateau; the
// player shoots them, hop by hop, onto the stack. A cactus that touches the
// stack joins it for good: the stack grows a level (its new top squashes),
// the save records the cactus, the storefront counts them and the fifth
// earns the achievement. A cactus knocked off the plateau returns to where
// it started. Neither kind talks.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::npcs {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl CaspenCactusImpl;
extern const ActorImpl CaspenCactusStackImpl;

// The live stack (curCactusStack).
struct CactusStackState {
    systems::actors::ActorRef cur;
    bool operator==(const CactusStackState&) const = default;
};
extern CactusStackState cactusState;

enum CactusState : uint8_t { csStanding = 0, csHopping = 1, csFalling = 2, csLanding = 3 };

struct CaspenCactus {
    static constexpr const ActorImpl* kind = &CaspenCactusImpl;
    int32_t vx = 0, vy = 0;             // x only records the hit's push; 24.8
    prop::SpriteWords obj{};
    drune::anims::AnimState anim{};
    uint8_t state = csStanding;
    bool repaint = true;                // copy the picture at the next draw
    bool onGround = true;
    int32_t targetX = 0;                // walked to, a pixel a frame; 24.8
    uint8_t index = 0;                  // which cactus: spawnParam >> 2
    drune::types::Vec2f home{};         // body position at create
};

struct CaspenCactusStack {
    static constexpr const ActorImpl* kind = &CaspenCactusStackImpl;
    prop::SpriteWords stemObj{}, topObj{};
    drune::anims::AnimState stemAnim{}, topAnim{};
    int64_t count = 0;                  // cacti stacked
    bool repaint = true;
    int64_t phase = 0;                  // the sway's phase
};

// The live stack, or nil.
Actor* curCactusStack();

namespace caspencactus {

CaspenCactus& cactusOf(Actor* cactus);
CaspenCactusStack& stackOf(Actor* stack);
void setState(Actor* cactus, uint8_t state);
// Joins the stack: the save bits, the storefront, the quest bits; the cactus goes.
void stack(Actor* cactus);
void returnToOrigin(Actor* cactus);
// Its centre over the plateau and its bottom no lower than the plateau's top.
bool isWithinBounds(const Actor* cactus);
void recalculateHeight(Actor* stack);

}  // namespace caspencactus

}  // namespace actors::npcs
