/*
 * Flies shots as actors and settles what each meets. An update moves the shot, then tests the
 * players (for hostile shots), the shootable actors, its remaining life and the cells, in that
 * order; a creature that moves into a shot comes in through hit instead. Both ways pass through
 * strike, which asks the target and ends in the shot being ignored, turned or spent. One system
 * holds the tiles and palette that the shots share, so open must run before fire. The cooldown
 * ties it together: while it runs, a shot strikes no actor and is not reflected.
 */
#include "actors/bullet.h"

#include <cstdlib>

#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/gunfx.h"
#include "systems/multiplayer.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/vecutils.h"

namespace actors::bullet {

// Shared by all bullets: the tiles' first index, the open system, and a box that a caller may
// leave for the next hit.
State state = {};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxBullet;
// The graphic holds the player's frames, then an enemy's in danger colours.
constexpr int kTiles = 2 * kFrames;
constexpr uint32_t kBulletFlags = 0x8;  // the projectiles' mark
constexpr uint32_t kPriority2 = 2u << 11;
constexpr uint32_t kAffine = 0x100;
constexpr int32_t kBodySize = 4;
constexpr int32_t kDrawMargin = 6;  // a sprite this far off screen is still drawn

// Results of a hit procedure.
constexpr uint32_t kIgnored = 1;
constexpr uint32_t kDeflected = 4;
constexpr uint32_t kKeepsVerticalSpeed = 8;

enum Sfx : uint16_t { sfxRicochetA = 29, sfxRicochetB = 30, sfxWall = 31 };
// Reflections sound duller than ricochets: against the defaults of 1024 and 256, about 80% of the
// rate and 30% of the volume.
constexpr int32_t kReflectRate = 819;
constexpr int32_t kReflectVolume = 76;

constexpr int32_t kImpactDown = 59;  // preset matrices turning the impact down, up
constexpr int32_t kImpactUp = 62;

const gfx::GfxData& graphic() { return gfx::staticGfxData[kGraphic]; }
gfx::PalUsage* usage() { return &gfx::palUsages[graphic().paletteId]; }

int32_t sign(int32_t v) { return (v > 0) - (v < 0); }

// In whole pixels. The shift rounds down, also for negative positions.
Vec2i centre(const Actor* a) { return {(a->body.x >> 8) + kBodySize / 2, (a->body.y >> 8) + kBodySize / 2}; }

// Whether a pixel point lies in the actor's box grown by 2 pixels all round.
bool withinGrazeOf(Vec2i p, const Actor* target) {
    // The far edges are exclusive: a box at 100 that is 16 wide takes points from 98 to 117.
    const int32_t x0 = (target->body.x >> 8) - 2, y0 = (target->body.y >> 8) - 2;
    const int32_t x1 = (target->body.x >> 8) + target->body.w + 2, y1 = (target->body.y >> 8) + target->body.h + 2;
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

void hitStop() { drune::systems::camera::hitStop(3); }

void ricochetSound(int32_t rate = 1024, int32_t volume = 256) {
    drune::audio::playSound(korri::utils::randomBelow(2) ? sfxRicochetB : sfxRicochetA, rate, volume);
}

// Copies the graphic's frames into the system's tiles.
void copyFrames() {
    const gfx::GfxData& g = graphic();
    for (int f = 0; f < kTiles; ++f) gfx::copyObjFrame(g, static_cast<uint32_t>(f), state.tid + f);
}

// The bullet turns off a target it cannot pierce: unless the target set a
// new course itself, a steep shot flips vertically, a flat one comes back
// with a random upward kick (kept level with bit 8 of the hit's result).
void deflect(Bullet& b, Vec2f before, uint32_t result) {
    // Without the cooldown the bullet, still inside the target's margin, would strike it again on
    // the next frame.
    b.cooldown = kDeflectionCooldown;
    // An unchanged velocity means the target left the course to us. A flat shot gets
    // randomBelow(5) - 5, so -5 to -1 px a frame, which is upward.
    if (b.vel == before) {
        if (std::abs(b.vel.y) > std::abs(b.vel.x)) {
            b.vel.y = -b.vel.y;
        } else {
            b.vel.x = -b.vel.x;
            if (!(result & kKeepsVerticalSpeed)) b.vel.y = (korri::utils::randomBelow(5) - 5) * 256;
        }
    }
    vecutils::orient(b.obj, b.vel);
    hitStop();
    ricochetSound();
}

// What a hit procedure's answer means for the bullet.
enum class Outcome { ignored, absorbed, deflected };

// The velocity is saved first because the target's hit procedure gets the bullet as source and may
// change its course. Ignoring outranks the other answers. An armoured target deflects even when
// its result does not say so: a result of 0 is absorbed by a plain target but turned by an
// armoured one.
Outcome strike(Actor* a, Bullet& b, Actor* target) {
    const HitInfo hit = {static_cast<uint8_t>(b.owner < 0 ? systems::actors::hkOwnerlessShot : systems::actors::hkShot),
                         a, kDamage, b.owner};
    const Vec2f before = b.vel;
    const uint32_t result = target->impl->hit(target, &hit);
    if (result & kIgnored) return Outcome::ignored;
    if (!(result & kDeflected) && !(target->flags & systems::actors::afArmoured)) return Outcome::absorbed;
    deflect(b, before, result);
    return Outcome::deflected;
}

// The burst of a bullet stopped at `at` (pixels), 14 pixels back along its
// path: flat for a face struck sideways (mirrored going left), else turned
// down or up.
void burst(Vec2i at, Vec2f vel, bool sideways) {
    if (sideways) {
        at.x -= kImpactBack * sign(vel.x);
        systems::gunfx::createBulletImpactEffect(at, vel.x < 0 ? 1 : 0);
    } else {
        at.y -= kImpactBack * sign(vel.y);
        systems::gunfx::createAffineBulletImpactEffect(at, vel.y < 0 ? kImpactUp : kImpactDown);
    }
}

// The burst where something stopped the bullet, pushed out of it by the
// separation; the separation's axis says which way the face lies.
void impact(const Actor* a, const Bullet& b, Vec2i separation) {
    const Vec2i c = centre(a);
    // With no separation to go by, the larger speed decides, and equal speeds count as sideways.
    const bool sideways = separation.x != 0 || (separation.y == 0 && std::abs(b.vel.x) >= std::abs(b.vel.y));
    burst({c.x + (separation.x >> 8), c.y + (separation.y >> 8)}, b.vel, sideways);
}

// The end of a bullet absorbed by an actor or player; walls do not come here, so they add no hit
// to the owner's count. A negative owner has no count. Destroying comes last because the burst
// still reads the body and velocity.
void spent(Actor* a, const Bullet& b, Vec2i separation) {
    if (b.owner >= 0) accolades::incHitsStat(static_cast<int>(b.owner));
    impact(a, b, separation);
    systems::actors::destroyActor(a);
}

// To the nearest multiple of 16, halves upward: 23 gives 16, 24 gives 32.
int32_t nearest16(int32_t v) { return (v + 8) & ~15; }

// Step 9: walls burst the bullet, reflecting cells turn it. True when the
// bullet is gone.
bool meetWalls(Actor* a, Bullet& b) {
    const world::CellFlags f = world::collide(a->body);
    if (!(f & (world::cfSolid | world::cfReflector))) return false;
    world::CellFlags f2 = 0;
    // Takes back the vertical part of the move and tests again. If the horizontal part alone
    // already touches the cells, the bullet met a side face; otherwise a floor or ceiling. A
    // purely vertical shot keeps f2 at 0.
    if (b.vel.x != 0) {
        Body before = a->body;
        before.y -= b.vel.y;
        f2 = world::collide(before);
    }
    if (!(f & world::cfReflector)) {
        const bool sideways = f2 & world::cfSolid;
        // Flat faces lie on the 16 px grid, so the centre is put on the nearest grid line to undo
        // the depth of the last step. A slope's face does not, so the bullet stays where it is.
        if (!(f & world::cfSlope)) {
            Vec2i c = centre(a);
            if (sideways)
                c.x = nearest16(c.x);
            else
                c.y = nearest16(c.y) - (b.vel.y < 0 ? 1 : 0);
            a->body.x = (c.x - kBodySize / 2) * 256;
            a->body.y = (c.y - kBodySize / 2) * 256;
        }
        // One pixel back against the course. A shot going right with its centre at 165 is set to
        // 160, then 159, before burst moves the effect further back.
        a->body.x -= 256 * sign(b.vel.x);
        a->body.y -= 256 * sign(b.vel.y);
        burst(centre(a), b.vel, sideways);
        drune::audio::playSound(sfxWall);
        systems::actors::destroyActor(a);
        return true;
    }
    // While the cooldown runs the bullet passes through the reflector, so the cell that has just
    // turned it does not turn it again.
    if (b.cooldown != 0) return false;
    b.vel = reflectShot(a, b.vel, f, f2);
    ricochetSound(kReflectRate, kReflectVolume);
    // The bullet rests in place for the stall before leaving on its new course. Its life starts
    // afresh, so each reflection extends its range.
    b.stall = kStallAfterReflection;
    b.cooldown = kReflectionCooldown;
    b.life = kLife;
    vecutils::orient(b.obj, b.vel);
    return false;
}

void animate(Bullet& b) {
    // The timer is reloaded on the call that changes the picture and counted down to 0 before the
    // next change, so a picture lasts kFrameTime + 1 calls.
    if (b.frameTimer < 1) {
        b.frameTimer = kFrameTime;
        b.frame = (b.frame + 1) % kFrames;
    } else {
        --b.frameTimer;
    }
}

// ---- the kind

const char* getName() { return "Bullet"; }

// Leaves the flight data at its defaults; fire fills in body, velocity and owner.
void create(Actor* actor, uint32_t) {
    systems::actors::startData<Bullet>(actor);
    actor->flags = kBulletFlags;
}

// The tiles and palette belong to the system, so a single bullet has nothing to return.
void destroy(Actor*) {}

void update(Actor* a) {
    Bullet& b = dataOf<Bullet>(a);
    if (b.life > 0) --b.life;
    // A swallowed bullet stands still and skips the tests below, including the end of its life.
    // Here the cooldown is the time held: when it has run out, the bullet comes back with its
    // horizontal speed reversed and 7 frames in which it strikes nothing.
    if (b.eaten) {
        if (b.cooldown < 1) {
            b.vel.x = -b.vel.x;
            b.eaten = false;
            b.cooldown = 7;
            vecutils::orient(b.obj, b.vel);
        } else {
            --b.cooldown;
        }
        animate(b);
        return;
    }
    if (b.stall < 1) {
        a->body.x += b.vel.x;
        a->body.y += b.vel.y;
    } else {
        --b.stall;
    }
    if (b.cooldown > 0) --b.cooldown;

    // Taken after the move, so targets are tested at the new place.
    const Vec2i point = centre(a);
    bool absorbed = false;
    Vec2i separation = {};
    if (b.hostile) absorbed = systems::multiplayer::mplayerBulletCheck(a, &separation);
    for (Actor* t = systems::actors::firstActor(); t; t = systems::actors::nextActor(t)) {
        if (t == a || !t->impl || !t->impl->hit || !(t->flags & systems::actors::afShootable)) continue;
        // Skips the targets while the cooldown runs, and also ends the search after a deflection,
        // since deflect has just set it. An absorbed hit does not end it: overlapping targets are
        // struck in the same frame, and the separation comes from the last that absorbed the shot.
        if (b.cooldown != 0) break;
        if (!withinGrazeOf(point, t)) continue;
        if (strike(a, b, t) == Outcome::absorbed) {
            absorbed = true;
            separation = getBulletSeparation(a, t->body);
        }
    }
    // Comes before the life test, so a shot can still hit on its last frame. One that simply runs
    // out of life vanishes without a burst.
    if (absorbed) {
        spent(a, b, separation);
        return;
    }
    if (b.life == 0) {
        systems::actors::destroyActor(a);
        return;
    }
    if (meetWalls(a, b)) return;
    animate(b);
}

void draw(Actor* a) {
    const Bullet& b = dataOf<Bullet>(a);
    const Vec2i cam = drune::systems::camera::cameraOffset;
    const int32_t x = (a->body.x >> 8) - cam.x, y = (a->body.y >> 8) - cam.y;
    // The picture is one 8 px tile centred on the 4 px body, so it starts 2 px before it: at x =
    // 321 its left column is still on column 319.
    if (x < -kDrawMargin || x > 320 + 1 || y < -kDrawMargin || y > 180 + 1) return;
    if (state.tid < 0 || drune::objs::objNum <= 0) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // A hostile bullet uses the second half of the tiles, which holds the danger colours.
    const uint32_t tile = static_cast<uint32_t>(state.tid + (b.hostile ? kFrames : 0) + b.frame);
    // Attributes fill the low 16 bits and the coordinate the high 16; the mask keeps a negative
    // coordinate to its own half.
    e.attr0 = (b.obj.attr0 & 0xFFFF) | static_cast<uint32_t>((y - 2) & 0xFFFF) << 16;
    e.attr1 = (b.obj.attr1 & 0xFFFF) | static_cast<uint32_t>((x - 2) & 0xFFFF) << 16;
    e.attr2 = (b.obj.attr2 & ~0x7FFu) | (tile & 0x7FF);
}

// Something met the bullet: a creature moving into it names itself as the
// hit's source.
uint32_t hit(Actor* a, const HitInfo* info) {
    if (info->kind != hkBulletMeets) return 0;
    Bullet& b = dataOf<Bullet>(a);
    Vec2i separation = {};
    bool measured = false;
    // The box left by the caller serves one hit. It is cleared even if the bullet then survives,
    // so a later hit is not measured against it.
    if (state.useIrregularBody) {
        separation = getBulletSeparation(a, state.irregularBody);
        state.useIrregularBody = false;
        measured = true;
    }
    Actor* source = info->source;
    // The source is tested by the same conditions as in update and asked through strike. A hit
    // whose source is missing or has no hit procedure skips this and spends the bullet outright.
    if (source && source->impl && source->impl->hit) {
        if (!(source->flags & systems::actors::afShootable) || b.cooldown != 0 || !withinGrazeOf(centre(a), source))
            return 0;
        if (strike(a, b, source) != Outcome::absorbed) return 0;
        if (!measured) separation = getBulletSeparation(a, source->body);
    }
    // Nothing tells how deep the bullet is, so it steps back one pixel along its course before
    // bursting.
    if (separation == Vec2i{}) {
        a->body.x -= 256 * sign(b.vel.x);
        a->body.y -= 256 * sign(b.vel.y);
    }
    spent(a, b, separation);
    return 2;
}

// ---- the system

void close(drune::systems::System* sys) {
    gfx::releaseObjPal(usage());
    if (state.tid >= 0) tiles::freeObjTiles(state.tid);
    // A negative index also makes draw skip any bullets still there.
    state.tid = -1;
    sys->procs = nullptr;
    state.bulletSys = nullptr;
}

// The tiles are still held, so just their contents are written again.
void resume(drune::systems::System*) { copyFrames(); }

const char* getSystemName() { return "bulletSys"; }

constexpr drune::systems::SystemProcs bulletSys_Procs = {
    .close = close,
    .resume = resume,
    .getName = getSystemName,
};

}  // namespace

constexpr ActorImpl BulletImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .hit = hit,
};

void open() {
    auto* sys = drune::systems::newSystem<drune::systems::System>(&bulletSys_Procs);
    const gfx::GfxData& g = graphic();
    gfx::acquireObjPal(usage(), gfx::paletteColours(g), gfx::colourCountOf(g));
    state.tid = tiles::allocObjTiles(kTiles, 0);
    copyFrames();
    state.bulletSys = sys;
    drune::systems::addSystem(sys);
}

// The position is the bullet's centre, hence the 2 px taken off. A negative affine means no
// matrix; otherwise its low six bits pick one. Update counts the cooldown down before testing, so
// with 3 the shot can first strike on its third update. Returns null when no actor could be made.
Actor* fire(Vec2f position, Vec2f velocity, int32_t affine, bool hostile, int64_t owner, int64_t cooldown) {
    Actor* a = systems::actors::createImpl(&BulletImpl, 0);
    if (!a) return nullptr;
    Bullet& b = dataOf<Bullet>(a);
    a->body = {position.x - 2 * 256, position.y - 2 * 256, kBodySize, kBodySize};
    b.vel = velocity;
    b.hostile = hostile;
    b.owner = owner;
    b.cooldown = cooldown;
    const int bank = gfx::palBank(*usage());
    b.obj.attr0 = affine >= 0 ? kAffine : 0;
    b.obj.attr1 = affine >= 0 ? static_cast<uint32_t>(affine & 63) << 8 : 0;
    b.obj.attr2 = kPriority2 | static_cast<uint32_t>(bank) << 16;
    return a;
}

bool isEdible(Actor* bullet) {
    const Bullet& b = dataOf<Bullet>(bullet);
    return !b.eaten && b.cooldown == 0;
}

// Update counts these 40 frames down and then lets the bullet go. Setting the cooldown also makes
// isEdible false.
void setEaten(Actor* bullet) {
    Bullet& b = dataOf<Bullet>(bullet);
    b.eaten = true;
    b.cooldown = 40;
}

// A steep slope turns the shot a quarter: with mirrored and ceiling flags equal, a shot going
// right at (4, 0) leaves upward at (0, -4), otherwise downward at (0, 4). It is first centred on
// the reflecting cell, so it leaves from the middle. Elsewhere, `before` holds the cells touched
// by the horizontal move alone: a reflector among them means a side face and turns x round, else
// y.
Vec2f reflectShot(Actor* shot, Vec2f v, uint32_t cells, uint32_t before) {
    if (cells & world::cfSteepSlope) {
        const bool both = (cells & world::cfMirrored) != 0, ceiling = (cells & world::cfCeilingSlope) != 0;
        Vec2i c;
        if (world::firstReflector(shot->body, c)) {
            shot->body.x = (c.x * 16 + 8 - shot->body.w / 2) * 256;
            shot->body.y = (c.y * 16 + 8 - shot->body.h / 2) * 256;
        }
        return both == ceiling ? Vec2f{-v.y, -v.x} : Vec2f{v.y, v.x};
    }
    if (before & world::cfReflector) return {-v.x, v.y};
    return {v.x, -v.y};
}

// How far to push the bullet back against its course to leave the box, in 24.8. Each moving axis
// measures from the leading edge to the face it entered, and the shallower one wins: 3 px deep
// going right and 1 px going down gives {0, -256}. Equal depths go vertical. A bullet at rest has
// no course, so the general separation is used.
Vec2i getBulletSeparation(const Actor* bullet, const Body& box) {
    const Bullet& b = systems::actors::dataOf<Bullet>(const_cast<Actor*>(bullet));
    const Body& me = bullet->body;
    if (b.vel.x == 0 && b.vel.y == 0) return drune::types::getSeparation(me, box);
    int32_t sx = 0, sy = 0;
    if (b.vel.x > 0) sx = box.x - (me.x + me.w * 256);
    if (b.vel.x < 0) sx = box.x + box.w * 256 - me.x;
    if (b.vel.y > 0) sy = box.y - (me.y + me.h * 256);
    if (b.vel.y < 0) sy = box.y + box.h * 256 - me.y;
    if (b.vel.x == 0) return {0, sy};
    if (b.vel.y == 0) return {sx, 0};
    return std::abs(sx) < std::abs(sy) ? Vec2i{sx, 0} : Vec2i{0, sy};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(520, actors_bullet, moduleInit)
WENDLE_MODULE_STATE(actors_bullet, state)

}  // namespace actors::bullet

void openBulletSys() { actors::bullet::open(); }
