/*
 * Two actor kinds work together here: a dripper that counts down and creates drops along its
 * strip, and the drop, which runs through forming, hanging and falling on one timer. The dripper
 * keeps no link to its drops beyond the place of the last one. A drop ends itself when it lands or
 * burns a player, leaving a splash and a sound. instantDrip uses the same drop kind but overwrites
 * its fresh state so that it starts out falling.
 */
#include "actors/industrial/aciddrip.h"

#include <algorithm>
#include <cstdlib>

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"
#include "systems/world.h"

namespace actors::acid_drip {

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace world = systems::world;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxAcidDrip;
constexpr uint16_t kFormingAnim = gfx::animAcidDripForming, kHangingAnim = gfx::animAcidDripHanging,
                   kFallingAnim = gfx::animAcidDripFalling;
constexpr int64_t kFormTime = 40, kHangTime = 30, kNoLandTime = 10;
// In 1/256 pixel per update, so a drop that starts at rest reaches the limit of 1024, or 4 pixels,
// after 128 updates.
constexpr int32_t kGravity = 8;
constexpr int32_t kApart = 10 * 256;  // two drops in a row land at least this far apart, if the dice allow

// ---------------------------------------------------------------- the dripper

struct AcidDripper {
    static constexpr const ActorImpl* kind = &AcidDripperImpl;

    uint64_t reserved = 0;
    int64_t interval = 0;
    int64_t countdown = 0;
    int64_t lastX = 0;  // 24.8
};

const char* dripperName() { return "AcidDripper"; }

void dripperCreate(Actor* actor, uint32_t param) {
    AcidDripper& d = systems::actors::startData<AcidDripper>(actor);
    prop::centreBody(actor, prop::paramWidth(param), prop::paramHeight(param));
    actor->flags = systems::actors::afNotObstacle;
    actor->layer = 200;
    // Wider strips drip more often, down to an interval of 200: a width of 50 gives 400, and 100
    // or more gives 200. The inner max keeps a zero width from dividing by zero.
    d.interval = std::max<int64_t>(200, 20000 / std::max<int32_t>(actor->body.w, 1));
    d.countdown = d.interval;
}

void dripperUpdate(Actor* actor) {
    AcidDripper& d = dataOf<AcidDripper>(actor);
    // The interval is not a number of updates: at 11 per update, 200 runs out on the 19th. The
    // first wait is the bare interval; later ones add a random part.
    d.countdown -= 11;
    if (d.countdown > 0) return;
    d.countdown = korri::utils::randomBelow(501) + d.interval;
    const int32_t left = actor->body.x >> 8;
    int64_t x = 0;
    for (int tries = 0; tries < 3; ++tries) {
        // Keeps the drop's centre 8 pixels or more from both ends of the strip. At the minimum
        // width of 16 the bound is 1, which leaves just the middle; below that it would be zero or
        // negative, and dripperCanSpawn keeps such strips out.
        x = int64_t{korri::utils::randomBelow(actor->body.w - 15) + left + 8} * 256;
        // The third try is taken even when it is too close, so a narrow strip cannot hold up the
        // loop.
        if (std::llabs(x - d.lastX) > kApart) break;
    }
    d.lastX = x;
    systems::actors::createImpl(&AcidDripImpl, {static_cast<int32_t>(x), actor->body.y}, 0);
}

// The dripper is invisible and holds no graphics, so this serves for its destroy, draw, suspend
// and resume.
void nothing(Actor*) {}

bool dripperCanSpawn(const systems::levels::SpawnInfo* info) {
    if (prop::paramWidth(info->spawnParam) < kMinWidth) {
        korri::logf("Acid dripper at (%lld, %lld) is %d px wide; drippers are at least %lld px wide. It is not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), prop::paramWidth(info->spawnParam),
                    static_cast<long long>(kMinWidth));
        return false;
    }
    return prop::canSpawnByGuard(info);
}

// ---------------------------------------------------------------- the drop

struct AcidDrip {
    static constexpr const ActorImpl* kind = &AcidDripImpl;

    Vec2f vel{};
    uint64_t reserved = 0;
    uint8_t state = dsForming;
    drune::anims::AnimState anim{};
    // Updates left in the current state; while falling, the updates left in which the drop cannot
    // land.
    int64_t timer = kFormTime;
    prop::SpriteWords words{};
};

const char* dropName() { return "AcidDrip"; }

void dropCreate(Actor* actor, uint32_t param) {
    AcidDrip& d = systems::actors::startData<AcidDrip>(actor);
    // The given point is the drop's centre in x but its top in y, so x alone is moved, by half the
    // width.
    actor->body.x -= 3 * 256;
    actor->body.w = 6;
    actor->body.h = 10;
    actor->layer = 100;
    d.words = prop::spriteWords(kGraphic, 2, param & 1);
    prop::takeGraphics(d.words, kGraphic, 1);
    prop::startAnim(d.anim, kFormingAnim);
}

void dropDestroy(Actor* actor) { prop::giveGraphics(dataOf<AcidDrip>(actor).words, kGraphic); }

int32_t sign(int64_t v) { return (v > 0) - (v < 0); }

// Every player the drop touches is hurt and pushed away; true when one was.
bool burnPlayers(Actor* actor) {
    bool hitOne = false;
    const int64_t centre = int64_t{actor->body.x} + actor->body.w * 128;
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        // A player who cannot be damaged does not stop the drop; it falls on through him.
        if (!prop::overlaps(p.body, actor->body) || !mp::mplayerIsDamageable(i)) continue;
        mp::mplayerHit(i, {.kind = systems::actors::hkHurts, .source = actor, .damage = 1, .player = 0});
        // w * 128 is half the width in 24.8. A player whose centre is right of the drop's is
        // pushed right at 768 (3 pixels), one to the left is pushed left, and equal centres give
        // no push.
        p.knockbackVel.x = 768 * sign(int64_t{p.body.x} + p.body.w * 128 - centre);
        hitOne = true;
    }
    return hitOne;
}

void dropUpdate(Actor* actor) {
    AcidDrip& d = dataOf<AcidDrip>(actor);
    // Speed builds up in all three states. After 40 updates of forming and 30 of hanging it stands
    // at 560, so the first falling step is 568, about 2.2 pixels.
    d.vel.y = std::min(d.vel.y + kGravity, kMaxFall);
    bool landed = false;
    if (d.state == dsForming) {
        if (--d.timer < 1) {
            d.state = dsHanging;
            d.timer = kHangTime;
            prop::startAnim(d.anim, kHangingAnim);
        }
    } else if (d.state == dsHanging) {
        if (--d.timer < 1) {
            d.state = dsFalling;
            // For ten falling updates the ground is not tested; at speeds from 568 to 640 they
            // carry the drop about 23 pixels down. Players can still be hit during them.
            d.timer = kNoLandTime;
            prop::startAnim(d.anim, kFallingAnim);
        }
    } else {
        actor->body.y += d.vel.y;
        // The first falling frames never land: a drop passes a ledge just under its ceiling.
        if (d.timer > 0)
            --d.timer;
        else
            landed = (world::collideY(actor->body, 0) & (world::cfSolid | world::cfOneWay)) != 0;
    }
    drune::anims::update(d.anim);
    if (d.state != dsFalling) return;
    // Tested even when the drop has just landed, so a player standing at that spot is still hurt.
    if (burnPlayers(actor)) landed = true;
    if (!landed) return;
    const int32_t cx = actor->body.x + actor->body.w * 128;
    // Despite its name this is the middle of the body, 5 pixels below its top.
    const int32_t bottom = actor->body.y + (actor->body.h - 5) * 256;
    systems::debris::createAcidSplash({cx, bottom});
    drune::audio::playSound(kSplashSound);
    systems::actors::destroyActor(actor);
}

void dropDraw(Actor* actor) {
    const AcidDrip& d = dataOf<AcidDrip>(actor);
    prop::copyFrame(d.words, kGraphic, prop::graphicFrame(d.anim));
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t cx = (actor->body.x >> 8) + 3 - cam.x, cy = (actor->body.y >> 8) + 5 - cam.y;
    // The sprite is placed 4 pixels left of and 8 above the body's centre; beyond these limits it
    // would lie wholly off the 320 by 180 screen.
    if (cx < -4 || cx >= 324 || cy < -8 || cy >= 188) return;
    prop::putSprite(d.words, cx - 4, cy - 8);
}

void dropSuspend(Actor* actor) { prop::giveGraphics(dataOf<AcidDrip>(actor).words, kGraphic); }

void dropResume(Actor* actor) {
    AcidDrip& d = dataOf<AcidDrip>(actor);
    prop::takeGraphics(d.words, kGraphic, 1);
    prop::copyFrame(d.words, kGraphic, prop::graphicFrame(d.anim));
}

}  // namespace

constexpr ActorImpl AcidDripperImpl = {
    .getName = dripperName,
    .create = dripperCreate,
    .destroy = nothing,
    .update = dripperUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
    .canSpawn = dripperCanSpawn,
};

constexpr ActorImpl AcidDripImpl = {
    .getName = dropName,
    .create = dropCreate,
    .destroy = dropDestroy,
    .update = dropUpdate,
    .draw = dropDraw,
    .suspend = dropSuspend,
    .resume = dropResume,
};

Actor* instantDrip(Vec2f position) {
    Actor* a = systems::actors::createImpl(&AcidDripImpl, position, 0);
    if (!a) return nullptr;
    AcidDrip& d = dataOf<AcidDrip>(a);
    d.state = dsFalling;
    // With no time left to wait, the ground is tested from the first update. The fall also begins
    // at rest, without the speed a hanging drop has gathered.
    d.timer = 0;
    prop::startAnim(d.anim, kFallingAnim);
    return a;
}

Drop dropOf(Actor* drop) {
    const AcidDrip& d = dataOf<AcidDrip>(drop);
    return {d.state, d.timer, d.vel.y};
}

int64_t dripperInterval(Actor* dripper) { return dataOf<AcidDripper>(dripper).interval; }

}  // namespace actors::acid_drip
