// The single player: one system (order 120) and one set of module state that
// the rest of the game reads and writes. A level's show opens it
// (openPlayerSys); it places itself by the spawn request, and from then on
// its update runs the platforming each frame (probes, modes, physics, moves
// through the collision map, animation, camera focus) and its draw writes
// the sprite in the vertical blank.
//
// Units: positions and speeds are 24.8 (pixel * 256) unless named pixels;
// timers count frames. Facing right is hflip false.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"

namespace systems::multiplayer {
struct PlayerFields;
}

namespace systems::player {

using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;

enum PlayerMode : uint8_t {
    pmNormal = 0,
    pmFloating = 1,
    pmDead = 2,
    pmTeleporting = 3,
    pmSlashWindUp = 4,
    pmSlashing = 5,
    pmDrilling = 6,
    pmHeld = 7,
    pmLaunched = 8,
    pmEnteringCrate = 9,
    pmInCrate = 10,
    pmRidingLeaf = 11,
    pmRolling = 12,
    pmInGeyser = 13,
    pmSubmerged = 14,
    pmEnteringDoor = 15,
    pmPatPat = 16,
};

enum PlayerFlags : uint8_t {
    pfHidden = 1,               // sprite and shield not drawn; hazards that test it ignore the player
    pfBehindForeground = 2,     // inside a cell of kind 123 or 124 this frame
    pfWasBehindForeground = 4,  // the bit above, one frame ago
    pfNoGrowBack = 8,           // inside a cell of kind 122 or 124 this frame
    pfFreeFall = 16,            // steerable fall through a level section
    pfFanPushed = 32,           // pushed by a fan this frame
};

// Ability sets.
enum PlayerState : uint8_t {
    psAll = 0,
    psNoGun = 1,
    psNoJet = 2,
    psNoShield = 3,
    psNoJetOrShield = 4,
};

enum SpawnMode : uint8_t {
    smLevelStart = 0,
    smScripted = 1,
    smAltar = 2,
    smSavePoint = 3,
};

// Animation sets: the same animation kind drawn with jet and gun, without
// the jet, without the gun.
enum AnimSet : uint8_t { asFull = 0, asNoJet = 1, asNoGun = 2 };
inline constexpr int kAnimSets = 3;
inline constexpr int kAnimKinds = 49;

// Animation kinds (rows of animTable).
enum AnimKind : uint8_t {
    akStand = 0,
    akRun = 1,
    akLand = 2,
    akRise = 3,
    akRiseHold = 4,
    akFall = 5,
    akFallLoop = 6,
    akSlash1 = 7,
    akSlash2 = 8,
    akSlashEnd = 9,
    akAimUp = 10,
    akAimDown = 11,
    akTeeterFront = 12,
    akTeeterBehind = 13,
    akLandTeeterFront = 14,
    akLandTeeterBehind = 15,
    akTurn = 16,
    akHeld = 17,
    akEnterDoor = 19,
    akEnterCrate = 20,
    akRunAimDiagUp = 21,
    akRunAimDiagDown = 22,
    akAirUpRise = 23,       // 23-26: rise, rise hold, fall, fall loop aiming up
    akAirDownRise = 27,     // 27-30 aiming down
    akAirDiagDownRise = 31, // 31-34 aiming diagonally down
    akAirDiagUpRise = 35,   // 35-38 aiming diagonally up
    akTumble = 39,
    akLying = 40,
    akStandDiagUp = 41,
    akStandDiagDown = 42,
    akFlattened = 43,
    akDissolving = 44,
    akSinking = 45,
    akCurled = 46,
    akThrownBack = 47,
    akPatPat = 48,
};

// Animation ids of zudoAnimData by set and kind.
extern const uint16_t animTable[kAnimSets][kAnimKinds];

inline constexpr int32_t kBodyWidth = 14;
inline constexpr int32_t kBodyHeight = 27;
inline constexpr uint8_t kSystemOrder = 120;
inline constexpr int kSpriteTiles = 16;

// The player's module state: the fields the other parts of the game read and
// write, with their values at module start.
struct State {
    drune::systems::System* playerSys = nullptr;

    // Body and motion.
    Body body = {0, 0, kBodyWidth, kBodyHeight};
    Vec2i center = {};        // centre of body, pixels
    Vec2f oldPos = {};        // body position after the previous frame's ride check
    Vec2f vel = {};           // own velocity
    Vec2f knockbackVel = {};  // hits, spikes, conveyors, pushes; decays each frame
    int32_t recoil = 0;       // x only, from firing the charge shot
    PlayerMode mode = pmNormal;
    uint8_t flags = 0;  // PlayerFlags
    bool onFloor = false;
    bool wasOnFloor = false;
    bool wasOnFloor2 = false;
    bool canJump = true;
    bool maxHeightJumpForced = false;  // this rise may not be cut short by releasing Jump
    actors::ActorRef ride = {};
    int64_t rideHitbox[5] = {};  // x0, y0, x1, y1, landing line (pixels)
    actors::ActorRef interactor = {};
    bool hflip = false;       // facing left
    bool drawnHflip = false;  // facing of this frame's weapon
    uint8_t aim = 0;          // 0 forward, 1 up, 2 down, 3 diagonally up, 4 diagonally down

    // Animation and sprite.
    uint8_t animSet = asFull;
    uint8_t animKind = akStand;
    drune::anims::AnimState anim = {};
    OBJ_ATTR obj = {};        // 32 x 32 sprite template: size, flip, tiles, priority, bank
    OBJ_ATTR shieldObj = {};
    drune::anims::AnimState shieldAnim = {};
    int32_t spriteTile = -1;  // first of the player's 16 sprite tiles
    int32_t shieldTile = -1;
    Vec2i scale = {256, 256};  // 256 = 1
    Vec2i drawOffset = {};     // pixels (door animation)
    Vec2i playerScreenPos = {};  // sprite's top-left on screen this frame
    bool wasOnscreen = false;
    bool wasRendered = false;
    drune::systems::rumbler::Rumble* rumble = nullptr;
    int64_t invincibilityLock = 0;  // while > 0 the player cannot die
    uint8_t returnToShipMode = 0;   // 0, 1 allow returning to the ship
    uint32_t collideLeft = 0;       // this frame's probes (CellFlags)
    uint32_t collideRight = 0;
    uint32_t collideDownLeft = 0;
    uint32_t collideDownRight = 0;

    // Movement.
    int64_t coyoteTimer = 0;      // plain jumps need it > 0
    int64_t jumpInputBuffer = 0;  // a jump happens while > 0
    int64_t canJumpTimer = 0;
    int64_t fallingTime = 0;
    int64_t slideTimer = 0;
    bool hmoving = false;    // a run key (or a forced run) is held this frame
    int8_t hmovingTilt = 0;  // -1, 0, 1 from steep slopes under the feet
    int8_t freefallSpeed = 0;  // -1 slow, 0 normal, 1 fast
    bool hitFeetOnSpikes = false;
    bool hitSpikesFromBelow = false;
    bool drillHop = false;
    int64_t spikeStandingTimer = 0;

    // Camera.
    Vec2f camPos = {};
    Vec2f camTargetPos = {};
    Vec2f camSlide = {};
    Vec2f camSlideLerp = {};
    Vec2f airCamSlide = {};
    Vec2f airCamSlideLerp = {};
    Vec2f airCamPos = {};
    int32_t camSlopeStep = 0;       // this frame's walk over uneven floor, for the camera
    int32_t camSlopeYPush[4] = {};  // the floor steps of this frame and the three before
    Vec2f camCenterDisplacement = {};        // set by scripts and level procedures
    Vec2f camCenterActiveDisplacement = {};  // set by riding objects and the second form
    int32_t camCenterDisplacementXLerp = 0;
    bool forceCamUpdate = false;
    int64_t polyId = -1;
    int64_t polyTargetIndex = 0;
    Vec2f polyLastNodePos = {};
    int32_t polyProgress = 0;  // 0..16384 along the segment
    Vec2f polyVel = {};
    bool teleportLerp = false;  // the camera glides to a teleport's destination
    int64_t teleportTimer = 0;
    Vec2f teleportDestination = {};

    // Weapons, shield and palettes (their Parts fill in the rest).
    int64_t ammoCount = 3;
    int64_t maxBullets = 3;
    int64_t reloadTimer = 0;
    int64_t gunCooldownTimer = 0;
    int32_t gunAff = -1;
    Vec2i gunOffset = {};
    int32_t aimOffset[16] = {};
    bool hideReady = false;
    int64_t rapidFireTimer = 0;
    bool willShoot = false;        // requests of the weapon step before the animation choice
    bool willReloadShine = false;  // to the one after it
    Vec2f bulletVel = {};          // this frame's shot
    actors::ActorRef drillBlock = {};  // the drillable actor the drill is in
    int32_t drillSuck = 0;             // suction depth, 0..1536
    int64_t drillWinddown = 0;         // frames the drill stays out after use
    int64_t drillDamageCooldown = 0;   // frames until the drill may damage again
    int64_t slashInputBuffer = 0;
    int64_t preSlashTimer = 0;
    int32_t rollSpeed = 768;  // rolling tends to this speed (768 when a roll begins)
    int32_t rollDecel = 0;    // above 0: a roll on the floor slows by this much a frame
    int32_t drillSuckSpeed = 128;
    bool hasShield = true;
    int64_t shieldRegenTimer = 0;
    int64_t shieldFuzzTimer = 0;  // 20 calm; counts down while the shield holds spikes off
    int64_t invulnTimer = 0;
    int64_t invulnFlashTimer = 0;  // -1: invulnerable without flashing
    int64_t geyserPolylines[2] = {-1, -1};  // the one a liquid under the feet leads into, [0]
    int64_t storedGeyserPolyline = -1;        // the one being followed while submerged

    // Death: the dead sprite flies on its own from where the body was.
    uint8_t deathKind = 0;         // DeathKind
    Vec2f deadPos = {};            // centre of the dead sprite
    Vec2f deadVel = {};
    Vec2f deadTargetPos = {};      // where it settles; x is an acceleration while flattened
    int64_t deadTimer = 0;         // frames since death
    int32_t deathFlatOffsetY = 0;  // -6, 0 or 6 pixels: where the flattened sprite settles
    bool drillWasDrawn = false;    // the drill was out when death came

    // Spawn request: how and where the next open places the player.
    uint8_t spawnMode = smLevelStart;
    int32_t spawnLevel = 0;
    Vec2f scriptedSpawnPos = {};  // body top-left
    bool scriptedSpawnHFlip = false;
    Vec2f altarSpawnPos = {};
    bool altarSpawnHFlip = false;
    bool spawnMini = false;
    bool spawnAsRudodir = false;

    bool operator==(const State&) const = default;
};
extern State state;

// The player's geyser polyline (-1 none; set by level procedures for the
// liquid the player may sink into) and the one it follows once submerged.
inline constexpr auto& geyserPolyline = state.geyserPolylines[0];
inline constexpr auto& storedGeyserPolyline = state.geyserPolylines[1];

// ---- lifecycle

// Opens the player system for the current level (see the open step).
void open();
void close(drune::systems::System* sys);
void draw(drune::systems::System* sys);
void update(drune::systems::System* sys);

// ---- ability sets and animations

void setState(uint8_t abilitySet);
uint8_t getState();
void setStateAll();
void setStateNoGun();
void setStateNoJet();
void setStateNoShield();
void setStateNoJetOrShield();
// The saved ability set of the save record.
void loadPlayerState();

// The animation of a kind in the current set; the frame index stays when
// the new animation has it, the timer stays.
void setAnim(uint8_t kind);
void setAnimSet(uint8_t set);
// Frame 0, timer = its duration + 1.
void restartAnim(uint8_t kind);
bool animEnded();
// Graphic frame of the current animation entry (of the player, or of a
// player record such as a two-player player); 0 without an animation.
uint16_t animGraphicFrame();
uint16_t animGraphicFrame(const State& p);
void land();
void tumble();

// ---- spawn requests

// Spawn mode 1 in that level: standing centred on the point's x with the
// feet 16 pixels below its y; facing -1 left, 1 right, else unchanged.
void setSpawnPos(Vec2i point, int32_t level, int64_t facing);
// The same from a level point.
void setSpawnPos(int32_t levelPoint);
// Spawn mode 3 at a level point; stores it and the ability set in the save.
void setSavePoint(int32_t levelPoint);

// ---- scripted control and forms

// The body's centre to a destination (24.8) through the teleport.
void teleport(Vec2f destination);

// ---- queries

bool isDodaRovwell();
bool isPlayerRudodir();
// The second form exists and is cloaked.
bool isInvisible();
bool isRidingOnLeaf();
bool isPatPatting();
bool isDrowning();
// Shoot is held this frame.
bool isShooting();
// Slope under the feet, -3..3: the cells 3 pixels either side of the centre
// in the row 4 pixels above the body's bottom (or the row below them when
// they are open).
int32_t getPlayerTilt();

// ---- weapons: the gun, the gunless slash and the drill

// Shot, muzzle and drill offsets by aim and facing: row aim * 2 + (facing
// left), pixels. Columns 0-1 the shot, 2-3 the muzzle flash, 14-15 the
// drill's tip; the others are the charge shot's.
extern const int32_t aimOffsets[10][16];
inline constexpr int32_t kShotSpeed = 1536;  // 24.8 per frame
inline constexpr int64_t kFullReload = 100;

// Before the animation choice: what the gun does this frame (charge, mode
// change, reload, firing request, slash start, drill attachment).
void updateWeaponPreAnim();
// The gun's place in the frame now shown and the aim's offsets.
void updateWeaponOffsets();
// After it: the shot leaves the gun as the chosen frame draws it.
void updateWeaponPostAnim();
// Modes 5 and 6.
void updateSlash();
void updateDrilling();
// Eighths of a turn counter-clockwise from right, from the aim and facing.
int getAimDir();
// The charge shot's rotation from the way the shown frame's gun points.
int32_t getChargeshotAffId();
// The radial menu empties the gun: sound 72, no shots, a short cooldown.
void forceWeaponCooldown();
// The drill's tip (24.8) and the way it bores.
Vec2f getDrillTip();
uint8_t getDrillAim();
// The drillable actor at the tip (the last in list order), damaging the
// drill-damageable ones it reaches; nil when none.
actors::Actor* drillCollideActors(Vec2f tip);

// ---- rides, crates, leaf, rolling and geyser

// The ride check: the first rideable actor in list order whose ride box the
// feet came down onto since the last check becomes the ride.
void updateRide();
// Stands the player on a ride whose top is at pixel row `top`.
void setRide(actors::Actor* ride, int32_t top);
// The same for any player's fields (the two-player records use it).
void setRide(const multiplayer::PlayerFields& player, actors::Actor* ride, int32_t top);
// Moves the body through the world: across (mask 1), then up or down (mask 3).
void moveBy(Vec2f offset);
// The same, and the ride check's last position moves by what was moved (a
// carrying platform: the move is not a fall onto it).
void moveIndirectly(Vec2f offset);
// Climbing into the crate stood on (mode 9), hiding in it (mode 10), out.
void beginEnteringCrate();
void updateEnteringCrate();
void updateInsideCrate();
void exitCrate();
// Riding the leaf stood on (mode 11).
void beginRidingOnLeaf();
void updateRidingOnLeaf();
void endRidingOnLeaf();
// Rolling down mud (mode 12): the body 4 pixels shorter, curled up.
void beginRolling();
void updateRolling();
void endRolling();
// Sinking into a liquid that leads into a geyser (mode 14), then waiting in
// the geyser (mode 13) for it to throw the player out.
void beginSubmerged();
void updateSubmerged();
// The vertical speed of the ride (24.8 per frame), 0 without one.
int32_t rideVelY();

// ---- camera and world wrap

void positionCamera();
void positionCameraMultiplayer();
void resetCamera();
void initCamPoly(int64_t polyline);
void cameraFollowPolyline();
bool finishedFollowingPolyline();
void wrapAtLevelBounds();
void updateCenterAndRoomDiscovery();

// ---- damage, shield, death and respawn

enum DeathKind : uint8_t {
    dkPlain = 0,       // tumbles, dropping the gun and the jet
    dkThrown = 1,      // away from the source
    dkFlattened = 2,
    dkAcid = 3,        // dissolves
    dkSinking = 4,
    dkMiniForm = 5,    // the mini form died
    dkSecondForm = 6,  // the second form died
};
inline constexpr int kDeathKinds = 7;
// Frames from death to the fade; the level comes back 60 frames later.
extern const int64_t fadeAfter[kDeathKinds];
inline constexpr int64_t kRespawnAfterFade = 60;

// A hit of kind 6 or 7 (HitKind): the shield takes it when up, else death
// (thrown away from the source for 7). Nothing while invulnerable.
void hurtMid(actors::Actor* source, uint8_t kind);
// False in modes that keep the player out of reach (dead, teleporting, in a
// crate, submerged, in a door, patting) and while the mini form grows or shrinks.
bool isAffectable();
// The modes above that keep a player out of reach.
bool modeIsAffectable(PlayerMode mode);
// Affectable, not invulnerable and not under the invincibility lock.
bool isDamageable();
// With the shield: it breaks; invulnerable for `invuln` frames, back after
// `regen` (20 fewer on the easy difficulty).
void breakShield(int64_t invuln, int64_t regen, bool withSound);
// The same without the sound or the difficulty, the break shown as done.
void instantBreakShield(int64_t invuln, int64_t regen);
void restoreShield();
void instantRestoreShield();
// One of the seven deaths (DeathKind); nothing under the invincibility lock
// or when already dead. The mini form always dies as kind 5.
void die(uint8_t kind, actors::Actor* source);

// How far (24.8) the body sinks into the liquid under it: its feet end 11
// pixels below the top of their cell row.
int32_t settleDepth();

// Per-frame steps of the update (the modes call them) and the shield's draw.
void updateShield();
void drawShield();
void checkSpikes();
void checkWaterAndAcid();
void updateDeath();

// Body centre in pixels.
inline Vec2i bodyCenter(const Body& b) { return {(b.x >> 8) + b.w / 2, (b.y >> 8) + b.h / 2}; }

void moduleInit();

}  // namespace systems::player

void openPlayerSys();
// A hit on the player: kinds 6 and 7 hurt (hurtMid), 8 kills unless the
// invincibility lock holds; every other kind does nothing.
void player_hit(const systems::actors::HitInfo& hit);
uint8_t player_getState();
// A shrink ray that came back hit the player: it turns into its mini form.
void player_minimise();
bool player_isDodaRovwell();
