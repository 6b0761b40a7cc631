// The boss health bars: one to three bars at the bottom of the screen, each a
// maximum and a value in units of 4 pixels, drawn from 8 x 8 segments of two
// units between two end caps. Shown, they slide up from below the screen;
// hidden, they slide back down. Level scenes of boss fights open the system;
// fight scripts show and hide it; bosses set the values.
#pragma once

#include <cstdint>
#include <span>

#include "drune/systems.h"

namespace systems::bosshealthbar {

inline constexpr int kMaxBars = 3;
inline constexpr int64_t kShownY = 170;
inline constexpr int64_t kHiddenY = 180;

struct HealthBar {
    uint16_t maximum;  // units; 0 draws nothing
    uint16_t value;    // 0..maximum
    int64_t x;         // screen column of the first segment's left edge
};

// Zeroed by the engine when the system opens.
struct BossHealthbarSys : drune::systems::System {
    uint32_t attr0, attr1, attr2;  // the segment template; attr2 names the first of the four tiles
    int64_t currentY;              // screen row the bars are drawn at
    int64_t targetY;               // kShownY or kHiddenY
    HealthBar bars[kMaxBars];
    int64_t barCount;
    bool held;  // tiles and palette taken (not while suspended)
};

struct State {
    BossHealthbarSys* bossHealthbarSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

void open();
// One bar of `length` units, full, centred on the screen.
void show(int64_t length);
// Several full bars side by side, 10 pixels apart, the group centred; at
// most three are kept.
void show(std::span<const int64_t> lengths);
// Bar 0's value, or the value of bar `bar`, clamped to 0..its maximum.
void setValue(int64_t value);
void setValue(int64_t value, int64_t bar);
// Slides the bars out of view; lengths and values stay.
void hide();
// Every operation does nothing while the system is closed.

void moduleInit();

}  // namespace systems::bosshealthbar

void openBossHealthbarSys();
