// The stolen ship climbs out of the lunar pen at night: searchlights sweep
// the sky, the siren pulses and the engines roar. Three frames that the
// player shows back and forth (0 1 2 1 0 ...), so every motion here is a
// swing: the beams sweep left to right and back, the ship bobs, the light
// pulses.
#include <cmath>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

struct Colours {
    int sky, skyN, star, planet, rock, wall, window, bar, beam, siren, hull, canopy, flame, dust, outline;
};

// A searchlight: a pale wedge from the tower top towards the angle.
void beam(Picture& p, int x, int y, double angle, const Colours& k) {
    const double len = 260, spread = 0.07;
    const Pt a{x, y};
    const Pt b{x + static_cast<int>(std::cos(angle - spread) * len), y + static_cast<int>(std::sin(angle - spread) * len)};
    const Pt c{x + static_cast<int>(std::cos(angle + spread) * len), y + static_cast<int>(std::sin(angle + spread) * len)};
    p.poly({a, b, c}, static_cast<uint8_t>(k.beam));
    const Pt d{x + static_cast<int>(std::cos(angle - spread / 3) * len),
               y + static_cast<int>(std::sin(angle - spread / 3) * len)};
    const Pt e{x + static_cast<int>(std::cos(angle + spread / 3) * len),
               y + static_cast<int>(std::sin(angle + spread / 3) * len)};
    p.poly({a, d, e}, static_cast<uint8_t>(k.beam + 1));
}

void tower(Picture& p, int x, int top, const Colours& k, int lamp) {
    p.rect(x - 7, top, 14, 184 - top, static_cast<uint8_t>(k.wall + 1));
    p.rect(x - 7, top, 3, 184 - top, static_cast<uint8_t>(k.wall + 3));
    p.rect(x + 5, top, 2, 184 - top, static_cast<uint8_t>(k.wall));
    p.rect(x - 10, top - 4, 20, 5, static_cast<uint8_t>(k.wall + 2));
    p.rect(x - 4, top - 9, 8, 5, static_cast<uint8_t>(k.beam + lamp));
}

// The ship from below and behind, climbing: a wedge with two engines.
void ship(Picture& p, int cx, int cy, int flame, const Colours& k) {
    Picture s = sprite(96, 80);
    const int x = 48, y = 30;
    // Flames under the engines, longer when they roar.
    for (const int side : {-1, 1}) {
        const int ex = x + side * 20;
        const int len = 18 + flame * 6;
        s.poly({{ex - 6, y + 14}, {ex + 6, y + 14}, {ex, y + 14 + len}}, static_cast<uint8_t>(k.flame + 3));
        s.poly({{ex - 4, y + 14}, {ex + 4, y + 14}, {ex, y + 10 + len * 2 / 3}}, static_cast<uint8_t>(k.flame + 2));
        s.poly({{ex - 2, y + 14}, {ex + 2, y + 14}, {ex, y + 10 + len / 3}}, static_cast<uint8_t>(k.flame));
    }
    // Wings and body.
    s.poly({{x - 40, y + 8}, {x - 6, y - 6}, {x + 6, y - 6}, {x + 40, y + 8}, {x + 30, y + 12}, {x - 30, y + 12}},
           static_cast<uint8_t>(k.hull + 1));
    s.poly({{x - 40, y + 8}, {x - 6, y - 6}, {x - 2, y + 2}, {x - 30, y + 12}}, static_cast<uint8_t>(k.hull + 3));
    s.ellipse(x, y, 12, 20, static_cast<uint8_t>(k.hull + 2));
    s.ellipse(x - 3, y - 4, 6, 12, static_cast<uint8_t>(k.hull + 4));
    s.ellipse(x, y - 10, 6, 7, static_cast<uint8_t>(k.canopy));
    s.ellipse(x - 1, y - 12, 3, 3, static_cast<uint8_t>(k.canopy + 2));
    for (const int side : {-1, 1}) {
        s.rect(x + side * 20 - 5, y + 2, 10, 13, static_cast<uint8_t>(k.hull));
        s.rect(x + side * 20 - 3, y + 12, 6, 2, static_cast<uint8_t>(k.flame + 1));
    }
    s.outline(static_cast<uint8_t>(k.outline));
    p.blit(s, cx - 48, cy - 30);
}

Picture frame(int phase, const Colours& k) {
    Picture p;
    p.vgradient(0, 140, k.sky, k.skyN);
    stars(p, 0, 0, 320, 110, 70, k.star, 4, 5);
    // The planet they are escaping to, low on the horizon.
    shadedEllipse(p, 252, 150, 90, 90, k.planet, 6);
    p.ellipse(236, 112, 30, 8, static_cast<uint8_t>(k.planet + 2));
    p.ellipse(270, 132, 40, 6, static_cast<uint8_t>(k.planet + 1));
    // Searchlights swing across the sky together, back and forth.
    const double swing[] = {-2.35, -1.9, -1.45};
    beam(p, 40, 92, swing[phase], k);
    beam(p, 286, 88, swing[2 - phase] - 0.35, k);
    // The pen: grey lunar rock with a lit wall and barred windows.
    std::vector<Pt> ridge = {{0, 184}, {0, 132}};
    for (int x = 0; x <= 320; x += 20) ridge.push_back({x, 128 + film::hashed(x, 0, 3, 10)});
    ridge.push_back({320, 184});
    p.poly(ridge, static_cast<uint8_t>(k.rock + 1));
    p.rect(24, 118, 272, 66, static_cast<uint8_t>(k.wall + 1));
    p.rect(24, 118, 272, 4, static_cast<uint8_t>(k.wall + 3));
    p.rect(24, 122, 272, 2, static_cast<uint8_t>(k.wall));
    for (int i = 0; i < 9; ++i) {
        const int wx = 40 + i * 30;
        if (i == 4) continue;  // the hangar's open roof
        p.rect(wx, 134, 14, 12, static_cast<uint8_t>(k.window + (i % 3 == 0 ? 0 : 1)));
        for (int b = 0; b < 3; ++b) p.rect(wx + 2 + b * 5, 134, 1, 12, static_cast<uint8_t>(k.bar));
        p.rect(wx, 156, 14, 12, static_cast<uint8_t>(k.window + 1));
        for (int b = 0; b < 3; ++b) p.rect(wx + 2 + b * 5, 156, 1, 12, static_cast<uint8_t>(k.bar));
    }
    // The hangar's open hatch, glowing from inside.
    p.rect(142, 118, 36, 66, static_cast<uint8_t>(k.window + 2));
    p.rect(140, 114, 6, 8, static_cast<uint8_t>(k.wall + 2));
    p.rect(174, 114, 6, 8, static_cast<uint8_t>(k.wall + 2));
    tower(p, 40, 96, k, 1);
    tower(p, 286, 92, k, 1);
    // The siren on the wall pulses.
    p.ellipse(160, 112, 8, 5, static_cast<uint8_t>(k.siren + phase));
    p.rect(152, 112, 17, 4, static_cast<uint8_t>(k.wall + 2));
    if (phase == 2) p.ellipse(160, 108, 14, 3, static_cast<uint8_t>(k.siren + 1));
    // Dust kicked up from the hatch by the engines.
    for (int i = 0; i < 6; ++i) {
        const int dx = (i - 3) * 18 + (i & 1 ? phase * 2 : -phase * 2);
        p.ellipse(160 + dx, 116 + (i % 2) * 2, 12 + phase, 4, static_cast<uint8_t>(k.dust + (i % 3)));
    }
    // The ship climbing, bobbing a little with the thrust.
    ship(p, 160, 62 - phase * 3, phase, k);
    return p;
}

}  // namespace

film::Film jailbreak() {
    film::Palette pal(87);
    Colours k{};
    k.outline = pal.add({16, 16, 28});
    k.star = pal.ramp({{64, 72, 104}, {120, 128, 160}, {184, 192, 216}, {248, 248, 255}}, 4);
    k.planet = pal.ramp({{24, 48, 72}, {40, 88, 104}, {64, 128, 120}, {104, 168, 136}, {152, 200, 160}, {200, 232, 192}}, 6);
    k.rock = pal.ramp({{40, 40, 52}, {64, 64, 76}, {96, 96, 104}}, 3);
    k.wall = pal.ramp({{56, 60, 72}, {84, 88, 100}, {112, 116, 128}, {148, 152, 160}}, 4);
    k.window = pal.ramp({{120, 96, 40}, {200, 160, 64}, {248, 216, 136}}, 3);
    k.bar = pal.add({28, 28, 36});
    k.beam = pal.ramp({{72, 80, 104}, {112, 120, 136}}, 2);
    k.siren = pal.ramp({{120, 16, 24}, {200, 40, 40}, {248, 96, 72}}, 3);
    k.hull = pal.ramp({{64, 72, 96}, {112, 128, 152}, {152, 168, 192}, {184, 200, 216}, {224, 232, 240}}, 5);
    k.canopy = pal.ramp({{32, 112, 152}, {80, 176, 208}, {192, 240, 248}}, 3);
    k.flame = pal.ramp({{255, 255, 224}, {255, 224, 96}, {248, 144, 40}, {200, 64, 32}}, 4);
    k.dust = pal.ramp({{104, 104, 112}, {132, 132, 140}, {160, 160, 164}}, 3);
    // The night sky from black at the top to a deep blue at the horizon.
    k.skyN = pal.left();
    k.sky = pal.ramp({{4, 4, 12}, {8, 10, 28}, {16, 24, 56}, {28, 40, 80}}, k.skyN);
    film::Film f = makeFilm("fmvJailbreak", pal);
    for (int phase = 0; phase < 3; ++phase) f.add(frame(phase, k), 12);
    checkTiming(f, 3, 39);
    return f;
}

}  // namespace footage
