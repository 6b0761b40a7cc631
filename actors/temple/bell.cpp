/*
 * Swings and rings the temple's large bells and animates its small ones. A hit on a large bell
 * raises a pending flag and, for a charge shot, sets the pendulum's speed; each update turns that
 * speed into a bell angle and a lagging clapper angle, which the drawing shows as two rotated
 * sprites. Scripts are tried at the hit and again in each update, so a hit taken during a running
 * script waits for its end unless forgetBulletHit drops it. Small bells take no hits and wait for
 * the song's impulse. Suspending gives up tiles and palette but keeps the motion.
 */
#include "actors/temple/bell.h"

#include <algorithm>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/totummybells.h"
#include "systems/world.h"

namespace actors::bell {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace audio = drune::audio;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxTempleBells;
constexpr uint16_t kSmallGraphics[3] = {gfx::gfxSmallBellDing, gfx::gfxSmallBellDong, gfx::gfxSmallBellBelle};
constexpr uint16_t kChimeAnim = gfx::animSmallBellChime;
constexpr uint8_t kLayer = 50;
constexpr uint32_t kBellFlags = systems::actors::afShootable | systems::actors::afSlashable | systems::actors::afArmoured;
constexpr uint32_t kAffine = 0x100;
constexpr uint32_t kTurned = 4;  // hit result: the bullet is turned away
enum Sfx : uint16_t { sfxDing = 18, sfxCharged = 41 };

// The pendulum's real state is phase and angularVelocity; angle is worked out anew from phase in
// each update, so writing angle alone has no lasting effect. hammerAngle does carry over from
// frame to frame.
struct Bell {
    static constexpr const ActorImpl* kind = &BellImpl;

    uint64_t reserved = 0;
    uint8_t size = 0;  // the bell number
    bool swinging = false;
    uint16_t swingTimer = 0;
    prop::SpriteWords words{};
    drune::types::Vec2f pivot{};
    int64_t angle = 0;
    int64_t hammerAngle = 0;
    int32_t angularVelocity = 0;
    // Unsigned, so that adding a negative speed wraps in a defined way; bellUpdate reads it back
    // as signed, which makes a swing to the other side negative.
    uint32_t phase = 0;
    bool hitByBullet = false;
    bool hitByChargeShot = false;
    // Owned by the bell from bellCreate to bellDestroy, also while it is suspended.
    rumbler::Rumble* rumble = nullptr;
};

struct SmallBell {
    static constexpr const ActorImpl* kind = &SmallBellImpl;

    uint64_t reserved = 0;
    int64_t bell = 0;
    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    int64_t graphic = 0;
};

// ---------------------------------------------------------------- large bell

const char* bellName() { return "Bell"; }

// Both frames of the bell (body, clapper) into its 128 tiles.
void takeBellGraphics(Bell& b) {
    // frameSize counts 32-bit words and a tile takes 8 of them: a frame of 512 words fills 64
    // tiles, the pair 128. bellDraw relies on this layout when it finds the clapper 64 tiles after
    // the body.
    const gfx::GfxData& g = gfx::staticGfxData[kGraphic];
    const int tile = tiles::allocObjTiles(g.frameSize / 8 * 2, 6);
    prop::setTile(b.words, tile);
    prop::setBank(b.words, gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g)));
    for (int f = 0; f < 2; ++f)
        korri::utils::memcpy32(tiles::objTileMem(tile) + f * g.frameSize * 4,
                               gfx::frameWords(g, static_cast<size_t>(2 * b.size + f)), g.frameSize);
}

void giveBellGraphics(Bell& b) {
    const gfx::GfxData& g = gfx::staticGfxData[kGraphic];
    tiles::freeObjTiles(prop::tileOf(b.words));
    gfx::releaseObjPal(&gfx::palUsages[g.paletteId]);
}

void bellCreate(Actor* actor, uint32_t param) {
    Bell& b = systems::actors::startData<Bell>(actor);
    b.size = static_cast<uint8_t>(param >> 2 & 15);
    // Positions are 24.8 fixed point, while w and h are whole pixels. The pivot lies 32 px above
    // the spawn point and the box hangs from it, 16 px to either side.
    b.pivot = {actor->body.x, actor->body.y - 32 * 256};
    actor->body.x = b.pivot.x - 16 * 256;
    actor->body.y = b.pivot.y;
    actor->body.w = 32;
    actor->body.h = bellHeights[std::min<int>(b.size, 2)];
    actor->layer = kLayer;
    actor->flags = kBellFlags;
    b.words = prop::spriteWords(kGraphic, 2);
    b.words.attr0 |= kAffine;
    takeBellGraphics(b);
    b.rumble = rumbler::createRumble(-1);
}

void bellDestroy(Actor* actor) {
    Bell& b = dataOf<Bell>(actor);
    giveBellGraphics(b);
    rumbler::destroyRumble(b.rumble);
}

void bellUpdate(Actor* actor) {
    Bell& b = dataOf<Bell>(actor);
    // One step of a damped spring: the pull back is 85/4096 of the phase, and 4032/4096 of the
    // speed survives each frame. From rest, a speed of 16384 gives phase 16384 and angle 400; the
    // pull takes off 340 and the damping leaves 15793, before the breeze is added.
    b.phase += static_cast<uint32_t>(b.angularVelocity);
    const int32_t now = static_cast<int32_t>(b.phase);
    b.angle = (int64_t{now} * 100) >> 12;
    const int32_t breeze = sin_lut[((systems::world::state.globalTimer * 1000) >> 7) & 511];
    b.angularVelocity =
        static_cast<int32_t>(((int64_t{b.angularVelocity} - ((int64_t{now} * 85) >> 12)) * 4032) >> 12) + (breeze >> 4);
    // The clapper heads for the mirror image of the bell's angle by at most 100 a frame, then is
    // held within the limit around the bell. With bell 1 at 5000 and the clapper at 0, it first
    // steps to -100, and the limit of 2000 then drags it to 3000.
    const int64_t target = -b.angle;
    b.hammerAngle += std::clamp<int64_t>(target - b.hammerAngle, -100, 100);
    const int64_t limit = bellHammerLimits[std::min<int>(b.size, 2)];
    b.hammerAngle = std::clamp(b.hammerAngle, b.angle - limit, b.angle + limit);
    if (b.swinging) {
        if (b.swingTimer > 0) --b.swingTimer;
        if (b.swingTimer == 0) b.swinging = false;
    }
    // Tries again for a hit that could not start its script at once.
    if (b.hitByBullet || b.hitByChargeShot) tryToRunScript(actor);
}

struct Ring {
    int32_t rate, shake, decay, rumble, rumbleDecay, rumbleHold;
};
// By bell number: the small one rings high and light, the big one low and heavy.
constexpr Ring kRings[3] = {{1536, 512, 25, 153, 12, 30}, {512, 2048, 7, 256, 5, 90}, {1024, 1024, 15, 204, 12, 30}};

uint32_t bellHit(Actor* actor, const HitInfo* info) {
    Bell& b = dataOf<Bell>(actor);
    Actor* source = info->source;
    // A hit without a source leaves the swing and both hit flags alone, so it starts no script; a
    // slash adds sparks.
    if (!source) {
        if (info->kind == systems::actors::hkSlash) {
            const int32_t cx = (actor->body.x >> 8) + actor->body.w / 2, cy = (actor->body.y >> 8) + actor->body.h / 2;
            for (int i = 0; i < 3; ++i) {
                // The offset from the centre also sets the speed, so sparks fly outwards: 10 px to
                // the right gives 510, about 2 px a frame. The -768 lifts them.
                const int32_t dx = korri::utils::randomBelow(actor->body.w) - actor->body.w / 2;
                const int32_t dy = korri::utils::randomBelow(actor->body.h) - actor->body.h / 2;
                systems::debris::createSparkDebris({(cx + dx) * 256, (cy + dy) * 256}, {51 * dx, 51 * dy - 768});
            }
        }
        return 1;
    }
    uint32_t result = 0;
    if (source->impl == &actors::chargeshot::ChargeShotImpl) {
        b.hitByChargeShot = true;
        b.swinging = true;
        b.swingTimer = kSwingTime;
        audio::duckSong(0, 100, 2);
        audio::playSound(sfxCharged);
        const Ring& r = kRings[std::min<int>(b.size, 2)];
        audio::playSound(sfxDing, r.rate);
        // These camera values are shared, so a new ring replaces a shake that is still running.
        camera::shakeAmount = r.shake;
        camera::shakeDecay = r.decay;
        camera::shakeRepeats = 0;
        camera::shakeTimer = 0;
        camera::shakeTarget = 0;
        rumbler::setRumble(b.rumble, r.rumble, r.rumbleDecay, r.rumbleHold, 0);
        // Replaces the current speed instead of adding to it. A shot with no sideways speed still
        // has to swing the bell, so it gets 1024 to a random side, which makes 16384 here.
        const int32_t vx = prop::ownVelocity(source).x;
        b.angularVelocity = 16 * (vx != 0 ? vx : (korri::utils::randomBelow(2) ? 1024 : -1024));
    } else if (source->impl == &actors::bullet::BulletImpl) {
        // An ordinary bullet only leaves its flag; the pendulum does not move.
        b.hitByBullet = true;
        result = kTurned;
    }
    tryToRunScript(actor);
    return result;
}

// A 64 x 64 affine sprite turned by `angle` about its box centre, placed so
// that its texture's top centre sits on the screen point (x, y).
void putTurned(prop::SpriteWords w, int tileOffset, int64_t angle, int32_t x, int32_t y) {
    // Checked before objAffAlloc, because each turned sprite takes a matrix as well as a sprite
    // entry; when either has run out, the sprite is left out for this frame.
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines || drune::objs::objNum <= 0) return;
    const int64_t m = drune::objs::objAffAlloc();
    const uint32_t a = static_cast<uint32_t>(angle);
    const int32_t s = korri::kit::lu_sin(a), c = korri::kit::lu_cos(a);  // .12
    OBJ_AFFINE& aff = korri::kit::affineMem()[m];
    // The sines have 12 fraction bits and the matrix takes 8, hence the shift by 4. The matrix
    // maps screen to texture, so it holds the inverse of the turn seen on screen.
    aff.pa = c >> 4;
    aff.pb = -(s >> 4);
    aff.pc = s >> 4;
    aff.pd = c >> 4;
    // The texture's top centre is 32 px above its centre; the screen turns it
    // by the forward rotation.
    const int32_t cx = x + ((32 * s) >> 12), cy = y + ((32 * c) >> 12);
    // The matrix number goes into bits 8-13. w is a copy, so neither this nor the tile offset gets
    // into the bell's own words.
    w.attr1 = (w.attr1 & ~0x3F00u) | static_cast<uint32_t>(m & 63) << 8;
    prop::setTile(w, prop::tileOf(w) + tileOffset);
    prop::putSprite(w, cx - 32, cy - 32);
}

void bellDraw(Actor* actor) {
    const Bell& b = dataOf<Bell>(actor);
    const auto& cam = camera::cameraOffset;
    const int32_t cx = (actor->body.x >> 8) + actor->body.w / 2 - cam.x;
    const int32_t cy = (actor->body.y >> 8) + actor->body.h / 2 - cam.y;
    // Skips bells whose box centre is more than 32 px outside the 320 x 180 view, before any
    // matrix is taken.
    if (cx < -32 || cx >= 352 || cy < -32 || cy >= 212) return;
    const int32_t px = (b.pivot.x >> 8) - cam.x - 1, py = (b.pivot.y >> 8) - cam.y;
    putTurned(b.words, 64, b.hammerAngle, px, py);
    putTurned(b.words, 0, b.angle, px, py);
}

void bellSuspend(Actor* actor) { giveBellGraphics(dataOf<Bell>(actor)); }
// The tiles may come back at another place; takeBellGraphics writes the new number into words and
// copies both frames again.
void bellResume(Actor* actor) { takeBellGraphics(dataOf<Bell>(actor)); }

void bellWrap(Actor* actor, int64_t dx, int64_t dy) {
    // The pivot is a world position of its own beside the body, and drawing hangs the sprites from
    // it, so it must shift along. dx and dy are whole pixels.
    Bell& b = dataOf<Bell>(actor);
    b.pivot.x += static_cast<int32_t>(dx * 256);
    b.pivot.y += static_cast<int32_t>(dy * 256);
}

bool bellCanSpawn(const systems::levels::SpawnInfo* info) {
    // Both kinds of bell use this test. It keeps the number within the three-entry graphics and
    // script tables.
    if ((info->spawnParam >> 2 & 15) > 2) {
        korri::logf("Bell: bell number %u at (%lld, %lld) is not 0..2; not spawned", info->spawnParam >> 2 & 15,
                    static_cast<long long>(info->x), static_cast<long long>(info->y));
        return false;
    }
    return prop::canSpawnByGuard(info);
}

// ---------------------------------------------------------------- small bell

const char* smallName() { return "SmallBell"; }

uint16_t smallGraphic(const SmallBell& s) { return static_cast<uint16_t>(s.graphic); }

void smallCreate(Actor* actor, uint32_t param) {
    SmallBell& s = systems::actors::startData<SmallBell>(actor);
    s.bell = param >> 2 & 15;
    // A number outside the table falls back to graphic 0 instead of reading past its end.
    s.graphic = s.bell <= 2 ? kSmallGraphics[s.bell] : 0;
    actor->body.x -= 16 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = actor->body.h = 32;
    actor->flags = systems::actors::afNotObstacle;
    actor->layer = kLayer;
    s.words = prop::spriteWords(smallGraphic(s), 2);
    prop::takeGraphics(s.words, smallGraphic(s), 2);
    prop::startAnim(s.anim, 0);
    prop::copyFrame(s.words, smallGraphic(s), 0);
}

void smallDestroy(Actor* actor) {
    SmallBell& s = dataOf<SmallBell>(actor);
    prop::giveGraphics(s.words, smallGraphic(s));
}

void smallUpdate(Actor* actor) {
    SmallBell& s = dataOf<SmallBell>(actor);
    // The impulse is looked at before the animation advances, so a chime begins in the same
    // update.
    if (systems::totummybells::smallBellImpulse(s.bell)) prop::startAnim(s.anim, kChimeAnim);
    drune::anims::update(s.anim);
}

void smallDraw(Actor* actor) {
    const SmallBell& s = dataOf<SmallBell>(actor);
    const auto& cam = camera::cameraOffset;
    const int32_t cx = (actor->body.x >> 8) + actor->body.w / 2 - cam.x;
    const int32_t cy = (actor->body.y >> 8) + actor->body.h / 2 - cam.y;
    if (cx < -8 || cx >= 328 || cy < -8 || cy >= 188) return;
    prop::putSprite(s.words, cx - 8, cy - 8);
    prop::copyFrameWhenStarted(s.words, smallGraphic(s), s.anim);
}

// Destroying gives back nothing but the graphics, so it serves here too; the animation state stays
// for smallResume.
void smallSuspend(Actor* actor) { smallDestroy(actor); }

void smallResume(Actor* actor) {
    SmallBell& s = dataOf<SmallBell>(actor);
    prop::takeGraphics(s.words, smallGraphic(s), 2);
    // The newly taken tiles do not hold the current frame yet, and smallDraw copies only when an
    // entry starts, so it is copied here.
    prop::copyFrame(s.words, smallGraphic(s), prop::graphicFrame(s.anim));
}

}  // namespace

// While a script runs, this leaves the flags as they are, which is what makes a hit wait. If a
// bullet and a charge shot are both pending, the charge shot's script runs and the bullet's is
// dropped.
void tryToRunScript(Actor* actor) {
    Bell& b = dataOf<Bell>(actor);
    if (systems::cutscene::scriptInProgress()) return;
    constexpr void (*kCharged[3])() = {starters::runShotLittleDingWithChargeShot, starters::runShotBigDongWithChargeShot,
                                       starters::runShotDubnbelleWithChargeShot};
    constexpr void (*kWrong[3])() = {starters::runShotLittleDingWithWrongBullet, starters::runShotBigDongWithWrongBullet,
                                     starters::runShotDubnbelleWithWrongBullet};
    const int n = std::min<int>(b.size, 2);
    const bool charged = b.hitByChargeShot, bullet = b.hitByBullet;
    if (!charged && !bullet) return;
    // Cleared before the starter is called, so that the next update does not start the same script
    // again.
    b.hitByBullet = b.hitByChargeShot = false;
    (charged ? kCharged : kWrong)[n]();
}

// A pending charge shot is kept and still starts its script.
void forgetBulletHit(Actor* actor) { dataOf<Bell>(actor).hitByBullet = false; }

constexpr ActorImpl BellImpl = {
    .getName = bellName,
    .create = bellCreate,
    .destroy = bellDestroy,
    .update = bellUpdate,
    .draw = bellDraw,
    .suspend = bellSuspend,
    .resume = bellResume,
    .hit = bellHit,
    .wrap = bellWrap,
    .canSpawn = bellCanSpawn,
};

// There is no wrap entry, since a small bell keeps no world position besides its body.
constexpr ActorImpl SmallBellImpl = {
    .getName = smallName,
    .create = smallCreate,
    .destroy = smallDestroy,
    .update = smallUpdate,
    .draw = smallDraw,
    .suspend = smallSuspend,
    .resume = smallResume,
    .canSpawn = bellCanSpawn,
};

Swing swingOf(Actor* bell) {
    const Bell& b = dataOf<Bell>(bell);
    return {b.angle, b.hammerAngle, b.angularVelocity, b.phase, b.swinging, b.swingTimer, b.hitByBullet, b.hitByChargeShot};
}

Chime chimeOf(Actor* smallBell) {
    const SmallBell& s = dataOf<SmallBell>(smallBell);
    return {prop::animId(s.anim), s.anim.frame};
}

}  // namespace actors::bell
