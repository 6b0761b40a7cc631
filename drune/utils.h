// Engine utilities: register reset, the soft reset and its key combination,
// time splitting, sorting, curves and a button-sequence matcher.
#pragma once

#include <cstdint>

#include "drune/types.h"

namespace drune::utils {

// Zeroes DISPCNT, video memory, the interrupt, display-status, background,
// window, blend and DMA registers; identity matrices for BG2 and BG3.
void resetRegistersAndVram();
// A, B, Select and Start coming down together (not from an empty key set).
void checkSoftResetKeyCombo();
void doSoftReset();
void copyTile(void* dst, const void* src);

struct SplitTime {
    int64_t hours;
    int64_t minutes;
    int64_t seconds;
    int64_t milliseconds;
    bool operator==(const SplitTime&) const = default;
};
SplitTime splitTime(uint64_t frames);

// Stable insertion sort: an element moves left past every neighbour n with
// compare(n, element) > 0.
void insertionSort(uint8_t* items, int64_t count, int (*compare)(uint8_t, uint8_t));
void insertionSort(int64_t* items, int64_t length, int (*compare)(int64_t, int64_t));

types::Vec2i bezierLerp(types::Vec2i p0, types::Vec2i p1, types::Vec2i p2, int32_t t);
float easeInOutQuad(float t);

// hits: keys newly pressed this frame (not empty).
void checkCheatCode(const uint8_t* sequence, int64_t length, uint16_t hits, int64_t* progress,
                    void (*onComplete)());

// An eight-step noise sequence shared by everything that wants variety
// without a random draw (the start frames of spinning debris).
inline constexpr uint8_t noiseLut8[8] = {6, 4, 1, 5, 3, 0, 7, 2};

struct State {
    int64_t noiseIndex8 = 0;  // raised by each use of the sequence
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& noiseIndex8 = state.noiseIndex8;

// The sequence's value at noiseIndex8 & 7, then noiseIndex8 + 1.
inline uint8_t nextNoise8() { return noiseLut8[state.noiseIndex8++ & 7]; }

}  // namespace drune::utils
