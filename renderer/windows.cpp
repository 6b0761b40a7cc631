/*
 * Turns the window settings of one scanline into a left-to-right list of spans, and packs the
 * line's sprite window into a bit mask. The list starts as one span over the whole line, and
 * insertWindowSpan cuts the windows into it, later cuts overwriting earlier ones. A span stores
 * just its end, so its start is the end of the span before it.
 */
#include "renderer/windows.h"

#include <emmintrin.h>

#include "renderer/renderer_log.h"

namespace ruvo {

void cutWindowSpans(ScanlineRenderer* r, int y) {
    r->spans[0].endX = static_cast<uint16_t>(videoHorizontalPixels);
    r->spanCount = 1;
    if (r->displayControl & 0xE000) {
        r->spans[0].rule = r->outsideRule;
        if (r->displayControl & 0x4000) applyWindow(r, r->window1, y);
        if (r->displayControl & 0x2000) applyWindow(r, r->window0, y);  // last: window 0 wins
    } else {
        r->spans[0].rule = r->outsideRule;
        r->spans[0].rule.enables = 0xFF;
    }
}

void applyWindow(ScanlineRenderer* r, const WindowRegion& w, int y) {
    bool covers = w.yEnd >= w.yStart ? (y >= w.yStart && y < w.yEnd) : (y < w.yEnd || y >= w.yStart);
    if (!covers) return;
    if (w.xEnd <= videoHorizontalPixels && w.xEnd >= w.xStart) {
        insertWindowSpan(r, w.xStart, w.xEnd, w.rule);
    } else {
        // A wrapped range, say 200 to 40 on a 240-pixel line, becomes 0-40 and 200-240.
        insertWindowSpan(r, 0, w.xEnd, w.rule);
        insertWindowSpan(r, w.xStart, videoHorizontalPixels, w.rule);
    }
}

namespace {
void openSpanAt(ScanlineRenderer* r, int i) {
    for (int k = r->spanCount; k > i; --k) r->spans[k] = r->spans[k - 1];
    ++r->spanCount;
}
}  // namespace

// Cutting 100-220 into ends {40, 200, 240} gives {40, 100, 220, 240}.
void insertWindowSpan(ScanlineRenderer* r, int start, int end, WindowRule rule) {
    if (end == 0) return;
    int i = 0;
    int s = 0;
    while (i < r->spanCount && !(start < r->spans[i].endX)) {
        s = r->spans[i].endX;
        ++i;
    }
    if (i == r->spanCount) return;
    const WindowSpan old = r->spans[i];
    const bool splitBefore = start > s;
    const bool splitAfter = end < old.endX;
    // The room is checked before anything moves, so the array is never overrun.
    if (r->spanCount + splitBefore + splitAfter > kMaxWindowSpans) {
        rendererLog(gbaVideoLogCategory, kLogWarn, "Out of bounds window write occurred!");
        return;
    }
    if (splitBefore) {
        openSpanAt(r, i);
        r->spans[i].endX = static_cast<uint16_t>(start);
        ++i;
    }
    r->spans[i] = WindowSpan{static_cast<uint16_t>(end), rule};
    if (splitAfter) {
        openSpanAt(r, i + 1);
        r->spans[i + 1] = old;
    } else {
        const int j = i + 1;
        // Drops spans now fully covered, but never the last one, which may stay with no width.
        while (r->spanCount > j + 1 && end >= r->spans[j].endX) {
            for (int k = j; k + 1 < r->spanCount; ++k) r->spans[k] = r->spans[k + 1];
            --r->spanCount;
        }
    }
}

void maskObjWindow(ScanlineRenderer* r) {
    const int width = videoHorizontalPixels;
    for (int word = 0; word * 64 < width; ++word) {
        uint64_t bits = 0;
        // Bit 24 of each word moved to its sign bit, four words at a time.
        for (int q = 0; q < 16 && word * 64 + 4 * q < width; ++q) {
            // Loads four words at once, so lineWords must reach the next multiple of four.
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r->lineWords + word * 64 + 4 * q));
            bits |= static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(w, 7)))) << (4 * q);
        }
        r->objWindowMask[word] = bits;
    }
    // Past the line's end: whatever is there, no run reaches it.
    if (width % 64) r->objWindowMask[width / 64] &= (uint64_t{1} << (width % 64)) - 1;
}

}  // namespace ruvo
