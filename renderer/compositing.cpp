#include "renderer/compositing.h"

#include <algorithm>

namespace ruvo {

uint32_t backdropColour(const ScanlineRenderer* r, WindowRule rule) {
    if (r->backdropFirstTarget && effectIsBrightness(r) && (rule.enables & kRuleBlend)) return r->effectPalette[0];
    return r->basePalette[0];
}

namespace {
template <typename Fn>
void forEachSpan(ScanlineRenderer* r, Fn fn) {
    int start = 0;
    for (int k = 0; k < r->spanCount; ++k) {
        const int end = r->spans[k].endX;
        if (end > start) fn(start, end, r->spans[k].rule);
        start = end;
    }
}
}  // namespace

void fillBackdrop(ScanlineRenderer* r) {
    forEachSpan(r, [r](int start, int end, WindowRule rule) {
        const uint32_t word = kBackdropFlags | backdropColour(r, rule);
        for (int x = start; x < end; ++x) r->lineWords[x] = word;
    });
}

void updateBackgroundFlags(ScanlineRenderer* r, BackgroundState& bg) {
    uint32_t base = static_cast<uint32_t>(bg.priority) << 30 | static_cast<uint32_t>(bg.index) << 28 | kBackgroundBit;
    if (bg.secondTarget) base |= kSecondTargetBit;
    if (r->blendEffect != 1) {
        bg.pixelFlags = bg.objWindowPixelFlags = base;
    } else if (r->blendWeightA == 16 && r->blendWeightB == 0) {
        base &= ~kSecondTargetBit;
        bg.pixelFlags = bg.objWindowPixelFlags = base;
    } else if (bg.firstTarget) {
        bg.pixelFlags = base | ((r->currentRule.enables & kRuleBlend) ? kFirstTargetBit : 0);
        bg.objWindowPixelFlags = base | ((r->objWindowRule.enables & kRuleBlend) ? kFirstTargetBit : 0);
    } else {
        bg.pixelFlags = bg.objWindowPixelFlags = base;
    }
    bg.useEffectPalette = bg.firstTarget && (r->currentRule.enables & kRuleBlend) && effectIsBrightness(r);
}

void compositeSprites(ScanlineRenderer* r, int priority) {
    const uint32_t second = r->objSecondTarget ? kSecondTargetBit : 0;
    const bool objWindow = r->displayControl & 0x8000;
    const bool outsideShows = r->currentRule.enables & kRuleSprites;
    const bool insideShows = r->objWindowRule.enables & kRuleSprites;
    // A pixel lent its priority by a later sprite lies inside that sprite's range.
    const int first = std::max(r->spanStart, r->spriteFirstX[priority]);
    const int end = std::min(r->spanEnd, r->spriteEndX[priority]);
    for (int x = first; x < end; ++x) {
        const uint32_t s = r->spriteWords[x];
        if (s >= kEmptySprite || static_cast<int>(s >> 30) != priority) continue;
        uint32_t& w = r->lineWords[x];
        if (!(w & kWritableMask)) continue;
        const bool shows = objWindow && (w & kSecondTargetBit) ? insideShows : outsideShows;
        if (!shows) continue;
        mergeLayerPixel(r, w, (s & ~kSecondTargetBit) | second);
    }
}

void runFinalPasses(ScanlineRenderer* r) {
    bool anyFirstTarget = false;
    for (const auto& bg : r->backgrounds) anyFirstTarget |= bg.firstTarget != 0;
    if (r->backdropSecondTarget && (r->secondPassNeeded || anyFirstTarget)) {
        forEachSpan(r, [r](int start, int end, WindowRule rule) {
            const uint32_t backdrop = backdropColour(r, rule);
            for (int x = start; x < end; ++x) {
                uint32_t& w = r->lineWords[x];
                if (w & kFirstTargetBit) w = mixColours(r->blendWeightB, backdrop, r->blendWeightA, w);
            }
        });
    }
    if (r->secondPassNeeded && effectIsBrightness(r)) {
        const bool objWindow = r->displayControl & 0x8000;
        const bool o = r->objWindowRule.enables & kRuleBlend;
        forEachSpan(r, [&](int start, int end, WindowRule rule) {
            const bool rb = rule.enables & kRuleBlend;
            uint32_t mask = kSecondPassBit | kBackgroundBit;
            uint32_t want = kSecondPassBit;
            if (objWindow && o != rb) {
                mask |= kSecondTargetBit;
                if (o) want |= kSecondTargetBit;
            } else if (!rb) {
                return;
            }
            for (int x = start; x < end; ++x) {
                uint32_t& w = r->lineWords[x];
                if ((w & mask) != want) continue;
                w = r->blendEffect == 2 ? brightenColour(w, r->brightnessLevel) : darkenColour(w, r->brightnessLevel);
            }
        });
    }
}

}  // namespace ruvo
