// Sprites: the visible list built from the attribute table, and each
// sprite's pixels of one line written into spriteWords.
#include <algorithm>
#include <cstring>

#include "renderer/compositing.h"
#include "renderer/drawers.h"

namespace ruvo {
namespace {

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

struct TileAddressing {
    const uint8_t* tiles;
    uint32_t base, stride, mask, rowBase;
    bool eightBit;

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

void noteSpriteRange(ScanlineRenderer* r, int priority, int first, int end) {
    if (first >= end) return;
    r->spriteFirstX[priority] = std::min(r->spriteFirstX[priority], first);
    r->spriteEndX[priority] = std::max(r->spriteEndX[priority], end);
}

}  // namespace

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
        if (y >= static_cast<uint32_t>(videoVerticalPixels) && y + bh < static_cast<uint32_t>(videoTotalLines)) continue;
        if (x >= static_cast<uint32_t>(videoHorizontalPixels) && x + bw < 512u) continue;
        list[n++] = SpriteEntry{a, b, c, 0, static_cast<int16_t>(y), static_cast<int16_t>(y + bh), static_cast<int16_t>(cycles)};
    }
    return n;
}

int drawSprite(ScanlineRenderer* r, const SpriteEntry& s, int ly) {
    const uint32_t a = s.attrA, b = s.attrB, c = s.attrC;
    const int w = kSpriteSize[(a >> 14) & 3][(b >> 14) & 3][0];
    const int h = kSpriteSize[(a >> 14) & 3][(b >> 14) & 3][1];
    if (w == 0) return 0;  // shape 3: no size, nothing to draw
    const int mode = (a >> 10) & 3;
    const bool ruleBlend = r->currentRule.enables & kRuleBlend;
    uint32_t flags = ((c >> 11) & 3) << 30;
    if ((ruleBlend && r->objFirstTarget && r->blendEffect == 1) || mode == 1) flags |= kFirstTargetBit;
    if (mode == 2) {
        if (r->currentRule.rank < r->objWindowRule.rank) return 0;
        flags |= kSecondTargetBit;
    }
    const uint32_t tile = c & 0x7FF;
    if ((r->displayControl & 7) >= 3 && tile < 512) return 0;

    const bool objWindow = r->displayControl & 0x8000;
    const bool split = objWindow && ((r->objWindowRule.enables ^ r->currentRule.enables) & kRuleBlend);
    const bool effect = r->objFirstTarget && ruleBlend && effectIsBrightness(r);
    const uint32_t* outsidePal = r->basePalette;
    const uint32_t* insidePal = r->basePalette;
    bool decided = false;
    if (mode == 1 || (r->objFirstTarget && r->blendEffect == 1) || split) {
        bool anySecond = r->backdropSecondTarget;
        for (const auto& bg : r->backgrounds) anySecond |= bg.secondTarget && bg.enableState != 0;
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
    const bool perPixelPalette = split && insidePal != outsidePal;

    const bool eightBit = a & 0x2000;
    const bool oneD = r->displayControl & 0x40;
    TileAddressing tiles{r->videoMemory + kSpriteTileOffset, 0, 0, 0, 0, eightBit};
    tiles.base = ((eightBit && !oneD) ? (tile & ~1u) : tile) * 32;
    if (oneD) {
        tiles.stride = eightBit ? w : w / 2;
        tiles.mask = 0xFFFE;
    } else {
        tiles.stride = 128;
        tiles.mask = 0x3FE;
        tiles.rowBase = tiles.base & 0x7C00;
    }
    const uint32_t paletteBase = eightBit ? 256 : 256 + 16 * ((c >> 16) & 0x1F);

    auto plot = [&](int sx, uint32_t v) {
        if (mode == 2) {
            if (v) r->lineWords[sx] |= kSecondTargetBit;
            return;
        }
        uint32_t& cur = r->spriteWords[sx];
        if (!(flags < (cur & 0xF8000000u))) return;
        if (v) {
            const uint32_t* pal = perPixelPalette && (r->lineWords[sx] & kSecondTargetBit) ? insidePal : outsidePal;
            cur = pal[paletteBase + v] | flags;
        } else if (cur != kEmptySprite) {
            cur = (cur & 0x01FFFFFFu) | (flags & 0xFE000000u);
        }
    };

    const int x = static_cast<int16_t>(b >> 16);
    const bool mosaic = a & 0x1000;
    const int mw = ((r->mosaicControl >> 8) & 0xF) + 1;
    auto roundToMosaic = [&](int end) { return mosaic ? (end + mw - 1) / mw * mw : end; };

    if (!(a & 0x100)) {
        const int row = (b & 0x2000) ? s.top + h - 1 - ly : ly - s.top;
        const bool hflip = b & 0x1000;
        const int first = std::max(r->spanStart, x);
        const int last = std::min(r->spanEnd, roundToMosaic(x + w));
        noteSpriteRange(r, (c >> 11) & 3, first, last);
        if (mosaic) {
            for (int sx = first; sx < last; ++sx) {
                const int at = sx - sx % mw;
                int lx = hflip ? x + w - 1 - at : at - x;
                lx = std::clamp(lx, 0, w - 1);
                plot(sx, tiles.pixel(lx, row));
            }
            return 1;
        }
        int cached = -1;
        uint64_t bits = 0;
        const int shift = eightBit ? 3 : 2;
        const uint32_t valueMask = eightBit ? 0xFF : 0xF;
        for (int sx = first; sx < last; ++sx) {
            const int lx = hflip ? x + w - 1 - sx : sx - x;
            if ((lx >> 3) != cached) {
                cached = lx >> 3;
                bits = tiles.group(lx & ~7, row);
            }
            plot(sx, static_cast<uint32_t>(bits >> ((lx & 7) << shift)) & valueMask);
        }
        return 1;
    }

    // Affine sprite: matrix from word D of four consecutive entries.
    const auto* table = static_cast<const uint8_t*>(r->spriteMemory);
    const int m = (b >> 8) & 0x3F;
    const int64_t pa = static_cast<int32_t>(readWord(table + 16 * (4 * m + 0) + 12));
    const int64_t pb = static_cast<int32_t>(readWord(table + 16 * (4 * m + 1) + 12));
    const int64_t pc = static_cast<int32_t>(readWord(table + 16 * (4 * m + 2) + 12));
    const int64_t pd = static_cast<int32_t>(readWord(table + 16 * (4 * m + 3) + 12));
    const int shift = (a >> 9) & 1;
    const int bw = w << shift, bh = h << shift;
    const int right = std::min(r->spanEnd, roundToMosaic(x + bw));
    const int64_t dy = ly - s.top - (bh >> 1);
    const int64_t limitX = int64_t{w} << 8, limitY = int64_t{h} << 8;
    auto texX = [&](int sx) { return pa * (sx - x - (bw >> 1)) + pb * dy + w * 128; };
    auto texY = [&](int sx) { return pc * (sx - x - (bw >> 1)) + pd * dy + h * 128; };
    // Steps needed to bring t inside [0, limit) moving by step; -1 when it never gets there.
    auto stepsInside = [](int64_t t, int64_t step, int64_t limit) -> int64_t {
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
    n = stepsInside(texY(static_cast<int>(start)), pc, limitY);
    if (n < 0) return 0;
    start += n;
    if (start < r->spanStart || start >= right) return 0;

    noteSpriteRange(r, (c >> 11) & 3, static_cast<int>(start), right);
    for (int sx = static_cast<int>(start); sx < right; ++sx) {
        const int at = mosaic ? sx - sx % mw : sx;
        const int64_t tx = texX(at), ty = texY(at);
        if (tx < 0 || ty < 0 || tx >= limitX || ty >= limitY) break;
        plot(sx, tiles.pixel(static_cast<int>(tx >> 8), static_cast<int>(ty >> 8)));
    }
    return 1;
}

unsigned drawSpritesOfLine(ScanlineRenderer* r, int y) {
    for (int p = 0; p < 4; ++p) {
        r->spriteFirstX[p] = GBA_VIDEO_HORIZONTAL_MAX_PIXELS;
        r->spriteEndX[p] = 0;
    }
    r->spriteCycleBudget = (r->displayControl & 0x20) ? 954 : 1210;
    if (!(r->displayControl & 0x1000)) return 0;
    if (r->spriteListDirty) {
        if (!r->spriteSnapshotValid || std::memcmp(r->spriteSnapshot, r->spriteMemory, sizeof r->spriteSnapshot) != 0) {
            r->spriteCount = buildSpriteList(r->spriteMemory, r->spriteList);
            std::memcpy(r->spriteSnapshot, r->spriteMemory, sizeof r->spriteSnapshot);
            r->spriteSnapshotValid = true;
        }
        r->spriteListDirty = false;
    }
    const bool objWindow = r->displayControl & 0x8000;
    const int objMosaicHeight = r->mosaicControl >> 12;
    unsigned mask = 0;
    for (int i = 0; i < r->spriteCount; ++i) {
        const SpriteEntry& s = r->spriteList[i];
        const bool direct = s.top <= y && y < s.bottom;
        const bool wrapped = s.bottom >= 256 && y < s.bottom - 256;
        if (!direct && !wrapped) continue;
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
        int start = 0;
        for (int k = 0; k < r->spanCount; ++k) {
            const int end = r->spans[k].endX;
            if (end > start) {
                r->spanStart = start;
                r->spanEnd = end;
                r->currentRule = r->spans[k].rule;
                if (((r->currentRule.enables & kRuleSprites) || objWindow) && drawSprite(r, s, ly)) mask |= 1u << priority;
            }
            start = end;
        }
        r->spriteCycleBudget -= s.cycles;
        if (r->spriteCycleBudget <= 0) break;
    }
    return mask;
}

}  // namespace ruvo
