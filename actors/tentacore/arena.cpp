// The tentacle-core fights' shared pieces: the arena, the beams that drop
// boss blocks into it, the death callback and the effect sprite.
#include <algorithm>

#include "actors/obsidian/obsidian.h"
#include "actors/shadebeam.h"
#include "actors/tentacore/core.h"
#include "actors/tentacore/tentacore.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace actors::tentacore {

// Shared by the boss, its beams and the effect sprite: the arena in pixels, the graphics held and
// the pattern that comes next.
constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using systems::actors::dataOf;

constexpr uint8_t kBeamLayer = 10;
// Widths are in pixels; opening from 0 or closing from full takes 16 updates.
constexpr int32_t kStep = 16, kFullWidth = 256;
constexpr int64_t kDropAt = 35;
constexpr int kFxTiles = 64;
constexpr uint32_t kFxSize64 = 0xC000, kPriority1 = 0x800;
// The timer runs 3, 2, 1, 0 and the picture changes on the update after 0, so each shows for 4
// updates and the loop lasts 48.
constexpr int64_t kFxPictures = 12, kFxHold = 3;
constexpr drune::audio::Sfx kSfxBeam = static_cast<drune::audio::Sfx>(129);

// The fields live in a common base so that core's beam functions can drive this beam without
// knowing its type.
struct Beam : core::BeamFields {
    static constexpr const ActorImpl* kind = &TentacoreShadeBeamImpl;
};

Beam& beam(Actor* a) { return dataOf<Beam>(a); }

const gfx::GfxData& fxGraphic() { return gfx::staticGfxData[gfx::gfxTentacoreFx]; }

// Writes over the tiles fxObj points to, so it may only run while the effect is open.
void copyFxPicture(int64_t picture) {
    korri::utils::memcpy32(tiles::objTileMem(prop::tileOf(state.fxObj)),
                           gfx::frameWords(fxGraphic(), static_cast<uint16_t>(picture)), fxGraphic().frameSize);
}

const char* getName() { return "TentacoreShadeBeam"; }

void create(Actor* a, uint32_t) {
    systems::actors::startData<Beam>(a);
    core::startBeam(a, kBeamLayer, systems::actors::afNeverDespawn);
}

// A beam holds no graphics of its own, as the column's sprite belongs to openShadeBeams and
// closeShadeBeams. Destroying or suspending one has nothing to give back.
void nothing(Actor*) {}
// startBeam sets the blending just once, so it has to be set again after a suspension.
void resume(Actor*) { setShadeBeamBlending(); }

// Its block falls from above the arena through everything down to the
// arena's top.
void dropIntoArena(Actor* a, const core::BeamFields& b) {
    // The body is in 1/256 pixel but the arena's bounds are whole pixels, so only the height is
    // scaled. The block starts 16 pixels left of the beam's x and 32 above the arena.
    core::dropBlock({a->body.x - 16 * 256, static_cast<int32_t>((state.arenaTop - 32) * 256)}, b.rollDir, state.arenaTop);
}

void update(Actor* a) { core::stepBeam(a, beam(a), dropIntoArena); }

void draw(Actor* a) {
    // Beams may live while the column's graphics are closed; they still run and drop their block
    // but are not drawn.
    if (state.shadeBeamsOpened) shadebeam::drawColumn(state.shadeBeamObj, a->body.x, state.arenaBottom, beam(a).width);
}

}  // namespace

constexpr ActorImpl TentacoreShadeBeamImpl = {
    .getName = getName,
    .create = create,
    .destroy = nothing,
    .update = update,
    .draw = draw,
    .suspend = nothing,
    .resume = resume,
};

// Takes whole pixels. The boss and the beams read these bounds for every target and limit, so they
// have to be set before either is created.
void setTentacoreArenaBounds(Vec2i topLeft, Vec2i bottomRight) {
    state.arenaTopLeft = topLeft;
    state.arenaBottomRight = bottomRight;
    state.arenaLeft = topLeft.x;
    state.arenaTop = topLeft.y;
    state.arenaRight = bottomRight.x;
    state.arenaBottom = bottomRight.y;
    state.arenaCenter = {(topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2};
}

void openShadeBeams() { shadebeam::openShadeBeams(state.shadeBeamsOpened, state.shadeBeamObj); }
void closeShadeBeams() { shadebeam::closeShadeBeams(state.shadeBeamsOpened, state.shadeBeamObj); }
void setShadeBeamBlending() { shadebeam::setShadeBeamBlending(); }

void openTentacoreFx() {
    // The flag makes a repeated open harmless; without it the first tiles and palette use would be
    // lost.
    if (state.fxOpened) return;
    state.fxOpened = true;
    const int tile = tiles::allocObjTiles(kFxTiles, 6);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[fxGraphic().paletteId], gfx::paletteColours(fxGraphic()),
                                        gfx::colourCountOf(fxGraphic()));
    state.fxObj = {0, kFxSize64, static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16 | kPriority1};
    // drawTentacoreFx copies only on a change of picture, so the first one has to be put in place
    // here.
    copyFxPicture(0);
}

void closeTentacoreFx() {
    if (!state.fxOpened) return;
    state.fxOpened = false;
    // The tile number is read back out of the sprite words, so fxObj must stay as openTentacoreFx
    // left it.
    tiles::freeObjTiles(prop::tileOf(state.fxObj));
    gfx::releaseObjPal(&gfx::palUsages[fxGraphic().paletteId]);
}

// Advances the one animation that all drawn copies of the effect share, so it should run once a
// frame.
void updateTentacoreFx() {
    FxAnim& f = state.fxAnim;
    if (f.timer > 0) {
        --f.timer;
        return;
    }
    f.timer = kFxHold;
    f.picture = (f.picture + 1) % kFxPictures;
}

void drawTentacoreFx() {
    // The timer equals kFxHold only just after a change, which keeps the copy to one update in
    // four.
    if (state.fxOpened && state.fxAnim.timer == kFxHold) copyFxPicture(state.fxAnim.picture);
}

void drawTentacoreFxAt(Vec2i s) {
    // A 64 x 64 sprite shows nothing beyond these limits.
    if (!state.fxOpened || s.x < -64 || s.x > 319 || s.y < -64 || s.y > 179) return;
    prop::putSprite(state.fxObj, s.x, s.y);
}

void runDeathCallback() {
    void (*callback)() = state.tentacoreOnDeathCallback;
    // Cleared before the call, so the callback runs once and may itself install a new one.
    state.tentacoreOnDeathCallback = nullptr;
    if (callback) callback();
}

namespace core {

void startBeam(Actor* a, uint8_t layer, uint32_t flags) {
    a->layer = layer;
    a->flags = flags;
    setShadeBeamBlending();
    drune::audio::playSound(kSfxBeam, 1024, 256, 128);
}

// Opens, waits, drops, closes and removes itself. The actor may be gone on return, so callers must
// not use it afterwards.
void stepBeam(Actor* a, BeamFields& b, void (*drop)(Actor*, const BeamFields&)) {
    switch (b.state) {
    case tbOpening:
        b.width = std::min(b.width + kStep, kFullWidth);
        if (b.width == kFullWidth) b.state = tbOpen;
        break;
    case tbOpen:
        --b.timer;
        // The timer is lowered before the test, so it has to start above 35 for a block to fall:
        // from 36 it drops in the first open update, from 35 never. Adding 30 to the timer delays
        // the drop by 30 updates.
        if (b.timer == kDropAt) drop(a, b);
        if (b.timer <= 0) b.state = tbClosing;
        break;
    // Closing, and any other value, narrows the beam until it is gone.
    default:
        b.width = std::max(b.width - kStep, 0);
        if (b.width == 0) systems::actors::destroyActor(a);
        break;
    }
}

// With no room in the pool for the block the beam drops nothing.
void dropBlock(Vec2i at, uint8_t roll, int64_t fallThrough) {
    Actor* block = obsidian::createBossObsidian(at);
    if (!block) return;
    obsidian::setSlideDirection(block, roll);
    obsidian::setFallThroughHeight(block, fallThrough);
}

}  // namespace core

void setBeamTimer(Actor* a, int64_t timer) { beam(a).timer = timer; }
void setRollDir(Actor* a, uint8_t dir) { beam(a).rollDir = dir; }

BeamView beamView(Actor* a) {
    const Beam& b = beam(a);
    return {b.state, b.timer, b.width, b.rollDir};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(580, actors_tentacore, moduleInit)
WENDLE_MODULE_STATE(actors_tentacore, state)

}  // namespace actors::tentacore
