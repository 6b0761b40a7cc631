// Back in the outpost's hangar: a pair of legs sticks out from under our
// ship, a wrench clanks, and the mechanic rolls out on a creeper, sits up,
// wipes the oil off its head and gives us a wave with its wrench.
#include <cmath>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

struct Colours {
    int wall, wallN, floor, line, hull, hullDark, strut, lamp, body, metal, visor, rag, wrench, oil, spark, creeper,
        outline, shadow, tools;
};

enum Pose { lying, sitting, wiping, waving };

// The mechanic: a tall, clunky robot in orange overalls with a round visor,
// drawn at twice the size of its plan (coordinates below are the plan's).
Picture mechanic(const Colours& k, Pose pose, int frame) {
    constexpr int sc = 2;
    Picture s = sprite(70 * sc, 60 * sc);
    auto rect = [&](int x, int y, int w, int h, int c) { s.rect(x * sc, y * sc, w * sc, h * sc, static_cast<uint8_t>(c)); };
    auto disc = [&](int x, int y, int r, int c) { s.disc(x * sc, y * sc, r * sc, static_cast<uint8_t>(c)); };
    auto limb = [&](int x0, int y0, int x1, int y1, int w, int c) {
        s.thickLine(x0 * sc, y0 * sc, x1 * sc, y1 * sc, w * sc, static_cast<uint8_t>(c));
    };
    if (pose == lying) {
        // On its back, feet to the right, head to the left (under the ship).
        rect(18, 42, 34, 8, k.body + 1);
        rect(18, 42, 34, 3, k.body + 2);
        rect(26, 44, 8, 3, k.body);
        rect(52, 44, 12, 5, k.metal + 1);
        rect(62, 38, 4, 11, k.metal);
        disc(12, 44, 7, k.metal + 2);
        disc(12, 44, 4, k.visor + 1);
        // An arm reaching up into the ship with the wrench.
        limb(16, 40, 20, 30, 3, k.metal + 1);
        limb(20, 30, 24, 26, 2, k.wrench + 1);
        s.outline(static_cast<uint8_t>(k.outline));
        return s;
    }
    // Legs out in front, body upright.
    rect(34, 44, 22, 6, k.body);
    rect(34, 44, 22, 2, k.body + 1);
    rect(54, 40, 5, 10, k.metal);
    rect(22, 20, 18, 28, k.body + 1);
    rect(22, 20, 6, 28, k.body + 2);
    rect(26, 30, 10, 6, k.body);  // the bib pocket
    rect(27, 31, 2, 4, k.wrench);
    rect(23, 22, 2, 6, k.metal + 3);  // a strap buckle
    // Head: a box with a round visor and an antenna.
    const int tilt = pose == wiping ? -1 : 0;
    rect(20 + tilt, 4, 22, 16, k.metal + 2);
    rect(20 + tilt, 4, 22, 4, k.metal + 3);
    rect(20 + tilt, 18, 22, 2, k.metal + 1);
    disc(33 + tilt, 12, 6, k.metal);
    disc(33 + tilt, 12, 4, k.visor + 1);
    disc(34 + tilt, 11, 1, k.visor + 2);
    limb(24 + tilt, 4, 22 + tilt, 0, 1, k.metal);
    disc(22 + tilt, 0, 1, k.spark + (frame & 1));
    if (pose != waving) rect(38 + tilt, 6, 3, 3, k.oil);  // an oil smudge, wiped off at the end
    // Arms by pose.
    if (pose == sitting) {
        limb(40, 24, 48, 36, 3, k.metal + 1);
        limb(48, 36, 50, 42, 2, k.wrench + 1);
        limb(22, 24, 16, 38, 3, k.metal + 1);
    } else if (pose == wiping) {
        const int dx = (frame % 2) * 4;
        limb(40, 24, 42 + dx / 2, 10, 3, k.metal + 1);
        rect(36 + dx, 4, 10, 6, k.rag + (frame & 1));
        limb(22, 24, 16, 38, 3, k.metal + 1);
    } else {
        // Waving the wrench over its head.
        const int up = (frame % 2) * 3;
        limb(40, 24, 50, 10 + up, 3, k.metal + 1);
        limb(50, 10 + up, 58, 2 + up, 2, k.wrench + 1);
        rect(56, up, 5, 3, k.wrench + 1);
        limb(22, 24, 16, 38, 3, k.metal + 1);
    }
    s.outline(static_cast<uint8_t>(k.outline));
    return s;
}

Picture hangar(const Colours& k) {
    Picture p;
    p.vgradient(0, 130, k.wall, k.wallN);
    // Wall panels and a tool board.
    for (int x = 0; x < 320; x += 40) p.rect(x, 0, 2, 130, static_cast<uint8_t>(k.wall));
    p.rect(0, 84, 320, 3, static_cast<uint8_t>(k.wall + k.wallN - 1));
    p.rect(236, 30, 60, 40, static_cast<uint8_t>(k.tools));
    for (int t = 0; t < 5; ++t) {
        p.rect(242 + t * 11, 36, 3, 16 + (t % 2) * 8, static_cast<uint8_t>(k.tools + 2));
        p.rect(240 + t * 11, 36, 7, 3, static_cast<uint8_t>(k.tools + 1));
    }
    // The floor with painted lines.
    p.rect(0, 130, 320, 54, static_cast<uint8_t>(k.floor + 1));
    p.rect(0, 130, 320, 2, static_cast<uint8_t>(k.floor + 3));
    p.rect(0, 150, 320, 1, static_cast<uint8_t>(k.floor));
    for (int x = -40; x < 320; x += 64) p.poly({{x, 184}, {x + 20, 184}, {x + 44, 140}, {x + 34, 140}}, static_cast<uint8_t>(k.line));
    p.ellipse(200, 168, 26, 4, static_cast<uint8_t>(k.oil));
    // Work light pooled on the floor.
    p.ellipse(180, 156, 96, 14, static_cast<uint8_t>(k.lamp));
    p.ellipse(180, 156, 70, 10, static_cast<uint8_t>(k.lamp + 1));
    return p;
}

void ship(Picture& p, const Colours& k) {
    // Our ship on its struts, seen from the side, filling the upper middle.
    // Close in under its belly: the hull fills the top, struts down to the floor.
    p.ellipse(170, 166, 140, 8, static_cast<uint8_t>(k.shadow));
    for (const int x : {60, 290}) {
        p.rect(x, 50, 5, 112, static_cast<uint8_t>(k.strut));
        p.rect(x + 1, 50, 1, 112, static_cast<uint8_t>(k.strut + 1));
        p.rect(x - 8, 160, 21, 5, static_cast<uint8_t>(k.strut + 1));
    }
    p.poly({{-10, 40}, {20, 0}, {330, 0}, {330, 46}, {300, 58}, {10, 58}}, static_cast<uint8_t>(k.hull + 2));
    p.poly({{-10, 40}, {20, 0}, {330, 0}, {330, 20}, {10, 26}}, static_cast<uint8_t>(k.hull + 3));
    p.poly({{10, 58}, {300, 58}, {284, 66}, {26, 66}}, static_cast<uint8_t>(k.hullDark + 1));
    p.rect(70, 36, 190, 3, static_cast<uint8_t>(k.hull + 1));
    for (int x = 84; x < 260; x += 44) p.rect(x, 44, 20, 8, static_cast<uint8_t>(k.hull + 1));
    // An open panel in the belly, where the work is.
    p.rect(120, 58, 36, 8, static_cast<uint8_t>(k.hullDark));
    p.rect(124, 62, 6, 4, static_cast<uint8_t>(k.spark));
}

}  // namespace

film::Film introMechanic() {
    film::Palette pal(53);
    Colours k{};
    k.outline = pal.add({24, 20, 24});
    k.shadow = pal.add({52, 56, 52});
    k.floor = pal.ramp({{64, 68, 64}, {84, 88, 84}, {104, 108, 100}, {132, 136, 124}}, 4);
    k.line = pal.add({200, 168, 56});
    k.hull = pal.ramp({{120, 128, 148}, {160, 168, 184}, {196, 204, 216}, {228, 232, 240}}, 4);
    k.hullDark = pal.ramp({{40, 44, 56}, {72, 76, 92}}, 2);
    k.strut = pal.ramp({{88, 88, 96}, {120, 120, 128}}, 2);
    k.lamp = pal.ramp({{120, 124, 96}, {136, 140, 112}, {255, 240, 176}}, 3);
    k.body = pal.ramp({{176, 80, 32}, {224, 120, 48}, {248, 168, 80}}, 3);
    k.metal = pal.ramp({{80, 88, 104}, {120, 128, 144}, {164, 172, 184}, {208, 212, 220}}, 4);
    k.visor = pal.ramp({{32, 112, 144}, {80, 192, 224}, {224, 255, 255}}, 3);
    k.rag = pal.ramp({{184, 56, 56}, {224, 96, 88}}, 2);
    k.wrench = pal.ramp({{112, 116, 124}, {176, 180, 188}}, 2);
    k.oil = pal.add({36, 36, 40});
    k.spark = pal.ramp({{255, 224, 96}, {255, 255, 224}}, 2);
    k.creeper = pal.ramp({{56, 80, 112}, {80, 112, 152}}, 2);
    k.tools = pal.ramp({{88, 72, 56}, {136, 140, 148}, {180, 184, 192}}, 3);
    k.wallN = pal.left();
    k.wall = pal.ramp({{48, 64, 60}, {64, 84, 76}, {84, 104, 92}}, k.wallN);
    film::Film f = makeFilm("fmvIntroMechanic", pal);

    const Picture room = hangar(k);
    const std::vector<int> hold = holds({{4, 12}, {24, 6}});
    for (int i = 0; i < 28; ++i) {
        Picture p = room;
        ship(p, k);
        // Under the ship at first; rolls out on the creeper over frames 4-11.
        const int out = i < 4 ? 0 : std::min(8, i - 3);
        const int cx = 104 - out * 9;
        Pose pose = lying;
        if (i >= 12) pose = sitting;
        if (i >= 18) pose = wiping;
        if (i >= 24) pose = waving;
        // The creeper: a low board on wheels.
        p.rect(cx + 20, 164, 104, 5, static_cast<uint8_t>(k.creeper + 1));
        p.rect(cx + 20, 168, 104, 2, static_cast<uint8_t>(k.creeper));
        for (int w = 0; w < 3; ++w) p.disc(cx + 28 + w * 44, 172, 3, static_cast<uint8_t>(k.outline));
        p.blit(mechanic(k, pose, i), cx, 64);
        // The wrench clanks under the ship: sparks at the open panel.
        if (i < 4 && i % 2 == 0)
            for (int s = 0; s < 5; ++s) p.rect(136 + s * 4, 70 + film::hashed(s, i, 1, 8), 2, 2, static_cast<uint8_t>(k.spark + (s & 1)));
        // A puff of steam from its head as it wipes.
        if (pose == wiping)
            p.disc(cx + 84 + (i - 18) * 2, 62 - (i - 18) * 4, 4 + (i - 18), static_cast<uint8_t>(k.lamp + (i & 1)));
        f.add(p, hold[static_cast<size_t>(i)]);
    }
    checkTiming(f, 28, 220);
    return f;
}

}  // namespace footage
