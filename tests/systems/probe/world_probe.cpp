// A game module of one small level for pictures of the world: the level
// opened as a level scene opens it (world, animated tiles, tile engine under
// the camera), with a pool of water and a conveyor belt of animated tiles and
// a talk arrow with its "hold" label above a post. Keys held at the first
// frame: A holds the interact button (the arrow fills), B switches to
// Arabic, Select reverses the conveyors (switch group 15).
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/systems.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/leveldata.h"
#include "systems/world.h"
#include "wendle/savedata.h"
#include "tests/support/systems_probe.h"

namespace {

namespace sys = drune::systems;
namespace gfx = korri::graphics;
namespace world = systems::world;
namespace levels = systems::levels;

constexpr int kLevelId = 0;
constexpr int kCells = 32;  // 32 x 16 cells: 512 x 256 pixels
constexpr int kRows = 16;
constexpr int kGroundTiles = 3;  // streamed: ground top, ground, post
constexpr int kPostColumn = 36;  // in 8-pixel tiles: x 288..295, from y 80 down to the ground
constexpr int32_t kArrowX = kPostColumn * 8;
constexpr int32_t kArrowY = 66;

uint8_t gCells[kCells * kRows];
uint32_t gMap[kCells * 2 * kRows * 2];
uint8_t gTiles[kGroundTiles * 32];
uint16_t gPalette[48];
levels::AnimTilesetData gWater, gConveyor;
const levels::AnimTilesetData* gSets[2] = {&gWater, &gConveyor};
levels::LevelData gLevel;

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

void tilePixel(int tile, int x, int y, int c) {
    uint8_t& b = gTiles[tile * 32 + y * 4 + x / 2];
    b = static_cast<uint8_t>(x & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
}

// Streamed tiles in bank 2 (colours 32..47): 0 ground with a lit top edge, 1 ground, 2 a wooden post.
void makeGroundTiles() {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            tilePixel(0, x, y, y == 0 ? 3 : y == 1 ? 2 : ((x + y) % 5 ? 1 : 4));
            tilePixel(1, x, y, (x * 3 + y * 5) % 7 ? 1 : 4);
            tilePixel(2, x, y, (x == 2 || x == 5) ? 5 : (x > 2 && x < 5) ? 6 : 0);
        }
    gPalette[33] = rgb(96, 72, 56);
    gPalette[34] = rgb(136, 112, 80);
    gPalette[35] = rgb(184, 160, 112);
    gPalette[36] = rgb(80, 60, 48);
    gPalette[37] = rgb(72, 48, 32);
    gPalette[38] = rgb(120, 88, 56);
}

// One 16 x 16 block: four consecutive tiles from `first`, in bank `bank`.
void block(int cx, int cy, uint32_t first, uint32_t bank) {
    for (int i = 0; i < 4; ++i)
        gMap[(cy * 2 + i / 2) * kCells * 2 + cx * 2 + i % 2] = (first + static_cast<uint32_t>(i)) | bank << 28;
}

void makeLevel() {
    const gfx::GfxData& water = gfx::staticGfxData[gfx::gfxAnimWater];
    const gfx::GfxData& belt = gfx::staticGfxData[gfx::gfxAnimConveyor];
    gWater = {0, korriGfxImgData + water.imageOffset, water.frameCount, water.frameSize * 4u};
    gConveyor = {8, korriGfxImgData + belt.imageOffset, belt.frameCount, belt.frameSize * 4u};
    // Animated tiles 1-4 water, 5-8 belt; streamed tiles from 9.
    const uint32_t streamed = 1 + 4 + 4;
    for (int cx = 0; cx < kCells; ++cx)
        for (int cy = 8; cy < kRows; ++cy) {
            const bool pool = cx >= 2 && cx <= 7 && cy == 8;
            if (pool) {
                block(cx, cy, 1, 0);
                gCells[cy * kCells + cx] = 4;
            } else if (cy >= 9 || cx < 2 || cx > 7) {
                const uint32_t top = cy == 8 ? 0 : 1;
                for (int i = 0; i < 4; ++i)
                    gMap[(cy * 2 + i / 2) * kCells * 2 + cx * 2 + i % 2] =
                        (streamed + (i < 2 ? top : 1)) | 2u << 28;
                gCells[cy * kCells + cx] = 1;
            }
        }
    for (int cx = 10; cx <= 16; ++cx) {  // the belt, one row above the ground
        block(cx, 7, 5, 0);
        gCells[7 * kCells + cx] = 38;
    }
    for (int y = 10; y < 16; ++y) gMap[y * kCells * 2 + kPostColumn] = (streamed + 2) | 2u << 28;  // post under the arrow
    makeGroundTiles();
    const uint16_t* colours = gfx::paletteColours(water);
    for (int i = 0; i < 16; ++i) gPalette[i] = colours[i];

    gLevel.width = kCells;
    gLevel.height = kRows;
    gLevel.cells = gCells;
    gLevel.tiles = gTiles;
    gLevel.tileCount = kGroundTiles;
    gLevel.map = gMap;
    gLevel.palette = gPalette;
    gLevel.paletteBytes = sizeof gPalette;
    gLevel.animTilesets = gSets;
    gLevel.animTilesetCount = 2;
    levels::levelList[kLevelId] = &gLevel;
}

void openScene(uint16_t held) {
    if (held & hw::keyB) setLanguage(shared::langs::langArabic);
    world::openWorldSys(kLevelId, false);
    world::state.conveyorMode = 1;
    openAnimtileSys(kLevelId);
    openCameraSys();
    sys::camera::setCameraTarget({160 * 256, 90 * 256});
    sys::camera::update();
    sys::tileengine::open(kLevelId, sys::animtiles::state.animTilesEnd);
    sys::tileengine::populate();
    korri::kit::pal_manager::colorBuf[0] = rgb(120, 152, 184);  // sky
    world::showArrowHoldText(0);
    if (held & hw::keyA) world::arrowFor(0)->holding = true;
    if (held & hw::keySelect) world::setSwitch(world::kConveyorSwitchGroup, true);
}

void onVBlank() {
    hw::SharedHardwareBlock* mem = korriMem();
    sys::drawSystems();
    world::drawArrow({kArrowX, kArrowY}, 0);
    korri::utils::memcpy32(mem->bgPalMem, korri::kit::pal_manager::colorBuf, korri::kit::pal_manager::kColorCount / 2);
    drune::objs::oamUpdate();
    mem->reg16(hw::reg::DISPCNT) = drune::scenes::display | 0x1040;
}

}  // namespace

const probe::SystemsScene probe::systemsScene = {makeLevel, openScene, onVBlank};
