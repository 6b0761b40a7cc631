// Level shards: the small shard (entity kind 38, worth 1) and the big shard
// (entity kind 214, worth 5), bobbing where the level puts them until the
// player touches them. A taken shard stays gone while the player stays on
// the planet.
#include <cstring>

#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "actors/shard/shard_internal.h"
#include "actors/shard/sprites.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"

namespace actors::shard {

namespace detail {

// Corners are 24.8 and sizes are whole pixels, so the sizes are scaled by 256 first, in 64 bits so
// that the sums can't overflow. Touching edges don't count: a body at x 0 with width 15 ends at
// 3840, and one that starts at 3840 misses it.
bool bodiesOverlap(const Body& a, const Body& b) {
    const int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
    return ax < bx + int64_t{b.w} * 256 && bx < ax + int64_t{a.w} * 256 && ay < by + int64_t{b.h} * 256 &&
           by < ay + int64_t{a.h} * 256;
}

int collectingPlayer(const Body& body) {
    if (!systems::world::isMultiplayerMode()) return bodiesOverlap(body, systems::player::state.body) ? 0 : -1;
    for (int p = 0; p < 2; ++p)
        if (bodiesOverlap(body, systems::multiplayer::mplayerBody(p)))
            return systems::multiplayer::mplayerId(p) == -1 ? -1 : p;
    return -1;
}

Target nearestPlayer(Vec2i centre) {
    if (!systems::world::isMultiplayerMode()) return {0, systems::player::state.center};
    // The bodies are 24.8, so they go through bodyCentre to get pixels, the unit of `centre`.
    const Vec2i a = bodyCentre(systems::multiplayer::mplayerBody(0));
    const Vec2i b = bodyCentre(systems::multiplayer::mplayerBody(1));
    return distanceSquared(centre, b) < distanceSquared(centre, a) ? Target{1, b} : Target{0, a};
}

int shardBank() { return shardPaletteBank(); }

}  // namespace detail

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using namespace detail;
using systems::actors::dataOf;
using systems::actors::startData;

constexpr int32_t kPx = 256;
constexpr int64_t kCounterFrames = 80;
constexpr int64_t kFlashFrames = 10;
constexpr uint32_t kPriority = 2;
constexpr int kBigTiles = 4;
// Goes to playSound where the small shard passes a pitch; 341 is a third of 1024, the middle of
// the small shard's pitches.
constexpr int32_t kBigShardRate = 341;

// Bits 2..6 of a shard entity's parameter: the ability sets it exists in.
bool existsInAbilitySet(uint32_t param) { return (param >> (2 + player_getState())) & 1; }

bool guardAllows(const SpawnInfo* info) {
    return !info->spawnProc || info->procAs<systems::levels::SpawnGuard>()();
}

// The phase is added to the shared theta, and bits 7 to 15 of the sum choose one of 512 sine
// entries, so 65536 units make one full swing. The unsigned sum may wrap, and a negative phase
// still lands inside the table.
int64_t bobOf(int64_t phase) { return sin_lut[((theta + static_cast<uint64_t>(phase)) >> 7) & 511] >> 10; }

// Each of the 16 frames stays for 4 updates, so a full turn takes 64. The mask wraps frame 15 back
// to 0.
void animate(int64_t& timer, int64_t& frame) {
    if (--timer <= 0) {
        timer = 4;
        frame = (frame + 1) & 15;
    }
}

// The shard is taken: its entity stays used up, the balance grows.
void take(Actor* actor, int64_t index, int64_t bob, int64_t value, int player) {
    if (index >= 0) {
        setShardIndexCollected(index);
        // The two-player checkpoint copy is marked too, so that loading it doesn't bring the taken
        // shard back. setShardIndexCollected tests the range itself; this direct write has to do
        // it here.
        if (index < kShardMemoryBits) savedata::setBit(storedShardsCollected, static_cast<unsigned>(index));
    }
    // The centre is read before destroyActor ends the actor's data; bob arrives by value for the
    // same reason.
    const Vec2i c = bodyCentre(actor->body);
    systems::actors::destroyActor(actor);
    createSparkle(c.x, static_cast<int32_t>(c.y + bob));
    collectShard(value, kCounterFrames);
    accolades::incShardsStat(player, value);
}

const gfx::GfxData& graphic(uint16_t id) { return gfx::staticGfxData[id]; }
gfx::PalUsage* usageOf(uint16_t id) { return &gfx::palUsages[graphic(id).paletteId]; }
int acquire(uint16_t id) {
    const gfx::GfxData& g = graphic(id);
    return gfx::acquireObjPal(usageOf(id), gfx::paletteColours(g), gfx::colourCountOf(g));
}

// ---------------------------------------------------------------- small

struct Shard {
    static constexpr const ActorImpl* kind = &ShardImpl;
    int64_t index = -1;  // shard index, -1 when no spawner made it
    int64_t bobPhase = 0;
    int64_t bob = 0;     // pixels, moves only the sprite
    int64_t frameTimer = 4;
    int64_t frame = 0;
    OBJ_ATTR obj = {};
    // Updates left of the white flash. While the shard is running, a value above 0 also means that
    // it holds the white palette, which releaseFlash relies on.
    int64_t flashTimer = 0;
};

int shardDrawBank(const Shard& s) { return s.flashTimer > 0 ? gfx::palBank(*usageOf(gfx::gfxShardFlash)) : shardBank(); }

const char* shardName() { return "Shard"; }

void shardCreate(Actor* actor, uint32_t) {
    Shard& s = startData<Shard>(actor);
    actor->body.x -= 8 * kPx;
    actor->body.y -= 8 * kPx;
    actor->body.w = actor->body.h = 15;
    s.frame = ((actor->body.x - 2048) >> 4) & 15;
    // A phase taken from the position makes neighbours bob out of step: 16 pixels to the right is
    // 4096 in 24.8, doubled to 8192, an eighth of a swing.
    s.bobPhase = int64_t{actor->body.y} + 2 * int64_t{actor->body.x};
    // A shard without a spawn record keeps index -1, so taking it marks nothing.
    if (const SpawnInfo* info = systems::spawners::spawnInfoOf(actor)) s.index = getShardIndex(info);
    s.obj = {sprites::attr0For(sprites::k8x8, 0), sprites::attr1For(sprites::k8x8, 0),
             sprites::attr2For(shardTid, kPriority, shardBank()), 0};
}

// The timer is left as it is: shardUpdate clears it afterwards, while shardSuspend keeps it for
// shardResume to read.
void releaseFlash(Shard& s) {
    if (s.flashTimer > 0) gfx::releaseObjPal(usageOf(gfx::gfxShardFlash));
}

void shardDestroy(Actor* actor) { releaseFlash(dataOf<Shard>(actor)); }

void shardUpdate(Actor* actor) {
    Shard& s = dataOf<Shard>(actor);
    animate(s.frameTimer, s.frame);
    const int player = collectingPlayer(actor->body);
    if (player >= 0) {
        releaseFlash(s);
        // Cleared before take destroys the actor, or shardDestroy would see a running flash and
        // release the palette a second time.
        s.flashTimer = 0;
        take(actor, s.index, s.bob, 1, player);
        playShardSound();
        return;
    }
    s.bob = bobOf(s.bobPhase);
    if (s.flashTimer > 0 && --s.flashTimer == 0) gfx::releaseObjPal(usageOf(gfx::gfxShardFlash));
}

void shardDraw(Actor* actor) {
    Shard& s = dataOf<Shard>(actor);
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (actor->body.x >> 8) - camera.x;
    const int32_t y = (actor->body.y >> 8) - camera.y;
    // Only the drawn height bobs; the body that players touch stays still. The 4 roughly centres
    // the 8 pixel sprite in the 15 pixel body.
    const int32_t sy = static_cast<int32_t>(y + s.bob + 4);
    // The sprite stands 4 pixels right of x, so these limits let its left edge run from -8 to 319;
    // sy already includes its offset.
    if (x < -12 || x > 315 || sy < -8 || sy > 179) return;
    // Frames lie one tile apart from shardTid on, so animating changes only the tile number and
    // the small shards need no tiles of their own.
    sprites::put(sprites::k8x8, x + 4, sy, shardTid + static_cast<int32_t>(s.frame), kPriority, shardDrawBank(s));
}

void shardSuspend(Actor* actor) { releaseFlash(dataOf<Shard>(actor)); }
void shardResume(Actor* actor) {
    if (dataOf<Shard>(actor).flashTimer > 0) acquire(gfx::gfxShardFlash);
}

bool shardCanSpawn(const SpawnInfo* info) {
    if (isShardIndexCollected(getShardIndex(info))) return false;
    if (!guardAllows(info)) return false;
    return existsInAbilitySet(info->spawnParam);
}

// ---------------------------------------------------------------- big

struct BigShard {
    static constexpr const ActorImpl* kind = &BigShardImpl;
    int64_t index = -1;
    int64_t bobPhase = 0;
    int64_t bob = 0;
    int64_t frameTimer = 4;
    int64_t frame = 0;
    OBJ_ATTR obj = {};
    int32_t tile = -1;  // 4 tiles of its own while resumed
    // The frame that the tiles now hold; -1 makes the next bigDraw copy one.
    int32_t shownFrame = -1;
};

// Newly allocated tiles hold no picture of this shard yet, hence the reset of shownFrame. Both
// create and resume come here, and bigGive undoes it.
void bigTake(BigShard& b) {
    b.tile = tiles::allocObjTiles(kBigTiles, 2);
    const int bank = acquire(gfx::gfxBigShard);
    b.obj = {sprites::attr0For(sprites::k16x16, 0), sprites::attr1For(sprites::k16x16, 0),
             sprites::attr2For(b.tile, kPriority, bank), 0};
    b.shownFrame = -1;
}

void bigGive(BigShard& b) {
    if (b.tile < 0) return;
    tiles::freeObjTiles(b.tile);
    gfx::releaseObjPal(usageOf(gfx::gfxBigShard));
    // Marks the tiles and palette as given back, so a destroy that follows a suspend gives nothing
    // back twice.
    b.tile = -1;
}

const char* bigName() { return "BigShard"; }

void bigCreate(Actor* actor, uint32_t) {
    BigShard& b = startData<BigShard>(actor);
    // Half of the 20 pixel body, which puts its centre on the spawn point.
    actor->body.x -= 10 * kPx;
    actor->body.y -= 10 * kPx;
    actor->body.w = actor->body.h = 20;
    b.frame = (actor->body.x >> 4) & 15;
    b.bobPhase = int64_t{actor->body.y} + 2 * int64_t{actor->body.x};
    if (const SpawnInfo* info = systems::spawners::spawnInfoOf(actor)) b.index = getShardIndex(info);
    bigTake(b);
}

void bigDestroy(Actor* actor) { bigGive(dataOf<BigShard>(actor)); }

void bigUpdate(Actor* actor) {
    BigShard& b = dataOf<BigShard>(actor);
    animate(b.frameTimer, b.frame);
    const int player = collectingPlayer(actor->body);
    if (player >= 0) {
        take(actor, b.index, b.bob, 5, player);
        drune::audio::playSound(kShardSounds[korri::utils::randomBelow(3)], kBigShardRate, 256, 128);
        return;
    }
    b.bob = bobOf(b.bobPhase);
}

void bigDraw(Actor* actor) {
    BigShard& b = dataOf<BigShard>(actor);
    if (b.tile < 0) return;
    const gfx::GfxData& g = graphic(gfx::gfxBigShard);
    // The picture is copied only when the frame changes, about once in four updates, because this
    // kind animates by rewriting its own tiles.
    if (b.frame != b.shownFrame) {
        korri::utils::memcpy32(tiles::objTileMem(b.tile), gfx::frameWords(g, static_cast<size_t>(b.frame)), g.frameSize);
        b.shownFrame = static_cast<int32_t>(b.frame);
    }
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (actor->body.x >> 8) - camera.x;
    const int32_t y = static_cast<int32_t>((actor->body.y >> 8) - camera.y + b.bob);
    // The 16 pixel sprite stands 2 pixels inside the body, so its left edge runs from -16 to 319
    // and its top from -16 to 179.
    if (x < -18 || x > 317 || y < -18 || y > 177) return;
    sprites::put(sprites::k16x16, x + 2, y + 2, b.tile, kPriority, gfx::palBank(*usageOf(gfx::gfxBigShard)));
}

void bigSuspend(Actor* actor) { bigGive(dataOf<BigShard>(actor)); }
void bigResume(Actor* actor) { bigTake(dataOf<BigShard>(actor)); }

// Unlike the small shard, this kind ignores the ability-set bits of the parameter.
bool bigCanSpawn(const SpawnInfo* info) {
    if (isShardIndexCollected(getShardIndex(info))) return false;
    return guardAllows(info);
}

}  // namespace

constexpr ActorImpl ShardImpl = {
    .getName = shardName,
    .create = shardCreate,
    .destroy = shardDestroy,
    .update = shardUpdate,
    .draw = shardDraw,
    .suspend = shardSuspend,
    .resume = shardResume,
    .canSpawn = shardCanSpawn,
};

constexpr ActorImpl BigShardImpl = {
    .getName = bigName,
    .create = bigCreate,
    .destroy = bigDestroy,
    .update = bigUpdate,
    .draw = bigDraw,
    .suspend = bigSuspend,
    .resume = bigResume,
    .canSpawn = bigCanSpawn,
};

void flashWhite(Actor* actor) {
    if (!actor || actor->impl != &ShardImpl) return;
    Shard& s = dataOf<Shard>(actor);
    // A call during a flash only restarts the count: with 3 updates left it goes back to 10 and
    // takes no second hold, since the end of the flash releases just one.
    if (s.flashTimer <= 0) acquire(gfx::gfxShardFlash);
    s.flashTimer = kFlashFrames;
}

}  // namespace actors::shard
