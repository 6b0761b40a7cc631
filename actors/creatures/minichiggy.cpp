/*
 * Runs a mini chiggy that pauses, walks and turns by itself until a rider or a hit changes its
 * state. update tests for a rider first and passes the answer to stateStep, which picks the state;
 * unless that leaves it crushed or gone, gravity, the move and the carrying of riders follow in
 * that order. The timer counts frames for the idle, walking, hurt and crushed states, while
 * turning and squashing end with their animation or bounce. A fatal hit and a finished crush both
 * end in die, after which the record is not read again.
 */
#include "actors/creatures/chiggy.h"
#include "actors/creatures/chiggy_parts.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/aiutils.h"

namespace actors::chiggy {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace sa = systems::actors;
using creature::approach;
using creature::centreX;
using creature::px;
using creature::riddenBy;
using systems::actors::HitInfo;

// Pixels added to the ride top by squash frame, y growing downwards: a rider sinks 3 px at frame 0
// and stands 3 px above the resting top at frame 6.
constexpr int8_t squashOffsets[7] = {3, 2, 2, 1, 1, -1, -3};
constexpr int64_t kCrushTime = 10;

int rnd(int32_t n) { return korri::utils::randomBelow(n); }
bool facingLeft(const ChiggyData& c) { return !creature::flipped(c); }

void rest(ChiggyData& c, int64_t timer) {
    c.state = mcIdle;
    c.timer = timer;
    prop::startAnim(c.anim, gfx::animChiggyIdleBroken);
}

// A shrunk rider bounces on it; a full-size one crushes it.
void react(const Actor* a, ChiggyData& c) {
    // One full-size rider is enough: with a shrunk player aboard as well, it is still crushed.
    bool full = false;
    for (int p = 0; p < mp::mplayerCount(); ++p) full |= riddenBy(a, p) && !mp::mplayerIsDodaRovwell(p);
    if (full) {
        c.state = mcCrushed;
        c.timer = kCrushTime;
    } else {
        c.state = mcSquashed;
        prop::startAnim(c.anim, gfx::animChiggySquash);
    }
}

void turn(ChiggyData& c) { parts::turnRound(c, gfx::animChiggyTurnBroken); }

// Answers whether it is gone.
bool stateStep(Actor* a, ChiggyData& c, bool ridden) {
    switch (c.state) {
        case mcIdle:
            c.vel.x = 0;
            if (ridden) {
                react(a, c);
            } else if (--c.timer <= 0) {
                // turnNext holds a turn back until the pause has run out.
                if (c.turnNext) {
                    turn(c);
                } else {
                    c.state = mcWalk;
                    c.timer = 90 + rnd(151);
                    prop::startAnim(c.anim, gfx::animChiggyWalkBroken);
                }
            }
            break;
        case mcWalk:
            parts::walk(c);
            // The order gives the priority: a rider, then a turn, then the end of the walk. The
            // timer does not run down on a frame that reacts or turns.
            if (ridden)
                react(a, c);
            else if (aiutils::shouldTurn(a, facingLeft(c), false))
                turn(c);
            else if (--c.timer <= 0)
                rest(c, 30 + rnd(61));
            break;
        case mcTurn:
            if (ridden) {
                react(a, c);
                break;
            }
            c.vel.x = 0;
            if (prop::animFinished(c.anim)) rest(c, 12);
            break;
        case mcSquashed:
            c.vel.x = approach(c.vel.x, 0, 32);
            // react is not called from this state; trampoline alone decides when the bounce is
            // over.
            if (parts::trampoline(a, c)) rest(c, 6);
            break;
        case mcHurt:
            c.vel.x = approach(c.vel.x, 0, 25);
            if (--c.timer > 0) break;
            if (ridden)
                react(a, c);
            else if (!c.turnNext)
                rest(c, 12);
            else
                turn(c);
            break;
        default:
            break;
    }
    // The switch has no case for mcCrushed, so when react sets it the crush starts counting in the
    // same call.
    if (c.state != mcCrushed) return false;
    if (c.timer < 1) {
        die(a);
        return true;
    }
    // From 10, three calls (10, 9, 8) only count, seven (7 to 1) sink it a pixel each while scale
    // falls from 252 to 36, and the next finds 0 and ends it.
    if (c.timer < 8) {
        for (int p = 0; p < mp::mplayerCount(); ++p)
            if (riddenBy(a, p)) world::moveY(mp::mplayerBodyRef(p), 256, world::cfSolid | world::cfOneWay);
        // Its own body is lowered without a collision test, so it goes into the floor, while the
        // riders are moved against solid and one-way ground.
        a->body.y += 256;
        c.scale = static_cast<int32_t>(c.timer * 36);
    }
    --c.timer;
    return false;
}

const char* getName() { return "MiniChiggy"; }

void create(Actor* a, uint32_t param) {
    MiniChiggy& c = sa::startData<MiniChiggy>(a);
    a->flags = kMiniFlags;
    // The given spot becomes the middle of the body across and lies 4 px below its top. Positions
    // are in 1/256 px, but w and h are whole pixels.
    a->body.x -= 7 * 256;
    a->body.y -= 4 * 256;
    a->body.w = 14;
    a->body.h = 9;
    c.health = kMiniHealth;
    c.timer = 30;
    c.uploadNow = false;
    c.rideTop = px(a->body.y);
    creature::start(c, kMiniChiggy, (param & 1) != 0, gfx::animChiggyIdleBroken);
}

void update(Actor* a) {
    ChiggyData& c = dataOf(a);
    c.rideTop = getMiniRideTop(a);
    const bool ridden = parts::noticeRider(c, creature::ridden(a));
    const int32_t before = a->body.x;
    // stateStep has to come first: when it answers true, die has run and c.state is not read. A
    // crushed one skips gravity and the move because stateStep lowers it.
    if (stateStep(a, c, ridden) || c.state == mcCrushed) return;
    anims::update(c.anim);
    c.vel.y += 76;
    creature::walkMove(a, c);
    // The distance is the difference of whole pixels, not of the raw positions: from 1020 to 1030
    // is pixel 3 to 4, so riders move 1 px.
    parts::carryRiders(a, c, static_cast<int32_t>(px(a->body.x) - px(before)), getMiniRideTop(a), false);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    ChiggyData& c = dataOf(a);
    c.health -= info->damage;
    if (c.health <= 0) {
        die(a);
        // Hit kinds beyond hkDrill defeat it just the same but add nothing to the player's kills.
        if (info->kind <= sa::hkDrill) accolades::incKillsStat(static_cast<int>(info->player));
        return creature::kHitDefeated;
    }
    creature::hurt(a, c, kMiniChiggy, *info, false);
    parts::turnFromAttacker(a, c, *info);
    return creature::kHitTaken;
}

void destroy(Actor* a) {
    creature::destroyGraphics(a, dataOf(a), kMiniChiggy);
    creature::dropRiders(a);
}
void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kMiniChiggy); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kMiniChiggy); }
void getRideHitbox(Actor* a, int64_t box[5]) { parts::rideBox(a, dataOf(a), box); }

// Crushed, it flattens and widens as an affine sprite.
void draw(Actor* a) {
    ChiggyData& c = dataOf(a);
    parts::upload(c, kMiniChiggy.graphic);
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t x = static_cast<int32_t>(px(static_cast<int32_t>(centreX(a->body)))) - cam.x;
    const int32_t bottom = static_cast<int32_t>(px(a->body.y) + a->body.h) - cam.y;
    // These limits are for the centre and the bottom; with the offsets below, the sprite's corner
    // stays within -32 to 319 across and -16 to 179 down.
    if (x < -16 || x > 335 || bottom < -6 || bottom > 189) return;
    if (c.state != mcCrushed) {
        prop::putSprite(c.words, x - 16, bottom - 10);
        return;
    }
    int32_t m[4];
    creature::crushMatrix(c.scale, m);
    prop::SpriteWords w = c.words;
    // Both mode bits are cleared and plain affine is set, without the double-size box, so the
    // corner is the same as for the ordinary sprite.
    w.attr0 = (w.attr0 & ~0x300u) | 0x100u;
    prop::putAffineSprite(w, x - 16, bottom - 10, m);
}

}  // namespace

int64_t getMiniRideTop(Actor* mini) {
    const ChiggyData& c = dataOf(mini);
    int64_t top = px(mini->body.y) + 1;
    if (c.state == mcSquashed) top += squashOffsets[c.anim.frame % 7];
    return top;
}

void die(Actor* mini) {
    creature::setRespawnDelay(mini, 600);
    // The splat takes its place from the body, so it has to be made before the actor is destroyed.
    systems::debris::createMiniSplat(creature::centreOf(mini));
    drune::audio::playSound(creature::kSfxDefeat);
    sa::destroyActor(mini);
}

namespace {
void keepMiniChiggies(bool keep) {
    for (Actor* a = sa::firstActor(); a; a = sa::nextActor(a)) {
        // The flag is changed on the mini chiggies alive now; one created later starts with
        // kMiniFlags.
        if (a->impl != &MiniChiggyImpl) continue;
        if (keep)
            a->flags |= sa::afNeverDespawn;
        else
            a->flags &= ~sa::afNeverDespawn;
    }
}
}  // namespace

void forbidMiniChiggyDespawn() { keepMiniChiggies(true); }
void allowMiniChiggyDespawn() { keepMiniChiggies(false); }

constexpr creature::Kind kMiniChiggy = {
    .graphic = gfx::gfxMiniChiggy,
    .hurtAnims = {gfx::animChiggyHurtA, gfx::animChiggyHurtB},
    .hurtState = mcHurt,
    .hurtTime = 20,
};

constexpr ActorImpl MiniChiggyImpl = {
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

}  // namespace actors::chiggy
