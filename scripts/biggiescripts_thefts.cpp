// The core fight's first part: the face's ledge (the face meeting while the
// beast still fires, the jetpack's theft once the council has sent Planck
// in, a quick re-theft after a recovery), the blaster's and the shield's
// thefts in the lower gallery, and the recoveries at the altar exit, whose
// third starts the drill phase.
#include "actors/biggie/biggie.h"
#include "actors/biggie/items.h"
#include "drune/systems/rumbler.h"
#include "scripts/biggiescripts.h"
#include "scripts/biggiescripts_internal.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/player.h"
#include "systems/player/scripted.h"

namespace scripts::biggiescripts {

namespace {

using namespace detail;
using systems::actors::Actor;
namespace biggie = actors::biggie;
namespace player = systems::player;
namespace rumbler = drune::systems::rumbler;

constexpr int kDefaultPlayers = -1;
constexpr uint8_t kAimUpForward = 3;
constexpr uint16_t kRoar = 113;
constexpr int32_t kFaceLedgeFeet = 0x2B100;  // 689 px
// The altar exit's ledge: the player has landed back on it (its top is at
// y 400 in the core's level; feet may sink 2 px into it).
constexpr int32_t kAltarFeet = 402 * 256;
constexpr int32_t kRecoveryPoint = 102;

bool onFloor() { return player::state.onFloor; }

// At most 60 frames for the floor, the run into place by the face, facing
// it, and at most 60 more while the run goes on.
void standByTheFace() {
    steps::waitUntil(onFloor, 60);
    steps::standWithin(1232, 1236, 1233, 1237, false);
    steps::yieldFrame();
    steps::waitUntil([] { return !player::isRunning(); }, 60);
}

// The item appears over Planck's head as the screen darkens, with a shake
// and a rumble, and stays for the frames given.
ActorRef theft(const ActorRef& planck, int16_t frames) {
    ActorRef item;
    if (const Actor* p = planck.get())
        item = ActorRef(systems::actors::createImpl(
            &biggie::StolenPlayerItemImpl, {p->body.x + p->body.w * 128, p->body.y + p->body.h * 128 - 8448}, 0));
    steps::screenShake(896, 64, 0);
    rumbler::Rumble* r = rumbler::createRumble(kDefaultPlayers);
    rumbler::setRumble(r, 256, 25, 15, 0);
    steps::wait(frames);
    rumbler::destroyRumble(r);
    return item;
}

// Planck pops in, takes the item without a word and goes (no input lock).
void planckQuickSteal(uint8_t abilitySet, Vec2i at) {
    steps::openShipDust();
    steps::wait(10);
    const ActorRef planck = planckTeleportsIn(places::planckComesToSteal(at));
    steps::wait(40);
    player::setState(abilitySet);
    const ActorRef item = theft(planck, 40);
    planckTeleportsOut(planck, item);
}

// The camera looks up while Planck takes the item, then settles back.
void quickStealLookingUp(uint8_t abilitySet, Vec2i at, int32_t lookUp) {
    player::state.camCenterDisplacement.y = lookUp;
    planckQuickSteal(abilitySet, at);
    steps::wait(8);
    player::state.camCenterDisplacement.y = 0;
    player::state.forceCamUpdate = true;
}

void deduverMeetsBiggieFace() {
    steps::lockInput();
    steps::cameraGlideTo(1080, 628, 5);
    steps::wait(50);
    rumbler::quickRumble(204, 7, 60, 0, kDefaultPlayers);
    steps::screenShake(1024, 8, 1);
    steps::sound(kRoar);
    steps::duckSong(128, 30, 4);
    steps::wait(40);
    steps::say(kDeduver, lnDdTheWallHasAFace);
    biggie::biggieStartFire();
    steps::cameraGlideTo(1056, 512, 4);
    steps::wait(110);
    steps::cameraGlideBackToPlayer(5);
    steps::wait(30);
    steps::unlockInput();
}

void jetpackTheft() {
    auto& b = biggie::state;
    steps::openShipDust();
    biggie::biggieStopFire();
    b.biggiePhase = kPhaseThefts;
    b.biggieLaps = 0;
    biggie::setupBiggieBlockades();
    b.globalBiggieFlags |= kJetpackTaken;
    biggie::backupBiggieState();
    steps::lockInput();
    steps::yieldFrame();
    standByTheFace();

    steps::cameraGlideTo(1189, 635, 5);
    steps::wait(10);
    steps::faceLeft();
    steps::wait(4);
    player::setAim(kAimUpForward);
    steps::wait(20);
    const ActorRef planck = planckTeleportsIn(places::planckComesToSteal(places::kPlanckTakesTheJetpack));
    musicDim();
    steps::wait(10);

    steps::sayLines(kPlanck, lnPlSurvivedTheFall, lnPlNeverClimbOut);
    steps::cameraGlideTo(1213, 667, 8);
    bigQuake(qfSound | qfSmallChunks);
    steps::say(kDeduver, lnDdDropMeInAPit);
    steps::wait(20);
    bigQuake(0);
    steps::sound(kRoar);
    rumbler::quickRumble(204, 7, 60, 0, kDefaultPlayers);
    steps::duckSong(128, 30, 4);
    steps::wait(100);

    steps::sayLines(kRudodirRadio, lnRdComeIn, lnRdGetAwayFromHim);
    steps::wait(30);
    steps::cameraGlideTo(1189, 635, 8);
    steps::say(kPlanck, lnPlNoOneIsComing);
    steps::cameraGlideTo(1213, 667, 8);
    steps::say(kDeduver, lnDdHellCome);
    bigQuake(qfSound | qfSmallChunks);
    steps::wait(30);
    steps::cameraGlideTo(1189, 635, 8);
    steps::say(kPlanck, lnPlYourJetpack);
    steps::wait(40);

    steps::cameraGlideTo(places::kPlanckTakesTheJetpack.x, places::kPlanckTakesTheJetpack.y, 10);
    player::setStateNoJet();
    const ActorRef item = theft(planck, 50);
    planckTeleportsOut(planck, item);
    steps::wait(10);

    player::setAim(0);
    biggie::biggieStartFire();
    steps::cameraReturnToPlayer(16);
    steps::unlockInput();
    musicBack();
}

}  // namespace

void BiggieStartNoJet(Coro&) {
    auto& b = biggie::state;
    if (b.biggiePhase <= kPhaseFire && b.biggieHealth <= kWornDown && (b.globalBiggieFlags & kPlanckSentIn) &&
        feetY() <= kFaceLedgeFeet) {
        jetpackTheft();
    } else if (b.biggiePhase == kPhaseThefts && player::getState() != player::psNoJet &&
               (b.biggieLaps != 0 || (b.globalBiggieFlags & kJetpackTaken))) {
        quickStealLookingUp(player::psNoJet, places::kPlanckTakesTheJetpack, -10240);
    } else if (b.biggiePhase == kPhaseFire && !(b.globalBiggieFlags & kFaceMet)) {
        b.globalBiggieFlags |= kFaceMet;
        steps::lockInput();
        biggie::biggieStopFire();
        steps::yieldFrame();
        standByTheFace();
        deduverMeetsBiggieFace();
        steps::unlockInput();
    }
}

void BiggieStartNoGun(Coro&) {
    if (biggie::state.biggiePhase != kPhaseThefts || player::getState() == player::psNoGun) return;
    steps::openShipDust();
    if (biggie::state.biggieLaps != 0) {
        planckQuickSteal(player::psNoGun, places::kPlanckTakesTheBlaster);
        return;
    }
    steps::yieldFrame();
    steps::waitUntil(onFloor);
    steps::lockInput();
    steps::standWithin(1547, 1551, 1548, 1552, false);
    steps::wait(4);
    steps::wait(10);
    steps::cameraGlideTo(places::kPlanckTakesTheBlaster.x, places::kPlanckTakesTheBlaster.y, 5);
    steps::wait(20);
    musicDim();
    const ActorRef planck = planckTeleportsIn(places::planckComesToSteal(places::kPlanckTakesTheBlaster));
    steps::say(kPlanck, lnPlTheBlasterNext);
    steps::wait(20);
    player::setStateNoGun();
    const ActorRef item = theft(planck, 30);
    player::setAim(0);
    steps::cameraReturnToPlayer(10);
    steps::unlockInput();
    musicBack();
    planckTeleportsOut(planck, item);
}

void BiggieStartNoShield(Coro&) {
    if (biggie::state.biggiePhase != kPhaseThefts || player::getState() == player::psNoShield) return;
    steps::openShipDust();
    if (biggie::state.biggieLaps != 0) {
        quickStealLookingUp(player::psNoShield, places::kPlanckTakesTheShield, -14848);
        return;
    }
    steps::yieldFrame();
    steps::waitUntil(onFloor);
    steps::lockInput();
    steps::wait(10);
    steps::cameraGlideTo(places::kPlanckTakesTheShield.x, places::kPlanckTakesTheShield.y, 5);
    steps::wait(10);
    musicDim();
    const ActorRef planck = planckTeleportsIn(places::planckComesToSteal(places::kPlanckTakesTheShield));
    steps::wait(20);
    steps::faceLeft();
    steps::wait(4);
    player::setAim(kAimUpForward);
    steps::say(kPlanck, lnPlYourShield);
    steps::wait(20);
    player::setStateNoShield();
    const ActorRef item = theft(planck, 30);
    musicBack();
    player::setAim(0);
    steps::cameraReturnToPlayer(10);
    steps::unlockInput();
    planckTeleportsOut(planck, item);
}

void BiggieItemRecovered(Coro&) {
    auto& b = biggie::state;
    if (b.biggiePhase != kPhaseThefts) return;
    ++b.biggieLaps;
    player::setSpawnPos(kRecoveryPoint);
    b.globalBiggieFlags |= kItemWonBack;
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor && feetY() <= kAltarFeet; });
    steps::lockInput();
    if (b.biggieLaps == 3) {
        b.biggiePhase = kPhaseDrill;
        b.biggieLaps = 0;
        biggie::setupBiggieBlockades();
        showTheDrill();
        b.globalBiggieFlags |= kDrillShown;
    } else if (b.biggieLaps > 3) {
        steps::sayFixed(kDeduver, "Shouldn't I be on\nthe next phase by now?");
    }
    steps::unlockInput();
    biggie::backupBiggieState();
}

}  // namespace scripts::biggiescripts
