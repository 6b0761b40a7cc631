// The layers are drawn run by run across the sprite window (each run wholly
// inside or wholly outside it), and a background once over neighbouring
// window spans that treat it alike: the picture is the one the rules give
// span by span and, for the sprite window, pixel by pixel, over every kind
// of layer, with every blending effect, beside the other windows, at every
// vector level.
#include <vector>

#include "tests/renderer/renderer_fixture.h"

namespace {

using Registers = std::vector<std::pair<uint32_t, uint16_t>>;

constexpr uint16_t kObjWindowOn = 0x8000, kWin0On = 0x2000, kWin1On = 0x4000, kSpritesOn = 0x1000,
                   kOneD = 0x0040;

struct Scene {
    const char* what;
    Registers regs;  // DISPCNT last
};

class SpriteWindowRuns : public RendererTest {
protected:
    uint32_t seed = 4711;
    uint32_t next() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    }

    // Art in every memory a layer reads: scattered pixels in 4-bit and 8-bit
    // tiles, text maps with flips in every bank, an affine map, bitmaps, and
    // sprites of every mode: sprite-window shapes (regular, affine, mosaic,
    // 8-bit) among regular and semi-transparent sprites at every priority.
    void paint() {
        for (int i = 0; i < 768; ++i) colour(i, static_cast<uint16_t>(next() & 0x7FFF));
        for (int i = 0; i < 0x20000; ++i) mem->vram[i] = static_cast<uint8_t>(next() % 3 ? next() : 0);
        for (int sb = 16; sb < 24; ++sb)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    mapEntry(sb, x, y, static_cast<uint16_t>(next() % 512 | (next() % 64) << 10));
        // The affine map: 64 x 64 tile numbers at screen block 24.
        for (int i = 0; i < 64 * 64; ++i) mem->vram[0x30000 + 24 * 0x800 + i] = static_cast<uint8_t>(next() % 256);
        for (int i = 0; i < 0x8000; ++i) mem->vram[0x20000 + i] = static_cast<uint8_t>(next() % 4 ? next() : 0);
        for (int i = 0; i < 160; ++i) {
            const uint32_t mode = i % 3 == 0 ? 2 : (next() % 5 == 0 ? 1 : 0);
            const bool affine = next() % 5 == 0;
            const uint32_t a = (static_cast<uint32_t>(next() % 200 - 10) << 16) | ((next() % 3) << 14) |
                               ((next() % 4 == 0) << 13) | ((next() % 6 == 0) << 12) | (mode << 10) |
                               (affine ? (1u << 8) | ((next() % 2) << 9) : 0);
            const uint32_t b = (static_cast<uint32_t>(next() % 380 - 40) << 16) | ((next() % 4) << 14) |
                               (affine ? (next() % 32) << 8 : (next() % 4) << 12);
            const uint32_t c = (next() % 1024) | ((next() % 4) << 11) | ((next() % 32) << 16);
            std::memcpy(mem->oam + 16 * i, &a, 4);
            std::memcpy(mem->oam + 16 * i + 4, &b, 4);
            std::memcpy(mem->oam + 16 * i + 8, &c, 4);
        }
        for (int m = 0; m < 32; ++m) {
            const int32_t v[4] = {256 - 5 * m, 7 * m, -7 * m, 256 + 3 * m};
            for (int k = 0; k < 4; ++k) std::memcpy(mem->oam + 16 * (4 * m + k) + 12, &v[k], 4);
        }
        for (int i = 160; i < 256; ++i) {
            std::memset(mem->oam + 16 * i, 0, 16);
            mem->oam[16 * i + 1] = 2;  // attribute A bit 9 without bit 8: hidden
        }
    }

    std::vector<uint32_t> picture(const Registers& regs) {
        std::fill(output.begin(), output.end(), 0);
        ruvo::markAllLinesDirty(r.get());
        frame(regs);
        return output;
    }
};

// Window edges, rules and blending shared by the scenes: window 0 and a
// wrapped window 1, the sprite window with a rule of its own.
Registers withWindows(uint16_t winin, uint16_t winout, uint16_t bldcnt, uint16_t bldalpha, uint16_t bldy,
                      Registers regs, uint16_t dispcnt) {
    const Registers windows = {{0x40, 37},   {0x42, 211}, {0x48, 10},     {0x4A, 150},    {0x44, 250},
                               {0x46, 90},   {0x4C, 40},  {0x4E, 170},    {0x50, winin},  {0x52, winout},
                               {0x54, 0x33}, {0x56, bldcnt}, {0x58, bldalpha}, {0x5A, bldy}};
    regs.insert(regs.end(), windows.begin(), windows.end());
    regs.push_back({0x00, dispcnt});
    return regs;
}

TEST_F(SpriteWindowRuns, DrawWhatTheRulesGiveSpanBySpanAndPixelByPixel) {
    paint();
    constexpr uint16_t kAllLayers = 0x0F00 | kSpritesOn | kOneD;
    // Text backgrounds: 4-bit and 8-bit, scrolled, one with mosaic; the
    // affine ones wrapping and not, one with mosaic.
    const Registers text = {{0x08, 1 | (16 << 8)},         {0x0A, 0 | 0x80 | (1 << 2) | (17 << 8) | (1 << 14)},
                            {0x0C, 2 | (18 << 8) | 0x40},  {0x0E, 3 | 0x80 | (20 << 8) | (3u << 14)},
                            {0x10, 5},                     {0x12, 3},
                            {0x14, 300},                   {0x18, 19},
                            {0x1A, 250},                   {0x1E, 100}};
    const Registers affine = {{0x0C, 1 | (24 << 8) | (1 << 13) | (1u << 14)},
                              {0x0E, 2 | 0x40 | (24 << 8) | (2u << 14)},
                              {0x20, 200},
                              {0x22, static_cast<uint16_t>(-90)},
                              {0x24, 70},
                              {0x26, 230},
                              {0x28, static_cast<uint16_t>(-2000)},
                              {0x30, 300},
                              {0x34, 40},
                              {0x36, 256},
                              {0x38, static_cast<uint16_t>(-9000)},
                              {0x3A, 0xFFFF}};
    const Registers bitmap = {{0x0C, 2 | 0x40}, {0x20, 240}, {0x26, 256}, {0x28, 0xFF00}, {0x2A, 0xFFFF}};
    const Scene scenes[] = {
        {"text, alpha and BG3 only in the sprite window",
         withWindows(0x3F3F, 0x3D17, 0x3F41, 9 | (7 << 8), 0, text, kAllLayers | kObjWindowOn)},
        {"text, alpha, other layers in and outside the sprite window",
         withWindows(0, 0x3E2D, 0x3F42, 12 | (4 << 8), 0, text, kAllLayers | kObjWindowOn)},
        {"text, brighten in the sprite window only",
         withWindows(0x1F3F, 0x3F1F, 0x00BF, 0, 9, text, kAllLayers | kObjWindowOn | kWin0On | kWin1On)},
        {"text, darken outside the sprite window only, semi-transparent sprites",
         withWindows(0x3F3F, 0x1F3F, 0x3FCF, 10 | (6 << 8), 11, text, kAllLayers | kObjWindowOn | kWin0On)},
        {"text and affine (mode 1), alpha",
         withWindows(0x3B37, 0x3D1E, 0x3D47, 8 | (8 << 8), 0, {text[0], text[1], affine[0], affine[2], affine[3],
                                                                 affine[4], affine[5], affine[6]},
                     1 | 0x0700 | kSpritesOn | kOneD | kObjWindowOn | kWin1On)},
        {"two affine (mode 2), one with mosaic and no wrap, brighten",
         withWindows(0x3F2F, 0x2C3C, 0x008C, 0, 7, affine, 2 | 0x0C00 | kSpritesOn | kOneD | kObjWindowOn | kWin0On)},
        {"two affine (mode 2), darken in the sprite window only",
         withWindows(0x3F3F, 0x3F18, 0x3FCC, 10 | (5 << 8), 12, affine, 2 | 0x0C00 | kSpritesOn | kOneD | kObjWindowOn)},
        {"bitmap mode 3 shown in the sprite window only, alpha over the backdrop",
         withWindows(0x3F3F, 0x3F10, 0x2044, 6 | (10 << 8), 0, bitmap,
                     3 | 0x0400 | kSpritesOn | kOneD | kObjWindowOn | kWin0On)},
        {"bitmap mode 4, brighten outside the sprite window",
         withWindows(0x3F3F, 0x1424, 0x00A4, 0, 10, bitmap, 4 | 0x10 | 0x0400 | kSpritesOn | kOneD | kObjWindowOn)},
        {"text, alpha, windows 0 and 1 alone",
         withWindows(0x1B3F, 0x3F37, 0x3F41, 9 | (7 << 8), 0, text, kAllLayers | kWin0On | kWin1On)},
        {"text and affine (mode 1), brighten in window 1, windows 0 and 1 alone",
         withWindows(0x3F1F, 0x1F1F, 0x00BF, 0, 8, {text[0], text[1], affine[0], affine[2], affine[3],
                                                     affine[4], affine[5], affine[6]},
                     1 | 0x0700 | kSpritesOn | kOneD | kWin0On | kWin1On)},
        {"two affine (mode 2), one with mosaic, alpha, windows 0 and 1 alone",
         withWindows(0x3D3B, 0x3F3F, 0x3F4C, 11 | (5 << 8), 0, affine, 2 | 0x0C00 | kSpritesOn | kOneD | kWin0On | kWin1On)},
        // Pixel 42 is the map's first; the mosaic block [40, 48) holds it from
        // 42 on, and window 0's span starting at 45 samples its block afresh.
        {"affine with mosaic, the map's edge and a window's edge in one block",
         {{0x54, 7}, {0x0C, 0x40 | (24 << 8)}, {0x20, 256}, {0x26, 256}, {0x28, 0xD600}, {0x2A, 0xFFFF},
          {0x40, 45}, {0x42, 200}, {0x48, 0}, {0x4A, 100}, {0x44, 60}, {0x46, 160}, {0x4C, 100}, {0x4E, 180},
          {0x50, 0x003F}, {0x52, 0x003F}, {0x00, 2 | 0x0400 | kWin0On | kWin1On}}},
        {"bitmap mode 5 with mosaic, darken",
         withWindows(0x3F3F, 0x2434, 0x00E4, 0, 6, bitmap, 5 | 0x0400 | kSpritesOn | kOneD | kObjWindowOn | kWin1On)},
    };
    const ruvo::VectorLevel detected = r->vectorLevel;
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.what);
        r->vectorLevel = ruvo::VectorLevel::sse2;
        r->objWindowByPixel = true;
        r->spanBySpan = true;
        const std::vector<uint32_t> expected = picture(scene.regs);
        // The scene draws something in its windows that it does not draw
        // without: the windows matter.
        Registers without = scene.regs;
        without.back().second = static_cast<uint16_t>(without.back().second & ~(kObjWindowOn | kWin0On | kWin1On));
        const std::vector<uint32_t> plain = picture(without);
        int differ = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) differ += expected[y * 512 + x] != plain[y * 512 + x];
        EXPECT_GT(differ, 200);
        r->objWindowByPixel = false;
        r->spanBySpan = false;
        for (const auto level : {ruvo::VectorLevel::sse2, ruvo::VectorLevel::ssse3, ruvo::VectorLevel::avx2,
                                 ruvo::VectorLevel::avx512}) {
            if (level > detected) continue;  // not on this processor
            r->vectorLevel = level;
            const std::vector<uint32_t> runs = picture(scene.regs);
            for (int y = 0; y < 180; ++y)
                for (int x = 0; x < 320; ++x)
                    ASSERT_EQ(runs[y * 512 + x], expected[y * 512 + x])
                        << "level " << static_cast<int>(level) << " at " << x << ", " << y;
        }
    }
}

}  // namespace
