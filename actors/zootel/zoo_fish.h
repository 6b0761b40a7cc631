// The aquarium's fish: one for each fish kind the player has caught,
// swimming freely in a fixed rectangle of the aquarium (no cell stops it),
// lingering at random points and turning on the way when it faces away
// from the next one.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "systems/actors.h"

namespace actors::zoo_fish {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooFishImpl;

inline constexpr int64_t kLingerTime = 60;
inline constexpr int32_t kTopSpeed = 256;
inline constexpr int32_t kNear = 2048;  // 8 px

struct ZooFishData {
    static constexpr const ActorImpl* kind = &ZooFishImpl;

    drune::types::Vec2f vel{};
    prop::SpriteWords words{};  // h-flip: facing left (the fish pictures face right)
    drune::anims::AnimState anim{};
    uint8_t fishKind = 0;
    uint8_t repaint = 1;      // copy the current frame at the next draw
    uint8_t turning = 0;
    uint8_t newTarget = 1;    // the target has just changed
    uint8_t lingering = 1;
    drune::types::Vec2f target{};
    drune::types::Vec2f origin{};  // the swim rectangle's reference
    int64_t timer = 0;        // lingering frames left
};

ZooFishData& dataOf(Actor* fish);

// A random point of the swim rectangle from its reference: (128..896,
// 96..416) px, 24.8, x drawn first.
drune::types::Vec2f newTargetPos();

}  // namespace actors::zoo_fish
