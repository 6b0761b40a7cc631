/*
 * Keeps a two-cell piece of ground solid while its actor lives, and breaks up the actors in play
 * when forceCrumble is set. They draw with the tiles named in state.baseObj, which takeShared and
 * dropShared count through create, destroy, suspend and resume. create saves the kinds of the
 * cells it covers; destroy writes them back and throws chunks if the flag is up. The flag stays up
 * until the last holder lets go, so each actor's own update gets to see it.
 */
#include "actors/mech/dryground.h"

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace actors::dryground {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
using drune::types::Vec2f;
using systems::actors::dataOf;

constexpr uint16_t dryGroundBaseGfx[] = {gfx::gfxDryGround, gfx::gfxDryGroundRed, gfx::gfxDryGroundPale};
constexpr uint16_t dryGroundDebrisGfx[] = {gfx::gfxDryGroundChunks, gfx::gfxDryGroundChunksRed,
                                           gfx::gfxDryGroundChunksPale};
constexpr uint32_t kVariants = 3;
constexpr uint8_t kLayer = 50;
constexpr world::CellKind kSolid = 1;
constexpr int kAlignShift = 5;  // the 32 tiles of one frame

enum Mode : uint8_t { kColumn = 0, kHighChunks = 1, kStays = 2 };

struct DryGround {
    static constexpr const ActorImpl* kind = &DryGroundImpl;

    int32_t velX = 0;
    int32_t velY = 0;
    prop::SpriteWords words{};
    // The kinds of the two cells before create made them solid.
    uint8_t saved[2] = {};
    uint8_t mode = kColumn;
    uint64_t variant = 0;
};

uint32_t variantOf(uint32_t param) { return param >> 6 & 15; }

// Only the first holder takes graphics, and its variant picks the picture for all until the count
// is back at 0.
void takeShared(uint64_t variant) {
    if (state.count++ > 0) return;
    state.baseObjGfx = dryGroundBaseGfx[variant];
    state.baseObj = prop::spriteWords(gfx::gfxDryGround, 2);  // 32 x 32 sprites of the 32 x 64 picture
    state.baseObj.attr0 = 0;                                     // square
    state.baseObj.attr1 = prop::sizeBits(2);                     // 32 x 32
    prop::takeGraphics(state.baseObj, state.baseObjGfx, kAlignShift);
    prop::copyFrame(state.baseObj, state.baseObjGfx, 0);
}

// The flag falls together with the last share, so destroy has to read it before calling this.
void dropShared() {
    if (--state.count > 0) return;
    prop::giveGraphics(state.baseObj, state.baseObjGfx);
    state.count = 0;
    state.forceCrumble = 0;
}

int64_t cellX(const Actor* a, int c) { return (a->body.x >> 12) + c; }
int64_t cellY(const Actor* a) { return a->body.y >> 12; }

const char* getName() { return "DryGround"; }

bool canSpawn(const systems::levels::SpawnInfo* info) {
    const uint32_t variant = variantOf(info->spawnParam);
    if (variant >= kVariants) {
        korri::logf("Dry ground at (%lld, %lld) has variant %u; dry ground comes in variants 0 to 2. It is not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), variant);
        return false;
    }
    return prop::canSpawnByGuard(info);
}

void create(Actor* actor, uint32_t param) {
    DryGround& d = actorsys::startData<DryGround>(actor);
    d.variant = variantOf(param);
    // canSpawn refuses these variants already; the test is repeated for an actor made without
    // asking it.
    if (d.variant >= kVariants) {
        korri::logf("Dry ground of variant %u made; it is removed.", static_cast<unsigned>(d.variant));
        // destroy knows a refused actor by this mark and returns before giving back a share and
        // cells that were not taken. A mode from the parameter is at most 15, so it cannot be
        // mistaken for the mark.
        d.mode = 0xFF;
        actorsys::destroyActor(actor);
        return;
    }
    d.mode = static_cast<uint8_t>(param >> 2 & 15);
    takeShared(d.variant);
    // The spawn point is the middle of the 32 x 64 body.
    actor->body.x -= 16 * 256;
    actor->body.y -= 32 * 256;
    actor->body.w = 32;
    actor->body.h = 64;
    actor->layer = kLayer;
    d.words = state.baseObj;  // the flip is the dry ground's own; tile and bank are the shared ones'
    if (param & 1) d.words.attr1 |= prop::kHFlip;
    for (int c = 0; c < 2; ++c) {
        d.saved[c] = world::cellAt(cellX(actor, c), cellY(actor));
        world::cellRef(cellX(actor, c), cellY(actor)) = kSolid;
    }
    if (d.mode == kStays) actor->flags |= actorsys::afNeverDespawn;
}

void destroy(Actor* actor) {
    DryGround& d = dataOf<DryGround>(actor);
    if (d.mode == 0xFF) return;  // refused at create
    // Read before dropShared, which clears the flag for the last holder; read later, that one
    // would go without chunks.
    const bool crumbling = state.forceCrumble != 0;
    // The spawner is found by the address of its actor field. It is disabled however the actor
    // ends, crumbled or not.
    if (d.mode == kStays)
        for (int64_t i = 0; i < systems::spawners::spawnerCount(); ++i)
            if (actor->backRef == &systems::spawners::spawners[i].actor) systems::spawners::spawners[i].disabledCount = 1;
    dropShared();
    for (int c = 0; c < 2; ++c) {
        world::cellRef(cellX(actor, c), cellY(actor)) = d.saved[c];
        // A cell that was solid before throws nothing. An open one throws two chunks, from 10 and
        // 28 pixels below the top, so there are at most four.
        if (!crumbling || (world::cellFlags[d.saved[c]] & world::cfSolid)) continue;
        const int32_t x = actor->body.x + (16 * c + 8) * 256;
        for (int32_t dy : {10, 28}) {
            // In 1/256 pixel: sideways -768 to 768, vertically -768 to 256, or -1536 to -512 when
            // the chunks fly high.
            const int32_t vx = korri::utils::randomBelow(1537) - 768;
            int32_t vy = korri::utils::randomBelow(1025) - 768;
            if (d.mode == kHighChunks) vy -= 768;
            systems::debris::createDryGroundDebris(dryGroundDebrisGfx[d.variant], {x, actor->body.y + dy * 256}, {vx, vy});
        }
    }
}

void update(Actor* actor) {
    Vec2f pos = {actor->body.x, actor->body.y};
    world::moveToCorrectUniverse(pos, {systems::player::state.body.x, systems::player::state.body.y});
    actor->body.x = pos.x;
    actor->body.y = pos.y;
    if (state.forceCrumble) actorsys::destroyActor(actor);
}

void draw(Actor* actor) {
    const DryGround& d = dataOf<DryGround>(actor);
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t x = static_cast<int32_t>((actor->body.x >> 8) - cam.x);
    const int32_t y = static_cast<int32_t>((actor->body.y >> 8) - cam.y);
    // A column is drawn 112 pixels tall although its body stays 64. Below the top sprite, picture
    // rows 16-47 are repeated at 16, 48 and 80.
    const int32_t h = d.mode == kHighChunks || d.mode == kStays ? 64 : 112;
    if (x + 32 < 0 || y + h < 0 || x > 319) return;
    prop::SpriteWords w = state.baseObj;
    // Tile and bank are read from the shared words at each draw, since a suspend and resume may
    // have changed them. The actor's own words are not renewed then, so only their flip is used.
    w.attr1 |= d.words.attr1 & prop::kHFlip;
    const int tile = prop::tileOf(w);
    prop::SpriteWords middle = w;
    // The picture is 4 tiles wide, so 8 tiles further is two tile rows, or 16 pixels, down.
    prop::setTile(middle, tile + 8);  // rows 16-47
    if (h == 64) {
        // Two sprites are drawn or none, so a block never shows only half of itself for want of
        // objects.
        if (y > 179 || drune::objs::objNum < 2) return;
        prop::SpriteWords lower = w;
        prop::setTile(lower, tile + 16);  // rows 32-63
        prop::putSprite(w, x, y);
        prop::putSprite(lower, x, y + 32);
        return;
    }
    if (y <= 179 && drune::objs::objNum >= 2) {
        prop::putSprite(w, x, y);
        prop::putSprite(middle, x, y + 16);
    }
    // The lower pair has its own screen test: at y = 140 it would start at 188 and is left out
    // while the upper pair shows.
    if (y + 48 <= 179 && y + 48 + 64 >= 0 && drune::objs::objNum >= 2) {
        prop::putSprite(middle, x, y + 48);
        prop::putSprite(middle, x, y + 80);
    }
}

void suspend(Actor*) { dropShared(); }
// The variant matters only if this is the first holder to come back.
void resume(Actor* actor) { takeShared(dataOf<DryGround>(actor).variant); }

}  // namespace

constexpr ActorImpl DryGroundImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .canSpawn = canSpawn,
};

void moduleInit() { state = {}; }
WENDLE_MODULE(534, actors_dryground, moduleInit)
WENDLE_MODULE_STATE(actors_dryground, state)

}  // namespace actors::dryground
