#include "actors/example/lantern.h"

#include "drune/anims.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"

namespace actors::example {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using systems::actors::ActorRef;

constexpr uint16_t kGraphic = gfx::gfxLantern;
constexpr uint16_t kFlame = gfx::animLantern;
constexpr uint16_t kDarkFrame = 4;
constexpr uint8_t kLayer = 60;
constexpr int kSize = 16;        // pixels, the graphic's size
constexpr uint16_t kSwayStep = 6;  // of 512 a turn
constexpr uint32_t kPriority2 = 2u << 11;  // OBJ priority 2 (bits 11-12)

// The kind's own fields, over the actor's data. Every field says its
// starting value: create starts the record from Lantern{}.
struct Lantern {
    static constexpr const ActorImpl* kind = &LanternImpl;

    drune::anims::AnimState anim{};
    ActorRef leader;        // kept beyond a frame, so a reference, not an Actor*
    int32_t tile = -1;      // first sprite tile while it holds them
    int32_t bank = 0;       // sprite palette bank
    uint16_t phase = 0;     // sway angle, 512 steps a turn
    uint16_t shownFrame = 0xFFFF;  // graphic frame now in the tiles
};

const gfx::GfxData& graphic() { return gfx::staticGfxData[kGraphic]; }

void startFlame(Lantern& l) {
    l.anim = {&zudoAnimData[kFlame], 0, 0};
    l.anim.timer = drune::anims::duration(drune::anims::currentEntry(l.anim)) + 1;
}

// Tiles and palette are held only while the lantern is resumed.
void takeResources(Lantern& l) {
    const gfx::GfxData& g = graphic();
    l.tile = tiles::allocObjTiles(g.frameSize / 8, 2);
    l.bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    l.shownFrame = 0xFFFF;
}

void giveResources(Lantern& l) {
    if (l.tile < 0) return;
    tiles::freeObjTiles(l.tile);
    gfx::releaseObjPal(&gfx::palUsages[graphic().paletteId]);
    l.tile = -1;
}

const char* getName() { return "Lantern"; }

// param bits 0..8: the starting sway angle.
void create(Actor* actor, uint32_t param) {
    Lantern& l = systems::actors::startData<Lantern>(actor);
    actor->body.w = actor->body.h = kSize;
    actor->layer = kLayer;
    actor->flags = systems::actors::afShootable | afLit;
    l.phase = static_cast<uint16_t>(param & 511);
    startFlame(l);
    takeResources(l);
}

void destroy(Actor* actor) { giveResources(systems::actors::dataOf<Lantern>(actor)); }

void update(Actor* actor) {
    Lantern& l = systems::actors::dataOf<Lantern>(actor);
    l.phase = static_cast<uint16_t>((l.phase + kSwayStep) & 511);
    if ((actor->flags & afLit) && l.leader != ActorRef() && !l.leader.get()) actor->flags &= ~afLit;
    if (actor->flags & afLit) drune::anims::update(l.anim);
}

void draw(Actor* actor) {
    Lantern& l = systems::actors::dataOf<Lantern>(actor);
    const gfx::GfxData& g = graphic();
    const uint16_t frame = (actor->flags & afLit) ? drune::anims::frameNumber(drune::anims::currentEntry(l.anim)) : kDarkFrame;
    if (frame != l.shownFrame) {
        korri::utils::memcpy32(tiles::objTileMem(l.tile), gfx::frameWords(g, frame), g.frameSize);
        l.shownFrame = frame;
    }
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t sway = (sin_lut[l.phase] * 2) >> 12;  // two pixels either way
    const int32_t x = (actor->body.x >> 8) - camera.x + sway;
    const int32_t y = (actor->body.y >> 8) - camera.y;
    if (x < -kSize || x >= 320 || y < -kSize || y >= 180 || drune::objs::objNum <= 0) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = static_cast<uint32_t>(y) << 16 | (g.sizeCode >> 2 & 3u) << 14;
    e.attr1 = static_cast<uint32_t>(x) << 16 | (g.sizeCode & 3u) << 14;
    e.attr2 = static_cast<uint32_t>(l.tile) | kPriority2 | static_cast<uint32_t>(l.bank) << 16;
}

void suspend(Actor* actor) { giveResources(systems::actors::dataOf<Lantern>(actor)); }
void resume(Actor* actor) { takeResources(systems::actors::dataOf<Lantern>(actor)); }

}  // namespace

constexpr ActorImpl LanternImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

void hangFrom(Actor* lantern, Actor* leader) { systems::actors::dataOf<Lantern>(lantern).leader = ActorRef(leader); }

bool isLit(Actor* lantern) { return lantern->flags & afLit; }

}  // namespace actors::example
