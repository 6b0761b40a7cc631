// The "flat" measure the pictures' censuses share: the share of a picture
// in its largest 4-connected region of one colour. The screens' census
// scores whole screens with it; the frames' census scores what a sprite
// draws (its frames, and the pictures the game lays out of several), where
// the clear pixels show nothing of their own and make no region. A sprite's
// picture is also scored for flat bands (below): a bar striped along its
// length with nothing drawn along it is as much a stand-in as a fill.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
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

// A bar of flat bands: what a sprite draws, longer than 32 pixels along one
// axis and at least kBandedThickness lines thick across it, where every line
// along that axis is (nearly) one colour over the whole length: at least
// 5/6 of the line in its commonest colour (a clear gap counts as a colour),
// so a spark every eighth pixel does not make it drawn. Its colours change
// only across the bar; along it there is no detail, no edge and no motion:
// a stand-in block drawn in stripes, however the stripes share the area
// (a frame meant so says why in its manifest row, as a fill meant so does).
inline constexpr int kBandedLength = 32;
inline constexpr int kBandedThickness = 4;
inline constexpr int kNearlyOneColour = 6;  // a line is flat with at most 1/6 of it in other colours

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
    char bands = 0;                                // 'x' or 'y': a bar of flat bands along that axis
    bool block() const { return (width * height > kBlockArea && flat > kFlatLimit) || bands != 0; }
};

// Whether every line of the picture along x (along y: `alongX` false) is
// nearly one colour over its length, and at least kBandedThickness of them
// drawn (a line mostly clear is the bar's surroundings, not a band of it).
inline bool flatLines(const harness::Picture& p, bool alongX) {
    const int length = alongX ? p.width : p.height, lines = alongX ? p.height : p.width;
    std::vector<uint32_t> line(static_cast<size_t>(length));
    int drawn = 0;  // the lines mostly drawn (a bar is not its clear surroundings)
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) line[static_cast<size_t>(i)] = alongX ? p.at(i, l) : p.at(l, i);
        std::sort(line.begin(), line.end());
        int most = 0;
        uint32_t commonest = kClear;
        for (size_t i = 0; i < line.size();) {
            size_t j = i;
            while (j < line.size() && line[j] == line[i]) ++j;
            if (static_cast<int>(j - i) > most) most = static_cast<int>(j - i), commonest = line[i];
            i = j;
        }
        if (most * kNearlyOneColour < length * (kNearlyOneColour - 1)) return false;
        drawn += commonest != kClear;
    }
    return drawn >= kBandedThickness;
}

// 'x' or 'y' when the picture is a bar of flat bands along that axis, else 0.
inline char flatBands(const harness::Picture& p) {
    if (p.width > kBandedLength && flatLines(p, true)) return 'x';
    if (p.height > kBandedLength && flatLines(p, false)) return 'y';
    return 0;
}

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
    d.bands = flatBands(inner);
    return d;
}

// What a sprite picture draws, in words for a failure's list; `colour` is
// its largest region's colour as the census shows colours.
inline std::string describe(const Drawn& d, const std::string& colour) {
    char s[160];
    std::snprintf(s, sizeof s, "%dx%d drawn at %d,%d, %.0f%% one colour (%s, at %d,%d)", d.width, d.height, d.left, d.top,
                  d.flat * 100, colour.c_str(), d.x, d.y);
    return d.bands ? s + std::string(", flat bands along ") + d.bands : s;
}

}  // namespace screens
