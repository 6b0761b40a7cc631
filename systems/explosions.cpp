/*
 * Draws short-lived explosions out of a small ring of reusable entries. open takes the palette and
 * a rumble once for the whole system and publishes the pointer that createExplosion and the wrap
 * functions go through. From then on update steps the animations and fires the blast's key frames,
 * while draw copies new pictures into each entry's own tiles and places them relative to the
 * camera. close hands everything back.
 */
#include "systems/explosions.h"

#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/effectring.h"

namespace systems::explosions {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace ring = systems::effectring;
namespace rumbler = drune::systems::rumbler;

// The low limits are minus the size of one 32 x 64 picture, so one that hangs over the left or top
// edge still counts as in view.
constexpr ring::Window kWindow = {-32, -64, 319, 179};
constexpr uint32_t kTall = 0x8000;
constexpr uint32_t kSize3 = 0xC000;

const gfx::GfxData& graphic() { return gfx::staticGfxData[gfx::gfxExplosion]; }
gfx::PalUsage& palette() { return gfx::palUsages[graphic().paletteId]; }
constexpr auto end = ring::endTiled<ExplosionEntry>;

void update(drune::systems::System* base) {
    auto* s = static_cast<ExplosionSys*>(base);
    ring::stepLive(
        s->entries,
        [s](const ExplosionEntry& e) {
            ring::blastKeyFrames(e.anim, s->rumble,
                                 {{e.freezeFirst, e.freezeSecond}, {128, 204}, {e.freezeFirst, e.freezeSecond}});
        },
        end);
    // Cleared again by draw. While it is set, a new explosion has missed this frame's step, and
    // createExplosion takes one off its timer to make up for it.
    s->updatedSinceDraw = 1;
}

void draw(drune::systems::System* base) {
    auto* s = static_cast<ExplosionSys*>(base);
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    for (ExplosionEntry& e : s->entries) {
        if (!e.active) continue;
        if (drune::anims::frameStarts(e.anim))
            ring::copyFrame(ring::firstTile(e), graphic(), e.anim);
        ring::putMirrored(e.x - cam.x, e.y - cam.y, 32, e.attr0, e.attr1, e.attr2, kWindow);
    }
    s->updatedSinceDraw = 0;
}

void close(drune::systems::System* base) {
    auto* s = static_cast<ExplosionSys*>(base);
    gfx::releaseObjPal(&palette());
    ring::endLive(s->entries, end);
    rumbler::destroyRumble(s->rumble);
    base->procs = nullptr;
    // A newer system may have been published since, and its pointer must survive.
    if (state.explosionSys == base) state.explosionSys = nullptr;
}

const char* getName() { return "explosionSys"; }

constexpr drune::systems::SystemProcs explosionSys_Procs = {
    .draw = draw, .update = update, .close = close, .getName = getName};

}  // namespace

void open() {
    auto* s = ring::newRing<ExplosionSys>(&explosionSys_Procs, 110);
    gfx::acquireObjPal(&palette(), gfx::paletteColours(graphic()), 16);
    s->updatedSinceDraw = 0;
    s->rumble = rumbler::createRumble(-1);
    state.explosionSys = s;
    drune::systems::addSystem(s);
}

void createExplosion(drune::types::Vec2i pos, int8_t freezeFirst, int8_t freezeSecond) {
    ExplosionSys* s = state.explosionSys;
    if (!s) return;
    // One 32 x 64 picture takes 4 x 8 = 32 tiles, and the second argument is the matching power of
    // two: 1 << 5 = 32.
    ExplosionEntry& e = ring::spawn(s->entries, s->next, pos.x, pos.y, &zudoAnimData[gfx::animExplosion],
                                    [](ExplosionEntry& fresh) { fresh.attr2 = static_cast<uint32_t>(tiles::allocObjTiles(32, 5)); });
    // The tile number sits in attr2, which the end of this function overwrites with the full
    // attribute, so it is read out first.
    const int tile = ring::firstTile(e);
    // Made after the system's update in this frame: frame 0 counts as begun.
    if (s->updatedSinceDraw) --e.anim.timer;
    e.attr0 = kTall;
    e.attr1 = kSize3;
    e.freezeFirst = freezeFirst;
    e.freezeSecond = freezeSecond;
    e.attr2 = ring::tiledAttr2(tile, palette());
}

void explosionWrapX(int32_t dx) { ring::wrap(state.explosionSys, dx, 0); }

void explosionWrapY(int32_t dy) { ring::wrap(state.explosionSys, 0, dy); }

void moduleInit() { state = {}; }
WENDLE_MODULE(522, systems_explosions, moduleInit)
WENDLE_MODULE_STATE(systems_explosions, state)

}  // namespace systems::explosions

void openExplosionSys() { systems::explosions::open(); }
