// The core beast's last moments: the drill's beam strikes it in a white
// flash, it thrashes with its eye wide open, then its tentacles sag, the
// glow of the core dies down and the great eye closes.
#include <cmath>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

struct Colours {
    int black, rock, flesh, sclera, pupil, glow, flash, crystal, rim;
};

// Tentacle: a tapering curve from the body out, bending by `curl`.
void tentacle(Picture& p, double x, double y, double angle, double length, double curl, int width, uint8_t c) {
    const int steps = 14;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double a = angle + curl * t * t;
        const int w = std::max(2, static_cast<int>(std::lround(width * (1.0 - 0.75 * t))));
        const double nx = x + std::cos(a) * length / steps, ny = y + std::sin(a) * length / steps;
        p.thickLine(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                    static_cast<int>(std::lround(nx)), static_cast<int>(std::lround(ny)), w, c);
        x = nx, y = ny;
    }
}

void background(Picture& p, const Colours& k, int glowLevel) {
    p.fill(static_cast<uint8_t>(k.black));
    p.rect(0, 0, 320, 184, static_cast<uint8_t>(k.rock));
    // Back wall arches.
    for (int band = 0; band < 3; ++band) {
        const int r = 150 - band * 34;
        p.ellipse(160, 184, r + 40, r, static_cast<uint8_t>(k.rock + 1 + band));
    }
    // The pit's glow under the beast, brightest in the middle.
    for (int i = 0; i < 4; ++i) {
        const int tone = glowLevel - 3 + i;
        if (tone < 0) continue;
        p.ellipse(160, 184, 150 - i * 34, 30 - i * 6, static_cast<uint8_t>(k.glow + tone));
    }
    // Crystals along the floor, lit by the glow.
    const int spikes[][3] = {{22, 40, 9}, {48, 26, 6}, {274, 44, 10}, {300, 28, 7}, {250, 20, 5}, {76, 18, 5}};
    for (const auto& s : spikes) {
        const int x = s[0], hgt = s[1], w = s[2];
        p.poly({{x - w, 184}, {x, 184 - hgt}, {x + w, 184}}, static_cast<uint8_t>(k.crystal));
        p.poly({{x - w / 3, 184}, {x, 184 - hgt}, {x + w, 184}}, static_cast<uint8_t>(k.crystal + 1));
        p.line(x, 184 - hgt + 2, x + w / 2, 184, static_cast<uint8_t>(k.crystal + 2));
    }
}

// The beast. `thrash` 0..1 how wild the tentacles are, `sag` 0..1 how far
// it has collapsed, `lid` 0..1 how far the eye is shut, `pupil` its width.
void beast(Picture& p, const Colours& k, int frame, double thrash, double sag, double lid, int pupil, int jitter) {
    Picture b = sprite(320, 184);
    const int cx = 160 + jitter, cy = 104 + static_cast<int>(sag * 44);
    const int rx = 74, ry = static_cast<int>(50 - sag * 14);
    // Tentacles behind the body.
    for (int i = 0; i < 8; ++i) {
        const double side = i < 4 ? -1.0 : 1.0;
        const int j = i % 4;
        const double base = side < 0 ? M_PI - 0.2 - j * 0.35 : 0.2 + j * 0.35;
        const double wave = std::sin(frame * 1.3 + i * 1.7) * 0.7 * thrash;
        const double droop = sag * (side < 0 ? -1.0 : 1.0) * (0.9 + j * 0.2);
        const double angle = base - side * 0.3 + wave + droop;
        const double sx = cx + std::cos(base) * rx * 0.85, sy = cy + std::sin(base) * ry * 0.4 - 8;
        tentacle(b, sx, sy, angle, 70 - j * 6 - sag * 10, side * (0.9 - thrash * 1.6 * std::sin(frame + i)), 14 - j,
                 static_cast<uint8_t>(k.flesh + 1 + (j & 1)));
    }
    // The hide loses its light as the beast dies.
    shadedEllipse(b, cx, cy, rx, ry, k.flesh, 5 - static_cast<int>(sag * 2));
    // Warts on the hide.
    const int warts[][2] = {{-44, -20}, {38, -28}, {-56, 8}, {52, 12}, {-20, -36}, {24, 30}};
    for (const auto& w : warts) b.disc(cx + w[0], cy + w[1] * ry / 50, 3, static_cast<uint8_t>(k.flesh + 1));
    // The eye: a white ball with an amber iris; the lids close over it.
    const int ex = cx, ey = cy - 4, erx = 30, ery = std::max(2, static_cast<int>(22 - sag * 4));
    b.ellipse(ex, ey, erx + 3, ery + 3, static_cast<uint8_t>(k.flesh));
    b.ellipse(ex, ey, erx, ery, static_cast<uint8_t>(k.sclera + 1));
    b.ellipse(ex + 3, ey + 3, erx - 4, ery - 4, static_cast<uint8_t>(k.sclera));
    b.disc(ex, ey, 14, static_cast<uint8_t>(k.sclera + 2));
    b.ellipse(ex, ey, pupil, 12, static_cast<uint8_t>(k.pupil));
    b.rect(ex - 8, ey - 9, 4, 3, static_cast<uint8_t>(k.sclera + 1));
    // The upper lid comes down over the ball, its edge curving down in the
    // middle, with a dark lash line.
    const int shut = static_cast<int>(std::lround(lid * (2 * ery + 6)));
    if (shut > 0) {
        for (int dx = -erx - 3; dx <= erx + 3; ++dx) {
            const double f = static_cast<double>(dx) / (erx + 3);
            const int column = static_cast<int>((ery + 3) * std::sqrt(std::max(0.0, 1.0 - f * f)));
            const int edge = ey - ery - 3 + shut + static_cast<int>(ery / 3.0 * (1.0 - f * f));
            for (int y = ey - column; y <= std::min(edge, ey + column); ++y)
                b.set(ex + dx, y, static_cast<uint8_t>(y == edge ? k.rim : k.flesh + 2));
        }
    }
    b.outline(static_cast<uint8_t>(k.rim));
    p.blit(b, 0, 0);
}

}  // namespace

film::Film coreBeastDie() {
    film::Palette pal(25);
    Colours k{};
    k.black = pal.add({8, 4, 14});
    k.rock = pal.ramp({{28, 16, 40}, {44, 26, 60}, {64, 42, 84}, {90, 60, 112}}, 4);
    k.flesh = pal.ramp({{60, 12, 48}, {100, 24, 72}, {144, 44, 92}, {184, 72, 112}, {224, 120, 144}}, 5);
    k.sclera = pal.ramp({{200, 184, 160}, {240, 232, 208}}, 2);
    pal.add({240, 160, 32});  // iris, k.sclera + 2
    k.pupil = pal.add({20, 8, 16});
    k.glow = pal.ramp({{96, 24, 8}, {168, 56, 16}, {224, 112, 24}, {248, 176, 48}}, 4);
    k.flash = pal.ramp({{248, 224, 192}, {255, 244, 224}, {255, 255, 255}}, 3);
    k.crystal = pal.ramp({{40, 88, 112}, {72, 144, 176}, {144, 216, 240}}, 3);
    k.rim = pal.add({36, 8, 28});
    film::Film f = makeFilm("fmvCorebeastdie", pal);

    const std::vector<int> hold = holds({{3, 3}, {12, 6}, {15, 9}, {5, 6}, {1, 21}});
    for (int i = 0; i < 36; ++i) {
        Picture p;
        if (i < 3) {
            // The beam strikes: everything white, the beast a pale shape.
            p.fill(static_cast<uint8_t>(k.flash + 2));
            p.ellipse(160, 104, 80 - i * 4, 54 - i * 3, static_cast<uint8_t>(k.flash + (i == 2 ? 0 : 1)));
            p.rect(148 + i * 3, 0, 24 - i * 6, 104, static_cast<uint8_t>(k.flash + 1));
        } else if (i < 15) {
            const int t = i - 3;
            background(p, k, 3);
            // The last of the beam, narrowing to nothing.
            const int beam = std::max(0, 10 - t * 3);
            if (beam > 0) p.rect(160 - beam, 0, 2 * beam, 60, static_cast<uint8_t>(k.glow + 3));
            beast(p, k, i, 1.0 - t / 16.0, 0.0, 0.0, std::max(2, 7 - t / 2), (i & 1) ? 2 : -2);
            // The wound on its crown glows.
            p.ellipse(160 + ((i & 1) ? 2 : -2), 58, 10 - t / 2, 4, static_cast<uint8_t>(k.glow + 2));
        } else if (i < 30) {
            const int t = i - 15;
            background(p, k, 3 - t / 4);
            beast(p, k, i, 0.25 * (1.0 - t / 15.0), t / 14.0, std::min(1.0, t / 18.0), 2, 0);
        } else {
            const int t = i - 30;
            background(p, k, t < 3 ? 0 : -1);
            beast(p, k, i, 0.0, 1.0, 1.0, 2, 0);
            // Embers drifting up out of the dark.
            for (int e = 0; e < 7; ++e) {
                const int x = 40 + film::hashed(e, 0, 31, 240);
                const int y = 170 - (film::hashed(e, 1, 31, 40) + t * 12) % 150;
                p.rect(x, y, 2, 2, static_cast<uint8_t>(k.glow + 1 + (e & 1)));
            }
        }
        f.add(p, hold[static_cast<size_t>(i)]);
    }
    f.flashFrames = {0, 1, 2};
    checkTiming(f, 36, 303);
    return f;
}

}  // namespace footage
