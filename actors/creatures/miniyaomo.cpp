/*
 * Runs both small yaomo forms with one set of functions, telling them apart by the actor's impl
 * pointer. An update first looks for riders: a full-size one switches the creature to the squashed
 * state, which bypasses everything else until die removes it. Otherwise the shared yaomo step sets
 * the velocity, the walk moves the body, and the pixels moved carry the riders along while the
 * other players are tested for contact. Hits take health and end in the same die, or in the hurt
 * state and a provoked creature.
 */
#include "actors/creatures/miniyaomo.h"

#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/world.h"
#include "wendle/accolades.h"

namespace actors::miniyaomo {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace sa = systems::actors;
using creature::centreX;
using creature::centreY;
using creature::px;
using creature::riddenBy;
using creature::sign;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::HitInfo;
using yaomo::YaomoData;

constexpr uint16_t kSfxMount = 133;
constexpr int64_t kSquashTime = 9;
constexpr int64_t kGrace = 20;
constexpr uint16_t kRespawnDelay = 600;

bool isAlpha(const Actor* a) { return a->impl == &MiniYaomoAlphaImpl; }
const creature::Kind& kindOf(const Actor* a) { return isAlpha(a) ? kMiniYaomoAlpha : kMiniYaomo; }
bool facingLeft(const YaomoData& m) { return !creature::flipped(m); }


// One update of being pressed flat; answers whether it is gone.
bool squash(Actor* a, YaomoData& m) {
    // The timer starts at 9. The first update only counts down; those with 8 to 1 left each sink
    // the body a pixel and set squash from 256 down to 32; the tenth finds 0 and ends it.
    if (m.timer < 1) {
        die(a);
        return true;
    }
    if (m.timer < kSquashTime) {
        // Riders sink by the same pixel, but through a move that heeds solid and one-way ground,
        // while the creature's own body is shifted without any test.
        for (int p = 0; p < mp::mplayerCount(); ++p)
            if (riddenBy(a, p)) world::moveY(mp::mplayerBodyRef(p), 256, world::cfSolid | world::cfOneWay);
        a->body.y += 256;
        m.squash = static_cast<int32_t>(m.timer * 32);
    }
    --m.timer;
    return false;
}

void touch(Actor* a, YaomoData& m, int p, Vec2f moved) {
    const yaomo::Box box = yaomo::contactBox(a->body, !facingLeft(m), m.state);
    // The contact box depends on facing and state, so it has to be worked out from the values
    // after this update's step and move.
    if (!mp::mplayerIsAffectable(p) || m.contactGrace != 0 || !yaomo::touches(box, a->body, p)) return;
    // The push is away from the creature's centre and upward, and it is set for either size of
    // player before the branches below.
    mp::mplayerFields(p).knockbackVel = {384 * sign(centreX(mp::mplayerBody(p)) - centreX(a->body)), -512};
    if (mp::mplayerIsDodaRovwell(p))
        yaomo::hurtPlayer(a, p, moved, {384, 512});
    else if (m.state == yaomo::ysCharge)
        yaomo::crash(a, m);
}

const char* getName() { return "MiniYaomo"; }
const char* getAlphaName() { return "MiniYaomoAlpha"; }

void start(Actor* a, YaomoData& m, uint32_t param) {
    a->flags = isAlpha(a) ? kAlphaFlags : kFlags;
    a->body.x -= kBodyW / 2 * 256;
    a->body.y -= kBodyH / 2 * 256;
    a->body.w = kBodyW;
    a->body.h = kBodyH;
    m.health = kHealth;
    m.timer = 30;
    creature::start(m, kindOf(a), (param & 1) != 0, gfx::animYaomoIdle);
}
void create(Actor* a, uint32_t param) { start(a, sa::startData<MiniYaomo>(a), param); }
void createAlpha(Actor* a, uint32_t param) { start(a, sa::startData<MiniYaomoAlpha>(a), param); }

void update(Actor* a) {
    YaomoData& m = dataOf(a);
    a->flags &= ~sa::afCarried;
    m.rideTop = px(a->body.y) + 1;
    if (isAlpha(a)) creature::rideableByNearest(a);
    bool miniRider = false, fullRider = false;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (!riddenBy(a, p)) continue;
        (mp::mplayerIsDodaRovwell(p) ? miniRider : fullRider) = true;
    }
    // The state test keeps a rider who stays on top from restarting the countdown every update.
    if (fullRider && m.state != msSquashed) {
        m.state = msSquashed;
        m.timer = kSquashTime;
        drune::audio::playSound(kSfxMount);
    }
    if (m.state == msSquashed) {
        // The creature may be destroyed in here, so update must return without using the record
        // again.
        squash(a, m);
        return;
    }
    // Taken before the state step, so that the riders also follow any shift of the body made
    // there, not just the walk.
    const Vec2f before = {a->body.x, a->body.y};
    yaomo::stateStep(a, m, yaomo::kMiniWays, {.occupied = miniRider, .ridden = false});
    anims::update(m.anim);
    m.vel.y += 64;
    creature::walkMove(a, m);
    // Held at 20 while a shrunk player rides or the creature is stunned. Afterwards it drops by
    // one before the contact test, so a player who gets off is spared for 19 updates and can be
    // hurt in the twentieth.
    if (miniRider || m.state == yaomo::ysStunned)
        m.contactGrace = kGrace;
    else if (m.contactGrace > 0)
        --m.contactGrace;
    const Vec2f moved = yaomo::pixelsMoved(a->body, before);
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (riddenBy(a, p))
            mp::mplayerMoveBy(p, moved);
        else
            touch(a, m, p, moved);
    }
}

uint32_t hit(Actor* a, const HitInfo* info) {
    // Health of exactly 0 counts as dead, so 12 damage ends a fresh one. The record is gone after
    // die, and from there on only the hit's own data is read.
    YaomoData& m = dataOf(a);
    m.health -= info->damage;
    if (m.health <= 0) {
        die(a);
        if (info->kind <= sa::hkDrill) accolades::incKillsStat(static_cast<int>(info->player));
        return creature::kHitDefeated;
    }
    creature::hurt(a, m, kindOf(a), *info, false);
    yaomo::provoke(a, m, *info);
    return creature::kHitTaken;
}

void destroy(Actor* a) {
    creature::destroyGraphics(a, dataOf(a), kindOf(a));
    creature::dropRiders(a);
}
void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kindOf(a)); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kindOf(a)); }

// Squashed, it flattens and widens about its centre as an affine sprite.
void draw(Actor* a) {
    YaomoData& m = dataOf(a);
    const creature::Kind& k = kindOf(a);
    prop::copyFrameWhenStarted(m.words, k.graphic, m.anim);
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t x = static_cast<int32_t>(px(static_cast<int32_t>(centreX(a->body)))) - cam.x;
    const int32_t y = static_cast<int32_t>(px(static_cast<int32_t>(centreY(a->body)))) - cam.y;
    if (x < k.window.left || x > k.window.right || y < k.window.top || y > k.window.bottom) return;
    if (m.state != msSquashed) {
        prop::putSprite(m.words, x + k.spriteOffset.x, y + k.spriteOffset.y);
        return;
    }
    // The matrix holds inverse scales, 256 being natural size. At squash 256 both entries are 256;
    // at 32 the width is 480, giving 136 (nearly twice as wide), and the height entry is 2048 (an
    // eighth as tall). The zero tests avoid dividing by zero.
    const int32_t wide = 512 - m.squash;
    const int32_t mat[4] = {wide ? 65536 / wide : 32767, 0, 0, m.squash ? 65536 / m.squash : 32767};
    prop::SpriteWords w = m.words;
    // Sets the affine bit and clears the double-size one; this is done on a copy, so the record's
    // own attributes stay those of a plain sprite.
    w.attr0 = (w.attr0 & ~0x300u) | 0x100u;
    prop::putAffineSprite(w, x + k.spriteOffset.x, y + k.spriteOffset.y, mat);
}

void getRideHitbox(Actor* a, int64_t box[5]) {
    const YaomoData& m = dataOf(a);
    const yaomo::Box b = yaomo::rideBox(a->body, !facingLeft(m), m.state == yaomo::ysStunned);
    box[0] = b.left;
    box[1] = b.top;
    box[2] = b.right;
    box[3] = b.bottom;
    box[4] = m.rideTop;
}

}  // namespace

yaomo::YaomoData& dataOf(Actor* a) {
    if (isAlpha(a)) return sa::dataOf<MiniYaomoAlpha>(a);
    return sa::dataOf<MiniYaomo>(a);
}

bool checkSeenPlayer(Actor* mini, bool lookLeft) {
    const yaomo::Span span = yaomo::sightSpan(mini->body, lookLeft);
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (yaomo::seesPlayer(mini->body, span, p)) return true;
    return false;
}

// The record's delay and the centre both need the living actor, so destroying it comes last.
void die(Actor* mini) {
    creature::setRespawnDelay(mini, kRespawnDelay);
    const Vec2f c = creature::centreOf(mini);
    systems::debris::createMiniSplat({c.x, c.y - 4 * 256});
    drune::audio::playSound(creature::kSfxDefeat);
    sa::destroyActor(mini);
}

namespace {
constexpr creature::Kind miniKind(uint16_t graphic) {
    return {
        .graphic = graphic,
        .spriteOffset = {-16, -19},
        .window = {-16, -13, 335, 198},
        .hurtAnims = {gfx::animYaomoHurtA, gfx::animYaomoHurtB},
        .hurtState = yaomo::ysHurt,
        .hurtTime = 20,
    };
}
}  // namespace

// The header's extern declarations give these constants external linkage, which constexpr alone
// would not.
constexpr creature::Kind kMiniYaomo = miniKind(gfx::gfxMiniYaomo);
constexpr creature::Kind kMiniYaomoAlpha = miniKind(gfx::gfxMiniYaomoAlpha);

constexpr ActorImpl MiniYaomoImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
};
constexpr ActorImpl MiniYaomoAlphaImpl = {
    .getName = getAlphaName,
    .create = createAlpha,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
};

}  // namespace actors::miniyaomo
