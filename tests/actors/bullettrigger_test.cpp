#include "actors/bullettrigger.h"

#include <gtest/gtest.h>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "prop_fixture.h"
#include "scriptstarters.h"
#include "systems/playerinput.h"
#include "systems/hitinfo.h"

namespace proptest {
namespace {

using actors::bullettrigger::BulletTriggerImpl;
using systems::actors::HitInfo;

constexpr uint16_t kKind = 52;

int gFired = 0;
void fired() { ++gFired; }

// The player's shots as they are, made still: a test sets their bodies.

void waitForever(drune::lib::lcoro::Coro&) {
    for (;;) systems::cutscene::wait(100);
}

class BulletTriggerTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        gFired = 0;
    }
    // A 32 x 32 trigger centred at (200, 150); shootable with bit 2.
    Actor* openWithTrigger(bool shootable) {
        add(kKind, 200, 150, 32 | 32u << 16 | (shootable ? 4u : 0u), proc(fired));
        open(100);
        return actorOf(0);
    }
    // A charge shot standing still with its 8 x 8 box at (x, y).
    static Actor* charge(int64_t x, int64_t y) {
        Actor* a = systems::actors::createImpl(&actors::chargeshot::ChargeShotImpl, {px(x), px(y)}, 0);
        a->body.w = a->body.h = 8;
        return a;
    }
    // One of the player's bullets, standing still with its 8 x 8 box at (x, y).
    static Actor* bullet(int64_t x, int64_t y) {
        if (!actors::bullet::bulletSys) openBulletSys();
        Actor* b = actors::bullet::fire({px(x + 4), px(y + 4)}, {0, 0}, -1, false, 0, 0);
        b->body = {px(x), px(y), 8, 8};
        return b;
    }
};

TEST_F(BulletTriggerTest, APassiveTriggerFiresEveryFrameAShotIsInsideAndNeverDuringAScript) {
    Actor* t = openWithTrigger(false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->body, (drune::types::Body{px(184), px(134), 32, 32}));
    EXPECT_EQ(t->flags, systems::actors::afNotObstacle);
    EXPECT_EQ(t->layer, 5);
    Actor* b = bullet(170, 140);  // just outside: x 170..178
    frames(3);
    EXPECT_EQ(gFired, 0);
    b->body.x = px(177);  // one pixel in
    frames(4);
    EXPECT_EQ(gFired, 4);
    Actor* c = charge(190, 140);
    frame();
    EXPECT_EQ(gFired, 5);  // one call a frame, whichever shots are inside
    systems::actors::destroyActor(b);
    frame();
    EXPECT_EQ(gFired, 6);
    systems::cutscene::startScript(waitForever);
    frames(5);
    EXPECT_EQ(gFired, 6);
    (void)c;
}

// With a script starter as its procedure (as the level data gives it), the
// trigger starts the script in the frame the shot enters, and not again
// while that script runs.
TEST_F(BulletTriggerTest, AStarterAsItsProcedureStartsTheScriptInTheFrameTheShotEnters) {
    add(kKind, 200, 150, 32 | 32u << 16, proc(starters::runEnterPassageVertical));
    open(100);
    Actor* b = bullet(170, 140);
    frame();
    EXPECT_FALSE(systems::cutscene::scriptInProgress());
    b->body.x = px(177);
    frame();
    EXPECT_TRUE(systems::cutscene::scriptInProgress()) << "started in the frame the shot entered";
    EXPECT_EQ(systems::playerinput::inputLock, 1);
    frames(2);
    EXPECT_EQ(systems::playerinput::inputLock, 1) << "not started again during the script";
}

TEST_F(BulletTriggerTest, AShootableTriggerAnswersOnlyAChargeShotsHit) {
    Actor* t = openWithTrigger(true);
    EXPECT_EQ(t->flags, systems::actors::afShootable);
    bullet(196, 146);
    frames(3);
    EXPECT_EQ(gFired, 0);  // a bullet inside is turned away
    const systems::actors::ActorRef inside(charge(196, 146));
    frame();
    EXPECT_EQ(gFired, 1) << "a charge shot inside hits it";
    EXPECT_EQ(inside.get(), nullptr) << "and is spent";
    Actor* aBullet = bullet(0, 0);
    Actor* aCharge = charge(0, 0);
    struct Case {
        Actor* source;
        uint32_t answer;
        int fired;
    };
    const Case cases[] = {{nullptr, 4, 1}, {aBullet, 4, 1}, {aCharge, 0, 2}, {aCharge, 0, 3}, {aBullet, 4, 3}};
    for (const Case& c : cases) {
        const HitInfo hit{.kind = systems::actors::hkShot, .source = c.source, .damage = 6, .player = 0};
        EXPECT_EQ(BulletTriggerImpl.hit(t, &hit), c.answer);
        EXPECT_EQ(gFired, c.fired);
    }
}

}  // namespace
}  // namespace proptest
