// The bears, in the dark heart of Rumbly's core: two pairs of eyes blink
// among the glowing mushrooms; a torch flares and the two bears step into
// its light, the big one cracks his knuckles, the wiry one twirls his
// wrench, and both of them laugh.
#include <cmath>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

// Each field but caveN is the palette index of a ramp's first colour, and darker or lighter tones
// are reached by adding to it, as in fur + 2. An offset past the ramp's length would pick a colour
// that belongs to something else. caveN is a count: the number of tones in the cave ramp.
struct Colours {
    int cave, caveN, mush, crystal, floor, torch, furA, furB, muzzle, jacket, bandana, goggles, eye, claw, outline,
        dust;
};

// The pose decides the bounce, legs, arms and mouth in bear(). Standing has no branch of its own
// there: it falls through to the same hanging arms as walking.
enum Act { hidden, standing, walking, knuckles, twirl, laughing };

// A bear, upright and facing us, about 64 x 96, feet at (32, 95).
Picture bear(const Colours& k, bool big, Act act, int frame) {
    // Everything is placed around column 36 of this sprite, and bearsFull subtracts 36 and 100
    // when it blits, so a change of size must be made in both places.
    Picture s = sprite(72, 100);
    // Both fur ramps need the same four tones, since the drawing below uses fur to fur + 3 for
    // either bear.
    const int fur = big ? k.furA : k.furB;
    const int w = big ? 30 : 22;   // half the body's width
    const int bounce = act == laughing ? (frame % 2) * 3 : act == walking ? (frame % 2) * 2 : 0;
    // Body, arms and head are measured from top, while the legs use fixed rows, so the bounce
    // moves only the upper body. The smaller bear starts 8 rows lower and so stands shorter.
    const int top = (big ? 20 : 28) + bounce;
    // Legs.
    const int step = act == walking ? ((frame % 4) < 2 ? 3 : -3) : 0;
    // The legs take step with opposite signs. With step 3 the left leg is 17 tall with its foot at
    // row 93, and the right is 23 tall with its foot at row 99; two frames later they swap.
    s.rect(36 - w / 2 - 6, 76, 12, 20 - step, static_cast<uint8_t>(fur + 1));
    s.rect(36 + w / 2 - 6, 76, 12, 20 + step, static_cast<uint8_t>(fur));
    s.ellipse(36 - w / 2, 96 - step, 8, 3, static_cast<uint8_t>(fur + 2));
    s.ellipse(36 + w / 2, 96 + step, 8, 3, static_cast<uint8_t>(fur + 1));
    // Body, in the big one's flight jacket or bare with a bandana.
    s.ellipse(36, top + 44, w, 34, static_cast<uint8_t>(fur + 2));
    s.ellipse(36, top + 50, w - 8, 22, static_cast<uint8_t>(k.muzzle));
    if (big) {
        // Drawn over the belly, which stays visible only below the jacket's hem.
        s.rect(36 - w, top + 26, 2 * w + 1, 34, static_cast<uint8_t>(k.jacket + 1));
        s.rect(36 - w, top + 26, 10, 34, static_cast<uint8_t>(k.jacket + 2));
        s.rect(34, top + 26, 3, 34, static_cast<uint8_t>(k.jacket));
        s.rect(36 - w, top + 56, 2 * w + 1, 4, static_cast<uint8_t>(k.jacket));
    } else {
        s.poly({{36 - w + 2, top + 22}, {36 + w - 2, top + 22}, {36, top + 36}}, static_cast<uint8_t>(k.bandana + 1));
    }
    // Arms by what the bear is doing.
    const int shoulderY = top + 32;
    // The paw goes on after the sleeve to cover its end, with two claws under it. Only the big
    // bear's arm takes the jacket's colour.
    auto arm = [&](int sx, int ex, int ey) {
        s.thickLine(sx, shoulderY, ex, ey, 9, static_cast<uint8_t>(big ? k.jacket + 1 : fur + 1));
        s.disc(ex, ey, 6, static_cast<uint8_t>(fur + 2));
        s.rect(ex - 4, ey + 3, 2, 3, static_cast<uint8_t>(k.claw));
        s.rect(ex + 2, ey + 3, 2, 3, static_cast<uint8_t>(k.claw));
    };
    // The fists meet around column 36: the left one shifts 2 rows on odd frames while the right
    // one keeps still, so they seem to grind together.
    if (act == knuckles) {
        arm(36 - w + 2, 32, top + 46 + (frame % 2) * 2);
        arm(36 + w - 2, 40, top + 44);
    } else if (act == twirl) {
        arm(36 - w + 2, 36 - w - 6, top + 60);
        arm(36 + w - 2, 36 + w + 8, top + 20);
        // The wrench spinning in the raised paw.
        const double a = frame * 1.1;
        // This must stay equal to the raised arm's end point above, or the wrench leaves the paw.
        // It turns 1.1 radians, about 63 degrees, a frame.
        const int wx = 36 + w + 8, wy = top + 20;
        s.thickLine(wx - static_cast<int>(std::cos(a) * 14), wy - static_cast<int>(std::sin(a) * 14),
                    wx + static_cast<int>(std::cos(a) * 14), wy + static_cast<int>(std::sin(a) * 14), 3,
                    static_cast<uint8_t>(k.goggles + 1));
    } else if (act == laughing) {
        // top already holds the bounce, so adding it again moves the paws 6 rows while the body
        // moves 3, which makes the arms shake.
        arm(36 - w + 2, 36 - w - 4, top + 40 + bounce);
        arm(36 + w - 2, 36 + w + 4, top + 40 + bounce);
    } else {
        arm(36 - w + 2, 36 - w - 4, top + 62);
        arm(36 + w - 2, 36 + w + 4, top + 62);
    }
    // Head: round with round ears and a snout.
    const int hy = top + 8, hr = big ? 18 : 15;
    // Ears come before the head so that its disc hides their lower inner edge.
    s.disc(36 - hr + 3, hy - hr + 4, 7, static_cast<uint8_t>(fur + 1));
    s.disc(36 + hr - 3, hy - hr + 4, 7, static_cast<uint8_t>(fur + 1));
    s.disc(36 - hr + 3, hy - hr + 4, 3, static_cast<uint8_t>(k.muzzle));
    s.disc(36 + hr - 3, hy - hr + 4, 3, static_cast<uint8_t>(k.muzzle));
    s.disc(36, hy, hr, static_cast<uint8_t>(fur + 2));
    s.disc(34, hy - 3, hr - 6, static_cast<uint8_t>(fur + 3));
    s.ellipse(36, hy + 7, 8, 6, static_cast<uint8_t>(k.muzzle));
    s.ellipse(36, hy + 3, 3, 2, static_cast<uint8_t>(k.outline));
    // Mouth: a grin, wide open when laughing.
    if (act == laughing) s.ellipse(36, hy + 10, 5, 2 + (frame % 2), static_cast<uint8_t>(k.outline + 1));
    else s.hline(32, 40, hy + 10, static_cast<uint8_t>(k.outline));
    // Eyes, the goggles on the big one's brow, a patch on the small one.
    s.rect(29, hy - 3, 3, 3, static_cast<uint8_t>(k.eye));
    s.rect(40, hy - 3, 3, 3, static_cast<uint8_t>(k.eye));
    if (big) {
        s.rect(36 - hr, hy - 12, 2 * hr + 1, 4, static_cast<uint8_t>(k.goggles));
        s.disc(30, hy - 10, 4, static_cast<uint8_t>(k.goggles + 1));
        s.disc(42, hy - 10, 4, static_cast<uint8_t>(k.goggles + 1));
        s.disc(29, hy - 11, 1, static_cast<uint8_t>(k.goggles + 2));
        s.disc(41, hy - 11, 1, static_cast<uint8_t>(k.goggles + 2));
    } else {
        // The patch is drawn after both eyes because it has to cover the right one. The bandana
        // then hides the upper end of the strap.
        s.disc(41, hy - 2, 4, static_cast<uint8_t>(k.outline));
        s.line(30, hy - 12, 48, hy + 2, static_cast<uint8_t>(k.outline));
        s.rect(20, hy - 14, 32, 4, static_cast<uint8_t>(k.bandana + 1));
        s.rect(50, hy - 12, 6, 3, static_cast<uint8_t>(k.bandana));
    }
    // Done last, so that the outline takes in every part drawn above.
    s.outline(static_cast<uint8_t>(k.outline));
    return s;
}

// Paints the whole background, so it must run before anything else is drawn on the frame. light
// must stay within 0 to 4: at 5 the torch tone, k.torch + 3 - r, would fall below the start of its
// ramp.
void cave(Picture& p, const Colours& k, int light) {
    // Darkness with rock shapes, lit from the middle as the torch burns.
    p.vgradient(0, 183, k.cave, k.caveN);
    const int reach = light;  // 0 (dark) .. 4 (fully lit)
    for (int r = 0; r < reach; ++r)
        p.ellipse(160, 120, 80 + r * 36, 60 + r * 22, static_cast<uint8_t>(k.torch + 3 - r));
    // Stalactites.
    for (int s = 0; s < 9; ++s) {
        // The hash takes the stalactite's number but not the frame, so each keeps its place and
        // length through the film.
        const int x = 10 + s * 38 + film::hashed(s, 0, 12, 16), len = 20 + film::hashed(s, 1, 12, 40);
        p.poly({{x - 10, 0}, {x + 10, 0}, {x, len}}, static_cast<uint8_t>(k.cave + 1 + (s % 2)));
    }
    // Floor.
    p.rect(0, 160, 320, 24, static_cast<uint8_t>(k.floor + std::min(4, 1 + light)));
    // At light 2 the floor has tone 3 and this ellipse tone 2; at light 4 both have tone 4, the
    // last of the ramp. Without the clamp the floor would ask for a sixth tone.
    p.ellipse(160, 162, 150, 6, static_cast<uint8_t>(k.floor + std::min(4, light)));
    // Glowing mushrooms and crystals at the sides.
    const int mush[][3] = {{18, 160, 8}, {40, 162, 5}, {286, 160, 9}, {304, 163, 5}, {262, 163, 4}};
    // Each row is x, foot and size; the size serves as both stem height and cap half-width. The +
    // 1 makes up for integer division: size 5 gives a cap 3 high and a highlight 2 high.
    for (const auto& m : mush) {
        p.rect(m[0] - 1, m[1] - m[2], 3, m[2], static_cast<uint8_t>(k.mush));
        p.ellipse(m[0], m[1] - m[2], m[2], m[2] / 2 + 1, static_cast<uint8_t>(k.mush + 3));
        p.ellipse(m[0] - 1, m[1] - m[2] - 1, m[2] / 2, m[2] / 4 + 1, static_cast<uint8_t>(k.mush + 5));
    }
    const int crystals[][2] = {{70, 160}, {246, 160}};
    for (const auto& c : crystals) {
        // The full triangle first, then its right half one tone lighter, which gives the crystal a
        // lit facet.
        p.poly({{c[0] - 6, c[1]}, {c[0], c[1] - 22}, {c[0] + 6, c[1]}}, static_cast<uint8_t>(k.crystal + 1));
        p.poly({{c[0], c[1]}, {c[0], c[1] - 22}, {c[0] + 6, c[1]}}, static_cast<uint8_t>(k.crystal + 2));
    }
}

}  // namespace

film::Film bearsFull() {
    film::Palette pal(102);
    Colours k{};
    k.outline = pal.ramp({{16, 10, 12}, {96, 24, 32}}, 2);
    k.mush = pal.ramp({{72, 48, 96}, {104, 72, 144}, {136, 96, 184}, {120, 176, 232}, {168, 208, 248}, {224, 240, 255}}, 6);
    k.crystal = pal.ramp({{40, 96, 120}, {72, 160, 176}, {160, 232, 232}}, 3);
    k.floor = pal.ramp({{20, 16, 20}, {36, 28, 30}, {56, 42, 40}, {80, 60, 52}, {108, 82, 64}}, 5);
    k.torch = pal.ramp({{48, 30, 30}, {72, 44, 36}, {100, 62, 44}, {132, 84, 52}}, 4);
    k.furA = pal.ramp({{72, 40, 24}, {112, 64, 36}, {152, 92, 52}, {188, 124, 72}}, 4);
    k.furB = pal.ramp({{64, 64, 72}, {100, 100, 108}, {140, 140, 148}, {180, 180, 188}}, 4);
    k.muzzle = pal.add({224, 196, 160});
    k.jacket = pal.ramp({{48, 64, 32}, {76, 96, 48}, {108, 128, 64}}, 3);
    k.bandana = pal.ramp({{144, 24, 32}, {208, 48, 48}}, 2);
    k.goggles = pal.ramp({{88, 72, 48}, {176, 192, 200}, {240, 248, 255}}, 3);
    k.eye = pal.add({255, 232, 96});
    k.claw = pal.add({232, 224, 208});
    k.dust = pal.ramp({{88, 72, 64}, {112, 96, 84}}, 2);
    // Must come after every other colour is added: the cave gradient takes all that remains. A new
    // colour above therefore shortens the gradient.
    k.caveN = pal.left();
    k.cave = pal.ramp({{4, 4, 8}, {12, 10, 16}, {20, 16, 24}, {28, 22, 30}}, k.caveN);
    film::Film f = makeFilm("fmvBearsFull", pal);

    // Pairs of frame count and hold, split where the scenes change: eyes, walk, knuckles, twirl,
    // then the laugh in three parts with a long last frame. The counts must add up to the loop's
    // 111, as hold is indexed by frame.
    const std::vector<int> hold = holds({{20, 6}, {30, 3}, {20, 6}, {20, 3}, {5, 6}, {15, 3}, {1, 26}});
    for (int i = 0; i < 111; ++i) {
        Picture p;
        // The light rises one step every two frames: 1 at frame 20, 2 at 22, 3 at 24 and 4 from 26
        // on.
        const int light = i < 20 ? 0 : std::min(4, (i - 18) / 2);
        cave(p, k, light);
        if (i < 20) {
            // Two pairs of eyes in the dark, blinking now and then.
            const bool blinkA = i % 7 == 3, blinkB = i % 5 == 1;
            if (!blinkA) {
                p.rect(112, 96, 4, 3, static_cast<uint8_t>(k.eye));
                p.rect(128, 96, 4, 3, static_cast<uint8_t>(k.eye));
            }
            // The second pair of eyes first shows at frame 5, then blinks at 6, 11 and 16; the
            // first pair blinks at 3, 10 and 17.
            if (!blinkB && i > 4) {
                p.rect(196, 104, 3, 3, static_cast<uint8_t>(k.eye));
                p.rect(207, 104, 3, 3, static_cast<uint8_t>(k.eye));
            }
        } else {
            // The brazier between them, its flame flickering.
            p.rect(158, 112, 4, 52, static_cast<uint8_t>(k.outline));
            p.poly({{148, 108}, {172, 108}, {166, 116}, {154, 116}}, static_cast<uint8_t>(k.goggles));
            // Hashed by frame, so the flame changes each time. The outer and middle tips lean
            // opposite ways: a flick of 3 puts them at x 162 and 159. The flames borrow the
            // bandana, eye and claw colours, so changing those recolours the fire too.
            const int flick = film::hashed(i, 0, 40, 4);
            p.poly({{150, 108}, {170, 108}, {161 + flick - 2, 86 - flick * 2}}, static_cast<uint8_t>(k.bandana + 1));
            p.poly({{154, 108}, {166, 108}, {160 - flick + 2, 94 - flick}}, static_cast<uint8_t>(k.eye));
            p.poly({{157, 108}, {163, 108}, {160, 100 - flick}}, static_cast<uint8_t>(k.claw));
            Act act = standing;
            if (i < 50) act = walking;
            else if (i < 70) act = knuckles;
            else if (i < 90) act = twirl;
            else act = laughing;
            // Reaches 29 at frame 49 and 30 at frame 50, so the walk ends without a jump. At frame
            // 35 it is 15, giving ax 97, bx 201 and both bears 2 rows below their final place.
            const int stepIn = i < 50 ? std::min(30, (i - 20)) : 30;
            const int ax = 90 + stepIn / 2, bx = 206 - stepIn / 3;
            // One bear stands while the other does its trick. The second gets i + 1, so their
            // bounces alternate instead of moving together.
            p.blit(bear(k, true, act == twirl ? standing : act, i), ax - 36, 164 - 100 + (30 - stepIn) / 6);
            p.blit(bear(k, false, act == knuckles ? standing : act, i + 1), bx - 36, 164 - 100 + (30 - stepIn) / 6);
            // Dust where they stamp in.
            if (i < 50 && i % 4 < 2)
                for (int d = 0; d < 2; ++d) p.ellipse(ax - 20 + d * 40, 164, 6, 2, static_cast<uint8_t>(k.dust + d));
        }
        f.add(p, hold[static_cast<size_t>(i)]);
    }
    // The holds add up to 491, and one more for each of the 111 frames makes 602. Any change to
    // the hold list has to be carried over here.
    checkTiming(f, 111, 602);
    return f;
}

}  // namespace footage
