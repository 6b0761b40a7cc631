// Rising air bubbles in water: one system (order 100) owns up to ten
// bubbles, grows each from a dot, holds it full-grown for a while, pops it,
// and draws them as 8 x 8 sprites of the player's palette. Bubble spawners
// and a boss use it. Opening it while it is open reuses the open one, so a
// scene never holds two systems, two sets of tiles or two palette users.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"

namespace systems::bubblefx {

inline constexpr int kMaxBubbles = 10;

struct Bubble {
    int64_t timer;
    int64_t frame;  // 0..7: growing 0-4, full-grown 5, popping 6-7
    drune::types::Vec2i pos;  // 24.8
    drune::types::Vec2i vel;  // 24.8 per frame
    int64_t hold;  // frames the full-grown bubble lasts
};

// Zeroed by the open, then set.
struct BubbleFxSys : drune::systems::System {
    uint32_t attrs[3];  // the template: 8 x 8, first tile | bank | priority
    Bubble bubbles[kMaxBubbles];
    int64_t count;  // in use, packed at the front
};

struct State {
    BubbleFxSys* bubblefxSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

// A bubble at a 24.8 point with a 24.8 velocity, held full-grown `hold`
// frames; the new count (nothing happens while ten are alive or while the
// system is closed).
int64_t addBubble(drune::types::Vec2i pos, drune::types::Vec2i vel, int64_t hold);
// The sprites' priority (0..3).
void setPrio(int priority);

void moduleInit();

}  // namespace systems::bubblefx

void openBubblefxSys();
