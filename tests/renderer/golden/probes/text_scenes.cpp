// Text-mode scenes: backdrop, 4-bit and 8-bit tiles, map sizes, flips,
// mosaic, windows, blending, a line-match effect and a scroll table fed by
// horizontal-blank DMA.
#include "tests/renderer/golden/probes/probe.h"
#include "tests/renderer/golden/probes/scene_art.h"
#include "tests/renderer/golden/probes/text_scenes.h"

using namespace probe;
using namespace hw::reg;

namespace {

void quadrantLayer(int bg, int sb, int priority, uint16_t extraControl = 0) {
    tile4(0, 1, art::quadrant);
    for (int i = 1; i < 4; ++i) {
        colour(i, art::kQuadBank0[i]);
        colour(16 + i, art::kQuadBank1[i]);
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(sb, x, y, art::quadrantEntry(x, y));
    reg(BG0CNT + 2 * bg, static_cast<uint16_t>(priority | (sb << 8) | extraControl));
}

// A solid 4-bit tile t of colour index c.
void solidTile(int t, int c) {
    tile4(0, t, [c](int, int) { return c; });
}

void fillMap(int sb, uint16_t entry) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(sb, x, y, entry);
}

void backdrop() {
    colour(0, art::kBackdropTeal);
    reg(DISPCNT, 0);
}

void tiles4() {
    colour(0, art::kBackdrop);
    quadrantLayer(0, 8, 0);
    reg(DISPCNT, 0x0100);
}

void tiles8() {
    colour(0, art::kBackdrop);
    // BG1: a 64-colour gradient tile at tile base 0x8000.
    for (int i = 1; i <= 64; ++i) colour(i, art::rgb5((i - 1) % 8 * 4, (i - 1) / 8 * 4, 16));
    tile8(0x8000, 1, [](int x, int y) { return 1 + x + 8 * y; });
    fillMap(10, 1);
    reg(BG1CNT, 1 | (1 << 2) | (1 << 7) | (10 << 8));
    // BG2: 8-bit tiles from 0x18000; tile 511 ends just below sprite tile
    // memory and shows, tile 512 would start there and draws nothing.
    colour(70, art::kWhite);
    tile8(0x18000, 511, [](int, int) { return 70; });
    std::memset(block().vram + 0x20000, 70, 64);  // what tile 512 would read
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(12, x, y, x < 16 ? 511 : 512);
    reg(BG2CNT, 0 | (3 << 2) | (1 << 7) | (12 << 8));
    reg(DISPCNT, 0x0200 | 0x0400);
}

// Four screen blocks in four colours, each tile with a dark top and left edge.
void mapSize(int size) {
    colour(0, art::kBackdrop);
    const uint16_t colours[4] = {art::kRed, art::kGreen, art::kBlue, art::kYellow};
    for (int i = 0; i < 4; ++i) {
        colour(1 + i, colours[i]);
        tile4(0, 2 + i, [i](int x, int y) { return (x == 0 || y == 0) ? 5 : 1 + i; });
        fillMap(16 + i, static_cast<uint16_t>(2 + i));
    }
    colour(5, art::kDark);
    reg(BG0CNT, static_cast<uint16_t>((16 << 8) | (size << 14)));
    reg(BG0HOFS, 200);
    reg(BG0VOFS, 100);
    reg(DISPCNT, 0x0100);
}
void mapSize0() { mapSize(0); }
void mapSize1() { mapSize(1); }
void mapSize2() { mapSize(2); }
void mapSize3() { mapSize(3); }

void mosaic() {
    colour(0, art::kBackdrop);
    quadrantLayer(0, 8, 0, 1 << 6);
    reg(MOSAIC, 0x0023);  // blocks 4 wide, 3 high
    reg(DISPCNT, 0x0100);
}

void windows() {
    colour(0, art::kBackdrop);
    quadrantLayer(0, 8, 0);
    colour(6, art::kPurple);
    solidTile(6, 6);
    fillMap(9, 6);
    reg(BG1CNT, 1 | (9 << 8));
    reg(WIN0L, 40);
    reg(WIN0R, 120);
    reg(WIN0T, 30);
    reg(WIN0B, 100);
    reg(WIN1L, 280);  // wraps: x < 60 or x >= 280
    reg(WIN1R, 60);
    reg(WIN1T, 150);  // wraps: y < 40 or y >= 150
    reg(WIN1B, 40);
    reg(WININ, 0x02 | (0x01 << 8));  // window 0: BG1 only; window 1: BG0 only
    reg(WINOUT, 0x03);
    reg(DISPCNT, 0x0100 | 0x0200 | 0x2000 | 0x4000);
}

void alpha() {
    colour(0, art::kBackdrop);
    quadrantLayer(0, 8, 0);
    colour(6, art::kPurple);
    solidTile(6, 6);
    fillMap(9, 6);
    reg(BG1CNT, 1 | (9 << 8));
    reg(BLDCNT, 0x0001 | (1 << 6) | (0x2 << 8));
    reg(BLDALPHA, 8 | (8 << 8));
    // Window 0 shows both layers but allows no blending.
    reg(WIN0L, 200);
    reg(WIN0R, 280);
    reg(WIN0T, 20);
    reg(WIN0B, 80);
    reg(WININ, 0x03);
    reg(WINOUT, 0x23);
    reg(DISPCNT, 0x0100 | 0x0200 | 0x2000);
}

void brightness() {
    colour(0, art::kBackdrop);
    quadrantLayer(0, 8, 0);
    reg(BLDCNT, 0x0001 | 0x0020 | (2 << 6));  // BG0 and backdrop brightened
    reg(BLDY, 8);
    reg(DISPSTAT, static_cast<uint16_t>(kBrightnessSplitLine << 8));
    reg(DISPCNT, 0x0100);
}
void brightnessLineMatch() {
    reg(BLDCNT, 0x0001 | 0x0020 | (3 << 6));  // darkened from the split line on
    reg(BLDY, 6);
}

uint16_t gScrollTable[256];

void dmaScroll() {
    colour(0, art::kBackdrop);
    const uint16_t colours[4] = {art::kRed, art::kGreen, art::kBlue, art::kYellow};
    for (int i = 0; i < 4; ++i) {
        colour(1 + i, colours[i]);
        solidTile(8 + i, 1 + i);
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(8, x, y, static_cast<uint16_t>(8 + x % 4));
    reg(BG0CNT, 8 << 8);
    reg(BG0HOFS, kDmaFirstLineScroll);
    for (int k = 0; k < 256; ++k) gScrollTable[k] = dmaScrollEntry(k);
    hw::DmaChannel& ch = block().dma(3);
    ch.source = reinterpret_cast<uint64_t>(gScrollTable);
    ch.destination = reinterpret_cast<uint64_t>(&block().reg16(BG0HOFS));
    ch.count = 1;
    ch.control = 0x8000 | (2 << 12) | (2 << 5);  // enabled, horizontal blank, fixed destination, 16 bits
    block().services.startDma(&ch);
    reg(DISPCNT, 0x0100);
}

void keys() {
    colour(0, art::kBackdrop);
    quadrantLayer(0, 8, 0);
    reg(BG0HOFS, static_cast<uint16_t>(3 * rightHeldFrames()));
    reg(DISPCNT, 0x0100);
}

}  // namespace

namespace probe {
const Scene kScenes[] = {
    {"text_backdrop", backdrop, nullptr, nullptr},
    {"text_tiles4_flips", tiles4, nullptr, nullptr},
    {"text_tiles8", tiles8, nullptr, nullptr},
    {"text_map_size0", mapSize0, nullptr, nullptr},
    {"text_map_size1", mapSize1, nullptr, nullptr},
    {"text_map_size2", mapSize2, nullptr, nullptr},
    {"text_map_size3", mapSize3, nullptr, nullptr},
    {"text_mosaic", mosaic, nullptr, nullptr},
    {"text_windows", windows, nullptr, nullptr},
    {"text_alpha", alpha, nullptr, nullptr},
    {"text_brightness_split", brightness, brightnessLineMatch, nullptr},
    {"text_dma_scroll", dmaScroll, nullptr, nullptr},
    {"text_keys", keys, nullptr, nullptr},
};
const int kSceneCount = sizeof kScenes / sizeof kScenes[0];
}  // namespace probe
