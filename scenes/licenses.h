// The licences screen: the notices of the software and fonts the game is
// made with, a long text the player scrolls with Up and Down; Pause, Confirm
// or Cancel go back to the title.
#pragma once

#include <cstdint>

#include "drune/scenes.h"
#include "korri/tte/context.h"

namespace scenes::licenses {

extern const drune::scenes::SceneObj Licenses;

inline constexpr int kLineCount = 144;
// The lines ("@" first: written from the left without it; else centred).
extern const char* const* const licenceLines;

inline constexpr int32_t kTop = -8 * 256;      // scroll limits, 24.8 pixels
inline constexpr int32_t kBottom = 1004 * 256;

struct Vars {
    int32_t scroll = 0;  // 24.8 pixels
    bool leaving = false;
    int64_t first = 0;   // lines drawn: first..last
    int64_t last = -1;
    bool operator==(const Vars&) const = default;
};

struct State {
    Vars vars = {};
    TTC text = {};
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

}  // namespace scenes::licenses
