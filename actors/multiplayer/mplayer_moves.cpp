// The two-player player's movement states besides running and jumping:
// rides, crates and leaves (the single player's steps on the player's own
// record, keys and index), the end of a leaf race, doors, the teleport,
// forced runs, rolling, sinking into a geyser polyline and patting.
#include "actors/leaf.h"
#include "actors/multiplayer/mcamera.h"
#include "actors/multiplayer/mchargeshot.h"
#include "actors/multiplayer/mdodarov.h"
#include "actors/multiplayer/mplayer.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "systems/player/anyplayer.h"
#include "systems/player/links.h"
#include "systems/player/motion.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace actors::multiplayer::mplayer {

namespace {

namespace player = systems::player;
namespace camera = drune::systems::camera;
using systems::actors::Actor;

constexpr uint16_t kSfxDoor = 165;  // also the pat-pat's start
constexpr int64_t kTeleportFrames = 16;
constexpr int64_t kTeleportHitStop = 6;
// The two-bit priority field of obj.attr2, at bits 11 and 12.
constexpr uint32_t kPriorityMask = 3u << 11;
constexpr uint16_t kWhite = 0x7FFF;

// The mask and the flip turn 0 into 1 and 1 into 0, so the index stays inside mplayers.
MPlayer& partner(const MPlayer& p) { return mplayers[(p.id & 1) ^ 1]; }
int input(const MPlayer& p) { return static_cast<int>(p.id & 1); }
// The size is halved in whole pixels before scaling, so an odd size rounds down: a width of 15
// adds 7 * 256 = 1792, not 1920.
Vec2f bodyCentre(const MPlayer& p) { return {p.body.x + p.body.w / 2 * 256, p.body.y + p.body.h / 2 * 256}; }

}  // namespace

// ---------------------------------------------------------------- rides

void updateRide(MPlayer& p) {
    // Set before the shared check runs, so that code reached from it can tell whose ride is being
    // looked at.
    state.rideCheckPid = p.id;
    player::updateRide(p);
}

void beginEnteringCrate(MPlayer& p) {
    player::beginEnteringCrate(p, static_cast<bool>(p.mdodarov),
                               [](player::State& s) { mchargeshot::hideDrill(static_cast<MPlayer&>(s)); });
}

bool rideIsLeafToRide(const MPlayer& p) {
    const Actor* a = p.ride.get();
    // A leaf the partner is already riding is refused, which keeps the two players from sharing
    // one.
    return a && a->impl == &::actors::leaf::LeafImpl && partner(p).ride.get() != a;
}

void beginRidingOnLeaf(MPlayer& p) { player::beginRidingOnLeaf(p, p.id); }

void updateRidingOnLeaf(MPlayer& p) {
    player::updateRidingOnLeaf(p, {.input = input(p),
                                   .forcedAim = -1,
                                   .drillSelected = p.chargeKind == ckDrill,
                                   .affectable = isAffectable(p)});
}

void reviveAfterLeafRace(MPlayer& p, int32_t levelPoint) {
    const player::links::LevelPoint point = player::links::levelPoint(levelPoint);
    // The level point is in whole pixels; body positions are in 1/256 pixel.
    Vec2f at = {point.position.x * 256, point.position.y * 256};
    systems::world::moveToCorrectUniverse(at, bodyCentre(partner(p)));
    Actor* leaf = p.ride.get();
    // The leaf is destroyed before the ride and mode are reset below. Clearing the ride first
    // would lose the only pointer used here to reach it.
    if (isRidingOnLeaf(p) && leaf) systems::actors::destroyActor(leaf);
    p.ride = {};
    p.mode = player::pmNormal;
    player::restartAnim(p, player::akTumble);
    p.diedInLeafRace = false;
    // The reverse of bodyCentre: half the size is taken off so that the body's centre, not its
    // corner, lands on the point.
    p.body.x = at.x - p.body.w / 2 * 256;
    p.body.y = at.y - p.body.h / 2 * 256;
}

// ---------------------------------------------------------------- doors, interaction, forced runs

void playEnterDoor(MPlayer& p, int64_t targetHeight) {
    p.doorExtraHeightTarget = targetHeight;
    p.doorExtraHeight = 0;
    player::restartAnim(p, player::akEnterDoor);
    drune::audio::playSound(kSfxDoor);
    mchargeshot::cancelChargeShot(p);
    // A shrunk player's form has its own door animation, which has to start together with the
    // player's.
    if (Actor* form = p.mdodarov.get()) mdodarov::playEnterDoor(form);
}

bool advanceTalkInteraction(MPlayer& p) {
    // The shared code is given the field that holds the interacting player's index; the help point
    // reads that field to pick its page.
    return player::advanceTalkInteraction(p, input(p), &state.interactorPlayerId);
}

void cancelTalkInteraction(MPlayer& p) { player::cancelTalkInteraction(input(p)); }

void updateForcedMovement(MPlayer& p) {
    // forceRun is a per-call copy of forceRunInf. Once neither lock holds, forceRunInf is cleared
    // after the copy, so the run lasts through this call and forceRun becomes 0 on the next.
    p.forceRun = p.forceRunInf;
    // A forced run lasts while a door or a script holds the input.
    const bool locked = systems::playerinput::inputLock > 0 || systems::playerinput::mpInputLocked(input(p));
    if (p.forceRun != 0 && !locked) p.forceRunInf = 0;
}

// ---------------------------------------------------------------- the teleport

void teleport(MPlayer& p, Vec2f destination) {
    // Taken before anything moves, so that the move can start from where the player stood.
    p.teleportFrom = bodyCentre(p);
    p.teleportDestination = destination;
    p.teleportTimer = kTeleportFrames;
    p.teleportLerp = true;
    p.fadeColor = kWhite;
    // Strength and target are both 256 and the speed is 0, so updateFader holds full white until
    // other code changes these fields.
    p.fadeAlpha = p.fadeTarget = 256;
    p.fadeSpeed = 0;
    p.mode = player::pmTeleporting;
    p.vel.x = 0;
    camera::hitStop(kTeleportHitStop);
    camera::shake(768, 128);
}

void updateTeleport(MPlayer& p) {
    // On the call that answers true, the distance mark is moved to the body, so the jump does not
    // enter the distance statistic.
    if (player::updateTeleport(p, {p.fadeColor, p.fadeAlpha, p.fadeTarget, p.fadeSpeed}))
        p.distancePos = {p.body.x, p.body.y};
}

// ---------------------------------------------------------------- sinking into a geyser

void beginSubmerged(MPlayer& p) {
    // The polyline in slot 0 is copied, so the camera path started below has its own record to
    // follow.
    p.storedGeyserPolyline = p.geyserPolylines[0];
    p.mode = player::pmSubmerged;
    player::restartAnim(p, player::akSinking);
    if (p.hasShield) player::breakShield(p, static_cast<bool>(p.mdodarov), 0, 44, false);
    p.invulnTimer = 0;
    mchargeshot::hideDrill(p);
    mchargeshot::cancelChargeShot(p);
    const Vec2i c = player::bodyCenter(p.body);
    player::links::bigSplash({(c.x - 3) * 256, (c.y + 11) * 256});
    p.deadTargetPos = {c.x * 256, c.y * 256 + player::settleDepth(p)};
    initCamPoly(p, p.storedGeyserPolyline);
    MPlayer& other = partner(p);
    // The first player down waits for the other. When the second one sinks, the partner is already
    // submerged, so polyWait is false and its camera path can begin at once.
    p.polyWait = !isSubmerged(other);
    if (p.polyWait) other.camSlide.x = 0;
}

void updateSubmerged(MPlayer& p) {
    drune::types::Body& b = p.body;
    // Sinks by at most 768, which is 3 pixels, per call.
    b.y = player::approach(b.y, p.deadTargetPos.y - (b.w / 2) * 256, 768);
    if (!player::animEnded(p)) return;
    // Written again on each call after the sinking animation ends, including those spent waiting,
    // so the timer stands at 10 whenever this point is passed.
    p.shieldRegenTimer = 10;
    if (p.polyWait) return;
    cameraFollowPolyline(p);
    // Arrival is held back until the camera has run the whole polyline, because arriveInGeyser
    // places the body at the camera's position.
    if (!finishedFollowingPolyline(p)) return;
    arriveInGeyser(p);
}

void arriveInGeyser(MPlayer& p) {
    drune::types::Body& b = p.body;
    p.mode = player::pmInGeyser;
    // Speed, knockback and path motion are all cleared, so nothing left from the sinking can carry
    // the hidden body away from the spot set below.
    p.vel = p.knockbackVel = p.polyVel = {};
    p.ride = {};
    player::setAnim(p, player::akCurled);
    p.obj.attr2 = (p.obj.attr2 & ~kPriorityMask) | 3u << 11;
    p.flags |= player::pfHidden;
    // w * 128 is half the width in 1/256 pixel, so the body ends up centred on camPos.
    b.x = p.camPos.x - b.w * 128;
    b.y = p.camPos.y - b.h * 128;
}

// ---------------------------------------------------------------- patting

void beginPatpat(MPlayer& p) {
    p.mode = player::pmPatPat;
    player::restartAnim(p, player::akPatPat);
    drune::audio::playSound(kSfxDoor);
}

}  // namespace actors::multiplayer::mplayer
