// The layer pixel rule, background flag bits, and layer order on a drawn line.
#include "renderer/compositing.h"
#include "tests/renderer/renderer_fixture.h"

namespace {

constexpr uint32_t kBg1Prio1 = (1u << 30) | (1u << 28) | ruvo::kBackgroundBit;

struct RuleCase {
    const char* what;
    uint32_t w, c, out;
};

TEST_F(RendererTest, LayerPixelRule) {
    r->blendWeightA = 8;
    r->blendWeightB = 8;
    const RuleCase cases[] = {
        {"front layer replaces, keeps the window mark, drops its second-target bit",
         0xFC000000u | ruvo::kSecondTargetBit | 0x111111, kBg1Prio1 | ruvo::kSecondTargetBit | 0x222222,
         kBg1Prio1 | ruvo::kSecondTargetBit | 0x222222},
        {"front layer over an unmarked word", 0xFC000000u | 0x111111, kBg1Prio1 | ruvo::kSecondTargetBit | 0x222222,
         kBg1Prio1 | 0x222222},
        {"first target over a second target: mixed, final", kBg1Prio1 | ruvo::kFirstTargetBit | 0x00204080,
         0xF8000000u | ruvo::kSecondTargetBit | 0x00604020, 0x00404050},
        {"behind a pixel that does not blend: it becomes final", kBg1Prio1 | ruvo::kFirstTargetBit | 0x00204080,
         0xF8000000u | 0x00604020, 0x00204080},
        {"a second-pass sprite pixel keeps its pass bit", (1u << 30) | ruvo::kSecondPassBit | 0x000A0B0C,
         kBg1Prio1 | 0x00FFFFFF, ruvo::kSecondPassBit | 0x000A0B0C},
    };
    for (const auto& c : cases) {
        uint32_t w = c.w;
        ruvo::mergeLayerPixel(r.get(), w, c.c);
        EXPECT_EQ(w, c.out) << c.what << std::hex << " got " << w;
    }
}

TEST_F(RendererTest, BackgroundFlagsFollowTheBlendSettings) {
    auto& bg = r->backgrounds[1];
    bg.priority = 2;
    bg.firstTarget = 1;
    bg.secondTarget = 1;
    const uint32_t base = (2u << 30) | (1u << 28) | ruvo::kBackgroundBit | ruvo::kSecondTargetBit;
    r->currentRule = {0x3F, 3};
    r->objWindowRule = {0x1F, 2};
    r->blendEffect = 1;
    r->blendWeightA = 8;
    r->blendWeightB = 8;
    ruvo::updateBackgroundFlags(r.get(), bg);
    EXPECT_EQ(bg.pixelFlags, base | ruvo::kFirstTargetBit);
    EXPECT_EQ(bg.objWindowPixelFlags, base);  // the sprite window allows no blending
    r->blendWeightA = 16;
    r->blendWeightB = 0;  // weights 16 and 0: neither blends nor is blended into
    ruvo::updateBackgroundFlags(r.get(), bg);
    EXPECT_EQ(bg.pixelFlags, base & ~ruvo::kSecondTargetBit);
    r->blendEffect = 2;
    ruvo::updateBackgroundFlags(r.get(), bg);
    EXPECT_EQ(bg.pixelFlags, base);
    EXPECT_TRUE(bg.useEffectPalette);
    r->currentRule = {0x1F, 3};
    ruvo::updateBackgroundFlags(r.get(), bg);
    EXPECT_FALSE(bg.useEffectPalette);
}

// Two solid text layers on one line: which one shows.
class LayerOrder : public RendererTest {
protected:
    void layers(uint16_t bg0cnt, uint16_t bg1cnt) {
        colour(1, 0x001F);  // red: BG0
        colour(2, 0x03E0);  // green: BG1
        solidTile4(0, 1, 1);
        solidTile4(0, 2, 2);
        for (int x = 0; x < 32; ++x) {
            mapEntry(8, x, 0, 1);
            mapEntry(9, x, 0, 2);
        }
        bg0 = static_cast<uint16_t>(bg0cnt | (8 << 8));
        bg1 = static_cast<uint16_t>(bg1cnt | (9 << 8));
    }
    uint16_t bg0 = 0, bg1 = 0;
};

TEST_F(LayerOrder, EqualPriorityPutsTheLowerBackgroundInFront) {
    layers(1, 1);
    frame({{0x00, 0x0300}, {0x08, bg0}, {0x0A, bg1}});
    EXPECT_EQ(pixel(10, 0), 0x0000FFu);
}

TEST_F(LayerOrder, LowerPriorityNumberIsInFront) {
    layers(2, 1);
    frame({{0x00, 0x0300}, {0x08, bg0}, {0x0A, bg1}});
    EXPECT_EQ(pixel(10, 0), 0x00FF00u);
}

TEST_F(LayerOrder, AlphaBlendAveragesWhereBothAreOpaqueAndNeverMixesTwice) {
    layers(0, 1);
    // BG0 first target, BG1 second target, backdrop second target too: the
    // mixed pixel stays as mixed.
    frame({{0x00, 0x0300}, {0x08, bg0}, {0x0A, bg1}, {0x56, 0x0001 | (1 << 6) | 0x0200 | 0x2000}, {0x58, 0x0808}});
    EXPECT_EQ(pixel(10, 0), 0x007F7Fu);
}

}  // namespace

namespace {

// A semi-transparent sprite in front of a brightened first-target layer: the
// layer behind it mixes in with its base colour, elsewhere it is brightened.
TEST_F(RendererTest, ALayerBehindASecondPassSpriteUsesItsBaseColour) {
    colour(256 + 1, 0x001F);  // sprite: red
    colour(2, 0x03E0);        // BG0: green
    std::memset(mem->vram + 0x20000, 0x11, 32);
    solidTile4(0, 1, 2);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(8, x, y, 1);
    for (int i = 0; i < 256; ++i) {
        const uint32_t hidden = 1u << 9;
        std::memcpy(mem->oam + 16 * i, &hidden, 4);
    }
    const uint32_t a = 1u << 10;  // semi-transparent 8 x 8 at (0, 0)
    const uint32_t b = 0, c = 0;
    std::memcpy(mem->oam, &a, 4);
    std::memcpy(mem->oam + 4, &b, 4);
    std::memcpy(mem->oam + 8, &c, 4);
    for (const auto level : {ruvo::VectorLevel::sse2, ruvo::VectorLevel::ssse3, ruvo::VectorLevel::avx2,
                                 ruvo::VectorLevel::avx512}) {
        if (level > r->vectorLevel) continue;
        r->vectorLevel = level;
        ruvo::markAllLinesDirty(r.get());
        frame({{0x08, 8 << 8}, {0x56, 0x0001 | (2 << 6) | 0x0100}, {0x58, 8 | (8 << 8)}, {0x5A, 8}, {0x00, 0x1140}});
        EXPECT_EQ(pixel(3, 3), 0x007F7Fu) << "level " << static_cast<int>(level);  // (red + green) / 2
        EXPECT_EQ(pixel(20, 3), 0x7FFF7Fu) << "level " << static_cast<int>(level);  // green brightened by 8/16
    }
}

}  // namespace
