// The laser drill arrives: in the humming core chamber the floor shakes and
// cracks open with a hot glow, the spinning bit bursts up through it in a
// spray of rock, the whole machine heaves itself up on its pistons, and
// Planck pops out of the cockpit hatch with a triumphant wave.
#include <cmath>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

struct Colours {
    int glow, glowN, wall, pipe, floor, crack, rock, dust, bit, body, stripe, piston, glass, skin, hair, specs, coat,
        spark, light, outline;
};

// The chamber behind everything: a deep shaft glowing teal at its heart,
// ringed by wall panels and pipes.
Picture chamber(const Colours& k, int shake) {
    Picture p;
    // The glow of the shaft: a line of the long ramp per row, brightest at
    // the core's height, dark above and below.
    for (int y = 0; y < 140; ++y) {
        const double t = 1.0 - std::abs(y - 70) / 80.0;
        p.rect(0, y, 320, 1, static_cast<uint8_t>(k.glow + static_cast<int>(t * t * (k.glowN - 1))));
    }
    // The core itself, a soft disc of the brightest tones.
    p.ellipse(160 + shake, 70, 40, 30, static_cast<uint8_t>(k.glow + k.glowN - 6));
    p.ellipse(160 + shake, 70, 24, 18, static_cast<uint8_t>(k.glow + k.glowN - 3));
    p.ellipse(160 + shake, 70, 10, 8, static_cast<uint8_t>(k.glow + k.glowN - 1));
    // Wall panels at both sides, leaning in.
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j < 6; ++j) {
            const int x0 = side ? 248 + j * 12 : 0 + j * 12;
            const int tone = side ? j : 5 - j;
            p.rect(x0 + shake, 0, 12, 140, static_cast<uint8_t>(k.wall + tone));
            p.rect(x0 + shake, 20 + j * 4, 12, 2, static_cast<uint8_t>(k.wall + tone + 2));
        }
    // Pipes along the walls.
    for (int j = 0; j < 4; ++j) {
        p.rect(14 + j * 14 + shake, 0, 6, 140, static_cast<uint8_t>(k.pipe + j % 3));
        p.rect(14 + j * 14 + shake, 0, 2, 140, static_cast<uint8_t>(k.pipe + 3));
        p.rect(260 + j * 14 + shake, 0, 6, 140, static_cast<uint8_t>(k.pipe + j % 3));
        p.rect(260 + j * 14 + shake, 0, 2, 140, static_cast<uint8_t>(k.pipe + 3));
    }
    // The floor.
    p.rect(0, 134 + shake / 2, 320, 50, static_cast<uint8_t>(k.floor + 2));
    p.rect(0, 134 + shake / 2, 320, 3, static_cast<uint8_t>(k.floor + 4));
    for (int x = 0; x < 320; x += 32) p.rect(x + shake, 137, 1, 47, static_cast<uint8_t>(k.floor));
    p.rect(0, 160, 320, 1, static_cast<uint8_t>(k.floor + 1));
    return p;
}

// The drill machine, its bit tip at (x, tipY): the bit, then the body with
// pistons and a cockpit, risen `rise` pixels of its body above the floor.
void drill(Picture& p, const Colours& k, int x, int tipY, int spin, int hatch, int planck, int frame) {
    Picture s = sprite(320, 400);
    const int ox = 160, oy = 0;  // tip at (160, 0) of this picture
    // Bit: a long cone pointing up with a turning spiral.
    const int bitLen = 110;
    for (int y = 0; y < bitLen; ++y) {
        const int half = 2 + y * 34 / bitLen;
        for (int dx = -half; dx <= half; ++dx) {
            const double u = (dx + half) / (2.0 * half + 1);
            int tone = u < 0.25 ? 3 : u < 0.5 ? 2 : u < 0.8 ? 1 : 0;
            if (((y + spin * 3 - static_cast<int>(u * 12)) / 5) % 3 == 0) tone = std::max(0, tone - 1) + 5;
            s.set(ox + dx, oy + y, static_cast<uint8_t>(k.bit + std::min(9, tone)));
        }
    }
    // Collar.
    s.rect(ox - 42, oy + bitLen, 84, 12, static_cast<uint8_t>(k.piston + 2));
    s.rect(ox - 42, oy + bitLen, 84, 3, static_cast<uint8_t>(k.piston + 4));
    // Body: a big yellow housing with hazard stripes, pistons at its sides.
    const int by = oy + bitLen + 12;
    s.rect(ox - 70, by, 140, 90, static_cast<uint8_t>(k.body + 2));
    s.rect(ox - 70, by, 24, 90, static_cast<uint8_t>(k.body + 4));
    s.rect(ox + 52, by, 18, 90, static_cast<uint8_t>(k.body));
    for (int st = 0; st < 10; ++st)
        s.poly({{ox - 70 + st * 16, by + 78}, {ox - 62 + st * 16, by + 78}, {ox - 70 + st * 16 + 12, by + 90},
                {ox - 70 + st * 16 + 4, by + 90}}, static_cast<uint8_t>(k.stripe));
    for (const int side : {-1, 1}) {
        const int px = ox + side * 86;
        s.rect(px - 8, by + 10, 16, 80, static_cast<uint8_t>(k.piston + 1));
        s.rect(px - 8, by + 10, 5, 80, static_cast<uint8_t>(k.piston + 3));
        s.rect(px - 5, by - 6, 10, 18, static_cast<uint8_t>(k.piston + 4));
        s.thickLine(px, by + 20, ox + side * 60, by + 4, 4, static_cast<uint8_t>(k.piston));
    }
    // Lights along the housing: blinking while it climbs.
    for (int l = 0; l < 5; ++l)
        s.disc(ox - 48 + l * 24, by + 14, 3, static_cast<uint8_t>(k.light + ((frame / 2 + l) % 3 == 0 ? 3 : 1)));
    // Cockpit dome on the front, the hatch lifting open.
    s.ellipse(ox, by + 46, 30, 22, static_cast<uint8_t>(k.piston + 1));
    s.ellipse(ox, by + 46, 26, 18, static_cast<uint8_t>(k.glass + 1));
    s.ellipse(ox - 8, by + 38, 10, 6, static_cast<uint8_t>(k.glass + 3));
    if (hatch > 0) s.ellipse(ox, by + 46 - hatch * 2, 26, 8, static_cast<uint8_t>(k.glass));
    // Planck, rising out of the hatch: round head, wild hair, glasses, a
    // big nose and moustache, and a white coat; an arm waving.
    if (planck > 0) {
        const int hy = by + 40 - planck;
        s.rect(ox - 14, hy + 10, 28, planck, static_cast<uint8_t>(k.coat + 2));
        s.rect(ox - 14, hy + 10, 6, planck, static_cast<uint8_t>(k.coat + 3));
        s.disc(ox, hy, 12, static_cast<uint8_t>(k.skin + 1));
        s.disc(ox - 3, hy - 3, 6, static_cast<uint8_t>(k.skin + 2));
        for (int h = 0; h < 6; ++h) s.disc(ox - 14 + h * 6, hy - 10 - (h % 2) * 3, 4, static_cast<uint8_t>(k.hair + h % 3));
        s.disc(ox - 5, hy - 1, 4, static_cast<uint8_t>(k.specs + 1));
        s.disc(ox + 6, hy - 1, 4, static_cast<uint8_t>(k.specs + 1));
        s.disc(ox - 5, hy - 1, 2, static_cast<uint8_t>(k.specs + 2));
        s.disc(ox + 6, hy - 1, 2, static_cast<uint8_t>(k.specs + 2));
        s.disc(ox + 1, hy + 4, 3, static_cast<uint8_t>(k.skin));
        s.rect(ox - 6, hy + 7, 14, 3, static_cast<uint8_t>(k.hair));
        if (planck > 20) {
            const int wave = (frame / 2) % 2 ? 6 : 0;
            s.thickLine(ox + 12, hy + 14, ox + 26, hy - 4 - wave, 4, static_cast<uint8_t>(k.coat + 2));
            s.disc(ox + 27, hy - 6 - wave, 4, static_cast<uint8_t>(k.skin + 1));
        }
    }
    s.outline(static_cast<uint8_t>(k.outline));
    p.blit(s, x - ox, tipY - oy);
}

}  // namespace

film::Film drillAppears() {
    film::Palette pal(221);
    Colours k{};
    k.outline = pal.add({12, 12, 20});
    k.wall = pal.ramp({{24, 32, 40}, {36, 48, 56}, {52, 64, 72}, {68, 84, 92}, {88, 104, 112}, {108, 124, 132},
                       {132, 148, 152}, {156, 172, 172}}, 8);
    k.pipe = pal.ramp({{48, 40, 44}, {80, 64, 64}, {112, 88, 80}, {152, 120, 104}}, 4);
    k.floor = pal.ramp({{32, 36, 44}, {48, 52, 60}, {64, 68, 76}, {84, 88, 96}, {112, 116, 124}}, 5);
    k.crack = pal.ramp({{120, 32, 16}, {200, 72, 24}, {248, 136, 40}, {255, 208, 96}, {255, 248, 200}}, 5);
    k.rock = pal.ramp({{40, 36, 40}, {64, 56, 60}, {92, 80, 80}, {124, 108, 100}, {160, 140, 124}}, 5);
    k.dust = pal.ramp({{96, 92, 96}, {124, 120, 120}, {152, 148, 144}, {184, 180, 172}}, 4);
    k.bit = pal.ramp({{56, 60, 72}, {96, 100, 112}, {148, 152, 164}, {200, 204, 212}, {240, 244, 248}}, 5);
    pal.ramp({{40, 40, 52}, {72, 72, 84}, {104, 104, 116}, {144, 144, 152}, {176, 176, 184}}, 5);  // the spiral's groove
    k.body = pal.ramp({{120, 84, 16}, {176, 128, 24}, {224, 176, 40}, {248, 208, 80}, {255, 232, 136}}, 5);
    k.stripe = pal.add({32, 28, 32});
    k.piston = pal.ramp({{64, 68, 80}, {100, 104, 116}, {140, 144, 156}, {184, 188, 196}, {224, 228, 232}}, 5);
    k.glass = pal.ramp({{24, 64, 96}, {40, 104, 144}, {88, 160, 200}, {200, 240, 255}}, 4);
    k.skin = pal.ramp({{184, 136, 104}, {232, 200, 160}, {248, 228, 200}}, 3);
    k.hair = pal.ramp({{200, 200, 208}, {232, 232, 240}, {168, 168, 184}}, 3);
    k.specs = pal.ramp({{40, 40, 48}, {64, 64, 80}, {200, 232, 255}}, 3);
    k.coat = pal.ramp({{160, 168, 184}, {200, 208, 220}, {232, 232, 240}, {255, 255, 255}}, 4);
    k.spark = pal.ramp({{255, 224, 128}, {255, 255, 224}}, 2);
    k.light = pal.ramp({{80, 24, 24}, {160, 40, 40}, {232, 72, 56}, {255, 176, 144}}, 4);
    k.glowN = pal.left();
    k.glow = pal.ramp({{8, 16, 24}, {12, 40, 52}, {16, 72, 80}, {40, 128, 120}, {120, 208, 184}}, k.glowN);
    film::Film f = makeFilm("fmvAppear", pal);

    const std::vector<int> hold = holds({{16, 2}, {64, 1}, {32, 2}});
    for (int i = 0; i < 112; ++i) {
        const int shake = i < 16 ? ((i & 1) ? (i / 4) : -(i / 4)) : (i < 80 ? ((i & 1) ? 3 : -3) : 0);
        Picture p = chamber(k, shake);
        // The floor cracks: hot lines spreading from the middle.
        const int reach = i < 16 ? i * 6 : 110;
        if (i >= 4 && i < 80)
            for (int c = 0; c < 6; ++c) {
                const int dir = c % 2 ? 1 : -1;
                int x = 160, y = 150;
                for (int seg = 0; seg < 6 && std::abs(x - 160) < reach; ++seg) {
                    const int nx = x + dir * (12 + film::hashed(c, seg, 2, 10)), ny = 140 + film::hashed(c, seg, 3, 40);
                    p.thickLine(x, y, nx, ny, 2, static_cast<uint8_t>(k.crack + 2 + (i % 3 == 0)));
                    x = nx, y = ny;
                }
            }
        int tipY = 200, planck = 0, hatch = 0;
        if (i >= 16) tipY = ease(150, -20, i - 16, 31);  // the bit bursts up, then the body
        if (i >= 48) tipY = ease(-20, -82, i - 48, 31);
        if (i >= 80) tipY = -82 + static_cast<int>(std::sin((i - 80) * 0.5) * 2);
        if (i >= 84) hatch = std::min(10, (i - 84) * 2);
        if (i >= 88) planck = std::min(30, (i - 88) * 4);
        const int spin = i < 80 ? i : 80;
        if (i >= 16) {
            // The hole's glow and the machine in it.
            p.ellipse(160, 150, 70, 12, static_cast<uint8_t>(k.crack + 1));
            p.ellipse(160, 150, 50, 8, static_cast<uint8_t>(k.crack + 3));
            drill(p, k, 160, tipY, spin, hatch, planck, i);
            // The hole's near lip in front of the machine.
            p.rect(0, 158, 320, 26, static_cast<uint8_t>(k.floor + 2));
            p.ellipse(160, 158, 84, 6, static_cast<uint8_t>(k.floor + 1));
        }
        // Rock and dust: thrown up as the bit breaks through, falling back.
        if (i >= 16 && i < 70)
            for (int r = 0; r < 16; ++r) {
                const int t = i - 16;
                const double vx = (film::hashed(r, 0, 11, 100) - 50) / 8.0, vy = -10 - film::hashed(r, 1, 11, 8);
                const int rx = 160 + static_cast<int>(vx * t), ry = 150 + static_cast<int>(vy * t + 0.5 * t * t);
                if (ry > 184) continue;
                const int size = 2 + film::hashed(r, 2, 11, 5);
                p.rect(rx, ry, size, size, static_cast<uint8_t>(k.rock + 1 + r % 4));
                p.rect(rx, ry, size, 1, static_cast<uint8_t>(k.rock + 4));
            }
        if (i >= 14 && i < 96)
            for (int d = 0; d < 8; ++d) {
                const int age = (i - 14 + d * 5) % 40;
                const int dx = (d % 2 ? 1 : -1) * (30 + age * 3), dy = -age;
                p.disc(160 + dx, 150 + dy, 6 + age / 3, static_cast<uint8_t>(k.dust + std::min(3, age / 10)));
            }
        // Sparks from the spinning bit while it climbs.
        if (i >= 16 && i < 80)
            for (int s = 0; s < 6; ++s)
                p.rect(160 + film::hashed(s, i, 5, 120) - 60, std::max(0, tipY) + film::hashed(s, i, 6, 80), 2, 2,
                       static_cast<uint8_t>(k.spark + (s & 1)));
        f.add(p, hold[static_cast<size_t>(i)]);
    }
    checkTiming(f, 112, 272);
    return f;
}

}  // namespace footage
