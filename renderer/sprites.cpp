// Sprites: the visible list built from the attribute table, and each
// sprite's pixels of one line written into spriteWords.
#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "renderer/compositing.h"
#include "renderer/drawers.h"
#include "renderer/merge_four.h"
#include "renderer/tile_pixels.h"

namespace ruvo {
namespace {

// Indexed by shape, then size, then 0 for width and 1 for height: shape 1 with size 2 is 32 by 16.
constexpr uint8_t kSpriteSize[4][4][2] = {
    {{8, 8}, {16, 16}, {32, 32}, {64, 64}},
    {{16, 8}, {32, 8}, {32, 16}, {64, 32}},
    {{8, 16}, {8, 32}, {16, 32}, {32, 64}},
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
};

constexpr uint32_t kSpriteTileOffset = 0x20000;

uint32_t readWord(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Finds sprite texels as byte offsets from tiles. The column part is wrapped by mask before the
// row part is added, so in the two-dimensional layout a sprite running off the right of a
// 1024-byte tile row continues at the left of the same row; rowBase restores the row that mask
// removed.
struct TileAddressing {
    const uint8_t* tiles;
    uint32_t base, stride, mask, rowBase;
    bool eightBit;

    // Example with 4-bit pixels in the two-dimensional layout: tile 33 has base 1056 and rowBase
    // 1024. For lx 9 and ly 10 the column part is (1056 + 32) & 0x3FE = 64, and the offset is 64 +
    // 8 * 128 + 2 * 4 + 1024 = 2120. There lx & 3 = 1 picks bits 4-7 of the word.
    uint32_t pixel(int lx, int ly) const {
        uint32_t address;
        if (eightBit) {
            address = ((base + (lx & ~7) * 8 + (lx & 6)) & mask) + (ly & ~7) * stride + (ly & 7) * 8 + rowBase;
        } else {
            address = ((base + (lx & ~7) * 4 + ((lx >> 1) & 2)) & mask) + (ly & ~7) * stride + (ly & 7) * 4 + rowBase;
        }
        address &= 0xFFFE;
        uint16_t word;
        std::memcpy(&word, tiles + address, 2);
        return eightBit ? (word >> ((lx & 1) * 8)) & 0xFF : (word >> ((lx & 3) * 4)) & 0xF;
    }

    // The eight pixels of texture columns lx .. lx + 7 (lx a multiple of 8)
    // on row ly, as pixel() reads them one by one: a tile row is contiguous.
    uint64_t group(int lx, int ly) const {
        uint32_t address;
        // Pixel 0 lands in the lowest bits. A 4-bit row fills just the low half, so the rest must
        // start at zero. The address is a multiple of the row's size, so the read does not
        // straddle the 64 KiB wrap.
        uint64_t bits = 0;
        if (eightBit) {
            address = (((base + lx * 8) & mask) + (ly & ~7) * stride + (ly & 7) * 8 + rowBase) & 0xFFFE;
            std::memcpy(&bits, tiles + address, 8);
        } else {
            address = (((base + lx * 4) & mask) + (ly & ~7) * stride + (ly & 7) * 4 + rowBase) & 0xFFFE;
            std::memcpy(&bits, tiles + address, 4);
        }
        return bits;
    }
};

// An empty range is dropped because it would stretch the bounds over columns the sprite did not
// reach.
void noteSpriteRange(ScanlineRenderer* r, int priority, int first, int end) {
    if (first >= end) return;
    r->spriteFirstX[priority] = std::min(r->spriteFirstX[priority], first);
    r->spriteEndX[priority] = std::max(r->spriteEndX[priority], end);
}

}  // namespace

// A counting sort of the list entries by screen line; it needs spriteCount and spriteList to be up
// to date. A sprite box is at most 128 lines high (64 doubled), so 256 entries fit the 256 * 128
// places of lineSprites.
void indexSpritesByLine(ScanlineRenderer* r) {
    // The lines an entry covers: [top, bottom) and, reaching past line 255,
    // [0, bottom - 256) again; the two never meet.
    const int height = videoVerticalPixels;
    auto forEachLine = [&](const SpriteEntry& s, auto fn) {
        for (int y = std::max(0, static_cast<int>(s.top)); y < std::min(height, static_cast<int>(s.bottom)); ++y) fn(y);
        if (s.bottom >= 256) {
            for (int y = 0; y < std::min(height, s.bottom - 256); ++y) fn(y);
        }
    };
    uint16_t* start = r->lineSpriteStart;
    std::fill(start, start + height + 1, 0);
    for (int i = 0; i < r->spriteCount; ++i) forEachLine(r->spriteList[i], [start](int y) { ++start[y + 1]; });
    for (int y = 0; y < height; ++y) start[y + 1] += start[y];
    // Filing advances a copy, since start must keep the beginnings. List order is kept within a
    // line, and it decides between sprites of equal priority.
    uint16_t next[GBA_VIDEO_VERTICAL_MAX_PIXELS];
    std::copy(start, start + height, next);
    for (int i = 0; i < r->spriteCount; ++i) {
        forEachLine(r->spriteList[i], [r, &next, i](int y) { r->lineSprites[next[y]++] = static_cast<uint8_t>(i); });
    }
}

// Copies the entries that can appear on screen to list, in table order, and returns their number;
// list needs room for 256. Word D is stored as 0 because the affine code reads its matrix from
// sprite memory.
int buildSpriteList(const void* table, SpriteEntry* list) {
    const auto* t = static_cast<const uint8_t*>(table);
    int n = 0;
    for (int i = 0; i < 256; ++i) {
        const uint32_t a = readWord(t + 16 * i);
        const uint32_t b = readWord(t + 16 * i + 4);
        const uint32_t c = readWord(t + 16 * i + 8);
        const int w = kSpriteSize[(a >> 14) & 3][(b >> 14) & 3][0];
        const int h = kSpriteSize[(a >> 14) & 3][(b >> 14) & 3][1];
        int bw, bh, cycles;
        // Bit 8 marks an affine sprite, whose bit 9 doubles its box; without bit 8, bit 9 hides
        // the sprite. A doubled affine sprite 64 wide costs 2 * 128 + 10 = 266 cycles, a regular
        // one 64.
        if (a & 0x100) {
            const int shift = (a >> 9) & 1;
            bw = w << shift;
            bh = h << shift;
            cycles = 2 * bw + 10;
        } else if (a & 0x200) {
            continue;
        } else {
            bw = w;
            bh = h;
            cycles = w;
        }
        const uint32_t y = a >> 16;
        const uint32_t x = b >> 16;
        // A sprite below the screen stays if its box reaches the end of the frame. With 160
        // visible of 228 lines, y 200 and height 8 end at 208 and are dropped, while y 225 ends at
        // 233 and is kept.
        if (y >= static_cast<uint32_t>(videoVerticalPixels) && y + bh < static_cast<uint32_t>(videoTotalLines)) continue;
        // A negative left edge reads as a large number here: -8 is 65528, which is kept, and
        // prepareSprite turns it back into -8.
        if (x >= static_cast<uint32_t>(videoHorizontalPixels) && x + bw < 512u) continue;
        list[n++] = SpriteEntry{a, b, c, 0, static_cast<int16_t>(y), static_cast<int16_t>(y + bh), static_cast<int16_t>(cycles)};
    }
    return n;
}

namespace {

// What drawing a sprite on one line needs that no window span changes.
struct SpriteLine {
    const SpriteEntry* s;
    int w, h;  // texture size; 0 for shape 3
    int mode;  // 0 normal, 1 semi-transparent, 2 sprite window, 3 drawn as normal
    int ly;    // sprite line, after mosaic
    int x;     // screen x of the left edge
    uint32_t priorityFlags;
    bool mosaic;
    bool refused;  // tile memory of the bitmap in modes 3-5
    TileAddressing tiles;
    uint32_t paletteBase;
};

SpriteLine prepareSprite(const ScanlineRenderer* r, const SpriteEntry& s, int ly) {
    const uint32_t a = s.attrA, b = s.attrB, c = s.attrC;
    SpriteLine sl{};
    sl.s = &s;
    sl.w = kSpriteSize[(a >> 14) & 3][(b >> 14) & 3][0];
    sl.h = kSpriteSize[(a >> 14) & 3][(b >> 14) & 3][1];
    sl.mode = (a >> 10) & 3;
    sl.ly = ly;
    sl.x = static_cast<int16_t>(b >> 16);
    // With the priority in the top two bits, an unsigned comparison of flag words compares
    // priorities first.
    sl.priorityFlags = ((c >> 11) & 3) << 30;
    sl.mosaic = a & 0x1000;
    const uint32_t tile = c & 0x7FF;
    sl.refused = (r->displayControl & 7) >= 3 && tile < 512;
    const bool eightBit = a & 0x2000;
    const bool oneD = r->displayControl & 0x40;
    TileAddressing& tiles = sl.tiles;
    tiles = TileAddressing{r->videoMemory + kSpriteTileOffset, 0, 0, 0, 0, eightBit};
    tiles.base = ((eightBit && !oneD) ? (tile & ~1u) : tile) * 32;
    // In the one-dimensional layout a sprite's tile rows follow each other: a 4-bit sprite 16 wide
    // has stride 8, so eight lines take the 64 bytes of two tiles.
    if (oneD) {
        tiles.stride = eightBit ? sl.w : sl.w / 2;
        tiles.mask = 0xFFFE;
    } else {
        tiles.stride = 128;
        tiles.mask = 0x3FE;
        tiles.rowBase = tiles.base & 0x7C00;
    }
    // Sprite colours begin at entry 256. The highest bank starts at 256 + 16 * 31 = 752 and ends
    // at 767, the last palette entry.
    sl.paletteBase = eightBit ? 256 : 256 + 16 * ((c >> 16) & 0x1F);
    return sl;
}

// Whether a sprite pixel marked for the second pass can meet a second target.
bool anySecondTarget(const ScanlineRenderer* r) {
    bool any = r->backdropSecondTarget;
    for (const auto& bg : r->backgrounds) any |= bg.secondTarget && bg.enableState != 0;
    return any;
}

// Eight pixels of a regular sprite (pixel k at screen x sx + k, all inside
// the span) written into spriteWords by the sprite pixel rule, four at a time.
void writeSpriteEight(uint32_t* words, const uint32_t* palette, uint64_t bits, bool eightBit, uint32_t flags) {
    __m128i clear[2], colour[2];
    if (eightBit) {
        clearByteLanes(bits, clear[0], clear[1]);
        colour[0] = byteColours(palette, static_cast<uint32_t>(bits));
        colour[1] = byteColours(palette, static_cast<uint32_t>(bits >> 32));
    } else {
        clearNibbleLanes(static_cast<uint32_t>(bits), clear[0], clear[1]);
        colour[0] = nibbleColours(palette, static_cast<uint32_t>(bits));
        colour[1] = nibbleColours(palette, static_cast<uint32_t>(bits >> 16));
    }
    // SSE2 compares 32-bit lanes as signed numbers; flipping the top bit on both sides gives the
    // unsigned order the priority bits need.
    const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i flagsSigned = _mm_set1_epi32(static_cast<int>(flags ^ 0x80000000u));
    const __m128i flags4 = _mm_set1_epi32(static_cast<int>(flags));
    // An empty word masked this way is 0xF8000000, above the largest sprite flags (0xC7000000), so
    // a sprite of any priority lies in front of it.
    const __m128i orderBits = _mm_set1_epi32(static_cast<int>(0xF8000000u));
    const __m128i empty = _mm_set1_epi32(static_cast<int>(kEmptySprite));
    const __m128i keepLow = _mm_set1_epi32(0x01FFFFFF);
    const __m128i lentFlags = _mm_set1_epi32(static_cast<int>(flags & 0xFE000000u));
    for (int half = 0; half < 2; ++half) {
        __m128i* at = reinterpret_cast<__m128i*>(words + 4 * half);
        const __m128i cur = _mm_loadu_si128(at);
        // This sprite lies strictly in front of what is there; a clear pixel
        // lends its priority to an earlier sprite's pixel, never to an empty word.
        const __m128i ahead = _mm_cmpgt_epi32(_mm_xor_si128(_mm_and_si128(cur, orderBits), sign), flagsSigned);
        const __m128i write = _mm_andnot_si128(_mm_and_si128(clear[half], _mm_cmpeq_epi32(cur, empty)), ahead);
        const __m128i lent = _mm_or_si128(_mm_and_si128(cur, keepLow), lentFlags);
        const __m128i value = selectBits(clear[half], lent, _mm_or_si128(colour[half], flags4));
        _mm_storeu_si128(at, selectBits(write, value, cur));
    }
}

// The same for a 4-bit row on AVX2 processors: the colours found by byte
// shuffles in the planar palette (bank: the palette entry of pixel value 0),
// the eight words written as one vector.
__attribute__((target("avx2"))) void writeSpriteEightLanes(uint32_t* words, const uint8_t (*planes)[768], uint32_t bank,
                                                           uint32_t bits, uint32_t flags) {
    // Spreads the eight 4-bit pixels to a byte each, low half first: 0x21 gives 1, then 2. The
    // shift drags in bits of the neighbouring byte, which the mask removes.
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i packed = _mm_cvtsi32_si128(static_cast<int>(bits));
    const __m128i values =
        _mm_unpacklo_epi8(_mm_and_si128(packed, nibble), _mm_and_si128(_mm_srli_epi16(packed, 4), nibble));
    const __m256i clear = _mm256_cvtepi8_epi32(_mm_cmpeq_epi8(values, _mm_setzero_si128()));
    const __m128i red = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[0] + bank)), values);
    const __m128i green = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[1] + bank)), values);
    const __m128i blue = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[2] + bank)), values);
    // Interleaving twice builds words with red in the lowest byte, then green, blue and flags. One
    // flag byte is enough because the flags lie in bits 24-31.
    const __m128i redGreen = _mm_unpacklo_epi8(red, green);
    const __m128i blueFlags = _mm_unpacklo_epi8(blue, _mm_set1_epi8(static_cast<char>(flags >> 24)));
    const __m256i colour =
        _mm256_set_m128i(_mm_unpackhi_epi16(redGreen, blueFlags), _mm_unpacklo_epi16(redGreen, blueFlags));
    __m256i* at = reinterpret_cast<__m256i*>(words);
    const __m256i cur = _mm256_loadu_si256(at);
    const __m256i sign = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i ahead = _mm256_cmpgt_epi32(
        _mm256_xor_si256(_mm256_and_si256(cur, _mm256_set1_epi32(static_cast<int>(0xF8000000u))), sign),
        _mm256_set1_epi32(static_cast<int>(flags ^ 0x80000000u)));
    const __m256i write = _mm256_andnot_si256(
        _mm256_and_si256(clear, _mm256_cmpeq_epi32(cur, _mm256_set1_epi32(static_cast<int>(kEmptySprite)))), ahead);
    const __m256i lent = _mm256_or_si256(_mm256_and_si256(cur, _mm256_set1_epi32(0x01FFFFFF)),
                                         _mm256_set1_epi32(static_cast<int>(flags & 0xFE000000u)));
    const __m256i value = _mm256_blendv_epi8(colour, lent, clear);
    _mm256_storeu_si256(at, _mm256_blendv_epi8(cur, value, write));
}

// One window span of a prepared sprite (the rules of drawSprite).
int drawSpriteSpan(ScanlineRenderer* r, const SpriteLine& sl, bool anySecond) {
    // The caller must have set spanStart, spanEnd and currentRule. A result of 1 means that no
    // early exit ruled the sprite out, not that a pixel was written.
    const SpriteEntry& s = *sl.s;
    const uint32_t a = s.attrA, b = s.attrB;
    const int w = sl.w, h = sl.h, mode = sl.mode, ly = sl.ly;
    if (w == 0) return 0;  // shape 3: no size, nothing to draw
    const bool ruleBlend = r->currentRule.enables & kRuleBlend;
    uint32_t flags = sl.priorityFlags;
    if ((ruleBlend && r->objFirstTarget && r->blendEffect == 1) || mode == 1) flags |= kFirstTargetBit;
    if (mode == 2) {
        // Lower ranks win, so a span held by a stronger window ignores the sprite window's shape.
        if (r->currentRule.rank < r->objWindowRule.rank) return 0;
        flags |= kSecondTargetBit;
    }
    if (sl.refused) return 0;

    const bool objWindow = r->displayControl & 0x8000;
    const bool split = objWindow && ((r->objWindowRule.enables ^ r->currentRule.enables) & kRuleBlend);
    const bool effect = r->objFirstTarget && ruleBlend && effectIsBrightness(r);
    const uint32_t* outsidePal = r->basePalette;
    const uint32_t* insidePal = r->basePalette;
    bool decided = false;
    // Here the colour depends on what lies beneath or on the sprite window, so the pixels keep
    // base colours and are marked for the second pass. Without a second target there is nothing to
    // blend with, and the palettes are settled at once.
    if (mode == 1 || (r->objFirstTarget && r->blendEffect == 1) || split) {
        if (anySecond) {
            flags |= kSecondPassBit;
            r->secondPassNeeded = true;
            decided = true;
        } else {
            flags &= ~kFirstTargetBit;
        }
    }
    if (!decided) {
        outsidePal = effect ? r->effectPalette : r->basePalette;
        insidePal = effect && (r->objWindowRule.enables & kRuleBlend) ? r->effectPalette : r->basePalette;
    }
    // The palettes differ only when effect holds and the sprite window's rule forbids blending;
    // plot then chooses for each pixel.
    const bool perPixelPalette = split && insidePal != outsidePal;

    const TileAddressing& tiles = sl.tiles;
    const bool eightBit = tiles.eightBit;
    const uint32_t paletteBase = sl.paletteBase;

    // The one-pixel form of the rule in writeSpriteEight and writeSpriteEightLanes. They must
    // agree, because one row can mix them. A mode 2 sprite just marks its shape in lineWords.
    auto plot = [&](int sx, uint32_t v) {
        if (mode == 2) {
            if (v) r->lineWords[sx] |= kSecondTargetBit;
            return;
        }
        uint32_t& cur = r->spriteWords[sx];
        // Strictly less, so at equal priority the earlier sprite stays: flags 0x40000000 beat a
        // word of priority 2 but not one of priority 1.
        if (!(flags < (cur & 0xF8000000u))) return;
        if (v) {
            const uint32_t* pal = perPixelPalette && (r->lineWords[sx] & kSecondTargetBit) ? insidePal : outsidePal;
            cur = pal[paletteBase + v] | flags;
        } else if (cur != kEmptySprite) {
            // The colour stays and the flags change: 0x80123456 under a clear pixel with flags
            // 0x40000000 becomes 0x40123456.
            cur = (cur & 0x01FFFFFFu) | (flags & 0xFE000000u);
        }
    };

    const int x = sl.x;
    const bool mosaic = sl.mosaic;
    const int mw = ((r->mosaicControl >> 8) & 0xF) + 1;
    auto roundToMosaic = [&](int end) { return mosaic ? (end + mw - 1) / mw * mw : end; };

    if (!(a & 0x100)) {
        const int row = (b & 0x2000) ? s.top + h - 1 - ly : ly - s.top;
        const bool hflip = b & 0x1000;
        const int first = std::max(r->spanStart, x);
        const int last = std::min(r->spanEnd, roundToMosaic(x + w));
        noteSpriteRange(r, (s.attrC >> 11) & 3, first, last);
        if (mosaic) {
            for (int sx = first; sx < last; ++sx) {
                const int at = sx - sx % mw;
                int lx = hflip ? x + w - 1 - at : at - x;
                // Blocks are aligned to the screen and can begin left of the sprite: with x 10 and
                // mw 4, column 10 samples column 8, where lx is -2.
                lx = std::clamp(lx, 0, w - 1);
                plot(sx, tiles.pixel(lx, row));
            }
            return 1;
        }
        if (first >= last) return 1;
        // Screen groups of eight pixels from the sprite's left edge: group k
        // shows texture columns 8k..8k+7, or with a flip those of group
        // w / 8 - 1 - k in reverse order.
        const int shift = eightBit ? 3 : 2;
        const uint32_t valueMask = eightBit ? 0xFF : 0xF;
        const bool wide = mode != 2 && !perPixelPalette;
        const uint32_t* palette = outsidePal + paletteBase;
        const bool eightLanes = !eightBit && r->vectorLevel >= VectorLevel::avx2;
        const uint8_t (*planes)[768] = outsidePal == r->effectPalette ? r->effectPlanes : r->basePlanes;
        // With x -3, width 16 and a wide span from 0, the columns are 0 to 12. Group 0 starts at
        // -3, so plot draws its visible columns 0 to 4; group 1 covers 5 to 12 and can be written
        // whole.
        for (int k = (first - x) >> 3; k <= (last - 1 - x) >> 3; ++k) {
            const int sx0 = x + 8 * k;
            uint64_t bits = tiles.group(8 * (hflip ? w / 8 - 1 - k : k), row);
            if (hflip) {
                bits = eightBit ? __builtin_bswap64(bits) : reverseNibbles(static_cast<uint32_t>(bits));
            }
            if (wide && sx0 >= first && sx0 + 8 <= last) {
                if (eightLanes) writeSpriteEightLanes(r->spriteWords + sx0, planes, paletteBase, static_cast<uint32_t>(bits), flags);
                else writeSpriteEight(r->spriteWords + sx0, palette, bits, eightBit, flags);
                continue;
            }
            const int from = std::max(first, sx0), to = std::min(last, sx0 + 8);
            for (int sx = from; sx < to; ++sx) plot(sx, static_cast<uint32_t>(bits >> ((sx - sx0) << shift)) & valueMask);
        }
        return 1;
    }

    // Affine sprite: matrix from word D of four consecutive entries.
    const auto* table = static_cast<const uint8_t*>(r->spriteMemory);
    const int m = (b >> 8) & 0x3F;
    // Signed numbers with 8 fraction bits, widened to 64 bits so that the products below do not
    // overflow.
    const int64_t pa = static_cast<int32_t>(readWord(table + 16 * (4 * m + 0) + 12));
    const int64_t pb = static_cast<int32_t>(readWord(table + 16 * (4 * m + 1) + 12));
    const int64_t pc = static_cast<int32_t>(readWord(table + 16 * (4 * m + 2) + 12));
    const int64_t pd = static_cast<int32_t>(readWord(table + 16 * (4 * m + 3) + 12));
    const int shift = (a >> 9) & 1;
    const int bw = w << shift, bh = h << shift;
    const int right = std::min(r->spanEnd, roundToMosaic(x + bw));
    const int64_t dy = ly - s.top - (bh >> 1);
    const int64_t limitX = int64_t{w} << 8, limitY = int64_t{h} << 8;
    // The centre of the box maps to the centre of the texture, w * 128 being half the width in
    // 1/256 texels. With pa 256, pb 0, w 16 and a doubled box, sx = x gives -16 * 256 + 2048 =
    // -2048.
    auto texX = [&](int sx) { return pa * (sx - x - (bw >> 1)) + pb * dy + w * 128; };
    auto texY = [&](int sx) { return pc * (sx - x - (bw >> 1)) + pd * dy + h * 128; };
    // Steps needed to bring t inside [0, limit) moving by step; -1 when it never gets there.
    auto stepsInside = [](int64_t t, int64_t step, int64_t limit) -> int64_t {
        // The divisions round up: from t -2048 with step 256 the result is (2048 + 255) / 256 = 8
        // steps.
        if (t >= 0 && t < limit) return 0;
        if (step == 0) return 0;  // stays outside: the row ends at once
        if (t < 0) return step > 0 ? (-t + step - 1) / step : -1;
        return step < 0 ? (t - limit + 1 + (-step) - 1) / (-step) : -1;
    };
    int64_t start = std::max(r->spanStart, x);
    int64_t n = stepsInside(texX(static_cast<int>(start)), pa, limitX);
    if (n < 0) return 0;
    start += n;
    if (start >= right) return 0;
    // The search for y continues from the column found for x. Moving on can carry x out again, and
    // a large step can jump past the range; the test in the loop then ends the row.
    n = stepsInside(texY(static_cast<int>(start)), pc, limitY);
    if (n < 0) return 0;
    start += n;
    if (start < r->spanStart || start >= right) return 0;

    noteSpriteRange(r, (s.attrC >> 11) & 3, static_cast<int>(start), right);
    for (int sx = static_cast<int>(start); sx < right; ++sx) {
        const int at = mosaic ? sx - sx % mw : sx;
        const int64_t tx = texX(at), ty = texY(at);
        // Both coordinates are linear along the row, so one that has left its range does not come
        // back.
        if (tx < 0 || ty < 0 || tx >= limitX || ty >= limitY) break;
        plot(sx, tiles.pixel(static_cast<int>(tx >> 8), static_cast<int>(ty >> 8)));
    }
    return 1;
}

}  // namespace

// Draws within the span already set in spanStart, spanEnd and currentRule; ly is the line after
// mosaic and wrapping.
int drawSprite(ScanlineRenderer* r, const SpriteEntry& s, int ly) {
    return drawSpriteSpan(r, prepareSprite(r, s, ly), anySecondTarget(r));
}

namespace {

// Whether the sprite table holds the snapshot's bytes, on AVX-512
// processors: the table is read whole on every line with sprites, where an
// early way out saves nothing (the table rarely changes within a frame).
__attribute__((target("avx512f,avx512bw"))) bool sameSpriteTableWide(const uint8_t* a, const uint8_t* b) {
    __m512i differ = _mm512_setzero_si512();
    for (size_t i = 0; i < sizeof ScanlineRenderer::spriteSnapshot; i += 256) {
        const __m512i d0 = _mm512_xor_si512(_mm512_loadu_si512(a + i), _mm512_loadu_si512(b + i));
        const __m512i d1 = _mm512_xor_si512(_mm512_loadu_si512(a + i + 64), _mm512_loadu_si512(b + i + 64));
        const __m512i d2 = _mm512_xor_si512(_mm512_loadu_si512(a + i + 128), _mm512_loadu_si512(b + i + 128));
        const __m512i d3 = _mm512_xor_si512(_mm512_loadu_si512(a + i + 192), _mm512_loadu_si512(b + i + 192));
        // Truth table 0xFE is the OR of three inputs, so differ gathers the unequal bits of 4096
        // bytes in 16 rounds. The snapshot's size must stay a multiple of 256.
        differ = _mm512_ternarylogic_epi64(differ, d0, _mm512_or_si512(d1, _mm512_or_si512(d2, d3)), 0xFE);
    }
    return _mm512_test_epi64_mask(differ, differ) == 0;
}

bool sameSpriteTable(const ScanlineRenderer* r) {
    const auto* table = static_cast<const uint8_t*>(r->spriteMemory);
    if (r->vectorLevel == VectorLevel::avx512) return sameSpriteTableWide(r->spriteSnapshot, table);
    return std::memcmp(r->spriteSnapshot, table, sizeof r->spriteSnapshot) == 0;
}

}  // namespace

// Returns a mask with bit p set if a sprite of priority p got past the early exits in some span.
// The ranges are reset before the first return, so a line without sprites leaves them empty.
unsigned drawSpritesOfLine(ScanlineRenderer* r, int y) {
    for (int p = 0; p < 4; ++p) {
        r->spriteFirstX[p] = GBA_VIDEO_HORIZONTAL_MAX_PIXELS;
        r->spriteEndX[p] = 0;
    }
    r->spriteCycleBudget = (r->displayControl & 0x20) ? 954 : 1210;
    if (!(r->displayControl & 0x1000)) return 0;
    if (r->spriteListDirty) {
        // A dirty flag does not prove a change, so the bytes decide. The line index is computed
        // from the new list and must follow it; without the new snapshot a later change back to
        // the old table would go unnoticed.
        if (!r->spriteSnapshotValid || !sameSpriteTable(r)) {
            r->spriteCount = buildSpriteList(r->spriteMemory, r->spriteList);
            indexSpritesByLine(r);
            std::memcpy(r->spriteSnapshot, r->spriteMemory, sizeof r->spriteSnapshot);
            r->spriteSnapshotValid = true;
        }
        r->spriteListDirty = false;
    }
    const bool objWindow = r->displayControl & 0x8000;
    const bool anySecond = anySecondTarget(r);
    const int objMosaicHeight = r->mosaicControl >> 12;
    unsigned mask = 0;
    for (int e = r->lineSpriteStart[y]; e < r->lineSpriteStart[y + 1]; ++e) {
        const SpriteEntry& s = r->spriteList[r->lineSprites[e]];
        const bool direct = s.top <= y && y < s.bottom;
        int ly = y;
        if ((s.attrA & 0x1000) && objMosaicHeight > 0) {
            ly = y - y % (objMosaicHeight + 1);
            if (ly < s.top && s.top < videoVerticalPixels) ly = s.top;
            if (ly >= (s.bottom & 0xFF)) ly = s.bottom - 1;
        }
        // A sprite reaching past line 255 continues at the top: its rows there
        // lie 256 lines below the screen line.
        if (!direct && ly < s.top) ly += 256;
        const int priority = (s.attrC >> 11) & 3;
        const SpriteLine sprite = prepareSprite(r, s, ly);
        // The screen columns the sprite may draw (all of them with mosaic,
        // which stretches its right edge): spans beside them are passed over.
        const bool doubleSize = (s.attrA & 0x300) == 0x300;
        const int left = sprite.mosaic ? std::numeric_limits<int>::min() : sprite.x;
        const int right = sprite.mosaic ? std::numeric_limits<int>::max() : sprite.x + (sprite.w << (doubleSize ? 1 : 0));
        int start = 0;
        for (int k = 0; k < r->spanCount; ++k) {
            const int end = r->spans[k].endX;
            if (end > start && end > left && start < right) {
                r->spanStart = start;
                r->spanEnd = end;
                r->currentRule = r->spans[k].rule;
                // With the sprite window on, the span's sprite bit cannot rule a sprite out:
                // pixels inside that window follow another rule, and mode 2 sprites still have to
                // mark its shape.
                if (((r->currentRule.enables & kRuleSprites) || objWindow) && drawSpriteSpan(r, sprite, anySecond)) {
                    mask |= 1u << priority;
                }
            }
            start = end;
        }
        // Charged in full however little was visible, and tested after drawing. With a budget of
        // 954 and regular sprites 64 wide, the 15th brings it to -6 and is still drawn; the 16th
        // is not.
        r->spriteCycleBudget -= s.cycles;
        if (r->spriteCycleBudget <= 0) break;
    }
    return mask;
}

}  // namespace ruvo
