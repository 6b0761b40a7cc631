// The two players of two-player play: player 0, the hero, and player 1, his
// robot partner. Each is one record, the single player's state (body, modes,
// weapons, camera; systems/player.h) kept once per player with what only a
// second player needs beside it: its index, which picks its keys, rumble,
// colours and frames. One system (order 119) updates and draws both.
//
// Units as for the single player: positions and speeds 24.8, timers frames.
#pragma once

#include <cstdint>

#include "actors/chargeshot.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"
#include "systems/leveldata.h"
#include "systems/player.h"

namespace actors::multiplayer::mplayer {

using drune::types::Vec2f;
using drune::types::Vec2i;

inline constexpr int kPlayers = 2;
inline constexpr uint8_t kSystemOrder = 119;
inline constexpr uint16_t kNoFadePal = 0xFFFF;
inline constexpr int64_t kReturnToShipFrames = 120;
inline constexpr int64_t kBarkCooldown = 30;

// Charge-shot kinds a player may own (bit k of chargeKindsOwned).
enum ChargeKind : uint8_t { ckPowerShot = 0, ckWarpBolt = 1, ckShrinkRay = 2, ckDrill = 3 };
// powerFlags
enum PowerFlags : uint8_t { pwSword = 1, pwAutoFire = 2 };

struct MPlayer : systems::player::State {
    int64_t id = 0;              // 0 or 1: keys, rumble, palette and frames
    Vec2f distancePos = {};      // body position a frame ago, for the distance statistic
    int64_t returnToShipTimer = 0;  // frames the weapon-switch key has been held
    int64_t forceRun = 0;        // -1, 0, 1: this frame's forced run
    int64_t forceRunInf = 0;     // -1, 0, 1: the forced run doors ask for
    bool forceTurn = false;      // turn round at the next movement step
    int64_t doorExtraHeight = 0;        // pixels risen into a door
    int64_t doorExtraHeightTarget = 0;
    systems::actors::ActorRef mdodarov = {};  // the shrunk form while shrunk
    int64_t shrinkTimer = 0;
    // The charge shot (actors/multiplayer/mchargeshot.h): its state
    // (gun.chargeShotState, 4 charged), the drill (gun.drill.active) and its
    // sound, rumble and phase.
    ::actors::chargeshot::Gun gun = {};
    uint8_t chargeKind = ckPowerShot;
    uint8_t chargeKindsOwned = 0;
    uint8_t powerFlags = 0;  // PowerFlags
    // Camera share.
    Vec2f camFinalPos = {};
    int32_t camWeight = 512;      // the eased influence, 0..512
    int32_t camInfluence = 1024;  // 0..1024
    Vec2f polyOffset = {};
    bool polyWait = false;
    bool diedInLeafRace = false;
    Vec2f teleportFrom = {};
    int32_t deadAccel = 0;
    // The colour fade in a borrowed sprite palette.
    uint16_t fadePalId = kNoFadePal;
    uint16_t fadeColor = 0x7FFF;
    int32_t fadeAlpha = 0;
    int32_t fadeTarget = 0;
    int32_t fadeSpeed = 0;
    int32_t fadeExtra = 0;
    int64_t barkCooldown = 0;

    bool operator==(const MPlayer&) const = default;
};

// The last two-player checkpoint: of level points (kind 0) or of positions
// (kind 1, an altar's exit).
struct MCheckpointData {
    uint32_t switchFlags = 0;
    uint8_t states[kPlayers] = {};
    uint8_t powerFlags[kPlayers] = {};
    uint8_t chargeKindsOwned[kPlayers] = {};
    uint8_t kind = 0;
    Vec2i points[kPlayers] = {};  // kind 0: level point in x; kind 1: position, pixels
    int64_t facing = 0;           // kind 1: -1 both face left
    int64_t altarIndex = -1;
    bool operator==(const MCheckpointData&) const = default;
};

// The template: the single player's starting state, both weights full.
constexpr MPlayer withId(int64_t id) {
    MPlayer p;
    p.id = id;
    return p;
}

struct State {
    MPlayer mplayers[kPlayers] = {withId(0), withId(1)};
    drune::systems::System* mplayerSys = nullptr;
    int64_t interactorPlayerId = 0;      // whose interaction runs
    int64_t rideCheckPid = 0;            // whose ride is being tested
    int64_t teleportToShipPlayerId = 0;  // who asked to go back to the ship
    MCheckpointData checkpointData = {};
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& mplayers = state.mplayers;
inline constexpr auto& mplayerSys = state.mplayerSys;
inline constexpr auto& checkpointData = state.checkpointData;

// ---- the system

// Opens the system with the level's player starts (entry i places player i;
// at most two are read), the level and the spawn mode.
void openMplayerSys(const systems::levels::SpawnInfo* const* spawnPoints, int count, int32_t levelId,
                    uint8_t spawnMode);
void init(MPlayer& p);
// The system's update (each player's frame, fade and bark) and draw (both
// sprites).
void sysUpdate(drune::systems::System* sys);
void sysDraw(drune::systems::System* sys);
void sysClose(drune::systems::System* sys);

// ---- ability sets

void setStateAll(MPlayer& p);
void setStateNoGun(MPlayer& p);
void setStateNoJet(MPlayer& p);
void setStateNoShield(MPlayer& p);
void setStateNoJetOrShield(MPlayer& p);
void setState(MPlayer& p, uint8_t abilitySet);  // 0..4; others do nothing
uint8_t mplayer_getState(const MPlayer& p);
void giveSpawnPowerups(MPlayer& p, uint32_t spawnParam);
void setAnim(MPlayer& p, uint8_t kind);

// ---- queries and commands on one record

bool isAffectable(const MPlayer& p);
bool isDamageable(const MPlayer& p);
void hit(MPlayer& p, const systems::actors::HitInfo& info);
void die(MPlayer& p, uint8_t deathKind, systems::actors::Actor* source);
void moveBy(MPlayer& p, Vec2f offset);
bool canInteract(const MPlayer& p);
void setPos(MPlayer& p, Vec2f position);
void faceLeft(MPlayer& p);
void faceRight(MPlayer& p);
void runLeft(MPlayer& p);
void runRight(MPlayer& p);
void stopRunning(MPlayer& p);
void beginEnteringDoor(MPlayer& p);
void playEnterDoor(MPlayer& p, int64_t targetHeight);
inline bool isInvisible(const MPlayer&) { return false; }
inline bool isPlayerRudodir(const MPlayer&) { return false; }
bool isDrowning(const MPlayer& p);
bool isPatPatting(const MPlayer& p);
bool isRidingOnLeaf(const MPlayer& p);
void endRidingOnLeaf(MPlayer& p);
bool isSubmerged(const MPlayer& p);
bool mplayer_isDodaRovwell(const MPlayer& p);

// ---- damage and death (a hit of kind 6 or 7 comes to hurtMid, 8 kills)

// Nothing while invulnerable; the shield up takes it; else death, thrown
// away from the source for kind 7.
void hurtMid(MPlayer& p, systems::actors::Actor* source, uint8_t hitKind);
// The dead mode's frame: the body, the fade and the level's restart for
// both (not while the partner rides a leaf).
void updateDeath(MPlayer& p);
void checkSpikes(MPlayer& p);
// Both feet in a liquid: into the geyser polyline when there is one, else
// the player dissolves.
void checkWaterAndAcid(MPlayer& p);

// ---- movement states

// The ride check, telling the rides whose it is (rideCheckPid).
void updateRide(MPlayer& p);
void beginEnteringCrate(MPlayer& p);
// The ride is a leaf the partner does not ride.
bool rideIsLeafToRide(const MPlayer& p);
void beginRidingOnLeaf(MPlayer& p);
void updateRidingOnLeaf(MPlayer& p);
// The leaf race's end: the player back at a level point (in the copy of a
// wrapping level nearest the partner), off its leaf, tumbling.
void reviveAfterLeafRace(MPlayer& p, int32_t levelPoint);
// Up held under the talk arrow: true while an interaction can start.
bool advanceTalkInteraction(MPlayer& p);
void cancelTalkInteraction(MPlayer& p);
// This frame's forced run; dropped at once while the input is free.
void updateForcedMovement(MPlayer& p);
// The body's centre to a destination (24.8) in a white flash.
void teleport(MPlayer& p, Vec2f destination);
void updateTeleport(MPlayer& p);
// Into the liquid under the feet and along the geyser polyline (mode 14),
// then waiting in the geyser (mode 13).
void beginSubmerged(MPlayer& p);
void updateSubmerged(MPlayer& p);
// At the polyline's end (camPos): curled up, hidden behind the background,
// waiting in the geyser (mode 13) for it to launch the player.
void arriveInGeyser(MPlayer& p);
void beginPatpat(MPlayer& p);

// ---- shrinking (actors/multiplayer/mdodarov.h is the shrunk form)

// The shrink ray hit the player: its shrunk form grows out of it.
void mplayer_minimise(MPlayer& p);
// Shrunk at once, without the intro (a start that asks for it).
void minimiseInstantly(MPlayer& p);
// Tries to grow back; false when there is no room (still small, at least
// 180 frames more).
bool unminimise(MPlayer& p);
// The shrunk form's state (0 intro .. 4 door), -1 without one.
int shrunkFormState(const MPlayer& p);
// Body, size, speed, facing and centre from the shrunk form (at the start
// of the player's frame).
void updateDodaRovwell(MPlayer& p);
// Spawn mode 1 in a level: the body's top-left 7 pixels left of and 11
// above the point; facing -1 left, 1 right, else unchanged.
void setSpawnPos(MPlayer& p, Vec2i position, int32_t levelId, int64_t facing);

// ---- two-player checkpoints

// Of two level points (player 0, player 1).
void saveMCheckpointData(int32_t point0, int32_t point1);
// Of two positions (pixels), a facing and the altar that made it.
void saveMCheckpointData(Vec2i pos0, Vec2i pos1, int64_t facing, int64_t altarIndex);
void loadMCheckpointData();
bool canUseMCheckpointData();
bool pointInMCheckpointData(int32_t point);
int64_t lastMCheckpointAltarIndex();

// The palette graphic of player i (45 + i).
uint16_t paletteGraphic(int64_t id);

void moduleInit();

}  // namespace actors::multiplayer::mplayer
