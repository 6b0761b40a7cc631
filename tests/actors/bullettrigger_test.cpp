#include "actors/bullettrigger.h"

#include <gtest/gtest.h>

#include "actors/prop_links.h"
#include "prop_fixture.h"
#include "systems/hitinfo.h"

namespace proptest {
namespace {

using actors::bullettrigger::BulletTriggerImpl;
using systems::actors::HitInfo;

constexpr uint16_t kKind = 52;

int gFired = 0;
void fired() { ++gFired; }

// Two stand-in shot kinds: a plain bullet and a charge shot, 8 x 8.
const char* shotName() { return "TestShot"; }
void shotCreate(Actor* a, uint32_t) { a->body.w = a->body.h = 8; }
void none(Actor*) {}
constexpr ActorImpl kBullet = {.getName = shotName, .create = shotCreate, .destroy = none, .update = none, .draw = none};
constexpr ActorImpl kCharge = {.getName = shotName, .create = shotCreate, .destroy = none, .update = none, .draw = none};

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
        auto& calls = actors::prop::links::standin::calls;
        calls.bulletKind = &kBullet;
        calls.chargeKind = &kCharge;
        return actorOf(0);
    }
    static Actor* shot(const ActorImpl* kind, int64_t x, int64_t y) {
        return systems::actors::createImpl(kind, {px(x), px(y)}, 0);
    }
};

TEST_F(BulletTriggerTest, APassiveTriggerFiresEveryFrameAShotIsInsideAndNeverDuringAScript) {
    Actor* t = openWithTrigger(false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->body, (drune::types::Body{px(184), px(134), 32, 32}));
    EXPECT_EQ(t->flags, systems::actors::afNotObstacle);
    EXPECT_EQ(t->layer, 5);
    Actor* b = shot(&kBullet, 170, 140);  // just outside: x 170..178
    frames(3);
    EXPECT_EQ(gFired, 0);
    b->body.x = px(177);  // one pixel in
    frames(4);
    EXPECT_EQ(gFired, 4);
    Actor* c = shot(&kCharge, 190, 140);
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

TEST_F(BulletTriggerTest, AShootableTriggerAnswersOnlyAChargeShotsHit) {
    Actor* t = openWithTrigger(true);
    EXPECT_EQ(t->flags, systems::actors::afShootable);
    shot(&kCharge, 196, 146);
    frames(3);
    EXPECT_EQ(gFired, 0);  // being inside is not a hit
    Actor* bullet = shot(&kBullet, 0, 0);
    Actor* charge = shot(&kCharge, 0, 0);
    struct Case {
        Actor* source;
        uint32_t answer;
        int fired;
    };
    const Case cases[] = {{nullptr, 4, 0}, {bullet, 4, 0}, {charge, 0, 1}, {charge, 0, 2}, {bullet, 4, 2}};
    for (const Case& c : cases) {
        const HitInfo hit{.kind = systems::actors::hkShot, .source = c.source, .damage = 6, .player = 0};
        EXPECT_EQ(BulletTriggerImpl.hit(t, &hit), c.answer);
        EXPECT_EQ(gFired, c.fired);
    }
}

}  // namespace
}  // namespace proptest
