// Affine and bitmap scenes: rotated and scaled maps with and without
// wrap-around, mosaic on an affine layer, and bitmap modes 3, 4 and 5.
#include "tests/renderer/golden/probes/affine_scenes.h"

#include "tests/renderer/golden/probes/probe.h"

using namespace probe;
using namespace hw::reg;

namespace {

affine::Transform gTransform;
uint32_t gOriginRegister = BG2X;  // BG2X or BG3X; the matrix sits 8 bytes below

// The runner hands every register over before each line, so a moving origin
// is written per line, as a game does from its horizontal-blank handler.
void writeOrigin(int line) {
    const auto& t = gTransform;
    reg32(gOriginRegister, static_cast<uint32_t>(t.x0 + t.pb * line) & 0x0FFFFFFF);
    reg32(gOriginRegister + 4, static_cast<uint32_t>(t.y0 + t.pd * line) & 0x0FFFFFFF);
}
void nextLineOrigin(int line) { writeOrigin(line + 1); }

void useTransform(uint32_t originRegister, const affine::Transform& t) {
    gTransform = t;
    gOriginRegister = originRegister;
    const uint32_t matrix = originRegister - 8;
    reg(matrix, static_cast<uint16_t>(t.pa));
    reg(matrix + 2, static_cast<uint16_t>(t.pb));
    reg(matrix + 4, static_cast<uint16_t>(t.pc));
    reg(matrix + 6, static_cast<uint16_t>(t.pd));
    writeOrigin(0);
}

// A 128 x 128 (size 0) or 256 x 256 (size 1) affine map at screen block 16.
void affineMap(int size, bool clearCells) {
    for (int i = 1; i < 7; ++i) colour(i, affine::kColours[i]);
    for (int t = 1; t <= 5; ++t) tile8(0, t, [t](int x, int y) { return affine::tilePixel(t, x, y); });
    const int cells = 16 << size;
    uint8_t* map = block().vram + 0x30000 + 16 * 0x800;
    for (int cy = 0; cy < cells; ++cy)
        for (int cx = 0; cx < cells; ++cx) map[cy * cells + cx] = static_cast<uint8_t>(affine::mapTile(cx, cy, clearCells));
}

void noWrap() {
    colour(0, art::kBackdrop);
    affineMap(0, false);
    reg(BG2CNT, 16 << 8);
    useTransform(BG2X, affine::kIdentityAtMinus256);
    reg(DISPCNT, 2 | 0x0400);
}

void wrap() {
    colour(0, art::kBackdrop);
    affineMap(0, false);
    reg(BG3CNT, (16 << 8) | (1 << 13));
    useTransform(BG3X, affine::kIdentityAtMinus256);
    reg(DISPCNT, 2 | 0x0800);
}

void rotated() {
    colour(0, art::kBackdrop);
    affineMap(1, true);
    reg(BG2CNT, (16 << 8) | (1 << 13) | (1 << 14));
    useTransform(BG2X, affine::kRotated);
    // BG0 behind it, as a text layer of mode 1: the quadrant pattern.
    tile4(0x8000, 1, art::quadrant);
    for (int i = 1; i < 4; ++i) colour(16 + i, art::kQuadBank1[i]);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(8, x, y, static_cast<uint16_t>(1 | (1 << 12)));
    reg(BG0CNT, 1 | (1 << 2) | (8 << 8));
    reg(DISPCNT, 1 | 0x0100 | 0x0400);
}

void mosaic() {
    colour(0, art::kBackdrop);
    affineMap(0, false);
    reg(BG2CNT, (16 << 8) | (1 << 6));
    useTransform(BG2X, affine::kMosaicTransform);
    reg(MOSAIC, affine::kMosaicTop);
    reg(DISPSTAT, static_cast<uint16_t>(affine::kMosaicSplitLine << 8));
    reg(DISPCNT, 2 | 0x0400);
}
void mosaicLineMatch() { reg(MOSAIC, affine::kMosaicBottom); }

void bitmapSprites() {
    // 8 x 8 white sprites from tile 511 (refused) and tile 512 (drawn).
    std::memset(block().vram + 0x20000 + 511 * 32, 0x11, 64);
    colour(256 + 1, art::kWhite);
    sprite(0, attrA(affine::kTileSpriteY, 0), attrB(affine::kLowTileX, 0), attrC(511, 0));
    sprite(1, attrA(affine::kTileSpriteY, 0), attrB(affine::kHighTileX, 0), attrC(512, 0));
    for (int i = 2; i < 256; ++i) sprite(i, attrA(0, 0, 1u << 9), 0, 0);
}

// Bitmaps are sampled through BG2's origin and matrix too: identity, with
// the origin moved down one line per line.
void bitmapOrigin() { useTransform(BG2X, affine::Transform{0, 0, 256, 0, 0, 256}); }

void mode3() {
    colour(0, art::kBackdrop);
    bitmapOrigin();
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint16_t c = affine::mode3Colour(x, y);
            std::memcpy(block().vram + 2 * (x + 320 * y), &c, 2);
        }
    bitmapSprites();
    reg(DISPCNT, 3 | 0x0400 | 0x1000 | 0x0040 | 0x0010);  // frame select has no effect in mode 3
}

void mode4() {
    colour(0, art::kBackdrop);
    bitmapOrigin();
    for (int i = 1; i < 7; ++i) colour(i, affine::kMode4Colours[i]);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) block().vram[x + 320 * y] = static_cast<uint8_t>(affine::mode4Frame0(x, y));
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            block().vram[0xA000 + x + 320 * y] = static_cast<uint8_t>(affine::mode4Frame1(x, y));
    bitmapSprites();
    reg(DISPCNT, 4 | 0x0010 | 0x0400 | 0x1000 | 0x0040);
}

void mode5() {
    colour(0, art::kBackdrop);
    bitmapOrigin();
    const uint16_t grey = art::rgb5(12, 12, 12);
    for (int i = 0; i < 160 * 128; ++i) std::memcpy(block().vram + 2 * i, &grey, 2);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 160; ++x) {
            const uint16_t c = affine::mode5Colour(x, y);
            std::memcpy(block().vram + 0xA000 + y * 320 + x * 2, &c, 2);
        }
    reg(BLDCNT, 0x0004 | (2 << 6));  // BG2 brightened
    reg(BLDY, affine::kMode5Brightness);
    reg(DISPCNT, 5 | 0x0010 | 0x0400);
}

}  // namespace

namespace probe {
const Scene kScenes[] = {
    {"affine_nowrap", noWrap, nullptr, nextLineOrigin},
    {"affine_wrap", wrap, nullptr, nextLineOrigin},
    {"affine_rotated", rotated, nullptr, nextLineOrigin},
    {"affine_mosaic", mosaic, mosaicLineMatch, nextLineOrigin},
    {"bitmap_mode3", mode3, nullptr, nextLineOrigin},
    {"bitmap_mode4_frame1", mode4, nullptr, nextLineOrigin},
    {"bitmap_mode5_frame1", mode5, nullptr, nextLineOrigin},
};
const int kSceneCount = sizeof kScenes / sizeof kScenes[0];
}  // namespace probe
