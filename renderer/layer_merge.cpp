// Merging one background's span of pixels into the line: window tests per
// pixel (sprite window), palette choice and the layer pixel rule.
#include "renderer/compositing.h"
#include "renderer/drawers.h"
#include "renderer/merge_four.h"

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
    int i = 0;
    // A second-pass sprite pixel takes its colour from the base palette,
    // which changes nothing when that is the palette drawn from anyway.
    if (!kObjWindow && (!r->secondPassNeeded || pal == base)) {
        // Four pixels at a time when no pixel needs the per-pixel choices.
        const __m128i weightA = _mm_set1_epi16(static_cast<int16_t>(wA));
        const __m128i weightB = _mm_set1_epi16(static_cast<int16_t>(wB));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= n; i += 4) {
            const uint32_t i0 = index[i], i1 = index[i + 1], i2 = index[i + 2], i3 = index[i + 3];
            if (!(i0 | i1 | i2 | i3)) continue;
            const __m128i idx = _mm_set_epi32(static_cast<int>(i3), static_cast<int>(i2), static_cast<int>(i1),
                                              static_cast<int>(i0));
            const __m128i c = _mm_set_epi32(static_cast<int>(pal[i3] | pixelFlags), static_cast<int>(pal[i2] | pixelFlags),
                                            static_cast<int>(pal[i1] | pixelFlags), static_cast<int>(pal[i0] | pixelFlags));
            const __m128i take = _mm_xor_si128(_mm_cmpeq_epi32(idx, zero), _mm_set1_epi32(-1));
            mergeFour<true>(line + i, c, take, weightA, weightB);
        }
    }
    for (; i < n; ++i) {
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
