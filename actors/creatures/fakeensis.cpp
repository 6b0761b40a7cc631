/*
 * Moves a passive target that falls, slides to a stop and flinches, and starts a tutorial script
 * according to how it is hit or ends. update applies friction and gravity, moves the body and then
 * picks the animation from flinch and landed. hit lowers the health and either hands over to die
 * or pushes the dummy and goes on to a capture offer or a reminder. die and capture both destroy
 * the actor, so they read what they need from it first and start their script last.
 */
#include "actors/creatures/fakeensis.h"

#include <algorithm>

#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "scriptstarters.h"
#include "systems/capture.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::fake_ensis {

namespace {

namespace gfx = korri::graphics;
using creature::sign;
namespace anims = drune::anims;
namespace world = systems::world;
using drune::types::Vec2f;
using systems::actors::HitInfo;

constexpr uint16_t kSfxLand = 83;
constexpr int32_t kFriction = 76;
constexpr int32_t kGravity = 76;
// This is 5 px a frame. Gaining 76 a frame, a fall from rest meets the limit on its 17th update.
constexpr int32_t kFallLimit = 1280;
constexpr uint32_t kGround = world::cfSolid | world::cfOneWay;
// The dust of its first landing: the small puff of a body set down.
constexpr int64_t kLandingDust = 0;

bool scripted() { return systems::cutscene::scriptInProgress(); }

const char* getName() { return "FakeEnsis"; }

void create(Actor* a, uint32_t param) {
    FakeEnsis& f = systems::actors::startData<FakeEnsis>(a);
    a->body.x -= 8 * 256;
    a->body.y -= 11 * 256;
    a->body.w = 16;
    a->body.h = 24;
    a->flags = kFlags;
    f.health = kHealth;
    creature::start(f, kFakeEnsis, (param & 1) != 0, gfx::animFakeEnsisAirborne);
}

void show(FakeEnsis& f, uint16_t anim) {
    // update calls this each frame; restarting an animation that already plays would hold it at
    // its first entry.
    if (prop::animId(f.anim) != anim) prop::startAnim(f.anim, anim);
}

void update(Actor* a) {
    FakeEnsis& f = systems::actors::dataOf<FakeEnsis>(a);
    f.vel.x = creature::approach(f.vel.x, 0, kFriction);
    f.vel.y = std::min(f.vel.y + kGravity, kFallLimit);
    // A wall turns the dummy round at full speed, while a ceiling, further down, halves the upward
    // speed without turning it.
    if (world::moveX(a->body, f.vel.x, world::cfSolid) & world::cfSolid) f.vel.x = -f.vel.x;
    if (world::moveY(a->body, f.vel.y, kGround) & kGround) {
        if (f.vel.y >= 0) {
            f.vel.y = 0;
            if (!f.landed) {
                f.landed = true;
                drune::audio::playSound(kSfxLand);
                const Vec2f c = creature::centreOf(a);
                systems::dustfx::create({c.x >> 8, c.y >> 8}, kLandingDust);
                f.flinch = kFlinchTime;
            }
        } else {
            f.vel.y /= 2;
        }
    }
    if (f.flinch > 0) {
        --f.flinch;
        show(f, gfx::animFakeEnsisFlinch);
    } else {
        show(f, f.landed ? gfx::animFakeEnsisResting : gfx::animFakeEnsisAirborne);
    }
    anims::update(f.anim);
}

void knock(Actor* a, FakeEnsis& f, const HitInfo& hit) {
    const Actor* s = hit.source;
    const Vec2f sv = s ? prop::ownVelocity(s) : Vec2f{};
    // A moving source pushes by its direction, not its speed: from rest, a shot going right at
    // 1000 with no vertical speed gives 512 across and 256 up. A slash or drill without such a
    // source replaces the x speed instead of adding to it.
    if (s && sv.x != 0) {
        f.vel.x += 512 * sign(sv.x);
        if (sv.x < 0)
            f.words.attr1 |= prop::kHFlip;
        else
            f.words.attr1 &= ~prop::kHFlip;
        f.vel.y += sv.y - 256;
    } else if (hit.kind == systems::actors::hkSlash || hit.kind == systems::actors::hkDrill) {
        const auto& p = systems::player::state.body;
        f.vel.x = 768 * sign(int64_t{creature::centreOf(a).x} - (int64_t{p.x} + p.w * 128));
    } else {
        f.vel.x += creature::flipped(f) ? 512 : -512;
    }
}

// A fatal hit goes straight to the dummy's end: the lesson's other answers
// (the capture mark, the too-hard and warp-bolt reminders) are for a dummy
// that is still there, and the end must put a new one in place.
uint32_t hit(Actor* a, const HitInfo* info) {
    FakeEnsis& f = systems::actors::dataOf<FakeEnsis>(a);
    f.health -= info->damage;
    f.flinch = kFlinchTime;
    // Started outright, because show would let a flinch that is already playing run on instead of
    // beginning again.
    prop::startAnim(f.anim, gfx::animFakeEnsisFlinch);
    if (f.health <= 0) {
        die(a);
        return creature::kHitDefeated;
    }
    creature::playImpactSound();
    knock(a, f, *info);
    if (systems::capture::captureShotReady()) {
        // With the capture shot ready, a weak enough dummy gets the capture offer; one still too
        // healthy brings the script only if a charge shot struck it.
        if (f.health <= kFakeEnsis.captureHealth) {
            creature::offerCapture(a, f, kFakeEnsis);
        } else if (info->source && info->source->impl == &actors::chargeshot::ChargeShotImpl && !scripted()) {
            starters::runZootelTutorialFailTooMuchHP();
        }
    } else if (!scripted()) {
        starters::runZookeeper_remindAboutWarpBolt();
    }
    return creature::kHitTaken;
}

// Caught: its silhouette rises and the lesson is passed, cutting off any
// script that runs. No species is recorded and nothing brings it back.
uint32_t capture(Actor* a) {
    FakeEnsis& f = systems::actors::dataOf<FakeEnsis>(a);
    const uint16_t frame = creature::frameOf(f);
    const bool flip = creature::flipped(f);
    Vec2f centre = creature::centreOf(a);
    centre.y -= 2 * 256;
    // Frame, flip and centre were copied above because they come from the actor that goes here.
    systems::actors::destroyActor(a);
    actors::captureeffect::createCaptureEffect(kFakeEnsis.graphic, centre, frame, flip);
    starters::runZootelTutorialSuccess();
    return 0;
}

}  // namespace

void die(Actor* dummy) {
    systems::debris::createBigPuff(creature::centreOf(dummy));
    systems::actors::destroyActor(dummy);
    if (!scripted()) starters::runZootelTutorialFailDestroyed();
}

constexpr creature::Kind kFakeEnsis = {
    .graphic = gfx::gfxFakeEnsis,
    .spriteOffset = {-16, -19},
    .window = {-16, -13, 335, 198},
    .species = 0,
};

constexpr ActorImpl FakeEnsisImpl = {
    .getName = getName,
    .create = create,
    .destroy = creature::destroy<FakeEnsis>,
    .update = update,
    .draw = creature::draw<FakeEnsis>,
    .suspend = creature::suspend<FakeEnsis>,
    .resume = creature::resume<FakeEnsis>,
    .hit = hit,
    .capture = capture,
};

}  // namespace actors::fake_ensis
