// Captain Mamacuda's submarine: the body, its two arenas, what it does (the
// action codes chained into attack patterns) and the companions it makes
// and moves. The ram nose rides out on a chain, rams, snaps back,
// flashes when shot and fires a volley; the tether draws the chain between
// the nose and where it left; the pilot in the cockpit is the only part the
// player's shots can hurt, and keeps what the body shows scripts (active,
// queued action, damage, hurt time). A bomb spawner, one per bomb, lights a
// shaft of light on the floor, drops a bomb down it and fades.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::mamacuda {

using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl MamacudaImpl;
extern const ActorImpl MamacudaNoseImpl;
extern const ActorImpl MamacudaTetherImpl;
extern const ActorImpl MamacudaPilotImpl;
extern const ActorImpl GoonzbombSpawnerImpl;

// ---- the arenas

struct Bounds {
    int32_t left, top, right, bottom;  // world pixels
};
// Style 0 the warehouse, 1 the treasure room.
inline constexpr Bounds bounds[2] = {{820, 860, 1084, 976}, {640, 992, 912, 1104}};

struct State {
    uint8_t mamacudaCombatStyle = 0;
    bool operator==(const State&) const = default;
};
extern State state;

int32_t getArenaLeft(uint8_t style);
int32_t getArenaTop(uint8_t style);
int32_t getArenaRight(uint8_t style);
int32_t getArenaBottom(uint8_t style);
Vec2i getArenaCenter(uint8_t style);
// The player's centre x kept 20 pixels inside the current arena, 24.8.
int32_t homingAimX();

// A bomb spawner over x (24.8) at the arena's top; nothing unless two
// actor slots are free (the spawner and its beam).
void spawnStaticBomb(int32_t x, bool flame, uint32_t passThrough);
// A spawner that follows the player for its first 30 frames.
void spawnHomingBomb(bool flame, uint32_t passThrough);
void spawnDirectBomb(Vec2f position, Vec2f velocity, bool flame, uint32_t passThrough);
void setPos(Actor* actor, Vec2f position);


// ---- the body

// 0 driven by scripts, 1 fighting, 2 hurt, 3 beaten.
enum BossState : uint8_t {
    bsScripted = 0,
    bsFighting = 1,
    bsHurt = 2,
    bsDefeated = 3,
};

// Bits of the body's flags.
inline constexpr uint8_t kRamming = 1;        // animations run at double speed
inline constexpr uint8_t kNoCollisions = 2;   // moves ignore the world
inline constexpr uint8_t kGoonSide = 4;       // side of the next walking-bomb goon
inline constexpr uint8_t kHalfHealthRun = 8;  // the treasure room's half-health pattern has run

struct Mamacuda {
    static constexpr const ActorImpl* kind = &MamacudaImpl;

    int32_t vx = 0, vy = 0;
    prop::SpriteWords words{};      // the hull; h-flip: facing left
    prop::SpriteWords noseWords{};  // the nose drawn as part of the hull
    drune::anims::AnimState anim{};
    ActorRef pilot, nose;
    int32_t targetX = 0, targetY = 0;  // where the centre goes, 24.8
    uint8_t state = bsScripted;
    uint8_t previousState = bsScripted;
    uint8_t pattern = 0;
    uint8_t action = 0;
    uint8_t flags = 0;
    int8_t step = 0;          // index of the action within the pattern
    int16_t actionTimer = 0;
    int8_t bubbleTimer = 0;
    int8_t count = 0;         // bombs or chase rounds left
    int16_t health = 0;
    bool held = false;        // tiles and palette
    bool endScriptStarted = false;
    bool missingPartLogged = false;
};

Mamacuda& bossOf(Actor* boss);

// Hit points at the start of a fight in a combat style (difficulty, the
// pickup of kind 5 in the warehouse).
int16_t MamacudaHealth(int8_t style);
// Frames from the fire warnings to the flame bomb.
int16_t napalmWarningTime();
// True while a submarine fights or is hurt (the levels' song and guards).
bool inMamacudaFight();

// Script operations.
void setActive(Actor* boss, bool active);  // the pilot can be hurt
bool facingLeftBoss(Actor* boss);
void setHflip(Actor* boss, bool left);     // body and nose
void moveTo(Actor* boss, Vec2f point);     // the centre goes there (action 1)
void disableCollisions(Actor* boss);
void enableCollisions(Actor* boss);
void setQueuedAction(Actor* boss, uint8_t action);
bool idleActionComplete(Actor* boss);
void setBossState(Actor* boss, uint8_t state);
// With collisions on, the world's move and whether a solid cell was met;
// without, a plain add and false.
bool doMoveX(Actor* boss, int32_t amount);
bool doMoveY(Actor* boss, int32_t amount);
void createMamacudaDust(Actor* boss, int64_t kind);
Vec2f drawTopLeft(Actor* boss);                 // 24.8
Vec2i offsetNoseActor(Actor* boss);             // pixels from the draw corner
Vec2i offsetNose(Actor* boss, Vec2i point);     // pixels
Vec2f offsetBubbleEmit(Actor* boss);            // 24.8 from the draw corner

// ---- what the body does

inline constexpr int kPatternCount = 17;
struct AttackPattern {
    uint8_t length;
    uint8_t codes[18];
};
extern const AttackPattern AttackPatterns[kPatternCount];
extern const int16_t StoredDamageThreshold[2];

// Starts an action code and follows the chain of codes that take no time.
void runAction(Actor* boss, uint8_t action);
void setPattern(Actor* boss, uint8_t pattern);
void chooseNextPattern(Actor* boss);
// Steers the velocity towards a target (24.8) with a gain and a damping (of 256).
void guideTowards(Actor* boss, Vec2f target, int32_t gain, int32_t damping);
void turn(Actor* boss);
// Test tooling: told of each code as it starts, the ones that take no time
// among them (nil: nobody listens).
inline void (*actionObserver)(Actor* boss, uint8_t code) = nullptr;

// ---- the nose

enum NoseState : uint8_t {
    nsAttached = 0,   // part of the body's picture
    nsExtend = 1,
    nsExposed = 2,
    nsRamOut = 3,
    nsSnapBack = 4,
    nsRestOut = 5,
    nsPullHome = 6,
    nsClose = 7,
    nsCharge = 8,
    nsFire = 9,
    nsRecoil = 10,
    nsShaking = 11,
    nsReturn = 12,
};

inline constexpr int16_t kArmour = 18;

struct MamacudaNose {
    static constexpr const ActorImpl* kind = &MamacudaNoseImpl;

    int32_t vx = 0, vy = 0;
    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    ActorRef tether;
    int32_t homeX = 0, homeY = 0;  // 24.8
    int32_t shakeAmount = 0, shakeDecay = 0;
    int8_t shakeX = 0, shakeY = 0;  // this frame's wobble, pixels
    int16_t armour = 0;
    int16_t stateTimer = 0;
    int16_t shotsLeft = 0;
    uint8_t state = nsAttached;
    uint8_t previousState = nsAttached;
    bool done = false;       // the state's work is finished
    bool dangerous = false;  // pushes or hurts the player on contact
    drune::systems::rumbler::Rumble* rumble = nullptr;
    bool held = false;       // tiles and palette
};

MamacudaNose& noseOf(Actor* nose);
// The nose's state, or the body's (setBossState) when given the body.
void setState(Actor* a, uint8_t state);
// The h-flip of the nose, or of the body when given the body.
bool facingLeft(Actor* a);
void shake(Actor* nose, int32_t amount, int32_t decay);

struct MamacudaTether {
    static constexpr const ActorImpl* kind = &MamacudaTetherImpl;

    uint64_t frame = 0;  // 0 plain, 1 and 2 the flashes
    bool visible = false;
    bool facingLeft = false;
    bool noseGone = false;
    prop::SpriteWords words{};
    Vec2f position{};  // the nose's
    Vec2f home{};      // the nose's home
    int32_t startX = 0, startY = 0;  // world pixels
    bool held = false;
};

MamacudaTether& tetherOf(Actor* tether);
// The chain's links: one per 16 pixels between the nose and its home, and one more.
int64_t tetherSegments(Actor* tether);

// ---- the pilot

struct MamacudaPilot {
    static constexpr const ActorImpl* kind = &MamacudaPilotImpl;

    prop::SpriteWords words{};
    drune::anims::AnimState anim{};  // set and advanced by the body
    bool hit = false;                // a hit arrived since the body last looked
    bool active = false;             // the pilot can be hit
    int64_t lastDamage = 0;
    int64_t storedDamage = 0;
    int64_t hurtTimer = 0;
    uint8_t savedTurnFrame = 0;
    uint8_t queuedAction = 0;
    drune::systems::rumbler::Rumble* rumble = nullptr;
    bool held = false;
};

MamacudaPilot& pilotOf(Actor* pilot);
// The pilot's picture of its current frame into its tiles (the body's draw does it).
void fillPilotTiles(Actor* pilot);

// ---- the bomb spawner

enum SpawnerStage : uint8_t {
    ssAim = 0,    // the beam follows the player
    ssLight = 1,  // the beam widens; the bomb drops when it is full
    ssHold = 2,
    ssFade = 3,
};

struct GoonzbombSpawner {
    static constexpr const ActorImpl* kind = &GoonzbombSpawnerImpl;

    ActorRef beam;
    int64_t timer = 0;
    uint8_t stage = ssAim;
    uint32_t bombParam = 0;
};

GoonzbombSpawner& spawnerOf(Actor* spawner);

void moduleInit();

}  // namespace actors::mamacuda
