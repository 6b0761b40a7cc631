// Video register decoding helpers shared with the frame cycle, and the
// register hand-over's common path, inline for a host that hands registers
// over at known addresses.
#pragma once

#include <cstdint>

#include "renderer/scanline_renderer.h"

namespace ruvo {

// Steps the four background enable states from DISPCNT bits 8-11.
void stepEnableStates(ScanlineRenderer* r);

// Registers whose decoding depends on nothing but the value written (slot =
// address / 2): green swap, scroll offsets, the affine matrices, WININ,
// WINOUT, MOSAIC, BLDCNT, BLDALPHA and BLDY.
inline constexpr uint64_t kValueOnlySlots =
    (1ull << 1) | (0xFFull << 8) | (0xFull << 16) | (0xFull << 24) | (0x3Full << 40);
// BG0CNT..BG3CNT: the same value again leaves the decoded fields as they
// are, but the map row is read afresh.
inline constexpr uint64_t kControlSlots = 0xFull << 4;
// The reference point halves of BG2 and BG3: the same value again leaves
// the point as it is, but the current point starts from it again.
inline constexpr uint64_t kReferenceSlots = (0xFull << 20) | (0xFull << 28);
// The registers whose last value lastRegisterValue keeps.
inline constexpr uint64_t kRememberedSlots = kValueOnlySlots | kControlSlots | kReferenceSlots;

// The common tail of a register write: the register file and the line's history.
inline uint32_t recordRegister(ScanlineRenderer* r, uint32_t slot, uint16_t stored) {
    r->registerFile[slot] = stored;
    uint16_t& history = r->lineHistory[r->nextLine].registers[slot];
    if (history != stored) {
        history = stored;
        markLineDirty(r, r->nextLine);
    }
    return stored;
}

// The window edges, along x or y: a start edge past the screen (and past
// the end edge) starts at 0, an end edge past the screen ends at it (and
// brings the start edge there when that lies beyond).
inline void writeStartEdge(uint16_t& start, uint16_t end, uint16_t v, int limit) {
    start = v;
    if (v > limit && end < v) start = 0;
}
inline void writeEndEdge(uint16_t& end, uint16_t& start, uint16_t v, int limit) {
    end = v;
    if (v > limit) {
        end = static_cast<uint16_t>(limit);
        if (limit < start) start = static_cast<uint16_t>(limit);
    }
}

// A register write whose value is not the remembered one (or of a register
// without one) and not a window edge: decoded.
uint32_t writeChangedVideoRegister(ScanlineRenderer* r, uint32_t address, uint16_t v);

// rendererWriteVideoRegister itself. The host hands every register over
// before every line, mostly with the value of the line before: decoding such
// a value again changes nothing but what the same value does again.
inline uint32_t writeVideoRegister(ScanlineRenderer* r, uint32_t address, uint32_t value) {
    const uint16_t v = static_cast<uint16_t>(value);
    const uint32_t slot = address >> 1;
    if (address < 0x60 && !(address & 1) && ((kRememberedSlots >> slot) & 1) && r->lastRegisterValue[slot] == v) {
        if ((kControlSlots >> slot) & 1) {
            r->backgrounds[slot - 4].mapRowCached = -1;
        } else if ((kReferenceSlots >> slot) & 1) {
            BackgroundState& bg = r->backgrounds[slot < 24 ? 2 : 3];
            const int which = (slot >> 1) & 1;
            const int32_t cur = which == 0 ? (bg.curX = bg.refX) : (bg.curY = bg.refY);
            if (cur != r->lineHistory[r->nextLine].affinePoints[(slot < 24 ? 0 : 2) + which]) markLineDirty(r, r->nextLine);
        }
        return recordRegister(r, slot, r->registerFile[slot]);
    }
    // The window edges, handed over on every line, decoded here too.
    if (address >= 0x40 && address <= 0x4E && !(address & 1)) {
        WindowRegion& w = (address & 4) ? r->window1 : r->window0;
        const int W = videoHorizontalPixels, H = videoVerticalPixels;
        switch (address & ~4u) {
        case 0x40: writeStartEdge(w.xStart, w.xEnd, v, W); break;
        case 0x42: writeEndEdge(w.xEnd, w.xStart, v, W); break;
        case 0x48: writeStartEdge(w.yStart, w.yEnd, v, H); break;
        default: writeEndEdge(w.yEnd, w.yStart, v, H); break;
        }
        return recordRegister(r, slot, v);
    }
    return writeChangedVideoRegister(r, address, v);
}

}  // namespace ruvo
