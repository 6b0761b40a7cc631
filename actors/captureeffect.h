// The capture effect: the picture a creature showed when it was captured (or
// a player character when it teleports away) as a white silhouette that
// waits 6 updates with teleport sparkles flying off it, then rises ever
// faster and shrinks to nothing in 13 more; play freezes for 6 frames and
// the camera shakes as it begins. Each caller names the graphic its
// picture comes from (the graphic's size is the sprite's); the wide form
// shows the two-sprite picture of graphics 863 and 864.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::captureeffect {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl CaptureEffectImpl;

inline constexpr int64_t kDelay = 6;
inline constexpr uint32_t kScaleStep = 21;
inline constexpr int32_t kRise = 128;  // added to the upward speed each update
inline constexpr uint16_t kWideFirst = 863, kWideSecond = 864;

struct CaptureEffect {
    static constexpr const ActorImpl* kind = &CaptureEffectImpl;

    int32_t vx = 0, vy = 0;
    int64_t delay = kDelay;
    prop::SpriteWords words{};   // the (first) sprite
    int32_t secondTile = -1;     // the wide form's second sprite, -1 none
    uint32_t scale = 256;        // of 256
    uint16_t sizeCodes[2] = {};  // the wide form's two sprites
    uint16_t graphic = 0, secondGraphic = 0;
    int64_t frame = 0;
};

// A silhouette of frame `frame` of `graphic` centred on `centre` (24.8),
// mirrored when `hflip`. Nothing (no freeze, no shake) when the actor pool
// is full.
void createCaptureEffect(uint16_t graphic, Vec2f centre, uint16_t frame, bool hflip);
// The same for the picture of two sprites, 96 x 64 around the centre.
void createWideCaptureEffect(Vec2f centre, uint16_t frame, bool hflip);

}  // namespace actors::captureeffect
