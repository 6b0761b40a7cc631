// Tiled (text-mode) backgrounds: map row, tile rows, flips and mosaic.
#include <cstring>

#include "renderer/compositing.h"
#include "renderer/drawers.h"
#include "renderer/merge_four.h"
#include "renderer/renderer_log.h"

namespace ruvo {
namespace {

constexpr uint32_t kVideoMemorySize = 0x40000;
constexpr uint32_t kSpriteTileStart = 0x20000;

void fillMapRow(const ScanlineRenderer* r, BackgroundState& bg, int my) {
    uint32_t rowBase = ((my >> 3) & 31) * 32;
    if (bg.sizeCode == 2 && (my & 0x100)) rowBase += 1024;
    if (bg.sizeCode == 3 && (my & 0x100)) rowBase += 2048;
    // Columns 0..31 and 32..63 each come from one screen block row of 32 entries.
    uint64_t inside = 0;
    for (int half = 0; half < 2; ++half) {
        const uint32_t blockOffset = (half && (bg.sizeCode == 1 || bg.sizeCode == 3)) ? 1024 : 0;
        const uint32_t address = bg.mapBase + 2 * (rowBase + blockOffset);
        if (address + 64 <= kVideoMemorySize) {
            std::memcpy(&bg.mapRow[32 * half], r->videoMemory + address, 64);
            inside |= uint64_t{0xFFFFFFFF} << (32 * half);
        } else {
            std::memset(&bg.mapRow[32 * half], 0, 64);  // a map beyond video memory shows nothing
        }
    }
    bg.mapRowInside = inside;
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
            if (hflip) {  // reverse the eight nibbles
                bits = __builtin_bswap32(bits);
                bits = ((bits >> 4) & 0x0F0F0F0Fu) | ((bits & 0x0F0F0F0Fu) << 4);
            }
            bits >>= 4 * column;
            const uint16_t palette = static_cast<uint16_t>((entry >> 12) << 4);
            uint16_t* o = out + i;
            for (int k = 0; k < n; ++k, bits >>= 4) {
                const uint32_t p = bits & 0xF;
                o[k] = p ? static_cast<uint16_t>(palette | p) : 0;
            }
        }
        i += n;
        mx = (mx + n) & 0x1FF;
    }
}

// One span without mosaic: tile rows are decoded and merged straight into
// the line, and clear tile rows are passed over whole.
// kSecondPass: a sprite pixel of this line waits for the second pass;
// kBlend: this layer's pixels are second targets and may be mixed.
template <bool kEightBit, bool kObjWindow, bool kSecondPass, bool kBlend>
void drawTextSpan(ScanlineRenderer* r, const BackgroundState& bg, int x0, int fy) {
    const uint32_t* __restrict pal = bg.useEffectPalette ? r->effectPalette : r->basePalette;
    const bool objEffect = bg.firstTarget && (r->objWindowRule.enables & kRuleBlend) && effectIsBrightness(r);
    const uint32_t* __restrict objPal = objEffect ? r->effectPalette : r->basePalette;
    const uint32_t* __restrict base = r->basePalette;
    const uint32_t bit = 1u << bg.index;
    const bool outsideShows = r->currentRule.enables & bit;
    const bool insideShows = r->objWindowRule.enables & bit;
    const uint32_t pixelFlags = bg.pixelFlags, objFlags = bg.objWindowPixelFlags;
    const uint32_t wA = r->blendWeightA, wB = r->blendWeightB;
    const uint8_t* vram = r->videoMemory;
    uint32_t* __restrict line = r->lineWords + r->spanStart;
    const int n = r->spanEnd - r->spanStart;

    // Merges colour index idx (of an opaque pixel) into *wp.
    auto plot = [&](uint32_t* wp, uint32_t idx) {
        const uint32_t w = *wp;
        if (w < kFirstTargetBit) return;  // bits 25-31 clear: final
        const uint32_t* p = pal;
        uint32_t flags = pixelFlags;
        if constexpr (kObjWindow) {
            if (w & kSecondTargetBit) {
                if (!insideShows) return;
                p = objPal;
                flags = objFlags;
            } else if (!outsideShows) {
                return;
            }
        }
        if constexpr (kSecondPass) {
            if (isSecondPassSprite(w)) p = base;
        }
        const uint32_t c = p[idx] | flags;
        if (c < w) {
            *wp = (c & ~kSecondTargetBit) | (w & kSecondTargetBit);
        } else if (kBlend && (w & kFirstTargetBit) && (c & kSecondTargetBit)) {
            *wp = mixColours(wA, w, wB, c);
        } else {
            *wp = w & 0x05FFFFFFu;
        }
    };

    // Whole tile rows go through the four-lane merge when no pixel needs the
    // sprite-window or second-pass choices.
    constexpr bool kWide = !kObjWindow && !kSecondPass;
    const __m128i weightA = _mm_set1_epi16(static_cast<int16_t>(wA));
    const __m128i weightB = _mm_set1_epi16(static_cast<int16_t>(wB));
    const __m128i flags4 = _mm_set1_epi32(static_cast<int>(pixelFlags));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi32(-1);
    // Colour indices and pixel values of four pixels, merged at out.
    auto mergeQuad = [&](uint32_t* out, uint32_t i0, uint32_t i1, uint32_t i2, uint32_t i3, __m128i values) {
        const __m128i c = _mm_or_si128(_mm_set_epi32(static_cast<int>(pal[i3]), static_cast<int>(pal[i2]),
                                                     static_cast<int>(pal[i1]), static_cast<int>(pal[i0])),
                                       flags4);
        const __m128i take = _mm_xor_si128(_mm_cmpeq_epi32(values, zero), ones);
        mergeFour<kBlend>(out, c, take, weightA, weightB);
    };

    const uint16_t* __restrict mapRow = bg.mapRow;
    const uint64_t mapRowInside = bg.mapRowInside;
    const uint32_t tileBase = bg.tileBase;
    int mx = x0 & 0x1FF;
    for (int i = 0; i < n;) {
        const int column = mx & 7;
        const int count = (8 - column) < (n - i) ? (8 - column) : (n - i);
        const int slot = (mx >> 3) & 63;
        const uint16_t entry = mapRow[slot];
        const int tile = entry & 0x3FF;
        const int row = (entry & 0x800) ? 7 - fy : fy;
        uint32_t* out = line + i;
        i += count;
        mx = (mx + count) & 0x1FF;
        if (!((mapRowInside >> slot) & 1)) continue;
        if constexpr (kEightBit) {
            const uint32_t address = tileBase + tile * 64u + row * 8u;
            if (address >= kSpriteTileStart) continue;
            uint64_t bits;
            std::memcpy(&bits, vram + address, 8);
            if (entry & 0x400) bits = __builtin_bswap64(bits);
            bits >>= 8 * column;
            if (count < 8) bits &= (uint64_t{1} << (8 * count)) - 1;
            if (kWide && count == 8 && bits) {
                const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bits)), zero);
                const uint32_t lo = static_cast<uint32_t>(bits), hi = static_cast<uint32_t>(bits >> 32);
                if (lo) {
                    mergeQuad(out, lo & 0xFF, (lo >> 8) & 0xFF, (lo >> 16) & 0xFF, lo >> 24,
                              _mm_unpacklo_epi16(bytes, zero));
                }
                if (hi) {
                    mergeQuad(out + 4, hi & 0xFF, (hi >> 8) & 0xFF, (hi >> 16) & 0xFF, hi >> 24,
                              _mm_unpackhi_epi16(bytes, zero));
                }
                continue;
            }
            while (bits) {  // opaque pixels only
                const int k = __builtin_ctzll(bits) >> 3;
                plot(out + k, static_cast<uint32_t>((bits >> (8 * k)) & 0xFF));
                bits &= ~(uint64_t{0xFF} << (8 * k));
            }
        } else {
            uint32_t bits;
            std::memcpy(&bits, vram + tileBase + tile * 32u + row * 4u, 4);
            if (entry & 0x400) {  // reverse the eight nibbles
                bits = __builtin_bswap32(bits);
                bits = ((bits >> 4) & 0x0F0F0F0Fu) | ((bits & 0x0F0F0F0Fu) << 4);
            }
            bits >>= 4 * column;
            if (count < 8) bits &= (1u << (4 * count)) - 1;
            const uint32_t palette = static_cast<uint32_t>(entry >> 12) << 4;
            if (kWide && count == 8 && bits) {
                if (bits & 0xFFFF) {
                    const uint32_t v0 = bits & 0xF, v1 = (bits >> 4) & 0xF, v2 = (bits >> 8) & 0xF, v3 = (bits >> 12) & 0xF;
                    mergeQuad(out, palette | v0, palette | v1, palette | v2, palette | v3,
                              _mm_set_epi32(static_cast<int>(v3), static_cast<int>(v2), static_cast<int>(v1),
                                            static_cast<int>(v0)));
                }
                if (bits >> 16) {
                    const uint32_t v4 = (bits >> 16) & 0xF, v5 = (bits >> 20) & 0xF, v6 = (bits >> 24) & 0xF,
                                   v7 = bits >> 28;
                    mergeQuad(out + 4, palette | v4, palette | v5, palette | v6, palette | v7,
                              _mm_set_epi32(static_cast<int>(v7), static_cast<int>(v6), static_cast<int>(v5),
                                            static_cast<int>(v4)));
                }
                continue;
            }
            while (bits) {  // opaque pixels only
                const int k = __builtin_ctz(bits) >> 2;
                plot(out + k, palette | ((bits >> (4 * k)) & 0xF));
                bits &= ~(0xFu << (4 * k));
            }
        }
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
    if (mosaicWidth == 1) {
        using SpanDrawer = void (*)(ScanlineRenderer*, const BackgroundState&, int, int);
        static constexpr SpanDrawer kDrawers[16] = {
            drawTextSpan<false, false, false, false>, drawTextSpan<false, false, false, true>,
            drawTextSpan<false, false, true, false>,  drawTextSpan<false, false, true, true>,
            drawTextSpan<false, true, false, false>,  drawTextSpan<false, true, false, true>,
            drawTextSpan<false, true, true, false>,   drawTextSpan<false, true, true, true>,
            drawTextSpan<true, false, false, false>,  drawTextSpan<true, false, false, true>,
            drawTextSpan<true, false, true, false>,   drawTextSpan<true, false, true, true>,
            drawTextSpan<true, true, false, false>,   drawTextSpan<true, true, false, true>,
            drawTextSpan<true, true, true, false>,    drawTextSpan<true, true, true, true>,
        };
        const bool objWindow = r->displayControl & 0x8000;
        const bool blend = (bg.pixelFlags | (objWindow ? bg.objWindowPixelFlags : 0)) & kSecondTargetBit;
        kDrawers[(bg.eightBit ? 8 : 0) | (objWindow ? 4 : 0) | (r->secondPassNeeded ? 2 : 0) | (blend ? 1 : 0)](
            r, bg, x0, fy);
        return;
    }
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
