// One two-player player's frame: the single player's frame step on the
// player's own record and keys, with the player's own return to the ship,
// door walk-in and statistics; the colour fade in a borrowed sprite palette;
// the bark; and the sprite drawn from the player's own frames.
#include "actors/multiplayer/mplayer_frame.h"

#include <algorithm>
#include <cstdlib>

#include "actors/multiplayer/mcamera.h"
#include "actors/multiplayer/mchargeshot.h"
#include "actors/spintrap.h"
#include "drune/anims.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/playergfx.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/video.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/barkfx.h"
#include "systems/cutscene.h"
#include "systems/player/anyplayer.h"
#include "systems/player/framestep.h"
#include "systems/player/miniform.h"
#include "systems/player/motion.h"
#include "systems/player/scripted.h"
#include "systems/player/weapons.h"
#include "systems/playerinput.h"
#include "systems/playerpalettes.h"
#include "wendle/accolades.h"

namespace actors::multiplayer::mplayer::frame {

namespace {

namespace player = systems::player;
namespace gfx = korri::graphics;
using player::noQuery;
using player::noStep;

// The cast is unchecked. It holds because the states handed to the callbacks below come from
// update, which passes an MPlayer to stepFrame; handing these tables a State that is not part of
// an MPlayer would be undefined behaviour.
MPlayer& rec(player::State& s) { return static_cast<MPlayer&>(s); }
// The mask keeps the result at 0 or 1, so it can index the two-element tables kOps and kWeapons as
// well as name the player's keys.
int input(const MPlayer& p) { return static_cast<int>(p.id & 1); }

void returnToShip(player::State& s) {
    MPlayer& p = rec(s);
    const player::FadeFields fade = {p.fadeColor, p.fadeAlpha, p.fadeTarget, p.fadeSpeed};
    const bool held = systems::playerinput::kIsDown(gameinput::gkWeaponSwitch, input(p));
    // The helper is called whether or not the key is down, so it sees a release as well as a hold.
    // The script starts only on the frame it answers true.
    if (!player::holdToReturnToShip(p, p.returnToShipTimer, held, fade)) return;
    // Stored before the script is started, so that anything reading it from then on already finds
    // this player.
    state.teleportToShipPlayerId = p.id;
    starters::runMpTeleportToShip();
}

// The shield goes away silently at the door.
void putShieldAway(player::State& s) {
    MPlayer& p = rec(s);
    player::breakShield(p, static_cast<bool>(p.mdodarov), 0, 120, false);
}

void shieldStep(player::State& s) {
    MPlayer& p = rec(s);
    // The shield gets fadeExtra and not fadeAlpha: updateFader adds the two together, so a shield
    // glow and an ordinary fade can run at once without overwriting each other's strength.
    player::updateShield(p, static_cast<bool>(p.mdodarov), p.fadeColor, p.fadeExtra);
}

void doorOffset(player::State& s) {
    MPlayer& p = rec(s);
    // When the helper reports no door animation, the offset is zeroed; otherwise the sprite would
    // stay displaced by whatever the animation left last.
    if (!player::updateDoorAnimation(p, p.doorExtraHeight, p.doorExtraHeightTarget, putShieldAway)) p.drawOffset = {};
}

void forcedMovement(player::State& s) { updateForcedMovement(rec(s)); }

bool takeForcedTurn(player::State& s) {
    MPlayer& p = rec(s);
    const bool turn = p.forceTurn;
    // Reading the request also clears it, so one request gives one turn; a second call before the
    // next request returns false.
    p.forceTurn = false;
    return turn;
}

// Positions are in 1/256 pixel but sizes in whole pixels, so half a width is w * 128. With x =
// 2560 and w = 16, (2560 + 2048) >> 8 gives pixel 18. The result is in whole pixels, unlike the
// body.
void center(player::State& s) { s.center = {(s.body.x + s.body.w * 128) >> 8, (s.body.y + s.body.h * 128) >> 8}; }

void cameraStep(player::State& s) { positionCamera(rec(s)); }

// While shrunk the ride check only keeps where the body stood after it,
// which the shrunk form follows from while it grows or shrinks.
void rideCheck(player::State& s) { s.oldPos = {s.body.x, s.body.y}; }
void rideStep(player::State& s) { updateRide(rec(s)); }
void wrapStep(player::State& s) { wrapAtLevelBounds(rec(s)); }

// While shrunk the player follows its shrunk form.
bool shrunkFrame(player::State& s) {
    MPlayer& p = rec(s);
    systems::actors::Actor* form = p.mdodarov.get();
    // With no shrunk form, nothing is stepped and false is returned; true means that the shrunk
    // step has run for this frame.
    if (!form) return false;
    const player::ShrunkSteps steps = {
        .own = {.liquid = noStep, .rooms = center, .wrap = wrapStep, .camera = cameraStep, .shield = shieldStep},
        .forcedMovement = forcedMovement,
        .talk = noStep,
        .ride = rideCheck,
        .followForm = noStep,
        .putShieldAway = putShieldAway,
        .unminimise = [](player::State& t) { return unminimise(rec(t)); },
    };
    // The form's state is read here, before the step runs, and handed over by value next to the
    // form itself.
    player::updateShrunkFrame({p, form, p.shrinkTimer, {p.fadeColor, p.fadeAlpha, p.fadeTarget, p.fadeSpeed}},
                              shrunkFormState(p), steps);
    return true;
}

// Builds one player's weapon table at compile time. The id is baked into the key, index and rumble
// fields, while the lambdas capture nothing and find their player through rec, so both tables
// share the same behaviour.
constexpr player::WeaponOps weaponOps(int id) {
    namespace charge = mchargeshot;
    return {
        .input = id,
        .id = id,
        .rumblePlayer = id,
        .confiscation = false,
        .keepsGunOffset = true,
        .sword = [](player::State& s) { return (rec(s).powerFlags & pwSword) != 0; },
        .autoFire = [](player::State& s) { return (rec(s).powerFlags & pwAutoFire) != 0; },
        .fade =
            [](player::State& s) {
                MPlayer& p = rec(s);
                return player::FadeFields{p.fadeColor, p.fadeAlpha, p.fadeTarget, p.fadeSpeed};
            },
        .gun = [](player::State& s) -> ::actors::chargeshot::Gun& { return rec(s).gun; },
        .kind = [](player::State& s) { return rec(s).chargeKind; },
        // The drill does not charge: it bores while Shoot is held.
        .beginCharge =
            [](player::State& s) {
                if (rec(s).chargeKind != ckDrill) charge::beginChargeShot(rec(s));
            },
        .cancelCharge = [](player::State& s) { charge::cancelChargeShot(rec(s)); },
        .mayChangeKind = [](player::State& s) { return charge::canChangeMode(rec(s)); },
        .changeKind = [](player::State& s) { charge::changeMode(rec(s)); },
        .fireCharge = [](player::State& s, Vec2f at, Vec2f v, int32_t aff) { charge::fire(rec(s), at, v, aff); },
        .showDrill = [](player::State& s, int running) { charge::showDrill(rec(s), running); },
        .shotFired = [](player::State& s) { accolades::incShotsStat(input(rec(s))); },
    };
}
constexpr player::WeaponOps kWeapons[kPlayers] = {weaponOps(0), weaponOps(1)};
// The table is looked up from the state on each call, because the frame callbacks that need it
// receive only the state.
const player::WeaponOps& weapons(player::State& s) { return kWeapons[input(rec(s))]; }

// Builds the callbacks through which the shared frame step reaches this player's own record, keys
// and statistics. Fields filled with noQuery, -1 or 0 stand for things this player does not have
// here, such as a forced aim. The weapon callbacks pass on the matching table from weapons, so a
// player's keys and gun settings stay paired.
constexpr player::FrameOps ops(int id) {
    return {
        .input = id,
        .formExists = [](player::State& s) { return static_cast<bool>(rec(s).mdodarov); },
        .copyFromForm = [](player::State& s) { updateDodaRovwell(rec(s)); },
        // The shrunk form's own frame stands in for the normal one.
        .formFrame = shrunkFrame,
        .returnToShip = returnToShip,
        .forcedMovement = forcedMovement,
        .forcedRun = [](player::State& s) { return static_cast<int>(rec(s).forceRun); },
        .takeForcedTurn = takeForcedTurn,
        .forcedAim = [](player::State&) { return -1; },
        .forcedWobble = [](player::State&) { return 0; },
        .doorAnimationRunning = [](player::State& s) { return s.animKind == player::akEnterDoor; },
        .doorOffset = doorOffset,
        .advanceTalk = [](player::State& s) { return advanceTalkInteraction(rec(s)); },
        .cancelTalk = [](player::State& s) { cancelTalkInteraction(rec(s)); },
        .scriptRunning = systems::cutscene::scriptInProgress,
        .jumped = [](player::State& s) { accolades::incJumpsStat(input(rec(s))); },
        .firingHyperbeam = noQuery,
        .drillSelected = [](player::State& s) { return rec(s).chargeKind == ckDrill; },
        .shield = shieldStep,
        .weaponPreAnim = [](player::State& s) { player::updateWeaponPreAnim(s, weapons(s)); },
        .weaponOffsets = [](player::State& s) { player::updateWeaponOffsets(s, weapons(s)); },
        .weaponPostAnim = [](player::State& s) { player::updateWeaponPostAnim(s, weapons(s)); },
        .camera = cameraStep,
        .wrap = wrapStep,
        .center = center,
        .updateRide = rideStep,
        .rideIsSpinTrap =
            [](player::State& s) {
                // The ride can be empty, so the pointer is tested before its impl is compared.
                // Comparing impl addresses identifies the kind of actor.
                const systems::actors::Actor* a = s.ride.get();
                return a && a->impl == &::actors::spintrap::SpinTrapImpl;
            },
        .rideIsCrateToEnter = [](player::State& s) { return player::rideIsCrateToEnter(s); },
        .beginEnteringCrate = [](player::State& s) { beginEnteringCrate(rec(s)); },
        .rideIsLeaf = [](player::State& s) { return rideIsLeafToRide(rec(s)); },
        .beginRidingLeaf = [](player::State& s) { beginRidingOnLeaf(rec(s)); },
        .beginRolling = [](player::State& s) { player::beginRolling(s); },
        .liquid = [](player::State& s) { checkWaterAndAcid(rec(s)); },
        .spikes = [](player::State& s) { checkSpikes(rec(s)); },
        .damageable = [](player::State& s) { return isDamageable(rec(s)); },
        .death = [](player::State& s) { updateDeath(rec(s)); },
        .teleport = [](player::State& s) { updateTeleport(rec(s)); },
        .slash = [](player::State& s) { player::updateSlash(s, weapons(s)); },
        .drilling = [](player::State& s) { player::updateDrilling(s, weapons(s)); },
        .enteringCrate = [](player::State& s) { player::updateEnteringCrate(s, rec(s).id); },
        .inCrate = [](player::State& s) { player::updateInsideCrate(s, input(rec(s))); },
        .leafRiding = [](player::State& s) { updateRidingOnLeaf(rec(s)); },
        .rolling = [](player::State& s) { player::updateRolling(s, input(rec(s))); },
        .submerged = [](player::State& s) { updateSubmerged(rec(s)); },
        .patPat = [](player::State& s) { player::updatePatPat(s); },
    };
}
constexpr player::FrameOps kOps[kPlayers] = {ops(0), ops(1)};

// Player 0 and the partner choose from separate palette lists, each with its own saved index.
// updateFader reads 16 colours through the returned pointer.
const uint16_t* chosenColours(const MPlayer& p) {
    namespace palettes = systems::playerpalettes;
    return p.id == 0 ? palettes::playerColours(palettes::state.playerPaletteIndex)
                     : palettes::rorovazeColours(palettes::state.rorovazePaletteIndex);
}

// Each bank holds 16 colours, so bank 3 begins 48 entries after kObjPalBase. The pointer leads
// straight into the colour buffer, and writing through it changes the bank.
uint16_t* bankColours(int bank) {
    return &korri::kit::pal_manager::colorBuf[korri::kit::pal_manager::kObjPalBase + bank * 16];
}

// An entry of 0 in objPals counts as free. updateFader asks this first so that it calls
// allocObjPal only when a bank can be had.
bool freeBankLeft() {
    const auto& banks = korri::kit::pal_manager::objPals;
    return std::find(std::begin(banks), std::end(banks), 0) != std::end(banks);
}

}  // namespace

uint16_t sheetOf(const MPlayer& p) { return p.id == 1 ? gfx::kRobotPartnerSheet : gfx::gfxPlayer; }

void update(MPlayer& p) {
    // Measured before the step against the position noted on the previous call, so it counts the
    // movement made since then. It is horizontal only and in 1/256 pixel: going from 2560 to 3072
    // adds 512. Code that relocates the body, such as updateTeleport and unminimise, resets
    // distancePos so that the jump is not counted as walking.
    accolades::incDistanceStat(input(p), static_cast<uint32_t>(std::abs(p.body.x - p.distancePos.x)));
    p.distancePos = {p.body.x, p.body.y};
    player::stepFrame(p, kOps[input(p)]);
}

// Moves the fade one step and rewrites 16 colours on each call. A bank is borrowed while the
// combined strength is at least 1 and returned once it drops below; fadePalId records which bank
// is held, or kNoFadePal for none.
void updateFader(MPlayer& p) {
    p.fadeAlpha = player::approach(p.fadeAlpha, p.fadeTarget, p.fadeSpeed);
    // The sum is capped at 256, full strength, so a fade of 200 with an extra 100 counts as 256.
    const int32_t a = std::min(p.fadeAlpha + p.fadeExtra, 256);
    if (a < 1 && p.fadePalId != kNoFadePal) {
        korri::kit::pal_manager::freeObjPal(p.fadePalId);
        // Resetting the marker right after freeing keeps the bank from being freed again on the
        // next call.
        p.fadePalId = kNoFadePal;
    }
    // Without a free bank there is no flash: the sprite keeps its colours.
    if (a >= 1 && p.fadePalId == kNoFadePal && freeBankLeft())
        p.fadePalId = static_cast<uint16_t>(korri::kit::pal_manager::allocObjPal());
    // Bits 16 to 20 of attr2 select the sprite's own bank, which gets the unfaded colours.
    // Otherwise the borrowed bank gets the mix, with strength scaled from 0..256 to 0..32: 128
    // becomes 16, and anything below 8 becomes 0.
    if (p.fadePalId == kNoFadePal)
        std::copy_n(chosenColours(p), 16, bankColours(static_cast<int>(p.obj.attr2 >> 16 & 31)));
    else
        korri::video::clrFadeFast(chosenColours(p), p.fadeColor, bankColours(p.fadePalId), 16,
                                  static_cast<uint32_t>(a * 32 / 256));
}

void updateBarking(MPlayer& p) {
    // Counting down comes before the test, so a cooldown of 1 reaches 0 and allows a bark on the
    // same call. Barks are therefore at least kBarkCooldown calls apart.
    if (p.barkCooldown > 0) --p.barkCooldown;
    if (p.barkCooldown > 0 || !systems::playerinput::kHit(gameinput::gkBark, input(p))) return;
    // center is already in whole pixels, while body.y must be shifted down from 1/256 pixel first.
    // The last argument is 1 while the player is shrunk.
    systems::barkfx::addBark({p.center.x - 16, (p.body.y >> 8) - 32}, static_cast<uint8_t>(input(p)),
                             static_cast<uint8_t>(static_cast<bool>(p.mdodarov)));
    p.barkCooldown = kBarkCooldown;
}

void draw(MPlayer& p) {
    // The marker for no borrowed bank is turned into -1 here; a held bank is passed by its number.
    player::drawSprite(p, p.fadePalId == kNoFadePal ? -1 : p.fadePalId, sheetOf(p));
}

}  // namespace actors::multiplayer::mplayer::frame
