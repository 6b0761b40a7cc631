// From the hill over the junkyard at dusk: the view closes in on the giant
// laser drill standing on the far ridge. Its lights come on one by one (the
// scene's first machine sound, update frame 100), its bit starts to turn and
// steam (the second, higher sound at 200), and it bores into the ground with
// its laser, throwing sparks.
#include <cmath>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

struct Colours {
    int sky, skyN, sun, hills, junk, near, metal, dark, window, beacon, bit, laser, steam, spark, outline;
};

// Maps world points to the screen for a view closing in on the rig.
struct Cam {
    double scale;
    double fx, fy;  // the world point kept at the screen's (160, 96)
    int x(double wx) const { return static_cast<int>(std::lround(160 + (wx - fx) * scale)); }
    int y(double wy) const { return static_cast<int>(std::lround(96 + (wy - fy) * scale)); }
    int r(double v) const { return std::max(1, static_cast<int>(std::lround(v * scale))); }
    Pt p(double wx, double wy) const { return {x(wx), y(wy)}; }
};

void rig(Picture& p, const Colours& k, const Cam& c, int lights, int spin, int bore, int frame) {
    // Legs of the derrick and its cross bracing.
    const double base = 120, top = 18;
    for (const double side : {-1.0, 1.0}) {
        p.poly({c.p(196 + side * 26, base), c.p(196 + side * 32, base), c.p(196 + side * 8, top), c.p(196 + side * 4, top)},
               static_cast<uint8_t>(k.metal + (side < 0 ? 2 : 1)));
    }
    for (int b = 0; b < 5; ++b) {
        const double y0 = top + 10 + b * 20, y1 = y0 + 20;
        const double w0 = 6 + (y0 - top) * 0.22, w1 = 6 + (y1 - top) * 0.22;
        p.thickLine(c.x(196 - w0), c.y(y0), c.x(196 + w1), c.y(y1), std::max(1, c.r(1.2)), static_cast<uint8_t>(k.metal));
        p.thickLine(c.x(196 + w0), c.y(y0), c.x(196 - w1), c.y(y1), std::max(1, c.r(1.2)), static_cast<uint8_t>(k.metal));
    }
    // The cab hung on the tower, with its windows.
    p.rect(c.x(176), c.y(40), c.r(40), c.r(22), static_cast<uint8_t>(k.metal + 3));
    p.rect(c.x(176), c.y(40), c.r(40), c.r(4), static_cast<uint8_t>(k.metal + 4));
    p.rect(c.x(176), c.y(58), c.r(40), c.r(4), static_cast<uint8_t>(k.dark + 1));
    for (int w = 0; w < 4; ++w)
        p.rect(c.x(180 + w * 9), c.y(46), c.r(6), c.r(7), static_cast<uint8_t>(k.window + (w < lights ? 1 + (w == 1) : 0)));
    // Beacons on top and on the arms.
    const double beacons[][2] = {{196, 12}, {170, 34}, {222, 34}};
    for (int b = 0; b < 3; ++b) {
        const bool on = lights >= 2 + b && (lights >= 6 || (frame + b) % 2 == 0);
        p.disc(c.x(beacons[b][0]), c.y(beacons[b][1]), c.r(2.2), static_cast<uint8_t>(k.beacon + (on ? 2 : 0)));
        if (on) p.ring(c.x(beacons[b][0]), c.y(beacons[b][1]), c.r(2.2), c.r(4), static_cast<uint8_t>(k.beacon + 1));
    }
    // The bit: a great cone, point down, striped; the stripes walk as it turns.
    const double bitTop = 64 + bore, bitTip = 112 + bore;
    p.poly({c.p(178, bitTop), c.p(214, bitTop), c.p(196, bitTip)}, static_cast<uint8_t>(k.bit + 1));
    p.poly({c.p(178, bitTop), c.p(190, bitTop), c.p(196, bitTip)}, static_cast<uint8_t>(k.bit + 3));
    for (int s = 0; s < 5; ++s) {
        const double t0 = ((s * 10 + spin * 3) % 50) / 50.0;
        const double ya = bitTop + (bitTip - bitTop) * t0, yb = std::min(bitTip, ya + 4);
        const double wa = 18 * (1 - t0), wb = 18 * (1 - (yb - bitTop) / (bitTip - bitTop));
        p.poly({c.p(196 - wa, ya), c.p(196 + wa, ya + 3), c.p(196 + wb, yb + 3), c.p(196 - wb, yb)},
               static_cast<uint8_t>(k.bit));
    }
    p.rect(c.x(180), c.y(bitTop - 6), c.r(32), c.r(6), static_cast<uint8_t>(k.dark));
}

}  // namespace

film::Film seeDrill() {
    film::Palette pal(60);
    Colours k{};
    k.outline = pal.add({16, 10, 20});
    k.sun = pal.ramp({{248, 160, 64}, {255, 208, 112}, {255, 240, 192}}, 3);
    k.hills = pal.ramp({{72, 44, 84}, {96, 60, 96}, {124, 80, 104}, {152, 104, 112}}, 4);
    k.junk = pal.ramp({{44, 28, 32}, {72, 44, 40}, {104, 60, 44}, {140, 84, 52}, {172, 112, 64}, {200, 148, 88}}, 6);
    k.near = pal.ramp({{14, 10, 18}, {24, 18, 28}, {36, 28, 40}}, 3);
    k.metal = pal.ramp({{40, 44, 60}, {64, 72, 92}, {92, 100, 120}, {124, 132, 148}, {164, 172, 184}}, 5);
    k.dark = pal.ramp({{20, 20, 28}, {32, 32, 44}}, 2);
    k.window = pal.ramp({{36, 36, 52}, {224, 184, 96}, {255, 236, 160}}, 3);
    k.beacon = pal.ramp({{80, 24, 28}, {200, 64, 48}, {255, 160, 128}}, 3);
    k.bit = pal.ramp({{60, 64, 76}, {120, 124, 136}, {168, 172, 180}, {208, 212, 216}}, 4);
    k.laser = pal.ramp({{200, 32, 40}, {255, 112, 80}, {255, 236, 208}}, 3);
    k.steam = pal.ramp({{156, 140, 156}, {196, 184, 192}, {228, 220, 224}}, 3);
    k.spark = pal.ramp({{255, 200, 96}, {255, 248, 208}}, 2);
    k.skyN = pal.left();
    k.sky = pal.ramp({{40, 28, 72}, {96, 52, 104}, {176, 84, 96}, {232, 128, 80}, {248, 176, 96}}, k.skyN);
    film::Film f = makeFilm("fmvSeeDrill", pal);

    const std::vector<int> hold = holds({{4, 18}, {6, 9}, {6, 12}, {2, 36}});
    for (int i = 0; i < 18; ++i) {
        Picture p;
        p.vgradient(0, 130, k.sky, k.skyN);
        // The sun going down behind the far ridge.
        p.disc(84, 118, 22, static_cast<uint8_t>(k.sun));
        p.disc(84, 118, 16, static_cast<uint8_t>(k.sun + 1));
        p.disc(82, 116, 9, static_cast<uint8_t>(k.sun + 2));
        // The view closes in on the rig over the first frames.
        const double zoom = i < 4 ? 1.0 + i * 0.08 : 1.24;
        const Cam cam{zoom, 196, 88};
        // Far ridges.
        for (int layer = 0; layer < 3; ++layer) {
            std::vector<Pt> ridge = {{0, 184}};
            for (int x = -20; x <= 340; x += 10) {
                const double wx = 196 + (x - 160) / (0.6 + 0.25 * layer);
                const double h = 108 + layer * 14 + std::sin(wx * 0.02 + layer * 2) * (8 - layer * 2);
                ridge.push_back({x, cam.y(h) + layer * 6});
            }
            ridge.push_back({320, 184});
            p.poly(ridge, static_cast<uint8_t>(k.hills + 3 - layer));
        }
        const int lights = i < 4 ? 0 : std::min(6, i - 3);
        const int spin = i < 10 ? 0 : (i - 9) * (i - 9);
        const int bore = i < 16 ? 0 : 6 + (i - 16) * 4;
        // The laser boring into the ground under the bit, and its glow.
        if (i >= 16) {
            p.ellipse(cam.x(196), cam.y(122), cam.r(30), cam.r(6), static_cast<uint8_t>(k.laser));
            p.ellipse(cam.x(196), cam.y(122), cam.r(16), cam.r(3), static_cast<uint8_t>(k.laser + 1));
        }
        rig(p, k, cam, lights, spin, bore, i);
        if (i >= 16) {
            p.rect(cam.x(194), cam.y(112 + bore), cam.r(4), cam.y(122) - cam.y(112 + bore), static_cast<uint8_t>(k.laser + 2));
            for (int s = 0; s < 14; ++s) {
                const double a = -M_PI * (0.1 + 0.8 * film::hashed(s, i, 3, 100) / 100.0);
                const int d = 8 + film::hashed(s, i, 4, 30);
                p.rect(cam.x(196) + static_cast<int>(std::cos(a) * d), cam.y(120) + static_cast<int>(std::sin(a) * d), 2, 2,
                       static_cast<uint8_t>(k.spark + (s & 1)));
            }
        }
        // Steam from the cab once the bit turns.
        if (i >= 10)
            for (int s = 0; s < 4; ++s) {
                const int age = (i - 10) + s * 2;
                p.disc(cam.x(222 + age * 2), cam.y(38 - age * 3), cam.r(3 + age * 0.6), static_cast<uint8_t>(k.steam + s % 3));
            }
        // Junk heaps in the valley, then our hill in front.
        for (int h = 0; h < 7; ++h) {
            const int hx = h * 52 - 10 + film::hashed(h, 0, 5, 20), hw = 30 + film::hashed(h, 1, 5, 24);
            const int hy = 150 + film::hashed(h, 2, 5, 10);
            p.poly({{hx - hw, 184}, {hx - hw / 3, hy}, {hx + hw / 4, hy - 6}, {hx + hw, 184}}, static_cast<uint8_t>(k.junk + 1 + h % 3));
            p.poly({{hx - hw / 3, hy}, {hx + hw / 4, hy - 6}, {hx + 4, hy + 10}}, static_cast<uint8_t>(k.junk + 4));
            p.rect(hx - 6, hy + 4, 10, 3, static_cast<uint8_t>(k.junk));
        }
        std::vector<Pt> hill = {{0, 184}, {0, 160}, {60, 166}, {130, 176}, {200, 180}, {320, 178}, {320, 184}};
        p.poly(hill, static_cast<uint8_t>(k.near + 1));
        p.disc(34, 160, 7, static_cast<uint8_t>(k.near));  // an old tyre
        p.disc(34, 160, 3, static_cast<uint8_t>(k.near + 2));
        p.thickLine(70, 166, 96, 150, 3, static_cast<uint8_t>(k.near + 2));  // a bent pipe
        f.add(p, hold[static_cast<size_t>(i)]);
    }
    checkTiming(f, 18, 288);
    return f;
}

}  // namespace footage
