// The charged projectile: a power shot, warp bolt or shrink ray in flight.
#include <cstdlib>

#include "actors/chargeshot.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/vecutils.h"

namespace actors::chargeshot {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;
namespace anims = drune::anims;
namespace mp = systems::multiplayer;
using drune::types::Body;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxChargeShot;
constexpr uint32_t kShotFlags = 0x8;  // the projectiles' mark
constexpr int kTiles = 4;
constexpr int64_t kPowerDamage = 30, kOtherDamage = 15;
// After a reflection the shot stands still for 4 updates while the cooldown of 9 runs down
// alongside, so it moves on updates 5 to 9 and can reflect again on the 9th. Those five moves are
// what carry it out of the cell that turned it.
constexpr int64_t kStallAfterReflection = 4;
constexpr int64_t kReflectionCooldown = 9;
constexpr int64_t kDeflectionCooldown = 5;
constexpr int64_t kSpitCooldown = 7;
constexpr int64_t kEatenFor = 40;

// Results of a hit procedure.
constexpr uint32_t kIgnored = 1;
// Tested after kIgnored, so a result with both bits counts as ignored. A result with neither bit,
// 0 included, spends the shot.
constexpr uint32_t kDeflected = 4;
constexpr uint32_t kKeepsVerticalSpeed = 8;

enum Sfx : uint16_t { sfxRicochetA = 29, sfxRicochetB = 30, sfxBurst = 31, sfxWarp = 155 };
constexpr int32_t kReflectRate = 512, kReflectVolume = 76;
constexpr int32_t kBurstDown = 59, kBurstUp = 62;  // preset matrices turning the burst

const gfx::GfxData& graphic() { return gfx::staticGfxData[kGraphic]; }
gfx::PalUsage* usageOf(int64_t palGraphic) { return &gfx::palUsages[gfx::staticGfxData[palGraphic].paletteId]; }

void ricochetSound(int32_t rate = 1024, int32_t volume = 256) {
    drune::audio::playSound(korri::utils::randomBelow(2) ? sfxRicochetB : sfxRicochetA, rate, volume);
}

// The animation and palGraphic must be set before this runs, because the current frame is copied
// and the palette looked up here. attr2 is rebuilt whole, as a resume may get another tile or
// bank.
void takeResources(ChargeShot& s) {
    const gfx::GfxData& pg = gfx::staticGfxData[s.palGraphic];
    const int bank = gfx::acquireObjPal(usageOf(s.palGraphic), gfx::paletteColours(pg), 16);
    s.tile = tiles::allocObjTiles(kTiles, 2);
    s.obj.attr2 = (static_cast<uint32_t>(s.tile) & 0x7FF) | 2u << 11 | static_cast<uint32_t>(bank) << 16;
    gfx::copyObjFrame(graphic(), anims::frameNumber(anims::currentEntry(s.anim)), s.tile);
}

void giveResources(ChargeShot& s) {
    // A tile of -1 doubles as the mark for holding nothing, so destroying a suspended shot does
    // not release the palette a second time.
    if (s.tile < 0) return;
    gfx::releaseObjPal(usageOf(s.palGraphic));
    tiles::freeObjTiles(s.tile);
    s.tile = -1;
}

Vec2i pixelsOf(const Actor* a) { return {a->body.x >> 8, a->body.y >> 8}; }

// Positions are 24.8 but w and h are whole pixels, hence the shifts. Edges that only touch do not
// overlap: 8 wide bodies at x 0 and x 8 miss each other.
bool bodiesOverlap(const Body& a, const Body& b) {
    const int32_t ax = a.x >> 8, ay = a.y >> 8, bx = b.x >> 8, by = b.y >> 8;
    return ax < bx + b.w && bx < ax + a.w && ay < by + b.h && by < ay + a.h;
}

// The burst, shown by the shooter's gun in two-player play.
void impact(const ChargeShot& s, Vec2i at, bool mirrored, int32_t affine) {
    if (systems::world::state.mpMode)
        mp::mchargeshotDoImpact(s.playerIndex, at, mirrored, affine);
    else
        doImpact(at, mirrored, affine);
}

// The burst of a shot that something took: 8 pixels into what it met.
void burst(Actor* a, const ChargeShot& s) {
    const Vec2i p = pixelsOf(a);
    const bool left = s.vel.x < 0;
    impact(s, {left ? p.x - 4 : p.x - 20, p.y - 12}, left, -1);
    systems::actors::destroyActor(a);
}

// A target may set the shot's velocity itself during its hit procedure, and that is kept. Only an
// unchanged velocity is reversed here, along its larger axis, with a tie going to the horizontal.
void deflect(ChargeShot& s, Vec2f before, uint32_t result) {
    s.fresh = false;
    s.cooldown = kDeflectionCooldown;
    if (s.vel == before) {
        if (std::abs(s.vel.y) <= std::abs(s.vel.x)) {
            s.vel.x = -s.vel.x;
            // The random step gives 0 to 128, less 256 makes -256 to -128: the shot leaves upward
            // at half a pixel to one pixel per frame.
            if (!(result & kKeepsVerticalSpeed))
                s.vel.y = static_cast<int32_t>(((korri::utils::prngStep() & 0x7FFF) * 129) >> 15) - 256;
        } else {
            s.vel.y = -s.vel.y;
        }
    }
    vecutils::orient(s.obj, s.vel);
    drune::systems::camera::hitStop(3);
    ricochetSound();
}

// What a target does with the shot; true when the shot is spent.
bool tryHit(Actor* a, ChargeShot& s, Actor* target) {
    if (!target->impl || !target->impl->hit || !(target->flags & systems::actors::afShootable)) return false;
    if (s.cooldown != 0 || !bodiesOverlap(a->body, target->body)) return false;
    if (s.mode == cmShrinkRay && (target->flags & systems::actors::afShrinkable) && target->impl->shrink) {
        target->impl->shrink(target);
        return true;
    }
    if (s.mode == cmWarpBolt && (target->flags & systems::actors::afCapturable) && target->impl->capture) {
        target->impl->capture(target);
        return true;
    }
    const HitInfo hit = {static_cast<uint8_t>(s.playerIndex < 0 ? systems::actors::hkOwnerlessShot : systems::actors::hkShot),
                         a, s.mode == cmPowerShot ? kPowerDamage : kOtherDamage, s.playerIndex};
    // Saved because the hit procedure receives the shot as its source and can change the velocity;
    // deflect compares the two.
    const Vec2f before = s.vel;
    const uint32_t result = target->impl->hit(target, &hit);
    if (result & kIgnored) return false;
    if (result & kDeflected) {
        deflect(s, before, result);
        return false;
    }
    return true;
}

// A shrink ray that came back meets its own player.
bool shrinksPlayer(Actor* a, ChargeShot& s) {
    // While fresh, the shooter's index is passed along with the shot; after a rebound -1 goes in
    // its place.
    if (systems::world::state.mpMode) return mp::mchargeshotCheckShrinkPlayer(a, s.fresh ? s.playerIndex : -1);
    namespace player = systems::player;
    if (s.fresh || !bodiesOverlap(a->body, player::state.body)) return false;
    if (!player::isAffectable() || player::isDodaRovwell()) return false;
    player_minimise();
    return true;
}

void animate(ChargeShot& s) { anims::update(s.anim); }

// Step 8: the shot bursts on what it struck; a warp bolt in a warp cell
// takes its player there.
void strikeWall(Actor* a, ChargeShot& s, world::CellFlags f, world::CellFlags f2) {
    const Vec2i p = pixelsOf(a);
    if (f2 & world::cfSolid) {
        const bool left = s.vel.x < 0;
        // Snapping to the 16 pixel grid puts the burst at the wall's face however far the shot
        // sank in. Moving right into a wall at 112 with p.x 106: 102 rounds down to 96, less 7 is
        // 89, so the 32 pixel sprite is centred on 105, 7 pixels before the wall.
        const int32_t x = ((left ? p.x + 12 : p.x - 4) & ~15) - (left ? 9 : 7);
        impact(s, {x, p.y - 12}, left, -1);
    } else if (s.vel.y < 0) {
        impact(s, {p.x - 14, p.y - 6}, false, kBurstUp);
    } else {
        impact(s, {p.x - 12, p.y - 14}, false, kBurstDown);
    }
    drune::audio::playSound(sfxBurst);
    if (s.mode == cmWarpBolt && (f & world::cfWarpTarget) && !mp::mplayerIsDead(static_cast<int>(s.playerIndex))) {
        // The destination is the shot's centre (8 * 128 is 4 pixels in 24.8) plus one more step of
        // its velocity. It is read from the actor, so the teleport has to come before
        // destroyActor.
        const Vec2f to = {static_cast<int32_t>(a->body.x + kShotBody * 128 + s.vel.x),
                           static_cast<int32_t>(a->body.y + kShotBody * 128 + s.vel.y)};
        mp::mplayerTeleport(static_cast<int>(s.playerIndex), to);
        drune::audio::playSound(sfxWarp);
        drune::audio::duckSong(128, 30, 4);
    }
    systems::actors::destroyActor(a);
}

// Step 9: a reflecting cell turns the shot, which stands still a moment.
void reflect(Actor* a, ChargeShot& s, world::CellFlags f, world::CellFlags f2) {
    const Vec2f v = s.vel;
    if (f & world::cfSteepSlope) {
        const bool mirrored = (f & world::cfMirrored) != 0, ceiling = (f & world::cfCeilingSlope) != 0;
        // A 45 degree mirror swaps the two speeds. On an unmirrored floor slope a shot flying
        // right at {512, 0} becomes {0, -512} and goes straight up.
        s.vel = mirrored == ceiling ? Vec2f{-v.y, -v.x} : Vec2f{v.y, v.x};
        Vec2i cell;
        // Centring the body in the reflecting cell makes the outgoing path independent of how deep
        // the shot had entered: for cell 5 the 8 pixel body starts at 84.
        if (world::firstReflector(a->body, cell)) {
            a->body.x = static_cast<int32_t>(16 * cell.x + 8 - a->body.w / 2) * 256;
            a->body.y = static_cast<int32_t>(16 * cell.y + 8 - a->body.h / 2) * 256;
        }
    } else if (f2 & world::cfReflector) {
        s.vel = {-v.x, v.y};
    } else {
        s.vel = {v.x, -v.y};
    }
    s.stall = kStallAfterReflection;
    ricochetSound(kReflectRate, kReflectVolume);
    s.cooldown = kReflectionCooldown;
    // Each reflection refills the life, so only the flight since the last one counts towards
    // expiry.
    s.life = kShotLife;
    vecutils::orient(s.obj, s.vel);
    s.fresh = false;
}

// ---- the kind

const char* getName() { return "ChargeShot"; }

// The parameter carries the shooter in bits 2 to 6. Animation and palette graphic are set ahead of
// takeResources, which reads both, and launchShot later overwrites the mode chosen here.
void create(Actor* a, uint32_t param) {
    ChargeShot& s = systems::actors::startData<ChargeShot>(a);
    a->flags = kShotFlags;
    s.playerIndex = (param >> 2) & 31;
    s.palGraphic = systems::world::state.mpMode ? mp::mplayerGetChargeShotPalGraphic(static_cast<int>(s.playerIndex))
                                                : gfx::gfxChargeGlow;
    anims::restart(s.anim, &zudoAnimData[gfx::animChargeShot]);
    s.obj.attr1 = 1u << 14;  // 16 x 16
    takeResources(s);
    s.mode = selectedMode();
}

void destroy(Actor* a) { giveResources(dataOf<ChargeShot>(a)); }

void update(Actor* a) {
    ChargeShot& s = dataOf<ChargeShot>(a);
    // Life also runs down while the shot is eaten, but expiry is only acted on once it is out
    // again.
    if (s.life > 0) --s.life;
    if (s.eaten) {
        // While eaten the shot neither moves nor hits, and cooldown serves as the timer: 40
        // updates count it down and the next one sends the shot back the way it came.
        if (s.cooldown < 1) {
            s.vel.x = -s.vel.x;
            s.eaten = false;
            s.cooldown = kSpitCooldown;
            vecutils::orient(s.obj, s.vel);
        } else {
            --s.cooldown;
        }
        animate(s);
        return;
    }
    if (s.stall < 1) {
        a->body.x += s.vel.x;
        a->body.y += s.vel.y;
    } else {
        --s.stall;
    }
    if (s.cooldown > 0) --s.cooldown;

    bool spent = false;
    // The loop goes on after a target has taken the shot, so several overlapping targets can be
    // hit in one frame. A deflection sets the cooldown, which shuts out the targets that follow.
    // The shot itself is destroyed only after the loop.
    for (Actor* t = systems::actors::firstActor(); t; t = systems::actors::nextActor(t))
        if (t != a && tryHit(a, s, t)) spent = true;
    if (spent || (s.mode == cmShrinkRay && s.cooldown == 0 && shrinksPlayer(a, s))) {
        burst(a, s);
        return;
    }
    // Expiry comes after the target checks, so a shot still hits on its last frame. It vanishes
    // without a burst.
    if (s.life == 0) {
        systems::actors::destroyActor(a);
        return;
    }
    // Only a warp bolt stops at warp cells; the other modes fly through them unless they are solid
    // or reflecting.
    const world::CellFlags mask = s.mode == cmWarpBolt ? (world::cfSolid | world::cfWarpTarget | world::cfReflector)
                                                       : (world::cfSolid | world::cfReflector);
    const world::CellFlags f = world::collide(a->body);
    if (!(f & mask)) {
        animate(s);
        return;
    }
    Body before = a->body;
    // Only the vertical step is undone, which lets strikeWall and reflect tell which axis made the
    // contact.
    before.y -= s.vel.y;
    const world::CellFlags f2 = world::collide(before);
    if (!(f & world::cfReflector)) {
        strikeWall(a, s, f, f2);
        return;
    }
    // With the cooldown running, a shot inside a reflecting cell just flies on; reflecting every
    // frame would turn it back and forth in place.
    if (s.cooldown == 0) reflect(a, s, f, f2);
    animate(s);
}

void draw(Actor* a) {
    ChargeShot& s = dataOf<ChargeShot>(a);
    if (s.tile < 0) return;
    // Done before the visibility test, since a frame that starts while the shot is eaten or off
    // screen must still reach the tiles.
    if (anims::frameStarts(s.anim)) gfx::copyObjFrame(graphic(), anims::frameNumber(anims::currentEntry(s.anim)), s.tile);
    const Vec2i cam = drune::systems::camera::cameraOffset;
    // The 16 pixel sprite is centred on the 8 pixel body, 4 pixels over on each side.
    const int32_t x = (a->body.x >> 8) - cam.x - 4, y = (a->body.y >> 8) - cam.y - 4;
    if (s.eaten || x + 12 < 0 || x + 12 > 335 || y + 12 < 0 || y + 12 >= 196) return;
    if (drune::objs::objNum <= 0) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // The position goes into the upper halves; s.obj keeps only shape, size and orientation bits
    // in the lower ones.
    e.attr0 = (s.obj.attr0 & 0xFFFF) | static_cast<uint32_t>(y & 0xFFFF) << 16;
    e.attr1 = (s.obj.attr1 & 0xFFFF) | static_cast<uint32_t>(x & 0xFFFF) << 16;
    e.attr2 = s.obj.attr2;
}

void suspend(Actor* a) { giveResources(dataOf<ChargeShot>(a)); }
void resume(Actor* a) { takeResources(dataOf<ChargeShot>(a)); }

// Something met the shot: a hit that kills destroys it; a creature moving
// into it names itself as the source and meets it as the shot would meet it.
uint32_t hit(Actor* a, const HitInfo* info) {
    ChargeShot& s = dataOf<ChargeShot>(a);
    if (info->kind == systems::actors::hkKills) {
        drune::audio::playSound(sfxBurst);
        systems::actors::destroyActor(a);
        return 2;
    }
    if (info->kind != systems::actors::hkMeetsShot) return 0;
    Actor* source = info->source;
    // If the source ignores or deflects the shot, or the cooldown is running, tryHit returns false
    // and the shot lives on.
    if (source && source->impl && source->impl->hit && !tryHit(a, s, source)) return 2;
    const Vec2i p = pixelsOf(a);
    const bool left = s.vel.x < 0;
    impact(s, {left ? p.x - 8 : s.vel.x > 0 ? p.x - 20 : p.x - 16, p.y - 12}, left, -1);
    drune::audio::playSound(sfxBurst);
    systems::actors::destroyActor(a);
    return 2;
}

}  // namespace

constexpr ActorImpl ChargeShotImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
};

Actor* launchShot(Vec2f position, Vec2f velocity, int32_t affine) {
    return launchShot(position, velocity, affine, 0, selectedMode());
}

Actor* launchShot(Vec2f position, Vec2f velocity, int32_t affine, uint32_t param, uint8_t mode) {
    Actor* a = systems::actors::createImpl(&ChargeShotImpl, param);
    if (!a) return nullptr;
    ChargeShot& s = dataOf<ChargeShot>(a);
    s.mode = mode;
    s.vel = velocity;
    // The given position is the centre, so the corner lies 4 pixels up and left of it.
    a->body = {position.x - 4 * 256, position.y - 4 * 256, kShotBody, kShotBody};
    world::unstick(a->body, velocity.x, velocity.y);
    // The matrix number fills bits 8 to 13 of attr1, which include the flip bit 12, so the flip is
    // used only without a matrix.
    if (affine >= 0) {
        s.obj.attr0 = 0x100;
        s.obj.attr1 = (s.obj.attr1 & ~0x3F00u) | static_cast<uint32_t>(affine & 63) << 8;
    } else if (velocity.x < 0) {
        s.obj.attr1 |= 1u << 12;
    }
    return a;
}

bool isChargeShot(const Actor* actor) { return actor && actor->impl == &ChargeShotImpl; }

int getChargeShotOrd(Actor* actor) { return isChargeShot(actor) ? dataOf<ChargeShot>(actor).mode : -1; }

// The caller must pass a charge shot. The cooldown test keeps a shot just spat out from being
// swallowed again at once.
bool isEdible(Actor* shot) {
    const ChargeShot& s = dataOf<ChargeShot>(shot);
    return !s.eaten && s.cooldown == 0;
}

void setEaten(Actor* shot) {
    ChargeShot& s = dataOf<ChargeShot>(shot);
    s.eaten = true;
    s.cooldown = kEatenFor;
    // Once spat out, a shrink ray can shrink its own player.
    s.fresh = false;
}

}  // namespace actors::chargeshot
