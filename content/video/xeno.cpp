// The first sight of the Xenolith: the view rises from acid pools and
// crooked rocks to the towering black monolith; its runes light up one by
// one and shards of crystal turn slowly around it.
//
// Colours 23 and 24 are the runes' glow. The scene replaces them, when it
// opens, with the two colours at byte 24 of the sprite palette data; our
// palette file there (content/gfx/palettes/xenolith_glow.pal) holds the same
// two, so the picture looks the same in the video and in the game.
#include <cmath>
#include <stdexcept>

#include "common.h"
#include "films.h"

namespace footage {

namespace {

constexpr int kGlowIndex = 23;
constexpr film::Rgb kGlow = {96, 240, 216};
constexpr film::Rgb kGlowCore = {232, 255, 248};

struct Colours {
    int sky, star, haze, rock, acid, stone, glow, outline;
};

// The whole scene is 320 x 300; the view shows 184 rows of it, from `top`.
Picture scene(const Colours& k, int frame, int top, int runes) {
    Picture world(320, 300, 0);
    // Dusk in six bands, their seams softened by interleaved lines.
    for (int y = 0; y < 300; ++y) {
        const int band = y * 6 / 300, into = y - band * 50;
        int c = band;
        if (band < 5 && into >= 44 && (y & 1)) c = band + 1;
        if (band < 5 && into >= 47) c = band + 1 - (y & 1 ? 0 : into < 49);
        world.rect(0, y, 320, 1, static_cast<uint8_t>(k.sky + c));
    }
    stars(world, 0, 0, 320, 150, 40, k.star, 2, 17);
    // A pale crescent moon.
    world.disc(262, 96, 14, static_cast<uint8_t>(k.star));
    world.disc(256, 92, 13, static_cast<uint8_t>(k.sky));
    // Far mesas in haze.
    std::vector<Pt> far = {{0, 300}, {0, 190}};
    for (int x = 0; x <= 320; x += 16) far.push_back({x, 186 + static_cast<int>(std::sin(x * 0.05) * 6) + film::hashed(x, 0, 4, 6)});
    far.push_back({320, 300});
    world.poly(far, static_cast<uint8_t>(k.haze));
    // The monolith: a tall, slightly tapering slab, leaning a little.
    const int cx = 160, base = 236, topY = 74;
    // An aura around it as its runes wake.
    if (runes >= 3) world.ellipse(cx + 1, (topY + base) / 2, 46 + runes, (base - topY) / 2 + 10, static_cast<uint8_t>(k.sky + 4));
    if (runes >= 6) world.ellipse(cx + 1, (topY + base) / 2, 40, (base - topY) / 2 + 4, static_cast<uint8_t>(k.sky + 5));
    world.poly({{cx - 34, base}, {cx - 24, topY + 10}, {cx - 8, topY}, {cx + 26, topY + 8}, {cx + 36, base}},
               static_cast<uint8_t>(k.stone + 1));
    world.poly({{cx - 34, base}, {cx - 24, topY + 10}, {cx - 8, topY}, {cx - 6, base}}, static_cast<uint8_t>(k.stone + 2));
    world.poly({{cx + 18, base}, {cx + 26, topY + 8}, {cx + 36, base}}, static_cast<uint8_t>(k.stone));
    world.line(cx - 8, topY, cx - 6, base, static_cast<uint8_t>(k.stone + 3));
    // Runes down its face: the first `runes` of them glow.
    for (int r = 0; r < 8; ++r) {
        const int ry = topY + 16 + r * 18, rx = cx - 16 + (r % 2) * 6;
        const bool lit = r < runes;
        const uint8_t c = static_cast<uint8_t>(lit ? k.glow : k.stone + 3);
        world.rect(rx, ry, 10, 2, c);
        world.rect(rx + 4, ry - 5, 2, 12, c);
        world.rect(rx + (r % 3) * 3, ry + 5, 4, 2, c);
        if (lit) world.rect(rx + 4, ry, 2, 2, static_cast<uint8_t>(k.glow + 1));
    }
    // Shards of crystal circling it once the runes are lit.
    if (runes >= 8)
        for (int s = 0; s < 5; ++s) {
            const double a = frame * 0.25 + s * 1.256;
            const int sx = cx + static_cast<int>(std::cos(a) * 70), sy = 130 + static_cast<int>(std::sin(a) * 16) + s * 6;
            const bool front = std::sin(a) > 0;
            if (!front) continue;
            world.poly({{sx, sy - 7}, {sx + 4, sy}, {sx, sy + 7}, {sx - 4, sy}}, static_cast<uint8_t>(k.glow));
            world.poly({{sx, sy - 7}, {sx + 4, sy}, {sx, sy}}, static_cast<uint8_t>(k.glow + 1));
        }
    // Near ground: crooked rocks and acid pools.
    std::vector<Pt> ground = {{0, 300}, {0, 236}};
    for (int x = 0; x <= 320; x += 10) ground.push_back({x, 232 + film::hashed(x, 1, 4, 10)});
    ground.push_back({320, 300});
    world.poly(ground, static_cast<uint8_t>(k.rock + 1));
    const int pools[][3] = {{48, 262, 30}, {238, 256, 40}, {140, 284, 26}};
    for (const auto& pool : pools) {
        world.ellipse(pool[0], pool[1], pool[2], 6, static_cast<uint8_t>(k.acid));
        world.ellipse(pool[0] - 4, pool[1] - 1, pool[2] - 8, 3, static_cast<uint8_t>(k.acid + 1));
        // Bubbles pop on the acid now and then.
        if ((frame + pool[0]) % 3 == 0) world.disc(pool[0] + (frame * 7 % pool[2]) - pool[2] / 2, pool[1] - 2, 1, static_cast<uint8_t>(k.acid + 2));
    }
    const int spires[][3] = {{14, 240, 50}, {86, 246, 28}, {290, 238, 60}, {212, 250, 24}};
    for (const auto& s : spires) {
        world.poly({{s[0] - 10, s[1] + 8}, {s[0] - 3, s[1] - s[2]}, {s[0] + 4, s[1] - s[2] + 8}, {s[0] + 11, s[1] + 8}},
                   static_cast<uint8_t>(k.rock));
        world.poly({{s[0] - 10, s[1] + 8}, {s[0] - 3, s[1] - s[2]}, {s[0] - 1, s[1] + 8}}, static_cast<uint8_t>(k.rock + 2));
    }
    Picture view;
    for (int y = 0; y < 184; ++y)
        for (int x = 0; x < 320; ++x) view.set(x, y, world.get(x, std::min(299, y + top)));
    return view;
}

}  // namespace

film::Film xeno() {
    film::Palette pal(29);
    Colours k{};
    k.sky = pal.ramp({{20, 8, 36}, {40, 16, 64}, {64, 32, 88}, {88, 48, 104}, {112, 72, 112}, {136, 96, 120}}, 6);
    k.star = pal.ramp({{160, 144, 200}, {232, 224, 255}}, 2);
    k.haze = pal.add({84, 60, 96});
    k.rock = pal.ramp({{28, 20, 36}, {48, 36, 56}, {76, 60, 84}}, 3);
    k.acid = pal.ramp({{64, 160, 40}, {136, 224, 64}, {216, 255, 160}}, 3);
    k.stone = pal.ramp({{8, 8, 16}, {20, 18, 32}, {36, 32, 52}, {56, 52, 76}}, 4);
    k.outline = pal.add({4, 4, 8});
    // Filler colours of the sky's dusk band up to the glow's place.
    pal.ramp({{120, 84, 120}, {150, 112, 136}}, kGlowIndex - (pal.size() - pal.left()));
    k.glow = pal.add(kGlow);
    pal.add(kGlowCore);
    if (k.glow != kGlowIndex) throw std::logic_error("fmvXeno: the glow must be colours 23 and 24");
    pal.ramp({{32, 24, 44}, {44, 36, 60}}, pal.left());
    film::Film f = makeFilm("fmvXeno", pal);

    // Frames 0-7 rise from the ground to the monolith; 8-15 light the runes;
    // 16-24 the shards circle. The last hold takes the remainder of the time.
    const std::vector<int> hold = holds({{8, 12}, {8, 9}, {8, 6}, {1, 23}});
    for (int i = 0; i < 25; ++i) {
        const int top = i < 8 ? ease(116, 64, i, 7) : 64;
        const int runes = i < 8 ? 0 : std::min(8, i - 7);
        f.add(scene(k, i, top, runes), hold[static_cast<size_t>(i)]);
    }
    checkTiming(f, 25, 264);
    return f;
}

}  // namespace footage
