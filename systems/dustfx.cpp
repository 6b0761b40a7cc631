/*
 * Plays short dust animations from a two-entry ring. open() starts the system and takes a user of
 * the palette, create() claims an entry and its tiles, update() steps the animation and frees the
 * tiles at its end, and draw() copies the current frame and puts both halves. The creating and
 * wrapping calls find the system through state.dustfxSys and do nothing while it is null.
 */
#include "systems/dustfx.h"

#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/effectring.h"

namespace systems::dustfx {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace ring = systems::effectring;
namespace anims = drune::anims;

constexpr ring::Window kWindow = {-32, -32, 319, 179};
constexpr uint32_t kSize32 = 0x8000;

const gfx::GfxData& graphic() { return gfx::staticGfxData[gfx::gfxDust]; }
gfx::PalUsage& palette() { return gfx::palUsages[graphic().paletteId]; }
constexpr auto end = ring::endTiled<DustEntry>;

void update(drune::systems::System* s) {
    ring::stepLive(static_cast<DustFxSys*>(s)->entries, [](const DustEntry&) {}, end);
}

void draw(drune::systems::System* s) {
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    for (DustEntry& e : static_cast<DustFxSys*>(s)->entries) {
        if (!e.active) continue;
        ring::copyFrame(ring::firstTile(e), graphic(), e.anim);
        // Each half is tested against the window separately: at screen x -10 the left half starts
        // at -42 and is skipped, while the right one is drawn.
        ring::putMirrored(e.x - cam.x, e.y - cam.y, 32, e.attr0, e.attr1, e.attr2, kWindow);
    }
}

void close(drune::systems::System* s) {
    gfx::releaseObjPal(&palette());
    ring::endLive(static_cast<DustFxSys*>(s)->entries, end);
    s->procs = nullptr;
    // Cleared only if it still points at this system, so another one registered since stays
    // reachable.
    if (state.dustfxSys == s) state.dustfxSys = nullptr;
}

const char* getName() { return "dustfxSys"; }

constexpr drune::systems::SystemProcs dustfxSys_Procs = {
    .draw = draw, .update = update, .close = close, .getName = getName};

}  // namespace

void create(drune::types::Vec2i pos, int64_t kind) {
    DustFxSys* s = state.dustfxSys;
    if (!s) return;
    uint16_t animation = gfx::animDustSmall;
    int32_t rise = 16;
    if (kind == 1) {
        animation = gfx::animDustMiddle;
        rise = 8;
    } else if (kind == 2) {
        animation = gfx::animDustBig;
        rise = 12;
    }
    // Tiles are allocated only for an idle entry; a live one being restarted keeps its own.
    DustEntry& e = ring::spawn(s->entries, s->next, pos.x, pos.y - rise, &zudoAnimData[animation],
                               [](DustEntry& fresh) { fresh.attr2 = static_cast<uint32_t>(tiles::allocObjTiles(16, 4)); });
    // Read the tile out first, because attr2 is rebuilt whole below.
    const int tile = ring::firstTile(e);
    e.attr0 = 0;
    e.attr1 = kSize32;
    e.attr2 = ring::tiledAttr2(tile, palette());
}

void dustFxWrapX(int32_t dx) { ring::wrap(state.dustfxSys, dx, 0); }

void dustFxWrapY(int32_t dy) { ring::wrap(state.dustfxSys, 0, dy); }

void open() { state.dustfxSys = ring::openRing<DustFxSys>(&dustfxSys_Procs, 122, palette(), graphic()); }

void moduleInit() { state = {}; }
WENDLE_MODULE(520, systems_dustfx, moduleInit)
WENDLE_MODULE_STATE(systems_dustfx, state)

}  // namespace systems::dustfx

void openDustfxSys() { systems::dustfx::open(); }
