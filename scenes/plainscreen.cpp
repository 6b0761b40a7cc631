#include "scenes/plainscreen.h"

#include <algorithm>
#include <cstring>

#include "drune/fonts.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/platform.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/context.h"
#include "korri/tte/writer.h"
#include "korri/utils.h"

namespace scenes::plainscreen {
namespace {
constexpr uint32_t kScreenBlock = 28;  // two blocks: a 64 x 32 tile map
constexpr uint16_t kBg0Size64x32 = 1 << 14;
constexpr uint16_t kDisplayMode0Bg0 = 0x0100;
constexpr int kMapWidth = 64;
constexpr int kMapHeight = 32;
constexpr int kScreenWidth = 320;
constexpr int kBandRows = 3;
constexpr int kTileBytes = 32;
// Palette bank 0: 0 backdrop, 1 band, 2 stripe, 3 ink, 4 shadow.
constexpr uint16_t kInkIndex = 3;
constexpr uint16_t kShadowIndex = 4;
constexpr uint16_t kInk = 0x0000;  // black
// The label's first tile: after the solid band (1) and the stripe (2).
constexpr int kLabelFirstTile = 3;

TTC labelContext;

uint16_t mapEntry(int x, int y) {
    // Two map blocks of 32 x 32 side by side.
    return static_cast<uint16_t>((x >= 32 ? 1024 : 0) + y * 32 + (x & 31));
}

// Half the band's brightness: a shadow that stands apart from the band and
// from the black ink.
uint16_t shadowOf(uint16_t band) { return static_cast<uint16_t>((band >> 1) & 0x3DEF); }

// Writes the name centred on the band. The cells under it, one column wider
// than the text on each side and as many left as right of the screen's
// middle, get fresh tiles of plain band colour (a label over the stripe) that
// the text engine draws into, column by column.
void writeLabel(const Look& look, const char* name, uint16_t* map) {
    TTC* previous = tte_get_context();
    tte_set_context(&labelContext);
    labelContext.dst = TSurface{};
    tte_init_base(&DialogueFont, chr4c_drawg_b4cts, chr4c_erase);
    const POINT16 size = tte_get_text_size(name);
    const int left = (kScreenWidth - size.x) / 2;
    const int halfColumns = std::min(kScreenWidth / 16, (size.x / 2 + 7) / 8 + 1);
    const int x1 = kScreenWidth / 16 - halfColumns;
    const int x2 = kScreenWidth / 16 + halfColumns;
    const int y1 = look.bandRow;
    const int rows = std::min(kBandRows, kMapHeight - y1);
    if (x2 > x1 && rows > 0) {
        uint8_t* tiles = korriGetTileMem() + kLabelFirstTile * kTileBytes;
        korri::utils::memset32(tiles, 0x11111111u, (x2 - x1) * rows * kTileBytes / 4);
        int tile = kLabelFirstTile;
        for (int x = x1; x < x2; ++x)
            for (int y = y1; y < y1 + rows; ++y) map[mapEntry(x, y)] = static_cast<uint16_t>(tile++);
        srf_init(&labelContext.dst, SRF_CHR4C, tiles, (x2 - x1) * 8, rows * 8, 4, korri::kit::pal_manager::colorBuf);
        tte_set_margins(0, 0, (x2 - x1) * 8, rows * 8);
        tte_set_ink(kInkIndex);
        tte_set_shadow(kShadowIndex);
        tte_set_pos(left - 8 * x1, (rows * 8 - size.y) / 2);
        tte_write(name);
    }
    tte_set_context(previous);
}
}  // namespace

void show(const Look& look, const char* name) {
    uint16_t* pal = korri::kit::pal_manager::colorBuf;
    pal[0] = look.backdrop;
    pal[1] = look.band;
    pal[2] = look.stripe;
    pal[kInkIndex] = kInk;
    pal[kShadowIndex] = shadowOf(look.band);

    uint8_t* tiles = korriGetTileMem();
    korri::utils::memset32(tiles + 32 * 1, 0x11111111u, 8);  // tile 1: solid band colour
    for (int row = 0; row < 8; ++row)                        // tile 2: diagonal stripe
        korri::utils::memset32(tiles + 32 * 2 + 4 * row, row < 4 ? 0x22111111u : 0x11112211u, 1);

    uint16_t* map = korriGetSeMem() + kScreenBlock * 0x400;  // 2 KB per screen block
    std::memset(map, 0, 2 * 0x800);
    for (int y = look.bandRow; y < look.bandRow + 3 && y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) map[mapEntry(x, y)] = (y == look.bandRow + 1 && (x & 1)) ? 2 : 1;
    writeLabel(look, name, map);
    // A scene before it may have left the screen black (a closing fade).
    drune::systems::fader::fadeIn(16, false);
}

void draw() {
    korriMem()->reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(kBg0Size64x32 | (kScreenBlock << 8));
    korriMem()->reg16(hw::reg::BG0HOFS) = 0;
    korriMem()->reg16(hw::reg::BG0VOFS) = 0;
    drune::scenes::display = kDisplayMode0Bg0;
}

}  // namespace scenes::plainscreen
