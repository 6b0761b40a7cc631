/*
 * Runs three walking creatures with one set of functions: the ensis, its alpha and a robot, told
 * apart by tables looked up from the actor's impl. They patrol, and on seeing a player they crouch
 * and leap, towards him or, with a pickup on the back, away. Each frame update settles the pickup
 * and the rider, look sets seen and turnPending, a state step acts on them, and after the move
 * riders are carried, players bitten and liquid tested. A held pickup must be let go before its
 * carrier is destroyed, or it is destroyed too.
 */
#include "actors/creatures/ensis.h"

#include "actors/creatures/miniensis.h"
#include "actors/pickup.h"
#include "actors/robots/robots.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/cellflags.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/explosions.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/aiutils.h"
#include "wendle/savedata.h"

namespace actors::ensis {

// When a creature of each kind last attacked, on the global timer. All of a kind share one value,
// so one attack makes the others wait and a group does not leap together.
int64_t lastEnsisAttackTime = 0;
int64_t lastAlphaAttackTime = 0;
int64_t lastRoboEnsisAttackTime = 0;

namespace {

namespace gfx = korri::graphics;
using creature::approach;
using creature::centreX;
using creature::centreY;
using creature::px;
using creature::riddenBy;
using creature::sign;
namespace anims = drune::anims;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace player = systems::player;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::HitInfo;

constexpr uint16_t kSfxMount = 133;
constexpr uint16_t kSfxSlash = 124;
constexpr uint8_t kSawCut = 10;
constexpr int64_t kHurtTime = 20;
constexpr uint32_t kGround = world::cfSolid | world::cfOneWay;

// The spreads are upper limits that are not reached: 11 and 41 give pauses of 30 to 40 frames
// before a turn and 60 to 100 for a plain rest.
constexpr Variant kEnsisWays = {
    .health = kHealth,
    .flags = kFlags,
    .carriesPickups = true,
    .canHoldStill = true,
    .anyTemperDocile = false,
    .seesInvisible = false,
    .wallCheckOnSpawn = true,
    .idleTurnSpread = 11,
    .idleRestSpread = 41,
    .keepsTurnOnLanding = false,
    .bodyContactBox = false,
    .liquidEveryFrame = false,
    .crushKillsQuietly = true,
    .sawSlashes = true,
    .lastAttack = &lastEnsisAttackTime,
};
constexpr Variant kAlphaWays = {
    .health = kAlphaHealth,
    .flags = kAlphaFlags,
    .carriesPickups = false,
    .canHoldStill = false,
    .anyTemperDocile = true,
    .seesInvisible = true,
    .wallCheckOnSpawn = false,
    .idleTurnSpread = 10,
    .idleRestSpread = 40,
    .keepsTurnOnLanding = true,
    .bodyContactBox = true,
    .liquidEveryFrame = true,
    .crushKillsQuietly = false,
    .sawSlashes = false,
    .lastAttack = &lastAlphaAttackTime,
};
// The robot goes as the alpha but for its pauses and its own attack time.
constexpr Variant kRoboWays = {
    .health = kAlphaHealth,
    .flags = kRoboFlags,
    .carriesPickups = false,
    .canHoldStill = false,
    .anyTemperDocile = true,
    .seesInvisible = false,
    .wallCheckOnSpawn = false,
    .idleTurnSpread = 11,
    .idleRestSpread = 41,
    .keepsTurnOnLanding = true,
    .bodyContactBox = true,
    .liquidEveryFrame = false,
    .crushKillsQuietly = false,
    .sawSlashes = false,
    .lastAttack = &lastRoboEnsisAttackTime,
};
constexpr uint16_t kSfxRocket = 114;

bool isRobo(const Actor* a) { return a->impl == &RoboEnsisImpl; }
// The alpha, or the robot built on it.
bool isAlpha(const Actor* a) { return a->impl == &EnsisAlphaImpl || isRobo(a); }
// The robot has its own answer here, although isAlpha also holds for it; code that must tell the
// two apart has to ask isRobo first.
const Variant& waysOf(const Actor* a) {
    return isRobo(a) ? kRoboWays : a->impl == &EnsisAlphaImpl ? kAlphaWays : kEnsisWays;
}
const creature::Kind& kindOf(const Actor* a) {
    return isRobo(a) ? kRoboEnsis : a->impl == &EnsisAlphaImpl ? kEnsisAlpha : kEnsis;
}

bool facingLeft(const EnsisData& e) { return !creature::flipped(e); }
void turn(EnsisData& e) { e.words.attr1 ^= prop::kHFlip; }
bool carrying(EnsisData& e) { return e.pickup.get() != nullptr; }
void play(EnsisData& e, uint16_t anim) { prop::startAnim(e.anim, anim); }
bool playing(const EnsisData& e, uint16_t anim) { return prop::animId(e.anim) == anim; }

// Leaves seen and turnPending alone, so a turn noted before the call is still made when the idle
// time ends.
void goIdle(EnsisData& e, int64_t timer) {
    e.state = esIdle;
    e.timer = timer;
    play(e, gfx::animEnsisIdle);
}
uint16_t walkAnim(EnsisData& e) { return carrying(e) ? gfx::animEnsisCarry : gfx::animEnsisWalk; }

bool invincibilityLock(int p) { return !world::isMultiplayerMode() && p == 0 && player::state.invincibilityLock > 0; }
bool invisible(int p) { return !world::isMultiplayerMode() && p == 0 && player::isInvisible(); }

// A shrunk player's height on it changes with the state, a full-size one's does not. The mask
// keeps the index from 0 to 7.
int64_t rideOffset(const EnsisData& e, int p) {
    return mp::mplayerIsDodaRovwell(p) ? kRiderTops[e.state & 7] : kRideOffset;
}

// ---- sight

bool windowSees(const Actor* a, int64_t left, int64_t right, bool seesInvisible) {
    // Only the sides of the window come from the caller; its height is that of the creature's own
    // body. Edges that merely touch do not count.
    const int64_t top = px(a->body.y), bottom = top + a->body.h;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (!seesInvisible && invisible(p)) continue;
        const Body b = mp::mplayerBody(p);
        const int64_t pl = px(b.x), pt = px(b.y);
        if (right > pl && left < pl + b.w && bottom > pt && top < pt + b.h) return true;
    }
    return false;
}

// The floor window: a few cells of the row of the body's top, ended by the
// first solid cell. Looking left the cell next to the body is not tested.
bool sees(const Actor* a, bool lookLeft, bool seesInvisible) {
    const int64_t row = px(a->body.y) >> 4;
    const auto solid = [row](int64_t col) { return (world::flagsAt(col, row) & world::cfSolid) != 0; };
    if (lookLeft) {
        // With the left edge at 160, c0 is 10: cells 8, 7 and 6 are scanned and the window is 96
        // to 160. A solid cell 8 shortens it to 128 to 160, the wall's own cell included.
        const int64_t c0 = px(a->body.x) >> 4;
        int64_t col = c0 - 4;
        for (int64_t c = c0 - 2; c >= c0 - 4; --c)
            if (solid(c)) {
                col = c;
                break;
            }
        return windowSees(a, col * 16, c0 * 16, seesInvisible);
    }
    // The right side covers as much: with the right edge at 176, c0 is 11 and cells 12 to 14 are
    // scanned, for a window of 176 to 240.
    const int64_t c0 = (px(a->body.x) + a->body.w) >> 4;
    int64_t last = c0 + 3;
    for (int64_t c = c0 + 1; c <= c0 + 3; ++c)
        if (solid(c)) {
            last = c;
            break;
        }
    return windowSees(a, c0 * 16, (last + 1) * 16, seesInvisible);
}

bool anyAffectable() {
    if (!world::isMultiplayerMode()) return player::isAffectable();
    return mp::mplayerIsAffectable(0) || mp::mplayerIsAffectable(1);
}

// Decides what the state steps react to. What has been seen stays seen, even if the player leaves
// the window, until a state clears it or no player can be touched. While sightPause runs nothing
// is updated, so whoever sets a pause also clears seen, or the old sighting would still be acted
// on.
void look(Actor* a, EnsisData& e, const Variant& v, bool threat) {
    if (e.sightPause > 0) {
        --e.sightPause;
        return;
    }
    const bool docile = v.anyTemperDocile ? e.temperament != 0 : e.temperament == 1;
    // The alpha asks after the single player even in two-player play; the
    // robot after either player.
    const bool affectable = isRobo(a)    ? anyAffectable()
                            : isAlpha(a) ? player::isAffectable()
                                         : mp::mplayerIsAffectable(0);
    if (docile || !affectable) {
        e.seen = seNothing;
        return;
    }
    if (e.seen) return;
    if (threat) {
        e.seen = seFromAbove;
        return;
    }
    // turnPending is set so that the leap goes the right way. A carrier flees: it turns if the
    // player is ahead and not if he is behind. Without a pickup it is the other way round, and it
    // leaps at him.
    const bool carry = carrying(e);
    e.seen = sees(a, facingLeft(e), v.seesInvisible) ? seAhead : seNothing;
    if (e.seen) {
        e.turnPending = carry;
        return;
    }
    e.seen = sees(a, !facingLeft(e), v.seesInvisible) ? seAhead : seNothing;
    if (e.seen) e.turnPending = !carry;
}

// ---- the states

void crouch(EnsisData& e, int64_t timer) {
    e.state = esCrouch;
    e.timer = timer;
    play(e, gfx::animEnsisCrouchStart);
}

// The robot's defence: the thruster lit under it, then straight up.
void brace(EnsisData& e) {
    e.state = esBrace;
    e.timer = 10;
    play(e, gfx::animRoboEnsisBrace);
}
// Clears seen so that the sighting that set it off does not start another attack when it comes
// down.
void rocket(EnsisData& e) {
    e.seen = seNothing;
    e.state = esRocket;
    e.timer = 26;
    play(e, gfx::animRoboEnsisRocket);
    drune::audio::playSound(kSfxRocket);
    e.vel.y = -384;
}

void idleStep(Actor* a, EnsisData& e, const Variant& v, bool carried) {
    e.vel.x = approach(e.vel.x, 0, 25);
    // A script holds an alpha as it is; an ensis still finishes its landing.
    if (isAlpha(a) && systems::cutscene::scriptInProgress()) return;
    // While held like this only the landing animation is brought to its end; timer, sightings and
    // turns all wait.
    const bool still = systems::cutscene::scriptInProgress() || (!isAlpha(a) && (carried || e.holdStill));
    if (still) {
        if (playing(e, gfx::animEnsisLand) && prop::animFinished(e.anim)) play(e, gfx::animEnsisIdle);
        return;
    }
    const bool carry = carrying(e);
    if (e.seen == seFromAbove) {
        brace(e);
        return;
    }
    if (e.seen) {
        // A sighting shortens the wait to at most eleven steps: a timer of 40 becomes 10 in the
        // first and reaches 0 in the eleventh, while one of 5 simply runs out.
        e.timer = std::min<int64_t>(e.timer, 11) - 1;
        if (e.timer > 0) return;
        // More than 50 frames must have passed since the kind's last attack, 30 for a carrier. If
        // it is too soon the sighting is dropped and look searches again next frame.
        const int64_t now = world::state.globalTimer;
        if (now - (carry ? 30 : 50) > *v.lastAttack) {
            if (e.turnPending) turn(e);
            *v.lastAttack = now;
            // The carrier crouches for 12 frames instead of 28, so it gets away sooner than the
            // others strike.
            crouch(e, carry ? 12 : 28);
        } else {
            e.seen = seNothing;
        }
        return;
    }
    if (--e.timer > 0) return;
    if (e.turnPending || aiutils::shouldTurn(a, facingLeft(e), false)) turn(e);
    e.state = esWalk;
    // 240 to 480 frames.
    e.timer = 240 + korri::utils::randomBelow(241);
    play(e, walkAnim(e));
}

void walkStep(Actor* a, EnsisData& e, const Variant& v, bool carried) {
    const int32_t speed = carrying(e) ? 192 : 128;
    e.vel.x = approach(e.vel.x, facingLeft(e) ? -speed : speed, 25);
    if (e.seen == seFromAbove) {
        brace(e);
        return;
    }
    if (e.seen) {
        // Attacks start only from idle, so a walker that sees someone walks on for at most eleven
        // steps, then stands for ten more before the attack time is checked.
        e.timer = std::min<int64_t>(e.timer, 11) - 1;
        if (e.timer <= 0) goIdle(e, 10);
        return;
    }
    // The turn is only noted here and made when the pause ends. An ensis being carried by
    // something also stops; the alpha and the robot walk on.
    if (aiutils::shouldTurn(a, facingLeft(e), false) || (carried && !isAlpha(a))) {
        e.turnPending = true;
        goIdle(e, 30 + korri::utils::randomBelow(v.idleTurnSpread));
    } else if (--e.timer <= 0) {
        goIdle(e, 60 + korri::utils::randomBelow(v.idleRestSpread));
    }
}

// Answers whether the leap went on (the state's own gravity).
bool leapStep(EnsisData& e, const Variant& v, uint32_t probe, bool carried) {
    e.vel.x = approach(e.vel.x, facingLeft(e) ? -512 : 512, 30);
    // The probe is empty while it rises, so it cannot land in the first part of the leap. Being
    // carried counts as landing too.
    if ((probe & kGround) || carried) {
        const bool carry = carrying(e);
        e.state = esIdle;
        // The turn made before the crouch does not clear turnPending. An ensis forgets it here; an
        // alpha or robot that keeps it turns once more before its next walk.
        if (!v.keepsTurnOnLanding) e.turnPending = false;
        e.seen = seNothing;
        // The pause lasts about as long as the rest of 21 frames; a carrier rests for only 8 and
        // can be walking again before it looks.
        e.sightPause = 20;
        e.timer = carry ? 8 : 21;
        play(e, gfx::animEnsisLand);
        return false;
    }
    if (playing(e, gfx::animEnsisLeapStart) && prop::animFinished(e.anim)) play(e, gfx::animEnsisLeap);
    // The leap adds its gravity itself and answers true, or update would add the same 51 a second
    // time. Starting at -768, it rises for about 15 frames.
    e.vel.y += 51;
    return true;
}

// Returns true when the state step did the gravity itself.
bool stateStep(Actor* a, EnsisData& e, const Variant& v, uint32_t probe, bool carried, bool threat) {
    // Apart from the leap, each state leaves gravity to update. The wreck's state is not here
    // because update deals with it before any step is run.
    switch (e.state) {
        case esIdle:
            idleStep(a, e, v, carried);
            break;
        case esWalk:
            walkStep(a, e, v, carried);
            break;
        case esHurt:
            e.vel.x = approach(e.vel.x, 0, 25);
            if (--e.timer <= 0) goIdle(e, 20);
            break;
        case esRidden:
            e.vel.x = approach(e.vel.x, 0, 51);
            // The state lasts as long as the rider stays. Once he is gone, 12 frames without sight
            // and an idle time of 40 to 80 give him time to get clear.
            if (!creature::ridden(a)) {
                e.seen = seNothing;
                e.sightPause = 12;
                goIdle(e, 40 + korri::utils::randomBelow(41));
            }
            break;
        case esCrouch:
            e.vel.x = approach(e.vel.x, 0, 25);
            if (playing(e, gfx::animEnsisCrouchStart) && prop::animFinished(e.anim))
                play(e, isRobo(a) ? gfx::animRoboEnsisBrace : gfx::animEnsisCrouch);
            // A robot asks again as the crouch ends: with a player still above it goes straight up
            // instead of leaping forward.
            if (--e.timer <= 0 && isRobo(a) && threat) {
                rocket(e);
            } else if (e.timer <= 0) {
                e.state = esLeap;
                play(e, gfx::animEnsisLeapStart);
                // The leap starts at 3 px a frame up and 2 across, the way it faces after any turn
                // made before the crouch.
                e.vel.y = -768;
                e.timer = 10;
                e.vel.x = facingLeft(e) ? -512 : 512;
            }
            break;
        case esLeap:
            return leapStep(e, v, probe, carried);
        case esBrace:
            e.vel.x = approach(e.vel.x, 0, 25);
            if (--e.timer <= 0) rocket(e);
            break;
        case esRocket:
            e.vel.x = approach(e.vel.x, 0, 25);
            // update still adds its 51, so the climb gains 25 a frame. The frame that fires it
            // leaves -333, and ten frames later it is at -583.
            e.vel.y -= 76;
            if (--e.timer <= 0) {
                e.seen = seNothing;
                e.sightPause = 20;
                goIdle(e, 22);
            }
            break;
        default:
            break;
    }
    return false;
}

// ---- the pickup on its back and the riders

void placePickup(Actor* a, EnsisData& e) {
    Actor* item = e.pickup.get();
    if (!item) return;
    // Once a player is collecting the item the reference is dropped; otherwise it would be pulled
    // back here each frame and destroyed along with the creature.
    if (actors::pickup::isCollecting(item)) {
        e.pickup = {};
        return;
    }
    const auto& g = gfx::staticGfxData[systems::actors::dataOf<actors::pickup::PickupItem>(item).graphic];
    // Half a pixel is 128, so width * 128 is half the item's width: it is centred on the body,
    // then moved 2 px right. Its height follows the state through the same table as a shrunk
    // rider's.
    item->body.x = static_cast<int32_t>(centreX(a->body) - g.width * 128 + 2 * 256);
    item->body.y = static_cast<int32_t>(centreY(a->body) + (kRiderTops[e.state & 7] - 16) * 256 - g.height * 128);
}

bool shrunkRider(const Actor* a) {
    const int p = creature::rider(a);
    return p >= 0 && mp::mplayerIsDodaRovwell(p);
}

void ridden(Actor* a, EnsisData& e) {
    if (!creature::ridden(a)) {
        e.notRidden = true;
        return;
    }
    if (e.notRidden) {
        drune::audio::playSound(kSfxMount);
        e.notRidden = false;
    }
    // A shrunk rider sits on it as it goes about (in two-player play, the
    // riding player's form counts).
    if (e.state == esHurt || shrunkRider(a)) return;
    // This runs in every ridden frame, so the animation goes through change; play would start it
    // over each time.
    e.state = esRidden;
    anims::change(e.anim, zudoAnimData[gfx::animEnsisRidden]);
}

// The ride: the rider moves with it; blocked above, it stops under his feet.
void carryRider(Actor* a, EnsisData& e, int p, Vec2f moved) {
    Body& pb = mp::mplayerBodyRef(p);
    // pb is a reference, so after the move it shows where the rider really ended. If he should
    // rise 3 px and a ceiling allows 1, he is 2 px lower than expected, and the body is moved down
    // by those 2 to keep its ride top at his feet.
    const int32_t expected = pb.y + moved.y;
    mp::mplayerMoveBy(p, moved);
    if (pb.y > expected) {
        const int64_t feet = int64_t{pb.y} + pb.h * 256;
        world::moveY(a->body, static_cast<int32_t>(feet - (a->body.y + rideOffset(e, p) * 256)), kGround);
        e.vel.y = 0;
    }
}

void bite(Actor* a, EnsisData& e, const Variant& v, int p) {
    const int64_t left = px(a->body.x), top = px(a->body.y);
    // The ensis bites only below the height a rider stands at, with a reach of 3; the alpha and
    // the robot bite over the whole body with 9. A leap raises the lower edge by 5 px.
    const creature::BiteBox box = {.left = left,
                                   .top = top + (v.bodyContactBox ? 0 : rideOffset(e, p)),
                                   .right = left + a->body.w,
                                   .bottom = top + a->body.h - (e.state == esLeap ? 5 : 0),
                                   .reach = v.bodyContactBox ? 9 : 3};
    if (!creature::bites(box, p)) return;
    // A player who may not be hurt now is not bitten. Instead it is hurried on the way it is
    // moving, or away from him if it stands still, so that they do not stay stuck in each other.
    const bool held = systems::cutscene::scriptInProgress() || (!isAlpha(a) && invincibilityLock(p));
    if (held) {
        e.vel.x += 16 * (e.vel.x != 0 ? sign(e.vel.x) : sign(centreX(a->body) - centreX(mp::mplayerBody(p))));
        return;
    }
    const int d = creature::bitePlayer(a, e, p, {512, 768});
    // Only a walk is broken off for a pause; a bite in the leap leaves the leap running.
    if (e.state != esWalk) return;
    goIdle(e, 30);
    const int towards = carrying(e) ? -d : d;
    if (towards == (facingLeft(e) ? -1 : 1)) e.turnPending = true;
}

void touchPlayers(Actor* a, EnsisData& e, const Variant& v, Vec2f before) {
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (riddenBy(a, p)) {
            // Both ends are cut to whole pixels before subtracting, so a rider moves exactly when
            // the body's pixel position does.
            const Vec2f moved = {static_cast<int32_t>((px(a->body.x) - px(before.x)) * 256),
                                 static_cast<int32_t>((px(a->body.y) - px(before.y)) * 256)};
            carryRider(a, e, p, moved);
            continue;
        }
        const bool affectable = mp::mplayerIsAffectable(p);
        if (affectable && e.contactCooldown == 0) bite(a, e, v, p);
    }
}

// ---- the slots

const char* getName() { return "Ensis"; }
const char* getAlphaName() { return "EnsisAlpha"; }
const char* getRoboName() { return "RoboEnsis"; }

bool canSpawnEnsis(const systems::levels::SpawnInfo* info) {
    // The same 16 by 24 box that startEnsis sets up; the two must be changed together, or the wall
    // test no longer fits the body.
    const Body body = {static_cast<int32_t>((info->x - 8) * 256), static_cast<int32_t>((info->y - 11) * 256), 16, 24};
    if (world::collide(body) & world::cfSolid) return false;
    return creature::canSpawn(info);
}

// The parameter holds three values: bit 15 to stand still, bits 10 to 14 the temperament, bits 2
// to 9 the pickup's number plus one, with 0 for none. 0x8408 stands still with temperament 1 and
// carries pickup 1, which is created with the parameter 4.
void startEnsis(Actor* a, EnsisData& e, uint32_t param) {
    const Variant& v = waysOf(a);
    a->flags = v.flags;
    a->body.x -= 8 * 256;
    a->body.y -= 11 * 256;
    a->body.w = 16;
    a->body.h = 24;
    e.health = v.health;
    e.holdStill = v.canHoldStill && (param >> 15 & 1);
    e.temperament = static_cast<uint8_t>(param >> 10 & 0x1F);
    e.state = e.holdStill ? esIdle : esWalk;
    e.timer = 60 + korri::utils::randomBelow(241);
    e.rideThreshold[0] = e.rideThreshold[1] = px(a->body.y) + kRideOffset;
    const bool facesRight = centreX(a->body) < centreX(mp::mplayerBody(0));
    creature::start(e, kindOf(a), facesRight, e.holdStill ? gfx::animEnsisIdle : gfx::animEnsisWalk);
    const uint32_t n = param >> 2 & 0xFF;
    // A pickup the save already has is not created again.
    if (!v.carriesPickups || n == 0 || savedata::testBit(savedata::sav.pickupHave, n - 1)) return;
    e.pickup = ActorRef(systems::actors::createImpl(&actors::pickup::PickupItemImpl, {a->body.x, a->body.y}, (n - 1) * 4));
    // The pickup is made after the first animation was chosen, so a walker that really got one
    // changes to its carrying walk here.
    if (e.pickup.get() && e.state == esWalk) play(e, gfx::animEnsisCarry);
}

void create(Actor* a, uint32_t param) { startEnsis(a, systems::actors::startData<Ensis>(a), param); }
void createAlpha(Actor* a, uint32_t param) { startEnsis(a, systems::actors::startData<EnsisAlpha>(a), param); }
void createRobo(Actor* a, uint32_t param) { startEnsis(a, systems::actors::startData<RoboEnsis>(a), param); }

// Looks as far down as this frame's fall plus one pixel, so a creature at rest still finds the
// floor under it. While it rises the answer is 0, which also keeps it from being stopped by a
// one-way floor it passes.
uint32_t floorProbe(const Actor* a, const EnsisData& e) {
    return e.vel.y >= 0 ? world::collideY(a->body, e.vel.y + 256) : 0;
}

void update(Actor* a) {
    EnsisData& e = dataOf(a);
    const Variant& v = waysOf(a);
    const bool threat = isRobo(a) && threatFromAbove(a);
    const bool carried = (a->flags & systems::actors::afCarried) != 0;
    // The flag counts for a single frame: whatever carries the creature has to set it again before
    // the next update.
    a->flags &= ~systems::actors::afCarried;
    if (e.state == esExploding) {
        // A beaten robot stays for its last few frames without moving, looking or touching. Its
        // centre is read before the actor is destroyed, since the debris still needs it.
        if (--e.timer <= 0) {
            const Vec2f centre = creature::centreOf(a);
            systems::actors::destroyActor(a);
            doRoboEnsisDebris(centre);
        }
        return;
    }
    // Taken before the move, for both player slots even when one player is in the game; the ride
    // box reports the first as its threshold.
    for (int p = 0; p < 2; ++p) e.rideThreshold[p] = px(a->body.y) + rideOffset(e, p);
    placePickup(a, e);
    if (!isAlpha(a)) ridden(a, e);
    look(a, e, v, threat);
    uint32_t probe = floorProbe(a, e);
    const bool ownGravity = stateStep(a, e, v, probe, carried, threat);
    // The robot feels for the floor after its step (a rocket lifts off).
    if (isRobo(a) && !ownGravity) probe = floorProbe(a, e);
    // On the floor no gravity is added, so vel.y does not build up while it stands.
    if (!ownGravity && !carried && !(probe & kGround)) e.vel.y += 51;
    const Vec2f before = {a->body.x, a->body.y};
    creature::walkMove(a, e);
    anims::update(e.anim);
    if (e.state == esRidden)
        e.contactCooldown = 20;
    else if (e.contactCooldown > 0)
        --e.contactCooldown;
    touchPlayers(a, e, v, before);
    // The alpha is tested every frame, a pixel lower than it stands. The others rely on the floor
    // probe, which finds nothing while they rise.
    const bool liquid = v.liquidEveryFrame
                            ? (world::collide({a->body.x, a->body.y + 256, a->body.w, a->body.h}) & world::cfLiquid)
                            : (probe & world::cfLiquid);
    // Comes last because the hit may end the actor, and nothing after it may use the record.
    if (liquid) touchAcid(a);
}

// The two halves flying apart (a robot's without a splat of its own).
void slashApart(Actor* a, const HitInfo& hit) {
    const Body pb = mp::mplayerBody(static_cast<int>(hit.player));
    // The halves fly away from the hitting player, so hit.player must be a real player number.
    // With him on the left one half gets 384 to 589 across and the other 691 to 896, which makes
    // them drift apart.
    const int d = sign(centreX(a->body) - centreX(pb));
    const Vec2f c = creature::centreOf(a);
    const uint32_t g = kindOf(a).graphic;
    namespace debris = systems::debris;
    debris::createEnsisDebris({c.x - 8 * 256, c.y + 12 * 256},
                              {640 * d - 256 + korri::utils::randomBelow(206), -1536 + korri::utils::randomBelow(513)},
                              1, 53, g);
    debris::createEnsisDebris({c.x + 8 * 256, c.y + 6 * 256},
                              {640 * d + 51 + korri::utils::randomBelow(206), -1536 + korri::utils::randomBelow(513)},
                              0, 46, g);
    if (isRobo(a))
        doRoboEnsisDebris(c);
    else
        debris::createSliceSplat({c.x + 30 * 256 * d, c.y}, d < 0, 0, gfx::animSliceSplatEnsis);
    drune::systems::camera::shake(768, 64);
    drune::systems::camera::hitStop(8);
    drune::systems::camera::bgFlash(0x63DF, 1, 5, 8);
    drune::audio::playSound(kSfxSlash);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    EnsisData& e = dataOf(a);
    const Variant& v = waysOf(a);
    const creature::Kind& k = kindOf(a);
    e.health -= info->damage;
    // An ensis dies of a crushing hit however small its damage; the other kinds lose only the
    // damage given.
    if (v.crushKillsQuietly && info->kind == systems::actors::hkKills) e.health = 0;
    if (e.health > 0) {
        // The second test keeps a negative player number from matching when nobody rides and no
        // player made the hit.
        const bool riddenByHitter = !isAlpha(a) && mp::mplayerRiding(a) == info->player && info->player >= 0;
        creature::hurt(a, e, k, *info, riddenByHitter);
        e.sightPause = 22;
        e.turnPending = false;
        e.seen = seNothing;
        creature::offerCapture(a, e, k);
        return creature::kHitTaken;
    }
    // Must come before defeat: destroy removes an item that is still held, so a pickup not let go
    // here would be lost.
    stopHoldingPickup(a);
    const bool slash = info->kind == systems::actors::hkSlash || (v.sawSlashes && info->kind == kSawCut);
    if (slash) slashApart(a, *info);
    return creature::defeat(a, k, *info, creature::respawnDelayOf(a, k), !slash);
}

// The robot's hit: hurt like the alpha with a robot's voice; beaten, it
// blows up (a blade takes it apart at once) and its shards come quickly.
uint32_t roboHit(Actor* a, const HitInfo* info) {
    EnsisData& e = dataOf(a);
    const creature::Kind& k = kRoboEnsis;
    // Hits on the wreck count as taken but change nothing; otherwise its kill and its shards would
    // be given twice.
    if (e.state == esExploding) return creature::kHitTaken;
    e.health -= info->damage;
    if (e.health > 0) {
        actors::robots::playHurtSound();
        e.state = esHurt;
        e.timer = kHurtTime;
        creature::startHurtAnim(e, k);
        const bool riddenByHitter = mp::mplayerRiding(a) == info->player && info->player >= 0;
        const Vec2f push = creature::knockback(a, e, *info, riddenByHitter);
        e.vel.x += push.x;
        e.vel.y += push.y;
        e.sightPause = 22;
        e.turnPending = false;
        e.seen = seNothing;
        creature::offerCapture(a, e, k);
        return creature::kHitTaken;
    }
    if (info->kind <= systems::actors::hkDrill) accolades::incKillsStat(static_cast<int>(info->player));
    int64_t shardIndex = -1;
    // The spawn record is read while the actor still exists. A robot without one keeps the shard
    // index -1 and gets no respawn delay.
    if (const systems::levels::SpawnInfo* spawn = systems::spawners::spawnInfoOf(a)) {
        shardIndex = actors::shard::getShardIndex(spawn);
        creature::setRespawnDelay(a, creature::respawnDelayOf(a, k));
    }
    const Vec2f centre = creature::centreOf(a);
    actors::robots::blowUp(centre);
    // A blade gives the debris through slashApart and removes the robot at once. Otherwise the
    // wreck stays for six updates and update throws the debris, so it comes once either way.
    if (info->kind == systems::actors::hkSlash) {
        slashApart(a, *info);
        systems::actors::destroyActor(a);
    } else {
        e.state = esExploding;
        e.timer = 6;
    }
    // Uses only values copied earlier, since the blade's path has already destroyed the actor.
    actors::shard::tryDropShards(centre, *info, shardIndex, k.drop);
    return creature::kHitDefeated;
}

uint32_t capture(Actor* a) {
    stopHoldingPickup(a);
    return creature::captureNow(a, dataOf(a), kindOf(a));
}

// The small form takes its flip as its parameter.
uint32_t shrink(Actor* a) {
    stopHoldingPickup(a);
    EnsisData& e = dataOf(a);
    return creature::shrinkNow(a, e, kindOf(a), creature::flipped(e) ? 1u : 0u);
}

// Every way of leaving ends here, so an item still on its back goes too. Defeat, capture and
// shrinking let go of it beforehand to save it.
void destroy(Actor* a) {
    EnsisData& e = dataOf(a);
    creature::destroyGraphics(a, e, kindOf(a));
    creature::dropRiders(a);
    if (Actor* item = e.pickup.get()) actors::pickup::forceDestroy(item);
    e.pickup = {};
}

void draw(Actor* a) { creature::drawSprite(a, dataOf(a), kindOf(a)); }
void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kindOf(a)); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kindOf(a)); }

void getRideHitbox(Actor* a, int64_t box[5]) {
    EnsisData& e = dataOf(a);
    box[0] = px(a->body.x);
    box[2] = box[0] + a->body.w;
    // The box's top is where the rider would stand now, while the fifth value is the height noted
    // at the start of the last update.
    box[1] = px(a->body.y) + rideOffset(e, 0);
    box[3] = px(a->body.y) + a->body.h;
    box[4] = e.rideThreshold[0];
}

}  // namespace

EnsisData& dataOf(Actor* a) {
    // The robot must be asked for first: isAlpha is true for it as well and would fetch its record
    // as the wrong type.
    if (isRobo(a)) return systems::actors::dataOf<RoboEnsis>(a);
    if (isAlpha(a)) return systems::actors::dataOf<EnsisAlpha>(a);
    return systems::actors::dataOf<Ensis>(a);
}

void faceLeftAndJump(Actor* ensis) {
    EnsisData& e = dataOf(ensis);
    e.words.attr1 &= ~prop::kHFlip;
    crouch(e, 28);
}

// A crouch of one frame, so the next state step already leaps. It passes over the shared attack
// time, as faceLeftAndJump does.
void leapAtOnce(Actor* ensis) { crouch(dataOf(ensis), 1); }

bool checkSeenPlayer(Actor* ensis, bool lookLeft) { return sees(ensis, lookLeft, waysOf(ensis).seesInvisible); }

bool threatFromAbove(Actor* robot) {
    const int64_t left = px(robot->body.x), top = px(robot->body.y);
    const int64_t right = left + robot->body.w, bottom = top + robot->body.h;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (invisible(p)) continue;
        const Body b = mp::mplayerBody(p);
        const int64_t pl = px(b.x), pt = px(b.y);
        // He counts if he is falling or his top is more than 32 px above the robot's. With the
        // robot's top at 100 and its bottom at 124, his top must be above 96 and his feet below
        // 68, within 20 px of its sides.
        const bool dropping = mp::mplayerVel(p).y > 0 || pt < top - 32;
        if (dropping && pl < right + 20 && pl + b.w > left - 20 && pt < bottom - 28 && pt + b.h > top - 32) return true;
    }
    return false;
}

void doRoboEnsisDebris(Vec2f position) {
    namespace utils = korri::utils;
    // Two pieces go out to fixed sides; the two between them get a random speed, one to the left
    // and one to the right.
    systems::debris::createSmallPrisonBotDebris(position, {-512, -512});
    systems::debris::createSmallPrisonBotDebris(position, {-512 + utils::randomBelow(513), -768});
    systems::debris::createSmallPrisonBotDebris(position, {utils::randomBelow(513), -768});
    systems::debris::createSmallPrisonBotDebris(position, {512, -768});
}

int64_t getRideTop(Actor* ensis) { return px(ensis->body.y) + (isAlpha(ensis) ? kRideOffset : rideOffset(dataOf(ensis), 0)); }

bool isDocile(Actor* ensis) {
    const EnsisData& e = dataOf(ensis);
    // The same rule look uses before it searches; the two must agree.
    return waysOf(ensis).anyTemperDocile ? e.temperament != 0 : e.temperament == 1;
}

void touchAcid(Actor* ensis) {
    const HitInfo drowned = {.kind = systems::actors::hkShot, .source = nullptr, .damage = 999, .player = 0};
    // Goes through the actor's own table, so a robot blows up by its own rules. The source is
    // null, which each hit function has to cope with.
    ensis->impl->hit(ensis, &drowned);
}

void stopHoldingPickup(Actor* ensis) {
    EnsisData& e = dataOf(ensis);
    if (Actor* item = e.pickup.get()) actors::pickup::setMode(item, actors::pickup::pmDropped);
    e.pickup = {};
}

namespace {
// The ensis and the alpha differ only in their frames, species and small form.
constexpr creature::Kind ensisKind(uint16_t graphic, int8_t species, uint16_t smallGraphic,
                                   const ActorImpl* smallKind,
                                   actors::shard::DropProc drop = actors::shard::drop3Shards) {
    return {
        .graphic = graphic,
        .priority = 2,
        .spriteOffset = {-16, -19},
        .window = {-16, -13, 335, 198},
        .hurtAnims = {gfx::animEnsisHurtA, gfx::animEnsisHurtB},
        .hurtState = esHurt,
        .hurtTime = kHurtTime,
        .knockback = true,
        .species = species,
        .captureDy = -2,
        .quickRespawnOnBit16 = true,
        .drop = drop,
        .shrinking = {.bigGraphic = graphic, .smallGraphic = smallGraphic, .smallKind = smallKind},
        .shrinkDy = -2,
    };
}
}  // namespace

constexpr creature::Kind kEnsis =
    ensisKind(gfx::gfxEnsis, kSpecies, gfx::gfxMiniEnsis, &actors::miniensis::MiniEnsisImpl);
constexpr creature::Kind kEnsisAlpha =
    ensisKind(gfx::gfxEnsisAlpha, kAlphaSpecies, gfx::gfxMiniEnsisAlpha, &actors::miniensis::MiniEnsisAlphaImpl);
// No small form: it is never shrunk.
constexpr creature::Kind kRoboEnsis =
    ensisKind(gfx::gfxRoboEnsis, kRoboSpecies, 0, nullptr, actors::shard::drop3ShardsFast);

constexpr ActorImpl EnsisImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .canSpawn = canSpawnEnsis,
    .shrink = shrink,
    .capture = capture,
};

// Shares its functions with the ensis; they learn the kind by comparing a->impl with the address
// of this table, so a copy of it elsewhere would be treated as a plain ensis.
constexpr ActorImpl EnsisAlphaImpl = {
    .getName = getAlphaName,
    .create = createAlpha,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .canSpawn = creature::canSpawn,
    .shrink = shrink,
    .capture = capture,
};

// Its table fills the ride box slot that no ride check reaches (it is
// never offered to one) and has no spawn check and no shrink.
constexpr ActorImpl RoboEnsisImpl = {
    .getName = getRoboName,
    .create = createRobo,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = roboHit,
    .getRideHitbox = getRideHitbox,
    .capture = capture,
};

}  // namespace actors::ensis
