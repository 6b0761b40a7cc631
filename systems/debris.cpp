/*
 * Runs a ring of short-lived particles from creation to death. Creation goes through recipe::take,
 * which picks a free record, and recipe::start, which fills it and acquires its tiles and palette;
 * from then on a nonzero life marks the record as live. An unpaused update moves the particle by
 * its motion and turns its position into sprite words, which draw merely copies to OAM along with
 * the current frame's tiles. Deaths go through kill, which gives the tiles and palette back.
 */
#include "systems/debris.h"

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/debris_recipe.h"
#include "systems/world.h"

namespace systems::debris {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using drune::systems::System;

constexpr uint32_t kModeMask = 0x300;  // attr0 object mode
constexpr uint32_t kHidden = 0x200;
constexpr int32_t kScreenW = 320;
constexpr int32_t kScreenH = 180;
constexpr uint16_t kMudPalette = gfx::gfxMudTiny;
constexpr uint16_t kBollyMudPalette = gfx::gfxMudBolly;

const gfx::GfxData& gfxOf(uint16_t id) { return gfx::staticGfxData[id]; }

// Call this only on a live record: a second call would free the tiles and the palette user again.
// It finds both through attr2 and palGraphic, so those must not change during the particle's life.
void kill(Debris& d) {
    d.life = 0;
    tiles::freeObjTiles(static_cast<int>(d.attr2 & 0x7FF));
    gfx::releaseObjPal(&gfx::palUsages[gfxOf(d.palGraphic).paletteId]);
}

void killAll() {
    for (Debris& d : state.debris)
        if (d.life) kill(d);
}

// Slows without crossing zero: with step 7, -10 becomes -3 and then 0.
int32_t towardZero(int32_t v, int32_t step) {
    if (v > 0) return v > step ? v - step : 0;
    if (v < 0) return v < -step ? v + step : 0;
    return 0;
}

// Where the particle's graphic goes on screen: centred on the body's centre.
void placeOnScreen(Debris& d) {
    const gfx::GfxData& g = gfxOf(d.graphic);
    const Vec2i cam = drune::systems::camera::cameraOffset;
    // size * 128 is half the body in 24.8. With the camera at 0, a body at 100 pixels that is 16
    // wide has its centre at 108, and a 32-wide graphic starts at 92.
    const int32_t sx = ((d.pos.x + d.size.x * 128) >> 8) - cam.x - g.width / 2;
    const int32_t sy = ((d.pos.y + d.size.y * 128) >> 8) - cam.y - g.height / 2;
    const bool off = sx + g.width < 0 || sy + g.height < 0 || sx >= kScreenW || sy >= kScreenH;
    d.attr1 = (d.attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(sx)) << 16;
    // Clearing both mode bits first also brings back a particle hidden earlier; the 0x400 bit lies
    // outside the mask and survives.
    d.attr0 = (d.attr0 & 0xFFFF & ~kModeMask) | (off ? kHidden : 0) |
              static_cast<uint32_t>(static_cast<uint16_t>(sy)) << 16;
}

// Motion 1. Returns false when the particle died.
bool fly(Debris& d) {
    --d.life;
    d.pos.x += d.vel.x;
    d.pos.y += d.vel.y;
    if (d.life == 0 || d.pos.y - drune::systems::camera::cameraOffset.y * 256 > kScreenH * 256) {
        kill(d);
        return false;
    }
    d.vel.x = static_cast<int16_t>(towardZero(d.vel.x, 5));
    d.vel.y = static_cast<int16_t>(d.vel.y + d.gravity);
    drune::anims::update(d.anim);
    return true;
}

// Motion 2. Returns false when the particle died or blinked out this frame.
bool bounce(Debris& d) {
    namespace world = systems::world;
    const int32_t w = d.size.x, h = d.size.y;
    int32_t vx = towardZero(d.vel.x, 7);
    int32_t vy = d.vel.y + 32;

    d.pos.x += vx;
    // Tests one point: the leading side at half height. Shifting by 12 drops 8 fraction bits and 4
    // more for 16-pixel cells, so 25600 (pixel 100) is in cell 6.
    const int64_t px = vx > 0 ? int64_t{d.pos.x} + w * 256 : d.pos.x;
    const int64_t py = int64_t{d.pos.y} + (h / 2) * 256;
    const int64_t probe = (int64_t{d.pos.x} + w * 128) >> 8;
    const world::CellKind wallKind = world::cellAt(px >> 12, py >> 12);
    const world::PixelRect wallBox = world::getCellHitbox(px >> 12, py >> 12, probe, wallKind);
    const bool wall = (world::cellFlags[wallKind] & world::cfSolid) && wallBox.left <= px >> 8 &&
                      px >> 8 < wallBox.right && wallBox.top <= py >> 8 && py >> 8 < wallBox.bottom;
    if (wall) {
        if (vx > 0) d.pos.x = static_cast<int32_t>((wallBox.left - w) * 256);
        else if (vx < 0) d.pos.x = static_cast<int32_t>(wallBox.right * 256);
        // Keeps about 90% of the speed, reversed; the shift rounds down, so 100 becomes -90 and
        // -100 becomes 89.
        vx = (vx * -230) >> 8;
    }

    d.pos.y += vy;
    const int64_t qx = int64_t{d.pos.x} + w * 128;
    const int64_t qy = vy > 0 ? int64_t{d.pos.y} + h * 256 : d.pos.y;
    const world::CellKind floorKind = world::cellAt(qx >> 12, qy >> 12);
    const world::CellFlags floorFlags = world::cellFlags[floorKind];
    const world::PixelRect floorBox = world::getCellHitbox(qx >> 12, qy >> 12, probe, floorKind);
    const world::CellFlags mask = vy <= 0 || d.passOneWay ? world::cfSolid : world::cfSolid | world::cfOneWay;
    const bool floor = (floorFlags & mask) && floorBox.left <= qx >> 8 && qx >> 8 < floorBox.right &&
                       floorBox.top <= qy >> 8 && qy >> 8 < floorBox.bottom;
    bool corner = false;
    if (floor) {
        if (floorFlags & world::cfLiquid) {
            kill(d);
            return false;
        }
        // Against a wall and a one-way cell together the particle is let through instead of
        // bounced, and passOneWay stays set for the rest of its life.
        if (wall && (floorFlags & world::cfOneWay)) {
            d.passOneWay = 1;
            corner = true;
        } else {
            if (vy > 0) d.pos.y = static_cast<int32_t>((floorBox.top - h) * 256);
            else if (vy < 0) d.pos.y = static_cast<int32_t>(floorBox.bottom * 256);
            vy = (vy * -179) >> 8;
            corner = wall;
        }
    }

    d.vel = {static_cast<int16_t>(vx), static_cast<int16_t>(vy)};
    --d.life;
    if (corner) {
        ++d.cornerHits;
        // The third corner frame in a row kills the particle, so one wedged there does not jitter
        // until its life runs out.
        if (d.life == 0 || d.cornerHits > 2) {
            kill(d);
            return false;
        }
    } else {
        d.cornerHits = 0;
        if (d.life == 0) {
            kill(d);
            return false;
        }
    }

    // Roll: the spin slows down with the speed, held on a frame's last update
    // until enough motion has gathered.
    if (d.anim.timer == 1) {
        // gravity collects |vy| + 2|vx| less 12 per frame while the timer waits at 1. At a steady
        // vx of 100 and vy of 40 it goes 228, 456, then 696 exceeds 652, so the third frame steps
        // the animation and resets the sum.
        const int32_t a = (d.vel.y < 0 ? -d.vel.y : d.vel.y) + 2 * (d.vel.x < 0 ? -d.vel.x : d.vel.x) + d.gravity;
        if (a < 0) {
            d.gravity = a + 12 < 0 ? a + 12 : 0;
        } else {
            d.gravity = a - 12 > 0 ? a - 12 : 0;
            if (a > 652) {
                d.gravity = 0;
                drune::anims::update(d.anim);
            }
        }
    } else {
        drune::anims::update(d.anim);
    }

    if (d.life < 50 && (d.life & 2) == 0) {
        // Life 49 and 48 are hidden, 47 and 46 shown, and so on. The false return is needed
        // because placeOnScreen would clear the hidden mode again.
        d.attr0 = (d.attr0 & ~kModeMask) | kHidden;
        return false;
    }
    return true;
}

// Motion 3. Returns false when the particle died.
bool fallThrough(Debris& d) {
    if (--d.life == 0) {
        kill(d);
        return false;
    }
    d.vel = {static_cast<int16_t>(towardZero(d.vel.x, 7)), static_cast<int16_t>(d.vel.y + 32)};
    d.pos.x += d.vel.x;
    d.pos.y += d.vel.y;
    const int64_t cx = (int64_t{d.pos.x} + d.size.x * 128) >> 12;
    const int64_t cy = (int64_t{d.pos.y} + d.size.y * 128) >> 12;
    // Looks at the cell under the body's centre; once it is not solid, bounce takes over from the
    // next update.
    if (!(systems::world::flagsAt(cx, cy) & systems::world::cfSolid)) d.motion = dmBouncing;
    drune::anims::update(d.anim);
    return true;
}

void update(System*) {
    if (drune::systems::pauseVal >= 1) {
        for (Debris& d : state.debris)
            if (d.life) placeOnScreen(d);
        return;
    }
    for (Debris& d : state.debris) {
        if (!d.life) continue;
        bool shown = true;
        switch (d.motion) {
        case dmInPlace:
            d.pos.x += d.vel.x;
            d.pos.y += d.vel.y;
            drune::anims::update(d.anim);
            // Apart from close and suspend this is the only end for this motion, since life is not
            // counted down: an animation that never ended would hold its record.
            if (drune::anims::ended(d.anim)) {
                kill(d);
                shown = false;
            }
            break;
        case dmFlying: shown = fly(d); break;
        case dmBouncing: shown = bounce(d); break;
        case dmFallingThrough: shown = fallThrough(d); break;
        }
        if (shown) placeOnScreen(d);
    }
}

void draw(System*) {
    OBJ_ATTR* oam = korri::kit::oamMem();
    for (const Debris& d : state.debris) {
        if (!d.life) continue;
        gfx::copyObjFrame(gfxOf(d.graphic), drune::anims::frameNumber(drune::anims::currentEntry(d.anim)),
                          static_cast<int>(d.attr2 & 0x7FF));
        // Entries are handed out from the top down, objNum 10 giving entry 9. With none left the
        // sprite is missing for this draw but the particle lives on.
        if (drune::objs::objNum > 0) {
            OBJ_ATTR& e = oam[--drune::objs::objNum];
            e.attr0 = d.attr0;
            e.attr1 = d.attr1;
            e.attr2 = d.attr2;
        }
    }
}

void close(System* sys) {
    killAll();
    sys->procs = nullptr;
    state.debrisSys = nullptr;
}

// Particles are dropped for good rather than kept for a resume, which returns their tiles and
// palettes.
void suspend(System*) { killAll(); }

const char* getName() { return "debrisSys"; }

constexpr drune::systems::SystemProcs debrisSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .suspend = suspend,
    .getName = getName,
};

}  // namespace

// ---- creation

namespace recipe {

Slot take() {
    if (!state.debrisSys) return {};
    const int64_t index = state.debrisNext;
    state.debrisNext = index + 1 == kRingSize ? 0 : index + 1;
    if (state.debris[index].life != 0) return {};
    return {&state.debris[index], index};
}

uint16_t noiseFrame() { return drune::utils::nextNoise8(); }

int32_t rand(int32_t n) { return korri::utils::randomBelow(n); }

void start(const Slot& slot, const Make& m) {
    Debris& d = *slot.record;
    const gfx::GfxData& g = gfxOf(m.graphic);
    const gfx::GfxData& pg = gfxOf(m.palGraphic);
    d = {};
    // Must not be 0: the record would count as free and the tiles and palette acquired below would
    // never be given back.
    d.life = m.life;
    d.graphic = m.graphic;
    d.palGraphic = m.palGraphic;
    d.vel = {static_cast<int16_t>(m.v.x), static_cast<int16_t>(m.v.y)};
    d.gravity = m.gravity;
    d.motion = m.motion;
    d.size = {m.w, m.h};
    d.pos = {m.p.x - (m.w / 2) * 256, m.p.y - (m.h / 2) * 256};
    d.anim.anim = &zudoAnimData[m.anim];
    // A start frame past the animation's end (an animation not drawn yet) starts on its last entry.
    d.anim.frame = m.frame < 0 ? 0 : m.frame < d.anim.anim->count ? m.frame : d.anim.anim->count - 1;
    d.anim.timer = drune::anims::duration(d.anim.anim->frames[d.anim.frame]) + 1;

    int n = m.tiles, shift = m.shift;
    if (n == kTilesFromGfx) {
        n = g.frameSize / 8;
        // A frameSize of 128 gives 16 tiles and a log2 of 4. kShiftLog2 is resolved only here, so
        // a recipe with its own tile count must give a real shift.
        shift = m.shift == kShiftLog2 ? log2Of(n) : m.shift;
    }
    const int tile = korri::kit::obj_tile_manager::allocObjTiles(n, shift);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[pg.paletteId], gfx::paletteColours(pg), gfx::colourCountOf(pg));
    d.attr2 = static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16 | static_cast<uint32_t>(m.priority & 3) << 11;

    uint32_t shape = m.sprite.shape, size = m.sprite.size;
    if (m.sprite.fromGfx) {
        // sizeCode holds the shape above two size bits: 6 gives shape 1, size 2.
        shape = g.sizeCode >> 2;
        size = g.sizeCode & 3;
    }
    d.attr0 = shape << 14 | (m.semi ? 0x400u : 0u) | (m.hidden ? kHidden : 0u);
    d.attr1 = size << 14 | static_cast<uint32_t>(m.flipBits & 3) << 12;
    // Without this the screen position is 0, 0 until the first update, so a draw before then needs
    // either this or the hidden mode.
    if (m.firstDrawn) {
        const Vec2i cam = drune::systems::camera::cameraOffset;
        const int32_t sx = (m.p.x >> 8) - cam.x + m.firstDx;
        const int32_t sy = (m.p.y >> 8) - cam.y + m.firstDy;
        d.attr1 |= static_cast<uint32_t>(static_cast<uint16_t>(sx)) << 16;
        d.attr0 |= static_cast<uint32_t>(static_cast<uint16_t>(sy)) << 16;
    }
}

}  // namespace recipe

// ---- the system

void open() {
    System* sys = drune::systems::newSystem<System>(&debrisSys_Procs);
    sys->order = 135;
    sys->flags = drune::systems::sfSuspendable;
    state.debrisSys = sys;
    drune::systems::addSystem(sys);
}

void debrisWrapX(int32_t dx) {
    // Free records move too, harmlessly, as start overwrites their position.
    for (Debris& d : state.debris) d.pos.x += dx * 256;
}

void debrisWrapY(int32_t dy) {
    for (Debris& d : state.debris) d.pos.y += dy * 256;
}

int mudPalette() { return systems::world::state.currentLevelId == 1 ? kBollyMudPalette : kMudPalette; }

void moduleInit() { state = {}; }
WENDLE_MODULE(390, systems_debris, moduleInit)
WENDLE_MODULE_STATE(systems_debris, state)

}  // namespace systems::debris

void openDebrisSys() { systems::debris::open(); }
