/*
 * One set of update and draw functions runs three small walkers; a constant Ways row, picked by
 * the actor's table pointer, holds what sets each kind apart. An update notes a rider, lets look
 * set the alert, probes the ground, runs the step of the current state, then applies gravity,
 * moves the body and advances the animation. Idling and walking answer the alert; a leap or a jet
 * ends back in idling, with a cool-down before the next look. Leaps start only when the kind's
 * attack clock, kept in the shared state, allows it.
 */
#include "actors/zootel/zoo_ensis.h"

#include <algorithm>

#include "actors/zootel/zootel_world.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::zoo_ensis {

// Shared by every actor of the three kinds, and registered below as this module's state.
State state;

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace mp = systems::multiplayer;
namespace world = systems::world;
namespace zoo = actors::zootel_world;
using creature::approach;
using creature::px;
using drune::types::Body;

constexpr uint16_t kSfxMount = 133;
constexpr int kReach = 3;  // cells of floor it watches on either side
// The ride box's top below the body's top while the rider is shrunk, by state.
constexpr int64_t kShrunkRiderTops[6] = {2, 2, 2, 2, 6, -3};

// What the three kinds differ in.
struct Ways {
    uint32_t flags;
    bool passiveOnlyWhenOne;  // passive: parameter bits 10-14 equal 1 (else: any set)
    bool stopsWhenCarried;    // carried, it holds still idling and stops a walk
    bool jets;                // sees a player dropping onto it and blasts up
    bool facesBySpawnPoint;   // faces the player from the spawn point (else from its moved body)
    bool keepsTurnOnLanding;
    bool gravityAlways;       // else none while carried or on the ground
    bool riddenState;         // a full-size rider holds it in state 3
    bool shrunkRiderTops;     // a shrunk rider sits at its own height by state
    // In 1/256 px per frame, up being negative: -768 is 3 px a frame. With 51 of gravity added
    // each frame, such a leap rises for 16 frames and about 24 px if nothing is in the way.
    int32_t leapVy;
    uint16_t windUpLoop;
    // A pointer to the State member holding this kind's clock; idleStep passes state.*clock to
    // startAttack, so one kind's attack does not write another's clock.
    uint64_t State::*clock;
};

constexpr Ways kEnsisWays = {.flags = kEnsisFlags, .passiveOnlyWhenOne = true, .stopsWhenCarried = true,
                             .jets = false, .facesBySpawnPoint = true, .keepsTurnOnLanding = false,
                             .gravityAlways = false, .riddenState = true, .shrunkRiderTops = true, .leapVy = -768,
                             .windUpLoop = gfx::animEnsisCrouch, .clock = &State::lastEnsisAttack};
constexpr Ways kAlphaWays = {.flags = kAlphaFlags, .passiveOnlyWhenOne = false, .stopsWhenCarried = false,
                             .jets = false, .facesBySpawnPoint = true, .keepsTurnOnLanding = false,
                             .gravityAlways = false, .riddenState = false, .shrunkRiderTops = false, .leapVy = -768,
                             .windUpLoop = gfx::animEnsisCrouch, .clock = &State::lastAlphaAttack};
constexpr Ways kRoboWays = {.flags = kRoboFlags, .passiveOnlyWhenOne = false, .stopsWhenCarried = false,
                            .jets = true, .facesBySpawnPoint = false, .keepsTurnOnLanding = true,
                            .gravityAlways = true, .riddenState = false, .shrunkRiderTops = false, .leapVy = -717,
                            .windUpLoop = gfx::animRoboEnsisBrace, .clock = &State::lastRoboAttack};

constexpr creature::Kind kShape(uint16_t graphic) {
    return {.graphic = graphic, .priority = 3, .spriteOffset = {-16, -19}, .window = {-16, -13, 335, 198}};
}
constexpr creature::Kind kZooEnsis = kShape(gfx::gfxEnsis);
constexpr creature::Kind kZooEnsisAlpha = kShape(gfx::gfxEnsisAlpha);
constexpr creature::Kind kZooRoboEnsis = kShape(gfx::gfxRoboEnsis);

// The three derived types add no fields, only the table each belongs to, so a ZooEnsisData
// reference serves all of them.
struct ZooEnsis : ZooEnsisData {
    static constexpr const ActorImpl* kind = &ZooEnsisImpl;
};
struct ZooEnsisAlpha : ZooEnsisData {
    static constexpr const ActorImpl* kind = &ZooEnsisAlphaImpl;
};
struct ZooRoboEnsis : ZooEnsisData {
    static constexpr const ActorImpl* kind = &ZooRoboEnsisImpl;
};

// Any table other than the robot's or the alpha's is read as the plain ensis; a fourth kind needs
// its own case here, in kindOf and in dataOf.
const Ways& waysOf(const Actor* a) {
    return a->impl == &ZooRoboEnsisImpl ? kRoboWays : a->impl == &ZooEnsisAlphaImpl ? kAlphaWays : kEnsisWays;
}
const creature::Kind& kindOf(const Actor* a) {
    return a->impl == &ZooRoboEnsisImpl    ? kZooRoboEnsis
           : a->impl == &ZooEnsisAlphaImpl ? kZooEnsisAlpha
                                           : kZooEnsis;
}

// The pictures face left, so an unflipped sprite looks left.
bool facingLeft(const ZooEnsisData& e) { return !creature::flipped(e); }
int32_t ahead(const ZooEnsisData& e) { return facingLeft(e) ? -1 : 1; }
void turn(ZooEnsisData& e) { e.words.attr1 ^= prop::kHFlip; }
void play(uint16_t sfx) { drune::audio::playSound(sfx, 1024, 256, 128); }

// Leaves alert and turnPending alone: a turn decided during the walk has to last until the idling
// ends.
void goIdle(ZooEnsisData& e, int64_t timer) {
    e.state = zeIdle;
    e.timer = timer;
    prop::startAnim(e.anim, gfx::animEnsisIdle);
}
// Walks last 240 to 480 frames unless a sighting, a turn or being carried cuts them short.
void walk(ZooEnsisData& e) {
    e.state = zeWalk;
    e.timer = 240 + korri::utils::randomBelow(241);
    prop::startAnim(e.anim, gfx::animEnsisWalk);
}
void jet(ZooEnsisData& e) {
    e.state = zeJet;
    e.timer = 26;
    prop::startAnim(e.anim, gfx::animRoboEnsisRocket);
    e.vel.y = -333;
}
void crouch(ZooEnsisData& e) {
    e.state = zeCrouch;
    e.timer = 10;
    prop::startAnim(e.anim, gfx::animRoboEnsisBrace);
}

// ---- looking

void look(Actor* a, ZooEnsisData& e, const Ways& w) {
    // Counts down before anything else and returns even on the step that reaches 0, so a cool-down
    // of 20 skips 20 whole looks.
    if (e.alertCooldown > 0) {
        --e.alertCooldown;
        return;
    }
    // Also drops an alert already raised, which calls off a reaction still waiting in idle or
    // walk. A wind-up goes on, as it does not read the alert.
    if (e.passive || !mp::mplayerIsAffectable(0)) {
        e.alert = zaNone;
        return;
    }
    // An alert stays until a state step clears it, so a player who slips out of view is still
    // answered, and turnPending is not rewritten on the way.
    if (e.alert != zaNone) return;
    // Tested before the two sides, so for the robot a player dropping in wins over one merely
    // seen.
    if (w.jets && playerDropping(a)) {
        e.alert = zaFromAbove;
    } else if (checkSeenPlayer(a, facingLeft(e))) {
        e.alert = zaSeen;
        e.turnPending = false;
    } else if (checkSeenPlayer(a, !facingLeft(e))) {
        // Seen behind: the turn waits until idleStep really starts the attack.
        e.alert = zaSeen;
        e.turnPending = true;
    }
}

// ---- the states

void idleStep(Actor* a, ZooEnsisData& e, const Ways& w, bool carried) {
    e.vel.x = approach(e.vel.x, 0, 25);
    // Returns before the timer is touched, so idling takes up where it left off once the script or
    // the carrying ends.
    if (systems::cutscene::scriptInProgress() || (w.stopsWhenCarried && carried)) return;
    if (e.alert == zaFromAbove) {
        crouch(e);
    } else if (e.alert == zaSeen) {
        // Cuts the rest of the wait to 10 and never lengthens it: 40 becomes 10 and reaches 0 on
        // the 11th frame, while 5 simply becomes 4.
        e.timer = std::min<int64_t>(e.timer, 11) - 1;
        if (e.timer > 0) return;
        if (zoo::startAttack(state.*w.clock)) {
            if (e.turnPending) turn(e);
            e.state = zeWindUp;
            e.timer = 28;
            prop::startAnim(e.anim, gfx::animEnsisCrouchStart);
        } else {
            // When the clock refuses, the alert is dropped but the spent timer stays, so the next
            // frame either sees the player and asks again or, seeing nobody, walks off.
            e.alert = zaNone;
        }
    } else if (--e.timer <= 0) {
        if (e.turnPending || zoo::shouldTurn_zoo(a, facingLeft(e))) turn(e);
        walk(e);
    }
}

// Answers whether a carried stop ended the walk (no gravity that frame).
bool walkStep(Actor* a, ZooEnsisData& e, const Ways& w, bool carried) {
    // Works up to half a pixel a frame (128/256) in the direction it faces.
    e.vel.x = approach(e.vel.x, ahead(e) * 128, 25);
    if (e.alert == zaFromAbove) {
        crouch(e);
    } else if (e.alert == zaSeen) {
        // A seen player ends the walk within 11 frames, and the short idle of 10 follows. From a
        // long walk the wind-up thus starts on the 21st frame at the earliest, counting the one of
        // the sighting.
        e.timer = std::min<int64_t>(e.timer, 11) - 1;
        if (e.timer <= 0) goIdle(e, 10);
    } else if (zoo::shouldTurn_zoo(a, facingLeft(e)) || (w.stopsWhenCarried && carried)) {
        // The turn is only noted here and made by idleStep, so it stands for 30 to 40 frames
        // before it walks back.
        e.turnPending = true;
        goIdle(e, 30 + korri::utils::randomBelow(11));
        return carried && w.stopsWhenCarried;
    } else if (--e.timer <= 0) {
        goIdle(e, 60 + korri::utils::randomBelow(41));
    }
    return false;
}

// Runs the 28 frames set by idleStep without checking that the player is still there; the leap
// goes the way it faces.
void windUpStep(Actor* a, ZooEnsisData& e, const Ways& w) {
    e.vel.x = approach(e.vel.x, 0, 25);
    if (prop::animId(e.anim) == gfx::animEnsisCrouchStart && prop::animFinished(e.anim))
        prop::startAnim(e.anim, w.windUpLoop);
    if (--e.timer > 0) return;
    // A last check before the leap: a robot with the player now above it blasts up instead of
    // jumping forward.
    if (w.jets && playerDropping(a)) {
        e.alert = zaNone;
        jet(e);
        return;
    }
    e.state = zeLeap;
    e.timer = 10;
    prop::startAnim(e.anim, gfx::animEnsisLeapStart);
    e.vel = {ahead(e) * 512, w.leapVy};
}

// Answers whether the leap went on.
bool leapStep(ZooEnsisData& e, const Ways& w, bool landed) {
    // Steers back to 2 px a frame for the whole leap, so one stopped by a wall moves on as soon as
    // it has risen past it.
    e.vel.x = approach(e.vel.x, ahead(e) * 512, 30);
    if (landed) {
        e.state = zeIdle;
        // The robot leaves the flag as it was, so a turn still pending is made at the end of this
        // idling unless a new sighting rewrites it.
        if (!w.keepsTurnOnLanding) e.turnPending = false;
        e.alert = zaNone;
        e.alertCooldown = 20;
        e.timer = 21;
        prop::startAnim(e.anim, gfx::animEnsisLand);
        return false;
    }
    if (prop::animId(e.anim) == gfx::animEnsisLeapStart && prop::animFinished(e.anim))
        prop::startAnim(e.anim, gfx::animEnsisLeap);
    return true;
}

// ---- riders (none in this design: zootel_world.h)

void noticeRider(Actor* a, ZooEnsisData& e, const Ways& w) {
    const int rider = creature::rider(a);
    if (rider < 0) {
        // Armed by a frame without a rider and disarmed at mounting, so the sound plays once per
        // ride.
        e.mountPending = true;
        return;
    }
    if (!e.mountPending) return;
    e.mountPending = false;
    play(kSfxMount);
    if (w.riddenState && !mp::mplayerIsDodaRovwell(rider)) {
        e.state = zeRidden;
        prop::startAnim(e.anim, gfx::animEnsisRidden);
    }
}

void riddenStep(Actor* a, ZooEnsisData& e) {
    e.vel.x = approach(e.vel.x, 0, 51);
    if (creature::ridden(a)) return;
    e.alert = zaNone;
    e.alertCooldown = 12;
    goIdle(e, 40 + korri::utils::randomBelow(41));
}

// In whole pixels. With the body's top at 100 the box starts at 106, but for a shrunk rider on a
// leaping ensis at 97, above the body. The test for states below 6 keeps zeCrouch and zeJet from
// reading past the six entries.
int64_t rideTopOf(const Actor* a, const ZooEnsisData& e, const Ways& w) {
    const int rider = creature::rider(a);
    const bool shrunk = w.shrunkRiderTops && rider >= 0 && mp::mplayerIsDodaRovwell(rider) && e.state < 6;
    return px(a->body.y) + (shrunk ? kShrunkRiderTops[e.state] : 6);
}

// ---- the slots

template <class T>
void create(Actor* a, uint32_t param) {
    ZooEnsisData& e = af::startData<T>(a);
    const Ways& w = waysOf(a);
    // Taken before the body moves 8 px left: the spawn point is the middle of the 16 px body, and
    // facesBySpawnPoint compares from there.
    const int64_t spawnX = px(a->body.x);
    a->body.x -= 8 * 256;
    a->body.y -= 11 * 256;
    a->body.w = 16;
    a->body.h = 24;
    a->flags = w.flags;
    // Bits 10 to 14 of the parameter. 0x400 gives 1 and makes any kind passive; 0x800 gives 2,
    // which makes the alpha and the robot passive but not the ensis.
    const uint32_t temper = param >> 10 & 31;
    e.passive = w.passiveOnlyWhenOne ? temper == 1 : temper != 0;
    e.state = zeWalk;
    e.timer = 60 + korri::utils::randomBelow(241);
    e.alertCooldown = 10;
    const int64_t playerX = systems::player::bodyCenter(mp::mplayerBody(0)).x;
    const bool right = (w.facesBySpawnPoint ? spawnX : px(a->body.x)) < playerX;
    creature::start(e, kindOf(a), right, gfx::animEnsisWalk);
    // Comes last because it reads the moved body and the state.
    e.rideTop = rideTopOf(a, e, w);
}

void update(Actor* a) {
    ZooEnsisData& e = dataOf(a);
    const Ways& w = waysOf(a);
    // Kept from before the move, so getRideHitbox can give both this top and the current one.
    e.rideTop = rideTopOf(a, e, w);
    const bool carried = (a->flags & af::afCarried) != 0;
    // Cleared once read, so the flag counts for one update and has to be set again for the next.
    a->flags &= ~af::afCarried;
    noticeRider(a, e, w);
    look(a, e, w);
    // Looks one pixel further than this frame's fall. While it rises the probe is skipped and
    // counts as no ground, which keeps a leap from landing on the frame after take-off.
    const uint32_t ground = e.vel.y >= 0 ? world::collideY(a->body, e.vel.y + 256) : 0;
    const bool grounded = (ground & zoo::kZooGround) != 0;
    bool gravity = true;
    switch (e.state) {
        case zeIdle:
            idleStep(a, e, w, carried);
            break;
        case zeWalk:
            gravity = !walkStep(a, e, w, carried);
            break;
        case zeRidden:
            riddenStep(a, e);
            break;
        case zeWindUp:
            windUpStep(a, e, w);
            break;
        case zeLeap:
            // The ensis and the alpha get their gravity here while the leap goes on, and the
            // shared line below is switched off so it is not added twice. The robot takes it from
            // that line.
            if (leapStep(e, w, grounded || carried) && !w.gravityAlways) {
                e.vel.y += 51;
                gravity = false;
            }
            break;
        case zeCrouch:
            e.vel.x = approach(e.vel.x, 0, 25);
            if (--e.timer <= 0) jet(e);
            break;
        case zeJet:
            e.vel.x = approach(e.vel.x, 0, 25);
            // The jets speed up as they burn: from -333 to -983 after 26 frames, nearly 4 px a
            // frame. The upward speed is kept on going idle, and gravity then wears it down.
            e.vel.y -= 25;
            gravity = false;
            if (--e.timer <= 0) {
                e.alert = zaNone;
                e.alertCooldown = 20;
                goIdle(e, 22);
            }
            break;
        default:
            break;
    }
    // The zeJet test matters on the frame where crouching or winding up has just called jet:
    // gravity is still true then and would eat into the first thrust.
    if (gravity && e.state != zeJet && (w.gravityAlways || !(carried || grounded))) e.vel.y += 51;
    const zoo::Moved met = zoo::moveWithPush(a->body, e.vel);
    if (met.x & zoo::kZooMask) e.vel.x = 0;
    // The robot is given gravity even while standing, so without this its fall speed would grow by
    // 51 each frame on the ground.
    if (met.y & zoo::kZooGround) e.vel.y = 0;
    drune::anims::update(e.anim);
}

void draw(Actor* a) { creature::drawSprite(a, dataOf(a), kindOf(a)); }
void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kindOf(a)); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kindOf(a)); }

void destroy(Actor* a) {
    creature::destroyGraphics(a, dataOf(a), kindOf(a));
    creature::dropRiders(a);
}

// Never offered to a rider (no twin is rideable); the box a rider would
// stand on, pixels: left, top, right, bottom, and the top as the last
// update began (the robot gives none).
void getRideHitbox(Actor* a, int64_t box[5]) {
    const ZooEnsisData& e = dataOf(a);
    const Ways& w = waysOf(a);
    box[0] = px(a->body.x);
    box[1] = rideTopOf(a, e, w);
    box[2] = box[0] + a->body.w;
    box[3] = px(a->body.y) + a->body.h;
    box[4] = w.jets ? 0 : e.rideTop;
}

const char* ensisName() { return "ZooEnsis"; }
const char* alphaName() { return "ZooEnsisAlpha"; }
const char* roboName() { return "ZooRoboEnsis"; }

// Only create depends on the type, because it starts the data as T; the other slots find their
// kind through the actor's table.
template <class T>
constexpr ActorImpl table(const char* (*name)(), bool (*canSpawn)(const systems::levels::SpawnInfo*)) {
    return {.getName = name, .create = create<T>, .destroy = destroy, .update = update, .draw = draw,
            .suspend = suspend, .resume = resume, .getRideHitbox = getRideHitbox, .canSpawn = canSpawn};
}

}  // namespace

// The header's extern declaration gives these constants external linkage, which a constexpr
// variable would otherwise not have.
constexpr ActorImpl ZooEnsisImpl = table<ZooEnsis>(ensisName, zoo::canSpawnSpecies<kEnsisSpecies>);
constexpr ActorImpl ZooEnsisAlphaImpl = table<ZooEnsisAlpha>(alphaName, zoo::canSpawnSpecies<kAlphaSpecies>);
constexpr ActorImpl ZooRoboEnsisImpl = table<ZooRoboEnsis>(roboName, zoo::canSpawnSpecies<kRoboSpecies>);

// Asks for the data under the same type create started it with.
ZooEnsisData& dataOf(Actor* a) {
    if (a->impl == &ZooRoboEnsisImpl) return af::dataOf<ZooRoboEnsis>(a);
    if (a->impl == &ZooEnsisAlphaImpl) return af::dataOf<ZooEnsisAlpha>(a);
    return af::dataOf<ZooEnsis>(a);
}

bool checkSeenPlayer(Actor* a, bool lookLeft) { return zoo::seesPlayer(a, lookLeft, px(a->body.y), kReach); }

// Only player 0 counts, and only while falling. For a 16 by 24 robot at (100, 100) the box spans x
// 70 to 156 and y 68 to 96, so it ends 4 px above the robot's top.
bool playerDropping(const Actor* robot) {
    if (mp::mplayerVel(0).y <= 0) return false;
    const Body p = mp::mplayerBody(0);
    const int64_t x = px(robot->body.x), y = px(robot->body.y), pl = px(p.x), pt = px(p.y);
    return x - 30 < pl + p.w && x + robot->body.w + 40 > pl && y - 32 < pt + p.h && y + robot->body.h - 28 > pt;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(576, actors_zoo_ensis, moduleInit)
WENDLE_MODULE_STATE(actors_zoo_ensis, state)

}  // namespace actors::zoo_ensis
