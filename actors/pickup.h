// The pickup kinds as things in a level. A PickupItem floats where the level
// (or a creature that carries it) puts it; touched by the player it flashes
// white, rises and stretches into a beam, goes into the inventory, and the
// item popup shows it; the kind's collect procedure runs when the popup
// closes. A DepositedPickup is an item a script hands over: it hops from
// where it was made to its target, flashes and rises the same way, and
// reports when it is done.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::pickup {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl PickupItemImpl;
extern const ActorImpl DepositedPickupImpl;

inline constexpr int kKindCount = 124;

enum Mode : uint8_t { pmResting = 0, pmDropped = 2, pmBouncing = 3 };

// Collect phases: idle, rising (-3..-1), stretching (0..5), finished.
inline constexpr int64_t kIdle = -4;
inline constexpr int64_t kFinished = 6;

struct PickupItem {
    static constexpr const ActorImpl* kind = &PickupItemImpl;

    drune::types::Vec2f velocity{};  // only y: falling and bouncing
    uint8_t mode = pmResting;
    uint8_t pickupKind = 0;
    uint16_t graphic = 0;
    uint8_t flags = 0;     // bit 0 collect procedure only, bit 1 destroyed by force
    int32_t bobVel = 0;
    int32_t bobOffset = 0;  // added to the drawn y
    prop::SpriteWords sprite{};
    int32_t matrix[4] = {256, 0, 0, 256};
    int64_t phase = kIdle;
    prop::AnimState anim{};
};

struct DepositedPickup {
    static constexpr const ActorImpl* kind = &DepositedPickupImpl;

    drune::types::Vec2f velocity{};  // not used
    uint32_t spriteWord = 0;         // palette bank bits 0-5, tile bits 6-16
    uint8_t pickupKind = 0;
    int8_t state = static_cast<int8_t>(kIdle);  // -4 flying to the target .. 6 deposited
    uint8_t removeWhenDeposited = 0;            // set by the script: gone once deposited
    int16_t progress = 0;                       // 0..256 of the way
    drune::types::Vec2f start{};
    drune::types::Vec2f target{};    // where the body's centre must arrive; the script sets it
    int16_t hopVel = -716;
    int16_t hopOffset = 0;           // its high byte is added to the drawn y
    int32_t matrix[4] = {256, 0, 0, 256};
    prop::AnimState anim{};
};

struct State {
    uint8_t gift = 0;  // the kind whose item popup is open
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& gift = state.gift;

// Mode 2 (dropped) also stops the bob; a carrying creature lets it go so.
void setMode(Actor* item, uint8_t mode);
bool isCollecting(Actor* item);
bool isCollectable(Actor* item);
// Gone at its next update, its spawner record left as it is.
void forceDestroy(Actor* item);
bool isDeposited(Actor* deposited);
// The item popup's completion: the player is free again and the kind's
// collect procedure runs.
void onItemPopupComplete();

void moduleInit();

}  // namespace actors::pickup
