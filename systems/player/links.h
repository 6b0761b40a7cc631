// What the player's frame needs of the parts of the game built around it:
// weapons, shield and damage, rides, scripted control and the two other
// forms, the effects it throws, the charge shot and its menu, palettes,
// progress, level points and the two-player records.
//
// Stand-ins until those parts land: each does the least that keeps the
// player's own behaviour whole (no weapon fires, no damage is taken, no
// ride is found, no script steers); effects are counted so that tests can
// see them (the debris, jet flame and debris wrap also reach their systems).
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/hitinfo.h"
#include "systems/leveldata.h"

namespace systems::player::links {

using drune::types::Vec2f;
using drune::types::Vec2i;

// ---- the charge shot and its radial menu (their own systems): until they
// land no mode is owned (charge state 0); tests set the stand-in's state.
// Charge states: 0 none owned, 1 idle, 2 opening, 3 charging, 4 charged.
uint8_t chargeShotState();
// The selected charge mode (3 is the drill, 4 the hyper beam).
int chargeMode();
void beginChargeShot();
void cancelChargeShot();
bool canChangeMode();
// The next owned mode.
void changeMode();
// A charged shot of the selected mode from the gun.
void fireChargeShot(Vec2f position, Vec2f velocity, int32_t affine);
bool hyperbeamFiring();
void cancelChargeAndHideDrill();
void openChargeShotSystems();  // charge shot and the radial menu
void openRadialMenu();
bool radialMenuShown();
// The drill's sprite: style 1 boring, 0 idle.
void showDrill(int style);
void hideDrill();
// The charge shot's one sound: its id, the frames it has played and its
// handle; the drill's loop and end sounds go through it.
struct ChargeSound {
    uint16_t frames = 0;  // 0: none
    uint16_t id = 0;
    uint64_t handle = 0;
    bool operator==(const ChargeSound&) const = default;
};
ChargeSound& chargeSound();
bool isPlayingDrillSound();
void endDrillSound();
// The drill's sound pair (0 idle, 1 in rock), its playback rate and the
// phase of its rumble, kept by the charge shot.
int64_t& drillSoundStyle();
int64_t& drillRate();
int64_t& drillRumbleTimer();
void setChargeRumble(int32_t strength, int32_t decay, int64_t hold, int32_t floor);

// ---- around damage and death
// The mini form's state (0 growing, 1 normal, 2, 3 shrinking, 4), or -1
// when it does not exist.
int miniFormState();
void miniFormDie();
// The second form's actor dies with the player's choice of death.
void secondFormDie(uint8_t kind);
// Hides the drill when it is drawn; true when it was.
bool hideDrawnDrill();
void cancelCharge();
// Cancels a charge that is in its state 3.
void cancelFinishedCharge();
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
// The frame of the mini form or of the second form, by its state.
void updateMiniForm();
void minimiseInstantly();
bool secondFormExists();
void updateSecondForm();
void rudodirise();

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
    int32_t weight;  // 0..1024
};
CameraPoint mplayerCameraPoint(int player);

// What the stand-ins were asked, for tests.
namespace standin {
struct Effects {
    int dust[3] = {};
    int jetPuffs = 0;
    int mudParticles = 0;
    int wraps = 0;
    int64_t wrapDx = 0;
    int64_t wrapDy = 0;
    Vec2f lastDust = {};
    int minimised = 0;   // minimiseInstantly calls
    int rudodirised = 0; // rudodirise calls
    int equipment[2] = {};  // dropped guns, dropped jets
    int drills = 0;
    int splashes = 0;
    int submerged = 0;
};
extern Effects effects;
// What the form stand-ins answer: the mini form's state (-1: no mini form)
// and whether the second form exists; their deaths are counted.
struct Forms {
    int miniFormState = -1;
    bool secondForm = false;
    int miniDeaths = 0;
    int secondDeaths = 0;
    uint8_t secondDeathKind = 0;
};
extern Forms forms;
// The charge shot as a test sets it up.
struct Charge {
    uint8_t state = 0;
    bool menuShown = false;
    int begun = 0, cancelled = 0, fired = 0, modeChanges = 0;
    Vec2f firedFrom = {}, firedAt = {};
    int32_t firedAffine = -1;
    bool drillShown = false;
    int drillStyle = -1;
    ChargeSound sound = {};
    int64_t drillSoundStyle = 0;
    int64_t drillRate = 1024;
    int64_t drillRumbleTimer = 0;
    int32_t rumbleStrength = 0;
};
extern Charge charge;
void reset();
}  // namespace standin

}  // namespace systems::player::links
