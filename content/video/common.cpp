/*
 * Helpers the scenes call at different stages of building a film. One expands hold schedules, one
 * refuses a palette that isn't full before any frame is drawn, and one checks the finished timing.
 * The rest paint star fields and shaded bodies into a picture or work out in-between positions,
 * and keep no state between calls.
 */
#include "common.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace footage {

std::vector<int> holds(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (const auto& [frames, hold] : runs) out.insert(out.end(), static_cast<size_t>(frames), hold);
    return out;
}

// Each frame counts one blank on top of its hold, so the sum starts at the frame count: 45 frames
// held 2 give 45 + 90 = 135.
void checkTiming(const film::Film& f, int frames, int totalBlanks) {
    const int got = static_cast<int>(f.frames.size());
    const int total = std::accumulate(f.holds.begin(), f.holds.end(), got);
    if (got != frames || total != totalBlanks)
        throw std::logic_error(f.name + ": " + std::to_string(got) + " frames in " + std::to_string(total) +
                               " vertical blanks; the scene is timed for " + std::to_string(frames) + " in " +
                               std::to_string(totalBlanks));
}

film::Film makeFilm(const std::string& name, const film::Palette& pal) {
    if (pal.left() != 0)
        throw std::logic_error(name + ": the palette has " + std::to_string(pal.size() - pal.left()) + " of its " +
                               std::to_string(pal.size()) + " colours");
    film::Film f;
    f.name = name;
    f.palette = pal.colours();
    return f;
}

void stars(Picture& p, int x, int y, int w, int h, int count, int first, int n, int seed, int shift) {
    for (int i = 0; i < count; ++i) {
        const int sx = film::hashed(i, 1, seed, w);
        const int sy = film::hashed(i, 2, seed, h);
        // Dim stars are common, bright ones rare.
        const int r = film::hashed(i, 3, seed, n * n);
        // The square root skews the odds: with n = 4, r = 0 gives tone 3, 1-3 give 2, 4-8 give 1
        // and 9-15 give 0.
        const int tone = n - 1 - static_cast<int>(std::sqrt(static_cast<double>(r)));
        // The second modulo is needed because % keeps the sign: 5 - 10 in width 320 gives -5, then
        // 315.
        const int px = x + ((sx - shift) % w + w) % w;
        p.set(px, y + sy, static_cast<uint8_t>(first + tone));
        if (tone == n - 1 && film::hashed(i, 4, seed, 3) == 0) {
            // A few bright ones get a small cross.
            const auto c = static_cast<uint8_t>(first + n - 2);
            p.set(px - 1, y + sy, c);
            p.set(px + 1, y + sy, c);
            p.set(px, y + sy - 1, c);
            p.set(px, y + sy + 1, c);
        }
    }
}

void shadedEllipse(Picture& p, int cx, int cy, int rx, int ry, int first, int n) {
    if (rx <= 0 || ry <= 0) return;
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) {
            // The extra half pixel keeps the outermost pixels on each axis inside the d2 limit.
            const double nx = dx / (rx + 0.5), ny = dy / (ry + 0.5);
            const double d2 = nx * nx + ny * ny;
            if (d2 > 1.0) continue;
            // Height of a unit sphere at this point, so (nx, ny, nz) serves as its surface normal.
            const double nz = std::sqrt(1.0 - d2);
            // Light from the upper left, a little in front.
            const double light = (-0.55 * nx - 0.6 * ny + 0.58 * nz);
            int tone = static_cast<int>(std::floor((light + 0.35) / 1.3 * n));
            if (d2 > 0.86) tone = std::min(tone, 0);  // the rim
            // Must follow the rim step, which can leave a negative tone.
            tone = std::max(0, std::min(n - 1, tone));
            p.set(cx + dx, cy + dy, static_cast<uint8_t>(first + tone));
        }
}

int ease(int a, int b, int t, int n) {
    if (n <= 0) return b;
    // Clamping lets callers run t past n and stay at b.
    const double x = std::max(0.0, std::min(1.0, static_cast<double>(t) / n));
    const double e = x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2;
    return static_cast<int>(std::lround(a + (b - a) * e));
}

int lerp(int a, int b, int t, int n) {
    if (n <= 0) return b;
    // Unlike ease, t isn't clamped: 0 to 10 at step 6 of 4 gives 15.
    return a + static_cast<int>(std::lround(static_cast<double>(b - a) * t / n));
}

}  // namespace footage
