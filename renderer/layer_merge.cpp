// Merging one background's span of pixels into the line: the sprite window
// (run by run, or pixel by pixel), palette choice and the layer pixel rule.
#include "renderer/compositing.h"
#include "renderer/drawers.h"
#include "renderer/merge_four.h"

namespace ruvo {

// Folds one background's pixels into r->lineWords in place, so each word carries colour and flag
// bits on to whatever is merged next. The two span functions ask objWindowByPixel how the sprite
// window is handled: either every pixel reads its own window bit, or forEachShownRun cuts the span
// into runs that share one palette and one set of flags. Indexed pixels get brightness effects by
// choosing between two ready-made palettes, while direct colours have them worked out per pixel.
// Pixels that are transparent, hidden by the window rule or already final leave their word
// unchanged.
LayerLook layerLook(const ScanlineRenderer* r, const BackgroundState& bg, bool insideObjWindow) {
    const uint32_t bit = 1u << bg.index;
    bool effect;
    LayerLook look{};
    if (insideObjWindow) {
        effect = bg.firstTarget && (r->objWindowRule.enables & kRuleBlend) && effectIsBrightness(r);
        look.flags = bg.objWindowPixelFlags;
        look.shows = r->objWindowRule.enables & bit;
    } else {
        effect = bg.useEffectPalette;
        look.flags = bg.pixelFlags;
        look.shows = r->currentRule.enables & bit;
    }
    look.palette = effect ? r->effectPalette : r->basePalette;
    look.planes = effect ? r->effectPlanes : r->basePlanes;
    return look;
}

namespace {

// Pixels [from, to) of the span (index[i] belongs to screen x spanStart + i)
// drawn from one palette with one set of flags.
void mergeIndexedRun(ScanlineRenderer* r, const uint16_t* __restrict index, int from, int to,
                     const uint32_t* __restrict pal, uint32_t flags) {
    const uint32_t* __restrict base = r->basePalette;
    const uint32_t wA = r->blendWeightA, wB = r->blendWeightB;
    // Shifted so that line[i], like index[i], means screen x spanStart + i.
    uint32_t* __restrict line = r->lineWords + r->spanStart;
    int i = from;
    // A second-pass sprite pixel takes its colour from the base palette,
    // which changes nothing when that is the palette drawn from anyway.
    if (!r->secondPassNeeded || pal == base) {
        // Four pixels at a time when no pixel needs the per-pixel choices.
        const __m128i weightA = _mm_set1_epi16(static_cast<int16_t>(wA));
        // Both weights fill 16-bit lanes because mixFour multiplies widened channels. With weights
        // up to 16 the sum is at most 255 * 16 * 2 = 8160, so it cannot overflow a lane.
        const __m128i weightB = _mm_set1_epi16(static_cast<int16_t>(wB));
        const __m128i zero = _mm_setzero_si128();
        // Stops before a group would cross to, since pixels past it may belong to a run with other
        // flags. For from = 0 and to = 10 this covers 0-7, and i carries on at 8 in the loop
        // below.
        for (; i + 4 <= to; i += 4) {
            const uint32_t i0 = index[i], i1 = index[i + 1], i2 = index[i + 2], i3 = index[i + 3];
            if (!(i0 | i1 | i2 | i3)) continue;
            // _mm_set_epi32 takes the highest lane first, so listing i3 first puts pixel i in lane
            // 0, matching the load from line + i.
            const __m128i idx = _mm_set_epi32(static_cast<int>(i3), static_cast<int>(i2), static_cast<int>(i1),
                                              static_cast<int>(i0));
            // Transparent lanes fetch pal[0] here as well; take keeps that colour out of the line.
            const __m128i c = _mm_set_epi32(static_cast<int>(pal[i3] | flags), static_cast<int>(pal[i2] | flags),
                                            static_cast<int>(pal[i1] | flags), static_cast<int>(pal[i0] | flags));
            // The compare marks transparent lanes, and the xor with all ones turns that into a
            // mask of opaque ones.
            const __m128i take = _mm_xor_si128(_mm_cmpeq_epi32(idx, zero), _mm_set1_epi32(-1));
            mergeFour<true>(line + i, c, take, weightA, weightB);
        }
    }
    // Finishes the last 0-3 pixels, or the whole run when the block above was skipped, because i
    // is then still from.
    for (; i < to; ++i) {
        const uint32_t idx = index[i];
        if (!idx) continue;
        const uint32_t w = line[i];
        if (!(w & kWritableMask)) continue;
        const uint32_t* p = isSecondPassSprite(w) ? base : pal;
        // The smaller word, compared unsigned, is in front. A layer in front replaces the word but
        // keeps the word's own second-target bit, which mergeIndexedByPixel reads as the sprite
        // window mark.
        line[i] = mergedWord(w, p[idx] | flags, wA, wB);
    }
}

// Must stay the same test as the insideObjWindow branch of layerLook, or a background would change
// colour depending on whether the span is merged by runs or by pixels.
const uint32_t* objWindowPalette(const ScanlineRenderer* r, const BackgroundState& bg) {
    if (bg.firstTarget && (r->objWindowRule.enables & kRuleBlend) && effectIsBrightness(r)) return r->effectPalette;
    return r->basePalette;
}

// The whole span with the sprite window told pixel by pixel.
void mergeIndexedByPixel(ScanlineRenderer* r, const BackgroundState& bg, const uint16_t* __restrict index) {
    const uint32_t* __restrict pal = bg.useEffectPalette ? r->effectPalette : r->basePalette;
    const uint32_t* __restrict objPal = objWindowPalette(r, bg);
    const uint32_t* __restrict base = r->basePalette;
    const uint32_t bit = 1u << bg.index;
    // Neither rule changes within a span, so both answers are taken once and the loop only has to
    // pick one.
    const bool outsideShows = r->currentRule.enables & bit;
    const bool insideShows = r->objWindowRule.enables & bit;
    const uint32_t wA = r->blendWeightA, wB = r->blendWeightB;
    uint32_t* __restrict line = r->lineWords + r->spanStart;
    const int n = r->spanEnd - r->spanStart;
    for (int i = 0; i < n; ++i) {
        const uint32_t idx = index[i];
        if (!idx) continue;
        const uint32_t w = line[i];
        if (!(w & kWritableMask)) continue;
        const uint32_t* p = pal;
        uint32_t flags = bg.pixelFlags;
        // In a line word this bit says that the pixel lies inside the sprite window; in a layer
        // word it says that the layer may be mixed into.
        if (w & kSecondTargetBit) {
            if (!insideShows) continue;
            p = objPal;
            flags = bg.objWindowPixelFlags;
        } else if (!outsideShows) {
            continue;
        }
        // Comes after the window choice because it overrides either palette.
        if (isSecondPassSprite(w)) p = base;
        line[i] = mergedWord(w, p[idx] | flags, wA, wB);
    }
}

// Direct colours of pixels [from, to) of the span with one set of flags.
void mergeColourRun(ScanlineRenderer* r, const BackgroundState& bg, const uint32_t* __restrict colour,
                    const uint8_t* __restrict opaque, int from, int to, uint32_t flags) {
    const bool effect = bg.useEffectPalette;
    uint32_t* line = r->lineWords + r->spanStart;
    for (int i = from; i < to; ++i) {
        // Opacity has its own array because a direct colour of 0 is a real black, unlike index 0.
        if (!opaque[i]) continue;
        uint32_t& w = line[i];
        if (!(w & kWritableMask)) continue;
        uint32_t c = colour[i];
        // Direct colours have no palette entry prepared in advance, so the effect is applied here.
        // A second-pass sprite pixel keeps the plain colour, as it does with the base palette in
        // the indexed path.
        if (effect && !isSecondPassSprite(w)) {
            c = r->blendEffect == 2 ? brightenColour(c, r->brightnessLevel) : darkenColour(c, r->brightnessLevel);
        }
        mergeLayerPixel(r, w, c | flags);
    }
}

// The whole span with the sprite window told pixel by pixel.
void mergeColoursByPixel(ScanlineRenderer* r, const BackgroundState& bg, const uint32_t* __restrict colour,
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
        // Same window test as in mergeIndexedByPixel. It precedes the colour work, so hidden
        // pixels cost no brightness calculation.
        if (w & kSecondTargetBit) {
            if (!insideShows) continue;
            flags = bg.objWindowPixelFlags;
        } else if (!outsideShows) {
            continue;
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
    if (objWindowByPixel(r)) {
        mergeIndexedByPixel(r, bg, index);
        return;
    }
    forEachShownRun(r, bg, [&](int runStart, int runEnd, const LayerLook& look) {
        // Runs arrive in screen positions but the arrays start at the span: with spanStart 40, a
        // run 60-100 becomes from = 20, to = 60.
        mergeIndexedRun(r, index, runStart - r->spanStart, runEnd - r->spanStart, look.palette, look.flags);
    });
}

void mergeColourSpan(ScanlineRenderer* r, const BackgroundState& bg, const uint32_t* colour, const uint8_t* opaque) {
    if (objWindowByPixel(r)) {
        mergeColoursByPixel(r, bg, colour, opaque);
        return;
    }
    forEachShownRun(r, bg, [&](int runStart, int runEnd, const LayerLook& look) {
        mergeColourRun(r, bg, colour, opaque, runStart - r->spanStart, runEnd - r->spanStart, look.flags);
    });
}

}  // namespace ruvo
