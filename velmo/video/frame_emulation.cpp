// One emulated display frame: vertical blank, palette hand-over, and per line
// VCOUNT, the line-match interrupt, the register hand-over, the line itself,
// horizontal-blank DMA and the horizontal-blank interrupt.
#include <iterator>
#include <utility>

#include "renderer/palette.h"
#include "renderer/registers.h"
#include "renderer/scanline_renderer.h"
#include "velmo/video/video.h"

namespace velmo::video {

namespace {
ruvo::ScanlineRenderer gRenderer;
LineHook gLineHook = nullptr;

// The registers handed to the renderer before every line, in this order.
constexpr uint16_t kHandOver[44] = {
    0x00, 0x02, 0x08, 0x0A, 0x0C, 0x0E, 0x10, 0x12, 0x14, 0x16, 0x18, 0x1A, 0x1C, 0x1E, 0x20,
    0x22, 0x24, 0x26, 0x28, 0x2A, 0x2C, 0x2E, 0x30, 0x32, 0x34, 0x36, 0x38, 0x3A, 0x3C, 0x3E,
    0x40, 0x42, 0x48, 0x4A, 0x44, 0x46, 0x4C, 0x4E, 0x50, 0x52, 0x54, 0x56, 0x58, 0x5A,
};

// The hand-over of one line, rendererWriteVideoRegister at each address in
// turn, with the addresses known here so that each write's checks fold to
// its register's own.
template <size_t... I>
void handOverRegisters(ruvo::ScanlineRenderer& r, const uint16_t* registerFile, std::index_sequence<I...>) {
    (ruvo::writeVideoRegister(&r, kHandOver[I], registerFile[kHandOver[I] / 2]), ...);
}
}  // namespace

ruvo::ScanlineRenderer& renderer() { return gRenderer; }

void setLineHook(LineHook hook) { gLineHook = hook; }

void handOverLine(ruvo::ScanlineRenderer& r, const uint16_t* registerFile) {
    handOverRegisters(r, registerFile, std::make_index_sequence<std::size(kHandOver)>());
}

void gbaInit(hw::SharedHardwareBlock& block) {
    block.bgPalMem[0] = 0;
    block.reg16(hw::reg::KEYINPUT) = 0xFFFF;
    block.reg16(hw::reg::BG2PA) = 0x100;
    block.reg16(hw::reg::BG2PD) = 0x100;
    block.reg16(hw::reg::BG3PA) = 0x100;
    block.reg16(hw::reg::BG3PD) = 0x100;
}

void vidStart(hw::SharedHardwareBlock& block, int pitch, void* pixels) {
    ruvo::ScanlineRenderer& r = gRenderer;
    ruvo::rendererCreate(&r);
    r.paletteMemory = block.bgPalMem;
    r.videoMemory = block.vram;
    r.spriteMemory = block.oam;
    vidSetBuffer(pitch, pixels);
    ruvo::markAllLinesDirty(&r);
    r.ops.init(&r);
}

void vidSetBuffer(int pitch, void* pixels) {
    gRenderer.outputPixels = static_cast<uint32_t*>(pixels);
    gRenderer.outputStride = pitch / 4;
}

void vidDraw(hw::SharedHardwareBlock& block, hw::AppHandleIrqFn irq) {
    ruvo::ScanlineRenderer& r = gRenderer;
    uint16_t& dispstat = block.reg16(hw::reg::DISPSTAT);
    dispstat |= 1;
    irq(hw::irqVBlank);
    const uint16_t* palette = block.palette();
    for (uint32_t i = 0; i < 768; ++i) ruvo::writePalette(&r, 2 * i, palette[i]);
    const int h = ruvo::videoVerticalPixels;
    for (int y = 0; y < h; ++y) {
        block.reg16(hw::reg::VCOUNT) = static_cast<uint16_t>(y);
        const uint16_t status = block.reg16(hw::reg::DISPSTAT);
        r.spriteListDirty = true;
        if ((status >> 8) == y) irq(hw::irqVCount);
        handOverLine(r, reinterpret_cast<const uint16_t*>(block.ioRegisters));
        if (gLineHook) gLineHook(y, block);
        r.ops.drawScanline(&r, y);
        dmaTransfer(block);
        irq(hw::irqHBlank);
    }
    r.ops.finishFrame(&r);
    block.reg16(hw::reg::DISPSTAT) &= ~1;
}

}  // namespace velmo::video
