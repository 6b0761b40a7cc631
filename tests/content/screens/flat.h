// The "flat" measure the pictures' censuses share: the share of a picture
// in its largest 4-connected region of one colour. The screens' census
// scores whole screens with it; the frames' census scores what a sprite
// draws (its frames, and the pictures the game lays out of several), where
// the clear pixels show nothing of their own and make no region.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/harness/picture.h"

namespace screens {

// A picture is flat when more than this share of it is one region of one colour.
inline constexpr double kFlatLimit = 0.5;
// What a sprite draws counts as a block only when it is larger than this
// (32 x 32 pixels): a small flat shape is a detail, not a stand-in.
inline constexpr int kBlockArea = 32 * 32;

// A pixel a sprite leaves clear (no picture's colour has its top byte set).
inline constexpr uint32_t kClear = 0xFF000000u;

// The largest region: its size in pixels and one pixel of it.
struct Region {
    int size = 0;
    int x = 0, y = 0;
};

inline Region largestRegion(const harness::Picture& p) {
    const int w = p.width, h = p.height;
    std::vector<uint8_t> done(static_cast<size_t>(w) * h, 0);
    std::vector<int> stack;
    Region best;
    for (int start = 0; start < w * h; ++start) {
        if (done[start] || p.pixels[start] == kClear) continue;
        const uint32_t colour = p.pixels[start];
        int size = 0;
        stack.push_back(start);
        done[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            const int x = i % w, y = i / w;
            const int around[4] = {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1, y + 1 < h ? i + w : -1};
            for (int j : around)
                if (j >= 0 && !done[j] && p.pixels[j] == colour) {
                    done[j] = 1;
                    stack.push_back(j);
                }
        }
        if (size > best.size) best = {size, start % w, start / w};
    }
    return best;
}

// What a sprite picture draws: the rectangle around its pixels that are not
// clear (the clear ones inside it belong to the picture), scored.
struct Drawn {
    int left = 0, top = 0, width = 0, height = 0;  // the rectangle in the picture
    double flat = 0;                               // its share in the largest region
    uint32_t colour = 0;                           // that region's colour
    int x = 0, y = 0;                              // a pixel of it, in the picture
    bool block() const { return width * height > kBlockArea && flat > kFlatLimit; }
};

inline Drawn scoreDrawn(const harness::Picture& p) {
    Drawn d;
    int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) != kClear) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return d;
    harness::Picture inner;
    inner.width = x1 - x0 + 1;
    inner.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) inner.pixels.push_back(p.at(x, y));
    const Region r = largestRegion(inner);
    d.left = x0, d.top = y0, d.width = inner.width, d.height = inner.height;
    d.flat = static_cast<double>(r.size) / (inner.width * inner.height);
    d.colour = inner.at(r.x, r.y);
    d.x = x0 + r.x, d.y = y0 + r.y;
    return d;
}

}  // namespace screens
