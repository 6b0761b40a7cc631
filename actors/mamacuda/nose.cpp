// The ram nose and the chain behind it.
#include <algorithm>
#include <cstdlib>

#include "actors/bullet.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/mamacuda/motion.h"
#include "systems/player/motion.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/cellflags.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::mamacuda {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace world = systems::world;
namespace player = systems::player;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
using drune::types::Body;
using mamacuda::motion::sign;
using systems::player::approach;
using systems::actors::HitInfo;

// Positions and speeds count 1/256 of a pixel, while body.w and body.h are whole pixels. So w *
// kPx is a full width in position units and w * 128 is half of one, which is how the centres below
// are found.
constexpr int32_t kPx = 256;
constexpr uint16_t kNoseGraphic = gfx::gfxSubmarineNose, kChainGraphic = gfx::gfxSubmarineChain;
constexpr int kNoseTileShift = 5, kChainTileShift = 1;
constexpr uint32_t kTall = 0x8000, kWide = 0x4000, kSize3 = 0xC000, kPriority2 = 0x1000;
constexpr uint8_t kNoseLayer = 109, kChainLayer = 99;
constexpr uint32_t kNoseFlags = 0x41004;
constexpr int32_t kRamSpeed = 1024, kRamAccel = 51, kPullSpeed = 1280, kPullAccel = 128, kShotSpeed = 1536;
constexpr int16_t kSfxExtend = 44, kSfxRam = 94, kSfxSnap = 62;
constexpr int16_t kShotSounds[3] = {21, 22, 23};
constexpr int32_t kMaxPush = 768;

// Exposed and ram states share one picture, as do a few other pairs. nsShaking and nsReturn are
// not listed and take the default.
uint16_t animOf(uint8_t state) {
    switch (state) {
    case nsAttached: case nsExtend: return gfx::animNoseAttached;
    case nsExposed: case nsRamOut: return gfx::animNoseExposed;
    case nsSnapBack: case nsRecoil: return gfx::animNoseSnapBack;
    case nsRestOut: case nsPullHome: return gfx::animNoseRestOut;
    case nsClose: return gfx::animNoseClose;
    case nsCharge: return gfx::animNoseCharge;
    case nsFire: return gfx::animNoseFire;
    default: return gfx::animNoseFlash;
    }
}

// The hit flash over the exposed picture runs once, then the picture is back.
void endFlash(MamacudaNose& n) {
    if (prop::animId(n.anim) == gfx::animNoseFlash && anims::ended(n.anim)) prop::startAnim(n.anim, gfx::animNoseExposed);
}

// x moves towards home by vx, never past it; true on arrival.
bool pullHome(Actor* a, MamacudaNose& n) {
    // vx is a step length here, not a signed velocity: the second approach picks the direction.
    // From 0 it grows 128, 256 and so on, and reaches 1280 (5 pixels an update) on the tenth call.
    n.vx = approach(n.vx, kPullSpeed, kPullAccel);
    a->body.x = approach(a->body.x, n.homeX, n.vx);
    return a->body.x == n.homeX;
}

void fire(Actor* a, MamacudaNose& n) {
    const Vec2f centre = {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128};
    actors::bullet::fire(centre, {facingLeft(a) ? -kShotSpeed : kShotSpeed, 0}, -1, true, -1, 0);
    rumbler::setRumble(n.rumble, 179, 51, 1, 0);
    drune::audio::playSound(kShotSounds[korri::utils::randomBelow(3)]);
    // nsCharge sets shotsLeft to 5. Five shots count it down to 0 and the next one, finding 0,
    // goes to nsRecoil, so a full run is six shots.
    if (n.shotsLeft > 0) --n.shotsLeft;
    else setState(a, nsRecoil);
}

// Runs one update of the current state. States that only wait, such as nsExposed and nsRestOut,
// stay until something else calls setState. Since setState clears done, each case that changes
// state and also reports completion must set done after that call.
void stateStep(Actor* a, MamacudaNose& n) {
    switch (n.state) {
    case nsAttached:
        n.done = true;
        break;
    case nsExtend:
        if (anims::ended(n.anim)) {
            setState(a, nsExposed);
            n.done = true;
        }
        break;
    case nsExposed:
        endFlash(n);
        break;
    case nsRamOut: {
        endFlash(n);
        // Speeds up by 51 an update to 1024, or 4 pixels, in the direction the nose faces. The ram
        // ends at a solid cell or on meeting the player. That change to nsSnapBack comes before
        // contact runs in the same update, which is why contact still hurts in the first frames of
        // nsSnapBack.
        n.vx = approach(n.vx, facingLeft(a) ? -kRamSpeed : kRamSpeed, kRamAccel);
        const uint32_t met = world::moveX(a->body, n.vx, world::cfSolid);
        if ((met & world::cfSolid) || prop::overlapsExactly(a->body, player::state.body)) {
            n.vx = 0;
            setState(a, nsSnapBack);
        }
        break;
    }
    case nsSnapBack:
        if (prop::graphicFrame(n.anim) == 6 && anims::frameStarts(n.anim)) rumbler::setRumble(n.rumble, 179, 25, 5, 0);
        if (anims::ended(n.anim)) {
            setState(a, nsRestOut);
            n.done = true;
        }
        break;
    case nsPullHome:
        if (pullHome(a, n)) {
            // Clearing vx lets the next pull start from rest. The state stays nsPullHome, so done
            // is raised again on later updates while x rests at homeX.
            n.vx = 0;
            n.done = true;
        }
        break;
    case nsClose:
    case nsRecoil:
        if (anims::ended(n.anim)) n.done = true;
        break;
    case nsCharge:
        if (n.stateTimer > 0) {
            --n.stateTimer;
            // The rumble swells as the timer runs down from 50: with 49 left it is (256 - 245) / 2
            // = 5, with 0 left it is 128. The update after that starts nsFire.
            if (n.rumble) n.rumble->strength = (256 - 5 * n.stateTimer) / 2;
        } else {
            setState(a, nsFire);
        }
        break;
    case nsFire:
        if (anims::ended(n.anim)) fire(a, n);
        break;
    case nsReturn:
        // setState leaves stateTimer at 0 for this state, so the first update only arms it and the
        // pull begins on the second.
        if (n.stateTimer == 0) {
            n.stateTimer = 1;
        } else if (pullHome(a, n)) {
            n.vx = 0;
            setState(a, nsAttached);
            n.done = true;
        }
        break;
    default:
        break;
    }
}

// Touching the nose: hurt in the ram and the first moments after it (or
// always against a raised shield), else it is a block the player is pushed out of.
void contact(Actor* a, MamacudaNose& n) {
    // setState decides dangerous from the state, so a state outside its list makes the nose
    // harmless and also lets the player pass through.
    if (!n.dangerous || !player::isAffectable()) return;
    Body box = a->body;
    if (n.state == nsSnapBack || n.state == nsPullHome) {
        // Takes 8 pixels off the top and 8 off the bottom, so a height of 36 becomes 20. y is in
        // 1/256 pixels and h in whole pixels, hence the different factors.
        box.y += 8 * kPx;
        box.h -= 16;
    }
    Body& p = player::state.body;
    const bool shieldUp = player::state.hasShield && player::state.shieldRegenTimer == 0;
    if (shieldUp || n.state == nsRamOut || (n.state == nsSnapBack && n.anim.frame <= 4)) {
        // Drops the rear 8 pixels of the box. Facing left, the right end goes; facing right, x
        // moves up by 8 so that the left end goes. The width of 23 becomes 15.
        box.w -= 8;
        if (!facingLeft(a)) box.x += 8 * kPx;
        if (!prop::overlapsExactly(box, p)) return;
        player_hit({.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = 0});
        // Throws the player away from the nose's centre and upward, or straight up if the centres
        // line up. It is written after player_hit so that this value is the one left in place.
        player::state.knockbackVel = {512 * sign((p.x + p.w * 128) - (a->body.x + a->body.w * 128)), -768};
        return;
    }
    if (!prop::overlapsExactly(box, p)) return;
    // The player goes out on the side where they stick out of the box, at most 768 (3 pixels) an
    // update: an overlap of 5 pixels takes two updates, 3 and then 2. Moving through world::moveX
    // takes solid cells into account. Only speed into the nose is cancelled, and a player within
    // both edges is not pushed.
    const int32_t pRight = p.x + p.w * kPx, bRight = box.x + box.w * kPx;
    if (p.x < box.x) {
        world::moveX(p, -std::min(pRight - box.x, kMaxPush), world::cfSolid);
        if (player::state.vel.x > 0) player::state.vel.x = 0;
    } else if (pRight > bRight) {
        world::moveX(p, std::min(bRight - p.x, kMaxPush), world::cfSolid);
        if (player::state.vel.x < 0) player::state.vel.x = 0;
    }
}

// shakeAmount is in 1/256 pixels and decays before use. After shake(a, 1024, 64) the first amount
// is 960, so amp is 3 and the draw of 0 to 6 becomes an offset of -3 to 3. From the thirteenth
// update the amount is below 256 and the offsets are 0. amp must stay within 127 to fit int8_t.
void wobble(MamacudaNose& n) {
    n.shakeAmount = std::max(n.shakeAmount - n.shakeDecay, 0);
    const int32_t amp = n.shakeAmount >> 8;
    n.shakeX = static_cast<int8_t>((((korri::utils::prngStep() & 0x7FFF) * (2 * amp + 1)) >> 15) - amp);
    n.shakeY = static_cast<int8_t>((((korri::utils::prngStep() & 0x7FFF) * (2 * amp + 1)) >> 15) - amp);
}

// Copies into the chain what its drawing needs, so the chain never reads the nose. startX and
// startY are the top left of the nose picture in world pixels, worked out as in noseDraw and with
// the same shake, which keeps the two joined.
void feedTether(Actor* a, MamacudaNose& n) {
    Actor* t = n.tether.get();
    if (!t) return;  // the pool had no room for it
    MamacudaTether& c = tetherOf(t);
    const uint16_t frame = prop::graphicFrame(n.anim);
    c.frame = frame == 10 ? 1 : frame == 11 ? 2 : 0;
    c.position = {a->body.x, a->body.y};
    c.home = {n.homeX, n.homeY};
    c.facingLeft = facingLeft(a);
    c.startY = n.shakeY + ((a->body.y + a->body.h * 128) >> 8) - 32;
    c.startX = c.facingLeft ? n.shakeX + (a->body.x >> 8) + a->body.w - 32 : n.shakeX + (a->body.x >> 8);
}

void takeNose(MamacudaNose& n) { prop::takeGraphicsOnce(n.words, n.held, kNoseGraphic, kNoseTileShift); }
void giveNose(MamacudaNose& n) { prop::giveGraphicsOnce(n.words, n.held, kNoseGraphic); }

const char* noseName() { return "MamacudaNose"; }

void noseCreate(Actor* a, uint32_t) {
    MamacudaNose& n = systems::actors::startData<MamacudaNose>(a);
    // The chain is made before setState below, which reaches through n.tether to hide it.
    n.tether = ActorRef(systems::actors::createImpl(&MamacudaTetherImpl, {a->body.x, a->body.y}, 0));
    n.rumble = rumbler::createRumble(-1);
    n.words = {kTall, kSize3, kPriority2};
    takeNose(n);
    a->body.x -= 16 * kPx;
    a->body.y -= 32 * kPx;
    a->body.w = 23;
    a->body.h = 36;
    a->layer = kNoseLayer;
    a->flags = kNoseFlags;
    setState(a, nsAttached);
}

void noseDestroy(Actor* a) {
    MamacudaNose& n = noseOf(a);
    giveNose(n);
    // The chain is not destroyed from here; it sees this mark in its own update and removes
    // itself.
    if (Actor* t = n.tether.get()) tetherOf(t).noseGone = true;
    rumbler::destroyRumble(n.rumble);
}

// The order matters: contact tests the position just moved to, and feedTether comes last so that
// the chain gets this update's position, shake and picture.
void noseUpdate(Actor* a) {
    MamacudaNose& n = noseOf(a);
    stateStep(a, n);
    contact(a, n);
    wobble(n);
    anims::update(n.anim);
    feedTether(a, n);
}

void noseDraw(Actor* a) {
    MamacudaNose& n = noseOf(a);
    if (n.state == nsAttached || !n.held) return;
    prop::copyFrameWhenStarted(n.words, kNoseGraphic, n.anim);
    const int32_t left = (a->body.x >> 8) - camera::cameraOffset.x + n.shakeX;
    // The picture is 32 pixels wide and the body 23. Facing left their right edges are lined up,
    // which puts the picture 9 pixels further left; facing right the left edges are.
    const int32_t x = facingLeft(a) ? left + a->body.w - 32 : left;
    const int32_t y = ((a->body.y + a->body.h * 128) >> 8) - camera::cameraOffset.y + n.shakeY - 32;
    if (x < -32 || x >= 320 || y < -64 || y > 179) return;
    prop::putSprite(n.words, x, y);
}

void noseSuspend(Actor* a) { giveNose(noseOf(a)); }

void noseResume(Actor* a) {
    MamacudaNose& n = noseOf(a);
    takeNose(n);
    // noseDraw copies a picture only when a frame starts, so the newly taken tiles must be filled
    // here or they would show something else until then.
    prop::copyFrame(n.words, kNoseGraphic, prop::graphicFrame(n.anim));
}

// Armour is lost only while exposed or ramming. A hostile bullet, or a hit on the attached nose,
// returns 1 with no effect; in other states a hit returns 0 with no effect. When armour runs out,
// setState replaces the flash just started with the snap back.
uint32_t noseHit(Actor* a, const HitInfo* info) {
    MamacudaNose& n = noseOf(a);
    Actor* src = info->source;
    if (src && src->impl == &actors::bullet::BulletImpl && systems::actors::dataOf<actors::bullet::Bullet>(src).hostile) return 1;
    if (n.state == nsAttached) return 1;
    if (n.state != nsExposed && n.state != nsRamOut) return 0;
    prop::startAnim(n.anim, gfx::animNoseFlash);
    n.armour = static_cast<int16_t>(n.armour - info->damage);
    if (n.armour <= 0) setState(a, nsSnapBack);
    return 0;
}

// ---- the chain

void takeChain(MamacudaTether& t) { prop::takeGraphicsOnce(t.words, t.held, kChainGraphic, kChainTileShift); }
void giveChain(MamacudaTether& t) { prop::giveGraphicsOnce(t.words, t.held, kChainGraphic); }

const char* tetherName() { return "MamacudaTether"; }

void tetherCreate(Actor* a, uint32_t) {
    MamacudaTether& t = systems::actors::startData<MamacudaTether>(a);
    t.words = {kWide, 0, kPriority2};
    takeChain(t);
    a->layer = kChainLayer;
    a->flags = systems::actors::afNotObstacle;
}

void tetherDestroy(Actor* a) { giveChain(tetherOf(a)); }

void tetherUpdate(Actor* a) {
    if (tetherOf(a).noseGone) systems::actors::destroyActor(a);
}

void tetherDraw(Actor* a) {
    MamacudaTether& t = tetherOf(a);
    if (!t.held) return;
    prop::copyFrame(t.words, kChainGraphic, static_cast<uint16_t>(t.frame));
    if (!t.visible) return;
    // The loop includes segments itself, so one more piece than the count is drawn. It starts just
    // behind the nose and steps 16 pixels a piece back towards home. Pieces off the screen are
    // skipped, but a refused sprite ends the chain.
    const int64_t segments = tetherSegments(a);
    const int32_t step = t.facingLeft ? 16 : -16;
    int32_t x = t.startX - camera::cameraOffset.x + (t.facingLeft ? 32 : -16);
    const int32_t y = t.startY - camera::cameraOffset.y + 29;
    for (int64_t i = 0; i <= segments; ++i, x += step) {
        if (x < -16 || x > 319 || y < -8 || y > 179) continue;
        if (!prop::putSprite(t.words, x, y)) return;
    }
}

void tetherSuspend(Actor* a) { giveChain(tetherOf(a)); }
void tetherResume(Actor* a) { takeChain(tetherOf(a)); }

}  // namespace

constexpr ActorImpl MamacudaNoseImpl = {
    .getName = noseName,
    .create = noseCreate,
    .destroy = noseDestroy,
    .update = noseUpdate,
    .draw = noseDraw,
    .suspend = noseSuspend,
    .resume = noseResume,
    .hit = noseHit,
};

constexpr ActorImpl MamacudaTetherImpl = {
    .getName = tetherName,
    .create = tetherCreate,
    .destroy = tetherDestroy,
    .update = tetherUpdate,
    .draw = tetherDraw,
    .suspend = tetherSuspend,
    .resume = tetherResume,
};

MamacudaNose& noseOf(Actor* nose) { return systems::actors::dataOf<MamacudaNose>(nose); }
MamacudaTether& tetherOf(Actor* tether) { return systems::actors::dataOf<MamacudaTether>(tether); }

int64_t tetherSegments(Actor* tether) {
    const MamacudaTether& t = tetherOf(tether);
    // Counts whole steps of 16 pixels (4096 units) between nose and home: 40 pixels out is 10240
    // >> 12 = 2.
    return std::abs(t.position.x - t.home.x) >> 12;
}

bool facingLeft(Actor* a) {
    // The boss must be told apart first, because its data is not a MamacudaNose. The nose keeps
    // its direction only in the flip bit of words.attr1, so code that rewrites attr1 must preserve
    // that bit.
    if (a->impl == &MamacudaImpl) return facingLeftBoss(a);
    return noseOf(a).words.attr1 & prop::kHFlip;
}

void shake(Actor* nose, int32_t amount, int32_t decay) {
    MamacudaNose& n = noseOf(nose);
    n.shakeAmount = amount;
    n.shakeDecay = decay;
}

// Serves both boss and nose, told apart by impl. Setting the same state again restarts its
// animation and entry work but leaves previousState alone. A state above nsReturn is only
// recorded: the animation and dangerous keep their earlier values.
void setState(Actor* a, uint8_t s) {
    if (a->impl == &MamacudaImpl) {
        setBossState(a, s);
        return;
    }
    MamacudaNose& n = noseOf(a);
    n.done = false;
    if (s != n.state) n.previousState = n.state;
    n.state = s;
    if (s > nsReturn) return;
    prop::startAnim(n.anim, animOf(s));
    n.dangerous = s == nsRamOut || s == nsSnapBack || s == nsCharge || s == nsFire || s == nsRecoil || s == nsShaking;
    Actor* t = n.tether.get();
    switch (s) {
    case nsAttached:
        if (t) tetherOf(t).visible = false;
        break;
    case nsExtend:
        n.armour = kArmour;
        drune::audio::playSound(kSfxExtend);
        break;
    case nsRamOut:
        // Home is where the ram starts, so it is stored before stateStep moves the nose. pullHome
        // and the chain length both measure from it.
        n.homeX = a->body.x;
        n.homeY = a->body.y;
        if (t) tetherOf(t).visible = true;
        rumbler::setRumble(n.rumble, 128, 25, 3, 0);
        drune::audio::playSound(kSfxRam);
        break;
    case nsSnapBack:
        drune::audio::playSound(kSfxSnap);
        break;
    case nsCharge:
        n.stateTimer = 50;
        n.shotsLeft = 5;
        break;
    case nsShaking:
        shake(a, 1024, 64);
        break;
    case nsReturn:
        n.stateTimer = 0;
        break;
    default:
        break;
    }
}

}  // namespace actors::mamacuda
