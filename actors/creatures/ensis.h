// The ensis: the commonest creature, a hopper that wanders the ground,
// watches a few cells of floor ahead of it and behind it, and leaps at a
// player it sees (or, carrying a pickup on its back, turns and leaps away).
// A full-size player can stand on it and stop it; a shrunk one rides it
// about. It dies in liquid, falls in two halves to a blade, can be captured
// when weak (species 0) and shrinks into the mini ensis.
//
// The ensis alpha is the same animal, tougher and meaner: 30 health, its own
// colours, never a pickup, nobody stands on it, it sees a cloaked player and
// its sight, spacing and contact differ in small ways (`Variant`). Each kind
// keeps its own last attack time, so alphas and ensis keep their spacing
// apart.
//
// The robot ensis is the alpha built of steel for the prison: it sees a
// player dropping onto it from above, braces on its thruster and rockets
// straight up at him; it blows up when beaten (a blade takes it apart at
// once), nobody rides or shrinks it, and its shards come quickly.
//
// The egg (actors/creatures/ensisegg.cpp) lies about, wobbles and hatches an
// ensis when a player comes near while few ensis are about.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::ensis {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl EnsisImpl;
extern const ActorImpl EnsisAlphaImpl;
extern const ActorImpl EnsisEggImpl;
extern const ActorImpl RoboEnsisImpl;
extern const creature::Kind kEnsis;
extern const creature::Kind kEnsisAlpha;
extern const creature::Kind kRoboEnsis;

enum EnsisState : uint8_t {
    esIdle = 0,
    esWalk = 1,
    esHurt = 2,
    esRidden = 3,
    esCrouch = 4,
    esLeap = 5,
    esExploding = 6,  // the robot's: blown up, gone in a few frames
    esBrace = 7,      // the robot's: its thruster lit under it
    esRocket = 8,     // the robot's: rocketing straight up
};

// What an ensis has seen.
enum Seen : uint8_t {
    seNothing = 0,
    seAhead = 1,      // a player ahead or behind it
    seFromAbove = 2,  // the robot's: a player coming down on it
};

inline constexpr int64_t kHealth = 18;
inline constexpr int64_t kAlphaHealth = 30;
inline constexpr int kSpecies = 0;
inline constexpr int kAlphaSpecies = 3;
inline constexpr uint32_t kFlags = 0x344A74;
inline constexpr uint32_t kAlphaFlags = 0x344A34;  // never offered to the ride check
inline constexpr int kRoboSpecies = 13;
inline constexpr uint32_t kRoboFlags = 0x140A34;  // never ridden, never shrunk
// How far below the body's top a shrunk rider sits, by state; the carried
// pickup bobs with it.
inline constexpr int64_t kRiderTops[8] = {2, 2, 2, 2, 6, -3, 0, 0};
inline constexpr int64_t kRideOffset = 6;

// What the alpha changes of the ensis.
struct Variant {
    int64_t health;
    uint32_t flags;
    bool carriesPickups;     // spawnParam bits 2-9
    bool canHoldStill;       // spawnParam bit 15
    bool anyTemperDocile;    // docile: any of bits 10-14 (else exactly 1)
    bool seesInvisible;
    bool wallCheckOnSpawn;   // no spawn over a solid cell
    int32_t idleTurnSpread, idleRestSpread;  // random spreads of the walk's pauses
    bool keepsTurnOnLanding;
    bool bodyContactBox;     // contact with the body itself, 9 px of overlap at the top
    bool liquidEveryFrame;   // tested 1 px below, rising or falling
    bool crushKillsQuietly;  // a crush counts no kill
    bool sawSlashes;         // a saw cut is a slash
    int64_t* lastAttack;     // the kind's shared attack time
};

// The fields after the common creature record.
struct EnsisData : creature::Creature {
    int64_t sightPause = 10;
    int64_t contactCooldown = 0;
    uint8_t temperament = 0;
    bool turnPending = false;
    uint8_t seen = seNothing;
    bool notRidden = false;
    bool holdStill = false;
    int64_t rideThreshold[2] = {};
    ActorRef pickup;
};

struct Ensis : EnsisData {
    static constexpr const ActorImpl* kind = &EnsisImpl;
    static constexpr const creature::Kind* shape = &kEnsis;
};
struct EnsisAlpha : EnsisData {
    static constexpr const ActorImpl* kind = &EnsisAlphaImpl;
    static constexpr const creature::Kind* shape = &kEnsisAlpha;
};
struct RoboEnsis : EnsisData {
    static constexpr const ActorImpl* kind = &RoboEnsisImpl;
    static constexpr const creature::Kind* shape = &kRoboEnsis;
};

// The record of any of the three kinds.
EnsisData& dataOf(Actor* a);

// Faces left and crouches: it leaps left 28 frames later (the worm's
// cutscene).
void faceLeftAndJump(Actor* ensis);
// A player shows in the floor window to the left (or right): see the .cpp.
bool checkSeenPlayer(Actor* ensis, bool lookLeft);
// The ride box's top, pixels.
int64_t getRideTop(Actor* ensis);
bool isDocile(Actor* ensis);
// Killed by liquid: a shot of 999 from player 0.
void touchAcid(Actor* ensis);
// The pickup on its back falls off and is forgotten.
void stopHoldingPickup(Actor* ensis);
// Crouched, it leaps on its next update (a hatchling).
void leapAtOnce(Actor* ensis);

// The robot: a player is dropping onto it (falling, or still high above
// it) in the zone over its top, and not invisible.
bool threatFromAbove(Actor* robot);
// Four small robot pieces flying from a point (24.8).
void doRoboEnsisDebris(drune::types::Vec2f position);

// The last attack time of the ensis (all ensis share it), of the alphas and
// of the robots.
extern int64_t lastEnsisAttackTime;
extern int64_t lastAlphaAttackTime;
extern int64_t lastRoboEnsisAttackTime;

// ---- the egg

enum EggState : uint8_t {
    egResting = 0,
    egHurt = 1,
    egWaking = 2,
    egHatching = 3,
    egEmpty = 4,
};

struct EnsisEgg {
    static constexpr const ActorImpl* kind = &EnsisEggImpl;
    prop::SpriteWords egg{};
    prop::SpriteWords top{};
    drune::anims::AnimState anim{};
    int64_t timer = 0;
    int64_t hurtTimer = 20;
    int64_t health = 18;
    bool upload = true;
    uint8_t state = egResting;
    ActorRef hatched;
};

void setState(Actor* egg, uint8_t state);
void attemptToWakeUp(Actor* egg);
// The ensis inside comes out at the egg's top with this velocity and takes
// the egg's spawner record (which then stays spent for this visit).
Actor* spawnEnsis(Actor* egg, drune::types::Vec2f velocity);
void diebythesword(Actor* egg);
void die(Actor* egg);

}  // namespace actors::ensis
