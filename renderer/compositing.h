// Line compositing: the backdrop, background flag bits, the layer pixel rule,
// sprite merging and the final blending passes.
#pragma once

#include "renderer/colour.h"
#include "renderer/scanline_renderer.h"

namespace ruvo {

// The line word after merging layer word c into line word w (which the
// caller found writable), with blend weights wA and wB.
inline uint32_t mergedWord(uint32_t w, uint32_t c, uint32_t wA, uint32_t wB) {
    if (c < w) return (c & ~kSecondTargetBit) | (w & kSecondTargetBit);
    if ((w & kFirstTargetBit) && (c & kSecondTargetBit)) return mixColours(wA, w, wB, c);
    return w & 0x05FFFFFFu;
}

inline void mergeLayerPixel(const ScanlineRenderer* r, uint32_t& w, uint32_t c) {
    w = mergedWord(w, c, r->blendWeightA, r->blendWeightB);
}

inline bool isSecondPassSprite(uint32_t w) { return (w & (kSecondPassBit | kBackgroundBit)) == kSecondPassBit; }

inline bool effectIsBrightness(const ScanlineRenderer* r) { return r->blendEffect == 2 || r->blendEffect == 3; }

uint32_t backdropColour(const ScanlineRenderer* r, WindowRule rule);
void fillBackdrop(ScanlineRenderer* r);
void updateBackgroundFlags(ScanlineRenderer* r, BackgroundState& bg);
void compositeSprites(ScanlineRenderer* r, int priority);
void runFinalPasses(ScanlineRenderer* r);

}  // namespace ruvo
