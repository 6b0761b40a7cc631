// The game module booted as usual, then sent to a small level of Croxco
// (level 6's scene, so its show opens the altars and the shard counter) in
// place of its first screen. Along the floor lie four shards and a big one,
// then the gun's altar (it faces left), an altar exit, and the shield's
// altar. The handheld keys are the player's (Right, Left, A Jump); Select
// schedules a saving toast.
#include <cstdint>
#include <vector>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/surface.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "main.h"
#include "output/scenes/switches.h"
#include "systems/leveldata.h"
#include "wendle/toasts.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace levels = systems::levels;

hw::SharedHardwareBlock* gBlock = nullptr;
bool gSelectWasHeld = false;

constexpr int kLevel = 6;
constexpr int64_t kFloorRow = 20;  // the floor's top at y 320

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

levels::SpawnRect around(int64_t x, int64_t y, int64_t w, int64_t h) {
    return {static_cast<int16_t>(x - w), static_cast<int16_t>(y - h), static_cast<int16_t>(x + w),
            static_cast<int16_t>(y + h)};
}

// 128 x 32 cells with a floor; streamed tiles: 0 ground top, 1 ground, 2 post.
struct Level {
    static constexpr int64_t kWidth = 128, kHeight = 32;
    std::vector<uint8_t> cells = std::vector<uint8_t>(kWidth * kHeight);
    std::vector<uint32_t> map = std::vector<uint32_t>(kWidth * kHeight * 4);
    uint8_t tiles[3 * 32] = {};
    uint16_t palette[16] = {};
    std::vector<levels::SpawnInfo> entities;
    levels::LevelData data{};

    void pixel(int tile, int x, int y, int c) {
        uint8_t& b = tiles[tile * 32 + y * 4 + x / 2];
        b = static_cast<uint8_t>(x & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
    }

    Level() {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                pixel(0, x, y, y < 2 ? 3 : ((x + y) % 4 ? 1 : 2));
                pixel(1, x, y, (x * 3 + y) % 5 ? 1 : 2);
                pixel(2, x, y, (x == 3 || x == 4) ? 4 : 0);
            }
        palette[0] = rgb(176, 160, 120);
        palette[1] = rgb(112, 80, 56);
        palette[2] = rgb(80, 56, 40);
        palette[3] = rgb(168, 144, 96);
        palette[4] = rgb(120, 120, 128);
        const int64_t mapWidth = kWidth * 2;
        for (int64_t cy = kFloorRow; cy < kHeight; ++cy)
            for (int64_t cx = 0; cx < kWidth; ++cx) {
                cells[cy * kWidth + cx] = 1;
                for (int i = 0; i < 4; ++i) {
                    const bool top = cy == kFloorRow && i < 2;
                    map[(cy * 2 + i / 2) * mapWidth + cx * 2 + i % 2] = top ? 0 : 1;
                }
            }
        for (int64_t x = 0; x < mapWidth; x += 32)
            for (int64_t y = kFloorRow * 2 - 8; y < kFloorRow * 2; ++y) map[y * mapWidth + x] = 2;
        data.width = kWidth;
        data.height = kHeight;
        data.cells = cells.data();
        data.tiles = tiles;
        data.tileCount = 3;
        data.map = map.data();
        data.palette = palette;
        data.paletteBytes = sizeof palette;
    }
    void add(int64_t x, int64_t y, uint16_t kind, uint32_t param = 0) {
        entities.push_back({.x = x, .y = y, .nearRect = around(x, y, 220, 180), .farRect = around(x, y, 272, 232),
                            .kind = kind, .zero = 0, .spawnParam = param, .spawnProc = nullptr});
    }
    void install() {
        data.spawns = entities.data();
        data.spawnCount = static_cast<int64_t>(entities.size());
        levels::levelList[kLevel] = &data;
    }
};

Level* gLevel = nullptr;

void makeLevel() {
    gLevel = new Level();
    gLevel->add(80, 306, 0);  // the player start
    for (int i = 0; i < 4; ++i) gLevel->add(200 + 32 * i, 304, 38, 124);  // shards of every ability set
    gLevel->add(360, 300, 214);                                           // a big one
    gLevel->add(600, 320, 11);                                            // the gun's altar, facing left
    gLevel->add(760, 320, 14);                                            // an exit
    gLevel->add(900, 320, 13);                                            // the shield's altar
    gLevel->install();
}

uint32_t gameKeysFromHandheld(uint16_t held) {
    uint32_t keys = 0;
    if (held & hw::keyRight) keys |= 1u << gameinput::gkRight;
    if (held & hw::keyLeft) keys |= 1u << gameinput::gkLeft;
    if (held & hw::keyA) keys |= 1u << gameinput::gkJump;
    return keys;
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    korriSetMem(block);
    m4_surface.palData = block->bgPalMem;
    wendle::guarded([] {
        korri::modules::runAll();
        makeLevel();
        wendle::boot();
        drune::scenes::status = drune::scenes::ssIdle;
        goToLevel(kLevel);
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        const uint16_t held = static_cast<uint16_t>(~gBlock->reg16(hw::reg::KEYINPUT));
        const bool select = held & hw::keySelect;
        if (select && !gSelectWasHeld) toasts::showSavingToast(90);
        gSelectWasHeld = select;
        gameinput::controls[0].keysNow = gameKeysFromHandheld(held);
        korriUpdate();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
