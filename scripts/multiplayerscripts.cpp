/*
 * Runs short level procedures for two players on top of a few shared helpers. entering() and
 * other() turn triggerPlayerId into the two MPlayer entries, and bring, setGroup, twoLines, roll
 * and MpLeafRideEnd do the work behind the public names. Procedures that take a Coro can wait
 * across frames; the switch group setters, the block check and the forced rolls finish within one
 * call. Lasting results go into the world's switchNext bits, missions::mpFoundAltPath and this
 * module's specialBlockHasMoved.
 */
#include "scripts/multiplayerscripts.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "actors/captureeffect.h"
#include "actors/mech/trapdoor.h"
#include "actors/multiplayer/mplayer.h"
#include "actors/switches/floorswitch.h"
#include "actors/trigger.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "missions.h"
#include "scripts/playerscripts.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/confetti.h"
#include "systems/leafriderecall.h"
#include "systems/leafriderecall_links.h"
#include "systems/player.h"
#include "systems/player/anyplayer.h"
#include "systems/world.h"

namespace scripts::multiplayerscripts {

constinit State state;
namespace {
// Assigning a fresh State puts specialBlockHasMoved back to false, so the special block's spawn
// guard starts over with the module.
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(885, scripts_multiplayerscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_multiplayerscripts, state)

namespace {

using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
namespace mp = actors::multiplayer::mplayer;
namespace cam = drune::systems::camera;

constexpr uint16_t kTeleportSound = 155, kShipSound = 156;
constexpr int32_t kFarX = 300, kFarY = 200;
constexpr uint8_t kJingleNewApp = 130;
// Kept squared so that it compares with dx * dx + dy * dy without a square root: 170 pixels become
// 28900.
constexpr int64_t kReviveDistance2 = 170 * 170;
constexpr int32_t kRumblyRevivePoint = 682, kTotummyRevivePoint = 696;
constexpr int kSpecialBlockGroup = 3, kSecretExitGroup = 6;
constexpr uint8_t kCrox = 7, kBrannoc = 39, kStalknstem = 60, kSurban = 51, kJeeko = 11, kClunkee = 35, kTuvek = 65,
                  kLandlord = 100, kCitizen1 = 47, kCitizen2 = 48;

// The mask keeps the index at 0 or 1 whatever the id holds, and other() flips that bit. Both read
// triggerPlayerId afresh on each call, so a script that waits should hold on to the reference, as
// MpLeafRideEnd does.
mp::MPlayer& entering() { return mp::mplayers[actors::trigger::triggerPlayerId & 1]; }
mp::MPlayer& other() { return mp::mplayers[(actors::trigger::triggerPlayerId & 1) ^ 1]; }

// Body positions are 24.8 fixed point while sizes are whole pixels, so the position is shifted
// down before half the size is added. With x = 25600 and w = 16 the centre is 100 + 8 = 108.
Vec2i centre(const mp::MPlayer& p) { return {(p.body.x >> 8) + p.body.w / 2, (p.body.y >> 8) + p.body.h / 2}; }

enum Axes { kBoth, kAcross, kUpDown };

// The distance is the same from either side, so it needn't know who will be moved. Both limits are
// strict: centres 300 pixels apart across are still near, 301 are far.
bool farApart(Axes axes) {
    const Vec2i a = centre(entering()), b = centre(other());
    const bool across = std::abs(a.x - b.x) > kFarX, upDown = std::abs(a.y - b.y) > kFarY;
    return axes == kBoth ? across || upDown : axes == kAcross ? across : upDown;
}

// Players who are near enough are left alone, with no sound and no ducked music. The target is the
// other's own body corner in fixed point, so both end up at the same spot.
void bring(mp::MPlayer& who, const mp::MPlayer& to, Axes axes) {
    if (!farApart(axes)) return;
    mp::setPos(who, {to.body.x, to.body.y});
    steps::sound(kTeleportSound);
    steps::duckSong(128, 30, 4);
}

// Edits one bit of switchNext and keeps the rest: group 3 on ors in 8, group 3 off clears only
// that 8. The shift is done before the or, and the group must stay below 32.
void setGroup(int group, bool on) {
    uint32_t& next = systems::world::state.switchNext;
    next = on ? next | 1u << group : next & ~(1u << group);
}

// Ride over: the recall closed, a partner down or left far behind put back
// at the revive point, a jingle and, unless one is falling already, confetti.
void MpLeafRideEnd(int32_t revivePoint) {
    systems::leafriderecall::close();
    // Bound before the waits further down, so the partner stays the same even if triggerPlayerId
    // changes meanwhile.
    mp::MPlayer& o = other();
    const Vec2i at = {o.body.x >> 8, o.body.y >> 8}, c = cam::state.cameraCenter;
    const int64_t dx = at.x - c.x, dy = at.y - c.y;
    // Measures from the camera's centre to the partner's body corner, not from player to player. A
    // partner 170 pixels straight to the side gives 28900 and is left alone; 171 gives 29241 and
    // is revived.
    if (o.mode == systems::player::pmDead || dx * dx + dy * dy > kReviveDistance2) {
        korri::logf("%s%s", "REVIVING player ", std::to_string(o.id).c_str());
        mp::reviveAfterLeafRace(o, revivePoint);
    }
    steps::jingle(kJingleNewApp);
    namespace confetti = systems::confetti;
    // Confetti that is already open belongs to whoever opened it. Going on would change its count
    // and close it under that script.
    if (confetti::confettiSys) return;
    confetti::open(1);
    confetti::setConfettiCount(40);
    confetti::setConfettiFallingSpeed(384);
    steps::wait(120);
    // A count of 0 stops new pieces, then the loop yields a frame at a time until those in the air
    // are gone, so closing doesn't make them vanish. The pointer is read again because the system
    // may have been closed during the waits.
    confetti::setConfettiCount(0);
    while (confetti::getActiveConfettiCount() > 0) steps::yieldFrame();
    if (confetti::ConfettiSys* sys = confetti::confettiSys) sys->procs->close(sys);
}

void foundTheOtherWay() { missions::mpFoundAltPath = true; }

// The two lines must have consecutive numbers: 226 says 226 and 227. The path is marked as found
// only after they are said.
void twoLines(uint8_t speaker, uint16_t first) {
    steps::sayLines(speaker, first, static_cast<uint16_t>(first + 1));
    foundTheOtherWay();
}

void roll(bool left) {
    if (!systems::world::isMultiplayerMode()) return;
    for (mp::MPlayer& p : mp::mplayers) {
        // A player already rolling keeps the direction of that roll.
        if (p.mode == systems::player::pmRolling) continue;
        // Turned at once: a turn asked for (faceLeft) waits for the normal
        // step, which a rolling player never runs, and the roll would go the
        // way it faced.
        p.hflip = left;
        p.forceTurn = false;
        systems::player::beginRolling(p);
    }
}

}  // namespace

void TooFarTeleportToOther(Coro&) { bring(entering(), other(), kBoth); }
void TooFarTeleportToOtherX(Coro&) { bring(entering(), other(), kAcross); }
void TooFarTeleportToOtherY(Coro&) { bring(entering(), other(), kUpDown); }
void TooFarTeleportToMe(Coro&) { bring(other(), entering(), kBoth); }
void TooFarTeleportToMeX(Coro&) { bring(other(), entering(), kAcross); }
void TooFarTeleportToMeY(Coro&) { bring(other(), entering(), kUpDown); }

// Acts on the player who set off the trigger, and only if mplayer_isDodaRovwell holds for them;
// UnminifyAll applies the same test to both players.
void Unminify(Coro&) {
    if (mp::mplayer_isDodaRovwell(entering())) mp::unminimise(entering());
}

void UnminifyAll(Coro&) {
    for (mp::MPlayer* p : {&entering(), &other()})
        if (mp::mplayer_isDodaRovwell(*p)) mp::unminimise(*p);
}

// If the test holds for either player, flag and switch group both come 25 frames later; until then
// checkSpecialBlockHasMoved still answers false. MoveBlockSpecialCase2 sets the flag at once and
// leaves the group alone.
void MoveBlockSpecialCase(Coro&) {
    if (mp::mplayer_isDodaRovwell(mp::mplayers[0]) || mp::mplayer_isDodaRovwell(mp::mplayers[1])) steps::wait(25);
    state.specialBlockHasMoved = true;
    setGroup(kSpecialBlockGroup, true);
}

void MoveBlockSpecialCase2(Coro&) { state.specialBlockHasMoved = true; }

bool checkSpecialBlockHasMoved() { return state.specialBlockHasMoved; }

// Each use defines the On and Off pair for one group number. The header declares every pair by
// hand, so a new group needs a line here and two there.
#define WENDLE_SWITCH_GROUP(n)                       \
    void SetSwitchGroup##n##On() { setGroup(n, true); } \
    void SetSwitchGroup##n##Off() { setGroup(n, false); }
WENDLE_SWITCH_GROUP(1)
WENDLE_SWITCH_GROUP(2)
WENDLE_SWITCH_GROUP(3)
WENDLE_SWITCH_GROUP(4)
WENDLE_SWITCH_GROUP(5)
WENDLE_SWITCH_GROUP(6)
WENDLE_SWITCH_GROUP(7)
WENDLE_SWITCH_GROUP(8)
WENDLE_SWITCH_GROUP(9)
WENDLE_SWITCH_GROUP(10)
WENDLE_SWITCH_GROUP(11)
WENDLE_SWITCH_GROUP(12)
WENDLE_SWITCH_GROUP(13)
WENDLE_SWITCH_GROUP(14)
WENDLE_SWITCH_GROUP(15)
WENDLE_SWITCH_GROUP(16)
WENDLE_SWITCH_GROUP(17)
#undef WENDLE_SWITCH_GROUP

void NearestOnOffSwitch(Coro&) {
    const Vec2i p = steps::playerCentre();
    Actor* best = nullptr;
    int64_t bestDistance = 0;
    // Walks the whole actor list and compares squared distances in 64 bits. On a tie the switch
    // met first wins, and with no switch in the level nothing is pressed.
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &actors::on_off_switch::OnOffSwitchImpl) continue;
        const Vec2i c = steps::centreOf(a);
        const int64_t dx = c.x - p.x, dy = c.y - p.y, d = dx * dx + dy * dy;
        if (!best || d < bestDistance) {
            best = a;
            bestDistance = d;
        }
    }
    if (best) actors::on_off_switch::autoPress(best);
}

void MpRumblyJungleLeafRideStart(Coro&) { systems::leafriderecall::links::MpRumblyJungleLeafRideStart(); }
void MpTotummyTempleLeafRideStart(Coro&) { systems::leafriderecall::links::MpTotummyTempleLeafRideStart(); }

void MpRumblyJungleLeafRideEnd(Coro&) {
    // Without an open recall there is no ride to finish, so the trigger does nothing: no revival,
    // jingle or confetti.
    if (systems::leafriderecall::leafRideRecallSys) MpLeafRideEnd(kRumblyRevivePoint);
}

void MpTotummyTempleLeafRideEnd(Coro&) {
    if (systems::leafriderecall::leafRideRecallSys) MpLeafRideEnd(kTotummyRevivePoint);
}

void OnAltPath(Coro&) { foundTheOtherWay(); }

void MpCrox(Coro& coro) {
    steps::sayLines(kCrox, 224, 225);
    steps::lockInput();
    Actor* trapdoor = steps::firstOfKind(&actors::trapdoor::TrapdoorImpl);
    if (trapdoor) {
        steps::wait(5);
        // Adding size * 128 to a fixed-point corner gives the centre: a width of 32 adds 4096,
        // which is 16 pixels.
        cam::lookAt(Vec2f{trapdoor->body.x + trapdoor->body.w * 128, trapdoor->body.y + trapdoor->body.h * 128}, 5, true);
        steps::wait(40);
        setGroup(kSecretExitGroup, true);
        actors::trapdoor::openSingleTrapdoorInScript(coro, trapdoor);
        steps::wait(10);
        steps::cameraReturnToPlayer(8);
        steps::wait(20);
    } else {
        // With no trapdoor to show, the exit group is still switched on, so the way opens without
        // the camera trip.
        setGroup(kSecretExitGroup, true);
    }
    steps::unlockInput();
}

void MpBrannoc(Coro&) { twoLines(kBrannoc, 226); }
void MpStalknstem(Coro&) { twoLines(kStalknstem, 228); }
void MpSurban(Coro&) { twoLines(kSurban, 230); }
void MpJeeko(Coro&) { twoLines(kJeeko, 232); }
void MpMechanic(Coro&) { twoLines(kClunkee, 234); }
void MpTuvek(Coro&) { twoLines(kTuvek, 236); }
void MpLandlord(Coro&) { twoLines(kLandlord, 238); }
void MpTalkToTotummyPuzzle1(Coro&) { steps::say(kCitizen1, 242); }
void MpTalkToTotummyPuzzle2(Coro&) { steps::say(kCitizen2, 243); }

// The player comes from teleportToShipPlayerId, not from the trigger. Outside multiplayer the lock
// is undone and nothing else happens; otherwise the script ends by restarting the player's
// spawnLevel.
void MpTeleportToShip(Coro&) {
    steps::lockInput();
    if (!systems::world::isMultiplayerMode()) {
        steps::unlockInput();
        return;
    }
    mp::MPlayer& p = mp::mplayers[mp::state.teleportToShipPlayerId & 1];
    steps::teleportBurst(centre(p));
    steps::sound(kShipSound);
    const Vec2i c = centre(p);
    const uint16_t silhouette = p.id == 1 ? korri::graphics::gfxCaptureRobot : korri::graphics::gfxCaptureHero;
    // The silhouette takes the player's current animation frame and flip, so it is made before the
    // player is hidden and stands in the same pose. The centre is scaled by 256 back to fixed
    // point.
    actors::captureeffect::createCaptureEffect(silhouette, {c.x * 256, c.y * 256}, systems::player::animGraphicFrame(p),
                                               p.hflip);
    p.flags = static_cast<uint8_t>(p.flags | systems::player::pfHidden);
    steps::wait(15);
    steps::fadeOut(0, 8);
    steps::wait(32);
    playerscripts::restartLevel(static_cast<int32_t>(p.spawnLevel));
}

void forceMPlayersToRollLeft() { roll(true); }
void forceMPlayersToRollRight() { roll(false); }

}  // namespace scripts::multiplayerscripts
