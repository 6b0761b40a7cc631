// The slicing game's actors: the vegetables a cannon lobs into the air
// (four kinds, spinning, bouncing off the arena's sides, cut by the
// player's slash) and the five cannons at the bottom of the arena (idle,
// loading for a delay, firing a vegetable when the firing animation ends).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::minigames::vegetablesamuraiactors {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl VegetableImpl;
extern const ActorImpl VegetableCannonImpl;

enum CannonState : uint8_t { csIdle = 0, csLoading = 1, csFiring = 2 };

inline constexpr int32_t kLeftWall = 12288;   // 48 pixels, 24.8
inline constexpr int32_t kRightWall = 0x15000;  // 336 pixels
inline constexpr int32_t kGravity = 51, kMaxFall = 768, kDrag = 25;

struct Vegetable {
    static constexpr const ActorImpl* kind = &VegetableImpl;
    drune::types::Vec2i velocity{};  // 24.8 a frame; the first two words, as every moving kind keeps them
    prop::SpriteWords words;
    drune::anims::AnimState anim{};
    uint8_t variant = 0;  // 0..3: which of the four vegetables
    bool redraw = true;
    bool hit = false;
};

struct VegetableCannon {
    static constexpr const ActorImpl* kind = &VegetableCannonImpl;
    prop::SpriteWords words;
    drune::anims::AnimState anim{};
    uint8_t state = csIdle;
    bool redraw = true;
    int64_t delay = 0;
};

Vegetable& vegetableOf(Actor* actor);
VegetableCannon& cannonOf(Actor* actor);

// Loads the cannon: it fires when the delay has run out.
void fire(Actor* cannon, int64_t delay);
void setState(Actor* cannon, uint8_t state);

}  // namespace actors::minigames::vegetablesamuraiactors
