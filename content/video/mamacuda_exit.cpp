// Mamacuda escapes in her submarine: it glides in from the left with her
// laughing in the porthole, cruises, opens up and shoots off to the right
// in a stream of bubbles. The water itself is left clear (colour 0): the
// scene draws a drifting water pattern behind the video that shows there.
#include <cmath>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

struct Colours {
    int water, hull, trim, glass, skin, hat, eye, prop, bubble, kelp, rock, sand, outline, haze;
};

// The submarine, facing right, 150 x 64, with Mamacuda in its porthole.
Picture submarine(const Colours& k, int frame, int mood) {
    Picture s = sprite(150, 64);
    // Tail fins and the propeller behind them.
    s.poly({{18, 30}, {2, 12}, {10, 12}, {30, 28}}, static_cast<uint8_t>(k.hull + 1));
    s.poly({{18, 34}, {2, 52}, {10, 52}, {30, 36}}, static_cast<uint8_t>(k.hull));
    const int blade = frame % 3;
    s.rect(0, 22 + blade * 4, 6, 5, static_cast<uint8_t>(k.prop + (blade & 1)));
    s.rect(0, 40 - blade * 4, 6, 5, static_cast<uint8_t>(k.prop + 1 - (blade & 1)));
    s.rect(6, 29, 8, 6, static_cast<uint8_t>(k.trim));
    // A long barracuda body with a toothy grin at the nose.
    shadedEllipse(s, 76, 32, 64, 20, k.hull, 5);
    s.poly({{124, 24}, {148, 32}, {124, 40}}, static_cast<uint8_t>(k.hull + 2));
    s.poly({{124, 33}, {148, 32}, {124, 40}}, static_cast<uint8_t>(k.hull + 1));
    for (int t = 0; t < 5; ++t) s.poly({{126 + t * 4, 33}, {128 + t * 4, 36}, {130 + t * 4, 33}}, static_cast<uint8_t>(k.eye));
    // Dorsal fin and a brass stripe.
    s.poly({{60, 14}, {86, 2}, {96, 4}, {84, 14}}, static_cast<uint8_t>(k.hull + 3));
    s.rect(30, 38, 94, 3, static_cast<uint8_t>(k.trim + 1));
    s.rect(30, 38, 94, 1, static_cast<uint8_t>(k.trim + 2));
    // The porthole: brass ring, glass, and her face in it.
    s.disc(92, 27, 15, static_cast<uint8_t>(k.trim + 1));
    s.ring(92, 27, 12, 15, static_cast<uint8_t>(k.trim));
    s.disc(92, 27, 12, static_cast<uint8_t>(k.glass));
    // Mamacuda: a fish face with a snout, fins for ears, a top hat.
    s.ellipse(93, 31, 8, 7, static_cast<uint8_t>(k.skin + 2));
    s.ellipse(91, 29, 5, 4, static_cast<uint8_t>(k.skin + 3));
    s.poly({{99, 30}, {106, 33}, {99, 36}}, static_cast<uint8_t>(k.skin + 1));
    s.poly({{84, 28}, {80, 24}, {85, 31}}, static_cast<uint8_t>(k.skin));
    s.rect(86, 16, 13, 3, static_cast<uint8_t>(k.hat));
    s.rect(88, 10, 9, 7, static_cast<uint8_t>(k.hat + 1));
    s.rect(88, 14, 9, 1, static_cast<uint8_t>(k.hull + 2));
    s.rect(94, 27, 2, 2, static_cast<uint8_t>(k.hat));
    // Laughing: the mouth opens and closes.
    if (mood == 1 && (frame / 2) % 2 == 0)
        s.rect(96, 34, 6, 3, static_cast<uint8_t>(k.hull + 1));
    else
        s.hline(96, 101, 35, static_cast<uint8_t>(k.hat));
    s.rect(86, 20, 3, 3, static_cast<uint8_t>(k.glass + 2));
    s.outline(static_cast<uint8_t>(k.outline));
    return s;
}

// The sea floor: rocks and kelp sliding left (faster than the water).
void seabed(Picture& p, const Colours& k, int scroll) {
    std::vector<Pt> sand = {{0, 184}, {0, 168}};
    for (int x = 0; x <= 320; x += 8) sand.push_back({x, 166 + static_cast<int>(std::sin((x + scroll) * 0.03) * 3)});
    sand.push_back({320, 184});
    p.poly(sand, static_cast<uint8_t>(k.sand + 1));
    for (int x = 0; x < 320; x += 4)
        if (film::hashed((x + scroll) / 4, 0, 8, 5) == 0) p.rect(x, 176 + film::hashed((x + scroll) / 4, 1, 8, 6), 2, 1, static_cast<uint8_t>(k.sand + 2));
    const int period = 480;
    for (int i = 0; i < 8; ++i) {
        const int base = film::hashed(i, 0, 21, period);
        const int x = ((base - scroll) % period + period) % period - 80;
        const int w = 24 + film::hashed(i, 1, 21, 30), h = 16 + film::hashed(i, 2, 21, 22);
        if (i % 2) {
            // Kelp: wavy fronds.
            for (int f = 0; f < 3; ++f)
                for (int y = 0; y < h * 3; ++y) {
                    const int wx = x + f * 7 + static_cast<int>(std::sin((y + scroll / 2) * 0.15 + f) * 3);
                    p.rect(wx, 170 - y, 3, 1, static_cast<uint8_t>(k.kelp + 1 + (y * 3 / (h * 3)) % 3));
                }
        } else {
            shadedEllipse(p, x + w / 2, 172, w / 2, h, k.rock, 4);
        }
    }
}

}  // namespace

film::Film mamacudaExit() {
    film::Palette pal(41);
    Colours k{};
    k.water = pal.add({12, 40, 72});
    k.hull = pal.ramp({{60, 12, 24}, {112, 24, 40}, {160, 40, 56}, {200, 72, 80}, {232, 128, 120}}, 5);
    k.trim = pal.ramp({{108, 72, 24}, {176, 128, 48}, {232, 200, 112}}, 3);
    k.glass = pal.ramp({{16, 48, 76}, {60, 124, 156}, {168, 224, 240}}, 3);
    k.skin = pal.ramp({{48, 80, 108}, {76, 116, 144}, {104, 152, 176}, {160, 200, 216}}, 4);
    k.hat = pal.ramp({{24, 20, 32}, {60, 52, 72}}, 2);
    k.eye = pal.add({240, 240, 232});
    k.prop = pal.ramp({{140, 140, 152}, {200, 200, 208}}, 2);
    k.bubble = pal.ramp({{92, 168, 200}, {168, 220, 236}, {240, 255, 255}}, 3);
    k.kelp = pal.ramp({{12, 48, 32}, {28, 80, 48}, {52, 112, 64}, {92, 152, 80}}, 4);
    k.rock = pal.ramp({{12, 28, 44}, {28, 48, 64}, {48, 72, 88}, {76, 104, 120}}, 4);
    k.sand = pal.ramp({{72, 76, 72}, {100, 100, 84}, {140, 132, 104}}, 3);
    k.outline = pal.add({28, 8, 16});
    k.haze = pal.ramp({{20, 56, 88}, {36, 80, 112}}, pal.left());
    film::Film f = makeFilm("fmvMamacudaExit", pal);

    for (int i = 0; i < 80; ++i) {
        Picture p(320, 184, 0);  // clear water: the pattern behind shows
        seabed(p, k, i * 9);
        int x;
        if (i < 15) x = ease(-160, 40, i, 14);
        else if (i < 40) x = 40 + (i - 15) / 3;
        else if (i < 55) x = 48 - (i - 40) / 2;  // gathering itself
        else x = 41 + (i - 55) * (i - 55) / 2 + (i - 55) * 4;
        const int y = 52 + static_cast<int>(std::sin(i * 0.35) * 4);
        // Bubbles behind the propeller, rising and trailing off.
        const int stream = i >= 40 ? 14 : 8;
        for (int b = 0; b < stream; ++b) {
            const int age = b * 2 + (i & 1);
            const int bx = x - 4 - age * (i >= 55 ? 3 : 2) + film::hashed(b, i / 2, 6, 7);
            const int by = y + 30 - age * 2 + film::hashed(b, i / 2, 7, 9) - 4;
            const int r = 1 + film::hashed(b, 3, 6, 3);
            p.disc(bx, by, r, static_cast<uint8_t>(k.bubble + 1));
            p.set(bx - r / 2, by - r / 2, static_cast<uint8_t>(k.bubble + 2));
        }
        // Bubbles left behind after she has gone, drifting up.
        if (i >= 62)
            for (int b = 0; b < 10; ++b)
                p.disc(200 + b * 12 - (i - 62) * 2, 100 - (i - 62) * 3 + film::hashed(b, 0, 3, 30), 1 + (b & 1),
                       static_cast<uint8_t>(k.bubble + (b % 3)));
        p.blit(submarine(k, i, i >= 15 && i < 55 ? 1 : 0), x, y);
        f.add(p, i == 79 ? 6 : 3);
    }
    checkTiming(f, 80, 323);
    return f;
}

}  // namespace footage
