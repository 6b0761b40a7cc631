// Acid dripping from a ceiling: an invisible dripper over a strip of ceiling
// lets drops go at random places and times; each drop forms, hangs, falls
// and bursts into a splash where it lands or on the player it hits, hurting
// and pushing that player. A script can drop one straight away (instantDrip).
//
// Dripper spawn parameter: bits 0-10 width, bits 16-27 height of its strip
// (pixels, centred on the point); narrower than 16 px it does not spawn.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::acid_drip {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl AcidDripperImpl;
extern const ActorImpl AcidDripImpl;

enum DropState : uint8_t { dsForming = 0, dsHanging = 1, dsFalling = 2 };
inline constexpr int64_t kMinWidth = 16;
inline constexpr int32_t kMaxFall = 1024;
inline constexpr uint16_t kSplashSound = 132;

// A drop at the 24.8 position, already falling; none when the pool is full.
Actor* instantDrip(drune::types::Vec2f position);

// What tests read.
struct Drop {
    uint8_t state;
    int64_t timer;
    int32_t velY;
};
Drop dropOf(Actor* drop);
int64_t dripperInterval(Actor* dripper);

}  // namespace actors::acid_drip
