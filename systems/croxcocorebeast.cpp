/*
 * Runs a two-sprite effect whose look is driven by three fades. Opening it loads tiles and
 * palettes for both sprites; from then on each update moves the fades one step and blends the
 * palettes from them, and each draw places the sprites relative to the camera. The setters reach
 * the open system through the shared state pointer and only change numbers, which the next update
 * or draw picks up. Suspending gives the tiles and palettes back and resuming loads them again,
 * while the fades keep their values in between.
 */
#include "systems/croxcocorebeast.h"

#include <algorithm>

#include "abi/velmo_abi.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "korri/video.h"
#include "systems/lightningeffect.h"

namespace systems::croxcocorebeast {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace reg = hw::reg;

constexpr uint32_t kTall = 0x8000;             // attribute 0: shape 2
constexpr uint32_t kSemiTransparent = 0x0400;  // attribute 0: blend mode 1
constexpr uint32_t kHiddenMask = 0x0300;       // attribute 0 bits 8-9
constexpr uint32_t kHidden = 0x0200;
constexpr uint32_t kSize3 = 0xC000;            // attribute 1
constexpr uint32_t kTileMask = 0x7FF;
constexpr int kColours = 16;
constexpr int32_t kShardX = 262, kShardY = 3826;
constexpr int32_t kEyeX = 259, kEyeY = 3881;

const gfx::GfxData& shardGfx() { return gfx::staticGfxData[gfx::gfxCoreBeastShard]; }
const gfx::GfxData& eyeGfx() { return gfx::staticGfxData[gfx::gfxCoreBeastEye]; }

// The third attribute word is the only record of which tiles and palette bank a sprite holds;
// release() and the palette blend read them back from it.
uint32_t tileOf(const BeastSprite& s) { return s.attr[2] & kTileMask; }
uint32_t bankOf(const BeastSprite& s) { return s.attr[2] >> 16 & 0x1F; }

// Tiles, palette and attribute words of one sprite; the hidden bit is kept.
void load(BeastSprite& s, const gfx::GfxData& g, uint32_t attr0, uint32_t priority, int32_t x, int32_t y) {
    const int tile = tiles::allocObjTiles(static_cast<int>(g.frameSize / 8), 2);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), kColours);
    korri::utils::memcpy32(tiles::objTileMem(tile), gfx::frameWords(g, 0), g.frameSize);
    s.attr[0] = attr0 | (s.attr[0] & kHiddenMask);
    s.attr[1] = kSize3;
    // Tile in bits 0-10, priority from bit 11, bank from bit 16: tile 5, priority 3 and bank 2
    // give 0x21805.
    s.attr[2] = static_cast<uint32_t>(tile) | priority << 11 | static_cast<uint32_t>(bank) << 16;
    s.x = x;
    s.y = y;
}

// The attribute words are left as they were, so a second call would free the same tiles again.
// Each setUp() must be matched by one release().
void release(CoreBeastSys* s) {
    for (auto [sprite, g] : {std::pair{&s->shard, &shardGfx()}, std::pair{&s->eye, &eyeGfx()}}) {
        tiles::freeObjTiles(static_cast<int>(tileOf(*sprite)));
        gfx::releaseObjPal(&gfx::palUsages[g->paletteId]);
    }
}

// Shared by opening and resuming. It leaves the fades alone, so a resumed system carries on from
// the values it had.
void setUp(CoreBeastSys* s) {
    s->order = 189;
    s->flags &= static_cast<uint8_t>(~drune::systems::sfPausable);
    load(s->shard, shardGfx(), kTall, 3, kShardX, kShardY);
    load(s->eye, eyeGfx(), kSemiTransparent, 1, kEyeX, kEyeY);
}

// The min and max stop the last step at the target: 126 heading for 128 lands on 128, not 130. A
// full fade from 0 to 256 takes 64 updates.
void approach(Fade& f) {
    f.value = f.value < f.target ? std::min(f.value + kFadeStep, f.target) : std::max(f.value - kFadeStep, f.target);
}

const uint16_t* coloursOf(uint16_t id) { return gfx::paletteColours(gfx::staticGfxData[id]); }

void update(drune::systems::System* sys) {
    auto* s = static_cast<CoreBeastSys*>(sys);
    approach(s->beast);
    approach(s->shardFade);
    approach(s->eyeFade);
    auto& buf = korri::kit::pal_manager::colorBuf;
    // Scales 0..256 to a weight of 0..32, so a half fade of 128 gives 16. Both source palettes are
    // fixed, so blending again each frame does not build up.
    korri::video::clrBlend(coloursOf(gfx::gfxCoreBeastDim), coloursOf(gfx::gfxCoreBeastAwake), buf, kColours,
                           static_cast<uint32_t>(s->beast.value * 32) >> 8);
    const uint32_t a = lightningeffect::getLightningAlpha(true);
    // A flash above 15 overrides the shard's own fade (16 gives the full 32); below that the fade
    // decides again.
    const uint32_t weight = a > 15 ? 2 * a : static_cast<uint32_t>(s->shardFade.value * 32) >> 8;
    korri::video::clrBlend(gfx::paletteColours(shardGfx()), coloursOf(gfx::gfxCoreBeastShardLit),
                           buf + korri::kit::pal_manager::kObjPalBase + bankOf(s->shard) * kColours, kColours, weight);
}

// The sprite into the next entry from the top, at its place on screen.
void put(const BeastSprite& s) {
    if (drune::objs::objNum <= 0) return;
    const auto& camera = drune::systems::camera::cameraOffset;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // The mask keeps a negative position as 16 bits: 10 pixels above the screen becomes 0xFFF6.
    // The low half still holds the shape and hidden bits.
    e.attr0 = s.attr[0] | static_cast<uint32_t>((s.y - camera.y) & 0xFFFF) << 16;
    e.attr1 = s.attr[1] | static_cast<uint32_t>((s.x - camera.x) & 0xFFFF) << 16;
    e.attr2 = s.attr[2];
}

void draw(drune::systems::System* sys) {
    const auto* s = static_cast<CoreBeastSys*>(sys);
    put(s->shard);
    const uint32_t a = lightningeffect::getLightningAlpha(false);
    // Normally the eye is skipped only at zero, but during a flash above 8 it needs at least half
    // its fade. The early return also leaves the blend registers untouched.
    if (s->eyeFade.value < (a > 8 ? 128 : 1)) return;
    put(s->eye);
    korri::reg16(reg::BLDCNT) = 0x3D40;
    // The eye's weight, 0..16, goes in the low byte and a constant 16 in the high one: a fade of
    // 128 writes 0x1008.
    korri::reg16(reg::BLDALPHA) = static_cast<uint16_t>(((s->eyeFade.value * 16) >> 8) | 0x1000);
}

void suspend(drune::systems::System* sys) { release(static_cast<CoreBeastSys*>(sys)); }
void resume(drune::systems::System* sys) { setUp(static_cast<CoreBeastSys*>(sys)); }

void closeSys(drune::systems::System* sys) {
    // A suspended system has already given its tiles and palettes back, so they are released only
    // when it is not suspended.
    if (!(sys->flags & drune::systems::sfSuspended)) release(static_cast<CoreBeastSys*>(sys));
    sys->procs = nullptr;
    state.croxcoCoreBeastSys = nullptr;
}

const char* getName() { return "croxcoCoreBeastSys"; }

constexpr drune::systems::SystemProcs croxcoCoreBeastSys_Procs = {
    .draw = draw,
    .update = update,
    .close = closeSys,
    .suspend = suspend,
    .resume = resume,
    .getName = getName,
};

}  // namespace

void setCoreBeastFadeTarget(int32_t value) {
    if (state.croxcoCoreBeastSys) state.croxcoCoreBeastSys->beast.target = value;
}
void setCoreShardFadeTarget(int32_t value) {
    if (state.croxcoCoreBeastSys) state.croxcoCoreBeastSys->shardFade.target = value;
}
void setEyeFadeTarget(int32_t value) {
    if (state.croxcoCoreBeastSys) state.croxcoCoreBeastSys->eyeFade.target = value;
}
// The target is not touched, so the next update starts easing back toward it: a value of 256 with
// target 0 is 252 one update later. To hold a value, set the target too.
void setEyeFadeValue(int32_t value) {
    if (state.croxcoCoreBeastSys) state.croxcoCoreBeastSys->eyeFade.value = value;
}
void hideCoreShard() {
    if (auto* s = state.croxcoCoreBeastSys) s->shard.attr[0] = (s->shard.attr[0] & ~kHiddenMask) | kHidden;
}

void close() {
    if (state.croxcoCoreBeastSys) closeSys(state.croxcoCoreBeastSys);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(545, systems_croxcocorebeast, moduleInit)
WENDLE_MODULE_STATE(systems_croxcocorebeast, state)

}  // namespace systems::croxcocorebeast

void openCroxcoCoreBeastSys() {
    namespace c = systems::croxcocorebeast;
    auto* s = drune::systems::newSystem<c::CoreBeastSys>(&c::croxcoCoreBeastSys_Procs);
    c::setUp(s);
    c::state.croxcoCoreBeastSys = s;
    drune::systems::addSystem(s);
}
