/*
 * Scrolls two parts of background 0 separately by rewriting its scroll registers line by line.
 */
#include "systems/overlay/split_layout.h"

#include "korri/block.h"

namespace systems::overlay::split_layout {

int64_t upperBgBottom = 0;
int64_t lowerBgTop = 0;
BgPoint upperBgPoint = {};
BgPoint lowerBgPoint = {};

namespace {
// The 16-bit casts keep a negative x from spilling into y's half.
uint32_t scrollPair(BgPoint p) { return static_cast<uint16_t>(p.x) | static_cast<uint32_t>(static_cast<uint16_t>(p.y)) << 16; }
}  // namespace

void hblank() {
    hw::SharedHardwareBlock* mem = korriMem();
    const int64_t v = mem->reg16(hw::reg::VCOUNT);
    if (v < upperBgBottom)
        mem->reg32(hw::reg::BG0HOFS) = scrollPair(upperBgPoint);
    else if (v < lowerBgTop)
        mem->reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(-v);
    else
        mem->reg32(hw::reg::BG0HOFS) = scrollPair(lowerBgPoint);
}

}  // namespace systems::overlay::split_layout
