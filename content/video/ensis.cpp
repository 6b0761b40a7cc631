// Ensis sighted near the outpost: a little herd grazes in the tall grass;
// one of them pricks up its ears and looks at us, and the whole herd bolts
// away to the right in long hops, leaving the grass swaying.
#include <cmath>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

// Paints a fixed run of 25 frames, each built from scratch on a new picture from back to front, so
// later shapes cover earlier ones. The film function fills a palette and keeps the first index of
// each ramp in Colours (skyN is a count, not an index); the drawing code picks shades by adding
// small offsets to those bases. Within the frame loop, the frame number alone decides each
// animal's pose and place, a helper draws that pose as a sprite, and the sprite is blitted before
// the near tufts go on top. No state carries over between frames, so any frame can be worked out
// from its number.
struct Colours {
    int sky, skyN, cloud, hills, dome, grass, dirt, fur, belly, ear, eye, outline, dust, flower;
};

// Only hopping has its own body; the other three share the standing one. Landing there gets the
// lowered head and laid-back ears of grazing, but without the bob.
enum Pose { grazing, alert, hopping, landing };

// One ensis, facing right, about 28 x 26, its feet at (14, 25).
Picture ensis(const Colours& k, Pose pose, int frame) {
    Picture s = sprite(34, 30);
    // Nods the head by one pixel on odd frames, and only while grazing.
    const int bob = pose == grazing ? (frame % 2) : 0;
    if (pose == hopping) {
        // Stretched out in the air: legs back and forward.
        s.thickLine(6, 20, 1, 25, 3, static_cast<uint8_t>(k.fur));
        s.thickLine(22, 20, 28, 24, 3, static_cast<uint8_t>(k.fur));
        s.ellipse(15, 16, 12, 7, static_cast<uint8_t>(k.fur + 1));
        s.ellipse(15, 19, 8, 3, static_cast<uint8_t>(k.belly));
        s.ellipse(25, 11, 6, 6, static_cast<uint8_t>(k.fur + 2));
        s.poly({{22, 7}, {16, 0}, {19, 0}, {25, 6}}, static_cast<uint8_t>(k.fur + 1));
        s.poly({{25, 6}, {21, 0}, {24, 0}, {28, 6}}, static_cast<uint8_t>(k.fur + 2));
        s.rect(27, 9, 2, 2, static_cast<uint8_t>(k.eye));
        s.disc(3, 15, 3, static_cast<uint8_t>(k.belly + 1));  // the tail
    } else {
        const bool up = pose == alert;
        // The eyes, ears and muzzle are placed relative to this point, so moving the head here
        // carries them along.
        const int headX = up ? 22 : 25, headY = up ? 9 : 17 + bob;
        s.ellipse(13, 18, 11, 8, static_cast<uint8_t>(k.fur + 1));
        s.ellipse(11, 15, 8, 5, static_cast<uint8_t>(k.fur + 2));
        s.ellipse(14, 22, 7, 3, static_cast<uint8_t>(k.belly));
        s.rect(6, 23, 4, 3, static_cast<uint8_t>(k.fur));
        s.rect(18, 23, 4, 3, static_cast<uint8_t>(k.fur));
        s.disc(2, 15, 3, static_cast<uint8_t>(k.belly + 1));
        s.ellipse(headX, headY, 6, 6, static_cast<uint8_t>(k.fur + 2));
        s.ellipse(headX + 3, headY + 2, 3, 2, static_cast<uint8_t>(k.belly));
        // Ears: laid back while grazing, straight up when alert.
        if (up) {
            s.poly({{headX - 4, headY - 3}, {headX - 5, headY - 12}, {headX - 1, headY - 12}, {headX, headY - 4}},
                   static_cast<uint8_t>(k.fur + 1));
            s.rect(headX - 3, headY - 10, 1, 5, static_cast<uint8_t>(k.ear));
            s.poly({{headX, headY - 4}, {headX + 1, headY - 13}, {headX + 5, headY - 13}, {headX + 3, headY - 3}},
                   static_cast<uint8_t>(k.fur + 2));
            s.rect(headX + 2, headY - 11, 1, 5, static_cast<uint8_t>(k.ear));
            // Looking at us: both eyes, wide.
            s.rect(headX - 3, headY - 1, 2, 3, static_cast<uint8_t>(k.eye));
            s.rect(headX + 2, headY - 1, 2, 3, static_cast<uint8_t>(k.eye));
            s.set(headX - 3, headY - 1, static_cast<uint8_t>(k.eye + 1));
            s.set(headX + 2, headY - 1, static_cast<uint8_t>(k.eye + 1));
        } else {
            s.poly({{headX - 3, headY - 4}, {headX - 12, headY - 7}, {headX - 11, headY - 4}, {headX - 2, headY - 2}},
                   static_cast<uint8_t>(k.fur + 1));
            s.rect(headX + 2, headY - 1, 2, 2, static_cast<uint8_t>(k.eye));
        }
    }
    s.outline(static_cast<uint8_t>(k.outline));
    return s;
}

void tuft(Picture& p, const Colours& k, int x, int y, int h, int sway, int shade) {
    for (int b = -2; b <= 2; ++b) {
        // The middle blade is the tallest and the outer ones fan out, their tips 4 pixels apart.
        // Sway moves only the tips, and h / 8 is whole-number division, so a tuft 22 high shifts 2
        // pixels per unit of sway and one 32 high shifts 4.
        const int tipX = x + b * 3 + sway * (h / 8) + b, tipY = y - h + std::abs(b) * 3;
        // Across the five blades the shade offsets run 0, 1, 2, 1, 0. With shade 0 or 1 the
        // highest is grass + 3, inside the six-step ramp.
        p.line(x + b, y, tipX, tipY, static_cast<uint8_t>(k.grass + shade + (b == 0 ? 2 : b & 1)));
    }
}

}  // namespace

film::Film ensis() {
    film::Palette pal(94);
    Colours k{};
    k.outline = pal.add({44, 28, 24});
    k.cloud = pal.ramp({{200, 216, 232}, {232, 240, 248}, {255, 255, 255}}, 3);
    k.hills = pal.ramp({{112, 152, 168}, {128, 168, 160}, {144, 184, 152}, {168, 200, 152}}, 4);
    k.dome = pal.ramp({{96, 104, 120}, {144, 152, 168}, {192, 200, 208}, {232, 236, 240}, {248, 200, 96}}, 5);
    k.grass = pal.ramp({{40, 80, 32}, {64, 112, 40}, {96, 144, 48}, {136, 176, 56}, {176, 200, 80}, {208, 224, 120}}, 6);
    k.dirt = pal.ramp({{104, 80, 48}, {136, 108, 64}, {168, 140, 88}}, 3);
    k.fur = pal.ramp({{168, 112, 72}, {208, 152, 96}, {232, 192, 136}}, 3);
    k.belly = pal.ramp({{248, 232, 200}, {255, 248, 232}}, 2);
    k.ear = pal.add({232, 136, 136});
    k.eye = pal.ramp({{24, 16, 20}, {255, 255, 255}}, 2);
    k.dust = pal.ramp({{176, 152, 112}, {200, 184, 144}, {224, 212, 180}}, 3);
    k.flower = pal.ramp({{240, 208, 72}, {240, 120, 120}, {255, 255, 255}}, 3);
    // The sky takes whatever entries are left, so this must be read after all the other colours
    // are added. A new colour belongs above this line and shortens the sky ramp.
    k.skyN = pal.left();
    k.sky = pal.ramp({{72, 136, 216}, {112, 168, 232}, {160, 200, 240}, {200, 224, 248}}, k.skyN);
    film::Film f = makeFilm("fmvEnsis", pal);

    struct Herd {
        int x, y;
        bool flip;
    };
    // Starting places; flip turns an animal to face left until it bolts.
    const Herd herd[] = {{60, 128, false}, {112, 140, true}, {150, 124, false}, {204, 138, false}, {246, 130, true}};
    // Ten calm frames, fourteen quick ones, and the last takes the rest.
    const std::vector<int> hold = holds({{10, 6}, {14, 3}, {1, 8}});
    for (int i = 0; i < 25; ++i) {
        Picture p;
        p.vgradient(0, 110, k.sky, k.skyN);
        for (int c = 0; c < 3; ++c) {
            // The clouds drift right by one pixel per frame.
            const int cx = 40 + c * 110 + i, cy = 24 + c * 12;
            p.ellipse(cx, cy, 26, 7, static_cast<uint8_t>(k.cloud + 1));
            p.ellipse(cx - 8, cy - 5, 14, 7, static_cast<uint8_t>(k.cloud + 2));
            p.hline(cx - 24, cx + 24, cy + 5, static_cast<uint8_t>(k.cloud));
        }
        // Far hills and the outpost's dome on one of them.
        p.ellipse(70, 120, 120, 26, static_cast<uint8_t>(k.hills));
        p.ellipse(250, 122, 110, 22, static_cast<uint8_t>(k.hills + 1));
        p.ellipse(262, 100, 22, 16, static_cast<uint8_t>(k.dome + 1));
        p.ellipse(258, 96, 14, 10, static_cast<uint8_t>(k.dome + 2));
        p.rect(240, 100, 44, 12, static_cast<uint8_t>(k.dome));
        p.rect(260, 78, 2, 8, static_cast<uint8_t>(k.dome));
        p.set(261, 77, static_cast<uint8_t>(k.dome + 4));
        // The meadow: bands of grass from far to near.
        p.rect(0, 112, 320, 72, static_cast<uint8_t>(k.grass + 3));
        p.rect(0, 112, 320, 6, static_cast<uint8_t>(k.grass + 4));
        p.ellipse(160, 178, 200, 26, static_cast<uint8_t>(k.grass + 2));
        // Ensis: grazing, then looking, then away in hops.
        for (int e = 0; e < 5; ++e) {
            const Herd& h = herd[e];
            Pose pose = grazing;
            int x = h.x, y = h.y;
            bool flip = h.flip;
            // The third animal looks up at frame 6, the others at frame 8.
            if (i >= 6 && i < 10) pose = (e == 2 || i >= 8) ? alert : grazing;
            if (i >= 10) {
                // Staggers the start: animals 0 and 3 leave at frame 10, 1 and 4 at frame 11, and
                // 2 at frame 12. A negative t means it is still waiting, and it stays alert.
                const int t = i - 10 - (e % 3);
                if (t >= 0) {
                    flip = false;
                    // The run speeds up: t = 0, 1, 2, 3 gives offsets 0, 28, 60, 96, so the steps
                    // grow by 4 each time.
                    x = h.x + t * 26 + t * t * 2;
                    // A hop lasts three frames, two in the air and one on the ground.
                    pose = (t % 3 == 2) ? landing : hopping;
                    // The lift is 7 pixels at the first airborne frame and 15 at the second, then
                    // 0 on landing.
                    y = h.y - (pose == hopping ? static_cast<int>(std::sin((t % 3) * 1.2 + 0.5) * 16) : 0);
                    if (pose == landing) p.ellipse(x + 6, h.y + 26, 8, 2, static_cast<uint8_t>(k.dust + 1));
                } else {
                    pose = alert;
                }
            }
            // By now the sprite's left edge is beyond the 320-pixel width, so drawing it would
            // show nothing.
            if (x > 340) continue;
            // The sprite's feet column, 14, lands on x. Adding e to the frame puts neighbours'
            // grazing nods out of step.
            p.blit(ensis(k, pose, i + e), x - 14, y - 4, flip);
        }
        // Dust left where they pushed off.
        if (i >= 11 && i < 20)
            for (int d = 0; d < 4; ++d)
                p.disc(80 + d * 50 + (i - 11) * 6, 164 - (i - 11) * 2, 3 + (i - 11) / 2, static_cast<uint8_t>(k.dust + 2 - std::min(2, (i - 11) / 3)));
        // Near grass tufts, swaying after the herd runs past.
        for (int g = 0; g < 14; ++g) {
            const int gx = 10 + g * 23 + film::hashed(g, 0, 2, 8);
            // Before frame 12 each tuft leans by a fixed 0 or 1. After that the sine swings it
            // both ways, and adding g shifts the phase so that the tufts don't move as one.
            const int sway = i < 12 ? (g & 1) : static_cast<int>(std::sin(i * 1.4 + g) * 3);
            tuft(p, k, gx, 184, 22 + film::hashed(g, 1, 2, 14), sway, g % 2);
            // Tufts 1, 5, 9 and 13 carry a flower, and g % 3 gives them shades 1, 2, 0 and 1.
            if (g % 4 == 1) p.disc(gx + 4, 184 - 18, 1, static_cast<uint8_t>(k.flower + g % 3));
        }
        f.add(p, hold[static_cast<size_t>(i)]);
    }
    checkTiming(f, 25, 135);
    return f;
}

}  // namespace footage
