// Sprite scenes: regular and affine sprites, priorities, semi-transparency,
// the sprite window, the per-line cycle budget and mosaic.
#include "tests/renderer/golden/probes/sprite_scenes.h"

#include <iterator>

#include "tests/renderer/golden/probes/probe.h"

using namespace probe;
using namespace sprites;
using namespace hw::reg;

namespace {

// Builds one picture per scene function by writing tiles, palette colours, sprite entries and
// registers. Each scene calls begin() first: it loads the shared art and matrices and hides all
// 256 entries, and placement then overwrites just the entries the scene needs. In the other order
// the new sprites would be hidden again. DISPCNT is written last, and only the budget scene
// changes it in mid-frame.
void spriteArt() {
    // Each image fills consecutive 8 x 8 tiles, so the ranges must stay apart: face 0 to 3,
    // quarters 4 to 19, frame 20 to 35, solid 40 to 71.
    spriteImage4(kFaceTile, 16, 16, art::face);
    spriteImage4(kQuartersTile, 32, 32, art::quarters);
    spriteImage4(kFrameTile, 32, 32, art::frame);
    spriteImage4(kSolidTile, 64, 32, [](int, int) { return 1; });
    for (int i = 1; i < 4; ++i) colour(256 + 16 * kFaceBank + i, art::kFaceColours[i]);
    for (int i = 4; i < 8; ++i) colour(256 + 16 * kQuartersBank + i, art::kQuarterColours[i]);
    colour(256 + 16 * kFrameBank + 5, kFrameColour);
    for (int bank = kSolidBank; bank < 32; ++bank) colour(256 + 16 * bank + 1, solidColour(bank));
    for (int m = 0; m < static_cast<int>(std::size(kMatrices)); ++m)
        matrix(m, kMatrices[m].pa, kMatrices[m].pb, kMatrices[m].pc, kMatrices[m].pd);
}

// The image field is not written; the tile number selects the art.
void place(int index, const Placed& s) {
    sprite(index, attrA(s.y, s.shape, s.flagsA), attrB(s.x, s.size, s.flagsB), attrC(s.tile, s.priority, s.bank));
}

template <size_t N>
void placeAll(const Placed (&list)[N], int first = 0) {
    for (size_t i = 0; i < N; ++i) place(first + static_cast<int>(i), list[i]);
}

// Every unused entry hidden (regular, bit 9).
void hideAll() {
    for (int i = 0; i < 256; ++i) sprite(i, attrA(0, 0, kHidden), 0, 0);
}

void band() {
    tile4(0, 1, [](int, int) { return 1; });
    colour(1, kBandColour);
    for (int y = kBandTop / 8; y < kBandBottom / 8; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(8, x, y, 1);
    reg(BG0CNT, 1 | (8 << 8));
}

void begin() {
    colour(0, art::kBackdrop);
    spriteArt();
    hideAll();
}

constexpr uint16_t kSprites1D = 0x1000 | 0x0040;

void regular() {
    begin();
    placeAll(kRegular);
    reg(DISPCNT, kSprites1D);
}

void affine() {
    begin();
    placeAll(kAffineSprites);
    reg(DISPCNT, kSprites1D);
}

void priorities() {
    begin();
    band();
    placeAll(kPriorities);
    reg(DISPCNT, kSprites1D | 0x0100);
}

void semiAlpha() {
    begin();
    band();
    placeAll(kSemiSprites);
    reg(BLDCNT, (1 << 6) | 0x0100 | 0x2000);  // alpha; BG0 and backdrop second targets
    // Weights are in sixteenths: the face's red of 31 over the band's 6 gives (31 x 10 + 6 x 6) /
    // 16, about 21.
    reg(BLDALPHA, 10 | (6 << 8));
    reg(DISPCNT, kSprites1D | 0x0100);
}

void semiDarken() {
    begin();
    band();
    placeAll(kSemiSprites);
    reg(BLDCNT, (3 << 6) | 0x0100);  // darken; BG0 second target, backdrop not
    reg(BLDALPHA, 8 | (8 << 8));
    reg(BLDY, 8);
    reg(DISPCNT, kSprites1D | 0x0100);
}

void spriteWindow() {
    begin();
    tile4(0, 1, art::quadrant);
    for (int i = 1; i < 4; ++i) colour(i, art::kQuadBank0[i]);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(8, x, y, 1);
    reg(BG0CNT, 0 | (8 << 8));
    tile4(0, 2, [](int, int) { return 6; });
    colour(6, art::kPurple);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) mapEntry(9, x, y, 2);
    reg(BG1CNT, 1 | (9 << 8));
    placeAll(kWindowSprites);
    reg(WIN0L, 0);
    reg(WIN0R, kWindow0Right);
    reg(WIN0T, 0);
    reg(WIN0B, 180);
    // Window 0 outranks the sprite window and lists no sprites, so the face at x 20 stays hidden.
    reg(WININ, 0x03);
    reg(WINOUT, 0x02 | (0x11 << 8));  // outside: BG1; sprite window: BG0 and sprites
    reg(DISPCNT, kSprites1D | 0x0100 | 0x0200 | 0x2000 | 0x8000);
}

void budget() {
    begin();
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kBudgetCount; ++i)
            place(row * kBudgetCount + i,
                  Placed{Image::solid, kSolidTile, kSolidBank + i, kBudgetStep * i, kBudgetRows[row], 1, 3, 0, 0, 0});
    reg(DISPSTAT, static_cast<uint16_t>(kBudgetSplitLine << 8));
    reg(DISPCNT, kSprites1D | 0x0020);
}
void budgetLineMatch() { reg(DISPCNT, kSprites1D); }

void mosaic() {
    begin();
    placeAll(kMosaicSprites);
    // Bits 8 to 11 hold the width minus one (3), bits 12 to 15 the height minus one (1). The last
    // face lacks kMosaic and stays sharp.
    reg(MOSAIC, kSpriteMosaic);
    reg(DISPCNT, kSprites1D);
}

}  // namespace

namespace probe {
const Scene kScenes[] = {
    {"sprites_regular", regular, nullptr, nullptr},
    {"sprites_affine", affine, nullptr, nullptr},
    {"sprites_priorities", priorities, nullptr, nullptr},
    {"sprites_semi_alpha", semiAlpha, nullptr, nullptr},
    {"sprites_semi_darken", semiDarken, nullptr, nullptr},
    {"sprites_window", spriteWindow, nullptr, nullptr},
    {"sprites_budget", budget, budgetLineMatch, nullptr},
    {"sprites_mosaic", mosaic, nullptr, nullptr},
};
const int kSceneCount = sizeof kScenes / sizeof kScenes[0];
}  // namespace probe
