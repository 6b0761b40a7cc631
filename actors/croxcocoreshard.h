// A tall crystal of the planet's core that stands still until a story script
// shatters it: chips burst off, the screen flashes and halts a moment, and
// the crystal flies up spinning, bounces, comes to rest lying a quarter turn
// back and vanishes 150 frames after the burst. Made by scripts only.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::croxcocoreshard {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl CroxcoCoreShardImpl;

struct CroxcoCoreShard {
    static constexpr const ActorImpl* kind = &CroxcoCoreShardImpl;
    int32_t vx = 0;  // 24.8 per frame
    int32_t vy = 0;
    prop::SpriteWords words = {};
    drune::types::Vec2i drawOffset = {};  // pixels
    int64_t angle = 0;  // 0x10000 per turn
    int64_t spin = 0;
    int32_t matrix[4] = {256, 0, 0, 256};
    drune::anims::AnimState anim = {};
    uint8_t countdown = 0;  // frames left after shattering
    uint8_t shattered = 0;
};

CroxcoCoreShard& shardOf(Actor* actor);

// The burst: shake, halt and flash, six chips, and the crystal thrown up
// spinning.
void shatter(Actor* shard);

}  // namespace actors::croxcocoreshard
