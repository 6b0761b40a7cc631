// Horizontal-blank DMA on channel 3, and the two DMA services (which only
// return: the runner acts on what the channel record holds).
#include <cstring>

#include "velmo/video/video.h"

namespace velmo::video {

void dmaTransfer(hw::SharedHardwareBlock& block) {
    hw::DmaChannel& ch = block.dma(3);
    const uint16_t control = ch.control;
    if (!(control & 0x8000) || ((control >> 12) & 3) != 2) return;
    const uint64_t unit = (control & 0x400) ? 4 : 2;
    const int destMode = (control >> 5) & 3;
    const int sourceMode = (control >> 7) & 3;
    for (unsigned i = 0; i < ch.count; ++i) {
        std::memmove(reinterpret_cast<void*>(ch.destination), reinterpret_cast<const void*>(ch.source), unit);
        if (destMode == 1) ch.destination -= unit;
        else if (destMode != 2) ch.destination += unit;
        // Source mode 3 is not valid on the handheld; it is taken as fixed.
        if (sourceMode == 0) ch.source += unit;
        else if (sourceMode == 1) ch.source -= unit;
    }
}

}  // namespace velmo::video

extern "C" void velmoStartDma(hw::DmaChannel*, ...) {}
extern "C" void velmoStopDma(hw::DmaChannel*, ...) {}
