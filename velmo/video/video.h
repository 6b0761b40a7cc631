// The runner's handheld display: the single scanline renderer, the register
// defaults and the per-frame emulation (interrupts, register hand-over, DMA).
#pragma once

#include <cstdint>

#include "abi/velmo_abi.h"

namespace ruvo {
struct ScanlineRenderer;
}

namespace velmo::video {

// Fixes the run-time screen size (at most 512 x 256), once, before the
// renderer starts. A size over the maxima is a failed check (width first); a
// value outside 32 bits is a range error. setLcdSize is the same setter.
void korriRuvoSetLcdSize(int64_t width, int64_t height);
void setLcdSize(int64_t width, int64_t height);
int lcdWidth();
int lcdHeight();

// Register defaults, written once before the game's first init.
void gbaInit(hw::SharedHardwareBlock& block);

// Creates and starts the renderer on the block and a locked output buffer.
void vidStart(hw::SharedHardwareBlock& block, int pitch, void* pixels);
// Points the renderer at a new output buffer (after every present).
void vidSetBuffer(int pitch, void* pixels);

// One emulated display frame: vertical blank, palette, every line, DMA.
void vidDraw(hw::SharedHardwareBlock& block, hw::AppHandleIrqFn irq);

// Horizontal-blank DMA on channel 3 (run after every line by vidDraw).
void dmaTransfer(hw::SharedHardwareBlock& block);

// The runner's single renderer record (for tests and tools).
ruvo::ScanlineRenderer& renderer();

// Called before each line of a frame is drawn, once set (for tools and
// tests that follow what changes within a frame); none by default.
using LineHook = void (*)(int line, const hw::SharedHardwareBlock& block);
void setLineHook(LineHook hook);

// Hands one line's registers to a renderer in the order a frame does, from a
// register file (the value of each register at index address / 2, as the
// renderer keeps each line's): for tools that draw a frame again.
void handOverLine(ruvo::ScanlineRenderer& r, const uint16_t* registerFile);

}  // namespace velmo::video

extern "C" {
void velmoStartDma(hw::DmaChannel* channel, ...);
void velmoStopDma(hw::DmaChannel* channel, ...);
}
