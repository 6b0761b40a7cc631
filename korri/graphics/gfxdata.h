#pragma once
// The read-only sprite graphics table and its two data blobs, generated at build
// time from the art under content/gfx.
#include <cstddef>
#include <cstdint>

namespace korri::graphics {

// One sprite graphic: where its frames and palette lie and how to show them.
struct GfxData {
    std::uint64_t imageOffset;    // bytes into korriGfxImgData
    std::uint64_t paletteOffset;  // bytes into korriGfxPalData
    std::uint32_t imageSize;      // 32-bit words, all frames
    std::uint32_t reserved;       // not read
    std::uint16_t paletteId;      // index of the palette-usage words
    std::uint16_t frameCount;     // 0 for a palette-only graphic
    std::uint16_t frameSize;      // 32-bit words per frame (a 4-bit tile is 8)
    std::uint8_t colourCount;     // colours a user copies into its palette; 0 stands for 256
    std::uint8_t bitsPerPixel;    // 4 or 8
    std::uint8_t width;           // pixels
    std::uint8_t height;          // pixels
    std::uint16_t sizeCode;       // sprite shape * 4 + size, 0..11
    std::uint8_t flags;
};

static_assert(sizeof(GfxData) == 40);
static_assert(offsetof(GfxData, imageSize) == 16);
static_assert(offsetof(GfxData, paletteId) == 24);
static_assert(offsetof(GfxData, frameCount) == 26);
static_assert(offsetof(GfxData, frameSize) == 28);
static_assert(offsetof(GfxData, colourCount) == 30);
static_assert(offsetof(GfxData, width) == 32);
static_assert(offsetof(GfxData, sizeCode) == 34);
static_assert(offsetof(GfxData, flags) == 36);

// Number of palette ids (and of palette-usage words).
inline constexpr std::size_t paletteIdCount = 391;

// Indexed by graphic id; staticGfxCount records.
extern const GfxData staticGfxData[];
extern const std::size_t staticGfxCount;
// Sizes of the two blobs in bytes.
extern const std::size_t gfxImgDataBytes;
extern const std::size_t gfxPalDataBytes;

}  // namespace korri::graphics

// All sprite frames, 4-byte aligned; a graphic's frame f starts at
// imageOffset + f * frameSize * 4 bytes.
extern const std::uint8_t korriGfxImgData[];
// All sprite palettes as 15-bit BGR colours; a graphic's colours start at
// paletteOffset bytes.
extern const std::uint16_t korriGfxPalData[];

namespace korri::graphics {

// First word of frame `frame` of a graphic.
inline const std::uint32_t* frameWords(const GfxData& g, std::size_t frame) {
    return reinterpret_cast<const std::uint32_t*>(korriGfxImgData + g.imageOffset) + frame * g.frameSize;
}

// Colours of a graphic's palette (the stored 0 of a full 8-bit palette is 256).
inline int colourCountOf(const GfxData& g) {
    return g.colourCount == 0 ? 256 : g.colourCount;
}

// First colour of a graphic's palette.
inline const std::uint16_t* paletteColours(const GfxData& g) {
    return korriGfxPalData + g.paletteOffset / 2;
}

}  // namespace korri::graphics
