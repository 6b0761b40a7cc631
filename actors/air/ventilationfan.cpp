/*
 * Blows players sideways through their knockback velocity and sends streaks along the stream. Each
 * update tests every player against the fan's zone, then pushes by one of two models: a simple fan
 * adds to the knockback directly, while the others ease it towards a target speed, with a blend
 * per player that fades the push in and out. A player flag keeps a second fan from pushing a
 * player whom one has already pushed. The fan holds a reference to the shared particle system from
 * create to destroy, so its particles have a place to go.
 */
#include "actors/air/ventilationfan.h"

#include <algorithm>
#include <cstdlib>

#include "actors/air/updraught.h"
#include "actors/playerrudodir.h"
#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/player/motion.h"
#include "systems/world.h"

namespace actors::ventilation_fan {

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace player = systems::player;
using drune::types::Body;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxVentilationFan;
constexpr uint16_t kSpin = gfx::animVentilationFan;
constexpr int32_t kSize = 32;
constexpr int kAlignShift = 4;
// From 0 the blend is full after 11 frames (10 * 25 = 250, then the cap at 256); from full it is
// gone after 6.
constexpr int32_t kBlendIn = 25, kBlendOut = 51, kFull = 256;
constexpr int32_t kMaxSimplePush = 2304;  // 9 px a frame
constexpr int32_t kFaceInset = 2 * 256;   // the ramped push measures from 2 px inside the face
constexpr int64_t kEvery = 4;             // frames between particles

struct Fan {
    static constexpr const ActorImpl* kind = &VentilationFanImpl;

    prop::SpriteWords words = {};
    prop::AnimState anim = {};
    int32_t range = 0;         // 24.8
    int32_t strength = 0;      // 24.8 per frame
    int32_t falloff = 0;       // 65,536 / range in pixels; 0 for a fan of range 0
    int32_t acceleration = 0;
    int32_t blend[2] = {};     // per player, 0..256
    uint8_t constant = 0;
    uint8_t simple = 0;
};

// The sprite's flip bit is the only record of the direction: unflipped blows left.
bool left(const Fan& f) { return !(f.words.attr1 & prop::kHFlip); }
// w is in whole pixels and x in 24.8, so w * 128 is half the width: 16 px gives 2048, which is 8
// px.
int32_t centreX(const Body& b) { return b.x + b.w * 128; }

const char* getName() { return "VentilationFan"; }

void create(Actor* actor, uint32_t param) {
    Fan& f = systems::actors::startData<Fan>(actor);
    actor->body = {actor->body.x - 16 * 256, actor->body.y - 16 * 256, kSize, kSize};
    f.words = prop::spriteWords(kGraphic, 2, (param & 1) != 0);
    prop::startAnim(f.anim, kSpin);
    // Needs startAnim to have run, since the frame to show comes from f.anim.
    prop::takeGraphicsShowing(f.words, kGraphic, kAlignShift, f.anim);
    // Bits 2-10 hold the range in pixels, 15-22 the strength in quarter pixels a frame, 23-29 the
    // acceleration in steps of 4, bit 30 constant and bit 31 simple. A strength field of 8 gives
    // 512, or 2 px a frame.
    const int32_t rangePx = static_cast<int32_t>(param >> 2 & 0x1FF);
    f.range = rangePx * 256;
    f.strength = static_cast<int32_t>(param >> 15 & 0xFF) * 64;
    f.acceleration = static_cast<int32_t>(param >> 23 & 0x7F) * 4;
    f.constant = (param >> 30) & 1;
    f.simple = (param >> 31) & 1;
    // A fan of range 0 (which the level data never have) pushes nothing.
    f.falloff = rangePx > 0 ? 65536 / rangePx : 0;
    updraught::acquireUpdraughtParticleSystem();
}

// Also serves as the suspend step, which is why the particle reference is dropped in destroy and
// not here.
void giveResources(Actor* actor) { prop::giveGraphics(dataOf<Fan>(actor).words, kGraphic); }

void destroy(Actor* actor) {
    giveResources(actor);
    updraught::releaseUpdraughtParticleSystem();
}

void update(Actor* actor) {
    Fan& f = dataOf<Fan>(actor);
    const Body& b = actor->body;
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const bool in = playerIsInRange(actor, i);
        if (f.simple) {
            if (in) blowPlayerLegacy(actor, i);
        } else if (in) {
            f.blend[i] = player::approach(f.blend[i], kFull, kBlendIn);
            blowPlayer(actor, i);
        } else {
            // The blend runs down instead of being zeroed, so a player who steps back in at once
            // does not start from nothing.
            f.blend[i] = player::approach(f.blend[i], 0, kBlendOut);
        }
    }
    if (systems::world::state.globalTimer % kEvery == 0) {
        const int32_t x = left(f) ? b.x + 6 * 256 : b.x + (b.w - 6) * 256;
        // For the 32 px body the random part is 0 to 5120, so particles start 8 to 28 px below the
        // top.
        const int32_t y = b.y + 8 * 256 + korri::utils::randomBelow(b.h * 256 - 3071);
        updraught::createParticle({x, y}, left(f) ? updraught::dirLeft : updraught::dirRight);
    }
    drune::anims::update(f.anim);
}

void draw(Actor* actor) {
    Fan& f = dataOf<Fan>(actor);
    // Done before the off-screen test, so the tiles keep up with the animation while the fan is
    // out of view.
    prop::copyFrameWhenStarted(f.words, kGraphic, f.anim);
    const prop::Vec2i at = prop::screenOf(actor);
    const int32_t cx = at.x + kSize / 2, cy = at.y + kSize / 2;
    if (cx < -16 || cx > 335 || cy < -16 || cy > 195) return;
    prop::putSprite(f.words, cx - 16, cy - 16);
}

void resume(Actor* actor) {
    Fan& f = dataOf<Fan>(actor);
    prop::takeGraphicsShowing(f.words, kGraphic, kAlignShift, f.anim);
}

}  // namespace

constexpr ActorImpl VentilationFanImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = giveResources,
    .resume = resume,
};

bool facingLeft(Actor* fan) { return left(dataOf<Fan>(fan)); }

bool playerIsInRange(Actor* fan, int player) {
    const Fan& f = dataOf<Fan>(fan);
    const Body& b = fan->body;
    // A simple fan reaches twice its range, because its push rises up to the range and falls off
    // again beyond it. With range 64, a fan facing left at x = 200 covers 136 to 232, or 72 to 232
    // when simple; its own body is included.
    const int32_t reach = (f.simple ? 2 * f.range : f.range) >> 8;
    const int32_t fanLeft = b.x >> 8, fanTop = b.y >> 8;
    const int32_t zoneLeft = left(f) ? fanLeft - reach : fanLeft;
    const int32_t zoneRight = left(f) ? fanLeft + b.w : fanLeft + b.w + reach;
    const Body p = mp::mplayerBody(player);
    const int32_t pLeft = p.x >> 8, pTop = p.y >> 8;
    // The comparisons are strict, so bodies that only touch at an edge do not count.
    return pLeft + p.w > zoneLeft && pLeft < zoneRight && fanTop < pTop + p.h && fanTop + b.h > pTop;
}

void blowPlayer(Actor* fan, int player) {
    Fan& f = dataOf<Fan>(fan);
    uint8_t& flags = mp::mplayerFlags(player);
    if ((flags & player::pfFanPushed) || f.range <= 0) return;
    const Body& b = fan->body;
    const mp::PlayerFields pf = mp::mplayerFields(player);
    const int32_t centre = centreX(pf.body);
    // Distance from the face to the player's centre, positive downstream whichever way the fan
    // blows.
    const int64_t d = left(f) ? int64_t{b.x} + kFaceInset - centre : int64_t{centre} - (b.x + b.w * 256 - kFaceInset);
    int64_t target = f.strength;
    // A linear ramp in 1/256 parts. With range 128 px falloff is 512: at d = 0 the factor is 32768
    // * 512 / 65536 = 256, full strength, and at 64 px it is 128, half. Constant fans skip it.
    if (!f.constant) target = target * ((f.range - d) * f.falloff / 256 / 256) / 256;
    if (left(f)) target = -target;
    const int32_t t = static_cast<int32_t>(target);
    // The blend scales the acceleration, not the target: with blend 128 and acceleration 100 the
    // step is 50.
    const int32_t step = f.blend[player & 1] * f.acceleration / 256;
    const int32_t vx = pf.vel.x;
    const bool withStream = vx != 0 && (vx > 0) == (t > 0);
    int32_t& kb = pf.knockbackVel.x;
    // Short of the target, seen the way the fan blows.
    const bool shortOfTarget = left(f) ? kb > t : kb < t;

    if (mp::mplayerCount() > 1 || !player::isPlayerRudodir()) {
        // Only this push claims the player with the flag; the one for withStream below leaves
        // other fans free to act.
        if (shortOfTarget && d >= 0) {
            flags |= player::pfFanPushed;
            kb = player::approach(kb, t, step);
        }
        // Runs on top of the push above, so a player already moving with the stream can gain two
        // steps in one call. It also brings a knockback beyond the target back towards it.
        if (withStream) kb = player::approach(kb, t, step);
        return;
    }
    // The second form: a clamped push within the target's size either way.
    const int32_t size = std::abs(t);
    const int32_t inc = t < 0 ? -step : step;
    if (shortOfTarget && d >= 0) {
        flags |= player::pfFanPushed;
        kb = player::incBounded(kb, inc, -size, size);
        // The knockback still points against the stream after the push, so the current form, if
        // there is one, is told.
        if (int64_t{kb} * (t < 0 ? -1 : 1) < 0) {
            if (Actor* form = playerrudodir::current()) playerrudodir::setBlowReduceKnockback(form, true);
        }
    }
    if (withStream) kb = player::incBounded(kb, inc, -size, size);
}

void blowPlayerLegacy(Actor* fan, int player) {
    const Fan& f = dataOf<Fan>(fan);
    // Also guards the division below: range is a multiple of 256, so any positive one is at least
    // 1 after the shift.
    if (f.range <= 0) return;
    const Body& b = fan->body;
    const mp::PlayerFields pf = mp::mplayerFields(player);
    const int32_t centre = centreX(pf.body);
    int64_t d = left(f) ? int64_t{b.x} - centre : int64_t{centre} - (b.x + b.w * 256);
    // Folds the far half back, so the push is 0 at the face, peaks at the range and is 0 again at
    // twice the range. With range 64 px and strength 512, a distance of 32 px or 96 px gives 256.
    if (d > f.range) d = 2 * int64_t{f.range} - d;
    const int64_t push = std::max<int64_t>(d, 0) * f.strength / 256 / (f.range >> 8);
    const int64_t kb = pf.knockbackVel.x + (left(f) ? -push : push);
    // The push is added anew on each call, so this clamp is what bounds the speed.
    pf.knockbackVel.x = static_cast<int32_t>(std::clamp<int64_t>(kb, -kMaxSimplePush, kMaxSimplePush));
}

Stream streamOf(Actor* fan) {
    const Fan& f = dataOf<Fan>(fan);
    return {f.range, f.strength, f.falloff, f.acceleration, {f.blend[0], f.blend[1]}, f.constant != 0, f.simple != 0};
}

}  // namespace actors::ventilation_fan
