/*
 * Gathers independent helpers: hardware clearing and soft reset, tile copying, play time
 * splitting, sorting, curves and key sequence matching. Only the soft reset functions build on
 * each other; the others work on their arguments alone.
 */
#include "drune/utils.h"

#include <cstring>

#include "korri/bios.h"
#include "korri/input.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "scenes/storykeptaside.h"
#include "scenes/unlockgbp.h"

namespace drune::utils {

constinit State state;

void resetRegistersAndVram() {
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(hw::reg::DISPCNT) = 0;
    std::memset(mem->vram, 0, sizeof mem->vram);
    for (uint32_t off : {hw::reg::IE, hw::reg::IF, hw::reg::WAITCNT, hw::reg::IME, 0x20Au}) mem->reg16(off) = 0;
    mem->reg16(hw::reg::DISPSTAT) = 0;
    std::memset(mem->ioRegisters + 0x08, 0, 0x5C - 0x08);
    std::memset(mem->ioRegisters + hw::reg::DMA0, 0, 0x110 - hw::reg::DMA0);
    // 0x100 is a scale of 1.0. This has to follow the clearing above, which also zeroes these
    // registers.
    for (uint32_t off : {hw::reg::BG2PA, hw::reg::BG2PD, hw::reg::BG3PA, hw::reg::BG3PD}) mem->reg16(off) = 0x100;
}

void checkSoftResetKeyCombo() {
    constexpr uint16_t kCombo = 0x0F;  // A, B, Select, Start
    using korri::input::keyCurrState;
    using korri::input::keyPrevState;
    // Fires once, when the combination becomes complete: 0x07 followed by 0x0F resets, while
    // holding 0x0F does not repeat it. Some key must have been down in the previous state.
    if ((keyCurrState & kCombo) == kCombo && (keyPrevState & kCombo) != kCombo && keyPrevState != 0)
        doSoftReset();
}

void doSoftReset() {
    VBlankIntrWait();
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(hw::reg::IME) = 0;
    for (int ch = 0; ch < 4; ++ch) {
        mem->dma(ch).count = 0;
        mem->dma(ch).control = 0;
    }
    mem->reg16(hw::reg::DISPCNT) = 0;
    mem->bgPalMem[0] = 0;
    // Both calls must come before SoftReset, as they keep state for after it.
    softResetSaveGbpState();
    ::scenes::storykeptaside::softResetKeepTold();
    SoftReset();
}

void copyTile(void* dst, const void* src) { std::memmove(dst, src, 32); }

// Counts 60 frames a second: 219690 frames give 1 hour, 1 minute, 1 second and 500 milliseconds.
// Only the hours are capped; the smaller parts are taken from the uncapped count and keep running.
SplitTime splitTime(uint64_t frames) {
    uint64_t hours = frames / 216000;
    if (hours > 9999) hours = 9999;
    return {static_cast<int64_t>(hours),
            static_cast<int64_t>(frames / 3600 - (frames / 216000) * 60),
            static_cast<int64_t>(frames / 60 - (frames / 3600) * 60),
            static_cast<int64_t>((frames % 60) * 1000 / 60)};
}

namespace {
template <class T>
void sortImpl(T* items, int64_t n, int (*compare)(T, T)) {
    for (int64_t i = 1; i < n; ++i) {
        const T item = items[i];
        int64_t j = i;
        // The strict comparison leaves equal items in their original order.
        while (j > 0 && compare(items[j - 1], item) > 0) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}
}  // namespace

void insertionSort(uint8_t* items, int64_t count, int (*compare)(uint8_t, uint8_t)) {
    sortImpl(items, count, compare);
}
void insertionSort(int64_t* items, int64_t length, int (*compare)(int64_t, int64_t)) {
    sortImpl(items, length, compare);
}

// t runs from 0 to 256, and both ends give p0 and p2 exactly. For x values 0, 100, 0 and t = 128
// the result is 50.
types::Vec2i bezierLerp(types::Vec2i p0, types::Vec2i p1, types::Vec2i p2, int32_t t) {
    auto lerp = [t](int32_t a, int32_t b) { return a + (((b - a) * t) >> 8); };
    const types::Vec2i a{lerp(p0.x, p1.x), lerp(p0.y, p1.y)};
    const types::Vec2i b{lerp(p1.x, p2.x), lerp(p1.y, p2.y)};
    return {lerp(a.x, b.x), lerp(a.y, b.y)};
}

// Both halves meet at 0.5; t = 0.75 gives 0.875.
float easeInOutQuad(float t) {
    if (t < 0.5f) return 2.0f * t * t;
    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u / 2.0f;
}

// hits must hold exactly the expected bit. Anything else, 0 included, loses the progress, though a
// hit on the first step counts as a new start.
void checkCheatCode(const uint8_t* sequence, int64_t length, uint16_t hits, int64_t* progress,
                    void (*onComplete)()) {
    auto bit = [](uint8_t step) { return static_cast<uint16_t>(1u << (step & 15)); };
    if (hits == bit(sequence[*progress])) {
        *progress += 1;
        if (*progress >= length) {
            onComplete();
            *progress = 0;
        }
    } else {
        *progress = (hits == bit(sequence[0])) ? 1 : 0;
    }
}

void moduleInit() { state = {}; }
WENDLE_MODULE(205, drune_utils, moduleInit)
WENDLE_MODULE_STATE(drune_utils, state)

}  // namespace drune::utils
