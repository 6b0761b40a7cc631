/*
 * Shows one shared, looping star picture at the positions of up to two daze records. Holders
 * obtain a record from create, write its position and return it through destroy, while update
 * steps the common animation and marks the picture for copying. The following draw copies it into
 * the shared tiles and emits a sprite for each visible record. Drawing needs the tiles and palette
 * that open takes; suspend and close return them, and resume takes them again.
 */
#include "systems/dazefx.h"

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/world.h"

namespace systems::dazefx {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using drune::systems::System;

constexpr uint8_t kOrder = 150;
constexpr int kTiles = 16;
constexpr uint32_t kSize32 = 0x8000;
constexpr uint32_t kPriority2 = 0x1000;
constexpr uint32_t kTileMask = 0x7FF;
constexpr int64_t kTicks = 2;  // a picture shows for kTicks + 1 frames
constexpr int32_t kHalf = 16;  // the stars are 32 x 32 around their point

const gfx::GfxData& graphic() { return gfx::staticGfxData[gfx::gfxDazeStars]; }
gfx::PalUsage& palette() { return gfx::palUsages[graphic().paletteId]; }

void take() {
    const int tile = tiles::allocObjTiles(kTiles, 4);
    const int bank = gfx::acquireObjPal(&palette(), gfx::paletteColours(graphic()), gfx::colourCountOf(graphic()));
    // Tile number in the low 11 bits, priority 2 from bit 11, palette bank from bit 16. give reads
    // the tile number back out of this word, so it must stay intact while held is set.
    state.attr2 = static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16 | kPriority2;
    state.held = true;
}

void give() {
    // Lets close follow suspend without freeing the tiles and palette a second time.
    if (!state.held) return;
    gfx::releaseObjPal(&palette());
    tiles::freeObjTiles(static_cast<int>(state.attr2 & kTileMask));
    state.held = false;
}

bool shownNow(const DazeStar& d) {
    // Timer values 4 to 7 show the stars and 8 to 11 hide them; blinking records share the counter
    // and so blink in step.
    if (d.state == dsBlinking) return (systems::world::state.globalTimer & 4) != 0;
    return d.state != dsFree;
}

void drawRecord(const DazeStar& d) {
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    const int32_t sx = d.x - cam.x, sy = d.y - cam.y;
    // sx = 335 puts the left edge at 319, the last screen column, so it is still drawn; 336 is
    // not.
    if (sx < -kHalf || sx > 320 + kHalf - 1 || sy < -kHalf || sy > 180 + kHalf - 1) return;
    if (drune::objs::objNum <= 0) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = (state.attr0 & 0xFFFF) | static_cast<uint32_t>(sy - kHalf) << 16;
    e.attr1 = (state.attr1 & 0xFFFF) | static_cast<uint32_t>(sx - kHalf) << 16;
    e.attr2 = state.attr2;
}

void draw(System*) {
    if (!state.held) return;
    if (state.count != 0 && state.repaint) {
        korri::utils::memcpy32(tiles::objTileMem(static_cast<int>(state.attr2 & kTileMask)),
                               gfx::frameWords(graphic(), static_cast<size_t>(state.animFrame)), graphic().frameSize);
        state.repaint = false;
    }
    for (const DazeStar& d : state.dazes)
        if (shownNow(d)) drawRecord(d);
}

void update(System*) {
    if (state.animTimer > 0) {
        // Only the 3 set by open counts down to 2, which requests the first picture; later reloads
        // start at 2 and request theirs below.
        if (--state.animTimer == kTicks) state.repaint = true;
        return;
    }
    state.animTimer = kTicks;
    state.animFrame = state.animFrame + 1 >= kFrames ? 0 : state.animFrame + 1;
    state.repaint = true;
}

void close(System* base) {
    give();
    for (DazeStar& d : state.dazes) d.state = dsFree;
    base->procs = nullptr;
    if (state.dazeFxSys == base) state.dazeFxSys = nullptr;
}

void suspend(System*) { give(); }

void resume(System*) {
    // The tiles taken again may be different ones and need not hold the picture, so it must be
    // copied anew.
    state.repaint = true;
    if (!state.held) take();
}

const char* getName() { return "dazeFxSys"; }

constexpr drune::systems::SystemProcs dazeFxSys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

}  // namespace

void open() {
    System* s = drune::systems::newSystem<System>(&dazeFxSys_Procs);
    s->order = kOrder;
    state.animTimer = 3;
    state.animFrame = 0;
    state.count = 0;
    state.repaint = false;
    state.attr0 = 0;
    state.attr1 = kSize32;
    state.spareLogged = false;
    take();
    state.dazeFxSys = s;
    drune::systems::addSystem(s);
}

DazeStar* create() {
    int64_t i = state.next;
    if (state.dazes[i].state != dsFree) i = 1 - i;  // the other one, when it is free
    DazeStar* d;
    if (state.dazes[i].state != dsFree) {
        // Both held: a third holder writes into a record no one draws, so
        // neither held ring of stars is taken from its holder.
        if (!state.spareLogged)
            korri::logf("dazeFxSys: a third daze record was asked for while both are held; it is not drawn.");
        state.spareLogged = true;
        d = &state.spare;
    } else {
        d = &state.dazes[i];
        state.next = i + 1 >= kRecords ? 0 : i + 1;
    }
    // x and y keep the previous holder's values, so the new holder must write them before the next
    // draw.
    d->state = dsShown;
    ++state.count;
    state.repaint = true;
    return d;
}

void destroy(DazeStar** holder) {
    if (!holder || !*holder) return;
    (*holder)->state = dsFree;
    *holder = nullptr;
    // open zeroes the count, so a holder from before it could otherwise wrap the 16-bit value to
    // 65535.
    if (state.count > 0) --state.count;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(570, systems_dazefx, moduleInit)
WENDLE_MODULE_STATE(systems_dazefx, state)

}  // namespace systems::dazefx

void openDazeFxSys() { systems::dazefx::open(); }
