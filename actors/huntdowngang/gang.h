// The bounty-hunter gang on the rising lift: three members, VuviRevur (axe),
// Rarevu (boomerang) and Riveze (knives), who share one design: a body with
// gravity, a ready state that picks the next move, runs steered by the hunt
// marker cells, an aimed throw, a short hurt state, a dying fall and
// teleporting in and out. The fight's coordinator, an engine system opened
// by the lift level's show, decides who is in the arena: it sends the lift
// up from stop to stop, brings a robot at each stop, rotates the members in
// and out while the lift rides, heals the survivors after the mid-fight
// script, starts the scripts when members fall, keeps the player on the lift
// and bounds the camera around it.
//
// Scripts put the members into their puppet idle and teleport them
// directly; the start script assigns the lift and the members and starts
// the fight.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::huntdowngang {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl VuviRevurImpl;
extern const ActorImpl RarevuImpl;
extern const ActorImpl RivezeImpl;

// The states every member shares; the others are each kind's own.
enum SharedState : uint8_t {
    gsPuppet = 0,  // scripted idle
    gsOut = 1,     // teleported away: hidden, cannot be hit
    gsReady = 2,   // picks the next move
};
enum VuviRevurState : uint8_t {
    vsRunToTarget = 3,
    vsMarkerRun = 4,
    vsWindUp = 5,
    vsThrow = 6,
    vsFollowThrough = 7,
    vsRecover = 8,
    vsHurt = 9,
    vsDying = 10,
};
enum RarevuState : uint8_t {
    rsApproach = 3,
    rsMarkerRun = 4,
    rsAim = 5,
    rsBoomerangOut = 6,
    rsCatch = 7,
    rsHurt = 8,
    rsDying = 9,
};
enum RivezeState : uint8_t {
    zsMarkerRun = 3,
    zsAim = 4,
    zsThrow = 5,
    zsHurt = 6,
    zsDying = 7,
};

inline constexpr uint8_t kNoBar = 255;
inline constexpr int kMembers = 3;

// The fight's counters, shared by the members and the coordinator.
struct Counters {
    int16_t combatCooldownTimer = 0;  // frames before the next member may come in
    int16_t combatRotationTimer = 0;  // frames a member may keep fighting while all three live
    int16_t visibleCount = 0;         // recounted by every coordinator update
    uint8_t currentAliveCount = 0;
    uint8_t lastStopAliveCount = 0;   // the alive count the last stop saw
    uint8_t vuviRevurBarIndex = 0;    // bars of the boss health bar; kNoBar: none
    uint8_t rarevuBarIndex = 2;
    uint8_t rivezeBarIndex = 1;
    bool operator==(const Counters&) const = default;
};

// The fight the coordinator runs, while it is open.
struct Fight {
    bool playerClamping = false;  // the player's body kept within 352..672 px
    bool paused = true;           // puppet mode: no fight logic
    bool enraged = false;         // one member left at difficulty 1 or 2
    int64_t phase = 0;            // the lift stop, 0..5
    int32_t cameraMargin = 0;     // 24.8: room above and below the lift's band
    int32_t cameraMarginTarget = 0;
    int32_t cameraMarginSpeed = 0;
    int32_t lastFocusY = 0;  // the camera's primary focus y at the previous pre-update
    ActorRef lift;
    ActorRef vuviRevur, rarevu, riveze;
    ActorRef lastTeleported;
    bool robotsPending = false;  // robots of this stop still to come
    Vec2f customFocusTarget{};
    int16_t scanBotsToSpawn = 0;
    int16_t maintenanceBotsToSpawn = 0;
    int16_t spawnCountdown = 0;
    int16_t phaseTimer = 0;
    uint16_t liftHold = 0;  // frames the lift waits after a member fell during a ride
    uint16_t healTicks = 0;
    uint16_t healCountdown = 0;
    int64_t robotCount = 0;
    int32_t robotMeanX = 0;     // 24.8
    bool middlePending = false;  // a script waits for the one in progress to end
    bool endPending = false;
    bool operator==(const Fight&) const = default;
};

struct State {
    Counters counters = {};
    drune::systems::System* huntdownGangBossCoordinator = nullptr;
    Fight fight = {};
    bool operator==(const State&) const = default;
};
extern State state;

// ---- the members

// Maximum health by difficulty (66, 96, 96; a difficulty outside 0..2 reads
// the nearest); the bar shows (health + 5) / 6 units.
int16_t huntdownActorMaxHealth();
// Enters a state (the kind's table).
void setState(Actor* member, uint8_t state);
// Enters the state at `position` (the body's top-left, 24.8), facing the
// player, with the flash, dust, shake and sound of a teleport.
void teleportIn(Actor* member, Vec2f position, uint8_t state);
// Out, with the flash, dust, shake and sound.
void teleportOut(Actor* member);
// Only for a member that is out: teleportIn in the ready state, facing right
// or left as asked.
void tryTeleportIn(Actor* member, Vec2f position, bool faceRight);
void setHflip(Actor* member, bool flipped);
// 1 go left, 2 go right, 3 stop, 0 nothing, for a member facing left or right.
uint8_t checkIndicator(Actor* member, bool facingLeft);
// VuviRevur, on the ground: a shot flies at her within 128 px ahead.
bool checkAheadForBullets(Actor* vuviRevur);
// VuviRevur: back to the state a hurt interrupted.
void restoreState(Actor* vuviRevur);
// The hit-stop, shake and flash of a killing blow.
void deathHitFreeze();
void turn(Actor* member);
void jump(Actor* vuviRevur);
void backupState(Actor* vuviRevur);
void refreshCombatCooldown(bool fast);
bool damageExceedsThreshold(int16_t damage);
void flashBackground();
// The camera's weight on an actor during the fight, 0..256.
int32_t getCameraInfluence(Actor* actor);
bool isMember(const Actor* actor);

// What tests read of a member.
struct View {
    uint8_t state;
    uint8_t savedState;
    bool onGround;
    bool entered;
    bool damageExceeded;
    uint8_t marker;
    int16_t health;
    int16_t damageTaken;
    int16_t stateTimer;
    int16_t hurtTimer;
    int16_t volleys;  // Riveze
    int32_t velX, velY;
    bool flipped;
    bool hidden;
    uint16_t anim;
    uint16_t frame;      // the picture shown
    int32_t runTargetX;  // VuviRevur, 24.8
    Actor* boomerang;    // Rarevu's in flight
};
View view(Actor* member);
void setHealth(Actor* member, int16_t health);

// VuviRevur's face sprite over her mirrored picture, by picture number
// (dx, dy in pixels from the body sprite's top-left; (-1, -1): none).
extern const int8_t faceOffsets[52][2];

// ---- the coordinator

void openHuntdownGangBossCoordinator();
void assignActors(Actor* lift, Actor* vuviRevur, Actor* rarevu, Actor* riveze);
bool huntdownFightStarted();
void puppetMode();
void setPlayerClamping(bool on);
void startFight();
void pauseFight();
void resumeFight();
void endFight();
void killAllRobots();
void setPhase(int64_t phase);
void nextPhase();
void huntdownCameraShenanigans();
// Where a member may come in beside the lift: the left column of the first
// two free columns in the three rows over it, scanning from the left or the
// right; kNoSafePlace when there are none.
Vec2f findGoodSpawnPoint(bool fromRight);
bool teleportInNextMember();
inline constexpr Vec2f kNoSafePlace = {-999 * 256, -999 * 256};

// The lift stops: lift target (24.8 y of its top), the robots and where the
// scan bots come in.
struct PhaseRow {
    int32_t liftTarget;
    int64_t scanBots;
    int64_t spawnPointCount;
    Vec2f spawnPoints[2];
    int64_t maintenanceBots;
};
inline constexpr int kPhases = 6;
extern const PhaseRow Phases[kPhases];

void moduleInit();

}  // namespace actors::huntdowngang

void openHuntdownGangBossCoordinator();
