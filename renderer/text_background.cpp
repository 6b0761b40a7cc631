// Tiled (text-mode) backgrounds: map row, tile rows, flips and mosaic.
#include <immintrin.h>

#include <cstring>

#include "renderer/compositing.h"
#include "renderer/drawers.h"
#include "renderer/merge_four.h"
#include "renderer/renderer_log.h"
#include "renderer/tile_pixels.h"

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

// Whole 4-bit tiles of a span whose pixels need no sprite-window or
// second-pass choices, from pixel i on (mx on the map, a multiple of 8): the
// loop of drawTextSpan with the colours of eight pixels found by three byte
// shuffles (SSSE3) in the planar palette instead of eight loads.
template <bool kBlend>
__attribute__((target("ssse3"))) void shuffledWholeTiles(const BackgroundState& bg, const uint8_t (*planes)[768],
                                                         uint32_t flags, const uint8_t* vram, int fy, uint32_t wA,
                                                         uint32_t wB, uint32_t* line, int& i, int n, int& mx) {
    const __m128i weightA = _mm_set1_epi16(static_cast<int16_t>(wA));
    const __m128i weightB = _mm_set1_epi16(static_cast<int16_t>(wB));
    const __m128i flagBytes = _mm_set1_epi8(static_cast<char>(flags >> 24));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i zero = _mm_setzero_si128();
    const uint16_t* __restrict mapRow = bg.mapRow;
    const uint64_t mapRowInside = bg.mapRowInside;
    const uint32_t tileBase = bg.tileBase;
    for (; n - i >= 8; i += 8, mx = (mx + 8) & 0x1FF) {
        const int slot = mx >> 3;
        const uint32_t entry = mapRow[slot];
        if (!((mapRowInside >> slot) & 1)) continue;
        const uint32_t row = static_cast<uint32_t>(fy) ^ ((entry & 0x800) ? 7u : 0u);
        uint32_t bits;
        std::memcpy(&bits, vram + tileBase + (entry & 0x3FF) * 32u + row * 4u, 4);
        const uint32_t flipped = reverseNibbles(bits);
        bits = (entry & 0x400) ? flipped : bits;
        if (!bits) continue;
        // Bytes 0-7: the eight pixel values in order.
        const __m128i packed = _mm_cvtsi32_si128(static_cast<int>(bits));
        const __m128i values = _mm_unpacklo_epi8(_mm_and_si128(packed, nibble),
                                                 _mm_and_si128(_mm_srli_epi16(packed, 4), nibble));
        const __m128i clearBytes = _mm_cmpeq_epi8(values, zero);
        const __m128i clearWords = _mm_unpacklo_epi8(clearBytes, clearBytes);
        const __m128i clear0 = _mm_unpacklo_epi16(clearWords, clearWords);
        const __m128i clear1 = _mm_unpackhi_epi16(clearWords, clearWords);
        uint32_t* out = line + i;
        const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4));
        const __m128i keep0 = _mm_or_si128(clear0, finalLanes(w0));
        const __m128i keep1 = _mm_or_si128(clear1, finalLanes(w1));
        if (_mm_movemask_epi8(_mm_and_si128(keep0, keep1)) == 0xFFFF) continue;
        const uint32_t bank = (entry >> 12) << 4;
        const __m128i red = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[0] + bank)), values);
        const __m128i green = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[1] + bank)), values);
        const __m128i blue = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[2] + bank)), values);
        const __m128i redGreen = _mm_unpacklo_epi8(red, green);
        const __m128i blueFlags = _mm_unpacklo_epi8(blue, flagBytes);
        const __m128i c0 = _mm_unpacklo_epi16(redGreen, blueFlags);
        const __m128i c1 = _mm_unpackhi_epi16(redGreen, blueFlags);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), mergedBackgroundFour<kBlend>(w0, c0, keep0, weightA, weightB));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), mergedBackgroundFour<kBlend>(w1, c1, keep1, weightA, weightB));
    }
}


// The same on AVX2 processors, with the eight pixels of a tile merged as
// one eight-lane vector.
struct EightLaneConstants {
    __m256i weightA, weightB, zero, sign, mark, first, behindBits, colourBits;
    __m128i flagBytes, nibble;
};

// The constants for blend weights wA and wB and a layer's flag bits.
__attribute__((target("avx2"), always_inline)) inline EightLaneConstants eightLaneConstants(uint32_t wA, uint32_t wB,
                                                                                           uint32_t flags) {
    return {_mm256_set1_epi16(static_cast<int16_t>(wA)),
            _mm256_set1_epi16(static_cast<int16_t>(wB)),
            _mm256_setzero_si256(),
            _mm256_set1_epi32(static_cast<int>(0x80000000u)),
            _mm256_set1_epi32(static_cast<int>(kSecondTargetBit)),
            _mm256_set1_epi32(static_cast<int>(kFirstTargetBit)),
            _mm256_set1_epi32(0x05FFFFFF),
            _mm256_set1_epi32(0x00FFFFFF),
            _mm_set1_epi8(static_cast<char>(flags >> 24)),
            _mm_set1_epi8(0x0F)};
}

// Merges the pixels of a tile row (pixel k in nibble k; clear nibbles leave
// their word as it is) of palette bank `bank` into the eight words at out.
template <bool kBlend>
__attribute__((target("avx2"), always_inline)) inline void mergeEightLanes(uint32_t* out, uint32_t bits,
                                                                           const uint8_t (*planes)[768], uint32_t bank,
                                                                           const EightLaneConstants& k) {
    const __m128i packed = _mm_cvtsi32_si128(static_cast<int>(bits));
    const __m128i values =
        _mm_unpacklo_epi8(_mm_and_si128(packed, k.nibble), _mm_and_si128(_mm_srli_epi16(packed, 4), k.nibble));
    const __m256i clear = _mm256_cvtepi8_epi32(_mm_cmpeq_epi8(values, _mm_setzero_si128()));
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    const __m256i keep = _mm256_or_si256(clear, _mm256_cmpeq_epi32(_mm256_srli_epi32(w, 25), k.zero));
    if (_mm256_movemask_epi8(keep) == -1) return;
    const __m128i red = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[0] + bank)), values);
    const __m128i green = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[1] + bank)), values);
    const __m128i blue = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(planes[2] + bank)), values);
    const __m128i redGreen = _mm_unpacklo_epi8(red, green);
    const __m128i blueFlags = _mm_unpacklo_epi8(blue, k.flagBytes);
    const __m256i c = _mm256_set_m128i(_mm_unpackhi_epi16(redGreen, blueFlags), _mm_unpacklo_epi16(redGreen, blueFlags));
    // The layer pixel rule, as in mergedBackgroundFour.
    const __m256i inFront = _mm256_cmpgt_epi32(_mm256_xor_si256(w, k.sign), _mm256_xor_si256(c, k.sign));
    const __m256i front = _mm256_or_si256(_mm256_andnot_si256(k.mark, c), _mm256_and_si256(w, k.mark));
    __m256i behind = _mm256_and_si256(w, k.behindBits);
    if constexpr (kBlend) {
        const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(w, k.zero), k.weightA),
                                                              _mm256_mullo_epi16(_mm256_unpacklo_epi8(c, k.zero), k.weightB)),
                                             4);
        const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(w, k.zero), k.weightA),
                                                              _mm256_mullo_epi16(_mm256_unpackhi_epi8(c, k.zero), k.weightB)),
                                             4);
        const __m256i mixed = _mm256_and_si256(_mm256_packus_epi16(lo, hi), k.colourBits);
        const __m256i mixes = _mm256_cmpeq_epi32(_mm256_and_si256(w, k.first), k.first);
        behind = _mm256_blendv_epi8(behind, mixed, mixes);
    }
    const __m256i merged = _mm256_blendv_epi8(behind, front, inFront);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(merged, w, keep));
}

// The eight pixels of the 4-bit tile row that a map entry shows on tile row fy, flips applied.
inline uint32_t tileRowBits(const BackgroundState& bg, const uint8_t* vram, int fy, uint32_t entry) {
    const uint32_t row = static_cast<uint32_t>(fy) ^ (((entry >> 11) & 1) * 7u);
    uint32_t bits;
    std::memcpy(&bits, vram + bg.tileBase + (entry & 0x3FF) * 32u + row * 4u, 4);
    // The flipped row chosen by a mask: a branch on the flip bit would be
    // guessed wrong on maps that mix flips.
    return bits ^ ((bits ^ reverseNibbles(bits)) & (0u - ((entry >> 10) & 1)));
}

// count pixels of one tile from map position mx at line word i: through the
// eight lanes with the pixels beyond the part cleared, where the eight words
// lie inside the line (lineRoom words from the span's start); otherwise one
// pixel at a time.
template <bool kBlend>
__attribute__((target("avx2"), always_inline)) inline void eightLaneTilePart(
    const BackgroundState& bg, const uint8_t (*planes)[768], const uint32_t* pal, uint32_t flags, const uint8_t* vram,
    int fy, uint32_t wA, uint32_t wB, uint32_t* line, int lineRoom, int i, int count, int mx,
    const EightLaneConstants& k) {
    const int slot = mx >> 3;
    if (!((bg.mapRowInside >> slot) & 1)) return;
    const uint32_t entry = bg.mapRow[slot];
    uint32_t bits = tileRowBits(bg, vram, fy, entry) >> (4 * (mx & 7));
    if (count < 8) bits &= (1u << (4 * count)) - 1;
    if (!bits) return;
    const uint32_t bank = (entry >> 12) << 4;
    if (i + 8 <= lineRoom) {
        mergeEightLanes<kBlend>(line + i, bits, planes, bank, k);
        return;
    }
    for (int j = 0; j < count; ++j, bits >>= 4) {
        uint32_t& w = line[i + j];
        if ((bits & 0xF) && (w & kWritableMask)) w = mergedWord(w, pal[bank | (bits & 0xF)] | flags, wA, wB);
    }
}

// A whole span of 4-bit tiles whose pixels need no sprite-window or
// second-pass choices, on AVX2 processors.
template <bool kBlend>
__attribute__((target("avx2"))) void eightLaneSpan(const BackgroundState& bg, const uint8_t (*planes)[768],
                                                   const uint32_t* pal, uint32_t flags, const uint8_t* vram, int fy,
                                                   uint32_t wA, uint32_t wB, uint32_t* line, int lineRoom, int n,
                                                   int mx) {
    const EightLaneConstants k = eightLaneConstants(wA, wB, flags);
    const uint16_t* __restrict mapRow = bg.mapRow;
    const uint64_t mapRowInside = bg.mapRowInside;
    int i = 0;
    if (mx & 7) {
        const int count = (8 - (mx & 7)) < n ? 8 - (mx & 7) : n;
        eightLaneTilePart<kBlend>(bg, planes, pal, flags, vram, fy, wA, wB, line, lineRoom, i, count, mx, k);
        i += count;
        mx = (mx + count) & 0x1FF;
    }
    for (; n - i >= 8; i += 8, mx = (mx + 8) & 0x1FF) {
        const int slot = mx >> 3;
        if (!((mapRowInside >> slot) & 1)) continue;
        const uint32_t entry = mapRow[slot];
        const uint32_t bits = tileRowBits(bg, vram, fy, entry);
        if (!bits) continue;
        mergeEightLanes<kBlend>(line + i, bits, planes, (entry >> 12) << 4, k);
    }
    if (i < n) eightLaneTilePart<kBlend>(bg, planes, pal, flags, vram, fy, wA, wB, line, lineRoom, i, n - i, mx, k);
}

// The same on AVX-512 processors, with the sixteen pixels of two tiles
// merged as one vector under lane masks.
struct SixteenLaneConstants {
    __m512i weights;     // the byte pair wA, wB in every 16-bit lane
    __m512i secondBank;  // 16 in the lanes of the second tile
    __m512i flags, mark, behindBits, colourBits, writableFrom;
    __m128i nibble;
};

// Merges the pixels of two tile rows (pixel k of the first in nibble k,
// of the second in nibble 8 + k; clear nibbles leave their word as it is),
// of palette banks bank0 and bank1 (entries of pal), into the words at out
// of the lanes set in `lanes` (the others are neither read nor written).
template <bool kBlend>
__attribute__((target("avx512f,avx512bw,avx512vl,avx2"), always_inline)) inline void mergeSixteenLanes(
    uint32_t* out, uint64_t bits, const uint32_t* pal, uint32_t bank0, uint32_t bank1, __mmask16 lanes,
    const SixteenLaneConstants& k) {
    const __m128i packed = _mm_cvtsi64_si128(static_cast<long long>(bits));
    const __m128i values =
        _mm_unpacklo_epi8(_mm_and_si128(packed, k.nibble), _mm_and_si128(_mm_srli_epi16(packed, 4), k.nibble));
    const __m512i w = _mm512_maskz_loadu_epi32(lanes, out);
    const __mmask16 take = _mm_mask_test_epi8_mask(lanes, values, values) & _mm512_cmpge_epu32_mask(w, k.writableFrom);
    // The colours: the first tile's pixel values pick from the sixteen
    // entries of its bank, the second's (16 added) from the next sixteen,
    // its own bank's. (The zero-masking form: the plain one starts from an
    // undefined vector, which GCC 12 reports as maybe uninitialised.)
    const __m512i index = _mm512_or_si512(_mm512_maskz_cvtepu8_epi32(0xFFFF, values), k.secondBank);
    const __m512i c = _mm512_or_si512(
        _mm512_permutex2var_epi32(_mm512_loadu_si512(pal + bank0), index, _mm512_loadu_si512(pal + bank1)), k.flags);
    // The layer pixel rule, as in mergedBackgroundFour.
    const __mmask16 inFront = _mm512_cmplt_epu32_mask(c, w);
    const __m512i front = _mm512_ternarylogic_epi32(k.mark, w, c, 0xCA);  // the window mark of w, the rest of c
    __m512i behind = _mm512_and_si512(w, k.behindBits);
    if constexpr (kBlend) {
        // Worked out in every lane and kept where w is a first target: a
        // branch on whether any lane mixes would be guessed wrong often.
        const __mmask16 mixes = _mm512_test_epi32_mask(w, _mm512_set1_epi32(static_cast<int>(kFirstTargetBit)));
        const __m512i lo = _mm512_srli_epi16(_mm512_maddubs_epi16(_mm512_unpacklo_epi8(w, c), k.weights), 4);
        const __m512i hi = _mm512_srli_epi16(_mm512_maddubs_epi16(_mm512_unpackhi_epi8(w, c), k.weights), 4);
        behind = _mm512_mask_and_epi32(behind, mixes, _mm512_packus_epi16(lo, hi), k.colourBits);
    }
    _mm512_mask_storeu_epi32(out, take, _mm512_mask_mov_epi32(behind, inFront, front));
}

// The rows of up to sixteen tiles of a map row, from map slot `slot` on
// (wrapping after 64), for tile row fy: rows[t] holds tile t's eight pixels
// (pixel k in nibble k, flips applied; none for a tile beyond `tiles` or
// beyond video memory), banks[t] its palette bank's first entry. The map
// entries, row addresses and flips go sixteen at a time, the rows come in
// one gather.
__attribute__((target("avx512f,avx512bw,avx512vl,avx2"), always_inline)) inline void sixteenTileRows(
    const BackgroundState& bg, const uint8_t* vram, int fy, int slot, int tiles, uint32_t* rows, uint32_t* banks) {
    const __m512i step = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                          12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m512i slots = _mm512_and_si512(_mm512_add_epi16(step, _mm512_set1_epi16(static_cast<int16_t>(slot))),
                                           _mm512_set1_epi16(63));
    const __m512i entries16 = _mm512_permutex2var_epi16(_mm512_loadu_si512(bg.mapRow), slots,
                                                        _mm512_loadu_si512(bg.mapRow + 32));
    // (The zero-masking forms: the plain ones start from an undefined
    // vector, which GCC 12 reports as maybe uninitialised.)
    const __m512i entries = _mm512_maskz_cvtepu16_epi32(0xFFFF, _mm512_maskz_extracti64x4_epi64(0xF, entries16, 0));
    const uint64_t inside = (bg.mapRowInside >> slot) | (slot ? bg.mapRowInside << (64 - slot) : 0);
    const __mmask16 fetched = static_cast<__mmask16>(inside & ((1u << tiles) - 1));
    const __m512i fys = _mm512_set1_epi32(fy);
    const __m512i row = _mm512_mask_xor_epi32(
        fys, _mm512_test_epi32_mask(entries, _mm512_set1_epi32(0x800)), fys, _mm512_set1_epi32(7));
    const __m512i offset = _mm512_add_epi32(
        _mm512_set1_epi32(static_cast<int>(bg.tileBase)),
        _mm512_add_epi32(_mm512_maskz_slli_epi32(0xFFFF, _mm512_and_si512(entries, _mm512_set1_epi32(0x3FF)), 5),
                         _mm512_maskz_slli_epi32(0xFFFF, row, 2)));
    __m512i bits = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), fetched, offset, vram, 1);
    // A horizontal flip reverses the eight nibbles: the bytes, then the
    // nibbles of each byte.
    const __m512i bytes = _mm512_shuffle_epi8(
        bits, _mm512_set4_epi32(0x0C0D0E0F, 0x08090A0B, 0x04050607, 0x00010203));
    const __m512i reversed = _mm512_ternarylogic_epi32(_mm512_set1_epi32(0x0F0F0F0F),
                                                       _mm512_maskz_srli_epi32(0xFFFF, bytes, 4),
                                                       _mm512_maskz_slli_epi32(0xFFFF, bytes, 4), 0xCA);
    bits = _mm512_mask_mov_epi32(bits, _mm512_test_epi32_mask(entries, _mm512_set1_epi32(0x400)), reversed);
    _mm512_storeu_si512(rows, bits);
    _mm512_storeu_si512(banks, _mm512_maskz_slli_epi32(0xFFFF, _mm512_maskz_srli_epi32(0xFFFF, entries, 12), 4));
}

// A whole span of 4-bit tiles as eightLaneSpan on AVX-512 processors: after
// a first part of a tile, sixteen tiles' rows at a time, merged two tiles
// (sixteen pixels) at a time under lane masks, the last part of a tile
// among them.
template <bool kBlend>
__attribute__((target("avx512f,avx512bw,avx512vl,avx2"))) void sixteenLaneSpan(
    const BackgroundState& bg, const uint8_t (*planes)[768], const uint32_t* pal, uint32_t flags, const uint8_t* vram,
    int fy, uint32_t wA, uint32_t wB, uint32_t* line, int lineRoom, int n, int mx) {
    const SixteenLaneConstants k16{_mm512_set1_epi16(static_cast<int16_t>(wA | wB << 8)),
                                   _mm512_set_epi32(16, 16, 16, 16, 16, 16, 16, 16, 0, 0, 0, 0, 0, 0, 0, 0),
                                   _mm512_set1_epi32(static_cast<int>(flags & 0xFF000000u)),
                                   _mm512_set1_epi32(static_cast<int>(kSecondTargetBit)),
                                   _mm512_set1_epi32(0x05FFFFFF),
                                   _mm512_set1_epi32(0x00FFFFFF),
                                   _mm512_set1_epi32(static_cast<int>(kFirstTargetBit)),
                                   _mm_set1_epi8(0x0F)};
    int i = 0;
    if (mx & 7) {
        const EightLaneConstants k8 = eightLaneConstants(wA, wB, flags);
        const int count = (8 - (mx & 7)) < n ? 8 - (mx & 7) : n;
        eightLaneTilePart<kBlend>(bg, planes, pal, flags, vram, fy, wA, wB, line, lineRoom, i, count, mx, k8);
        i += count;
        mx = (mx + count) & 0x1FF;
    }
    if (i >= n) return;
    // Every tile row first (their reads overlap), then the merging.
    const int tiles = (n - i + 7) / 8;
    alignas(64) uint32_t rows[GBA_VIDEO_HORIZONTAL_MAX_PIXELS / 8 + 16];
    alignas(64) uint32_t banks[GBA_VIDEO_HORIZONTAL_MAX_PIXELS / 8 + 16];
    for (int t = 0; t < tiles; t += 16)
        sixteenTileRows(bg, vram, fy, ((mx >> 3) + t) & 63, tiles - t < 16 ? tiles - t : 16, rows + t, banks + t);
    // Without branches on the tiles' contents, which the processor would
    // often guess wrong: clear rows merge nothing under their lane masks.
    for (int t = 0; t < tiles; t += 2) {
        const int pixels = n - i - 8 * t;
        const __mmask16 lanes = pixels >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << pixels) - 1);
        uint64_t bits;
        std::memcpy(&bits, rows + t, 8);
        mergeSixteenLanes<kBlend>(line + i + 8 * t, bits, pal, banks[t], banks[t + 1], lanes, k16);
    }
}

// Pixels [start, end) of a line drawn from one palette with one set of flag
// bits: a whole span, or the part of one that lies inside or outside the
// sprite window.
struct TextRun {
    int start, end;
    const uint32_t* palette;
    const uint8_t (*planes)[768];  // the same palette split into channels
    uint32_t flags;
};

// One run without mosaic: tile rows are decoded and merged straight into
// the line, and clear tile rows are passed over whole.
// kObjWindow: the pixels' sprite window is told pixel by pixel (the run is
// the whole span, its palette and flags those outside the window);
// kSecondPass: a sprite pixel of this line waits for the second pass;
// kBlend: this layer's pixels are second targets and may be mixed.
template <bool kEightBit, bool kObjWindow, bool kSecondPass, bool kBlend>
void drawTextSpan(ScanlineRenderer* r, const BackgroundState& bg, const TextRun& run, int fy) {
    const uint32_t* __restrict pal = run.palette;
    const bool objEffect = bg.firstTarget && (r->objWindowRule.enables & kRuleBlend) && effectIsBrightness(r);
    const uint32_t* __restrict objPal = objEffect ? r->effectPalette : r->basePalette;
    const uint32_t* __restrict base = r->basePalette;
    const uint32_t bit = 1u << bg.index;
    const bool outsideShows = r->currentRule.enables & bit;
    const bool insideShows = r->objWindowRule.enables & bit;
    const uint32_t pixelFlags = run.flags, objFlags = bg.objWindowPixelFlags;
    const uint32_t wA = r->blendWeightA, wB = r->blendWeightB;
    const uint8_t* vram = r->videoMemory;
    uint32_t* __restrict line = r->lineWords + run.start;
    const int n = run.end - run.start;
    const int x0 = (run.start + bg.scrollX) & 0x1FF;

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

    const uint16_t* __restrict mapRow = bg.mapRow;
    const uint64_t mapRowInside = bg.mapRowInside;
    const uint32_t tileBase = bg.tileBase;
    int mx = x0 & 0x1FF;
    int i = 0;

    // Eight 4-bit pixels (pixel k in nibble k, of palette bank `bank`)
    // merged four lanes at a time into the words at out; clear pixels leave
    // their words as they are.
    auto mergeNibbles = [&](uint32_t* out, uint32_t bits, uint32_t bank) {
        const __m128i weightA = _mm_set1_epi16(static_cast<int16_t>(wA));
        const __m128i weightB = _mm_set1_epi16(static_cast<int16_t>(wB));
        const __m128i flags4 = _mm_set1_epi32(static_cast<int>(pixelFlags));
        __m128i clear0, clear1;
        clearNibbleLanes(bits, clear0, clear1);
        const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4));
        const __m128i keep0 = _mm_or_si128(clear0, finalLanes(w0));
        const __m128i keep1 = _mm_or_si128(clear1, finalLanes(w1));
        if (_mm_movemask_epi8(_mm_and_si128(keep0, keep1)) == 0xFFFF) return;
        const __m128i c0 = _mm_or_si128(nibbleColours(pal + bank, bits), flags4);
        const __m128i c1 = _mm_or_si128(nibbleColours(pal + bank, bits >> 16), flags4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), mergedBackgroundFour<kBlend>(w0, c0, keep0, weightA, weightB));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), mergedBackgroundFour<kBlend>(w1, c1, keep1, weightA, weightB));
    };
    // Words from the run's start to the end of the line buffer.
    const int lineRoom = GBA_VIDEO_HORIZONTAL_MAX_PIXELS - run.start;

    // count pixels of one tile from its pixel column mx & 7, one by one (or,
    // where eight words from the part's first lie inside the line, through
    // the four lanes with the pixels beyond the part cleared).
    auto drawTilePart = [&](int count) {
        const int column = mx & 7;
        const int slot = (mx >> 3) & 63;
        const uint16_t entry = mapRow[slot];
        const int tile = entry & 0x3FF;
        const int row = (entry & 0x800) ? 7 - fy : fy;
        uint32_t* out = line + i;
        i += count;
        mx = (mx + count) & 0x1FF;
        if (!((mapRowInside >> slot) & 1)) return;
        if constexpr (kEightBit) {
            const uint32_t address = tileBase + tile * 64u + row * 8u;
            if (address >= kSpriteTileStart) return;
            uint64_t bits;
            std::memcpy(&bits, vram + address, 8);
            if (entry & 0x400) bits = __builtin_bswap64(bits);
            bits >>= 8 * column;
            if (count < 8) bits &= (uint64_t{1} << (8 * count)) - 1;
            while (bits) {  // opaque pixels only
                const int k = __builtin_ctzll(bits) >> 3;
                plot(out + k, static_cast<uint32_t>((bits >> (8 * k)) & 0xFF));
                bits &= ~(uint64_t{0xFF} << (8 * k));
            }
        } else {
            uint32_t bits;
            std::memcpy(&bits, vram + tileBase + tile * 32u + row * 4u, 4);
            if (entry & 0x400) bits = reverseNibbles(bits);
            bits >>= 4 * column;
            if (count < 8) bits &= (1u << (4 * count)) - 1;
            const uint32_t palette = static_cast<uint32_t>(entry >> 12) << 4;
            if constexpr (!kObjWindow && !kSecondPass) {
                if (bits && (out - line) + 8 <= lineRoom) {
                    mergeNibbles(out, bits, palette);
                    return;
                }
            }
            while (bits) {  // opaque pixels only
                const int k = __builtin_ctz(bits) >> 2;
                plot(out + k, palette | ((bits >> (4 * k)) & 0xF));
                bits &= ~(0xFu << (4 * k));
            }
        }
    };

    if constexpr (!kObjWindow && !kSecondPass && !kEightBit) {
        if (r->vectorLevel == VectorLevel::avx512) {
            sixteenLaneSpan<kBlend>(bg, run.planes, pal, pixelFlags, vram, fy, wA, wB, line, lineRoom, n, mx);
            return;
        }
        if (r->vectorLevel == VectorLevel::avx2) {
            eightLaneSpan<kBlend>(bg, run.planes, pal, pixelFlags, vram, fy, wA, wB, line, lineRoom, n, mx);
            return;
        }
    }
    if (mx & 7) drawTilePart((8 - (mx & 7)) < n ? 8 - (mx & 7) : n);
    // Whole tiles: when no pixel needs the sprite-window or second-pass
    // choices, eight pixels go through the four-lane merge at once.
    if constexpr (!kObjWindow && !kSecondPass && !kEightBit) {
        if (r->vectorLevel != VectorLevel::sse2) {
            shuffledWholeTiles<kBlend>(bg, run.planes, pixelFlags, vram, fy, wA, wB, line, i, n, mx);
        }
    }
    if constexpr (!kObjWindow && !kSecondPass) {
        const __m128i weightA = _mm_set1_epi16(static_cast<int16_t>(wA));
        const __m128i weightB = _mm_set1_epi16(static_cast<int16_t>(wB));
        const __m128i flags4 = _mm_set1_epi32(static_cast<int>(pixelFlags));
        for (; n - i >= 8; i += 8, mx = (mx + 8) & 0x1FF) {
            const int slot = mx >> 3;
            const uint32_t entry = mapRow[slot];
            if (!((mapRowInside >> slot) & 1)) continue;
            const uint32_t row = static_cast<uint32_t>(fy) ^ ((entry & 0x800) ? 7u : 0u);
            const uint32_t tile = entry & 0x3FF;
            __m128i clear0, clear1, c0, c1;
            if constexpr (kEightBit) {
                const uint32_t address = tileBase + tile * 64u + row * 8u;
                if (address >= kSpriteTileStart) continue;
                uint64_t bits;
                std::memcpy(&bits, vram + address, 8);
                const uint64_t flipped = __builtin_bswap64(bits);
                bits = (entry & 0x400) ? flipped : bits;
                if (!bits) continue;
                clearByteLanes(bits, clear0, clear1);
                uint32_t* out = line + i;
                const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
                const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4));
                const __m128i keep0 = _mm_or_si128(clear0, finalLanes(w0));
                const __m128i keep1 = _mm_or_si128(clear1, finalLanes(w1));
                if (_mm_movemask_epi8(_mm_and_si128(keep0, keep1)) == 0xFFFF) continue;
                c0 = _mm_or_si128(byteColours(pal, static_cast<uint32_t>(bits)), flags4);
                c1 = _mm_or_si128(byteColours(pal, static_cast<uint32_t>(bits >> 32)), flags4);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), mergedBackgroundFour<kBlend>(w0, c0, keep0, weightA, weightB));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                                 mergedBackgroundFour<kBlend>(w1, c1, keep1, weightA, weightB));
            } else {
                uint32_t bits;
                std::memcpy(&bits, vram + tileBase + tile * 32u + row * 4u, 4);
                const uint32_t flipped = reverseNibbles(bits);
                bits = (entry & 0x400) ? flipped : bits;
                if (!bits) continue;
                clearNibbleLanes(bits, clear0, clear1);
                uint32_t* out = line + i;
                const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
                const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4));
                const __m128i keep0 = _mm_or_si128(clear0, finalLanes(w0));
                const __m128i keep1 = _mm_or_si128(clear1, finalLanes(w1));
                if (_mm_movemask_epi8(_mm_and_si128(keep0, keep1)) == 0xFFFF) continue;
                const uint32_t* bank = pal + ((entry >> 12) << 4);
                c0 = _mm_or_si128(nibbleColours(bank, bits), flags4);
                c1 = _mm_or_si128(nibbleColours(bank, bits >> 16), flags4);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), mergedBackgroundFour<kBlend>(w0, c0, keep0, weightA, weightB));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                                 mergedBackgroundFour<kBlend>(w1, c1, keep1, weightA, weightB));
            }
        }
    }
    while (i < n) drawTilePart((n - i) < 8 ? n - i : 8);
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
        using RunDrawer = void (*)(ScanlineRenderer*, const BackgroundState&, const TextRun&, int);
        static constexpr RunDrawer kDrawers[16] = {
            drawTextSpan<false, false, false, false>, drawTextSpan<false, false, false, true>,
            drawTextSpan<false, false, true, false>,  drawTextSpan<false, false, true, true>,
            drawTextSpan<false, true, false, false>,  drawTextSpan<false, true, false, true>,
            drawTextSpan<false, true, true, false>,   drawTextSpan<false, true, true, true>,
            drawTextSpan<true, false, false, false>,  drawTextSpan<true, false, false, true>,
            drawTextSpan<true, false, true, false>,   drawTextSpan<true, false, true, true>,
            drawTextSpan<true, true, false, false>,   drawTextSpan<true, true, false, true>,
            drawTextSpan<true, true, true, false>,    drawTextSpan<true, true, true, true>,
        };
        const int depth = bg.eightBit ? 8 : 0;
        if (objWindowByPixel(r)) {
            const bool blend = (bg.pixelFlags | bg.objWindowPixelFlags) & kSecondTargetBit;
            const TextRun span{start, end, bg.useEffectPalette ? r->effectPalette : r->basePalette,
                               bg.useEffectPalette ? r->effectPlanes : r->basePlanes, bg.pixelFlags};
            kDrawers[depth | 4 | (r->secondPassNeeded ? 2 : 0) | (blend ? 1 : 0)](r, bg, span, fy);
            return;
        }
        forEachShownRun(r, bg, [&](int runStart, int runEnd, const LayerLook& look) {
            const bool blend = look.flags & kSecondTargetBit;
            // A second-pass sprite pixel takes its colour from the base
            // palette, which matters only where the layer draws from another.
            const bool secondPass = r->secondPassNeeded && look.palette != r->basePalette;
            kDrawers[depth | (secondPass ? 2 : 0) | (blend ? 1 : 0)](
                r, bg, TextRun{runStart, runEnd, look.palette, look.planes, look.flags}, fy);
        });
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
