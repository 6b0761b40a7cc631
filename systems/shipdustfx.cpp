/*
 * Plays one dust effect at a time: a create call stores the positions, restarts the shared
 * animation and sets the priority, replacing whatever was running. One system advances the
 * animation, and a second one, with an order of its own, copies the current frame into the tiles
 * and draws it as a puff or as bursts. The graphic is loaded separately by loadShipDust, and until
 * then nothing is animated or drawn. dustTid doubles as the loaded mark that both systems test.
 */
#include "systems/shipdustfx.h"

#include <algorithm>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace systems::shipdustfx {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace sys = drune::systems;

constexpr uint16_t kGraphic = gfx::gfxShipDust;
// Room for one frame. A puff uses it as 8 tiles of tall piece, 8 of wide piece and 16 of 32 x 32
// piece; a burst as two 32 x 32 pictures, at 0 and 16.
constexpr int kTiles = 32;
constexpr int kAlignShift = 5;

// Sprite words of the pieces (shape in attr0, size in attr1).
constexpr uint32_t kTall = 0x8000;    // attr0: 16 x 32 / 32 x 64
constexpr uint32_t kWide = 0x4000;    // attr0: 32 x 16
constexpr uint32_t kSize2 = 0x8000;   // attr1: 32 x 32, 16 x 32, 32 x 16
constexpr uint32_t kAffine = 0x100;   // attr0
constexpr uint32_t kHFlip = 0x1000;   // attr1
constexpr uint32_t kVFlip = 0x2000;   // attr1
constexpr uint32_t kPriorityMask = 0x1800;
// The fixed direction matrices the burst's sideways puffs are turned by.
constexpr uint32_t kMatrixDown = 59;
// The matrix number is shifted to bit 8 of attr1 and reaches the bits that otherwise mean flips,
// so a piece has either a matrix or flips.
constexpr uint32_t kMatrixUp = 62;

// Dust rumble: strong, held a quarter second, then fading.
constexpr int32_t kRumbleStrength = 204;
constexpr int32_t kRumbleDecay = 25;
constexpr int64_t kRumbleHold = 15;

const gfx::GfxData& graphic() { return gfx::staticGfxData[kGraphic]; }
uint16_t paletteId() { return graphic().paletteId; }

// Replaces the two priority bits, 11 and 12, and keeps tile and bank; priority 1 sets 0x0800.
void start(uint16_t anim, int priority) {
    drune::anims::restart(state.dustAnim, &zudoAnimData[anim]);
    state.dustObj[2] = (state.dustObj[2] & ~kPriorityMask) | static_cast<uint32_t>(priority & 3) << 11;
}

// Each position packs x in the low 32 bits and y in the high 32: 0x0000002000000010 is x 16, y 32.
// Counts outside 0..kMaxPositions are clamped, so surplus positions are dropped.
void setPositions(const uint64_t* positions, int n) {
    n = std::clamp(n, 0, kMaxPositions);
    for (int i = 0; i < n; ++i)
        state.dustPositions[i] = {static_cast<uint32_t>(positions[i]), static_cast<uint32_t>(positions[i] >> 32)};
    state.dustCount = static_cast<int16_t>(n);
}

void rumble() {
    if (state.dustRumble) sys::rumbler::setRumble(state.dustRumble, kRumbleStrength, kRumbleDecay, kRumbleHold, 0);
}

// One entry from the template: its shape and size, the tile offset, extra
// attr1 bits (flips or a matrix) and the screen position.
void put(int64_t index, uint32_t shape, int tileOffset, uint32_t attr1Bits, int32_t x, int32_t y) {
    OBJ_ATTR& e = korri::kit::oamMem()[index];
    e.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | shape;
    e.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | kSize2 | attr1Bits;
    // Tile number and offset are simply added, which holds as long as the sum stays inside the
    // tile field.
    e.attr2 = state.dustObj[2] + static_cast<uint32_t>(tileOffset);
}

// Three pieces form the right half and their mirror images the left, together 96 x 48 pixels
// centred on sx with the top at sy. It is drawn whole or not at all.
void drawPuff() {
    if (drune::objs::objNum < 6) return;
    const auto& camera = drune::systems::camera::cameraOffset;
    const DustPosition& p = state.dustPositions[std::max(state.dustCount - 1, 0)];
    const int32_t sx = static_cast<int32_t>(p.x) - camera.x;
    const int32_t sy = static_cast<int32_t>(p.y) - camera.y;
    const int64_t e = drune::objs::objAlloc(6);
    put(e + 0, kTall, 0, 0, sx + 32, sy + 16);
    put(e + 1, kWide, 8, 0, sx, sy);
    put(e + 2, 0, 16, 0, sx, sy + 16);
    put(e + 3, kTall, 0, kHFlip, sx - 48, sy + 16);
    put(e + 4, kWide, 8, kHFlip, sx - 32, sy);
    put(e + 5, 0, 16, kHFlip, sx - 32, sy + 16);
}

// The first frame is a large flash: a centre piece, one below, and that one flipped above, plus
// two turned sideways if wide. Later frames are a single piece. A position that finds too few
// sprite entries is skipped, and the loop goes on because a later one may still fit.
void drawBursts(bool wide) {
    const auto& camera = drune::systems::camera::cameraOffset;
    const drune::anims::AnimState& a = state.dustAnim;
    for (int i = 0; i < state.dustCount; ++i) {
        const int32_t sx = static_cast<int32_t>(state.dustPositions[i].x) - camera.x;
        const int32_t sy = static_cast<int32_t>(state.dustPositions[i].y) - camera.y;
        if (a.frame == 0) {
            const int need = wide ? 5 : 3;
            if (drune::objs::objNum < need) continue;
            const int64_t e = drune::objs::objAlloc(need);
            put(e + 0, 0, 0, 0, sx, sy);
            put(e + 1, 0, 16, 0, sx, sy + 32);
            put(e + 2, 0, 16, kVFlip, sx, sy - 32);
            if (wide) {
                put(e + 3, kAffine, 16, kMatrixDown << 8, sx - 29, sy);
                put(e + 4, kAffine, 16, kMatrixUp << 8, sx + 29, sy - 1);
            }
            continue;
        }
        if (a.frame > 3 && a.timer < 2) continue;  // flickering out
        if (drune::objs::objNum < 1) continue;
        // Up to frame 3, the last ticks of a frame switch to the second picture.
        put(drune::objs::objAlloc(), 0, a.timer < 2 ? 16 : 0, 0, sx, sy);
    }
}

// ---------------------------------------------------------------- the systems

void effectUpdate(sys::System*) {
    if (loaded()) drune::anims::update(state.dustAnim);
}

void effectDraw(sys::System*) {
    const drune::anims::AnimState& a = state.dustAnim;
    if (!loaded() || !a.anim) return;
    // The timer counts down, so the last entry with its timer spent means the animation is over.
    // The state set by loadShipDust meets this test.
    if (a.frame >= a.anim->count - 1 && a.timer < 1) return;  // finished
    // The tiles keep a frame until the next one starts, so the copy is needed only then. It comes
    // before the drawing below, which uses those tiles. A frame number beyond the graphic leaves
    // the old tiles in place.
    if (drune::anims::frameStarts(a)) {
        const gfx::GfxData& g = graphic();
        const uint16_t frame = drune::anims::frameNumber(drune::anims::currentEntry(a));
        if (frame < g.frameCount)
            korri::utils::memcpy32(tiles::objTileMem(state.dustTid), gfx::frameWords(g, frame), g.frameSize);
    }
    // The animation's address tells which effect is running; a tall burst is the one that reaches
    // drawBursts without the sideways pieces.
    if (a.anim == &zudoAnimData[gfx::animShipDustPuff])
        drawPuff();
    else
        drawBursts(a.anim == &zudoAnimData[gfx::animShipDustBurst]);
}

const char* effectName() { return "shipDustFxSys"; }
const char* drawName() { return "shipDustFxDrawSys"; }

constexpr sys::SystemProcs shipDustFxSys_Procs = {
    .update = effectUpdate,
    .close = shipDustFxSys_Procs_close,
    .getName = effectName,
};

constexpr sys::SystemProcs shipDustFxDrawSys_Procs = {
    .draw = effectDraw,
    .close = shipDustFxDrawSys_Procs_close,
    .getName = drawName,
};

constexpr uint8_t kEffectOrder = 205;
constexpr uint8_t kDrawOrder = 99;

}  // namespace

bool loaded() { return state.dustTid != kNotLoaded; }

// A second call does nothing, so tiles, palette and rumble are taken once. An effect created
// before loading is lost, since the animation is reset to finished here.
void loadShipDust() {
    if (loaded()) return;
    const gfx::GfxData& g = graphic();
    state.dustTid = static_cast<int16_t>(tiles::allocObjTiles(kTiles, kAlignShift));
    // The puff stands finished: nothing shows until a create call.
    state.dustAnim = {&zudoAnimData[gfx::animShipDustPuff], 0, zudoAnimData[gfx::animShipDustPuff].count - 1};
    state.dustObj[0] = 0x8000;
    state.dustObj[1] = 0xC000;
    const int bank = gfx::acquireObjPal(&gfx::palUsages[paletteId()], gfx::paletteColours(g), gfx::colourCountOf(g));
    // Tile in the low bits, palette bank from bit 16, and priority 2 until start sets another.
    state.dustObj[2] = static_cast<uint32_t>(state.dustTid) | static_cast<uint32_t>(bank & 31) << 16 | 2u << 11;
    state.dustRumble = sys::rumbler::createRumble(-1);
}

void unloadShipDust() {
    if (!loaded()) return;
    tiles::freeObjTiles(state.dustTid);
    gfx::releaseObjPal(&gfx::palUsages[paletteId()]);
    // Marks the graphic as gone, so that a repeated unload returns at once and both systems stay
    // idle.
    state.dustTid = kNotLoaded;
    sys::rumbler::destroyRumble(state.dustRumble);
}

void createShipDustPuff(uint64_t position, int priority) {
    setPositions(&position, 1);
    start(gfx::animShipDustPuff, priority);
}

void createShipDustBurst(uint64_t position, int priority) {
    setPositions(&position, 1);
    start(gfx::animShipDustBurst, priority);
}

void createShipDustTallBurst(uint64_t position, int priority) { createShipDustTallBursts(&position, 1, priority); }

// The tall bursts are the effects that also rumble, once per call however many positions are
// given.
void createShipDustTallBursts(const uint64_t* positions, int n, int priority) {
    setPositions(positions, n);
    start(gfx::animShipDustTallBurst, priority);
    rumble();
}

void shipDustFxSys_Procs_close(sys::System* s) {
    unloadShipDust();
    if (s) s->procs = nullptr;
    state.shipDustFxSys = nullptr;
}

// Frees no graphics, as those go with the update system; effectDraw checks loaded, so the two may
// close in either order.
void shipDustFxDrawSys_Procs_close(sys::System* s) {
    if (s) s->procs = nullptr;
    state.shipDustFxDrawSys = nullptr;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(522, systems_shipdustfx, moduleInit)
WENDLE_MODULE_STATE(systems_shipdustfx, state)

}  // namespace systems::shipdustfx

namespace {

// Only creates the system and stores it in the state; openShipDustFxSys adds it. The flags match
// those of the update system, so that both are suspended and paused alike.
void openShipDustFxDrawSys() {
    using namespace systems::shipdustfx;
    auto* draw = drune::systems::newSystem<drune::systems::System>(&shipDustFxDrawSys_Procs);
    draw->order = kDrawOrder;
    draw->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    state.shipDustFxDrawSys = draw;
}

}  // namespace

// Does not load the graphic: loadShipDust has to be called as well before an effect can show.
void openShipDustFxSys() {
    using namespace systems::shipdustfx;
    auto* effect = drune::systems::newSystem<drune::systems::System>(&shipDustFxSys_Procs);
    effect->order = kEffectOrder;
    effect->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    state.shipDustFxSys = effect;
    openShipDustFxDrawSys();
    drune::systems::addSystem(state.shipDustFxDrawSys);
    drune::systems::addSystem(effect);
}
