/*
 * Forwards what the player's frame asks for to the parts that carry it out: debris, dust and gun
 * effects, rides, scripted control, the save record, level data and the two-player records. Many
 * functions are a bare call; the others adapt arguments, answer a missing ride or an out-of-range
 * point with a neutral value, or read the player's own state. The functions that throw effects
 * count the request in tally::effects before they pass it on, so the counts tell what was asked
 * for and not what appeared.
 */
#include "systems/player/links.h"

#include "actors/multiplayer/mplayer.h"
#include "actors/crates.h"
#include "actors/leaf.h"
#include "actors/spintrap.h"
#include "drune/systems.h"
#include "actors/chargeshot.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "scene_glue.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "systems/gunfx.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/offscreenindicators.h"
#include "systems/splatfx.h"
#include "systems/player.h"
#include "systems/player/anyplayer.h"
#include "systems/player/miniform.h"
#include "systems/player/scripted.h"

namespace systems::player::links {

namespace tally {
Effects effects = {};
// Nothing else in these functions clears the totals, so a test has to reset them or remember a
// starting value before it compares.
void reset() { effects = {}; }
}  // namespace tally

// ---- around damage and death: the equipment, the drill and the splash are debris.
namespace {
constexpr uint16_t kSplashColours = 280;  // the big splash in its own water colours
}
void beginSubmerged() {
    ++tally::effects.submerged;
    // The player:: qualifier is needed here and in the other forwarders of the same name: without
    // it the call would find this function itself and recurse without end.
    player::beginSubmerged();
}
void dropEquipment(Vec2f position, Vec2f velocity, bool jet, uint32_t gravity) {
    // One numbering, 1 for the jet and 0 for the gun, serves both the tally slot and the item
    // passed to the debris.
    ++tally::effects.equipment[jet ? 1 : 0];
    debris::createPlayerItemDebris(position, velocity, jet ? 1 : 0, gravity, korri::graphics::gfxPlayerItems);
}
void dropDrill(Vec2f position, Vec2f velocity, uint32_t gravity, bool mirrored) {
    ++tally::effects.drills;
    debris::createPlayerDrillDebris(position, velocity, gravity, mirrored ? 1 : 0);
}
void bigSplash(Vec2f position) {
    ++tally::effects.splashes;
    debris::createBigSplash(position, kSplashColours);
}

// ---- rides, crates, leaf, rolling and geyser: the player's own (rides.cpp).
void updateRide() { player::updateRide(); }
bool rideIsSpinTrap() {
    const actors::Actor* a = state.ride.get();
    // A ride is recognised by the address of its implementation record, so having no ride and
    // riding something else both answer false.
    return a && a->impl == &::actors::spintrap::SpinTrapImpl;
}
bool rideIsCrateToEnter() { return player::rideIsCrateToEnter(state); }
bool rideIsLeaf() {
    const actors::Actor* a = state.ride.get();
    return a && a->impl == &::actors::leaf::LeafImpl;
}
void beginEnteringCrate() { player::beginEnteringCrate(); }
void beginRidingLeaf() { player::beginRidingOnLeaf(); }
void updateEnteringCrate() { player::updateEnteringCrate(); }
void updateInCrate() { player::updateInsideCrate(); }
void updateLeafRiding() { player::updateRidingOnLeaf(); }
void beginRolling() { player::beginRolling(); }
void updateRolling() { player::updateRolling(); }
void updateSubmerged() { player::updateSubmerged(); }
int32_t rideVelY() { return player::rideVelY(); }

// ---- scripted control and forms: forced movement, the door walk-in, the
// pat-pat, the teleport, the talk interaction and the return to the ship are
// the player's own (scripted.cpp); the forms are in miniform.cpp and
// secondform.cpp.
void returnToShipHold() { player::returnToShipHold(); }
// One call drives both scripted steps, forced movement first and the door after it. Calling
// player::updateForcedMovement directly would leave the door without its step.
void updateForcedMovement() {
    player::updateForcedMovement();
    player::updateDoorAnimation();
}
int forcedRun() { return static_cast<int>(scripted.forceRun); }
bool takeForcedTurn() { return player::takeForcedTurn(); }
// Zero in forceAim means that no aim is forced and becomes the -1 callers test for, so aim 0
// cannot be forced; 3 stays 3.
int forcedAim() { return scripted.forceAim ? scripted.forceAim : -1; }
int forcedWobble() { return static_cast<int>(scripted.forceWobble); }
// There is no separate flag: the answer turns false as soon as another animation kind is set.
bool doorAnimationRunning() { return state.animKind == akEnterDoor; }
bool scriptRunning() { return cutscene::scriptInProgress(); }
bool advanceTalkInteraction() { return player::advanceTalkInteraction(); }
void cancelTalkInteraction() { player::cancelTalkInteraction(); }
void updateTeleport() { player::updateTeleport(); }
void updatePatPat() { player::updatePatPat(); }
void copyFromMiniForm() { player::copyFromMiniForm(); }

// The ship's teleport is the story's script.
void runTeleportToShip() { starters::runTeleportToShip(); }

}  // namespace systems::player::links


namespace systems::player::links {

// ---- effects
void dust(int kind, Vec2f position) {
    // The check guards the three-slot array only; a kind outside 0 to 2 goes uncounted but is
    // still passed on.
    if (kind >= 0 && kind < 3) ++tally::effects.dust[kind];
    tally::effects.lastDust = position;
    // Positions are 24.8 fixed point and the dust takes whole pixels, rounded down: 2600 becomes
    // 10.
    dustfx::create({position.x >> 8, position.y >> 8}, kind);
}
void jetPuff(Vec2i pixel, bool) {
    ++tally::effects.jetPuffs;
    gunfx::jet(pixel);
}
void mudParticle(Vec2f position, Vec2i velocity, bool tiny) {
    ++tally::effects.mudParticles;
    if (tiny)
        debris::createTinyMudParticle(position, velocity);
    else
        debris::createMudParticle(position, velocity);
}
void wrapEffects(int64_t dx, int64_t dy) {
    ++tally::effects.wraps;
    tally::effects.wrapDx += dx;
    tally::effects.wrapDy += dy;
    // Debris is called just for an axis that moved, while the systems below get both axes each
    // time, zeros included.
    if (dx) debris::debrisWrapX(static_cast<int32_t>(dx));
    if (dy) debris::debrisWrapY(static_cast<int32_t>(dy));
    const auto x = static_cast<int32_t>(dx), y = static_cast<int32_t>(dy);
    dustfx::dustFxWrapX(x);
    dustfx::dustFxWrapY(y);
    splatfx::splatFxWrapX(x);
    splatfx::splatFxWrapY(y);
    explosions::explosionWrapX(x);
    explosions::explosionWrapY(y);
    ::actors::chargeshot::chargeshotWrapX(x);
    ::actors::chargeshot::chargeshotWrapY(y);
}

// ---- progress and level points
int64_t maxBulletsOfSave() { return 2 + savedata::sav.extraBullets; }
void setRoomDiscovered(int32_t level, int64_t cell) { savedata::setRoomDiscovered(level, cell); }
void checkMappingAchievements() { ::checkMappingAchievements(); }
LevelPoint levelPoint(int32_t point) {
    // A point outside the table gives position (0, 0), level 0 and direction 0, which setSpawnPos
    // treats as keeping the current facing.
    if (point < 0 || point >= levels::kLevelPointCount) return {};
    const levels::LevelPoint& p = levels::levelPoints[point];
    // Three parallel tables share the index. The cast makes a stored -1 come out as 255, the value
    // for left.
    return {{p.x, p.y}, levels::levelPointLevels[point], static_cast<uint8_t>(levels::levelPointDirs[point])};
}

// ---- two-player
void openMplayerSys(const levels::SpawnInfo* const* spawns, int count, int32_t level, uint8_t spawnMode) {
    ::actors::multiplayer::mplayer::openMplayerSys(spawns, count, level, spawnMode);
}
void openOffscreenIndicators() { offscreenindicators::openOffscreenIndicatorsSys(); }
CameraPoint mplayerCameraPoint(int player) {
    // The mask keeps the index at 0 or 1, so player 2 would read record 0 again.
    const ::actors::multiplayer::mplayer::MPlayer& p = ::actors::multiplayer::mplayer::mplayers[player & 1];
    return {p.camFinalPos, p.camWeight};
}

}  // namespace systems::player::links
