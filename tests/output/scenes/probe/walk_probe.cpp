// The game module booted as usual, then sent to a wide synthetic level
// through the scene switches (goToLevel) instead of its first screen. The
// level is 4096 px wide with a flat floor, posts every 256 px and a row of
// entities, most of whose kinds are not built yet, so the spawner makes their
// stand-in markers as the camera nears them (the crate, kind 60, is real). The handheld keys are the player's
// (Right, Left, A Jump); Select travels to level point 276 in a second level.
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
#include "output/scenes/levelscenes.h"
#include "output/scenes/switches.h"
#include "systems/leveldata.h"
#include "systems/player.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace levels = systems::levels;

hw::SharedHardwareBlock* gBlock = nullptr;
bool gSelectWasHeld = false;

constexpr int kWalkLevel = 34;    // the level the walk starts in
constexpr int kSecondLevel = 26;  // the level of point 276
constexpr int32_t kArrival = 276;

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

levels::SpawnRect around(int64_t x, int64_t y, int64_t w, int64_t h) {
    return {static_cast<int16_t>(x - w), static_cast<int16_t>(y - h), static_cast<int16_t>(x + w),
            static_cast<int16_t>(y + h)};
}

// A level of width x height cells, floor from `floorRow` down; streamed
// tiles: 0 ground top, 1 ground, 2 post.
struct Level {
    int64_t width, height;
    std::vector<uint8_t> cells;
    std::vector<uint32_t> map;
    uint8_t tiles[3 * 32] = {};
    uint16_t palette[16] = {};
    std::vector<levels::SpawnInfo> entities;
    levels::LevelData data{};

    void pixel(int tile, int x, int y, int c) {
        uint8_t& b = tiles[tile * 32 + y * 4 + x / 2];
        b = static_cast<uint8_t>(x & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
    }

    Level(int64_t w, int64_t h, int64_t floorRow, uint16_t sky) : width(w), height(h), cells(w * h), map(w * h * 4) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                pixel(0, x, y, y < 2 ? 3 : ((x + y) % 4 ? 1 : 2));
                pixel(1, x, y, (x * 3 + y) % 5 ? 1 : 2);
                pixel(2, x, y, (x == 3 || x == 4) ? 4 : 0);
            }
        palette[0] = sky;
        palette[1] = rgb(104, 80, 56);
        palette[2] = rgb(72, 56, 40);
        palette[3] = rgb(120, 168, 72);
        palette[4] = rgb(200, 200, 208);
        const int64_t mapWidth = w * 2;
        for (int64_t cy = floorRow; cy < h; ++cy)
            for (int64_t cx = 0; cx < w; ++cx) {
                cells[cy * w + cx] = 1;
                for (int i = 0; i < 4; ++i) {
                    const bool top = cy == floorRow && i < 2;
                    map[(cy * 2 + i / 2) * mapWidth + cx * 2 + i % 2] = 1 + (top ? 0 : 1);
                }
            }
        // A post every 256 px, four cells high, so the scrolling shows.
        for (int64_t x = 0; x < mapWidth; x += 32)
            for (int64_t y = floorRow * 2 - 8; y < floorRow * 2; ++y) map[y * mapWidth + x] = 1 + 2;
        data.width = w;
        data.height = h;
        data.cells = cells.data();
        data.tiles = tiles;
        data.tileCount = 3;
        data.map = map.data();
        data.palette = palette;
        data.paletteBytes = sizeof palette;
    }
    void add(int64_t x, int64_t y, uint16_t kind, int64_t nearHalfWidth = 220) {
        entities.push_back({.x = x, .y = y, .nearRect = around(x, y, nearHalfWidth, 180),
                            .farRect = around(x, y, 272, 232), .kind = kind});
    }
    void install(int id) {
        data.spawns = entities.data();
        data.spawnCount = static_cast<int64_t>(entities.size());
        levels::levelList[id] = &data;
    }
};

Level* gWalk = nullptr;
Level* gSecond = nullptr;

void makeLevels() {
    // 256 x 32 cells, floor top at y 320.
    gWalk = new Level(256, 32, 20, rgb(112, 152, 200));
    gWalk->add(160, 306, 0);  // the player start
    // Stand-ins along the way; the one at 1000 is made only when the camera is
    // within 60 px of it, so it appears on screen.
    const uint16_t kinds[] = {3, 17, 60, 126, 87, 111, 16, 40, 122};
    for (int i = 0; i < 9; ++i) gWalk->add(300 + i * 300, 296 - (i % 2) * 24, kinds[i]);
    gWalk->add(1000, 250, 213, 60);
    gWalk->install(kWalkLevel);

    // 64 x 32 cells, floor top at y 320; point 276 is (192, 290).
    gSecond = new Level(64, 32, 20, rgb(96, 72, 120));
    gSecond->add(100, 306, 0);
    gSecond->add(300, 296, 21);
    gSecond->add(420, 280, 199);
    gSecond->install(kSecondLevel);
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
        makeLevels();
        wendle::boot();
        // In place of the first screen the boot asked for: the level's start.
        drune::scenes::status = drune::scenes::ssIdle;
        goToLevel(kWalkLevel);
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        const uint16_t held = static_cast<uint16_t>(~gBlock->reg16(hw::reg::KEYINPUT));
        const bool select = held & hw::keySelect;
        if (select && !gSelectWasHeld) goToLevelPoint(kArrival);
        gSelectWasHeld = select;
        gameinput::controls[0].keysNow = gameKeysFromHandheld(held);
        korriUpdate();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
