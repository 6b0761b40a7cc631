// A small exclamation bubble that scripts pop up over a character: it grows
// from nothing, stays half a second while drifting up and wobbling, then
// shrinks away and deletes itself. Made by scripts at its centre (24.8).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::emote {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl EmoteImpl;

enum EmoteState : uint32_t { esGrowing = 0, esShown = 1, esShrinking = 2 };

struct Emote {
    static constexpr const ActorImpl* kind = &EmoteImpl;
    uint32_t state = esGrowing;
    int32_t scale = 0;   // 8.8, 0..256
    int32_t scale2 = 0;  // follows scale
    int64_t wobble = 0;  // 0x10000 per turn
    int64_t shownTimer = 30;
    uint8_t dirty = 1;
    prop::SpriteWords words = {};
};

Emote& emoteOf(Actor* actor);

}  // namespace actors::emote
