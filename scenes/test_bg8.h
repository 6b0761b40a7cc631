// The hidden picture: a full-screen 8-bit picture on two layers, the front
// drifting sideways at a speed the shoulder keys change, the back nudged by
// the directions and springing back; A throws confetti; Start fades out and
// restarts the game.
#pragma once

#include <cstdint>

#include "drune/scenes.h"

namespace scenes::test_bg8 {

extern const drune::scenes::SceneObj TestBg8;

inline constexpr int32_t kStartSpeed = 512;   // 2 pixels a frame
inline constexpr int32_t kTopSpeed = 2560;    // 10 pixels a frame either way
inline constexpr int64_t kMaxConfetti = 40;

struct Vars {
    int32_t driftX = 0;  // 24.8, the front layer's scroll, wrapped into 0..256 pixels
    int32_t driftY = 0;
    bool leaving = false;
    int64_t confettiWanted = 0;
    int32_t driftSpeed = 0;
    int32_t pushX = 0;  // 24.8, the back layer's scroll
    int32_t pushY = 0;
    bool operator==(const Vars&) const = default;
};

struct State {
    Vars vars = {};
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

}  // namespace scenes::test_bg8
