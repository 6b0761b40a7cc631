// The debug menu: start the game at one of 32 story positions, written into
// save file 3 (index 2), with any of 15 boosts; the game then goes on at the
// position's save point.
#pragma once

#include <cstdint>

#include "drune/scenes.h"
#include "korri/tte/context.h"

namespace scenes::debug {

extern const drune::scenes::SceneObj Debug;

inline constexpr int kPositionCount = 32;
inline constexpr int kBoostCount = 15;

struct Boost {
    const char* name;
    void (*apply)();
};
// The boosts, in menu order.
extern const Boost DebugOptionData[kBoostCount];

struct Vars {
    uint8_t page = 0;      // 0 positions, 1 boosts
    uint8_t position = 0;  // 0..31
    uint8_t boost = 0;     // 0..14
    uint32_t arrow[3] = {};
    uint32_t tick[3] = {};
    bool on[kBoostCount] = {};
    bool operator==(const Vars&) const = default;
};

struct State {
    Vars vars = {};
    bool shown = false;
    TTC text = {};
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

}  // namespace scenes::debug
