// The lightning: a picture of a bolt (background asset 15 on BG1) flashed
// additively on three frames of every six, jumping between three positions
// and trembling by a pixel each frame. The laser drill's completion opens it
// with the core beast's fades, which light the beast's shard with each flash.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::lightningeffect {

struct LightningSys : drune::systems::System {
    int32_t x;  // screen pixels, negative = shifted left
    int32_t y;
    int32_t jitterX;  // -1, 0 or 1, new each frame
    int32_t jitterY;
    uint64_t frame;          // 0..5 within the flash cycle
    uint64_t positionIndex;  // 0..2
};

inline constexpr int64_t xOffsets[3] = {-140, -190, -350};

struct State {
    LightningSys* lightningEffectSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& lightningEffectSys = state.lightningEffectSys;

// The flash's strength: 0 while closed; else, for the frame (or the next one
// with `next`) within the cycle, 16 on frames 0 and 1, 8 on frame 2, 0 after.
uint32_t getLightningAlpha(bool next);
// Closes the open lightning, if any (the script does when the flashes end).
void close();

void moduleInit();

}  // namespace systems::lightningeffect

void openLightningEffectSys();
