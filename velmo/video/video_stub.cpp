// Placeholder display until the scanline renderer lands: raises the
// interrupts in the frame's order and draws nothing.
#include "velmo/video/video.h"

namespace velmo::video {
namespace {
int64_t gWidth = 0;
int64_t gHeight = 0;
}  // namespace

void setLcdSize(int64_t width, int64_t height) {
    gWidth = width;
    gHeight = height;
}
int lcdWidth() { return static_cast<int>(gWidth); }
int lcdHeight() { return static_cast<int>(gHeight); }

void gbaInit(hw::SharedHardwareBlock& block) {
    block.bgPalMem[0] = 0;
    // Key bits are active low, so all ones means that no key is held.
    block.reg16(hw::reg::KEYINPUT) = 0xFFFF;
    // 0x100 is 1.0 in 8.8 fixed point, which gives the affine backgrounds a scale of one.
    block.reg16(hw::reg::BG2PA) = 0x100;
    block.reg16(hw::reg::BG2PD) = 0x100;
    block.reg16(hw::reg::BG3PA) = 0x100;
    block.reg16(hw::reg::BG3PD) = 0x100;
}

void vidStart(hw::SharedHardwareBlock&, int, void*) {}
void vidSetBuffer(int, void*) {}

void vidDraw(hw::SharedHardwareBlock& block, hw::AppHandleIrqFn irq) {
    // The blanking bit is raised before the interrupt, so the handler already sees it, and stays
    // set until the line loop has ended.
    block.reg16(hw::reg::DISPSTAT) |= 1;
    irq(hw::irqVBlank);
    for (int y = 0; y < gHeight; ++y) {
        block.reg16(hw::reg::VCOUNT) = static_cast<uint16_t>(y);
        // The upper byte holds the line to match. It is read again on each line, so a handler that
        // changes it moves the next match.
        if ((block.reg16(hw::reg::DISPSTAT) >> 8) == y) irq(hw::irqVCount);
        irq(hw::irqHBlank);
    }
    block.reg16(hw::reg::DISPSTAT) &= ~1;
}
}  // namespace velmo::video

extern "C" void velmoStartDma(hw::DmaChannel*, ...) {}
extern "C" void velmoStopDma(hw::DmaChannel*, ...) {}
