// What the player's frame needs of the parts of the game built around it:
// weapons, shield and damage, rides, scripted control and the two other
// forms, the effects it throws, the charge shot and its menu, palettes,
// progress, level points and the two-player records. Each reaches the part's
// own procedure.
//
// The effects the player throws (dust, jet flame, mud, the equipment and
// drill of a death, the big splash, the dive into a geyser and the wrap of
// every effect) are also tallied, so that the player's own tests see what it
// asked for without opening every effect system.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/hitinfo.h"
#include "systems/leveldata.h"

namespace systems::player::links {

using drune::types::Vec2f;
using drune::types::Vec2i;

// ---- around damage and death
// The mini form's state (0 growing, 1 normal, 2, 3 shrinking, 4), or -1
// when it does not exist.
int miniFormState();
void miniFormDie();
// The second form's actor dies with the player's choice of death.
void secondFormDie(uint8_t kind);
// Liquid under the feet that leads into a geyser: mode 14 from here.
void beginSubmerged();
// The equipment flying off a plain death: the jet or the gun (player item
// debris in the player's colours), the drill, and the big splash of a sinking.
void dropEquipment(Vec2f position, Vec2f velocity, bool jet, uint32_t gravity);
void dropDrill(Vec2f position, Vec2f velocity, uint32_t gravity, bool mirrored);
void bigSplash(Vec2f position);

// ---- rides, crates, leaf, rolling, geyser
void updateRide();
bool rideIsSpinTrap();
bool rideIsCrateToEnter();  // a crate with Down held that may be entered
bool rideIsLeaf();
void beginEnteringCrate();
void beginRidingLeaf();
void updateEnteringCrate();
void updateInCrate();
void updateLeafRiding();
void beginRolling();
void updateRolling();
void updateSubmerged();
int32_t getPlayerTilt();
int32_t rideVelY();

// ---- scripted control, doors, teleport, interaction, forms
void returnToShipHold();
// Forced movement of scripts: run direction (-1, 0, 1), a pending turn, an
// aim (-1: none), a teeter wobble (0: none), the door animation.
void updateForcedMovement();
int forcedRun();
bool takeForcedTurn();
int forcedAim();
int forcedWobble();
bool doorAnimationRunning();
bool scriptRunning();
// Up while a talk interaction can start: advances it (true), else false.
bool advanceTalkInteraction();
void cancelTalkInteraction();
void updateTeleport();
void updatePatPat();
bool miniFormExists();
// Body, speed, facing and centre from the mini form, as its state says.
void copyFromMiniForm();
void minimiseInstantly();
bool secondFormExists();
void rudodirise();
// Starts the script that takes the player back to the ship.
void runTeleportToShip();

// ---- effects
void dust(int kind, Vec2f position);
void jetPuff(Vec2i pixel, bool facingLeft);
void mudParticle(Vec2f position, Vec2i velocity, bool tiny);
// Moves every effect of the world by (dx, dy) pixels.
void wrapEffects(int64_t dx, int64_t dy);

// ---- progress and level points
int64_t maxBulletsOfSave();
// Marks the room of a collision cell (row * width + column) of a level
// discovered in the save record.
void setRoomDiscovered(int32_t level, int64_t cell);
void checkMappingAchievements();
struct LevelPoint {
    Vec2i position;  // pixels
    int32_t level;
    uint8_t direction;  // 255 left, 1 right, else unchanged
};
LevelPoint levelPoint(int32_t point);

// ---- two-player
void openMplayerSys(const levels::SpawnInfo* const* spawns, int count, int32_t level, uint8_t spawnMode);
void openOffscreenIndicators();
// Weighted camera points of the two players (24.8) and their weights.
struct CameraPoint {
    Vec2f point;
    int32_t weight;  // 0..512
};
CameraPoint mplayerCameraPoint(int player);

// What the player asked for, by effect.
namespace tally {
struct Effects {
    int dust[3] = {};
    int jetPuffs = 0;
    int mudParticles = 0;
    int wraps = 0;
    int64_t wrapDx = 0;
    int64_t wrapDy = 0;
    Vec2f lastDust = {};
    int equipment[2] = {};  // dropped guns, dropped jets
    int drills = 0;
    int splashes = 0;
    int submerged = 0;
};
extern Effects effects;
void reset();
}  // namespace tally

}  // namespace systems::player::links
