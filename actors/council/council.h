// The council fight, fought in free fall down an endless shaft.
//
// Core fragments ("FallingFragment") drift up past the falling player: taken,
// they give shards, and every tenth charges the player's hyper beam, shown by
// the charge effect ("ChargedEffect") on the player. Three council members
// ("CouncilMember"), each a head with a trailing body, are moved through
// their actions by the fight's coordinator: they enter, wind up and dash
// across the shaft, clash and fall stunned, orbit the player, gather
// fragments to charge and fire their own beam, and leave. Only the hyper
// beam hurts a member that is not stunned; a stunned one takes any shot.
//
// The coordinator, the engine system `councilBossFightSys` that the fight
// level opens, keeps members and fragments in place as the camera falls,
// picks the next attack by how many members live, rains fragments, drives
// the orbit, steers the camera toward a hurt member through the camera
// pre-update hook, and starts the closing script once every member is dead.
#pragma once

#include <cstdint>

#include "actors/councilfigure.h"
#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/dazefx.h"
#include "systems/hitinfo.h"

namespace actors::council {

using drune::anims::AnimState;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl FallingFragmentImpl;
extern const ActorImpl ChargedEffectImpl;
extern const ActorImpl CouncilMemberImpl;

inline constexpr int kMembers = 3;

// ---- fragments and the charge effect

inline constexpr int64_t kFragmentShards = 357;
inline constexpr int16_t kFragmentsPerCharge = 10;
inline constexpr int16_t kRainLimit = 19;  // no rain while more fragments live

struct FallingFragment {
    static constexpr const ActorImpl* kind = &FallingFragmentImpl;
    Vec2f vel{};                 // 24.8 per frame, set by the creator
    int64_t frameTimer = 4;      // frames to the next sparkle frame
    int64_t frame = 0;           // 0..15
    prop::SpriteWords words{};
    int64_t shardValue = kFragmentShards;
    int32_t pullX = 0, pullY = 0;  // extra velocity toward the player
    bool held = false;             // tile and palette
};

struct ChargedEffect {
    static constexpr const ActorImpl* kind = &ChargedEffectImpl;
    prop::SpriteWords words{};
    AnimState anim{};
    ActorRef owner;  // the member it sits on; none: the player
    bool held = false;
};

// A fragment centred on `centre` (24.8) with a velocity; nil when the pool is full.
Actor* createFragment(Vec2f centre, Vec2f vel);
// A member takes a fragment: gone, a sparkle and a shard sound; the player gets nothing.
void collectByCouncil(Actor* fragment);
// The effect onto its owner's chest, by the owner's effective facing.
void positionOnCouncil(Actor* effect);
// A charge effect owned by `owner` (none: on the player); nil when the pool is full.
Actor* createChargedEffect(Vec2f centre, Actor* owner);

// ---- members

enum Action : uint8_t {
    caHidden = 0,
    caIdle = 1,
    caOrbit = 2,
    caApproach = 3,
    caEnter = 4,
    caWindUp = 5,
    caDash = 6,
    caLeave = 7,
    caStunned = 8,
    caDying = 9,
    caFlyIn = 10,
    caGather = 11,
    caAim = 12,
    caFire = 13,
    caRecover = 14,
};

enum MemberFlags : uint8_t {
    mfEntered = 1,
    mfOrbiting = 2,
    mfCharged = 4,
};

struct CouncilMember {
    static constexpr const ActorImpl* kind = &CouncilMemberImpl;
    Vec2f vel{};
    councilfigure::Figure figure{};
    int32_t health = 0;
    int32_t timer = 0;  // frames, per action
    AnimState anim{};
    Vec2f target{};           // orbit place or exit point, the centre's
    uint16_t turnFollowUp = 0;  // animation started when a turn ends
    ActorRef beam;            // its own hyper beam while it fires
    int8_t hurtFlash = 0;
    int8_t count = 0;         // fragments gathered, then shots left
    int16_t cameraWeight = 0;
    uint8_t contactCooldown = 0;
    uint8_t action = caIdle;
    uint8_t flags = 0;        // MemberFlags
    uint8_t index = 0;        // 0..2
    uint8_t beamHitCooldown = 0;
    int rumble = -1;          // rumble slot of the default players
};

// Health at the start: 84, 54 on difficulty 0; 6 with quick boss fights.
int32_t councilMemberHealthMax();
void setAction(Actor* member, uint8_t action);
// The three members (parameters 0, 4, 8) 400 px below the player, hidden,
// appended to the coordinator's list.
void spawnCouncilMembers();
void doTurn(Actor* member, uint16_t followUp);
// The body placed with its centre at the point (24.8); spring and velocity 0.
void setCenter(Actor* member, Vec2f centre);
Vec2f getBeamPos(Actor* member);
void positionDaze(Actor* member);
void vibrate(Actor* member);
void approachLinear(Actor* member, Vec2f target, int32_t step);
void guideTowards(Actor* member, Vec2f target, int32_t gain, int32_t damping);
bool isDead(Actor* member);
void setHflip(Actor* member, bool flipped);
// The facing the player sees: the turn's first two frames face the other way.
bool facingLeft(Actor* member);
bool facingRight(Actor* member);
Vec2f centreOf(const Actor* a);
CouncilMember& memberOf(Actor* member);

// ---- the coordinator

struct CouncilBossFightSys : drune::systems::System {
    int64_t landingTimer;
    int64_t victoryTimer;
    uint8_t state;
    int64_t cycle;
    int64_t stateTimer;
    uint8_t queuedState;
    int64_t rainMode;
    int64_t rainOffset;  // pixels from x 256
    int64_t rainSpread;  // pixels
    int32_t focusVelX;
    int32_t cameraY, prevCameraY;  // 24.8
    int32_t orbitScale;            // 4096 = 1
    int32_t orbitRadius, orbitTargetRadius, orbitRadiusVel;  // 24.8
    int64_t orbitAngle;  // 0x10000 a turn
    int64_t orbitSpeed;
    uint8_t orbitPhase;
    int64_t memberCount;  // the members are State::members
    int64_t chosen;  // -1: none
    uint8_t side;
    int32_t baseFocusX, baseFocusY;  // 24.8
    int32_t baseMixX, baseMixY;      // 0..256
    int64_t fragmentCounter;
    bool fadeOutPending;  // the closing script waits for a running one to end
};

enum FightState : uint8_t {
    fsPause = 1,
    fsRain = 2,
    fsBeam = 3,
    fsEnter = 4,
    fsOrbit = 5,
    fsDoubleDash = 6,
    fsSingleDash = 7,
};

void setState(int32_t state);
void nextState();
void queueState(uint8_t state);
bool allCouncilMembersEntered();
bool anyCouncilMembersStealingCamera();
int64_t countLivingCouncilMembers();
void updateOrbitPositions();
// The camera's vertical move of this frame (24.8); 0 while the fight is closed.
int32_t getCamDiffY();
void councilCameraShenanigans();
void opened();
void closed();

// ---- module state

struct State {
    int16_t collectedFragments = 0;  // toward the next charge, 0..10
    int16_t spawnedFragments = 0;    // alive
    systems::dazefx::DazeStar* dazes[kMembers] = {};
    Vec2f prevCenters[kMembers] = {};  // each member's centre before its last move
    int32_t verticalOffsets[kMembers] = {};  // the bob spring, 24.8 x 16
    int32_t verticalVels[kMembers] = {};
    CouncilBossFightSys* councilBossFightSys = nullptr;
    ActorRef members[kMembers] = {};  // the fight's members, in creation order
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& collectedFragments = state.collectedFragments;
inline constexpr auto& spawnedFragments = state.spawnedFragments;
inline constexpr auto& councilBossFightSys = state.councilBossFightSys;

void moduleInit();

}  // namespace actors::council

void openCouncilBossFightSys();
