// A dogfight over the outpost's planet: our ship streaks in, a fighter
// comes up behind it and fires, misses, fires again and hits; our ship
// shakes, boosts, turns and fires back, the fighter blows up in a white
// flash, and our ship dives smoking towards the planet.
//
// Each frame stays three vertical blanks; the scene plays its shots and
// hits on update frames 20, 30, 40, 45 and 55, which fall on frames 4, 8,
// 11, 13 and 16 here. The flash is frame 20, the one the scene dims for
// players who turned flashing off.
#include <cmath>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

struct Colours {
    int space, spaceN, star, planet, atmosphere, hull, canopy, engine, enemy, enemyLight, laser, shot, fire, smoke,
        spark, flash, outline, enemyOutline;
};

constexpr int kFlashFrame = 20;

// Our ship, side on, nose to the right; `tilt` -2..2 banks it.
Picture ourShip(const Colours& k, int tilt, bool boosting, int frame) {
    Picture s = sprite(72, 40);
    const int y = 20 + tilt;
    // Exhaust.
    const int len = boosting ? 22 : 12 + (frame & 1) * 3;
    s.poly({{14, y - 4}, {14, y + 4}, {14 - len, y}}, static_cast<uint8_t>(k.engine + 2));
    s.poly({{14, y - 2}, {14, y + 2}, {14 - len * 2 / 3, y}}, static_cast<uint8_t>(k.engine + 1));
    s.poly({{14, y - 1}, {14, y + 1}, {14 - len / 3, y}}, static_cast<uint8_t>(k.engine));
    // Body: a long wedge.
    s.poly({{14, y - 7}, {52, y - 5}, {68, y + 1}, {52, y + 5}, {14, y + 6}}, static_cast<uint8_t>(k.hull + 2));
    s.poly({{14, y - 7}, {52, y - 5}, {68, y + 1}, {14, y - 1}}, static_cast<uint8_t>(k.hull + 3));
    s.rect(16, y + 3, 34, 2, static_cast<uint8_t>(k.hull + 1));
    // Wing, swept back, seen under the body.
    s.poly({{26, y + 2}, {44, y + 3}, {22, y + 16 - tilt * 3}, {14, y + 16 - tilt * 3}}, static_cast<uint8_t>(k.hull + 1));
    s.poly({{26, y - 4}, {40, y - 5}, {20, y - 14 + tilt * 2}, {14, y - 14 + tilt * 2}}, static_cast<uint8_t>(k.hull + 3));
    // Cockpit.
    s.ellipse(46, y - 5, 8, 3, static_cast<uint8_t>(k.canopy));
    s.ellipse(47, y - 6, 4, 1, static_cast<uint8_t>(k.canopy + 2));
    s.rect(12, y - 5, 4, 10, static_cast<uint8_t>(k.hull));
    s.outline(static_cast<uint8_t>(k.outline));
    return s;
}

// The fighter: dark and angular, red lights, nose to the right.
Picture fighter(const Colours& k, int frame) {
    Picture s = sprite(60, 36);
    const int y = 18;
    s.poly({{10, y - 3}, {10, y + 3}, {2, y}}, static_cast<uint8_t>(k.laser + 1));
    s.poly({{10, y - 5}, {44, y - 3}, {58, y}, {44, y + 3}, {10, y + 5}}, static_cast<uint8_t>(k.enemy + 1));
    s.poly({{18, y - 4}, {34, y - 4}, {12, y - 16}, {6, y - 16}}, static_cast<uint8_t>(k.enemy + 2));
    s.poly({{18, y + 4}, {34, y + 4}, {12, y + 16}, {6, y + 16}}, static_cast<uint8_t>(k.enemy));
    s.rect(36, y - 2, 8, 3, static_cast<uint8_t>(k.enemyLight + (frame & 1)));
    s.set(8, y - 15, static_cast<uint8_t>(k.enemyLight + 1));
    s.set(8, y + 15, static_cast<uint8_t>(k.enemyLight + 1));
    s.outline(static_cast<uint8_t>(k.enemyOutline));
    return s;
}

void bolt(Picture& p, int x, int y, int length, int colour) {
    p.rect(x - length, y - 1, length, 3, static_cast<uint8_t>(colour + 1));
    p.rect(x - length + 2, y, length - 2, 1, static_cast<uint8_t>(colour));
}

void background(Picture& p, const Colours& k, int frame, int dx, int dy) {
    p.vgradient(0, 183, k.space, k.spaceN);
    // Streaking stars: short trails moving left fast.
    for (int i = 0; i < 60; ++i) {
        const int speed = 6 + film::hashed(i, 7, 3, 10);
        const int x = ((film::hashed(i, 1, 3, 400) - frame * speed) % 400 + 400) % 400 - 40 + dx;
        const int y = film::hashed(i, 2, 3, 184) + dy;
        const int tone = std::min(3, speed / 4);
        p.hline(x, x + speed / 2, y, static_cast<uint8_t>(k.star + tone));
    }
    // The planet, rising as our ship dives towards it at the end.
    const int rise = frame < 24 ? 0 : (frame - 24) * 4;
    const int r = 150 + rise;
    const int cx = 250 + dx - rise / 2, cy = 250 + dy - rise;
    p.disc(cx, cy, r + 6, static_cast<uint8_t>(k.atmosphere));
    p.disc(cx, cy, r + 3, static_cast<uint8_t>(k.atmosphere + 1));
    shadedEllipse(p, cx, cy, r, r, k.planet, 8);
    // Continents.
    const int blobs[][3] = {{-70, -110, 34}, {-10, -130, 22}, {40, -100, 28}, {-110, -60, 20}};
    for (const auto& b : blobs) {
        const int bx = cx + b[0] * r / 150, by = cy + b[1] * r / 150, br = b[2] * r / 150;
        p.ellipse(bx, by, br, br * 2 / 3, static_cast<uint8_t>(k.planet + 3));
        p.ellipse(bx - br / 4, by - br / 5, br * 2 / 3, br / 3, static_cast<uint8_t>(k.planet + 5));
    }
}

void explosion(Picture& p, const Colours& k, int x, int y, int age) {
    // A fireball that grows, cools and breaks into drifting smoke and sparks.
    const int r = 8 + age * 5;
    if (age < 6) {
        p.disc(x, y, r, static_cast<uint8_t>(k.fire + std::min(3, age / 2 + 1)));
        p.disc(x - 2, y - 2, r * 2 / 3, static_cast<uint8_t>(k.fire + std::min(3, age / 2)));
        p.disc(x - 3, y - 3, r / 3, static_cast<uint8_t>(k.fire));
    }
    // Smoke puffs and sparks fly out and are gone after a few frames.
    if (age > 9) return;
    for (int i = 0; i < 10; ++i) {
        const double a = i * 0.63 + 0.3;
        const int d = age * (5 + film::hashed(i, 0, 9, 4));
        const int px = x + static_cast<int>(std::cos(a) * d), py = y + static_cast<int>(std::sin(a) * d);
        if (age >= 3 && age <= 8 && (i & 1))
            p.disc(px, py, std::max(1, 5 - age / 2), static_cast<uint8_t>(k.smoke + std::min(3, 1 + age / 3)));
        if (age < 7) p.rect(px + 4, py, 2, 2, static_cast<uint8_t>(k.spark + (i & 1)));
    }
}

}  // namespace

film::Film spaceDogfight() {
    film::Palette pal(171);
    Colours k{};
    k.outline = pal.add({20, 24, 44});
    k.enemyOutline = pal.add({24, 8, 16});
    k.star = pal.ramp({{72, 80, 120}, {120, 128, 176}, {176, 184, 224}, {232, 236, 255}}, 4);
    k.planet = pal.ramp({{20, 36, 64}, {28, 64, 96}, {40, 96, 120}, {56, 128, 104}, {88, 152, 104},
                         {128, 176, 112}, {176, 200, 136}, {224, 232, 184}}, 8);
    k.atmosphere = pal.ramp({{56, 104, 160}, {104, 168, 216}}, 2);
    k.hull = pal.ramp({{72, 88, 120}, {128, 144, 176}, {184, 196, 216}, {232, 236, 244}}, 4);
    k.canopy = pal.ramp({{24, 120, 168}, {64, 184, 224}, {200, 244, 255}}, 3);
    k.engine = pal.ramp({{224, 248, 255}, {112, 200, 248}, {48, 112, 200}}, 3);
    k.enemy = pal.ramp({{48, 40, 56}, {80, 64, 84}, {112, 92, 112}}, 3);
    k.enemyLight = pal.ramp({{200, 40, 40}, {255, 120, 96}}, 2);
    k.laser = pal.ramp({{255, 200, 200}, {232, 48, 48}}, 2);
    k.shot = pal.ramp({{232, 255, 255}, {64, 224, 240}}, 2);
    k.fire = pal.ramp({{255, 248, 208}, {255, 216, 96}, {240, 136, 48}, {184, 64, 40}}, 4);
    k.smoke = pal.ramp({{120, 100, 100}, {96, 84, 92}, {72, 64, 80}, {52, 48, 68}}, 4);
    k.spark = pal.ramp({{255, 240, 160}, {255, 176, 64}}, 2);
    k.flash = pal.ramp({{240, 244, 255}, {255, 255, 255}}, 2);
    // Deep space: violet at the top to dark blue, in as many steps as the
    // palette has left.
    k.spaceN = pal.left();
    k.space = pal.ramp({{8, 4, 24}, {16, 12, 48}, {20, 24, 72}, {24, 40, 96}}, k.spaceN);
    film::Film f = makeFilm("fmvSpaceDogfight", pal);

    for (int i = 0; i < 38; ++i) {
        Picture p;
        // The camera shakes when our ship is hit (frames 11 and 12).
        const int dx = i == 11 ? 3 : i == 12 ? -2 : 0, dy = i == 11 ? -2 : i == 12 ? 2 : 0;
        if (i == kFlashFrame) {
            p.fill(static_cast<uint8_t>(k.flash + 1));
            p.disc(214, 70, 60, static_cast<uint8_t>(k.flash));
            f.add(p, 2);
            continue;
        }
        background(p, k, i, dx, dy);
        // Our ship: flies in from the left, dodges, is hit, boosts, turns.
        int sx = ease(-70, 120, i, 6), sy = 86 + static_cast<int>(std::sin(i * 0.5) * 4);
        int tilt = 0;
        if (i >= 9 && i <= 10) sy -= (i - 8) * 10, tilt = -2;
        if (i >= 11) sy = 66 + static_cast<int>(std::sin(i * 0.5) * 3);
        if (i >= 13 && i < 24) sx = 120 + std::min(i - 13, 1) * 4;
        if (i >= 24) sx = 164 + (i - 24) * 6, sy = 66 + (i - 24) * 5, tilt = 2;
        const bool boosting = i >= 13 && i <= 16;
        // Smoke trailing behind our ship once it is hit.
        if (i >= 11)
            for (int t = 1; t < 8; ++t) {
                // Puffs grow, rise a little and thin out behind the ship.
                const int px = sx + 12 - t * 9 + dx + film::hashed(t, i, 4, 3);
                const int py = sy + 20 - t / 2 + static_cast<int>(std::sin(t * 1.7 + i) * 2) + dy;
                p.disc(px, py, 1 + t / 2 + film::hashed(t, i, 5, 2), static_cast<uint8_t>(k.smoke + std::min(3, t / 2)));
            }
        // The fighter: comes in behind, follows, is hit on frame 19.
        if (i >= 3 && i < 20) {
            const int fx = std::min(60, -60 + (i - 3) * 24) + (i >= 13 ? (i - 13) * 3 : 0);
            const int fy = 90 - (i >= 9 ? std::min(12, (i - 8) * 6) : 0) + static_cast<int>(std::cos(i * 0.6) * 5);
            p.blit(fighter(k, i), fx + dx, fy - 18 + dy);
            // Its shots: frames 4-7 the first (misses under us), 8-10 the
            // second (hits on 11).
            if (i >= 4 && i <= 7) bolt(p, fx + 70 + (i - 4) * 70, fy + 1 + (i - 4) * 3, 30, k.laser);
            if (i >= 8 && i <= 10) bolt(p, fx + 70 + (i - 8) * 40, fy - 4 - (i - 8) * 4, 30, k.laser);
            // The fighter is struck by our shot on frame 19.
            if (i == 19) p.disc(fx + 30, fy, 10, static_cast<uint8_t>(k.fire + 1));
        }
        // Our ship turns back and fires on frames 16-18.
        const bool turned = i >= 14 && i < 24;
        if (i >= 16 && i <= 18) {
            const int bx = sx - 10 - (i - 16) * 60;
            p.rect(bx - 26, sy + 19, 26, 3, static_cast<uint8_t>(k.shot + 1));
            p.rect(bx - 24, sy + 20, 22, 1, static_cast<uint8_t>(k.shot));
        }
        p.blit(ourShip(k, tilt, boosting, i), sx + dx, sy + dy, turned);
        if (i == 11 || i == 12) {
            // Sparks where the second shot struck.
            for (int s = 0; s < 6; ++s)
                p.rect(sx + 30 + dx + s * 4 - 8, sy + 14 + dy + film::hashed(s, i, 2, 12) - 6, 2, 2,
                       static_cast<uint8_t>(k.spark + (s & 1)));
        }
        // The fighter's end: the fireball after the flash.
        if (i > kFlashFrame) explosion(p, k, 84 - (i - 21) * 2, 78, i - 20);
        f.add(p, 2);
    }
    f.flashFrames = {kFlashFrame};
    checkTiming(f, 38, 114);
    return f;
}

}  // namespace footage
