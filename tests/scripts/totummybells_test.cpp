// The Totummy temple's guard and its three talking bells in the booted game:
// the guard's first lines and his progress line for every set of rung
// bells, the open temple and his card only after all three trials; Little
// Ding's attempts with the tunnel hint again and again, his silence while a
// shot flies and his card once rung; Big Dong's talks once a run; the
// grumbles at bullets, the rings for charge shots with their cards, the
// enough lines, and the door's cutscene with the padlock falling once; the
// one-way exits pressing the nearest switch and re-arming Little Ding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "actors/bullet.h"
#include "actors/npcs/totummycitizen.h"
#include "actors/switches/floorswitch.h"
#include "actors/temple/bell.h"
#include "actors/temple/totummydoor.h"
#include "actors/temple/totummypadlock.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"
#include "totummy_fixture.h"

namespace {

using test::Totummy;
namespace tt = scripts::totummyscripts;
namespace steps = scripts::steps;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;
using Reports = std::vector<std::string>;

// The bells' reports among those sent (the cards send the friends' count).
Reports bellReports(const Reports& sent) {
    Reports out;
    for (const std::string& r : sent)
        if (r.starts_with("STA_RUNGBELLS") || r.starts_with("ACH_")) out.push_back(r);
    return out;
}

constexpr unsigned kDubnbelle = 64, kBigDong = 65, kLittleDing = 66, kTempleOpen = 67, kPrize = 67;

Actor* bellOfKind(int kind) {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::bell::BellImpl) {
            // The bells of the temple lie far apart; the kind shows by the
            // bell's point.
            const int32_t x = (a->body.x >> 8) + a->body.w / 2;
            const int32_t wanted[3] = {216, 776, 112};
            if (std::abs(x - wanted[kind]) < 40) return a;
        }
    return nullptr;
}

// The padlock on the temple door, while there is one.
Actor* padlock() {
    Actor* door = steps::firstOfKind(&actors::totummydoor::TotummyDoorImpl);
    return door ? actors::totummydoor::padlockOf(door) : nullptr;
}

// A bullet of the hero's hits the bell (the bullet is gone at once).
void bulletHits(Actor* bell) {
    Actor* bullet = systems::actors::createImpl(&actors::bullet::BulletImpl, {0, 0}, 0);
    ASSERT_NE(bullet, nullptr);
    const systems::actors::HitInfo hit{.kind = systems::actors::hkShot, .source = bullet};
    bell->impl->hit(bell, &hit);
    systems::actors::destroyActor(bullet);
}

// ---------------------------------------------------------------- the guard

TEST_F(Totummy, TheGuardSendsTheHeroToTheBellsAndCountsThoseRung) {
    struct Case {
        const char* rung;
        std::initializer_list<unsigned> done;
        Ids progress;
    };
    const Case cases[] = {
        {"none", {}, {1734}},
        {"Big Dong", {kBigDong}, {1735}},
        {"Dubnbelle", {kDubnbelle}, {1736}},
        {"Big Dong and Dubnbelle", {kBigDong, kDubnbelle}, {1740}},
        {"Little Ding", {kLittleDing}, {1737}},
        {"Little Ding and Big Dong", {kLittleDing, kBigDong}, {1739}},
        {"Little Ding and Dubnbelle", {kLittleDing, kDubnbelle}, {1738}},
        {"all three, before the cutscene", {kLittleDing, kBigDong, kDubnbelle}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rung);
        tt::state = {};
        enterAt(kGrandHall, [&] { setQuestDone(c.done); });
        EXPECT_EQ(run("runTalkToTotummyGuard"), range(1729, 1732));
        EXPECT_TRUE(questActive(kDubnbelle) && questActive(kBigDong) && questActive(kLittleDing));
        Ids again{1733};
        again.insert(again.end(), c.progress.begin(), c.progress.end());
        EXPECT_EQ(run("runTalkToTotummyGuard"), again);
        EXPECT_EQ(run("runTalkToTotummyGuard"), again);
        EXPECT_EQ(avatars(), std::vector<uint8_t>(again.size(), 46));
    }
}

TEST_F(Totummy, TheGuardWalksUpToHimselfAndNotToTheElder) {
    enterAt(kGrandHall);
    Actor* guard = steps::nearestOfKind(&actors::npcs::TotummyCitizenImpl, steps::playerCentre());
    ASSERT_NE(guard, nullptr);
    const int32_t c = steps::centreOf(guard).x;
    run("runTalkToTotummyGuard");
    const int32_t p = systems::player::state.center.x;
    EXPECT_GE(p, c + 31);
    EXPECT_LE(p, c + 49);
}

TEST_F(Totummy, OnceTheTempleIsOpenTheGuardSpeaksOfItAndAfterThePrizeOfHisCard) {
    // All three rung before ever meeting him: straight to the open temple.
    enterAt(kGrandHall, [&] {
        setQuestDone({kLittleDing, kBigDong, kDubnbelle});
        setQuestActive({kTempleOpen});
    });
    EXPECT_EQ(run("runTalkToTotummyGuard"), range(1741, 1742));
    EXPECT_EQ(run("runTalkToTotummyGuard"), range(1741, 1742));
    EXPECT_FALSE(questActive(kLittleDing));

    struct Case {
        std::initializer_list<unsigned> trials;
        bool card;
    };
    const Case cases[] = {
        {{}, false}, {{1}, false}, {{1, 2}, false}, {{2, 3}, false}, {{1, 3}, false},
        {{1, 2, 4}, false}, {{18, 19, 1, 2}, false}, {{1, 2, 3}, true}, {{1, 2, 3, 4, 5, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trials " << testing::PrintToString(std::vector<unsigned>(c.trials)));
        enterAt(kGrandHall, [&] {
            setQuestActive({kTempleOpen});
            setQuestDone({kPrize});
            setTrials(c.trials);
        });
        for (int talk = 0; talk < 2; ++talk) {
            EXPECT_EQ(run("runTalkToTotummyGuard"), Ids{1743});
            EXPECT_EQ(friendMade(34), c.card);
            EXPECT_EQ(questDone(167), c.card);
        }
    }
}

// ---------------------------------------------------------------- Little Ding

TEST_F(Totummy, LittleDingTriesThreeWaysAndKeepsGivingTheTunnelHint) {
    enterAt(kDingsChamber);
    const Ids expected[] = {range(1691, 1693), {1694}, {1695}, {1695}, {1695}};
    for (const Ids& lines : expected) {
        EXPECT_EQ(run("runTalkToLittleDing"), lines);
        EXPECT_EQ(avatars(), std::vector<uint8_t>(lines.size(), 57));
        // Not again until a trigger re-arms him.
        EXPECT_EQ(run("runTalkToLittleDing"), Ids{});
        run("runSetLittleDingReadyToTalkAgain");
    }
    EXPECT_TRUE(questActive(kLittleDing));
    EXPECT_EQ(tt::state.littleDingAttempts, 5);
}

TEST_F(Totummy, LittleDingSaysNothingWhileAShotFlies) {
    enterAt(kDingsChamber);
    hold({gameinput::gkShoot});
    ASSERT_GT(countOf(&actors::bullet::BulletImpl), 0);
    EXPECT_EQ(run("runTalkToLittleDing"), Ids{});
    EXPECT_TRUE(tt::state.littleDingReadyToTalkAgain);
    EXPECT_EQ(tt::state.littleDingAttempts, 0);
    ASSERT_TRUE(playUntil([] { return countOf(&actors::bullet::BulletImpl) == 0; }));
    EXPECT_EQ(run("runTalkToLittleDing"), range(1691, 1693));
}

TEST_F(Totummy, ARungLittleDingGivesHisCardOnceAndThenLeavesTheLockAsFound) {
    enterAt(kDingsChamber, [] { setQuestDone({kLittleDing}); });
    EXPECT_EQ(run("runTalkToLittleDing"), Ids{1701});
    EXPECT_TRUE(friendMade(33));
    EXPECT_EQ(tt::state.littleDingAttempts, 0);

    for (const int64_t lockBefore : {0, 1, 2}) {
        SCOPED_TRACE(lockBefore);
        run("runSetLittleDingReadyToTalkAgain");
        for (int64_t i = 0; i < lockBefore; ++i) steps::lockInput();
        start("runTalkToLittleDing");
        EXPECT_FALSE(scriptRunning());
        EXPECT_TRUE(said.empty());
        EXPECT_EQ(inputLock(), lockBefore);
        EXPECT_FALSE(tt::state.littleDingReadyToTalkAgain);
        for (int64_t i = 0; i < lockBefore; ++i) steps::unlockInput();
    }
}

TEST_F(Totummy, LittleDingHecklesFromAcrossOnceAndNotWhenRung) {
    enterAt(kDingsChamber);
    EXPECT_EQ(run("runTalkToLittleDingWrongSide"), range(1698, 1699));
    EXPECT_EQ(run("runTalkToLittleDingWrongSide"), Ids{});
    tt::state = {};
    setQuestDone({kLittleDing});
    EXPECT_EQ(run("runTalkToLittleDingWrongSide"), Ids{});
}

// ---------------------------------------------------------------- Big Dong and Dubnbelle

TEST_F(Totummy, BigDongTalksEachTimeOnlyOnceARunAndThenShortly) {
    enterAt(kBigDongsHall);
    EXPECT_EQ(run("runTalkToBigDongIntro"), range(1704, 1705));
    EXPECT_TRUE(questActive(kBigDong));
    EXPECT_EQ(run("runTalkToBigDongIntro"), Ids{});
    EXPECT_EQ(run("runTalkToBigDongComeBack"), Ids{1706});
    EXPECT_EQ(run("runTalkToBigDongComeBack"), Ids{});
    EXPECT_EQ(run("runTalkToBigDongReady"), range(1707, 1711));
    EXPECT_EQ(run("runTalkToBigDongReady"), Ids{1712});
    run("runSetBigDongReadyToTalkAgain");
    EXPECT_EQ(run("runTalkToBigDongReady"), Ids{1712});
    EXPECT_EQ(avatars(), std::vector<uint8_t>{58});

    setQuestDone({kBigDong});
    tt::state = {};
    for (const char* s : {"runTalkToBigDongIntro", "runTalkToBigDongComeBack", "runTalkToBigDongReady"})
        EXPECT_EQ(run(s), Ids{}) << s;
}

TEST_F(Totummy, DubnbelleTalksAgainOnlyOnceHerTriggerReArmsHer) {
    enterAt(kDubnbellesHall);
    EXPECT_EQ(run("runTalkToDubnbelle"), range(1717, 1718));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{59, 59}));
    EXPECT_TRUE(questActive(kDubnbelle));
    EXPECT_EQ(run("runTalkToDubnbelle"), Ids{});
    run("runSetDubnbelleReadyToTalkAgain");
    EXPECT_EQ(run("runTalkToDubnbelle"), range(1717, 1718));
    run("runSetDubnbelleReadyToTalkAgain");
    setQuestDone({kDubnbelle});
    EXPECT_EQ(run("runTalkToDubnbelle"), Ids{});
}

// A talk begun in mid-air waits until the hero has landed.
TEST_F(Totummy, BigDongWaitsForTheHeroToLand) {
    enterAt(kBigDongsHall);
    placePlayerAt(systems::player::state.center.x, systems::player::state.center.y - 40);
    frame();
    ASSERT_FALSE(systems::player::state.onFloor);
    said.clear();
    start("runTalkToBigDongIntro");
    ASSERT_TRUE(scriptRunning());
    int inTheAir = 0;
    for (; inTheAir < 120; ++inTheAir) {
        frame();
        if (systems::player::state.onFloor) break;
        EXPECT_TRUE(said.empty());
    }
    EXPECT_GT(inTheAir, 0);
    confirmLines();
    EXPECT_EQ(ids(), range(1704, 1705));
}

// ---------------------------------------------------------------- shots at the bells

struct BellCase {
    const char* name;
    int32_t point;
    int kind;
    unsigned quest;
    const char *wrong, *charged;
    Ids grumble, ring, enough;
    int card;  // -1: none with the ring
};
const BellCase kBells[] = {
    {"Little Ding", 438, 0, kLittleDing, "runShotLittleDingWithWrongBullet", "runShotLittleDingWithChargeShot",
     {1696, 1697}, {1700}, {1702}, -1},
    {"Big Dong", 432, 1, kBigDong, "runShotBigDongWithWrongBullet", "runShotBigDongWithChargeShot", {1713}, {1714},
     {1715}, 31},
    {"Dubnbelle", 439, 2, kDubnbelle, "runShotDubnbelleWithWrongBullet", "runShotDubnbelleWithChargeShot",
     {1719, 1720}, {1721, 1722}, {1723}, 32},
};

TEST_F(Totummy, BulletsGetAGrumbleUntilTheBellHasRungAndLeaveNoHitBehind) {
    for (const BellCase& b : kBells) {
        SCOPED_TRACE(b.name);
        enterAt(b.point);
        Actor* bell = bellOfKind(b.kind);
        ASSERT_NE(bell, nullptr);
        start(b.wrong);
        ASSERT_TRUE(scriptRunning());
        // A bullet that hits while the grumble plays.
        frames(5);
        bulletHits(bell);
        confirmLines();
        EXPECT_EQ(ids(), b.grumble);
        EXPECT_FALSE(actors::bell::swingOf(bell).hitByBullet);
        frames(3);
        EXPECT_FALSE(scriptRunning());

        setQuestDone({b.quest});
        EXPECT_EQ(run(b.wrong), Ids{});
    }
}

TEST_F(Totummy, AChargeShotRingsEachBellOnceAndThenItHasHadEnough) {
    for (const BellCase& b : kBells) {
        SCOPED_TRACE(b.name);
        enterAt(b.point);
        EXPECT_EQ(run(b.charged), b.ring);
        EXPECT_TRUE(questDone(b.quest));
        if (b.card >= 0) {
            EXPECT_TRUE(friendMade(b.card));
        }
        EXPECT_EQ(bellReports(storefront()), Reports{"STA_RUNGBELLS=1"});
        EXPECT_EQ(run(b.charged), b.enough);
        EXPECT_EQ(bellReports(storefront()), Reports{"STA_RUNGBELLS=1"});
        EXPECT_FALSE(questActive(kTempleOpen));
        // A bullet on a rung bell starts nothing visible.
        EXPECT_EQ(run(b.wrong), Ids{});
    }
}

// The bells rung in every order: the stat after each ring, the door's
// cutscene at the third only (once), the achievement once.
TEST_F(Totummy, TheThirdRingKnocksThePadlockOffTheTempleDoorOnce) {
    const int orders[][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        enterAt(kBeforeTempleDoor, [] { setQuestActive({kDubnbelle, kBigDong, kLittleDing}); });
        for (int i = 0; i < 2; ++i) run(kBells[order[i]].charged);
        EXPECT_FALSE(questActive(kTempleOpen));
        // The camera looked at far bells: the door comes back with the camera.
        ASSERT_GE(framesUntil([] { return drune::systems::camera::secondaryMix == 0 && padlock(); }), 0);
        ASSERT_NE(padlock(), nullptr);
        EXPECT_EQ(actors::totummypadlock::padlockOf(padlock()).detachStep, 0);

        // The padlock lets go while the door is in view and the screen lit.
        bool detached = false, doorInView = false, lit = false;
        run(kBells[order[2]].charged, [&] {
            Actor* p = padlock();
            if (detached || !p || actors::totummypadlock::padlockOf(p).detachStep == 0) return;
            detached = true;
            const auto& c = drune::systems::camera::cameraCenter;
            doorInView = std::abs(c.x - 1952) < 40 && std::abs(c.y - 976) < 40;
            lit = drune::systems::fader::fadeValue == 0;
        });
        EXPECT_TRUE(detached);
        EXPECT_TRUE(doorInView);
        EXPECT_TRUE(lit);
        EXPECT_TRUE(questActive(kTempleOpen));
        EXPECT_EQ(bellReports(storefront()), (Reports{"STA_RUNGBELLS=1", "STA_RUNGBELLS=2", "ACH_PROGRESS_RINGTHEBELLS",
                                         "STA_RUNGBELLS=3"}));
        // Back on the hero, and no second cutscene for another ring.
        const auto& c = drune::systems::camera::cameraCenter;
        EXPECT_LT(std::abs(c.x - systems::player::state.center.x), 170);
        host.storefront.clear();
        for (const BellCase& b : kBells) EXPECT_EQ(run(b.charged), b.enough);
        tt::checkAllBells();
        EXPECT_EQ(bellReports(storefront()), Reports{"STA_RUNGBELLS=3"});
    }
}

// ---------------------------------------------------------------- the one-way exits

TEST_F(Totummy, AOneWayExitPressesTheSwitchNearestTheHeroAndReArmsLittleDing) {
    enterAt(kDingsChamber);
    tt::state.littleDingReadyToTalkAgain = false;
    Actor* nearest = steps::nearestOfKind(&actors::floor_switch::SwitchImpl, steps::playerCentre());
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(run("runOpenTotummyOneWayExit"), Ids{});
    EXPECT_TRUE(actors::floor_switch::viewOf(nearest).pressing);
    EXPECT_TRUE(tt::state.littleDingReadyToTalkAgain);

    // In the mall's stock rooms the hero drops into the trigger over a
    // hatch: the switch beside it is pressed (not those of the other rooms)
    // and the hatch's group comes on.
    struct Case {
        const char* room;
        int32_t x, y, group;  // the trigger's centre
    };
    const Case cases[] = {{"the middle stock room", 1504, 824, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        enterAt(181);
        placePlayerAt(c.x - 60, c.y - 40);
        frames(30);
        tt::state.littleDingReadyToTalkAgain = false;
        ASSERT_FALSE(systems::world::switchIsOn(c.group));
        placePlayerAt(c.x, c.y + 10);
        frame();
        ASSERT_TRUE(tt::state.littleDingReadyToTalkAgain);
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
            if (a->impl == &actors::floor_switch::SwitchImpl) {
                EXPECT_EQ(actors::floor_switch::viewOf(a).pressing,
                          a == steps::nearestOfKind(&actors::floor_switch::SwitchImpl, steps::playerCentre()));
            }
        }
        bool hatchOpened = false;
        for (int n = 0; n < 5; ++n) {
            frame();
            hatchOpened = hatchOpened || systems::world::switchIsOn(c.group);
        }
        EXPECT_TRUE(hatchOpened);
    }

    // With no switch about, only Little Ding is re-armed.
    enterAt(kGrandHall);
    ASSERT_EQ(countOf(&actors::floor_switch::SwitchImpl), 0);
    tt::state.littleDingReadyToTalkAgain = false;
    run("runOpenTotummyOneWayExit");
    EXPECT_TRUE(tt::state.littleDingReadyToTalkAgain);
}

}  // namespace
