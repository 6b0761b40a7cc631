// The tentacle-core boss: hovering, rising to call the beams, dropping,
// trembling the blocks loose, charging; hurt only while stunned.
#include <algorithm>

#include "actors/obsidian/obsidian.h"
#include "actors/tentacore/core.h"
#include "actors/tentacore/tentacore.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/bosshealthbar.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "wendle/accolades.h"

namespace actors::tentacore {

namespace {

using namespace core;
using systems::actors::HitInfo;
namespace cam = drune::systems::camera;
namespace player = systems::player;
namespace rumbler = drune::systems::rumbler;

constexpr uint8_t kLayer = 100;
// Equal to kWallDamage, so in a quick fight the first slam into the wall defeats the boss.
constexpr int16_t kQuickHealth = 6;
constexpr int32_t kRiseSpeed = -kMaxSpeed, kDropSpeed = kMaxSpeed;
constexpr int16_t kStunFrames = 186, kWallDamage = 6;
constexpr int32_t kChargeSpeed = 1792;

struct Boss : Core {
    static constexpr const ActorImpl* kind = &TentacoreImpl;
    int16_t health = 0;
    // Frames the flinch still shows; it also holds off the end of the stun.
    int16_t hurtTimer = 0;
};

Boss& bossOf(Actor* a) { return systems::actors::dataOf<Boss>(a); }

// Takes arena pixels and gives the 1/256 pixel units that bodies and targets use.
Vec2i arenaPoint(int64_t x, int64_t y) { return {px(x), px(y)}; }
Vec2i arenaCentre() { return arenaPoint(state.arenaCenter.x, state.arenaCenter.y); }

void setState(Boss& b, uint8_t s, int16_t timer) {
    b.state = s;
    b.timer = timer;
}

// Rises from hovering or trembling when the arena is empty, else sets up a
// charge from the side that leaves more blocks ahead of it.
void chargeSetUpOrRise(Actor* a, Boss& b) {
    if (blocksAlive() == 0) {
        setState(b, tsRising, 0);
        setAnim(b, anIdle);
        return;
    }
    // Each block at or right of the centre counts 1 and each on the left -1, so a positive balance
    // means more blocks on the right.
    int balance = 0;
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o))
        if (isBlock(o)) balance += (o->body.x >> 8) >= state.arenaCenter.x ? 1 : -1;
    const int32_t self = centreX(a) >> 8, them = playerCentre().x >> 8;
    // It turns when more blocks, or the player, lie behind it. Facing right with two blocks on the
    // left and one on the right, the balance is -1 and it turns; with an even balance only the
    // player's side decides.
    const bool mustTurn = facingRight(b) ? (balance < 0 || them < self) : (balance > 0 || self < them);
    if (mustTurn) turn(b);
    // The run-up starts 68 pixels inside the wall at its back.
    const int64_t x = facingRight(b) ? state.arenaLeft + 68 : state.arenaRight - 68;
    b.target = arenaPoint(x, state.arenaBottom - 26);
    setState(b, tsToChargeStart, 40);
}

// extraTimer is added to the beam's own timer, which puts off both its drop and its closing.
void callBeam(int64_t x, uint8_t roll, int64_t extraTimer) {
    Actor* beam = systems::actors::createImpl(&TentacoreShadeBeamImpl, arenaPoint(x, state.arenaTop), 0);
    if (!beam) return;  // the pool is full: no beam this time
    setRollDir(beam, roll);
    if (extraTimer) setBeamTimer(beam, beamView(beam).timer + extraTimer);
}

void rise(Actor* a, Boss& b) {
    // With the player dead it brakes to a halt and calls no beams, so the fight does not go on.
    if (player::state.mode == player::pmDead) {
        b.vel.y = towards(b.vel.y, 0, 51);
        return;
    }
    b.vel.y = towards(b.vel.y, kRiseSpeed, 76);
    if ((a->body.y + b.vel.y) >> 8 > state.arenaTop - 100) return;  // where this frame's move takes it
    cam::shake(1024, 64);
    const int64_t cx = state.arenaCenter.x;
    // Pattern 0, one late beam at the centre, comes once, since create sets it and it is never
    // chosen again. After that two outer beams (1) and one above the player (2) take turns.
    switch (state.pattern) {
    case 0:
        callBeam(cx, rdTowardsPlayer, 30);
        // 30 frames longer than the other patterns' 24, to match the 30 added to this beam's
        // timer.
        b.timer = 54;
        break;
    case 1:
        callBeam(cx - 16, rdLeft, 0);
        callBeam(cx + 16, rdRight, 0);
        b.timer = 24;
        break;
    default:
        // Keeps the beam at least 16 pixels inside the walls, even if the player stands against
        // one.
        callBeam(std::clamp<int64_t>(playerCentre().x >> 8, state.arenaLeft + 16, state.arenaRight - 17), rdTowardsPlayer, 0);
        b.timer = 24;
        break;
    }
    b.state = tsAbove;
    setAnim(b, anIdle);
    state.pattern = state.pattern == 1 ? 2 : 1;
}

void drop(Actor* a, Boss& b) {
    // Falls at full speed down to 130 pixels above the arena's centre, then brakes by 32 a frame.
    if ((a->body.y >> 8) < state.arenaCenter.y - 130) {
        b.vel.y = kDropSpeed;
    } else {
        b.vel.y = towards(b.vel.y, 0, 32);
        // The timer counts only once the boss has stopped, so the 20 frames given are a pause at
        // the bottom.
        if (b.vel.y == 0 && --b.timer <= 0) {
            setState(b, tsTrembling, 10);
            setAnim(b, anIdle);
        }
    }
}

// Declared early because slam hurts the boss through the same path as a player's attack.
uint32_t hit(Actor* a, const HitInfo* info);

// Into the arena's wall: stunned, and the slam itself costs health.
void slam(Actor* a, Boss& b) {
    const bool right = facingRight(b);
    // Bounces 1 pixel a frame away from the wall and 4 up.
    b.vel = {right ? -256 : 256, -1024};
    b.target = {centreX(a) + px(right ? -3 : 3), px(state.arenaBottom - 22)};
    cam::bgFlash(kFlashColour, 1, 6, 8);
    setState(b, tsStunned, kStunFrames);
    restartAnim(b, anStunned);
    // A daze effect that is still there is kept, so a second is never made over it.
    if (!b.daze) b.daze = systems::dazefx::create();
    a->flags &= ~systems::actors::afArmoured;
    drune::audio::playSound(kSfxSlam);
    cam::shake(1024, 64);
    rumbler::setRumble(b.rumble, 204, 12, 20, 0);
    hitStop(5);
    const HitInfo self{.kind = systems::actors::hkHurts, .source = a, .damage = kWallDamage, .player = 0};
    // Comes last and needs tsStunned already set, as hit ignores the boss in other states. If the
    // slam takes the last health, hit replaces the stun's state, target and velocity with those of
    // dying.
    hit(a, &self);
}

void charge(Actor* a, Boss& b) {
    b.vel.y = 0;
    // Slides to the target height by at most half a pixel a frame.
    a->body.y += std::clamp(b.target.y - centreY(a), -128, 128);
    // From a standstill the full 7 pixels a frame is reached in 10 frames.
    b.vel.x = towards(b.vel.x, facingRight(b) ? kChargeSpeed : -kChargeSpeed, 192);
    const Box box = frontBox(a, b, 16, 4);
    // Blocks are tested before the wall, so a block in the way costs the boss its charge but not
    // its health. It is stunned only when it reaches the wall itself.
    if (Actor* block = blockIn(box)) {
        // The block is given the charge's velocity, so this has to stay ahead of the recoil that
        // changes it.
        obsidian::crumbleAndDestroy(block, b.vel);
        setState(b, tsRecoiling, 10);
        b.vel.y = -768;
        setAnim(b, anIdle);
        b.vel.x /= 4;
    } else if (wallUnder(box)) {
        slam(a, b);
    }
}

void stunned(Actor* a, Boss& b) {
    guide(a, b, b.target, 256, 243, 24);
    placeDaze(a, b, b.timer);
    if (b.hurtTimer > 0 && --b.hurtTimer == 0) restartAnim(b, anStunned);
    // Both timers have to run out, so a hit landing late in the stun keeps the boss open until its
    // flinch has ended.
    if (--b.timer < 1 && b.hurtTimer < 1) {
        setState(b, tsHovering, 120);
        // Puts back the armour that slam took off; every way out of the stun except death passes
        // here.
        a->flags |= systems::actors::afArmoured;
        b.target = arenaCentre();
        setAnim(b, anIdle);
        normalColours(b);
    }
}

// Decides this frame's velocity and state only; the move itself follows in update. Timers are
// lowered here, state by state, so one that a state does not read stands still.
void step(Actor* a, Boss& b) {
    switch (b.state) {
    case tsWaiting: guide(a, b, b.target, 76, 250, 24); break;
    case tsHovering:
        guide(a, b, b.target, 256, 250, 24);
        if (--b.timer <= 0) chargeSetUpOrRise(a, b);
        break;
    case tsRising: rise(a, b); break;
    case tsAbove:
        b.vel = {};
        if (--b.timer <= 0) {
            const int32_t self = centreX(a) >> 8, them = playerCentre().x >> 8;
            // Turns to face the player before coming down; when both are at the same x it stays as
            // it is.
            if (facingRight(b) ? self > them : self < them) flip(b);
            restartAnim(b, anIdle);
            setState(b, tsDropping, 20);
        }
        break;
    case tsDropping: drop(a, b); break;
    // Two stages share this code: 10 frames of trembling, then the blocks are set sliding, then 30
    // more frames before the next attack is chosen.
    case tsTrembling:
    case tsTremblingOn:
        b.vel = {};
        tremble(a);
        if (--b.timer > 0) break;
        if (b.state == tsTremblingOn) {
            chargeSetUpOrRise(a, b);
            break;
        }
        for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o))
            if (o->impl == &obsidian::BossObsidianImpl && obsidian::bossView(o).state == obsidian::bsResting)
                obsidian::startSliding(o);
        setState(b, tsTremblingOn, 30);
        setAnim(b, anIdle);
        break;
    case tsToChargeStart: {
        approach(a, b.target, 32);
        guide(a, b, b.target, 153, 243, 24);
        const int64_t dx = (b.target.x - centreX(a)) >> 8, dy = (b.target.y - centreY(a)) >> 8;
        // Needs 40 frames to have passed and less than 20 pixels to go: 19 across and 6 down gives
        // 397 and is near enough, 20 across gives 400 and is not.
        if (--b.timer <= 0 && dx * dx + dy * dy <= 399) {
            setState(b, tsWindingUp, 60);
            restartAnim(b, anWindUp);
            drune::audio::playSound(kSfxWindUp);
        }
        break;
    }
    case tsWindingUp:
        approach(a, b.target, 32);
        guide(a, b, b.target, 256, 250, 24);
        // Grows over the first 40 of the 60 frames: 0 at timer 60, 40 at 50, and 160 from 20 on.
        rumbler::setRumble(b.rumble, std::clamp(60 - b.timer, 0, 40) * 4, 25, 0, 0);
        if (--b.timer < 1) {
            setState(b, tsCharging, 30);
            restartAnim(b, anCharge);
            drune::audio::playSound(kSfxCharge);
            rumbler::setRumble(b.rumble, 204, 12, 10, 0);
        }
        break;
    case tsCharging: charge(a, b); break;
    case tsStunned: stunned(a, b); break;
    case tsRecoiling:
        // In 10 frames the upward speed of 768 falls only to 448; guide takes care of the rest
        // once it hovers.
        b.vel.y = towards(b.vel.y, 0, 32);
        if (--b.timer <= 0) {
            setState(b, tsHovering, 120);
            b.target = arenaCentre();
            setAnim(b, anIdle);
        }
        break;
    case tsDying: dying(a, b, 250, 24); break;
    default: break;
    }
}

// Touching the player hurts it and throws it off, except while stunned or dying.
void contact(Actor* a, const Boss& b) {
    if (b.state == tsStunned || b.state == tsDying || !player::isAffectable()) return;
    // The box that hurts is smaller than the body, by 4 pixels at the sides and top and 10 at the
    // foot, so grazing the edge does nothing.
    const int64_t left = (a->body.x >> 8) + 4, right = (a->body.x >> 8) + a->body.w - 4;
    const int64_t top = (a->body.y >> 8) + 4, foot = (bottom(a) >> 8) - 10;
    const drune::types::Body& p = player::state.body;
    const int64_t pl = p.x >> 8, pt = p.y >> 8;
    if (!(pl < right && pl + p.w > left && pt < foot && pt + p.h > top) || !player::isDamageable()) return;
    player_hit({.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = 0});
    const Vec2i them = playerCentre(), self = centre(a);
    // Throws the player away from the boss's centre, or not sideways at all when the centres line
    // up.
    player::state.knockbackVel.x = them.x > self.x ? 512 : them.x < self.x ? -512 : 0;
    // Thrown up only if the player's centre is higher than the boss's underside; y grows downward.
    if (bottom(a) > them.y) player::state.knockbackVel.y = -768;
}

// ---- the slots

const char* getName() { return "Tentacore"; }

void create(Actor* a, uint32_t) {
    // startData has to come first, since bossOf and everything after it work on the data it sets
    // up.
    Boss& b = systems::actors::startData<Boss>(a);
    a->layer = kLayer;
    start(a, b);
    b.health = systems::world::state.quickBossFights ? kQuickHealth : static_cast<int16_t>(tentacoreMaxHealth());
    b.timer = 50;
    b.target = {px(state.arenaCenter.x + 40), px(state.arenaCenter.y - 20)};
    state.pattern = 0;
    state.prevBodyCenter = centre(a);
}

void destroy(Actor* a) { release(bossOf(a)); }

void update(Actor* a) {
    Boss& b = bossOf(a);
    // Halfway between the player and the boss, taken before this frame's move.
    cam::customFocus = {(playerCentre().x + centreX(a)) / 2, (playerCentre().y + centreY(a)) / 2};
    step(a, b);
    // step chooses the velocity, move applies it, and contact then tests the place the boss has
    // really reached.
    move(a, b);
    contact(a, b);
}

void draw(Actor* a) {
    Boss& b = bossOf(a);
    drawBody(a, b, b.state == tsTrembling || b.state == tsTremblingOn);
    copyPicture(b, true);
}

void suspend(Actor* a) { suspendCore(bossOf(a)); }
void resume(Actor* a) { resumeCore(bossOf(a)); }

// Returns 0 when nothing happens or the boss survives, and 2 for the blow that defeats it. Because
// death leaves tsStunned, later hits end at the first test and the defeat is handled once.
uint32_t hit(Actor* a, const HitInfo* info) {
    Boss& b = bossOf(a);
    if (b.state != tsStunned) return 0;
    cam::shake(768, 256);
    drune::audio::playSound(26 + korri::utils::randomBelow(3));
    const uint16_t now = playing(b);
    // Switches between the two flinches so that quick hits in a row look different; the first is
    // picked at random.
    const uint16_t hurt = now == anHurtA ? anHurtB : now == anHurtB ? anHurtA : (korri::utils::prngStep() & 1) ? anHurtB : anHurtA;
    b.health = static_cast<int16_t>(b.health - info->damage);
    // The bar shows a sixth of the health: 144 is 24 units, and one slam takes it to 138, or 23.
    systems::bosshealthbar::setValue(b.health / 6);
    restartAnim(b, hurt);
    if (b.health > 0) {
        b.hurtTimer = info->kind <= systems::actors::hkDrill ? 19 : 10;
        return 0;
    }
    if (info->kind <= systems::actors::hkDrill) accolades::incKillsStat(static_cast<int>(info->player));
    fadeSprites(b);
    setState(b, tsDying, 0);
    systems::dazefx::destroy(&b.daze);
    if (systems::spawners::Spawner* record = systems::spawners::spawnerOf(a)) record->disabledCount = 1;
    b.target = {px(state.arenaCenter.x), px(state.arenaCenter.y - 20)};
    b.vel.y = -512;
    const Vec2i v = b.vel;
    for (Actor* o = systems::actors::firstActor(); o;) {
        // Read before the block is crumbled, which may take it out of the list being walked.
        Actor* next = systems::actors::nextActor(o);
        if (isBlock(o)) obsidian::crumbleAndDestroy(o, v);
        o = next;
    }
    // Runs after the state, target and blocks are settled, so the callback finds the boss already
    // dying.
    runDeathCallback();
    return 2;
}

// The target is a fixed point in the world like the body, so it has to shift by the same whole
// pixels or the boss would steer off after its old place.
void wrap(Actor* a, int64_t dx, int64_t dy) {
    Boss& b = bossOf(a);
    b.target.x += static_cast<int32_t>(dx * 256);
    b.target.y += static_cast<int32_t>(dy * 256);
}

}  // namespace

constexpr ActorImpl TentacoreImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .wrap = wrap,
};

int64_t tentacoreMaxHealth() { return savedata::opts.difficulty == 0 ? 144 : 228; }

// Opens the graphics for beams and effect along with the first hover, so both are ready before the
// first rise 100 frames later.
void startFight(Actor* a) {
    Boss& b = bossOf(a);
    setState(b, tsHovering, 100);
    setAnim(b, anIdle);
    b.target = {px(state.arenaCenter.x), px(state.arenaCenter.y - 8)};
    openShadeBeams();
    openTentacoreFx();
}

// Judges by the first boss in the actor list; with none there is no fight.
bool inTentacoreFight() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &TentacoreImpl) return bossOf(a).state >= 1 && bossOf(a).state <= 12;
    return false;
}

void guideTowards(Actor* a, Vec2i target, int32_t accel, int32_t damping) {
    guide(a, bossOf(a), target, accel, damping, 24);
}
void approachLinear(Actor* a, Vec2i target, int32_t step) { approach(a, target, step); }

TentacoreView tentacoreView(Actor* a) {
    const Boss& b = bossOf(a);
    return {b.state, b.health, b.timer, b.hurtTimer, b.vel, b.target, playing(b), facingRight(b), b.daze != nullptr};
}

// Changes the state and timer alone. Animation, target and the armour flag stay as they were, so
// forcing tsStunned this way does not take the armour off as slam does.
void setBossState(Actor* a, uint8_t s, int16_t timer) { setState(bossOf(a), s, timer); }

}  // namespace actors::tentacore
