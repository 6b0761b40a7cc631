// The bears' ship drops out of warp right in front of us: space tears open
// in a ring of light with a boom (the scene's sound and rumble at update
// frame 18, our frame 2), the great bear-headed cruiser slides out of it,
// the rift closes behind it, its eye lights come on and it looms closer.
#include <cmath>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

struct Colours {
    int space, spaceN, star, nebula, rift, hull, hullDark, ears, eyes, muzzle, trim, window, engine, ours, outline;
};

// The cruiser, front on: a round hull with two round ear turrets, a snout
// with a nose cannon and two eye windows; `scale` is its size in 1/64.
void cruiser(Picture& p, const Colours& k, int cx, int cy, int scale, int eyes, int frame) {
    auto S = [scale](int v) { return v * scale / 64; };
    Picture s = sprite(320, 184);
    // Ear turrets.
    for (const int side : {-1, 1}) {
        s.disc(cx + side * S(52), cy - S(46), S(24), static_cast<uint8_t>(k.ears + 1));
        s.disc(cx + side * S(52) - S(4), cy - S(50), S(16), static_cast<uint8_t>(k.ears + 2));
        s.disc(cx + side * S(52), cy - S(46), S(10), static_cast<uint8_t>(k.hullDark));
        s.rect(cx + side * S(52) - S(2), cy - S(76), std::max(1, S(4)), S(20), static_cast<uint8_t>(k.trim));
    }
    shadedEllipse(s, cx, cy, S(78), S(62), k.hull, 5);
    // Armour bands.
    s.rect(cx - S(70), cy + S(14), S(140), std::max(1, S(4)), static_cast<uint8_t>(k.trim));
    s.rect(cx - S(60), cy - S(36), S(120), std::max(1, S(3)), static_cast<uint8_t>(k.hullDark + 1));
    // The snout and its nose cannon.
    s.ellipse(cx, cy + S(22), S(36), S(24), static_cast<uint8_t>(k.muzzle + 1));
    s.ellipse(cx - S(6), cy + S(16), S(22), S(12), static_cast<uint8_t>(k.muzzle + 2));
    s.ellipse(cx, cy + S(10), S(12), S(8), static_cast<uint8_t>(k.hullDark));
    s.disc(cx, cy + S(10), S(4), static_cast<uint8_t>(k.engine + (frame % 2)));
    // Eye windows: dark, then lit red.
    for (const int side : {-1, 1}) {
        s.ellipse(cx + side * S(30), cy - S(12), S(12), S(9), static_cast<uint8_t>(k.hullDark));
        if (eyes > 0) {
            s.ellipse(cx + side * S(30), cy - S(12), S(10), S(7), static_cast<uint8_t>(k.eyes + std::min(2, eyes - 1)));
            s.ellipse(cx + side * S(30) - S(3), cy - S(14), S(3), S(2), static_cast<uint8_t>(k.eyes + 3));
        }
    }
    // Rows of little windows along the lower hull.
    for (int w = 0; w < 9; ++w)
        s.rect(cx - S(56) + S(w * 14), cy + S(40), std::max(1, S(5)), std::max(1, S(3)),
               static_cast<uint8_t>(k.window + ((w + frame / 3) % 4 == 0)));
    s.outline(static_cast<uint8_t>(k.outline));
    p.blit(s, 0, 0);
}

void ourShip(Picture& p, const Colours& k, int x, int y, int frame) {
    // Seen from behind, small, in the lower right: engines glowing.
    Picture s = sprite(60, 36);
    s.poly({{4, 22}, {30, 10}, {56, 22}, {44, 28}, {16, 28}}, static_cast<uint8_t>(k.ours + 1));
    s.poly({{4, 22}, {30, 10}, {30, 22}}, static_cast<uint8_t>(k.ours + 2));
    s.ellipse(30, 18, 8, 6, static_cast<uint8_t>(k.ours));
    s.ellipse(30, 16, 4, 3, static_cast<uint8_t>(k.window + 1));
    for (const int ex : {20, 40}) {
        s.disc(ex, 27, 4, static_cast<uint8_t>(k.hullDark));
        s.disc(ex, 27, 2 + (frame % 2), static_cast<uint8_t>(k.engine + 1));
    }
    s.outline(static_cast<uint8_t>(k.outline));
    p.blit(s, x, y);
}

}  // namespace

film::Film bearshipAppear() {
    film::Palette pal(141);
    Colours k{};
    k.outline = pal.add({12, 8, 12});
    k.star = pal.ramp({{80, 80, 112}, {136, 136, 168}, {192, 192, 224}, {248, 248, 255}}, 4);
    k.nebula = pal.ramp({{40, 16, 56}, {64, 24, 72}, {88, 36, 88}, {112, 52, 104}}, 4);
    k.rift = pal.ramp({{96, 200, 255}, {168, 232, 255}, {232, 248, 255}, {255, 255, 255}}, 4);
    k.hull = pal.ramp({{64, 36, 24}, {96, 56, 36}, {128, 80, 48}, {160, 104, 64}, {192, 136, 88}}, 5);
    k.hullDark = pal.ramp({{28, 16, 12}, {48, 28, 20}}, 2);
    k.ears = pal.ramp({{72, 40, 28}, {112, 68, 44}, {144, 92, 60}}, 3);
    k.eyes = pal.ramp({{96, 16, 16}, {176, 32, 32}, {240, 64, 48}, {255, 200, 176}}, 4);
    k.muzzle = pal.ramp({{152, 120, 88}, {192, 160, 120}, {224, 200, 160}}, 3);
    k.trim = pal.add({200, 168, 72});
    k.window = pal.ramp({{200, 176, 96}, {255, 240, 176}}, 2);
    k.engine = pal.ramp({{255, 176, 96}, {120, 220, 255}}, 2);
    k.ours = pal.ramp({{120, 136, 168}, {176, 192, 216}, {224, 232, 244}}, 3);
    k.spaceN = pal.left();
    k.space = pal.ramp({{2, 2, 10}, {8, 6, 24}, {14, 12, 40}, {24, 18, 56}}, k.spaceN);
    film::Film f = makeFilm("fmvBearshipAppear", pal);

    for (int i = 0; i < 45; ++i) {
        Picture p;
        p.vgradient(0, 183, k.space, k.spaceN);
        // A violet nebula drifting across the back.
        for (int n = 0; n < 4; ++n)
            p.ellipse(60 + n * 70 - i, 40 + n * 25, 60 - n * 8, 20, static_cast<uint8_t>(k.nebula + n));
        stars(p, 0, 0, 320, 184, 90, k.star, 4, 9, i);
        // The rift: a ring of light opening (frames 1-8), shrinking away
        // behind the ship once it is through (to frame 20).
        int ring = 0;
        if (i >= 1 && i <= 8) ring = 12 + (i - 1) * 12;
        if (i > 8 && i <= 20) ring = std::max(0, 96 - (i - 8) * 8);
        if (ring > 0) {
            p.ellipse(160, 80, ring + 8, ring / 2 + 6, static_cast<uint8_t>(k.rift));
            p.ellipse(160, 80, ring + 3, ring / 2 + 2, static_cast<uint8_t>(k.rift + 1));
            p.ellipse(160, 80, ring, ring / 2, static_cast<uint8_t>(k.space + k.spaceN / 2));
            // Streaks of light pulled inwards.
            for (int s = 0; s < 12; ++s) {
                const double a = s * 0.5236 + i * 0.2;
                p.line(160 + static_cast<int>(std::cos(a) * (ring + 10)), 80 + static_cast<int>(std::sin(a) * (ring / 2 + 8)),
                       160 + static_cast<int>(std::cos(a) * (ring + 30)), 80 + static_cast<int>(std::sin(a) * (ring / 2 + 18)),
                       static_cast<uint8_t>(k.rift + 2));
            }
        }
        // The cruiser slides out of the rift and then looms closer.
        if (i >= 4) {
            const int scale = i < 12 ? ease(8, 52, i - 4, 8) : std::min(76, 52 + (i - 12));
            const int eyes = i < 22 ? 0 : std::min(3, (i - 21) / 2 + 1);
            cruiser(p, k, 160, 80 + (i >= 12 ? (i - 12) / 3 : 0), scale, eyes, i);
        }
        ourShip(p, k, 226 + (i % 2), 136, i);
        f.add(p, 2);
    }
    checkTiming(f, 45, 135);
    return f;
}

}  // namespace footage
