/*
 * Builds colour ramps into a palette and draws shapes as palette indices into a picture of one
 * byte per pixel, stored row by row. The shape and copy methods end in rect or set, which clip to
 * the picture, so shapes may lie partly or wholly outside it. Copies skip index 0 and outline
 * takes it as empty. A colour's index is its place in the order of the add and ramp calls, as each
 * of them appends at the end.
 */
#include "film.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace film {

Rgb mix(Rgb a, Rgb b, double t) {
    // Rounds to the nearest step, halves away from zero: 0 to 255 at t 0.5 is 127.5 and gives 128.
    // t is not clamped, so outside 0..1 a channel can leave the byte's range and wrap in the cast.
    auto ch = [t](int x, int y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

int Palette::add(Rgb c) {
    if (left() <= 0) throw std::length_error("palette of " + std::to_string(size_) + " colours is full");
    // Both lists grow together, so one index names the same colour in each.
    colours_.push_back(bgr555(c));
    rgb_.push_back(c);
    return static_cast<int>(colours_.size()) - 1;
}

int Palette::ramp(Rgb a, Rgb b, int n) {
    const int first = static_cast<int>(colours_.size());
    // A ramp of one colour is a alone; dividing by n - 1 would be 0 / 0. With n of 0 or less
    // nothing is added, and the index returned is the one the next colour will get.
    for (int i = 0; i < n; ++i) add(mix(a, b, n == 1 ? 0.0 : static_cast<double>(i) / (n - 1)));
    return first;
}

int Palette::ramp(std::initializer_list<Rgb> stops, int n) {
    const std::vector<Rgb> s(stops);
    const int first = static_cast<int>(colours_.size());
    // A single stop has no neighbour to mix with, and s[k + 1] below would read past the end.
    if (s.size() == 1) {
        for (int i = 0; i < n; ++i) add(s[0]);
        return first;
    }
    for (int i = 0; i < n; ++i) {
        // t is the place along the stops, its whole part the stop and its fraction the way to the
        // next. Three stops over five colours give 0, 0.5, 1, 1.5 and 2.
        const double t = n == 1 ? 0.0 : static_cast<double>(i) / (n - 1) * static_cast<double>(s.size() - 1);
        // The last colour falls exactly on the last stop, so k is held to the pair before it: with
        // three stops, t 2 gives k 1 and a mix of 1.0, which is s[2].
        const int k = std::min(static_cast<int>(t), static_cast<int>(s.size()) - 2);
        add(mix(s[k], s[k + 1], t - k));
    }
    return first;
}

Picture::Picture(int w, int h, uint8_t fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}

uint8_t Picture::get(int x, int y) const {
    // Outside the picture reads as 0, the index the copies skip.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return px_[static_cast<size_t>(y) * w_ + x];
}

void Picture::set(int x, int y, uint8_t c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<size_t>(y) * w_ + x] = c;
}

void Picture::fill(uint8_t c) { std::fill(px_.begin(), px_.end(), c); }

void Picture::rect(int x, int y, int w, int h, uint8_t c) {
    // Clipping both ends first keeps the loops inside px_; a width or height of 0 or less leaves
    // them empty.
    const int x0 = std::max(0, x), x1 = std::min(w_, x + w);
    for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
        for (int xx = x0; xx < x1; ++xx) px_[static_cast<size_t>(yy) * w_ + xx] = c;
}

void Picture::hline(int x0, int x1, int y, uint8_t c) {
    if (x1 < x0) std::swap(x0, x1);
    rect(x0, y, x1 - x0 + 1, 1, c);
}

void Picture::disc(int cx, int cy, int r, uint8_t c) { ellipse(cx, cy, r, r, c); }

void Picture::ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
    if (rx < 0 || ry < 0) return;
    for (int dy = -ry; dy <= ry; ++dy) {
        // The half pixel added to the radii rounds the shape off: with both radii 2 the rows are
        // 3, 5, 5, 5 and 3 pixels wide. With ry 0 one row of 2 * rx + 1 pixels is left.
        const double f = ry == 0 ? 0.0 : static_cast<double>(dy) / (ry + 0.5);
        const int half = static_cast<int>(std::floor((rx + 0.5) * std::sqrt(std::max(0.0, 1.0 - f * f))));
        hline(cx - half, cx + half, cy + dy, c);
    }
}

void Picture::ring(int cx, int cy, int r0, int r1, uint8_t c) {
    for (int dy = -r1; dy <= r1; ++dy)
        for (int dx = -r1; dx <= r1; ++dx) {
            const int d2 = dx * dx + dy * dy;
            // r * r + r stands for (r + 0.5) squared in whole numbers. For radii 1 and 2 it keeps
            // squared distances 3 to 6, so (2, 1) is drawn, while (1, 1) and (2, 2) are not.
            if (d2 <= r1 * r1 + r1 && d2 > r0 * r0 + r0) set(cx + dx, cy + dy, c);
        }
}

void Picture::poly(const std::vector<Pt>& pts, uint8_t c) {
    if (pts.size() < 3) return;
    int ymin = pts[0].y, ymax = pts[0].y;
    for (const Pt& p : pts) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, h_ - 1);
    std::vector<double> xs;
    for (int y = ymin; y <= ymax; ++y) {
        // Corners have whole coordinates, so a scan line at half a pixel never runs through one.
        // Each row then has an even number of crossings, and a level edge never gets to the
        // division below.
        const double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Keeps the pixels whose centre lies between the crossings: a square from 0 to 4
            // crosses at 0 and 4 and fills columns 0 to 3.
            const int x0 = static_cast<int>(std::ceil(xs[i] - 0.5));
            const int x1 = static_cast<int>(std::floor(xs[i + 1] - 0.5));
            // hline swaps reversed ends, so a span holding no pixel centre must be dropped here:
            // crossings 1.6 and 2.4 give 2 and 1, which would draw two pixels.
            if (x1 >= x0) hline(x0, x1, y, c);
        }
    }
}

void Picture::line(int x0, int y0, int x1, int y1, uint8_t c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // e2 is taken before either step, so both can happen in one turn and make a diagonal move.
        // From (0, 0) to (3, 1) the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Picture::thickLine(int x0, int y0, int x1, int y1, int width, uint8_t c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Centres the pen on the line; an even width has its extra pixel to the right and below, so
    // width 4 covers -1 to 2.
    const int lo = -(width - 1) / 2;
    int err = dx + dy;
    for (;;) {
        rect(x0 + lo, y0 + lo, width, width, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Picture::vgradient(int y0, int y1, int first, int count) {
    if (y1 < y0 || count <= 0) return;
    const int rows = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y) {
        // Ten rows in four bands come out 3, 2, 3 and 2 rows high. With more colours than rows
        // some are skipped: eight over four rows use 0, 2, 4 and 6.
        const int band = std::min(count - 1, (y - y0) * count / rows);
        rect(0, y, w_, 1, static_cast<uint8_t>(first + band));
    }
}

void Picture::recolour(int x, int y, int w, int h, uint8_t from, uint8_t to) {
    for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(w_, x + w); ++xx) {
            uint8_t& p = px_[static_cast<size_t>(yy) * w_ + xx];
            if (p == from) p = to;
        }
}

void Picture::outline(uint8_t c) {
    // Neighbours are read from a copy; in px_ itself the outline just drawn would count as filled
    // and spread across the picture.
    const std::vector<uint8_t> before = px_;
    auto filled = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w_ && y < h_ && before[static_cast<size_t>(y) * w_ + x] != 0;
    };
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (!filled(x, y) && (filled(x - 1, y) || filled(x + 1, y) || filled(x, y - 1) || filled(x, y + 1)))
                px_[static_cast<size_t>(y) * w_ + x] = c;
}

void Picture::blit(const Picture& src, int x, int y, bool flipX, bool flipY) {
    for (int sy = 0; sy < src.h(); ++sy)
        for (int sx = 0; sx < src.w(); ++sx) {
            // The flip mirrors the place read, not the place written, so (x, y) stays the top-left
            // corner either way.
            const uint8_t p = src.get(flipX ? src.w() - 1 - sx : sx, flipY ? src.h() - 1 - sy : sy);
            if (p) set(x + sx, y + sy, p);
        }
}

void Picture::blitScaled(const Picture& src, int x, int y, int scale, bool flipX) {
    for (int sy = 0; sy < src.h(); ++sy)
        for (int sx = 0; sx < src.w(); ++sx) {
            const uint8_t p = src.get(flipX ? src.w() - 1 - sx : sx, sy);
            if (p) rect(x + sx * scale, y + sy * scale, scale, scale, p);
        }
}

void Picture::grid(const std::vector<std::string>& rows, const std::vector<std::pair<char, uint8_t>>& legend, int x,
                   int y, bool flipX) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        for (size_t i = 0; i < row.size(); ++i) {
            const char ch = row[i];
            if (ch == '.' || ch == ' ') continue;
            // The first pair with the character wins, and a character missing from the legend
            // draws nothing. Unlike in blit, a colour of 0 from the legend is written.
            for (const auto& [key, colour] : legend)
                if (key == ch) {
                    // Each row is mirrored within its own length, so rows of unequal length line
                    // up on the left after a flip too.
                    const int px = flipX ? static_cast<int>(row.size() - 1 - i) : static_cast<int>(i);
                    set(x + px, y + static_cast<int>(r), colour);
                    break;
                }
        }
    }
}

int hashed(int a, int b, int seed, int n) {
    // Unsigned arithmetic wraps, so negative inputs and large products are well defined, and the
    // remainder at the end is never negative.
    uint32_t h = static_cast<uint32_t>(a) * 0x9E3779B1u ^ static_cast<uint32_t>(b) * 0x85EBCA77u ^
                 static_cast<uint32_t>(seed) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return n <= 0 ? 0 : static_cast<int>(h % static_cast<uint32_t>(n));
}

}  // namespace film
