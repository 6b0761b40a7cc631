/*
 * Works out the colour a probe scene should show at one screen pixel, from the scene's art and
 * numbers alone. textScene, spriteScene and affineScene turn a scene index into a model function,
 * which the caller then runs for the pixels it wants. A typical model undoes scrolling, mosaic or
 * the matrix to find a map or sprite coordinate, looks up the art there, settles which layer is in
 * front, and only then converts with rgb and blends. Nothing but constants is shared, so pixels
 * can be asked for in any order.
 */
#include "tests/renderer/golden/expected_pixels.h"

#include <algorithm>

#include "tests/renderer/golden/probes/affine_scenes.h"
#include "tests/renderer/golden/probes/scene_art.h"
#include "tests/renderer/golden/probes/sprite_scenes.h"
#include "tests/renderer/golden/probes/text_scenes.h"

namespace expected {

// Repeating the top three bits at the bottom stretches 0..31 over the whole of 0..255: 31 gives
// 248 | 7 = 255, and 16 gives 128 | 4 = 132. Bit 15 is ignored.
uint32_t rgb(uint16_t c) {
    auto up = [](uint32_t v) { return (v << 3) | (v >> 2); };
    return up(c & 31) | (up((c >> 5) & 31) << 8) | (up((c >> 10) & 31) << 16);
}

namespace {
uint32_t channel(uint32_t p, int k) { return (p >> (8 * k)) & 0xFF; }
uint32_t pack(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
}  // namespace

// The products are added before the division, so rounding happens once. The cap matters when the
// weights add up to more than 16. Channels 255 and 132 at weights 8 and 8 give 3096 / 16 = 193.
uint32_t mix(int wa, uint32_t a, int wb, uint32_t b) {
    uint32_t out[3];
    for (int k = 0; k < 3; ++k) out[k] = std::min<uint32_t>(255, (channel(a, k) * wa + channel(b, k) * wb) / 16);
    return pack(out[0], out[1], out[2]);
}

uint32_t brighten(uint32_t p, int level) {
    uint32_t out[3];
    for (int k = 0; k < 3; ++k) out[k] = channel(p, k) + (255 - channel(p, k)) * level / 16;
    return pack(out[0], out[1], out[2]);
}

// Red truncates the part taken away, green and blue truncate the part that is left, so they can
// differ by one. At level 6 a channel of 255 becomes 255 - 95 = 160 in red but 2550 / 16 = 159 in
// green and blue. Folding both into one formula would change the expected pictures.
uint32_t darken(uint32_t p, int level) {
    const uint32_t r = channel(p, 0) - channel(p, 0) * level / 16;
    return pack(r, channel(p, 1) * (16 - level) / 16, channel(p, 2) * (16 - level) / 16);
}

namespace {

// Filled in during static initialisation. The scene lookups hand out pointers without reading it,
// so test cases can be built at that stage too.
const uint32_t kBackdrop = rgb(art::kBackdrop);

// The quadrant layer at map pixel (mx, my); 0xFFFFFFFF where it is clear.
constexpr uint32_t kClear = 0xFFFFFFFFu;
// Art value 0 means transparent, whichever bank the row uses. kClear cannot clash with a real
// colour, because rgb leaves the top byte zero.
uint32_t quadrantAt(int mx, int my) {
    const int v = art::quadrantMapPixel(mx, my);
    if (!v) return kClear;
    return rgb(art::quadrantMapBank(my) ? art::kQuadBank1[v] : art::kQuadBank0[v]);
}
uint32_t quadrantOrBackdrop(int mx, int my) {
    const uint32_t c = quadrantAt(mx, my);
    return c == kClear ? kBackdrop : c;
}

uint32_t backdropScene(int, int) { return rgb(art::kBackdropTeal); }

// Size 0 map: 256 pixels wide, so screen x 256.. repeats x 0..
uint32_t tiles4Scene(int x, int y) { return quadrantOrBackdrop(x % 256, y); }

uint32_t tiles8Scene(int x, int y) {
    if (x % 256 < 128) return rgb(art::kWhite);  // BG2 tile 511
    // Rebuilds the tile's colour index, 1..64, which the next line turns back into column and row.
    // At (130, 3) i is 27, so red is 26 % 8 * 4 = 8 and green is 26 / 8 * 4 = 12.
    const int i = 1 + (x % 8) + 8 * (y % 8);    // BG1 gradient, tile 512 of BG2 clear
    return rgb(art::rgb5((i - 1) % 8 * 4, (i - 1) / 8 * 4, 16));
}

template <int kSize>
uint32_t mapSizeScene(int x, int y) {
    // The scroll is (200, 100). Wrapping at 512 suits the smaller maps as well, since a dimension
    // of 256 simply never selects another block. Screen (100, 170) is map (300, 270): block 0 for
    // size 0, block 1 for sizes 1 and 2, block 3 for size 3.
    const int mx = (x + 200) % 512, my = (y + 100) % 512;
    int block = 0;  // screen blocks in memory order
    if (kSize == 1) block = mx >= 256;
    if (kSize == 2) block = my >= 256;
    if (kSize == 3) block = (mx >= 256) + 2 * (my >= 256);
    if (mx % 8 == 0 || my % 8 == 0) return rgb(art::kDark);
    const uint16_t colours[4] = {art::kRed, art::kGreen, art::kBlue, art::kYellow};
    return rgb(colours[block]);
}

// Every pixel of a 4 x 3 block takes the block's top-left sample: (7, 5) reads (4, 3).
uint32_t mosaicScene(int x, int y) { return quadrantOrBackdrop((x - x % 4) % 256, y - y % 3); }

bool inWindow0(int x, int y) { return x >= 40 && x < 120 && y >= 30 && y < 100; }
// The ranges run over the screen edges, so this window covers the four corners.
bool inWindow1(int x, int y) { return (x < 60 || x >= 280) && (y < 40 || y >= 150); }

uint32_t windowsScene(int x, int y) {
    const uint32_t bg0 = quadrantAt(x % 256, y);
    const uint32_t bg1 = rgb(art::kPurple);
    // Window 0 must be tested first: the two overlap at x 40..59, y 30..39, and there window 0
    // decides.
    if (inWindow0(x, y)) return bg1;
    if (inWindow1(x, y)) return bg0 == kClear ? kBackdrop : bg0;
    return bg0 == kClear ? bg1 : bg0;
}

uint32_t alphaScene(int x, int y) {
    const uint32_t bg0 = quadrantAt(x % 256, y);
    const uint32_t bg1 = rgb(art::kPurple);
    if (bg0 == kClear) return bg1;
    const bool noBlend = x >= 200 && x < 280 && y >= 20 && y < 80;
    return noBlend ? bg0 : mix(8, bg0, 8, bg1);
}

uint32_t brightnessScene(int x, int y) {
    const uint32_t c = quadrantOrBackdrop(x % 256, y);
    return y < kBrightnessSplitLine ? brighten(c, 8) : darken(c, 6);
}

uint32_t dmaScrollScene(int x, int y) {
    const int scroll = y == 0 ? kDmaFirstLineScroll : dmaScrollEntry(y - 1);
    const int column = ((x + scroll) & 511) / 8 % 32;
    const uint16_t colours[4] = {art::kRed, art::kGreen, art::kBlue, art::kYellow};
    return rgb(colours[column % 4]);
}

// Right held for four frames: scrolled by 3 pixels a frame, 12 in all.
uint32_t keysScene(int x, int y) { return quadrantOrBackdrop((x + 12) % 256, y); }

}  // namespace

// The order of the table is the scene numbering, and textCases pairs its names with it by index. A
// new scene has to take the same place in both. The index must not be negative.
PixelModel textScene(int scene) {
    static constexpr PixelModel kModels[] = {
        backdropScene,   tiles4Scene,     tiles8Scene, mapSizeScene<0>, mapSizeScene<1>, mapSizeScene<2>,
        mapSizeScene<3>, mosaicScene,     windowsScene, alphaScene,     brightnessScene, dmaScrollScene,
        keysScene,
    };
    return scene < static_cast<int>(sizeof kModels / sizeof kModels[0]) ? kModels[scene] : nullptr;
}


namespace {

using sprites::Placed;

// Width and height by [shape][size]. Shape 3 has no size, and spriteValue treats its zero width as
// a sprite that covers nothing.
constexpr int kSizes[4][4][2] = {
    {{8, 8}, {16, 16}, {32, 32}, {64, 64}},
    {{16, 8}, {32, 8}, {32, 16}, {64, 32}},
    {{8, 16}, {8, 32}, {16, 32}, {32, 64}},
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
};

uint32_t spriteColour(const Placed& s, int v) {
    switch (s.image) {
    case sprites::Image::face: return rgb(art::kFaceColours[v]);
    case sprites::Image::quarters: return rgb(art::kQuarterColours[v]);
    case sprites::Image::frame: return rgb(sprites::kFrameColour);
    case sprites::Image::solid: return rgb(sprites::solidColour(s.bank));
    }
    return 0;
}

// Sprite pixel value at screen (sx, sy): -1 where the sprite's box does not
// reach, else the image value (0 clear). Affine sprites follow the matrix.
int spriteValue(const Placed& s, int sx, int sy, uint16_t mosaic = 0) {
    const int w = kSizes[s.shape][s.size][0], h = kSizes[s.shape][s.size][1];
    const bool affine = s.flagsA & sprites::kAffine;
    // The hidden flag counts only for sprites without a matrix; for affine ones kDouble is looked
    // at instead.
    if (!affine && (s.flagsA & sprites::kHidden)) return -1;
    if (w == 0) return -1;
    // Doubling enlarges the box, not the image. The image stays centred in it, which leaves a
    // turned sprite room for its corners.
    const int scale = affine && (s.flagsA & sprites::kDouble) ? 2 : 1;
    const int bw = w * scale, bh = h * scale;
    const int top = static_cast<int16_t>(s.y), x = static_cast<int16_t>(s.x);
    int line;
    if (sy >= top && sy < top + bh) line = sy;
    else if (top + bh >= 256 && sy < top + bh - 256) line = sy + 256;  // continues at the top
    else return -1;
    const bool useMosaic = s.flagsA & sprites::kMosaic;
    const int mw = ((mosaic >> 8) & 0xF) + 1, mh = (mosaic >> 12) + 1;
    if (useMosaic && mh > 1) {
        line = sy - sy % mh;
        if (line < top) line = top;
    }
    int right = x + bw;
    // The last block is completed beyond the sprite's edge: x 10, width 8 and blocks of 4 move the
    // right end from 18 to 20.
    if (useMosaic) right = (right + mw - 1) / mw * mw;
    if (sx < x || sx >= right) return -1;
    const int at = useMosaic ? sx - sx % mw : sx;
    if (!affine) {
        int lx = (s.flagsB & sprites::kHFlip) ? x + w - 1 - at : at - x;
        // Needed for mosaic, where the block's first pixel can lie left of the sprite: x 10 with
        // blocks of 4 samples at 8, which is column -2 and becomes 0.
        lx = std::clamp(lx, 0, w - 1);
        const int row = (s.flagsB & sprites::kVFlip) ? top + h - 1 - line : line - top;
        return sprites::imagePixel(s.image, lx, row);
    }
    const auto& m = sprites::kMatrices[(s.flagsB >> 8) & 0x3F];
    // Offsets are taken from the centre of the box, then w * 128 and h * 128 add half the image in
    // 8.8. With the matrix at 256, 0, 0, 256 and a plain 32-pixel box, dx -16 gives -4096 + 4096 =
    // 0, the first column.
    const int dx = at - x - bw / 2, dy = line - top - bh / 2;
    const int tx = m.pa * dx + m.pb * dy + w * 128, ty = m.pc * dx + m.pd * dy + h * 128;
    if (tx < 0 || ty < 0 || tx >= w * 256 || ty >= h * 256) return -1;
    return sprites::imagePixel(s.image, tx >> 8, ty >> 8);
}

struct Front {
    bool any = false;
    uint32_t colour = 0;
    // One step behind the lowest priority, 3, so the first solid sprite pixel is accepted.
    int priority = 4;
    bool semi = false;
    bool window = false;  // marked by a sprite-window sprite
};

// The sprite in front at (sx, sy): table order, a later sprite only in front
// of a strictly lower priority; a later clear pixel of higher priority lends
// its priority to the pixel below. budget: cycles per line (0: none).
template <size_t N>
Front frontSprite(const Placed (&list)[N], int sx, int sy, uint16_t mosaic = 0) {
    Front f;
    for (const Placed& s : list) {
        const int v = spriteValue(s, sx, sy, mosaic);
        if (v < 0) continue;
        // Window sprites only mark the pixel. They skip the priority test and never hide or
        // replace a visible sprite.
        if ((s.flagsA & (3u << 10)) == sprites::kObjWindow) {
            if (v) f.window = true;
            continue;
        }
        if (s.priority >= f.priority) continue;
        if (v) {
            f.any = true;
            f.colour = spriteColour(s, v);
            f.priority = s.priority;
            f.semi = s.flagsA & sprites::kSemi;
        } else if (f.any) {
            // Colour and semi flag stay those of the sprite below. A solid pixel of priority 2
            // followed by a clear one of priority 1 now stands in front of a layer at priority 1.
            f.priority = s.priority;
        }
    }
    return f;
}

uint32_t overBackdrop(const Front& f) { return f.any ? f.colour : kBackdrop; }

uint32_t regularSprites(int x, int y) { return overBackdrop(frontSprite(sprites::kRegular, x, y)); }
uint32_t affineSprites(int x, int y) { return overBackdrop(frontSprite(sprites::kAffineSprites, x, y)); }
uint32_t mosaicSprites(int x, int y) {
    return overBackdrop(frontSprite(sprites::kMosaicSprites, x, y, sprites::kSpriteMosaic));
}

bool inBand(int y) { return y >= sprites::kBandTop && y < sprites::kBandBottom; }

uint32_t prioritySprites(int x, int y) {
    const Front f = frontSprite(sprites::kPriorities, x, y);
    // The band acts as a layer of priority 1, and a sprite of equal priority wins over it.
    if (f.any && (f.priority <= 1 || !inBand(y))) return f.colour;
    return inBand(y) ? rgb(sprites::kBandColour) : kBackdrop;
}

uint32_t semiAlphaSprites(int x, int y) {
    const Front f = frontSprite(sprites::kSemiSprites, x, y);
    const uint32_t behind = inBand(y) ? rgb(sprites::kBandColour) : kBackdrop;
    if (!f.any || (f.priority > 1 && inBand(y))) return behind;
    return f.semi ? mix(10, f.colour, 6, behind) : f.colour;
}

uint32_t semiDarkenSprites(int x, int y) {
    const Front f = frontSprite(sprites::kSemiSprites, x, y);
    const uint32_t behind = inBand(y) ? rgb(sprites::kBandColour) : kBackdrop;
    if (!f.any || (f.priority > 1 && inBand(y))) return behind;
    if (!f.semi) return f.colour;
    // Over the band a semi-transparent sprite blends 8 to 8 although the scene's effect is
    // darkening; over the backdrop it is darkened instead.
    return inBand(y) ? mix(8, f.colour, 8, behind) : darken(f.colour, 8);
}

uint32_t windowSprites(int x, int y) {
    const Front f = frontSprite(sprites::kWindowSprites, x, y);
    const bool inWindow0 = x < sprites::kWindow0Right;
    // Window 0: BG0 and BG1. Sprite window (never inside window 0): BG0 and
    // sprites. Outside: BG1 only.
    const bool bg0 = inWindow0 || f.window;
    const bool bg1 = inWindow0 || !f.window;
    const bool objs = !inWindow0 && f.window;
    if (objs && f.any) return f.colour;
    const int v = art::quadrant(x % 8, y % 8);
    if (bg0 && v) return rgb(art::kQuadBank0[v]);
    if (bg1) return rgb(art::kPurple);
    return kBackdrop;
}

uint32_t budgetSprites(int x, int y) {
    for (int row = 0; row < 2; ++row) {
        const int top = sprites::kBudgetRows[row];
        if (y < top || y >= top + 32) continue;
        // Rounding up counts the sprite that was begun before the cycles ran out: 954 gives 15
        // sprites and 1210 gives 19, unless the table holds fewer.
        const int budget = y < sprites::kBudgetSplitLine ? 954 : 1210;
        // Each 64-pixel sprite costs 64 cycles; the one that exhausts the budget is drawn.
        const int drawn = std::min(sprites::kBudgetCount, (budget + 63) / 64);
        for (int i = 0; i < drawn; ++i) {
            const int left = sprites::kBudgetStep * i;
            if (x >= left && x < left + 64) return rgb(sprites::solidColour(sprites::kSolidBank + i));
        }
    }
    return kBackdrop;
}

}  // namespace

PixelModel spriteScene(int scene) {
    static constexpr PixelModel kModels[] = {
        regularSprites, affineSprites, prioritySprites, semiAlphaSprites,
        semiDarkenSprites, windowSprites, budgetSprites, mosaicSprites,
    };
    return scene < static_cast<int>(sizeof kModels / sizeof kModels[0]) ? kModels[scene] : nullptr;
}

namespace {

// Map coordinates (20.8) of screen pixel (x, y) under a transform whose origin
// moves by (pb, pd) every line.
struct Point {
    int32_t x, y;
};
Point mapPoint(const affine::Transform& t, int x, int line) {
    return {t.x0 + t.pb * line + t.pa * x, t.y0 + t.pd * line + t.pc * x};
}

// Colour index of the affine map (size 0: 128 pixels, size 1: 256) at p; -1 outside.
int affineIndex(Point p, int size, bool wraps, bool clearCells) {
    const int32_t limit = (128 << size) * 256;
    if (wraps) {
        // The limit is a power of two, so the mask also wraps negative values: -256 becomes 32512
        // on the small map, which is pixel 127.
        p.x &= limit - 1;
        p.y &= limit - 1;
    } else if (p.x < 0 || p.y < 0 || p.x >= limit || p.y >= limit) {
        return -1;
    }
    const int px = p.x >> 8, py = p.y >> 8;
    return affine::tilePixel(affine::mapTile(px / 8, py / 8, clearCells), px % 8, py % 8);
}

uint32_t affineColour(int index) { return index > 0 ? rgb(affine::kColours[index]) : kBackdrop; }

uint32_t affineNoWrap(int x, int y) {
    return affineColour(affineIndex(mapPoint(affine::kIdentityAtMinus256, x, y), 0, false, false));
}
uint32_t affineWrap(int x, int y) {
    return affineColour(affineIndex(mapPoint(affine::kIdentityAtMinus256, x, y), 0, true, false));
}
uint32_t affineRotated(int x, int y) {
    const int index = affineIndex(mapPoint(affine::kRotated, x, y), 1, true, true);
    if (index > 0) return rgb(affine::kColours[index]);
    const int v = art::quadrant(x % 8, y % 8);
    return v ? rgb(art::kQuadBank1[v]) : kBackdrop;
}

// Mosaic 2 lines high everywhere; 3 pixels wide above the split line. A run
// holds the first sample of it that falls on the map.
uint32_t affineMosaic(int x, int y) {
    const int line = y - y % 2;
    const int width = y < affine::kMosaicSplitLine ? 3 : 1;
    // Stopping at x keeps pixels before the map's edge clear. With the origin 8 pixels to the
    // left, the run 6..8 leaves 6 and 7 as backdrop, and 8 shows map column 0.
    for (int p = x - x % width; p <= x; ++p) {
        const int index = affineIndex(mapPoint(affine::kMosaicTransform, p, line), 0, false, false);
        if (index >= 0) return affineColour(index);
    }
    return kBackdrop;
}

// Only the sprite from tile 512 is expected; the bitmap models show plain bitmap where the refused
// one would be.
bool onHighTileSprite(int x, int y) {
    return x >= affine::kHighTileX && x < affine::kHighTileX + 8 && y >= affine::kTileSpriteY &&
           y < affine::kTileSpriteY + 8;
}

uint32_t bitmapMode3(int x, int y) {
    return onHighTileSprite(x, y) ? rgb(art::kWhite) : rgb(affine::mode3Colour(x, y));
}
uint32_t bitmapMode4(int x, int y) {
    if (onHighTileSprite(x, y)) return rgb(art::kWhite);
    const int index = affine::mode4Frame1(x, y);
    return index ? rgb(affine::kMode4Colours[index]) : kBackdrop;
}
uint32_t bitmapMode5(int x, int y) {
    // The smaller bitmap leaves backdrop around it, which is not brightened.
    if (x >= 160 || y >= 128) return kBackdrop;
    return brighten(rgb(affine::mode5Colour(x, y)), affine::kMode5Brightness);
}

}  // namespace

PixelModel affineScene(int scene) {
    static constexpr PixelModel kModels[] = {
        affineNoWrap, affineWrap, affineRotated, affineMosaic, bitmapMode3, bitmapMode4, bitmapMode5,
    };
    return scene < static_cast<int>(sizeof kModels / sizeof kModels[0]) ? kModels[scene] : nullptr;
}

}  // namespace expected
