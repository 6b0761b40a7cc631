/*
 * Spawns, animates and draws splats built from two 64 x 64 sprites that meet at the splat's
 * centre. create fills a ring slot with two tile blocks and a palette user; update steps the
 * animations, and draw copies pictures into those tiles and places both halves relative to the
 * camera. A splat's resources go back through end, which update and suspend both hand to the ring.
 * state.splatFxSys links the free functions to the open system, so open has to come before create.
 */
#include "systems/splatfx.h"

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/effectring.h"

namespace systems::splatfx {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace ring = systems::effectring;
namespace anims = drune::anims;
namespace rumbler = drune::systems::rumbler;

constexpr int kColours = 12;
// The two size bits of attr1 both set: a square sprite of 64 x 64.
constexpr uint32_t kSize64 = 0xC000;
// Affine sprite with a doubled canvas, so a picture scaled to twice its size is not clipped at 64
// x 64.
constexpr uint32_t kAffineDouble = 0x300;
constexpr ring::Window kWindow = {-64, -64, 319, 179};
constexpr ring::Window kDoubleWindow = {-128, -128, 319, 179};

const gfx::GfxData& left() { return gfx::staticGfxData[gfx::gfxSplatLeft]; }
const gfx::GfxData& right() { return gfx::staticGfxData[gfx::gfxSplatRight]; }
gfx::PalUsage& palette() { return gfx::palUsages[left().paletteId]; }

// Undoes what create's setup callback takes: two tile blocks and one palette user. It must run
// once for each spawned splat, or the counts drift apart.
void end(SplatEntry& e) {
    e.active = 0;
    tiles::freeObjTiles(e.tilesLeft);
    tiles::freeObjTiles(e.tilesRight);
    gfx::releaseObjPal(&palette());
}

void update(drune::systems::System* base) {
    auto* s = static_cast<SplatFxSys*>(base);
    ring::stepLive(
        s->entries, [s](const SplatEntry& e) { ring::blastKeyFrames(e.anim, s->rumble, {{3, 7}, {102, 153}, {0, 7}}); },
        end);
}

void draw(drune::systems::System* base) {
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    const uint32_t bank = static_cast<uint32_t>(gfx::palBank(palette())) << 16;
    for (SplatEntry& e : static_cast<SplatFxSys*>(base)->entries) {
        if (!e.active) continue;
        const int64_t k = e.anim.frame;
        // The tiles keep their pixels between draws, so both pictures are copied only when the
        // animation enters a new entry.
        if (anims::startedEntry(e.anim, k)) {
            const uint16_t f = anims::frameNumber(anims::currentEntry(e.anim));
            korri::utils::memcpy32(tiles::objTileMem(e.tilesLeft), gfx::frameWords(left(), f), left().frameSize);
            korri::utils::memcpy32(tiles::objTileMem(e.tilesRight), gfx::frameWords(right(), f), right().frameSize);
        }
        const int32_t x = e.x - cam.x, y = e.y - cam.y;
        const uint32_t attrLeft = e.tilesLeft | bank | ring::kPriority2;
        const uint32_t attrRight = e.tilesRight | bank | ring::kPriority2;
        if (!e.doubleSize) {
            // With the centre at screen (100, 90) the left half goes to (36, 58) and the right
            // half to (100, 58).
            ring::put(x - 64, y - 32, 0, kSize64, attrLeft, kWindow);
            ring::put(x, y - 32, 0, kSize64, attrRight, kWindow);
            continue;
        }
        // With no matrix left a doubled splat is not drawn this frame, but it stays active and its
        // animation goes on.
        if (drune::objs::objAffCount >= drune::objs::kFreeAffines) continue;
        const auto m = static_cast<uint32_t>(drune::objs::objAffAlloc());
        OBJ_AFFINE& a = korri::kit::affineMem()[m];
        // Matrix entries are 8.8 fixed point: 128 is a step of half a texel per screen pixel,
        // which doubles the picture. Both halves share this matrix.
        a.pa = 128;
        a.pb = a.pc = 0;
        a.pd = 128;
        ring::put(x - 128, y - 64, kAffineDouble, kSize64 | m << 8, attrLeft, kDoubleWindow);
        ring::put(x, y - 64, kAffineDouble, kSize64 | m << 8, attrRight, kDoubleWindow);
    }
}

// Every splat ends and the rumble slot goes back.
void suspend(drune::systems::System* base) {
    auto* s = static_cast<SplatFxSys*>(base);
    ring::endLive(s->entries, end);
    rumbler::destroyRumble(s->rumble);
}

void resume(drune::systems::System* base) {
    auto* s = static_cast<SplatFxSys*>(base);
    s->order = 150;
    s->rumble = rumbler::createRumble(-1);
}

void close(drune::systems::System* base) {
    suspend(base);
    base->procs = nullptr;
    // The pointer is cleared only if it still names this system, so closing an older one leaves a
    // newer one reachable.
    if (state.splatFxSys == base) state.splatFxSys = nullptr;
}

const char* getName() { return "splatFxSys"; }

constexpr drune::systems::SystemProcs splatFxSys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

}  // namespace

void open() {
    auto* s = ring::newRing<SplatFxSys>(&splatFxSys_Procs, 150);
    s->rumble = rumbler::createRumble(-1);
    state.splatFxSys = s;
    drune::systems::addSystem(s);
}

void create(drune::types::Vec2i pos, bool doubleSize) {
    SplatFxSys* s = state.splatFxSys;
    if (!s) return;
    SplatEntry& e = ring::spawn(s->entries, s->next, pos.x, pos.y, &zudoAnimData[gfx::animSplat], [](SplatEntry& fresh) {
        gfx::acquireObjPal(&palette(), gfx::paletteColours(left()), kColours);
        fresh.tilesLeft = static_cast<uint16_t>(tiles::allocObjTiles(64, 6));
        fresh.tilesRight = static_cast<uint16_t>(tiles::allocObjTiles(64, 6));
    });
    // Set on each create, because a reused slot may still hold the size of its previous splat.
    e.doubleSize = doubleSize;
}

void splatFxWrapX(int32_t dx) { ring::wrap(state.splatFxSys, dx, 0); }

void splatFxWrapY(int32_t dy) { ring::wrap(state.splatFxSys, 0, dy); }

void moduleInit() { state = {}; }
WENDLE_MODULE(521, systems_splatfx, moduleInit)
WENDLE_MODULE_STATE(systems_splatfx, state)

}  // namespace systems::splatfx

void openSplatFxSys() { systems::splatfx::open(); }
