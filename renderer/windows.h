// Window spans: the line cut into at most five ranges, each with one rule.
#pragma once

#include <cstdint>

#include "renderer/scanline_renderer.h"

namespace ruvo {

inline constexpr int kMaxWindowSpans = 5;

void cutWindowSpans(ScanlineRenderer* r, int y);
void applyWindow(ScanlineRenderer* r, const WindowRegion& window, int y);
void insertWindowSpan(ScanlineRenderer* r, int start, int end, WindowRule rule);

// Files the sprite window of the line (bit 24 of the first
// videoHorizontalPixels lineWords) into objWindowMask. The layers keep that
// bit of every word they may still write, so the mask holds for the line.
void maskObjWindow(ScanlineRenderer* r);

// Calls fn(runStart, runEnd, inside) for the runs of [start, end) that lie
// wholly inside or wholly outside the sprite window, left to right.
template <class Fn>
void forEachObjWindowRun(const ScanlineRenderer* r, int start, int end, Fn fn) {
    const uint64_t* mask = r->objWindowMask;
    int x = start;
    while (x < end) {
        const bool inside = (mask[x >> 6] >> (x & 63)) & 1;
        const uint64_t flip = inside ? ~uint64_t{0} : 0;
        // The first pixel from x on whose bit differs.
        int word = x >> 6;
        uint64_t changes = (mask[word] ^ flip) & (~uint64_t{0} << (x & 63));
        int next = end;
        while (word * 64 < end) {
            if (changes) {
                next = word * 64 + __builtin_ctzll(changes);
                break;
            }
            if (++word * 64 >= end) break;
            changes = mask[word] ^ flip;
        }
        if (next > end) next = end;
        fn(x, next, inside);
        x = next;
    }
}

}  // namespace ruvo
