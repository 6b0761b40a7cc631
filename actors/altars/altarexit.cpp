/*
 * Runs the single-player and the two-player altar exit on one shared picture, which holds sprite
 * tiles and a use of the items' object palette. Creating or resuming an exit takes both, and
 * suspending or destroying it gives them back. Until an item has been taken, update and draw do
 * nothing. After that, update chooses which item to show, advances its animation and tests the
 * touch, while draw copies a new frame into the tiles only when the frame number has changed.
 */
#include "actors/altars/altarexit.h"

#include "actors/multiplayer/maltars.h"
#include "actors/prop.h"
#include "actors/shard/sprites.h"
#include "drune/anims.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/altars.h"
#include "systems/multiplayer.h"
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

// Body positions are in 1/256 pixel, while body widths and heights are whole pixels, so the two
// need this factor before they can be added.
constexpr int32_t kPx = 256;
constexpr uint8_t kLayer = 150;
constexpr int kTiles = 16;
// The exit shows the item of its path turning (the player's items sheet):
// the blaster, the shield generator, the jetpack for paths 0, 1, 2.
constexpr uint16_t kPathAnims[3] = {gfx::animAltarExitGun, gfx::animAltarExitShield, gfx::animAltarExitJetpack};

// What both exits show: the item turning in its tiles.
struct ExitPicture {
    // -1 differs from paths 0 to 2, so the first of them to be shown starts its animation.
    int64_t shownPath = -1;
    drune::anims::AnimState anim = {};
    OBJ_ATTR obj = {};
    // -1 means that nothing is held; give() and drawPicture() both rely on it.
    int32_t tile = -1;
    int32_t shownFrame = -1;
};

struct AltarExit : ExitPicture {
    static constexpr const ActorImpl* kind = &AltarExitImpl;
    al::ExitProc exit = nullptr;  // the entity's procedure: the level point to save at, or 0
};

struct MAltarExit : ExitPicture {
    static constexpr const ActorImpl* kind = &MAltarExitImpl;
    void (*proc)() = nullptr;  // the entity's procedure: kept, never run
};

const gfx::GfxData& graphic() { return gfx::staticGfxData[gfx::gfxPlayerItems]; }
gfx::PalUsage* usage() { return &gfx::palUsages[graphic().paletteId]; }

void take(ExitPicture& e) {
    e.tile = tiles::allocObjTiles(kTiles, 4);
    const int bank = gfx::acquireObjPal(usage(), gfx::paletteColours(graphic()), gfx::colourCountOf(graphic()));
    e.obj = {sprites::attr0For(sprites::k32x32, 0), sprites::attr1For(sprites::k32x32, 0),
             sprites::attr2For(e.tile, 2, bank), 0};
    // Newly allocated tiles hold no frame of the item, so the next draw must copy one even if the
    // animation still stands on the frame drawn before a suspend.
    e.shownFrame = -1;
}

void give(ExitPicture& e) {
    // Destroying an exit that is already suspended comes here a second time; without this test the
    // palette use would be released twice.
    if (e.tile < 0) return;
    tiles::freeObjTiles(e.tile);
    gfx::releaseObjPal(usage());
    e.tile = -1;
}

const char* getName() { return "AltarExit"; }

// Turns the entity's point into the top left corner of a 16 x 16 body. For a point at y 200 the
// body spans 168 to 184, so its bottom is 16 px above the point.
void placeBody(Actor* actor) {
    actor->body.x -= 8 * kPx;
    actor->body.y -= 32 * kPx;
    actor->body.w = actor->body.h = 16;
    actor->layer = kLayer;
}

void create(Actor* actor, uint32_t) {
    AltarExit& e = startData<AltarExit>(actor);
    // Without spawn info the procedure stays null, and exitAltar is handed that null.
    if (const auto* info = systems::spawners::spawnInfoOf(actor)) e.exit = info->procAs<al::ExitProc>();
    placeBody(actor);
    take(e);
}

void destroy(Actor* actor) { give(dataOf<AltarExit>(actor)); }

bool overlapsPlayer(const Actor* actor) { return prop::overlapsExactly(actor->body, systems::player::state.body); }

// The item of a path turning; path 3 (none) leaves it as it is.
void show(ExitPicture& e, int64_t path) {
    if (path != 3 && path != e.shownPath) {
        // Remembering the path keeps the animation from being restarted, and so held at its
        // beginning, on every update.
        e.shownPath = path;
        // A path outside 0 to 2 takes animation 0 instead of reading outside kPathAnims.
        drune::anims::restart(e.anim, &zudoAnimData[path >= 0 && path < 3 ? kPathAnims[path] : 0]);
    }
    if (e.anim.anim) drune::anims::update(e.anim);
}

void update(Actor* actor) {
    if (!al::itemTaken) return;
    AltarExit& e = dataOf<AltarExit>(actor);
    const al::Altar* current = al::current();
    // The current altar decides the item; the player's state is consulted only when there is none.
    const int64_t path = current ? current->kind : getQuestPathByPlayerState();
    show(e, path);
    if (overlapsPlayer(actor)) al::exitAltar(e.exit);
}

void drawPicture(const Actor* actor, ExitPicture& e) {
    // No animation is set until show() has been given a path, so a draw that comes earlier has
    // nothing to put.
    if (e.tile < 0 || !e.anim.anim) return;
    const gfx::GfxData& g = graphic();
    const int32_t frame = drune::anims::frameNumber(drune::anims::currentEntry(e.anim));
    // A frame number past the graphic's end is not copied, and the tiles keep their former
    // picture.
    if (frame != e.shownFrame && frame < g.frameCount) {
        korri::utils::memcpy32(tiles::objTileMem(e.tile), gfx::frameWords(g, frame), g.frameSize);
        e.shownFrame = frame;
    }
    const auto& camera = drune::systems::camera::cameraOffset;
    // The 32 px sprite is centred over the 16 px body across, and shares its bottom edge: body y
    // to y + 16, sprite y - 16 to y + 16.
    const int32_t x = (actor->body.x >> 8) - 8 - camera.x;
    const int32_t y = (actor->body.y >> 8) - 16 - camera.y;
    if (x < -32 || x > 319 || y < -32 || y > 179) return;
    sprites::put(sprites::k32x32, x, y, e.tile, 2, gfx::palBank(*usage()));
}

void draw(Actor* actor) {
    if (al::itemTaken) drawPicture(actor, dataOf<AltarExit>(actor));
}

void suspend(Actor* actor) { give(dataOf<AltarExit>(actor)); }
void resume(Actor* actor) { take(dataOf<AltarExit>(actor)); }

// ---- the two-player exit

namespace mal = ::actors::multiplayer::maltars;
namespace mps = systems::multiplayer;

const char* mGetName() { return "MAltarExit"; }

void mCreate(Actor* actor, uint32_t) {
    MAltarExit& e = startData<MAltarExit>(actor);
    if (const auto* info = systems::spawners::spawnInfoOf(actor)) e.proc = info->procAs<void (*)()>();
    placeBody(actor);
    take(e);
}

int64_t centreX(const drune::types::Body& b) { return (int64_t{b.x} + b.w * kPx / 2) >> 8; }
int64_t centreY(const drune::types::Body& b) { return (int64_t{b.y} + b.h * kPx / 2) >> 8; }

// The nearest player (by the squared distance between centres) whose item
// is taken, -1 none.
int nearestTaker(const Actor* actor) {
    int best = -1;
    int64_t bestDistance = 0;
    for (int p = 0; p < 2; ++p) {
        if (!(mal::itemsTaken >> p & 1)) continue;
        const drune::types::Body b = mps::mplayerBody(p);
        const int64_t dx = centreX(b) - centreX(actor->body), dy = centreY(b) - centreY(actor->body);
        const int64_t d = dx * dx + dy * dy;
        // The strict comparison gives a tie to player 0.
        if (best < 0 || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

// The item a player misses by its ability set: 1 no gun, 2 no jet, 3 no shield.
int64_t missingItem(int p) {
    switch (::actors::multiplayer::mplayer::mplayer_getState(::actors::multiplayer::mplayer::mplayers[p & 1])) {
        case 1: return mal::ikGun;
        case 2: return mal::ikJet;
        case 3: return mal::ikShield;
        // show() takes 3 as no item and leaves the picture as it is.
        default: return 3;
    }
}

void mUpdate(Actor* actor) {
    if (mal::itemsTaken == 0) return;
    MAltarExit& e = dataOf<MAltarExit>(actor);
    const int p = nearestTaker(actor);
    if (p < 0) return;
    const mal::MAltar* current = mal::current();
    show(e, current ? current->items[0] : missingItem(p));
    // Only the nearest taker is tested, so the other player's touch does nothing on this update.
    if (!prop::overlapsExactly(actor->body, mps::mplayerBody(p))) return;
    auto& player = ::actors::multiplayer::mplayer::mplayers[p];
    mal::exitMAltar(player);
    // Both come back either side of the exit, standing on its floor (the
    // entity's point; a checkpoint's point is 16 px above the feet), facing
    // as the player faced.
    const int32_t cx = static_cast<int32_t>(centreX(actor->body)), point = static_cast<int32_t>(centreY(actor->body)) + 8;
    ::actors::multiplayer::mplayer::saveMCheckpointData(drune::types::Vec2i{cx - 8, point},
                                                        drune::types::Vec2i{cx + 8, point}, player.hflip ? -1 : 1, -1);
}

void mDraw(Actor* actor) {
    if (mal::itemsTaken != 0) drawPicture(actor, dataOf<MAltarExit>(actor));
}

// Also serves as suspend: it frees only the tiles and the palette use, and the animation in the
// actor's data carries on after mResume.
void mDestroy(Actor* actor) { give(dataOf<MAltarExit>(actor)); }
void mResume(Actor* actor) { take(dataOf<MAltarExit>(actor)); }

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

constexpr ActorImpl MAltarExitImpl = {
    .getName = mGetName,
    .create = mCreate,
    .destroy = mDestroy,
    .update = mUpdate,
    .draw = mDraw,
    .suspend = mDestroy,
    .resume = mResume,
};

}  // namespace actors::altars
