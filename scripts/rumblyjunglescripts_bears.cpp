// The bear duo in the rumbly cave's core: the player rolls in from the fall,
// the bears' film, Planck's order and Dravik's blow, and the fight started
// while the camera narrows into the arena (after a defeat, a short arrival
// on foot); at the end the missiles burst, Planck calls his bears off and
// all three teleport away.
#include <cstdint>

#include "actors/door.h"
#include "actors/homingmissile.h"
#include "actors/npcs/planck.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/ostrovanboss/coordinator.h"
#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/tileengine.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "scripts/places.h"
#include "scripts/rumblyjunglescripts.h"
#include "scripts/rumblyjunglescripts_internal.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/debris.h"
#include "systems/overlay.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/shipdustfx.h"
#include "systems/world.h"

namespace scripts::rumblyjunglescripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace bears = actors::ostrovanboss;
namespace cam = drune::systems::camera;
namespace player = systems::player;

constexpr uint32_t kDravik = 0, kKestrin = 1u << 2, kFacingRight = 1;  // the bears' spawn parameter
constexpr uint8_t kFightSong = 16;
constexpr int64_t kFightBar = 20;
constexpr uint16_t kTeleportIn = 157, kTeleportOut = 158;
constexpr uint16_t kQuakeSound = 56, kBlowSound = 79;
constexpr uint16_t kDraviksBlow = 633;
constexpr int32_t kArenaX = 128, kArenaY = 932;  // the camera's look over the arena
constexpr int32_t kLookUp = -5120;               // camCenterDisplacement y: 20 px up
constexpr uint16_t kRock = 332;
constexpr int kDefaultPlayers = -1;
// The arena's camera bounds before they narrow, and the narrowing's steps.
constexpr cam::Bounds kWideArena = {-53, -33, 485, 1057};
constexpr int32_t kNarrowSteps = 32, kFightStartsAt = 16;
constexpr int kWidenFrames = 40;
constexpr uint8_t kAimUp = 1, kAimUpForward = 3;
constexpr int32_t kCloseToPlanck = 3328;  // 13 px

Vec2i topLeftOf(const Actor* a) { return {static_cast<int32_t>(a->body.x >> 8), static_cast<int32_t>(a->body.y >> 8)}; }
int32_t centreX(const Actor* a) { return a->body.x + a->body.w * 128; }
int32_t playerCentreX() { return player::state.body.x + player::state.body.w * 128; }

// A teleport at the point (pixels) or at an actor's place.
void teleportBurst(Vec2i at) {
    steps::teleportFlash(at, kTeleportIn);
    steps::wait(4);
}
void teleportBurstAt(const ActorRef& who, Vec2i nudge = {}) {
    if (Actor* a = who.get()) {
        const Vec2i p = topLeftOf(a);
        teleportBurst({p.x + nudge.x, p.y + nudge.y});
    }
}
void planckBurst(const ActorRef& planck) { teleportBurstAt(planck, {-1, -1}); }

Actor* makeBear(uint32_t param, Vec2i at) {
    return systems::actors::createImpl(&bears::BossBearImpl, {at.x * 256, at.y * 256}, param);
}
constexpr uint32_t bearParam(places::Bear bear, bool facingRight) {
    return (bear == places::Bear::kestrin ? kKestrin : kDravik) | (facingRight ? kFacingRight : 0u);
}
constexpr int bearIndex(places::Bear bear) { return bear == places::Bear::kestrin ? 1 : 0; }

// Planck, facing the player when asked (his sprite flipped).
Actor* makePlanck(Vec2i at) {
    return systems::actors::createImpl(&actors::npcs::PlanckImpl, {at.x * 256, at.y * 256}, 0);
}
void setPlanckFlip(Actor* planck, bool flip) {
    auto& attr1 = actors::npcs::planckOf(planck).obj.attr1;
    attr1 = flip ? attr1 | actors::prop::kHFlip : attr1 & ~actors::prop::kHFlip;
}

// Drawn thin and tall, he teleports away.
void planckLeaves(ActorRef& planck) {
    steps::squeezePlanck(planck.get());
    steps::wait(2);
    planckBurst(planck);
    if (Actor* p = planck.get()) systems::actors::destroyActor(p);
    steps::wait(30);
}

void rumble(int32_t strength, int32_t decay, int64_t hold) {
    drune::systems::rumbler::quickRumble(strength, decay, hold, 0, kDefaultPlayers);
}

void lookOverTheArena() {
    steps::cameraGlideTo(kArenaX, kArenaY, 16, true);
    player::state.camCenterDisplacement.y = kLookUp;
}

// ---- the arrivals

// After a defeat the player comes back on foot: a thump, a roll, and the
// bears teleport in at their places.
void shortArrival() {
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; });
    steps::screenShake(384, 8);
    steps::sound(kQuakeSound);
    steps::faceLeft();
    steps::wait(4);
    player::beginRolling();
    steps::wait(20);
    lookOverTheArena();
    steps::wait(70);

    const ActorRef dravik(places::bearComesBack(places::Bear::dravik));
    if (Actor* d = dravik.get()) bears::restartPictureTimer(d);
    teleportBurstAt(dravik);
    steps::wait(20);
    const ActorRef kestrin(places::bearComesBack(places::Bear::kestrin));
    teleportBurstAt(kestrin);
    if (Actor* k = kestrin.get()) bears::restartPictureTimer(k);
    bears::assignActors(dravik.get(), kestrin.get());
}

// From the fall: the roll comes to a stop, the film of the bears, Planck's
// order and Dravik's blow, which sends the player rolling down the ledges.
void longArrival() {
    auto& b = player::state.body;
    b.x = 88832;
    b.y = 177408;
    steps::yieldFrame();
    steps::waitUntil([&] { return b.x + b.w * 128 < 80128; });

    player::state.rollDecel = 42;
    const Vec2f p{b.x + b.w * 128, b.y + b.h * 256 - 512};
    systems::debris::createSmallRumblyJungleDebris(p, {-604, 0}, kRock);
    steps::wait(3);
    systems::debris::createSmallRumblyJungleDebris(p, {-442, 0}, kRock);
    steps::wait(17);

    player::state.knockbackVel.x = player::state.vel.x;
    player::state.vel.x = 0;
    player::endRolling();
    player::wobble(1);
    steps::wait(60);
    const Vec2i c = cam::cameraCenter;
    cam::lookAtWithSpeed(Vec2f{c.x * 256, c.y * 256 + 28160}, 6, true);
    steps::wait(50);
    steps::fadeOut(0, 4);
    steps::wait(80);
    player::wobble(0);

    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_BearsFull);
    steps::yieldFrame();

    b.x += 1280;
    b.y -= 768;
    const Vec2i centre = steps::playerCentre();
    steps::cameraJumpTo(centre.x, centre.y);
    drune::systems::tileengine::redraw();
    steps::fadeIn(16);
    steps::wait(16);

    ActorRef dravik(places::bearArrives(places::Bear::dravik));
    if (Actor* d = dravik.get()) bears::restartPictureTimer(d);
    teleportBurst(places::kBearsArrive[0]);
    steps::wait(20);
    steps::faceRight();
    steps::wait(10);
    ActorRef kestrin(places::bearArrives(places::Bear::kestrin));
    teleportBurst(places::kBearsArrive[1]);
    if (Actor* k = kestrin.get()) bears::restartPictureTimer(k);
    bears::assignActors(dravik.get(), kestrin.get());
    steps::wait(30);

    teleportBurst({193, 715});
    ActorRef planck(places::planckOrdersTheBears());
    steps::wait(70);
    steps::say(kPlanck, 1298);
    steps::faceLeft();
    steps::say(kDeduver, 1299);
    steps::say(kPlanck, 1300);
    steps::wait(30);
    planckLeaves(planck);

    teleportBurstAt(kestrin);
    if (Actor* k = kestrin.get()) places::bearTakesItsPlace(k, places::Bear::kestrin);
    steps::wait(30);
    if (Actor* d = dravik.get()) bears::playAnimation(d, kDraviksBlow);
    steps::wait(15);

    // The blow.
    rumble(256, 51, 15);
    player::breakShield(60, 130, true);
    steps::screenShake(512, 64);
    player::state.knockbackVel = {-128, 64};
    cam::hitStop(4);
    steps::wait(4);
    player::beginRolling();
    steps::sound(kBlowSound);
    lookOverTheArena();
    steps::wait(30);
    if (Actor* d = dravik.get()) places::bearTakesItsPlace(d, places::Bear::dravik);
    teleportBurstAt(dravik);
}

void setMix(int32_t k) { cam::customMix = {4 * k, 2 * k}; }

}  // namespace

void MeetBearsInRumblyCore(Coro&) {
    systems::overlay::state.pausingDisabled = false;
    if (steps::questDone(kBearsBeaten)) return;
    // Fallen in again while the fight goes on (the arena can be left by
    // its east side): the bears already there fight on.
    if (bears::state.ostrovanBossCoordinator) return;
    steps::lockInput();
    systems::shipdustfx::loadShipDust();
    bears::openOstrovanBossCoordinator();
    openBossHealthbarSys();
    if (player::state.mode != player::pmRolling)
        shortArrival();
    else
        longArrival();

    steps::wait(50);
    steps::song(kFightSong, 5, 256);
    cam::cameraBounds = kWideArena;
    steps::cameraGlideBackToPlayer(8, true);
    // The camera narrows into the arena; the fight begins halfway.
    for (int32_t k = 0; k <= kNarrowSteps; ++k) {
        cam::Bounds& bounds = cam::cameraBounds;
        ++bounds.left;
        ++bounds.top;
        --bounds.right;
        --bounds.bottom;
        setMix(k);
        if (k == kFightStartsAt) {
            steps::unlockInput();
            systems::bosshealthbar::show(kFightBar);
            if (systems::world::state.quickBossFights)
                bears::skipToOstrovanFinale();
            else
                bears::setOstrovanPhase(bears::phGrenadierAndShooter);
        }
        steps::yieldFrame();
    }
}

void RumblyCaveBattleOver(Coro&) {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::homingmissile::HomingMissileImpl) actors::homingmissile::explode(a);
    steps::lockInput();
    steps::stopSong(5);
    steps::wait(50);
    steps::cameraGlideTo(216, 888, 10, true);
    for (int32_t m = kNarrowSteps; m >= 0; --m) {
        setMix(m);
        steps::yieldFrame();
    }
    systems::bosshealthbar::hide();

    ActorRef planck(places::planckCallsTheBearsOff());
    planckBurst(planck);
    if (Actor* p = planck.get()) places::planckTurnsToTheHero(p);
    steps::wait(40);
    // Deduver turns to him and looks up.
    const int32_t d = planck.get() ? playerCentreX() - centreX(planck.get()) : 0;
    if ((d < 0 && player::state.hflip) || (d > 0 && !player::state.hflip)) player::turn();
    steps::wait(5);
    player::setAim(d > kCloseToPlanck || d < -kCloseToPlanck ? kAimUpForward : kAimUp);
    steps::wait(35);
    steps::sayLines(kPlanck, 1301, 1303);
    planckLeaves(planck);

    bears::teleportEffects(kTeleportOut);
    bears::hideActors();
    for (int i = 0; i < kWidenFrames; ++i) {
        cam::Bounds& bounds = cam::cameraBounds;
        --bounds.left;
        --bounds.top;
        ++bounds.right;
        ++bounds.bottom;
        steps::yieldFrame();
    }
    const auto& b = player::state.body;
    cam::lookAtWithSpeed(Vec2f{b.x + b.w * 128, b.y + b.h * 128 - 2560}, 8, true);
    cam::cameraBounds = {};
    player::state.camCenterDisplacement.y = 0;
    steps::wait(30);
    player::setAim(0);
    steps::wait(15);
    steps::say(kDeduverCrying, 1304);

    steps::cameraResetToPlayer();
    const Vec2i noted = cam::cameraCenter;
    steps::cameraResetToPlayer();
    steps::cameraJumpTo(noted.x, noted.y);
    steps::cameraReturnToPlayer(16, true);
    steps::achievement("ACH_BOSS_BEARS");
    steps::setQuestDone(kBearsBeaten);
    actors::door::refreshDoors();
    steps::unlockInput();
}

}  // namespace scripts::rumblyjunglescripts

namespace scripts {

namespace rj = rumblyjunglescripts;
using systems::actors::Actor;

// Dravik comes back facing right, the rest face left.
Actor* places::bearComesBack(Bear bear) {
    return rj::makeBear(rj::bearParam(bear, bear == Bear::dravik), kBearsComeBack[rj::bearIndex(bear)]);
}

Actor* places::bearArrives(Bear bear) {
    return rj::makeBear(rj::bearParam(bear, false), kBearsArrive[rj::bearIndex(bear)]);
}

// Dravik turns round after his blow as he goes.
void places::bearTakesItsPlace(Actor* bear, Bear which) {
    if (which == Bear::dravik) rj::bears::setFacingRight(bear, !rj::bears::facingRight(bear));
    const Vec2i at = kBearsTakeTheirPlaces[rj::bearIndex(which)];
    rj::bears::placeInAir(bear, {at.x * 256, at.y * 256});
}

Actor* places::planckOrdersTheBears() {
    Actor* p = rj::makePlanck(kPlanckOrdersTheBears);
    if (p) rj::setPlanckFlip(p, true);
    return p;
}

Actor* places::planckCallsTheBearsOff() { return rj::makePlanck(kPlanckCallsTheBearsOff); }

void places::planckTurnsToTheHero(Actor* planck) { rj::setPlanckFlip(planck, rj::centreX(planck) < rj::playerCentreX()); }

}  // namespace scripts
