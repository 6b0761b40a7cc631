/*
 * Works out by arithmetic what each text scene should show, as a reference that does not run the
 * renderer. textScene turns a scene number into a function of screen x and y; that function finds
 * the map pixel, looks up a 15-bit colour, widens it with rgb and applies mix, brighten or darken
 * where the scene has an effect. Results hold red in the low byte, then green and blue, with a
 * zero top byte, which leaves kClear free as a marker. Sprite and affine scenes have no model and
 * give null.
 */
#include "tests/golden/expected_pixels.h"

#include <algorithm>

#include "tests/golden/probes/scene_art.h"
#include "tests/golden/probes/text_scenes.h"

namespace expected {

// Widens 5 bits to 8 by repeating the top three bits at the bottom, so 0 stays 0, 16 becomes 132
// and 31 becomes 255.
uint32_t rgb(uint16_t c) {
    auto up = [](uint32_t v) { return (v << 3) | (v >> 2); };
    return up(c & 31) | (up((c >> 5) & 31) << 8) | (up((c >> 10) & 31) << 16);
}

namespace {
uint32_t channel(uint32_t p, int k) { return (p >> (8 * k)) & 0xFF; }
uint32_t pack(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
}  // namespace

// Weights are sixteenths and may add up to more than 16, hence the clamp: 200 and 200 at 16 each
// give 400, held at 255.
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

// Red subtracts a truncated share while green and blue truncate what remains, so equal channels
// can end one apart: 255 at level 6 gives red 160, green and blue 159.
uint32_t darken(uint32_t p, int level) {
    const uint32_t r = channel(p, 0) - channel(p, 0) * level / 16;
    return pack(r, channel(p, 1) * (16 - level) / 16, channel(p, 2) * (16 - level) / 16);
}

namespace {

const uint32_t kBackdrop = rgb(art::kBackdrop);

// The quadrant layer at map pixel (mx, my); 0xFFFFFFFF where it is clear.
constexpr uint32_t kClear = 0xFFFFFFFFu;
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
    const int i = 1 + (x % 8) + 8 * (y % 8);    // BG1 gradient, tile 512 of BG2 clear
    return rgb(art::rgb5((i - 1) % 8 * 4, (i - 1) / 8 * 4, 16));
}

template <int kSize>
uint32_t mapSizeScene(int x, int y) {
    // The view starts at (200, 100) on a 512 by 512 plane. Screen (60, 160) lands on (260, 260):
    // block 0 for size 0, block 1 for sizes 1 and 2, block 3 for size 3.
    const int mx = (x + 200) % 512, my = (y + 100) % 512;
    int block = 0;  // screen blocks in memory order
    if (kSize == 1) block = mx >= 256;
    if (kSize == 2) block = my >= 256;
    if (kSize == 3) block = (mx >= 256) + 2 * (my >= 256);
    if (mx % 8 == 0 || my % 8 == 0) return rgb(art::kDark);
    const uint16_t colours[4] = {art::kRed, art::kGreen, art::kBlue, art::kYellow};
    return rgb(colours[block]);
}

// Each 4 by 3 cell repeats its top left pixel: (6, 5) shows (4, 3).
uint32_t mosaicScene(int x, int y) { return quadrantOrBackdrop((x - x % 4) % 256, y - y % 3); }

bool inWindow0(int x, int y) { return x >= 40 && x < 120 && y >= 30 && y < 100; }
// This window wraps round the screen edges on both axes, so its inside is two outer ranges joined
// by "or".
bool inWindow1(int x, int y) { return (x < 60 || x >= 280) && (y < 40 || y >= 150); }

uint32_t windowsScene(int x, int y) {
    const uint32_t bg0 = quadrantAt(x % 256, y);
    const uint32_t bg1 = rgb(art::kPurple);
    // Tested first because window 0 wins where the two overlap, as at (50, 35).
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

// Right held for four frames: scrolled by 32.
uint32_t keysScene(int x, int y) { return quadrantOrBackdrop((x + 32) % 256, y); }

}  // namespace

PixelModel textScene(int scene) {
    // The position in this table is the scene number, so the order must follow the scenes'
    // numbering.
    static constexpr PixelModel kModels[] = {
        backdropScene,   tiles4Scene,     tiles8Scene, mapSizeScene<0>, mapSizeScene<1>, mapSizeScene<2>,
        mapSizeScene<3>, mosaicScene,     windowsScene, alphaScene,     brightnessScene, dmaScrollScene,
        keysScene,
    };
    // Numbers past the table give null; callers must pass 0 or more.
    return scene < static_cast<int>(sizeof kModels / sizeof kModels[0]) ? kModels[scene] : nullptr;
}

PixelModel spriteScene(int) { return nullptr; }
PixelModel affineScene(int) { return nullptr; }

}  // namespace expected
