// The fishing basin's one-shot water splashes (the hook going in or out, a
// fish jumping, the angler falling in, taps in the tug of war): at most five
// at a time, a sixth is dropped.
#pragma once

#include <cstdint>
#include <memory>

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_fx {

inline constexpr int kMaxSplashes = 5;

struct FishingSplash {
    Vec2f pos{};  // the sprite's top-left, 24.8
    SpriteWords sprite;
    AnimState anim{};
    uint16_t graphic = 0;
    bool operator==(const FishingSplash&) const = default;
};

struct SplashPool {
    FishingSplash splashes[kMaxSplashes];
    int64_t count = 0;
    bool operator==(const SplashPool&) const = default;
};

struct FxState {
    std::unique_ptr<SplashPool> splashes;  // held from the scene's show to its hide
    bool operator==(const FxState&) const = default;
};
extern FxState state;
inline constexpr auto& splashes = state.splashes;

// A new empty pool (an old one is destroyed first).
void setupFishingFXModule();
// Every live splash gives back its tiles and palette; the pool goes.
void destroyFishingFXModule();
// A splash around `point` (24.8) at sprite priority 0..3; nothing without a
// pool or with five splashes live.
void createBigSplash(Vec2f point, int priority);
void createSmallSplash(Vec2f point, int priority);
void updateFishingFXModule();
void drawFishingFXModule();

}  // namespace minigames::fishinggame::fishing_fx
