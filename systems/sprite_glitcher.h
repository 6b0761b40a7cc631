// The sprite glitch: one sprite drawn like a faulty hologram, every line of
// it shifted sideways by a small random amount. A handler of the
// horizontal-blank interrupt rewrites the x of one sprite entry after each
// rendered line. The actor that glitches names its entry each frame
// (applyGlitchEffect, right after writing it); the system's draw, early in
// the frame, points the effect back at entry 0 otherwise.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::sprite_glitcher {

struct State {
    drune::systems::System* spriteGlitcherSys = nullptr;
    int64_t glitchObjId = 0;  // the sprite entry jittered this frame
    int64_t x = 0;            // that sprite's x minus xofs
    int64_t mask = 3;         // 2^n - 1: the random part of a line's x
    int64_t xofs = 2;         // 2^(n - 1): centres the shifts on the sprite
    uint64_t state = 0x75FA524B;  // the handler's own generator
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& spriteGlitcherSys = state.spriteGlitcherSys;
inline constexpr auto& glitchObjId = state.glitchObjId;

// Opens the system (order 10) and installs the handler.
void open();
// Strength n: lines shift by -2^(n-1) .. 2^(n-1) - 1 pixels (0: none).
void setGlitchIntensity(uint32_t n);
void applyGlitchEffect(int64_t objId);
// The handler: once after each rendered line.
void onHBlank();

}  // namespace systems::sprite_glitcher

void openSpriteGlitcherSys();
