#include "systems/player/links.h"

#include "savedata.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "systems/player/scripted.h"

namespace systems::player::links {

namespace standin {
Effects effects = {};
void reset() { effects = {}; }
}  // namespace standin

// ---- weapons: no shot, no slash, no drill yet.
void updateWeaponPreAnim() { state.drawnHflip = state.hflip; }
void updateWeaponOffsets() {}
void updateWeaponPostAnim() {}
void updateSlash() { state.mode = pmNormal; }
void updateDrilling() { state.mode = pmNormal; }
bool hyperbeamFiring() { return false; }
int chargeMode() { return 0; }
bool drillWindingDown() { return false; }
void cancelChargeAndHideDrill() {}
void openChargeShotSystems() {}
void openRadialMenu() {}

// ---- shield and damage: the shield stays as it is and nothing hurts.
void updateShield() {}
void drawShield() {}
void spikeCheck() {}
void liquidCheck() {}
void updateDeath() {}
bool isDamageable() { return false; }
uint16_t shieldBreakAnim() { return 320; }

// ---- rides: nothing carries the player.
void updateRide() {
    state.ride = {};
    state.oldPos = {state.body.x, state.body.y};
}
bool rideIsSpinTrap() { return false; }
bool rideIsCrateToEnter() { return false; }
bool rideIsLeaf() { return false; }
void beginEnteringCrate() {}
void beginRidingLeaf() {}
void updateEnteringCrate() { state.mode = pmNormal; }
void updateInCrate() { state.mode = pmNormal; }
void updateLeafRiding() { state.mode = pmNormal; }
void beginRolling() {}
void updateRolling() { state.mode = pmNormal; }
void updateSubmerged() {}
int32_t rideVelY() { return 0; }

// ---- scripted control and forms: forced runs, the door walk-in and the talk
// interaction are the player's own (scripted.cpp); no other form exists yet.
void returnToShipHold() {}
void updateForcedMovement() {
    player::updateForcedMovement();
    player::updateDoorAnimation();
}
int forcedRun() { return static_cast<int>(scripted.forceRun); }
bool takeForcedTurn() { return false; }
int forcedAim() { return -1; }
int forcedWobble() { return 0; }
bool doorAnimationRunning() { return state.animKind == akEnterDoor; }
bool scriptRunning() { return false; }
bool advanceTalkInteraction() { return player::advanceTalkInteraction(); }
void cancelTalkInteraction() { player::cancelTalkInteraction(); }
void updateTeleport() { state.mode = pmNormal; }
void updatePatPat() { state.mode = pmNormal; }
bool miniFormExists() { return false; }
void copyFromMiniForm() {}
void updateMiniForm() {}
void minimiseInstantly() { ++standin::effects.minimised; }
bool secondFormExists() { return false; }
void updateSecondForm() {}
void rudodirise() { ++standin::effects.rudodirised; }

// ---- effects: counted.
void dust(int kind, Vec2f position) {
    if (kind >= 0 && kind < 3) ++standin::effects.dust[kind];
    standin::effects.lastDust = position;
}
// The jet flame, mud and the debris wrap are the real effects (still counted).
void jetPuff(Vec2i pixel, bool) {
    ++standin::effects.jetPuffs;
    gunfx::jet(pixel);
}
void mudParticle(Vec2f position, Vec2i velocity, bool tiny) {
    ++standin::effects.mudParticles;
    if (tiny)
        debris::createTinyMudParticle(position, velocity);
    else
        debris::createMudParticle(position, velocity);
}
void wrapEffects(int64_t dx, int64_t dy) {
    ++standin::effects.wraps;
    standin::effects.wrapDx += dx;
    standin::effects.wrapDy += dy;
    if (dx) debris::debrisWrapX(static_cast<int32_t>(dx));
    if (dy) debris::debrisWrapY(static_cast<int32_t>(dy));
}

// ---- palettes: variant 0 is the graphic's own palette, already in the bank.
void openPlayerFader() {}
void applyPlayerPalette(int) {}
int fadeBank() { return -1; }

// ---- progress and level points
int64_t maxBulletsOfSave() { return 2 + savedata::sav.extraBullets; }
void setRoomDiscovered(int32_t level, int64_t cell) {
    if (level < 0 || level >= levels::kLevelCount) return;
    const levels::LevelData* data = levels::levelList[level];
    if (!data || !data->rooms || cell < 0 || cell >= data->width * data->height) return;
    savedata::sav.roomsDiscovered[level] |= 1u << (data->rooms[cell] & 31);
}
void checkMappingAchievements() {}
LevelPoint levelPoint(int32_t point) {
    if (point < 0 || point >= levels::kLevelPointCount) return {};
    const levels::LevelPoint& p = levels::levelPoints[point];
    return {{p.x, p.y}, levels::levelPointLevels[point], static_cast<uint8_t>(levels::levelPointDirs[point])};
}

// ---- two-player
void openMplayerSys(const levels::SpawnInfo* const*, int, int32_t, uint8_t) {}
void openOffscreenIndicators() {}
CameraPoint mplayerCameraPoint(int) { return {}; }

}  // namespace systems::player::links
