// The temple guard and the three talking bells. Each bell talks when the
// hero comes near (the camera glides up to it and back), grumbles when an
// ordinary bullet hits it and rings for a charge shot; the guard counts the
// rung bells, and the third ring plays the door's cutscene: the screen goes
// dark, comes up on the temple door, the ground shakes and the padlock
// falls. The temple wraps, so the camera always looks at the copy of a bell
// nearest the hero.
#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/npcs/totummycitizen.h"
#include "actors/switches/floorswitch.h"
#include "actors/temple/bell.h"
#include "actors/temple/totummydoor.h"
#include "actors/temple/totummypadlock.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/tileengine.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "scripts/totummyscripts_internal.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"

namespace scripts::totummyscripts {

namespace {

using namespace detail;
using drune::types::Vec2i;
using systems::actors::Actor;
namespace cam = drune::systems::camera;

// The speed handed to each glide here, out to a bell and back to the hero alike.
constexpr int32_t kGlide = 5;
// These points are whole pixels, while the player's body is kept in 1/256 pixel; nearestCopy
// converts between the two.
constexpr Vec2i kLittleDingPoint{216, 552}, kTunnelHintPoint{16, 624};
constexpr Vec2i kBigDongPoint{776, 1372}, kDubnbellePoint{112, 1164};
constexpr Vec2i kTempleDoorPoint{1952, 976};
constexpr int32_t kGuardSide = 40;

// ---- the steps the bell scripts share

// The copy of a point (pixels) nearest the player in the wrapping temple.
Vec2i nearestCopy(Vec2i point) {
    const auto& body = systems::player::state.body;
    // Scaled up to match the body's units, so x 216 becomes 55296. moveToCorrectUniverse then
    // shifts `at` in place to the copy nearest the hero, and the shift by 8 returns it to pixels.
    drune::types::Vec2f at{point.x * 256, point.y * 256};
    systems::world::moveToCorrectUniverse(at, {body.x, body.y});
    return {at.x >> 8, at.y >> 8};
}

// The camera glides to the bell (or the hint) and later comes back.
void lookAt(Vec2i point) {
    // The copy is picked once, when the glide starts. The scripts lock input before calling this,
    // so the hero is not steered towards another copy meanwhile.
    const Vec2i at = nearestCopy(point);
    steps::cameraGlideTo(at.x, at.y, kGlide, true);
}
void lookBack() { steps::cameraReturnToPlayer(kGlide); }

// Input locked, then frames until the hero stands on the floor (a talk
// started in mid-jump waits for the landing).
void settle() {
    // Locking comes first so that the hero can't jump again during the wait. Input is still locked
    // on return, and the caller has to unlock it. The yield lets at least one frame pass even if
    // he already stands.
    steps::lockInput();
    steps::yieldFrame();
    steps::waitUntil([] { return systems::player::state.onFloor; });
}

bool shotInFlight() {
    // Looks through the whole actor list, so a shot anywhere counts, not just one near a bell.
    return steps::firstOfKind(&actors::bullet::BulletImpl) || steps::firstOfKind(&actors::chargeshot::ChargeShotImpl);
}

// Bullets that hit a bell while its grumble played start nothing afterwards.
void forgetBulletHits() {
    // Clears the hit on each bell in the list, not just on the one that has grumbled.
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::bell::BellImpl) actors::bell::forgetBulletHit(a);
}

// ---- the guard

void TotummyGuard_First() {
    steps::sayLines(kTempleGuard, 1729, 1732);
    // Each bell's first talk also activates its own quest, so the hero may meet the bells before
    // the guard.
    steps::setQuestActive(kDubnbelleQuest);
    steps::setQuestActive(kBigDongQuest);
    steps::setQuestActive(kLittleDingQuest);
}

void TotummyGuard_Repeat() {
    // By the bells rung: Big Dong 1, Dubnbelle 2, Little Ding 4.
    constexpr uint16_t kProgress[8] = {1734, 1735, 1736, 1740, 1737, 1739, 1738, 0};
    steps::say(kTempleGuard, 1733);
    const int index = 2 * questDone(kDubnbelleQuest) + questDone(kBigDongQuest) + 4 * questDone(kLittleDingQuest);
    if (kProgress[index]) steps::say(kTempleGuard, kProgress[index]);
}

void TotummyGuard_Done() { steps::sayLines(kTempleGuard, 1741, 1742); }

void TotummyGuard_ReallyDone() {
    steps::say(kTempleGuard, 1743);
    if (!trialFlag(kTrialOne) || !trialFlag(kTrialTwo) || !trialFlag(kTrialThree)) return;
    steps::setQuestDone(kGuardCardGiven);
    if (!hasFriend(kTempleGuardCard)) steps::friendCard(kTempleGuardCard);
}

// ---- Little Ding

void LittleDing_First() {
    steps::sayLines(kLittleDing, 1691, 1693);
    steps::setQuestActive(kLittleDingQuest);
}
void LittleDing_Second() { steps::say(kLittleDing, 1694); }
void LittleDing_Third() {
    // Moves the view on from the bell, where TalkToLittleDing has already put it. That caller also
    // sends the camera back afterwards.
    lookAt(kTunnelHintPoint);
    steps::say(kLittleDing, 1695);
    lookBack();
}
void LittleDing_Wrong_Bullet() { steps::sayLines(kLittleDing, 1696, 1697); }
void LittleDing_Success() {
    // Must be set before checkAllBells, which counts the quest bits. No card is given here: Little
    // Ding hands his over at a later talk.
    steps::setQuestDone(kLittleDingQuest);
    steps::wait(30);
    steps::say(kLittleDing, 1700);
    checkAllBells();
}
void LittleDing_TooMany() { steps::say(kLittleDing, 1702); }

// ---- Big Dong

void BigDong_First() {
    steps::sayLines(kBigDong, 1704, 1705);
    steps::setQuestActive(kBigDongQuest);
}
void BigDong_Comeback() { steps::say(kBigDong, 1706); }
void BigDong_Ready() { steps::sayLines(kBigDong, 1707, 1711); }
void BigDong_Ready_Again() { steps::say(kBigDong, 1712); }
void BigDong_Wrong_Bullet() { steps::say(kBigDong, 1713); }
void BigDong_Success() {
    steps::wait(30);
    steps::say(kBigDong, 1714);
    // Set ahead of checkAllBells so that this ring is counted. The friend test keeps a card
    // already held from being given twice.
    steps::setQuestDone(kBigDongQuest);
    if (!hasFriend(kBigDongCard)) steps::friendCard(kBigDongCard);
    checkAllBells();
}
void BigDong_TooMany() { steps::say(kBigDong, 1715); }

// ---- Dubnbelle

void Dubnbelle_First() {
    steps::sayLines(kDubnbelle, 1717, 1718);
    steps::setQuestActive(kDubnbelleQuest);
}
void Dubnbelle_Wrong_Bullet() { steps::sayLines(kDubnbelle, 1719, 1720); }
void Dubnbelle_Success() {
    steps::wait(30);
    steps::sayLines(kDubnbelle, 1721, 1722);
    steps::setQuestDone(kDubnbelleQuest);
    if (!hasFriend(kDubnbelleCard)) steps::friendCard(kDubnbelleCard);
    checkAllBells();
}
void Dubnbelle_TooMany() { steps::say(kDubnbelle, 1723); }

// ---- what the three bells do alike

struct BellScripts {
    unsigned quest;
    Vec2i point;
    bool settles;      // Big Dong and Dubnbelle wait for the hero to land
    bool pausesFirst;  // Little Ding lets the camera arrive before he talks
    // These run with input locked and the camera sent to the bell; the shared functions below do
    // the locking, the return glide and the unlocking.
    void (*wrongBullet)();
    void (*success)();
    void (*tooMany)();
};
constexpr BellScripts kLittleDingScripts{kLittleDingQuest, kLittleDingPoint, false, true,
                                         LittleDing_Wrong_Bullet, LittleDing_Success, LittleDing_TooMany};
constexpr BellScripts kBigDongScripts{kBigDongQuest, kBigDongPoint, true, false,
                                      BigDong_Wrong_Bullet, BigDong_Success, BigDong_TooMany};
constexpr BellScripts kDubnbelleScripts{kDubnbelleQuest, kDubnbellePoint, true, false,
                                        Dubnbelle_Wrong_Bullet, Dubnbelle_Success, Dubnbelle_TooMany};

// Either way input ends up locked, and the caller must unlock it.
void lockOrSettle(const BellScripts& b) {
    if (b.settles)
        settle();
    else
        steps::lockInput();
}

void shotWithWrongBullet(const BellScripts& b) {
    // A rung bell ignores ordinary bullets. Returning before the lock means there is nothing to
    // undo.
    if (questDone(b.quest)) return;
    lockOrSettle(b);
    lookAt(b.point);
    if (b.pausesFirst) steps::wait(20);
    b.wrongBullet();
    lookBack();
    // Done before input returns, so hits gathered during the talk are dropped before the hero can
    // fire anew.
    forgetBulletHits();
    steps::unlockInput();
}

void shotWithChargeShot(const BellScripts& b) {
    lockOrSettle(b);
    // The copy is fixed before the wait, so the later glide goes to the one nearest when the
    // script took hold.
    const Vec2i at = nearestCopy(b.point);
    steps::wait(30);
    steps::cameraGlideTo(at.x, at.y, kGlide, true);
    if (b.pausesFirst) steps::wait(20);
    // Unlike an ordinary bullet, a charge shot still gets an answer from a rung bell. Little
    // Ding's waits then add up to 30 + 20 + 30 = 80, the others' to 60.
    if (questDone(b.quest)) {
        steps::wait(30);
        b.tooMany();
    } else {
        // On the third ring this also plays the door cutscene, through checkAllBells, before the
        // lines below run.
        b.success();
    }
    lookBack();
    steps::unlockInput();
}

// A talk of Big Dong: once a run, settled and with the bell in view.
void bigDongTalk(bool& once, void (*talk)()) {
    if (questDone(kBigDongQuest) || once) return;
    // `once` refers to a field of the module's state. It is set before settle yields, so a trigger
    // met again during the talk finds it taken.
    once = true;
    settle();
    lookAt(kBigDongPoint);
    talk();
    lookBack();
    steps::unlockInput();
}

}  // namespace

void TalkToTotummyGuard(Coro&) {
    steps::lockInput();
    steps::approach(&actors::npcs::TotummyCitizenImpl, kGuardSide);
    // The active bit of kTempleOpen serves as the "door is open" mark, set at the end of
    // checkAllBells. The guard's talk moves on from there, and again once kPrizeGiven is done.
    if (!questActive(kTempleOpen)) {
        if (!state.alreadySpokenToTotummyGuard)
            TotummyGuard_First();
        else
            TotummyGuard_Repeat();
        // Kept in module state and not saved, so after moduleInit the guard starts with his first
        // lines again, even with some bells rung.
        state.alreadySpokenToTotummyGuard = true;
    } else if (!questDone(kPrizeGiven)) {
        TotummyGuard_Done();
    } else {
        TotummyGuard_ReallyDone();
    }
    steps::unlockInput();
}

void TalkToLittleDing(Coro&) {
    // A shot in flight ends the script before the ready flag is used up, so a later trigger can
    // still start the talk.
    if (!state.littleDingReadyToTalkAgain || shotInFlight()) return;
    state.littleDingReadyToTalkAgain = false;
    steps::lockInput();
    if (!questDone(kLittleDingQuest)) {
        lookAt(kLittleDingPoint);
        steps::wait(20);
        // Counts talks since the module started: 1 and 2 have lines of their own, and 3 onwards
        // repeat the tunnel hint.
        ++state.littleDingAttempts;
        if (state.littleDingAttempts == 1)
            LittleDing_First();
        else if (state.littleDingAttempts == 2)
            LittleDing_Second();
        else
            LittleDing_Third();
        lookBack();
        steps::unlockInput();
        return;
    }
    // Reached once he has rung. The first such talk gives the card without moving the camera, and
    // later ones just unlock input.
    if (hasFriend(kLittleDingCard)) {
        steps::unlockInput();
        return;
    }
    steps::say(kLittleDing, 1701);
    steps::friendCard(kLittleDingCard);
    steps::unlockInput();
}

void TalkToLittleDingWrongSide(Coro&) {
    // Heckles once a run, and leaves the ready flag and the attempt count of his normal talk
    // alone.
    if (state.littleDingHasHeckledYou || questDone(kLittleDingQuest)) return;
    steps::lockInput();
    lookAt(kLittleDingPoint);
    steps::wait(20);
    state.littleDingHasHeckledYou = true;
    steps::sayLines(kLittleDing, 1698, 1699);
    lookBack();
    steps::unlockInput();
}

void SetLittleDingReadyToTalkAgain(Coro&) { state.littleDingReadyToTalkAgain = true; }
void ShotLittleDingWithWrongBullet(Coro&) { shotWithWrongBullet(kLittleDingScripts); }
void ShotLittleDingWithChargeShot(Coro&) { shotWithChargeShot(kLittleDingScripts); }

// The intro and the comeback pass separate flags, so each can play once a run.
void TalkToBigDongIntro(Coro&) { bigDongTalk(state.bigDongAlreadyIntroed, BigDong_First); }
void TalkToBigDongComeBack(Coro&) { bigDongTalk(state.bigDongAlreadyComeback, BigDong_Comeback); }

void TalkToBigDongReady(Coro&) {
    if (questDone(kBigDongQuest)) return;
    settle();
    lookAt(kBigDongPoint);
    // This talk can repeat until the bell rings, so the flag chooses between the long and the
    // short version instead of blocking it.
    if (!state.bigDongAlreadyReady) {
        BigDong_Ready();
        state.bigDongAlreadyReady = true;
    } else {
        BigDong_Ready_Again();
    }
    lookBack();
    steps::unlockInput();
}

void SetBigDongReadyToTalkAgain(Coro&) { state.bigDongReadyToTalkAgain = true; }
void ShotBigDongWithWrongBullet(Coro&) { shotWithWrongBullet(kBigDongScripts); }
void ShotBigDongWithChargeShot(Coro&) { shotWithChargeShot(kBigDongScripts); }

void TalkToDubnbelle(Coro&) {
    if (!state.dubnbelleReadyToTalkAgain || questDone(kDubnbelleQuest)) return;
    // Cleared before settle yields. The same lines play again after SetDubnbelleReadyToTalkAgain,
    // until she has rung.
    state.dubnbelleReadyToTalkAgain = false;
    settle();
    lookAt(kDubnbellePoint);
    Dubnbelle_First();
    lookBack();
    steps::unlockInput();
}

void SetDubnbelleReadyToTalkAgain(Coro&) { state.dubnbelleReadyToTalkAgain = true; }
void ShotDubnbelleWithWrongBullet(Coro&) { shotWithWrongBullet(kDubnbelleScripts); }
void ShotDubnbelleWithChargeShot(Coro&) { shotWithChargeShot(kDubnbelleScripts); }

void checkAllBells() {
    const int rung = questDone(kDubnbelleQuest) + questDone(kBigDongQuest) + questDone(kLittleDingQuest);
    // With two bells rung this reports 2 and returns. The kTempleOpen test keeps the cutscene from
    // playing again when all three are already done.
    if (rung < 3 || questActive(kTempleOpen)) {
        steps::stat("STA_RUNGBELLS", rung);
        return;
    }
    steps::lockInput();
    steps::wait(30);
    steps::fadeOut(0, 8);
    steps::wait(32);
    // The jump and the redraw fall between fade out and fade in, so the cut to the door is not
    // seen.
    steps::cameraJumpTo(kTempleDoorPoint.x, kTempleDoorPoint.y);
    drune::systems::tileengine::redraw();
    steps::wait(20);
    steps::fadeIn(8);
    steps::wait(32);

    drune::systems::rumbler::quickRumble(204, 5, 30, 0, -1);
    cam::shake(768, 64);
    cam::hitStop(4);
    steps::wait(4);
    // Either lookup may come back null. The padlock's fall is then skipped, but the cutscene runs
    // on and the temple still opens.
    if (Actor* door = steps::firstOfKind(&actors::totummydoor::TotummyDoorImpl))
        if (Actor* padlock = actors::totummydoor::padlockOf(door)) actors::totummypadlock::detach(padlock);
    steps::sound(41);

    steps::wait(80);
    steps::achievement("ACH_PROGRESS_RINGTHEBELLS");
    steps::fadeOut(0, 8);
    steps::wait(32);
    // Drops the look at once instead of gliding back, again behind the fade.
    cam::instantStopLooking();
    drune::systems::tileengine::redraw();
    steps::wait(10);
    steps::fadeIn(8);
    steps::wait(32);

    // From here the guard's talk changes, and further calls to this function take the early
    // return.
    steps::setQuestActive(kTempleOpen);
    steps::unlockInput();
    steps::stat("STA_RUNGBELLS", rung);
}

void OpenTotummyOneWayExit(Coro&) {
    // The nearest switch is pressed if there is one; Little Ding's ready flag is set either way.
    if (Actor* s = steps::nearestOfKind(&actors::floor_switch::SwitchImpl, steps::playerCentre()))
        actors::floor_switch::autoPress(s);
    state.littleDingReadyToTalkAgain = true;
}

}  // namespace scripts::totummyscripts
