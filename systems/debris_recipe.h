// How the debris creation procedures fill a ring record: each takes a slot
// (nothing when the system is closed or the record at the cursor is busy),
// draws what it draws at random, and hands the rest to start(). Internal to
// the debris module and its tests.
#pragma once

#include <cstdint>

#include "drune/utils.h"
#include "systems/debris.h"

namespace systems::debris::recipe {

struct Slot {
    Debris* record = nullptr;
    int64_t index = 0;
    explicit operator bool() const { return record != nullptr; }
    bool even() const { return (index & 1) == 0; }   // "slot-even" flips
    bool bit1() const { return (index & 2) != 0; }   // "slot & 2" choices
};

// Sprite shape and size (attr0 / attr1 bits 14-15), or the graphic's own.
struct Sprite {
    uint32_t shape = 0;
    uint32_t size = 0;
    bool fromGfx = false;
};
inline constexpr Sprite k8x8 = {0, 0};
inline constexpr Sprite k16x16 = {0, 1};
inline constexpr Sprite k32x32 = {0, 2};
inline constexpr Sprite k32x16 = {1, 2};
inline constexpr Sprite k64x32 = {1, 3};
inline constexpr Sprite k8x16 = {2, 0};
inline constexpr Sprite kFromGfx = {0, 0, true};

inline constexpr int kTilesFromGfx = -1;  // tiles = the graphic's frame size / 8
inline constexpr int kShiftLog2 = -1;     // with kTilesFromGfx: aligned to that count

inline int log2Of(int n) {
    int s = 0;
    while ((1 << (s + 1)) <= n) ++s;
    return s;
}

// Everything one record is set from.
struct Make {
    Vec2f p = {};  // centre, 24.8
    Vec2f v = {};
    DebrisMotion motion = dmInPlace;
    uint16_t life = 200;
    int32_t gravity = 0;
    int32_t w = 0, h = 0;
    uint16_t anim = 0;
    int64_t frame = 0;
    uint16_t graphic = 0;
    uint16_t palGraphic = 0;
    int tiles = 1;
    int shift = 0;
    Sprite sprite = k8x8;
    uint8_t flipBits = 0;  // bit 0 horizontal, bit 1 vertical
    bool semi = false;
    uint8_t priority = 2;
    bool firstDrawn = false;  // screen position of P moved by (firstDx, firstDy) until the next update
    int32_t firstDx = 0, firstDy = 0;
    bool hidden = false;  // hidden until the next update
};

Slot take();
void start(const Slot& slot, const Make& m);
uint16_t noiseFrame();
int32_t rand(int32_t n);

}  // namespace systems::debris::recipe
