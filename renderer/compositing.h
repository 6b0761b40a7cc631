// Line compositing: the backdrop, background flag bits, the layer pixel rule,
// sprite merging and the final blending passes.
#pragma once

#include "renderer/colour.h"
#include "renderer/scanline_renderer.h"

namespace ruvo {

// Merges layer word c into line word w (which the caller found writable).
inline void mergeLayerPixel(const ScanlineRenderer* r, uint32_t& w, uint32_t c) {
    if (c < w) {
        w = (c & ~kSecondTargetBit) | (w & kSecondTargetBit);
    } else if ((w & kFirstTargetBit) && (c & kSecondTargetBit)) {
        w = mixColours(r->blendWeightA, w, r->blendWeightB, c);
    } else {
        w &= 0x05FFFFFFu;
    }
}

inline bool isSecondPassSprite(uint32_t w) { return (w & (kSecondPassBit | kBackgroundBit)) == kSecondPassBit; }

inline bool effectIsBrightness(const ScanlineRenderer* r) { return r->blendEffect == 2 || r->blendEffect == 3; }

uint32_t backdropColour(const ScanlineRenderer* r, WindowRule rule);
void fillBackdrop(ScanlineRenderer* r);
void updateBackgroundFlags(ScanlineRenderer* r, BackgroundState& bg);
void compositeSprites(ScanlineRenderer* r, int priority);
void runFinalPasses(ScanlineRenderer* r);

}  // namespace ruvo
