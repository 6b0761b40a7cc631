/*
 * Spawners release piles that slide out in a fixed direction, then fall, ride conveyors and lean
 * with the ground until their time or health runs out. The shared count ties the two actors
 * together: creating a pile raises it, destroying one lowers it, and a spawner at the limit makes
 * nothing. spawnerUpdate first creates a pile with its defaults and then sets mode, direction,
 * timer and priority, so pileUpdate begins with the emerging step. The tilt from getTilt selects
 * both the animation and the vertical drawing offset.
 */
#include "actors/junkpile.h"

#include <algorithm>

#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/utils.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/world.h"

namespace actors::junkpile {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxJunkpile;
constexpr int kAlignShift = 4;
constexpr uint8_t kPileLayer = 90, kSpawnerLayer = 50;
constexpr uint32_t kPileFlags = actorsys::afShootable | actorsys::afSlashable | actorsys::afPreciseRideEdges |
                                actorsys::afCarriable | actorsys::afObstructive | actorsys::afPushedByBlocks;
constexpr int64_t kEmergeFrames = 30, kLife = 1200;
constexpr int64_t kHealth = 12;
constexpr int32_t kGravity = 51, kDrag = 64, kAirborne = 257;
constexpr uint16_t kSfxBurst = 101;

// Up, right, down and left, at one pixel per update.
constexpr Vec2i dir2vec[4] = {{0, -256}, {256, 0}, {0, 256}, {-256, 0}};
// Indexed by tilt, like junkpileOfsY: 0 to 6 are ground tilts with 3 as level, and 7 is airborne.
constexpr uint16_t junkpileAnims[8] = {811, 810, 809, 808, 807, 806, 805, 812};
constexpr int32_t junkpileOfsY[8] = {6, 3, 1, 0, 1, 3, 6, 0};

enum Mode : uint8_t { mEmerging = 0, mLoose = 1 };

struct Junkpile {
    static constexpr const ActorImpl* kind = &JunkpileImpl;

    Vec2f vel = {};
    prop::AnimState anim = {};
    uint8_t mode = mLoose;
    uint8_t dir = 0;
    // Updates left in the current mode. A loose pile at 0 is destroyed on its next update, so
    // whoever creates one must set this.
    int64_t timer = 0;
    prop::SpriteWords words = {};
    uint8_t tilt = 3;
    Vec2f prevPos = {};
    int64_t health = kHealth;
};

struct JunkpileSpawner {
    static constexpr const ActorImpl* kind = &JunkpileSpawnerImpl;

    uint8_t dir = 0;
    int64_t interval = 0;
    int64_t countdown = 0;
};

// Stops at zero instead of crossing it: with a step of 64, 50 becomes 0 and -100 becomes -36.
int32_t approachZero(int32_t v, int32_t step) { return v > 0 ? std::max(v - step, 0) : std::min(v + step, 0); }

// ---------------------------------------------------------------- the pile

const char* pileName() { return "Junkpile"; }

void pileCreate(Actor* actor, uint32_t param) {
    Junkpile& j = actorsys::startData<Junkpile>(actor);
    ++state.numJunkpile;
    actor->body.x -= 8 * 256;
    actor->body.y -= 6 * 256;
    actor->body.w = 16;
    actor->body.h = 12;
    actor->layer = kPileLayer;
    actor->flags = kPileFlags;
    // Matches the starting tilt of 3, so pileUpdate starts no other animation until the tilt
    // changes.
    prop::startAnim(j.anim, junkpileAnims[3]);
    j.words = prop::spriteWords(kGraphic, 2, (param & 1) != 0);
    prop::takeGraphics(j.words, kGraphic, kAlignShift);
}

void pileDestroy(Actor* actor) {
    Junkpile& j = dataOf<Junkpile>(actor);
    prop::giveGraphics(j.words, kGraphic);
    // The test keeps the count from dropping below zero if the state was reset while piles were
    // alive.
    if (state.numJunkpile > 0) --state.numJunkpile;
}

void setPriority(Junkpile& j, int priority) {
    j.words.attr2 = (j.words.attr2 & ~prop::kPriorityMask) | prop::priorityBits(priority);
}

void pileUpdate(Actor* actor) {
    Junkpile& j = dataOf<Junkpile>(actor);
    Body& b = actor->body;
    j.prevPos = {b.x, b.y};
    if (j.mode == mEmerging) {
        // Moves without collision, so a pile can pass through the solid cells around its spawner.
        b.x += dir2vec[j.dir & 3].x;
        b.y += dir2vec[j.dir & 3].y;
        // The test comes before the countdown, so a timer of 30 gives 31 moves, 31 pixels in all,
        // before the pile is loose.
        if (j.timer < 1) {
            j.mode = mLoose;
            j.timer = kLife;
            setPriority(j, 2);
        } else {
            --j.timer;
        }
        drune::anims::update(j.anim);
        return;
    }
    j.vel.x = approachZero(j.vel.x, kDrag);
    if (j.timer < 1) return actorsys::destroyActor(actor);
    --j.timer;
    j.vel.y += kGravity;
    const world::ConveyorPush push = world::getConveyorVel(b, j.vel.y);
    // The conveyor's push is scaled from pixels and added for this move only. It is not stored in
    // vel, so it ends as soon as the pile leaves the conveyor.
    if (world::moveX(b, push.push * 256 + j.vel.x, world::cfSolid) & world::cfSolid) j.vel.x = 0;
    if (world::moveY(b, push.kind * 256 + j.vel.y, world::cfSolid | world::cfOneWay) & (world::cfSolid | world::cfOneWay))
        j.vel.y = 0;
    // Gravity adds 51 an update, so a free fall from rest reads 255 after five updates and 306
    // after six, when the airborne picture takes over. Shorter drops keep the tilt of the ground.
    const uint8_t tilt = j.vel.y >= kAirborne ? 7 : getTilt(b);
    // Starting the animation only on a change lets it run on instead of beginning again at every
    // update.
    if (tilt != j.tilt) {
        j.tilt = tilt;
        prop::startAnim(j.anim, junkpileAnims[tilt]);
    }
    drune::anims::update(j.anim);
}

void pileDraw(Actor* actor) {
    Junkpile& j = dataOf<Junkpile>(actor);
    prop::copyFrame(j.words, kGraphic, prop::graphicFrame(j.anim));
    const Vec2i at = prop::screenOf(actor);
    const int32_t sx = at.x, sy = at.y + junkpileOfsY[j.tilt & 7];
    // The unsigned casts test both ends at once, as a negative sum turns into a huge number. sx
    // may run from -21 to 330 and sy from -14 to 197.
    if (static_cast<uint32_t>(sx + 21) > 351 || static_cast<uint32_t>(sy + 14) > 211) return;
    prop::putSprite(j.words, sx - 11, sy - 18);
}

void pileSuspend(Actor* actor) { prop::giveGraphics(dataOf<Junkpile>(actor).words, kGraphic); }
void pileResume(Actor* actor) {
    Junkpile& j = dataOf<Junkpile>(actor);
    prop::takeGraphics(j.words, kGraphic, kAlignShift);
    prop::copyFrame(j.words, kGraphic, prop::graphicFrame(j.anim));
}

uint32_t pileHit(Actor* actor, const HitInfo* info) {
    Junkpile& j = dataOf<Junkpile>(actor);
    // With 12 health and hits of 5 the pile goes to 7, then 2, then -3, and the third hit destroys
    // it. The result is 0 while it survives and 2 when it breaks.
    j.health -= info->damage;
    if (j.health > 0) return 0;
    drune::audio::playSound(kSfxBurst, 1024);
    const Vec2i at = prop::screenOf(actor);
    const int32_t sy = at.y + junkpileOfsY[j.tilt & 7];
    // The same bounds as in pileDraw, so a pile broken out of view throws no debris.
    if (static_cast<uint32_t>(at.x + 21) <= 351 && static_cast<uint32_t>(sy + 14) <= 211) {
        const Vec2f from = {actor->body.x + 16 * 256, actor->body.y + 8 * 256};
        systems::debris::createSmallPrisonBotDebris(from, {-512, -512});
        systems::debris::createSmallPrisonBotDebris(from, {-static_cast<int32_t>(korri::utils::randomBelow(513)), -768});
        systems::debris::createSmallPrisonBotDebris(from, {static_cast<int32_t>(korri::utils::randomBelow(513)), -768});
        systems::debris::createSmallPrisonBotDebris(from, {0, -768});
    }
    actorsys::destroyActor(actor);
    return 2;
}

// ---------------------------------------------------------------- the spawner

const char* spawnerName() { return "JunkpileSpawner"; }

void spawnerCreate(Actor* actor, uint32_t param) {
    JunkpileSpawner& s = actorsys::startData<JunkpileSpawner>(actor);
    actor->body.x -= 8 * 256;
    actor->body.y -= 8 * 256;
    actor->body.w = actor->body.h = 16;
    actor->layer = kSpawnerLayer;
    actor->flags = actorsys::afNotObstacle;
    // The shift binds tighter than the mask: bits 2 to 4 hold the direction and bits 5 to 13 the
    // interval.
    const uint32_t dir = param >> 2 & 7;
    // Checked here as well as in spawnerCanSpawn, since dir2vec has just four entries.
    if (dir > 3) {
        korri::logf("Junk pile spawner made with direction %u; the directions are 0 to 3. It is removed.", dir);
        s.interval = -1;
        return actorsys::destroyActor(actor);
    }
    s.dir = static_cast<uint8_t>(dir);
    // Counted in steps of 8 updates: a field of 15 gives 120, and the largest, 511, gives 4088.
    s.interval = static_cast<int64_t>(param >> 5 & 0x1FF) * 8;
    // The noise delays the first pile only, so spawners with equal intervals do not all fire
    // together.
    s.countdown = s.interval + drune::utils::nextNoise8();
}

bool spawnerCanSpawn(const systems::levels::SpawnInfo* info) {
    const uint32_t dir = info->spawnParam >> 2 & 7;
    if (dir > 3) {
        korri::logf("Junk pile spawner at (%lld, %lld) has direction %u; the directions are 0 to 3. It is not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), dir);
        return false;
    }
    return prop::canSpawnByGuard(info);
}

void spawnerUpdate(Actor* actor) {
    JunkpileSpawner& s = dataOf<JunkpileSpawner>(actor);
    if (--s.countdown > 0) return;
    // Reset before the limit is tested, so a spawner that is blocked waits a whole interval before
    // it tries again. An interval of 0 tries on every update.
    s.countdown = s.interval;
    if (state.numJunkpile > kMaxPiles - 1) return;
    const Body& b = actor->body;
    Actor* pile = actorsys::createImpl(&JunkpileImpl, {b.x + b.w * 128, b.y + b.h * 128}, 0);
    if (!pile) return;
    Junkpile& j = dataOf<Junkpile>(pile);
    // These replace the defaults from pileCreate, under which the pile would start out loose.
    j.mode = mEmerging;
    j.dir = s.dir;
    j.timer = kEmergeFrames;
    setPriority(j, 3);
}

void nothing(Actor*) {}

}  // namespace

constexpr ActorImpl JunkpileImpl = {
    .getName = pileName,
    .create = pileCreate,
    .destroy = pileDestroy,
    .update = pileUpdate,
    .draw = pileDraw,
    .suspend = pileSuspend,
    .resume = pileResume,
    .hit = pileHit,
};

constexpr ActorImpl JunkpileSpawnerImpl = {
    .getName = spawnerName,
    .create = spawnerCreate,
    .destroy = nothing,
    .update = spawnerUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
    .canSpawn = spawnerCanSpawn,
};

uint8_t getTilt(const Body& b) {
    const int64_t cx = (b.x >> 8) + b.w / 2;
    const int64_t bottom = (b.y >> 8) + b.h;
    int32_t sum = 0;
    bool steep = false;
    // Samples two points 5 pixels apart around the centre, so a pile across the start of a slope
    // gets an in-between tilt.
    for (const int64_t x : {cx - 3, cx + 2}) {
        const world::CellFlags lower = world::flagsAt(x >> 4, (bottom + 4) >> 4);
        const world::CellFlags upper = world::flagsAt(x >> 4, (bottom - 1) >> 4);
        // The cell 4 pixels below the feet wins if it is a slope and not a continuation; otherwise
        // the cell just above the feet decides.
        const world::CellFlags chosen = (lower & world::cfSlope) && !(lower & world::cfContinuation) ? lower : upper;
        if (chosen & world::cfSteepSlope) steep = true;
        if (!(chosen & world::cfSlope)) continue;
        const int32_t rise = (chosen & world::cfSteepSlope) ? 2 : 1;
        sum += (chosen & world::cfMirrored) ? -rise : rise;
    }
    // Level is 3. Two ordinary mirrored slopes give 1, while two steep ones add up to 7 and are
    // held at 6, so the airborne value 7 is not returned.
    return static_cast<uint8_t>(steep ? std::clamp(3 + sum, 0, 6) : std::clamp(3 + sum, 1, 5));
}

void tryDespawnAllJunk() {
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        if (a->impl != &JunkpileImpl) continue;
        const Vec2f centre = {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128};
        // The loop steps on from an actor it may just have destroyed, so destroyActor has to leave
        // it usable for nextActor.
        if (world::canDespawn(centre, 0)) actorsys::destroyActor(a);
    }
}

Pile pileOf(Actor* pile) {
    const Junkpile& j = dataOf<Junkpile>(pile);
    // Reads the priority back from attr2, so the shift must agree with the bits that setPriority
    // writes.
    return {j.vel.x, j.vel.y, j.mode, j.tilt, j.timer, j.health, static_cast<int>((j.words.attr2 >> 11) & 3)};
}

int64_t spawnerCountdown(Actor* spawner) { return dataOf<JunkpileSpawner>(spawner).countdown; }

void moduleInit() { state = {}; }
WENDLE_MODULE(534, actors_junkpile, moduleInit)
WENDLE_MODULE_STATE(actors_junkpile, state)

}  // namespace actors::junkpile
