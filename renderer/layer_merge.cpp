// Merging one background's span of pixels into the line: window tests per
// pixel (sprite window), palette choice and the layer pixel rule.
#include "renderer/compositing.h"
#include "renderer/drawers.h"

namespace ruvo {
namespace {

const uint32_t* objWindowPalette(const ScanlineRenderer* r, const BackgroundState& bg) {
    if (bg.firstTarget && (r->objWindowRule.enables & kRuleBlend) && effectIsBrightness(r)) return r->effectPalette;
    return r->basePalette;
}

template <bool kObjWindow>
void mergeIndexed(ScanlineRenderer* r, const BackgroundState& bg, const uint16_t* __restrict index) {
    const uint32_t* __restrict pal = bg.useEffectPalette ? r->effectPalette : r->basePalette;
    const uint32_t* __restrict objPal = objWindowPalette(r, bg);
    const uint32_t* __restrict base = r->basePalette;
    const uint32_t bit = 1u << bg.index;
    const bool outsideShows = r->currentRule.enables & bit;
    const bool insideShows = r->objWindowRule.enables & bit;
    const uint32_t pixelFlags = bg.pixelFlags, objFlags = bg.objWindowPixelFlags;
    const uint32_t wA = r->blendWeightA, wB = r->blendWeightB;
    uint32_t* __restrict line = r->lineWords + r->spanStart;
    const int n = r->spanEnd - r->spanStart;
    for (int i = 0; i < n; ++i) {
        const uint32_t idx = index[i];
        if (!idx) continue;
        const uint32_t w = line[i];
        if (!(w & kWritableMask)) continue;
        const uint32_t* p = pal;
        uint32_t flags = pixelFlags;
        if constexpr (kObjWindow) {
            if (w & kSecondTargetBit) {
                if (!insideShows) continue;
                p = objPal;
                flags = objFlags;
            } else if (!outsideShows) {
                continue;
            }
        }
        if (isSecondPassSprite(w)) p = base;
        line[i] = mergedWord(w, p[idx] | flags, wA, wB);
    }
}

template <bool kObjWindow>
void mergeColours(ScanlineRenderer* r, const BackgroundState& bg, const uint32_t* __restrict colour,
                  const uint8_t* __restrict opaque) {
    const uint32_t bit = 1u << bg.index;
    const bool outsideShows = r->currentRule.enables & bit;
    const bool insideShows = r->objWindowRule.enables & bit;
    const bool effect = bg.useEffectPalette;
    uint32_t* line = r->lineWords + r->spanStart;
    const int n = r->spanEnd - r->spanStart;
    for (int i = 0; i < n; ++i) {
        if (!opaque[i]) continue;
        uint32_t& w = line[i];
        if (!(w & kWritableMask)) continue;
        uint32_t flags = bg.pixelFlags;
        if constexpr (kObjWindow) {
            if (w & kSecondTargetBit) {
                if (!insideShows) continue;
                flags = bg.objWindowPixelFlags;
            } else if (!outsideShows) {
                continue;
            }
        }
        uint32_t c = colour[i];
        if (effect && !isSecondPassSprite(w)) {
            c = r->blendEffect == 2 ? brightenColour(c, r->brightnessLevel) : darkenColour(c, r->brightnessLevel);
        }
        mergeLayerPixel(r, w, c | flags);
    }
}

}  // namespace

void mergeIndexedSpan(ScanlineRenderer* r, const BackgroundState& bg, const uint16_t* index) {
    if (r->displayControl & 0x8000) mergeIndexed<true>(r, bg, index);
    else mergeIndexed<false>(r, bg, index);
}

void mergeColourSpan(ScanlineRenderer* r, const BackgroundState& bg, const uint32_t* colour, const uint8_t* opaque) {
    if (r->displayControl & 0x8000) mergeColours<true>(r, bg, colour, opaque);
    else mergeColours<false>(r, bg, colour, opaque);
}

}  // namespace ruvo
