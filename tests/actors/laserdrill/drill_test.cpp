// The laser drill: its row chosen by the player's depth (never going back),
// a path repeated and a chase ended at rest, no firing through rock while
// chasing, the squeeze and the body's push crushing only a player who cannot
// give way, the screen held over the drill, the window around the body, the
// puppet the scripts drive, and a drill with no room for its mouth.
#include <gtest/gtest.h>

#include <vector>

#include "drune/scenes.h"
#include "korri/block.h"
#include "laserdrill_fixture.h"
#include "scenes/levelview_links.h"

namespace drilltest {
namespace {

// A shaft as deep as the drill's (256 cells), its paths the drill's own.
const levels::Polypoint kPath0[] = {{48, 880}, {464, 880}};
const levels::Polypoint kPath3[] = {{464, 1776}, {48, 1776}};
const levels::Polyline kPaths[] = {{kPath0, 2}, {kPath0, 2}, {kPath0, 2}, {kPath3, 2}, {kPath0, 2}, {kPath0, 2}};

class DrillBossTest : public DrillTest {
protected:
    void SetUp() override {
        DrillTest::SetUp();
        map = worldtest::Map(32, 256);
        map.fill(0, 0, 1, 255, 1).fill(30, 0, 31, 255, 1).fill(0, 60, 31, 60, 1);
        map.level.polylines = kPaths;
        map.level.polylineCount = 6;
    }
    // The boss standing on (x, bottom).
    static Actor* boss(int64_t x, int64_t bottom) { return make(&ld::LaserDrillBossImpl, x, bottom); }
    static ld::DrillView dv(Actor* d) { return ld::drillView(d); }
    static void putPlayer(int64_t x, int64_t feet) { standPlayer(x, feet); }
    static bool dead() { return p().mode == player::pmDead; }
};

TEST_F(DrillBossTest, TheRowFollowsThePlayersDepthAndNeverGoesBack) {
    struct Case {
        int64_t feet;
        int16_t row;
    };
    const Case cases[] = {{400, 0}, {432, 0}, {608, 0}, {609, 1}, {817, 2}, {1500, 4}, {3428, 9}, {3429, 10}, {4000, 10}};
    openShaft(100);
    for (const Case& c : cases) {
        putPlayer(100, c.feet);
        EXPECT_EQ(ld::playerPosPhase(), c.row) << c.feet;
    }
    putPlayer(100, 900);
    Actor* d = boss(256, 300);
    frame();
    EXPECT_EQ(dv(d).phase, 2);
    EXPECT_EQ(dv(d).subState, ld::dsTravel);
    EXPECT_EQ(dv(d).target.y, px(817));
    putPlayer(100, 500);  // climbing back up changes nothing
    frame();
    EXPECT_EQ(dv(d).phase, 2);
    putPlayer(100, 1300);
    frame();
    EXPECT_EQ(dv(d).phase, 3);
}

TEST_F(DrillBossTest, RowFiveRepeatsItsPathAndTheLastRowEndsTheChaseAtRest) {
    openShaft(100);
    putPlayer(100, 400);  // above every row: the rows come from setPhase alone
    Actor* d = boss(464, 1700);
    ld::setPhase(d, 5);
    int laps = 0, charges = 0;
    bool wasCharging = false;
    for (int i = 0; i < 3000 && laps < 2; ++i) {
        const int16_t before = dv(d).pathPoint;
        frame();
        if (before == 1 && dv(d).pathPoint == 0) ++laps;
        const bool charging = ld::mouthView(ld::mouthOf(d)).state == ld::msCharging;
        charges += charging && !wasCharging;
        wasCharging = charging;
        EXPECT_NE(dv(d).subState, ld::dsRest);
    }
    EXPECT_EQ(laps, 2);
    EXPECT_GE(charges, 2);  // each lap fires again from its first point
    ld::setPhase(d, 10);
    for (int i = 0; i < 2000 && dv(d).subState != ld::dsRest; ++i) frame();
    ASSERT_EQ(dv(d).subState, ld::dsRest);
    frames(300);
    EXPECT_EQ(dv(d).subState, ld::dsRest);
    EXPECT_EQ(ld::mouthView(ld::mouthOf(d)).state, ld::msIdle);
}

TEST_F(DrillBossTest, WhileChasingItNeverFiresThroughRock) {
    map.fill(2, 37, 29, 37, 1);  // the player's floor at 592, above every row but the first
    map.fill(2, 33, 29, 33, 1);  // rock between the drill and the player
    openShaft(256);
    putPlayer(256, 592);
    Actor* d = boss(256, 300);
    ld::setPhase(d, 0);
    for (int i = 0; i < 300; ++i) {
        frame();
        ASSERT_EQ(ld::mouthView(ld::mouthOf(d)).state, ld::msIdle) << "frame " << i;
    }
    ASSERT_EQ(dv(d).subState, ld::dsChase);
    for (int64_t cx = 2; cx <= 29; ++cx) setCell(cx, 33, 0);
    bool fired = false;
    for (int i = 0; i < 60 && !fired; ++i) {
        frame();
        fired = ld::mouthView(ld::mouthOf(d)).state != ld::msIdle;
    }
    EXPECT_TRUE(fired);
}

TEST_F(DrillBossTest, TheSqueezeCrushesOnlyAPlayerWhoCannotGiveWay) {
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "against a wall" : "free");
        nextCase();
        if (pinned) map.fill(5, 40, 5, 59, 1);  // a wall just right of the player
        openShaft(60);
        Actor* d = boss(352, 300);  // limits settling at 192 and 512
        ld::setPhase(d, 10);        // travelling down, far from the player
        frames(120);
        EXPECT_EQ(dead(), pinned);
        if (!pinned) {
            EXPECT_GE(p().body.x, dv(d).leftLimit);
        }
    }
}

TEST_F(DrillBossTest, PushedOutOfTheBodyThePlayerIsCrushedOnlyAgainstAWall) {
    struct Case {
        int64_t drillX, playerX;
        bool crushed;
    };
    for (const Case c : {Case{120, 100, false}, Case{80, 100, false}, Case{60, 40, true}}) {
        SCOPED_TRACE(testing::Message() << "drill " << c.drillX << " player " << c.playerX);
        nextCase();
        openShaft(c.playerX);
        Actor* d = boss(c.drillX, kShaftFloor + 20);  // its body over the player
        const int32_t before = p().body.x;
        ld::playerCollisionChecks(d);
        EXPECT_EQ(dead(), c.crushed);
        if (!c.crushed) {
            EXPECT_NE(p().body.x, before);
        }
    }
}

TEST_F(DrillBossTest, TheScreenStaysBelowTheDrillAndItsWindowFramesTheBody) {
    openShaft(256);
    putPlayer(256, kShaftFloor);
    Actor* d = boss(256, 800);
    frames(2);
    const int64_t bottom = bottomOf(d);
    namespace cam = drune::systems::camera;
    EXPECT_EQ(cam::cameraBounds.top, bottom - 48 + (cam::shakeAmount >> 8));
    EXPECT_GE(cam::cameraOffset.y, bottom - 48 - 8);  // a shake may lift it a little
    const int32_t L = static_cast<int32_t>((d->body.x >> 8) + 32 - 256 - cam::cameraOffset.x);
    const int32_t S = static_cast<int32_t>(bottom - 48 - cam::cameraOffset.y);
    EXPECT_TRUE(drune::scenes::display & 0x4000);
    EXPECT_TRUE(drune::scenes::display & 0x200);
    EXPECT_EQ(korri::reg16(hw::reg::WIN1L), std::clamp(L, 0, 320));
    EXPECT_EQ(korri::reg16(hw::reg::WIN1R), std::clamp(L + 512, 0, 320));
    EXPECT_EQ(korri::reg16(hw::reg::WIN1T), 0);
    EXPECT_EQ(korri::reg16(hw::reg::WIN1B), std::clamp(S + 80, 0, 80));
    EXPECT_EQ(korri::reg16(hw::reg::WININ) >> 8, 0x3F);
    EXPECT_EQ(korri::reg16(hw::reg::WINOUT) & 0xFF, 0x3D);
    EXPECT_EQ(static_cast<int16_t>(korri::reg16(hw::reg::BG1HOFS)), static_cast<int16_t>(-L));
}

TEST_F(DrillBossTest, ThePuppetWalksWhereTheScriptSendsItAndFiresWithoutAWarning) {
    namespace links = scenes::levelview::links;
    openShaft(100);
    Actor* puppet = make(links::kinds.drillPuppet, 256, 400);
    links::shiftDrillPuppet(puppet, px(12), px(72));
    const auto there = [&] {
        const Vec2f s = ld::getSurface(puppet);
        return std::abs(s.x - px(268)) <= 511 && std::abs(s.y - px(472)) <= 511;
    };
    for (int i = 0; i < 400 && !there(); ++i) frame();
    EXPECT_NEAR(ld::getSurface(puppet).x, px(268), 511);
    EXPECT_NEAR(ld::getSurface(puppet).y, px(472), 511);
    links::drillChargeAndFire(puppet);
    const ld::MouthView m = ld::mouthView(ld::mouthOf(puppet));
    EXPECT_EQ(m.state, ld::msCharging);
    EXPECT_EQ(m.countdown, 200);
    EXPECT_EQ(m.warningAnim, 0);
    frames(200);
    EXPECT_EQ(ld::mouthView(ld::mouthOf(puppet)).state, ld::msFiring);
}

// Sound behaviour: a drill made when the pool has no room for its mouth
// walks and chases without one; a drill destroyed takes its mouth along.
TEST_F(DrillBossTest, ADrillWithoutItsMouthGoesOnAndADestroyedDrillTakesItsMouthAlong) {
    openShaft(256);
    std::vector<Actor*> fillers;
    while (systems::actors::freeSlots() > 1) fillers.push_back(make(&TargetImpl, 0, 0));
    Actor* lone = boss(256, 300);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(ld::mouthOf(lone), nullptr);
    ld::setPhase(lone, 0);
    frames(120);
    EXPECT_EQ(ld::state.curLaserDrill, lone);
    systems::actors::destroyActor(lone);
    for (Actor* f : fillers) systems::actors::destroyActor(f);
    frame();
    Actor* d = boss(256, 300);
    Actor* m = ld::mouthOf(d);
    ASSERT_NE(m, nullptr);
    ld::chargeAndFire(m, 1, 0, true);
    frames(5);
    systems::actors::destroyActor(d);
    frame();
    EXPECT_EQ(liveOf(&ld::LaserDrillMouthImpl), 0);
    EXPECT_EQ(ld::state.curLaserDrill, nullptr);
}

}  // namespace
}  // namespace drilltest
