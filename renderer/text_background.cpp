// Tiled (text-mode) backgrounds: map row, tile rows, flips and mosaic.
#include <cstring>

#include "renderer/drawers.h"
#include "renderer/renderer_log.h"

namespace ruvo {
namespace {

constexpr uint32_t kVideoMemorySize = 0x40000;
constexpr uint32_t kSpriteTileStart = 0x20000;

void fillMapRow(const ScanlineRenderer* r, BackgroundState& bg, int my) {
    uint32_t rowBase = ((my >> 3) & 31) * 32;
    if (bg.sizeCode == 2 && (my & 0x100)) rowBase += 1024;
    if (bg.sizeCode == 3 && (my & 0x100)) rowBase += 2048;
    bg.mapRowInside = 0;
    for (int i = 0; i < 64; ++i) {
        const int mx = 8 * i;
        uint32_t column = (mx >> 3) & 31;
        if ((bg.sizeCode == 1 || bg.sizeCode == 3) && (mx & 0x100)) column += 1024;
        const uint32_t address = bg.mapBase + 2 * (rowBase + column);
        if (address + 2 <= kVideoMemorySize) {
            std::memcpy(&bg.mapRow[i], r->videoMemory + address, 2);
            bg.mapRowInside |= uint64_t{1} << i;
        } else {
            bg.mapRow[i] = 0;  // a map beyond video memory shows nothing
        }
    }
    bg.mapRowCached = my >> 3;
}

// Colour indices of count pixels from map x mx0 (wrapping at 512); 0 = transparent.
template <bool kEightBit>
void fetchTileIndices(const ScanlineRenderer* r, const BackgroundState& bg, int mx0, int fy, int count, uint16_t* out) {
    const uint8_t* vram = r->videoMemory;
    int mx = mx0 & 0x1FF;
    int i = 0;
    while (i < count) {
        const int column = mx & 7;
        const int n = (8 - column) < (count - i) ? (8 - column) : (count - i);
        const int slot = (mx >> 3) & 63;
        const uint16_t entry = bg.mapRow[slot];
        const bool inside = (bg.mapRowInside >> slot) & 1;
        const int tile = entry & 0x3FF;
        const int row = (entry & 0x800) ? 7 - fy : fy;
        const bool hflip = entry & 0x400;
        if constexpr (kEightBit) {
            const uint32_t address = bg.tileBase + tile * 64u + row * 8u;
            if (!inside || address >= kSpriteTileStart) {
                std::memset(out + i, 0, n * sizeof(uint16_t));
            } else {
                const uint8_t* px = vram + address;
                for (int k = 0; k < n; ++k) {
                    const int c = column + k;
                    out[i + k] = px[hflip ? 7 - c : c];
                }
            }
        } else {
            uint32_t bits;
            std::memcpy(&bits, vram + bg.tileBase + tile * 32u + row * 4u, 4);
            if (!inside) bits = 0;
            const uint16_t palette = static_cast<uint16_t>((entry >> 12) << 4);
            for (int k = 0; k < n; ++k) {
                const int c = column + k;
                const uint32_t p = (bits >> (4 * (hflip ? 7 - c : c))) & 0xF;
                out[i + k] = p ? static_cast<uint16_t>(palette | p) : 0;
            }
        }
        i += n;
        mx = (mx + n) & 0x1FF;
    }
}

}  // namespace

void drawTextBackground(ScanlineRenderer* r, BackgroundState& bg, int y) {
    const int start = r->spanStart;
    const int end = r->spanEnd;
    const int x0 = (start + bg.scrollX) & 0x1FF;
    if (end < start) {
        if (x0 & 7) rendererLog(gbaVideoLogCategory, kLogWarn, "Out of bounds background draw!");
        return;
    }
    if (end == start) return;

    if (bg.mosaic) {
        const int h = ((r->mosaicControl >> 4) & 0xF) + 1;
        y -= y % h;
    }
    const int my = y + bg.scrollY;
    const int fy = my & 7;
    if (bg.mapRowCached != (my >> 3)) fillMapRow(r, bg, my);

    const int mosaicWidth = bg.mosaic && (r->mosaicControl & 0xF) ? (r->mosaicControl & 0xF) + 1 : 1;
    // A span starting inside a mosaic run fetches from the run's first pixel.
    const int fetchStart = start - start % mosaicWidth;
    uint16_t indices[GBA_VIDEO_HORIZONTAL_MAX_PIXELS];
    const int count = end - fetchStart;
    const int mx = (fetchStart + bg.scrollX) & 0x1FF;
    if (bg.eightBit) fetchTileIndices<true>(r, bg, mx, fy, count, indices);
    else fetchTileIndices<false>(r, bg, mx, fy, count, indices);

    uint16_t* span = indices + (start - fetchStart);
    if (mosaicWidth > 1) {
        for (int x = start; x < end; ++x) span[x - start] = indices[x - x % mosaicWidth - fetchStart];
    }
    mergeIndexedSpan(r, bg, span);
}

}  // namespace ruvo
