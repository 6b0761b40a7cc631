/*
 * Paints a backdrop on background 1: colours go into the palette manager's buffer, tile pixels and
 * map entries straight into video memory, and the control register then points the background at
 * them. The colour, tile and map numbers depend on each other, so they must change together. The
 * second entry point opens the systems first, then paints with the default settings.
 */
#include "tests/support/probe_landscape.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/platform.h"
#include "systems/delaydraw.h"
#include "systems/overlay.h"
#include "systems/uibuttons.h"

namespace probe {
namespace {

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

}  // namespace

void drawLandscape(const Landscape& l) {
    uint16_t* pal = korri::kit::pal_manager::colorBuf;
    const uint16_t colours[8] = {rgb(120, 176, 232), rgb(136, 192, 240), rgb(160, 208, 248), rgb(184, 224, 248),
                                 rgb(96, 176, 72),   rgb(64, 136, 56),   rgb(128, 88, 56),  rgb(104, 72, 48)};
    // Starts at 1 because colour 0 of a bank is transparent in 4-bit tiles.
    for (int i = 0; i < 8; ++i) pal[16 * l.bank + 1 + i] = colours[i];
    pal[0] = colours[0];
    uint8_t* tiles = korriGetTileMem() + l.charBlock * 0x8000;
    // Two pixels share a byte, so multiplying by 0x11 fills both: tile 3 becomes 0x33 throughout.
    for (int t = 0; t < 8; ++t) std::memset(tiles + 32 * (1 + t), (1 + t) * 0x11, 32);
    // Tile 9: grass over earth; tile 10: earth with a darker fleck.
    for (int y = 0; y < 8; ++y) {
        const uint8_t c = y < 3 ? 0x55 : y < 4 ? 0x66 : 0x77;
        std::memset(tiles + 32 * 9 + 4 * y, c, 4);
        std::memset(tiles + 32 * 10 + 4 * y, y == 5 ? 0x78 : 0x77, 4);
    }
    uint16_t* map = korriGetSeMem() + l.screenBlock * 0x400;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The offset repeats every 12 columns: 0 for columns 0 to 2, 1 for 3 to 8, 0 for 9 to
            // 11.
            const int ground = l.groundRow + (x % 12 < 6 ? x % 6 / 3 : 1 - x % 6 / 3);
            uint16_t tile = static_cast<uint16_t>(1 + std::min(y / 4, 3));
            if (y == ground) tile = 9;
            if (y > ground) tile = 10;
            map[y * 32 + x] = static_cast<uint16_t>(tile | l.bank << 12);
        }
    korriMem()->reg16(hw::reg::BG1CNT) = static_cast<uint16_t>(l.screenBlock << 8 | l.charBlock << 2 | l.priority);
    if (l.zeroOffsets) {
        korriMem()->reg16(hw::reg::BG1HOFS) = 0;
        korriMem()->reg16(hw::reg::BG1VOFS) = 0;
    }
}

void showLandscapeLevel() {
    openDelayDrawSys();
    openUibuttonsSys();
    openFaderSys();
    drune::systems::fader::setFade(0);
    openOverlaySys();
    drawLandscape();
    drune::scenes::display = 0x1240;  // background 1, sprites, one-dimensional sprite tiles
}

}  // namespace probe
