// The generated sprite and animation tables against the formats the game reads.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "drune/animdata.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"

using korri::graphics::GfxData;
using korri::graphics::staticGfxCount;
using korri::graphics::staticGfxData;

namespace {

constexpr std::uint16_t kStandinPaletteId = 390;  // the stand-ins' palette, naming no palette of their own

// Sprite frame sizes by size code (shape * 4 + size).
constexpr std::array<std::array<int, 2>, 12> frameSizes = {{
    {8, 8}, {16, 16}, {32, 32}, {64, 64}, {16, 8}, {32, 8}, {32, 16}, {64, 32}, {8, 16}, {8, 32}, {16, 32}, {32, 64},
}};

TEST(GfxTables, EveryRecordDescribesItsFramesAndPaletteInsideTheBlobs) {
    ASSERT_GT(staticGfxCount, 1047u);
    for (std::size_t id = 0; id < staticGfxCount; ++id) {
        const GfxData& g = staticGfxData[id];
        SCOPED_TRACE("graphic " + std::to_string(id));
        ASSERT_LE(g.sizeCode, 11);
        EXPECT_EQ(g.width, frameSizes[g.sizeCode][0]);
        EXPECT_EQ(g.height, frameSizes[g.sizeCode][1]);
        ASSERT_TRUE(g.bitsPerPixel == 4 || g.bitsPerPixel == 8);
        EXPECT_EQ(g.frameSize, g.width * g.height * g.bitsPerPixel / 32);
        EXPECT_EQ(g.imageSize, std::uint32_t(g.frameCount) * g.frameSize);
        EXPECT_EQ(g.imageOffset % 4, 0u);
        EXPECT_LE(g.imageOffset + std::uint64_t(g.imageSize) * 4, korri::graphics::gfxImgDataBytes);
        EXPECT_LT(g.paletteId, korri::graphics::paletteIdCount);
        const int colours = korri::graphics::colourCountOf(g);
        if (g.colourCount == 0) {
            EXPECT_EQ(g.bitsPerPixel, 8);
        }
        EXPECT_LE(colours, 1 << g.bitsPerPixel);
        EXPECT_EQ(g.paletteOffset % 2, 0u);
        EXPECT_LE(g.paletteOffset + colours * 2u, korri::graphics::gfxPalDataBytes);
    }
}

TEST(GfxTables, GraphicsNamingOnePaletteIdShareItsColours) {
    // One palette bank serves every graphic of a palette id, so they must all
    // point at the same colours.
    // A palette-only graphic that names no palette id (the stand-ins' id)
    // carries colours code blends from (a picture's bank); no sprite takes
    // them as its bank.
    std::map<std::uint16_t, std::uint64_t> offsetOf;
    for (std::size_t id = 0; id < staticGfxCount; ++id) {
        const GfxData& g = staticGfxData[id];
        if (g.frameCount == 0 && g.paletteId == kStandinPaletteId) continue;
        auto [it, fresh] = offsetOf.emplace(g.paletteId, g.paletteOffset);
        EXPECT_EQ(it->second, g.paletteOffset) << "graphic " << id << ", palette id " << g.paletteId;
    }
}

TEST(GfxTables, PalettesReadAtFixedOffsetsLieThere) {
    // Code copies these colours straight from the palette data at byte offsets,
    // so the palette ids must sit there and the data must reach that far.
    struct Pinned {
        std::uint16_t paletteId;
        std::uint64_t offset;
        int colours;
    };
    const Pinned cases[] = {
        {27, 864, 16},   {31, 992, 16},   {35, 1096, 16},  {38, 1192, 9},   {158, 4444, 16}, {281, 7558, 16},
        {286, 7718, 10}, {303, 8234, 12}, {304, 8258, 5},  {318, 8624, 15}, {319, 8654, 16}, {324, 8802, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("palette id " + std::to_string(c.paletteId));
        EXPECT_LE(c.offset + 2u * c.colours, korri::graphics::gfxPalDataBytes);
        for (std::size_t id = 0; id < staticGfxCount; ++id) {
            const GfxData& g = staticGfxData[id];
            if (g.paletteId != c.paletteId) continue;
            EXPECT_EQ(g.paletteOffset, c.offset) << "graphic " << id;
            EXPECT_LE(korri::graphics::colourCountOf(g), c.colours) << "graphic " << id;
        }
    }
    // Colour data read at offsets of its own, without a palette id.
    for (std::uint64_t offset : {1238u, 7590u, 7622u, 7654u, 7686u})
        EXPECT_LE(offset + 32, korri::graphics::gfxPalDataBytes);
    EXPECT_LE(8716u + 22u, korri::graphics::gfxPalDataBytes);
}

TEST(GfxTables, PlayerFramesFollowTheLeadingTile) {
    // The player sprite copies frame f from byte 32 + f * 512 of the image data.
    const GfxData& none = staticGfxData[0];
    const GfxData& player = staticGfxData[1];
    EXPECT_EQ(none.imageOffset, 0u);
    EXPECT_EQ(none.frameSize, 8);
    EXPECT_EQ(player.imageOffset, 32u);
    EXPECT_EQ(player.frameSize * 4, 512);
    EXPECT_EQ(player.paletteId, 0);
}

TEST(GfxTables, FrameWordsStepByTheFrameSize) {
    const GfxData& keys = staticGfxData[korri::graphics::gfxKeyboardKeys];
    const auto* base = reinterpret_cast<const std::uint8_t*>(korri::graphics::frameWords(keys, 0));
    const auto* f3 = reinterpret_cast<const std::uint8_t*>(korri::graphics::frameWords(keys, 3));
    EXPECT_EQ(base, korriGfxImgData + keys.imageOffset);
    EXPECT_EQ(f3 - base, 3 * 128);
    EXPECT_EQ(korri::graphics::paletteColours(keys), korriGfxPalData + keys.paletteOffset / 2);
}

struct IconCase {
    const char* what;
    std::uint16_t id;
    int frames;
    int colours;
};

TEST(GfxTables, InterfaceIconsHaveTheShapesTheirUsersCopy) {
    // 16 x 16 icons of four 4-bit tiles: 128 bytes a frame.
    const IconCase cases[] = {
        {"icon set 0", 1043, 24, 16}, {"icon set 1", 1041, 24, 16}, {"icon set 2", 1039, 24, 16},
        {"icon set 3", 1037, 24, 16}, {"icon set 4", 1044, 24, 16}, {"icon set 5", 1042, 24, 16},
        {"icon set 6", 1040, 24, 16}, {"icon set 7", 1038, 24, 16},
        {"key caps", korri::graphics::gfxKeyboardKeys, 98, 16},
        {"continue prompt", korri::graphics::gfxOverlayButton, 2, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GfxData& g = staticGfxData[c.id];
        EXPECT_EQ(g.frameCount, c.frames);
        EXPECT_EQ(g.width, 16);
        EXPECT_EQ(g.height, 16);
        EXPECT_EQ(g.sizeCode, 1);
        EXPECT_EQ(g.bitsPerPixel, 4);
        EXPECT_EQ(g.frameSize * 4, 128);
        EXPECT_EQ(g.colourCount, c.colours);
    }
    // The icon sets and the key caps share one palette (one bank for all icons).
    for (std::uint16_t id : {1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044})
        EXPECT_EQ(staticGfxData[id].paletteId, staticGfxData[korri::graphics::gfxKeyboardKeys].paletteId);
    EXPECT_NE(staticGfxData[korri::graphics::gfxOverlayButton].paletteId,
              staticGfxData[korri::graphics::gfxKeyboardKeys].paletteId);
}

TEST(AnimTables, EveryAnimationHasEntriesInsideTheFrameBlob) {
    for (std::size_t id = 0; id < drune::anims::animCount; ++id) {
        const auto& a = zudoAnimData[id];
        SCOPED_TRACE("animation " + std::to_string(id));
        ASSERT_NE(a.frames, nullptr);
        EXPECT_GE(a.count, 1);
        EXPECT_LE(a.count, 1024);
    }
}

TEST(AnimTables, TestFigureWalkCycleStepsThroughItsFourFrames) {
    const auto& a = zudoAnimData[korri::graphics::animTestSprite];
    ASSERT_EQ(a.count, 4);
    EXPECT_TRUE(a.loop);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.frames[i] & 0xFFFF, std::uint32_t(i));
        EXPECT_EQ(a.frames[i] >> 16, 7u);
        EXPECT_LT(a.frames[i] & 0xFFFF, staticGfxData[korri::graphics::gfxTestSprite].frameCount);
    }
}

}  // namespace
