// The single player's frame: the shared frame step (framestep.h) on the
// player's module state, with its own keys, forms, weapons, camera, rides
// and scripted control.
#include "actors/chargeshot.h"
#include "gameinput.h"
#include "systems/player.h"
#include "systems/player/framestep.h"
#include "systems/player/links.h"
#include "systems/player/miniform.h"
#include "systems/player/probes.h"
#include "systems/player/secondform.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace systems::player {

namespace {

namespace cs = ::actors::chargeshot;

// Plain functions shaped to fit the MiniFormSteps fields. The record they receive is ignored,
// because the calls inside take no record and work on the module's own state, so these adapters
// suit the single player alone.
void shieldStep(State&) { updateShield(); }
void cameraStep(State&) { positionCamera(); }
void wrapStep(State&) { wrapAtLevelBounds(); }
void roomsStep(State&) { updateCenterAndRoomDiscovery(); }
void liquidStep(State&) { checkWaterAndAcid(); }

// Returns true when a form has taken the frame and false when the player is in the ordinary body.
// The mini form is tested first, so it wins if both exist. Both forms get the same set of steps,
// though the second form's frame uses just liquid, wrap and camera.
bool formFrame(State&) {
    if (links::miniFormExists())
        updateMiniFormFrame({.liquid = liquidStep, .rooms = roomsStep, .wrap = wrapStep,
                             .camera = cameraStep, .shield = shieldStep});
    else if (links::secondFormExists())
        updateSecondFormFrame({.liquid = liquidStep, .rooms = roomsStep, .wrap = wrapStep,
                               .camera = cameraStep, .shield = shieldStep});
    else
        return false;
    return true;
}

// The steps below act on the single player's own state (the record given is
// that state).
constexpr FrameOps kOps = {
    .input = 0,
    .formExists = [](State&) { return links::miniFormExists(); },
    .copyFromForm = [](State&) { links::copyFromMiniForm(); },
    .formFrame = formFrame,
    .returnToShip = [](State&) { links::returnToShipHold(); },
    .forcedMovement = [](State&) { links::updateForcedMovement(); },
    .forcedRun = [](State&) { return links::forcedRun(); },
    .takeForcedTurn = [](State&) { return links::takeForcedTurn(); },
    .forcedAim = [](State&) { return links::forcedAim(); },
    .forcedWobble = [](State&) { return links::forcedWobble(); },
    .doorAnimationRunning = [](State&) { return links::doorAnimationRunning(); },
    .doorOffset =
        [](State& p) {
            // While the door animation runs it supplies the drawing offset itself, so the offset
            // may be cleared only when the animation is not running; otherwise the lift would be
            // lost.
            if (!links::doorAnimationRunning()) p.drawOffset = {};
        },
    .advanceTalk = [](State&) { return links::advanceTalkInteraction(); },
    .cancelTalk = [](State&) { links::cancelTalkInteraction(); },
    .scriptRunning = links::scriptRunning,
    .jumped = noStep,
    .firingHyperbeam = [](State&) { return cs::isFiringHyperbeam(); },
    .drillSelected = [](State&) { return cs::chargeShotState != cs::csNone && cs::selectedMode() == cs::cmDrill; },
    .shield = [](State&) { updateShield(); },
    .weaponPreAnim = [](State&) { updateWeaponPreAnim(); },
    .weaponOffsets = [](State&) { updateWeaponOffsets(); },
    .weaponPostAnim = [](State&) { updateWeaponPostAnim(); },
    .camera = [](State&) { positionCamera(); },
    .wrap = [](State&) { wrapAtLevelBounds(); },
    .center = [](State&) { updateCenterAndRoomDiscovery(); },
    .updateRide = [](State&) { links::updateRide(); },
    .rideIsSpinTrap = [](State&) { return links::rideIsSpinTrap(); },
    .rideIsCrateToEnter = [](State&) { return links::rideIsCrateToEnter(); },
    .beginEnteringCrate = [](State&) { links::beginEnteringCrate(); },
    .rideIsLeaf = [](State&) { return links::rideIsLeaf(); },
    .beginRidingLeaf = [](State&) { links::beginRidingLeaf(); },
    .beginRolling = [](State&) { links::beginRolling(); },
    .liquid = [](State&) { checkWaterAndAcid(); },
    .spikes = [](State&) { checkSpikes(); },
    .damageable = [](State&) { return isDamageable(); },
    .death = [](State&) { updateDeath(); },
    .teleport = [](State&) { links::updateTeleport(); },
    .slash = [](State&) { updateSlash(); },
    .drilling = [](State&) { updateDrilling(); },
    .enteringCrate = [](State&) { links::updateEnteringCrate(); },
    .inCrate = [](State&) { links::updateInCrate(); },
    .leafRiding = [](State&) { links::updateLeafRiding(); },
    .rolling = [](State&) { links::updateRolling(); },
    .submerged = [](State&) { links::updateSubmerged(); },
    .patPat = [](State&) { links::updatePatPat(); },
};

}  // namespace

// Shorthand for the single player's body; the work is done by the overload that takes a body.
world::CellFlags rowFlags(int64_t row) { return rowFlags(state.body, row); }

int32_t getPlayerTilt() { return static_cast<int32_t>(aiutils::tiltUnder(state.body)); }

// True for as long as the key is down, whether or not a shot leaves the gun: an empty magazine or
// a running cooldown makes no difference here.
bool isShooting() { return playerinput::kIsDown(gameinput::gkShoot, 0); }

// In multiplayer the single player isn't stepped at all. Its body is centred on the shared camera
// instead, so code that reads this body finds a position in the middle of the view.
void update(drune::systems::System*) {
    if (world::state.mpMode) {
        positionCameraMultiplayer();
        // Positions are 24.8 fixed point and sizes whole pixels, so w * 128 is half the width in
        // fixed point: a width of 16 gives 2048, which is 8 pixels.
        state.body.x = state.camPos.x - state.body.w * 128;
        state.body.y = state.camPos.y - state.body.h * 128;
        return;
    }
    stepFrame(state, kOps);
}

}  // namespace systems::player
