// Line compositing: the backdrop, background flag bits, the layer pixel rule,
// sprite merging and the final blending passes.
#pragma once

#include "renderer/colour.h"
#include "renderer/scanline_renderer.h"
#include "renderer/windows.h"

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

// What a background's pixels take inside the sprite window or outside it
// (in the span's rule): the palette (and its channel planes), the flag bits,
// and whether the background shows there at all.
struct LayerLook {
    const uint32_t* palette;
    const uint8_t (*planes)[768];
    uint32_t flags;
    bool shows;
};
LayerLook layerLook(const ScanlineRenderer* r, const BackgroundState& bg, bool insideObjWindow);

// The sprite window is on and told pixel by pixel (the reference drawing).
inline bool objWindowByPixel(const ScanlineRenderer* r) {
    return (r->displayControl & 0x8000) && r->objWindowByPixel;
}

// Calls fn(runStart, runEnd, look) for the runs of [spanStart, spanEnd)
// where the background is drawn: the whole span without the sprite window
// (the caller has found it shown), and with it each run wholly inside or
// wholly outside the window whose rule shows the background.
template <class Fn>
void forEachShownRun(const ScanlineRenderer* r, const BackgroundState& bg, Fn fn) {
    if (!(r->displayControl & 0x8000)) {
        fn(r->spanStart, r->spanEnd, layerLook(r, bg, false));
        return;
    }
    const LayerLook outside = layerLook(r, bg, false), inside = layerLook(r, bg, true);
    forEachObjWindowRun(r, r->spanStart, r->spanEnd, [&](int runStart, int runEnd, bool in) {
        const LayerLook& look = in ? inside : outside;
        if (look.shows) fn(runStart, runEnd, look);
    });
}

uint32_t backdropColour(const ScanlineRenderer* r, WindowRule rule);
void fillBackdrop(ScanlineRenderer* r);
void updateBackgroundFlags(ScanlineRenderer* r, BackgroundState& bg);
void compositeSprites(ScanlineRenderer* r, int priority);
void runFinalPasses(ScanlineRenderer* r);

}  // namespace ruvo
