// The four-lane forms of tile row decoding and of the layer pixel rule give,
// lane by lane, what the rules give one pixel at a time.
#include <gtest/gtest.h>

#include <array>

#include "renderer/merge_four.h"
#include "renderer/tile_pixels.h"
#include "tests/renderer/renderer_fixture.h"

namespace {

using Lanes = std::array<uint32_t, 4>;

Lanes lanes(__m128i v) {
    Lanes out;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data()), v);
    return out;
}
__m128i vec(const Lanes& l) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(l.data())); }

TEST(TileRowLanes, NibbleAndByteRowsGiveClearMasksAndColoursInPixelOrder) {
    EXPECT_EQ(ruvo::reverseNibbles(0x87654321u), 0x12345678u);
    EXPECT_EQ(ruvo::reverseNibbles(0x000000F1u), 0x1F000000u);

    uint32_t bank[16];
    for (uint32_t i = 0; i < 16; ++i) bank[i] = 0x00100000u + i;
    __m128i lo, hi;
    ruvo::clearNibbleLanes(0xF0A00301u, lo, hi);  // pixels 1, 0, 3, 0, 0, 10, 0, 15
    EXPECT_EQ(lanes(lo), (Lanes{0, ~0u, 0, ~0u}));
    EXPECT_EQ(lanes(hi), (Lanes{~0u, 0, ~0u, 0}));
    EXPECT_EQ(lanes(ruvo::nibbleColours(bank, 0xF0A00301u)), (Lanes{0x100001, 0x100000, 0x100003, 0x100000}));
    EXPECT_EQ(lanes(ruvo::nibbleColours(bank, 0xF0A00301u >> 16)), (Lanes{0x100000, 0x10000A, 0x100000, 0x10000F}));

    uint32_t palette[256];
    for (uint32_t i = 0; i < 256; ++i) palette[i] = 0x00200000u + i;
    ruvo::clearByteLanes(0xFF00800000010200ull, lo, hi);  // pixels 0, 2, 1, 0, 0, 128, 0, 255
    EXPECT_EQ(lanes(lo), (Lanes{~0u, 0, 0, ~0u}));
    EXPECT_EQ(lanes(hi), (Lanes{~0u, 0, ~0u, 0}));
    EXPECT_EQ(lanes(ruvo::byteColours(palette, 0x00010200u)), (Lanes{0x200000, 0x200002, 0x200001, 0x200000}));
    EXPECT_EQ(lanes(ruvo::byteColours(palette, 0xFF008000u)), (Lanes{0x200000, 0x200080, 0x200000, 0x2000FF}));
}

constexpr uint32_t kBg1Prio1 = (1u << 30) | (1u << 28) | ruvo::kBackgroundBit;
constexpr uint32_t kBg2Prio2 = (2u << 30) | (2u << 28) | ruvo::kBackgroundBit;

struct MergeCase {
    const char* what;
    uint32_t w;
    uint32_t colour;
    uint32_t out;
};

// A background of priority 2 (index 2) whose pixels are second targets, over
// words of every kind; weights 8 and 8 mix to the per-channel average.
TEST(BackgroundFourLanes, FollowsTheLayerPixelRuleInEveryLane) {
    constexpr uint32_t flags = kBg2Prio2 | ruvo::kSecondTargetBit;
    const MergeCase cases[] = {
        {"in front of the backdrop, keeping its window mark", 0xFC000000u | ruvo::kSecondTargetBit | 0x111111, 0x222222,
         kBg2Prio2 | ruvo::kSecondTargetBit | 0x222222},
        {"in front of the backdrop, its own second-target bit dropped", 0xFC000000u | 0x111111, 0x222222,
         kBg2Prio2 | 0x222222},
        {"behind a first target: mixed and final", kBg1Prio1 | ruvo::kFirstTargetBit | 0x00204080, 0x00604020,
         0x00404050},
        {"behind a front pixel that does not blend: final", kBg1Prio1 | 0x00204080, 0x00604020, 0x00204080},
        {"behind a second-pass sprite pixel: it keeps its pass bit", (1u << 30) | ruvo::kSecondPassBit | 0x000A0B0C,
         0x00FFFFFF, ruvo::kSecondPassBit | 0x000A0B0C},
        {"two full channels mix to a full channel", kBg1Prio1 | ruvo::kFirstTargetBit | 0x00FF80F0, 0x00FFFF20, 0x00FFBF88},
    };
    const __m128i eight = _mm_set1_epi16(8);
    // Every case in every lane, the other lanes kept.
    for (const auto& c : cases) {
        for (int lane = 0; lane < 4; ++lane) {
            Lanes w{0xFC000000u | 0x010203, 0x00ABCDEF, kBg1Prio1 | 0x445566, 0xF8000000u};
            Lanes layer{flags | 0x777777, flags | 0x777777, flags | 0x777777, flags | 0x777777};
            Lanes keep{~0u, ~0u, ~0u, ~0u};
            w[lane] = c.w;
            layer[lane] = flags | c.colour;
            keep[lane] = 0;
            Lanes expected = w;
            expected[lane] = c.out;
            EXPECT_EQ(lanes(ruvo::mergedBackgroundFour<true>(vec(w), vec(layer), vec(keep), eight, eight)), expected)
                << c.what << ", lane " << lane;
        }
    }
    // Without the second-target bit nothing is mixed.
    const Lanes w{kBg1Prio1 | ruvo::kFirstTargetBit | 0x00204080, 0xFC000000u | 0x111111, 0x00123456, kBg1Prio1 | 0x1};
    const Lanes layer{kBg2Prio2 | 0x00604020, kBg2Prio2 | 0x222222, kBg2Prio2 | 0x333333, kBg2Prio2 | 0x444444};
    const Lanes expected{0x00204080, kBg2Prio2 | 0x222222, 0x00123456, 0x1};
    const Lanes keep{0, 0, ~0u, 0};
    EXPECT_EQ(lanes(ruvo::mergedBackgroundFour<false>(vec(w), vec(layer), vec(keep), eight, eight)), expected);
    EXPECT_EQ(lanes(ruvo::finalLanes(vec(Lanes{0x01FFFFFF, 0x02000000, ruvo::kSecondPassBit, 0}))),
              (Lanes{~0u, 0, 0, ~0u}));
}

}  // namespace

namespace {

// Four 4-bit layers of scattered pixels in every palette bank, with flips,
// scrolls, sprites, all three windows and alpha blending: the picture is the same
// whichever instruction set the drawing loops use.
TEST_F(RendererTest, EveryVectorLevelDrawsTheSamePicture) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int i = 0; i < 256; ++i) colour(i, static_cast<uint16_t>(next()));
    for (int i = 0; i < 64 * 32; ++i) mem->vram[32 + i] = static_cast<uint8_t>(next() % 3 ? next() : 0);
    for (int sb = 8; sb < 12; ++sb)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) mapEntry(sb, x, y, static_cast<uint16_t>((1 + next() % 63) | (next() % 64) << 10));
    // Regular sprites of both depths, flipped or not, overlapping at every priority.
    for (int i = 256; i < 768; ++i) colour(i, static_cast<uint16_t>(next()));
    for (int i = 0; i < 0x4000; ++i) mem->vram[0x20000 + i] = static_cast<uint8_t>(next() % 3 ? next() : 0);
    for (int i = 0; i < 128; ++i) {
        const uint32_t a = (static_cast<uint32_t>(next() % 200) << 16) | ((next() % 3) << 14) | ((next() % 2) << 13) |
                           ((next() % 6 < 2 ? next() % 3 : 0u) << 10);
        const uint32_t b = (static_cast<uint32_t>(next() % 560 - 40) << 16) | ((next() % 4) << 14) | ((next() % 4) << 12);
        const uint32_t c = (next() % 400) | ((next() % 4) << 11) | ((next() % 32) << 16);
        std::memcpy(mem->oam + 16 * i, &a, 4);
        std::memcpy(mem->oam + 16 * i + 4, &b, 4);
        std::memcpy(mem->oam + 16 * i + 8, &c, 4);
    }
    const std::vector<std::pair<uint32_t, uint16_t>> regs = {
        {0x08, 0 | (8 << 8)},  {0x0A, 1 | (9 << 8)},  {0x0C, 1 | (10 << 8)}, {0x0E, 3 | (11 << 8)},
        {0x10, 5},             {0x14, 300},           {0x16, 7},             {0x18, 19},
        {0x1E, 100},           {0x40, 37},            {0x42, 211},           {0x48, 10},
        {0x4A, 150},           {0x44, 250},           {0x46, 90},            {0x4C, 40},
        {0x4E, 170},           {0x50, 0x2F3F},        {0x52, 0x2F3B},        {0x56, 0x0003 | (1 << 6) | 0x3E00},
        {0x58, 11 | (5 << 8)}, {0x00, 0x0F00 | 0xE000 | 0x1000 | 0x0040}};
    const ruvo::VectorLevel detected = r->vectorLevel;
    // On the run-time screen, and on the widest line, whose last part of a tile
    // ends at the end of the line buffer.
    for (const auto& [width, height] : {std::pair{320, 180}, std::pair{512, 40}}) {
        start(width, height);
        r->vectorLevel = ruvo::VectorLevel::sse2;
        frame(regs);
        const std::vector<uint32_t> plain = output;
        // Not an empty picture: most of a line comes from the layers.
        int fromLayers = 0;
        for (int x = 0; x < width; ++x) fromLayers += pixel(x, 30) != r->basePalette[0];
        EXPECT_GT(fromLayers, width / 2);
        for (const auto level : {ruvo::VectorLevel::ssse3, ruvo::VectorLevel::avx2, ruvo::VectorLevel::avx512}) {
            if (level > detected) continue;  // not on this processor
            r->vectorLevel = level;
            std::fill(output.begin(), output.end(), 0);
            ruvo::markAllLinesDirty(r.get());
            frame(regs);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(rawPixel(x, y), plain[static_cast<size_t>(y) * 512 + x])
                        << "level " << static_cast<int>(level) << " at " << x << ", " << y << " of " << width;
        }
    }
}

}  // namespace
