// A game module with one scene of the engine's own objects: free-standing
// sprites from the sprite list and actors of a probe kind on three layers,
// one of them turned with a preset matrix. Frame by frame it updates the
// systems, and in the vertical blank draws them, copies the palette shadow
// and ends the frame's sprite entries, as the game does.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/anims.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/sprites.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/actors.h"
#include "vecutils.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using systems::actors::Actor;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace sprites = drune::systems::sprites;

constexpr uint16_t kFigure = gfx::gfxTestSprite;
constexpr uint16_t kWalk = gfx::animTestSprite;

// A figure drawn by its actor: own tiles, the shared palette, a direction.
struct Figure {
    drune::anims::AnimState anim;
    int32_t tile;
    int32_t bank;
    int32_t direction;
};

const char* figureName() { return "ProbeFigure"; }
void figureCreate(Actor* a, uint32_t param) {
    Figure& f = a->as<Figure>();
    const gfx::GfxData& g = gfx::staticGfxData[kFigure];
    const drune::anims::AnimData& walk = zudoAnimData[kWalk];
    f.anim = {&walk, 0, static_cast<int64_t>((param & 0xFF) % static_cast<uint32_t>(walk.count))};
    f.direction = static_cast<int32_t>(param >> 8);
    f.tile = tiles::allocObjTiles(g.frameSize / 8, 4);
    f.bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    a->body.w = g.width;
    a->body.h = g.height;
}
void figureDestroy(Actor* a) {
    tiles::freeObjTiles(a->as<Figure>().tile);
    gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[kFigure].paletteId]);
}
void figureUpdate(Actor* a) { drune::anims::update(a->as<Figure>().anim); }
void figureDraw(Actor* a) {
    Figure& f = a->as<Figure>();
    const gfx::GfxData& g = gfx::staticGfxData[kFigure];
    const uint32_t entry = drune::anims::currentEntry(f.anim);
    korri::utils::memcpy32(tiles::objTileMem(f.tile), gfx::frameWords(g, drune::anims::frameNumber(entry)), g.frameSize);
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = static_cast<uint32_t>(a->body.y >> 8) << 16 | (g.sizeCode >> 2 & 3u) << 14;
    e.attr1 = static_cast<uint32_t>(a->body.x >> 8) << 16 | (g.sizeCode & 3u) << 14;
    e.attr2 = static_cast<uint32_t>(f.tile) | static_cast<uint32_t>(f.bank) << 16;
    vecutils::orient(e, f.direction);
}
constexpr systems::actors::ActorImpl kFigureImpl = {
    .getName = figureName,
    .create = figureCreate,
    .destroy = figureDestroy,
    .update = figureUpdate,
    .draw = figureDraw,
};

sprites::SpriteRef gSprites[3];
hw::SharedHardwareBlock* gBlock = nullptr;
bool gSceneOpen = false;

drune::types::Vec2f px(int x, int y) { return {x * 256, y * 256}; }

void openScene() {
    korri::kit::pal_manager::colorBuf[0] = 0x2108;  // dark grey backdrop
    sprites::acquire();
    for (int i = 0; i < 3; ++i) gSprites[i] = sprites::newSprite(kFigure, px(24 + 40 * i, 24), kWalk, 0);
    openActorSys();
    // Overlapping figures: the higher layer is drawn later, into a lower
    // entry, and shows in front.
    systems::actors::createImpl(&kFigureImpl, px(40, 100), 120, 0);
    systems::actors::createImpl(&kFigureImpl, px(52, 108), 80, 1);
    systems::actors::createImpl(&kFigureImpl, px(64, 116), 100, 2);
    // Turned with the preset matrices: up, down-left, and mirrored left.
    systems::actors::createImpl(&kFigureImpl, px(180, 100), 100, 2u << 8);
    systems::actors::createImpl(&kFigureImpl, px(220, 100), 100, 5u << 8 | 1);
    systems::actors::createImpl(&kFigureImpl, px(260, 100), 100, 4u << 8 | 3);
    gSceneOpen = true;
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    korriSetMem(block);
    korri::modules::runAll();
}

PROBE_EXPORT void korriAppUpdate() {
    if (!gSceneOpen) openScene();
    drune::systems::updateSystems();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    if (irq != hw::irqVBlank || !gSceneOpen) return;
    drune::systems::drawSystems();
    korri::utils::memcpy32(gBlock->bgPalMem, korri::kit::pal_manager::colorBuf, korri::kit::pal_manager::kColorCount / 2);
    drune::objs::oamUpdate();
    gBlock->reg16(hw::reg::DISPCNT) = 0x1040;  // sprites on, one-dimensional tile mapping
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
