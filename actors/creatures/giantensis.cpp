/*
 * Runs a heavy ground creature that drops in, then cycles through idling, walking, crouching and
 * leaping until a hit defeats it or liquid swallows it. Each update probes the ground, lets the
 * current state set velocity and animation, then applies gravity, moves the body and tests for
 * contact with the player. The hit handler changes the same state, timer, velocity and health, so
 * the next update carries on from whatever it left. The timer counts down in the waiting states
 * but up while sinking, so whoever enters one of these must set it first.
 */
#include "actors/creatures/giantensis.h"

#include <algorithm>

#include "actors/pickup.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/player.h"
#include "systems/splatfx.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"

namespace actors::giant_ensis {

namespace {

namespace gfx = korri::graphics;
using creature::approach;
using creature::centreX;
using creature::centreY;
using creature::sign;
namespace anims = drune::anims;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace world = systems::world;
namespace player = systems::player;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::HitInfo;

constexpr uint16_t kSfxThud = 82;
constexpr uint32_t kGround = world::cfSolid | world::cfOneWay;
constexpr int32_t kBodyHeight = 48;
constexpr int32_t kLeapHeight = 40;
constexpr int64_t kFarAhead = 100 * 256;    // walking, it leaps at a player farther ahead than this
constexpr int64_t kFarRight = 230 * 256;    // crouched, it slides toward a player farther right than this
constexpr uint16_t kBeatenFlag = 1u << 2;   // of wytchbergFlags
constexpr uint16_t kFlashColour = 0x63DF;

// The unflipped sprite faces left, so the flip bit doubles as the walking and leaping direction.
bool facingLeft(const GiantEnsis& g) { return !creature::flipped(g); }
void play(GiantEnsis& g, uint16_t anim) { prop::startAnim(g.anim, anim); }
bool playing(const GiantEnsis& g, uint16_t anim) { return prop::animId(g.anim) == anim; }

// Five shake values at once: amount, decay, no repeats, no timer, to rest.
void shakeCamera(int32_t amount, int32_t decay) {
    camera::shakeAmount = amount;
    camera::shakeDecay = decay;
    camera::state.shakeRepeats = 0;
    camera::state.shakeTimer = 0;
    camera::shakeTarget = 0;
}

// Aims the camera at the midpoint of the two body centres: with the giant at 100 px and the player
// at 200 px it looks at 150 px.
void lookHalfway(const Actor* a) {
    const Body& p = player::state.body;
    camera::customFocus = {static_cast<int32_t>((centreX(a->body) + centreX(p)) / 2),
                           static_cast<int32_t>((centreY(a->body) + centreY(p)) / 2)};
}

// The dust appears 16 px above the feet. Arrival passes a shake of 1024, a leap's landing 768.
void landingBlow(Actor* a, GiantEnsis& g, int32_t shake) {
    systems::dustfx::create({static_cast<int32_t>(centreX(a->body) >> 8), (a->body.y >> 8) + a->body.h - 16}, 2);
    shakeCamera(shake, 64);
    camera::bounceAmount = {0, 1};
    camera::bounceFrame = 0;
    rumbler::setRumble(g.rumble, 204, 25, 10, 0);
    drune::audio::playSound(kSfxThud);
}

void crouch(GiantEnsis& g) {
    g.state = gsCrouch;
    g.timer = 28;
    play(g, gfx::animGiantEnsisCrouchStart);
}
void walk(GiantEnsis& g) {
    g.state = gsWalk;
    play(g, gfx::animGiantEnsisWalk);
}

// Moves the body directly, because update skips gravity and collision in this state. The rumble
// fades as the timer rises: 254 on the first frame, 0 from frame 128 on.
void sink(Actor* a, GiantEnsis& g) {
    const int64_t t = ++g.timer;
    rumbler::setRumble(g.rumble, static_cast<int32_t>(std::clamp<int64_t>(256 - 2 * t, 0, 256)), 25, 0, 0);
    // Tried on the first frame alone; if another script is running then, this one is not started
    // later.
    if (t == 1 && !systems::cutscene::scriptInProgress()) starters::runGiantEnsisDie();
    // The actor is not destroyed here: update does it on its next call, before touching the state
    // again.
    if (t >= kSinkFrames) g.state = gsGone;
    if (t % 20 == 0) creature::startHurtAnim(g, kGiantEnsis);
    // A quarter pixel a frame up to frame 59, then half a pixel.
    a->body.y += t < 60 ? 64 : 128;
    if (t % 4 == 0) {
        const Vec2f c = creature::centreOf(a);
        systems::debris::createMiniSplat({c.x + (korri::utils::randomBelow(61) - 30) * 256,
                                          c.y + (korri::utils::randomBelow(61) - 30) * 256});
    }
}

// The state step; answers the extra horizontal move of the frame (the
// crouch's slide toward a far player).
int32_t stateStep(Actor* a, GiantEnsis& g, bool ground) {
    // Positive when the player is to the right, in 1/256 px like the distances it is compared
    // with.
    const int64_t d = centreX(player::state.body) - centreX(a->body);
    switch (g.state) {
        case gsIdle:
            g.vel.x = approach(g.vel.x, 0, 25);
            // A timer of 60 gives 60 waiting frames, and walking starts on the 61st.
            if (g.timer < 1)
                walk(g);
            else
                --g.timer;
            break;
        case gsArriving:
            g.vel.x = approach(g.vel.x, 0, 25);
            if (!ground) break;
            g.state = gsIdle;
            g.timer = 60;
            play(g, gfx::animGiantEnsisIdle);
            landingBlow(a, g, 1024);
            break;
        case gsWalk: {
            g.vel.x = approach(g.vel.x, facingLeft(g) ? -128 : 128, 25);
            // A distance of 0 counts as ahead on either side, so a player exactly at its centre
            // does not make it turn.
            const bool ahead = facingLeft(g) ? d <= 0 : d >= 0;
            if (!ahead) {
                // Turning before the crouch matters: the leap reads its direction from the flip
                // bit, so it goes toward the side the player passed to.
                g.words.attr1 ^= prop::kHFlip;
                crouch(g);
            } else if (std::abs(d) > kFarAhead) {
                crouch(g);
            }
            break;
        }
        case gsHurt:
            g.vel.x = approach(g.vel.x, 0, 25);
            if (--g.timer <= 0) {
                g.state = gsIdle;
                g.timer = 20;
                play(g, gfx::animGiantEnsisIdle);
            }
            break;
        case gsCrouch: {
            g.vel.x = approach(g.vel.x, 0, 25);
            // Returned instead of added to the velocity, so it lasts for this frame's move only:
            // 768 is 3 px.
            const int32_t slide = d > kFarRight ? 768 : 0;
            if (playing(g, gfx::animGiantEnsisCrouchStart) && prop::animFinished(g.anim))
                play(g, gfx::animGiantEnsisCrouch);
            // Set to 28, the timer holds the crouch for 27 steps and the 28th launches.
            if (--g.timer >= 1) return slide;
            // With no floor left under it there is nothing to push off from, so it walks instead
            // of leaping.
            if (!ground) {
                walk(g);
                return slide;
            }
            g.state = gsLeap;
            g.timer = 10;
            play(g, gfx::animGiantEnsisLeapStart);
            // The top stays put, so the shorter body lifts its feet 8 px off the floor.
            a->body.h = kLeapHeight;
            // Update skips the ground probe while this is negative, which keeps the launch from
            // counting as a landing. Gravity adds 25 a frame, so it first turns positive on the
            // 21st addition, at 13.
            g.vel.y = -512;
            g.vel.x = facingLeft(g) ? -512 : 512;
            return slide;
        }
        case gsLeap:
            g.vel.x = approach(g.vel.x, facingLeft(g) ? -640 : 640, 4);
            if (ground) {
                g.state = gsIdle;
                g.timer = 18;
                // Raising the top by the 8 px the body regains keeps the feet in place: top 200
                // and height 40 end at 240, as do top 192 and height 48.
                a->body.y -= 8 * 256;
                a->body.h = kBodyHeight;
                landingBlow(a, g, 768);
                play(g, gfx::animGiantEnsisLand);
            } else if (playing(g, gfx::animGiantEnsisLeapStart) && prop::animFinished(g.anim)) {
                play(g, gfx::animGiantEnsisLeap);
            }
            break;
        default:
            break;
    }
    return 0;
}

void bite(Actor* a) {
    if (!player::isAffectable()) return;
    const Body& p = player::state.body;
    const int64_t pl = p.x >> 8, pt = p.y >> 8, l = a->body.x >> 8, t = a->body.y >> 8;
    // Touching edges do not count, and the top 4 px are spared so that a player on its back is not
    // bitten: with its top at 100, feet at 104 are let off and feet at 105 are not.
    if (!(pl < l + a->body.w && pl + p.w > l && pt < t + a->body.h && t + 4 < pt + p.h)) return;
    if (!player::isDamageable()) return;
    ::player_hit({.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = 0});
    // Written after the hit so that this push replaces any sideways one the hit gave. The upward
    // throw follows only if the giant's feet are below the player's centre.
    player::state.knockbackVel.x = 512 * sign(centreX(p) - centreX(a->body));
    if (int64_t{a->body.y} + a->body.h * 256 > centreY(p)) player::state.knockbackVel.y = -768;
}

const char* getName() { return "GiantEnsis"; }

void create(Actor* a, uint32_t) {
    GiantEnsis& g = systems::actors::startData<GiantEnsis>(a);
    // Must be read before the body is shifted, while its x is still the spawn point. The shift
    // then centres the 34 px width on that point: 200 px gives 183 to 217.
    const bool facesRight = a->body.x < centreX(player::state.body);
    a->body.x -= 17 * 256;
    a->body.y -= 22 * 256;
    a->body.w = 34;
    a->body.h = kBodyHeight;
    a->flags = kFlags;
    g.state = gsArriving;
    g.timer = 300;
    g.health = kHealth;
    creature::start(g, kGiantEnsis, facesRight, gfx::animGiantEnsisLeap);
    g.rumble = rumbler::createRumble(-1);
}

void update(Actor* a) {
    GiantEnsis& g = systems::actors::dataOf<GiantEnsis>(a);
    // Good for one frame: the flag is read and cleared here, so whatever carries the giant has to
    // set it again before each update.
    const bool carried = (a->flags & systems::actors::afCarried) != 0;
    a->flags &= ~systems::actors::afCarried;
    // Looks 1 px beyond the coming move, so a body at rest with velocity 0 still finds its floor.
    // While rising nothing is probed, so neither floor nor liquid is noticed.
    const uint32_t probe = g.vel.y >= 0 ? world::collideY(a->body, g.vel.y + 256) : 0;
    const bool ground = (probe & kGround) || carried;
    lookHalfway(a);
    // The state test lets this run once; otherwise the timer would restart each frame and the
    // sinking would never end.
    if ((probe & world::cfLiquid) && g.state != gsSinking && g.state != gsGone) {
        g.state = gsSinking;
        g.words.attr2 = (g.words.attr2 & ~prop::kPriorityMask) | prop::priorityBits(3);
        g.vel = {};
        play(g, gfx::animGiantEnsisHurtA);
        g.timer = 0;
    }
    if (g.state == gsGone) {
        systems::actors::destroyActor(a);
        return;
    }
    int32_t slide = 0;
    if (g.state == gsSinking)
        sink(a, g);
    else
        slide = stateStep(a, g, ground);
    anims::update(g.anim);
    if (g.state == gsSinking || g.state == gsGone) return;
    g.vel.y = std::min(g.vel.y + 25, 768);
    // One-way platforms are left out sideways, so it passes through their edges but still lands on
    // them below.
    if (world::moveX(a->body, g.vel.x + slide, world::cfSolid) & world::cfSolid) g.vel.x = 0;
    if (world::moveY(a->body, g.vel.y, kGround) & kGround) g.vel.y = 0;
    bite(a);
}

// Shots and blades glance off with an eighth of a creature's push; the
// hyperbeam or a crush beats it at once, the drill wears it down and
// throws the player back up.
uint32_t hit(Actor* a, const HitInfo* info) {
    GiantEnsis& g = systems::actors::dataOf<GiantEnsis>(a);
    const bool dying = g.state == gsSinking || g.state == gsGone;
    const uint8_t k = info->kind;
    if (k == systems::actors::hkHyperBeam || k == systems::actors::hkKills || k == systems::actors::hkDrill) {
        shakeCamera(1024, 128);
        camera::bgFlash(kFlashColour, 1, 4, 8);
        // A sinking giant keeps its health, so a late blow cannot take the defeat path and drop
        // the reward.
        if (!dying) g.health = k == systems::actors::hkDrill ? g.health - info->damage : 0;
        if (k == systems::actors::hkDrill) {
            auto& kb = player::state.knockbackVel;
            // Repeated drill hits add up only to 3 px a frame: 400 + 512 is held at 768.
            kb.x = std::clamp<int32_t>(kb.x + 512 * sign(centreX(player::state.body) - centreX(a->body)), -768, 768);
            kb.y = -512;
        }
    } else {
        const Actor* s = info->source;
        const Vec2f sv = s ? prop::ownVelocity(s) : Vec2f{};
        if (s && sv.x != 0) {
            // A shot flying left came from the right, so the giant turns right to face it while
            // being pushed along the shot's path.
            if (sv.x < 0)
                g.words.attr1 |= prop::kHFlip;
            else
                g.words.attr1 &= ~prop::kHFlip;
            g.vel.x += 64 * sign(sv.x);
            // A level shot gives -256 / 8 = -32, a slight lift.
            g.vel.y += (sv.y - 256) / 8;
        } else if (k == systems::actors::hkSlash) {
            g.vel.x += 96 * sign(centreX(a->body) - centreX(player::state.body));
        } else {
            g.vel.x += creature::flipped(g) ? 64 : -64;
        }
        // Returns before health, state or timer are touched, so a glancing hit never interrupts
        // what the giant is doing.
        return 4;
    }
    if (g.health > 0) {
        if (dying) return creature::kHitTaken;
        creature::playImpactSound();
        creature::startHurtAnim(g, kGiantEnsis);
        g.state = gsHurt;
        g.timer = 15;
        return creature::kHitTaken;
    }
    drune::audio::playSound(creature::kSfxDefeat);
    if (k <= systems::actors::hkDrill) accolades::incKillsStat(static_cast<int>(info->player));
    savedata::sav.wytchbergFlags |= kBeatenFlag;
    // Taken before the actor is destroyed, since the item and the splat both need the place
    // afterwards.
    const Vec2f c = creature::centreOf(a);
    systems::actors::destroyActor(a);
    // The mask drops the fraction so the item starts on a whole pixel. If none can be made, the
    // script and the splat still follow.
    if (Actor* item = systems::actors::createImpl(&actors::pickup::PickupItemImpl, {c.x & ~0xFF, c.y & ~0xFF},
                                                  kRewardPickup * 4)) {
        actors::pickup::setMode(item, actors::pickup::pmDropped);
        systems::actors::dataOf<actors::pickup::PickupItem>(item).velocity.y = -1024;
    }
    starters::runGiantEnsisDieAlt();
    systems::splatfx::create({c.x >> 8, c.y >> 8}, true);
    return creature::kHitDefeated;
}

void destroy(Actor* a) {
    GiantEnsis& g = systems::actors::dataOf<GiantEnsis>(a);
    creature::destroyGraphics(a, g, kGiantEnsis);
    rumbler::destroyRumble(g.rumble);
}

// The world wrapped: the focus follows the giant to its new place.
void wrap(Actor* a, int64_t, int64_t) { lookHalfway(a); }

}  // namespace

// The hurt state and time repeat the values the hit handler sets itself, so change them together.
constexpr creature::Kind kGiantEnsis = {
    .graphic = gfx::gfxGiantEnsis,
    .spriteOffset = {-32, -40},
    .window = {-32, -24, 351, 219},
    .hurtAnims = {gfx::animGiantEnsisHurtA, gfx::animGiantEnsisHurtB},
    .hurtState = gsHurt,
    .hurtTime = 15,
};

constexpr ActorImpl GiantEnsisImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = creature::draw<GiantEnsis>,
    .suspend = creature::suspend<GiantEnsis>,
    .resume = creature::resume<GiantEnsis>,
    .hit = hit,
    .wrap = wrap,
};

}  // namespace actors::giant_ensis
