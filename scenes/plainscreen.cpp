#include "scenes/plainscreen.h"

#include <cstring>

#include "drune/scenes.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/platform.h"
#include "korri/utils.h"

namespace scenes::plainscreen {
namespace {
constexpr uint32_t kScreenBlock = 28;  // two blocks: a 64 x 32 tile map
constexpr uint16_t kBg0Size64x32 = 1 << 14;
constexpr uint16_t kDisplayMode0Bg0 = 0x0100;
constexpr int kMapWidth = 64;
constexpr int kMapHeight = 32;

uint16_t mapEntry(int x, int y) {
    // Two map blocks of 32 x 32 side by side.
    return static_cast<uint16_t>((x >= 32 ? 1024 : 0) + y * 32 + (x & 31));
}
}  // namespace

void show(const Look& look) {
    uint16_t* pal = korri::kit::pal_manager::colorBuf;
    pal[0] = look.backdrop;
    pal[1] = look.band;
    pal[2] = look.stripe;

    uint8_t* tiles = korriGetTileMem();
    korri::utils::memset32(tiles + 32 * 1, 0x11111111u, 8);  // tile 1: solid band colour
    for (int row = 0; row < 8; ++row)                        // tile 2: diagonal stripe
        korri::utils::memset32(tiles + 32 * 2 + 4 * row, row < 4 ? 0x22111111u : 0x11112211u, 1);

    uint16_t* map = korriGetSeMem() + kScreenBlock * 0x400;  // 2 KB per screen block
    std::memset(map, 0, 2 * 0x800);
    for (int y = look.bandRow; y < look.bandRow + 3 && y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) map[mapEntry(x, y)] = (y == look.bandRow + 1 && (x & 1)) ? 2 : 1;
}

void draw() {
    korriMem()->reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(kBg0Size64x32 | (kScreenBlock << 8));
    korriMem()->reg16(hw::reg::BG0HOFS) = 0;
    korriMem()->reg16(hw::reg::BG0VOFS) = 0;
    drune::scenes::display = kDisplayMode0Bg0;
}

}  // namespace scenes::plainscreen
