// The shrink effect: a creature hit by the shrink ray leaves a white
// silhouette of itself that shrinks away behind a white silhouette of its
// small form; play freezes for 6 frames and the camera shakes. After 4
// updates of waiting and 16 of shrinking the small form comes out at the
// same place, facing the same way, runs its first update at once and takes
// the creature's spawner record over (the record names the creature, then
// the effect, then the small form, so the spawner makes nothing new while
// the small form lives).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/spawners.h"

namespace actors::shrinkeffect {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::spawners::Spawner;

extern const ActorImpl ShrinkEffectImpl;

inline constexpr int64_t kDelay = 4;
inline constexpr uint32_t kScaleStep = 16;

struct ShrinkEffect {
    static constexpr const ActorImpl* kind = &ShrinkEffectImpl;

    int32_t vx = 0, vy = 0;
    int64_t delay = kDelay;
    prop::SpriteWords big{};
    uint32_t bigScale = 256;  // of 256
    uint16_t bigGraphic = 0;
    int64_t bigFrame = 0;
    prop::SpriteWords small{};
    uint32_t smallScale = 256;  // 256: drawn as it is
    uint16_t smallGraphic = 0;
    int64_t smallFrame = 0;
    const ActorImpl* smallKind = nullptr;
    uint32_t smallParam = 0;  // bit 0 also flips both pictures
};

// What a shrinkable kind turns into and how it shows: its own graphic, the
// small form's graphic and the frame of it shown, and the small form's kind.
struct Shrinking {
    uint16_t bigGraphic = 0;
    uint16_t smallGraphic = 0;
    uint16_t smallFrame = 0;
    const ActorImpl* smallKind = nullptr;
};

// The effect centred on `centre` (24.8) showing frame `bigFrame` of the
// creature; its small form will be created with `smallParam`. With a record,
// the effect takes the record's place. Nothing happens when the actor pool
// is full (the creature is simply gone).
void createShrinkEffect(const Shrinking& s, Vec2f centre, uint16_t bigFrame, uint32_t smallParam, Spawner* record,
                        uint32_t smallScale = 256);

}  // namespace actors::shrinkeffect
