#include "actors/altars/altarexit.h"

#include "actors/shard/sprites.h"
#include "drune/anims.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/altars.h"
#include "systems/player.h"
#include "systems/spawners.h"

namespace actors::altars {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace sprites = ::actors::shard::sprites;
namespace al = systems::altars;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::dataOf;
using systems::actors::startData;

constexpr int32_t kPx = 256;
constexpr uint8_t kLayer = 150;
constexpr int kTiles = 16;
// The exit shows the item of its path turning (the player's items sheet):
// the blaster, the shield generator, the jetpack for paths 0, 1, 2.
constexpr uint16_t kPathAnims[3] = {gfx::animAltarExitGun, gfx::animAltarExitShield, gfx::animAltarExitJetpack};

struct AltarExit {
    static constexpr const ActorImpl* kind = &AltarExitImpl;
    al::ExitProc exit = nullptr;  // the entity's procedure: the level point to save at, or 0
    int64_t shownPath = -1;
    drune::anims::AnimState anim = {};
    OBJ_ATTR obj = {};
    int32_t tile = -1;
    int32_t shownFrame = -1;
};

const gfx::GfxData& graphic() { return gfx::staticGfxData[gfx::gfxPlayerItems]; }
gfx::PalUsage* usage() { return &gfx::palUsages[graphic().paletteId]; }

void take(AltarExit& e) {
    e.tile = tiles::allocObjTiles(kTiles, 4);
    const int bank = gfx::acquireObjPal(usage(), gfx::paletteColours(graphic()), gfx::colourCountOf(graphic()));
    e.obj = {sprites::attr0For(sprites::k32x32, 0), sprites::attr1For(sprites::k32x32, 0),
             sprites::attr2For(e.tile, 2, bank), 0};
    e.shownFrame = -1;
}

void give(AltarExit& e) {
    if (e.tile < 0) return;
    tiles::freeObjTiles(e.tile);
    gfx::releaseObjPal(usage());
    e.tile = -1;
}

const char* getName() { return "AltarExit"; }

void create(Actor* actor, uint32_t) {
    AltarExit& e = startData<AltarExit>(actor);
    if (const auto* info = systems::spawners::spawnInfoOf(actor)) e.exit = info->procAs<al::ExitProc>();
    actor->body.x -= 8 * kPx;
    actor->body.y -= 32 * kPx;
    actor->body.w = actor->body.h = 16;
    actor->layer = kLayer;
    take(e);
}

void destroy(Actor* actor) { give(dataOf<AltarExit>(actor)); }

bool overlapsPlayer(const Actor* actor) {
    const auto& a = actor->body;
    const auto& b = systems::player::state.body;
    const int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
    return ax < bx + int64_t{b.w} * kPx && bx < ax + int64_t{a.w} * kPx && ay < by + int64_t{b.h} * kPx &&
           by < ay + int64_t{a.h} * kPx;
}

void update(Actor* actor) {
    if (!al::itemTaken) return;
    AltarExit& e = dataOf<AltarExit>(actor);
    const al::Altar* current = al::current();
    const int64_t path = current ? current->kind : getQuestPathByPlayerState();
    if (path != 3 && path != e.shownPath) {
        e.shownPath = path;
        drune::anims::restart(e.anim, &zudoAnimData[path >= 0 && path < 3 ? kPathAnims[path] : 0]);
    }
    if (e.anim.anim) drune::anims::update(e.anim);
    if (overlapsPlayer(actor)) al::exitAltar(e.exit);
}

void draw(Actor* actor) {
    if (!al::itemTaken) return;
    AltarExit& e = dataOf<AltarExit>(actor);
    if (e.tile < 0 || !e.anim.anim) return;
    const gfx::GfxData& g = graphic();
    const int32_t frame = drune::anims::frameNumber(drune::anims::currentEntry(e.anim));
    if (frame != e.shownFrame && frame < g.frameCount) {
        korri::utils::memcpy32(tiles::objTileMem(e.tile), gfx::frameWords(g, frame), g.frameSize);
        e.shownFrame = frame;
    }
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (actor->body.x >> 8) - 8 - camera.x;
    const int32_t y = (actor->body.y >> 8) - 16 - camera.y;
    if (x < -32 || x > 319 || y < -32 || y > 179) return;
    sprites::put(sprites::k32x32, x, y, e.tile, 2, gfx::palBank(*usage()));
}

void suspend(Actor* actor) { give(dataOf<AltarExit>(actor)); }
void resume(Actor* actor) { take(dataOf<AltarExit>(actor)); }

}  // namespace

constexpr ActorImpl AltarExitImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

}  // namespace actors::altars
