#include "actors/liftplatform.h"

#include <gtest/gtest.h>

#include "drune/systems/camera.h"
#include "rides_fixture.h"
#include "systems/hitinfo.h"

namespace ridetest {
namespace {

namespace lift = actors::liftplatform;
using lift::LiftPlatformImpl;

constexpr uint16_t kLiftKind = 112;
constexpr int kSfxStart = 86, kSfxStop = 87;

// An actor that stands on platforms and remembers the last hit it took.
struct Taken {
    uint8_t kind = 0xFF;
    int64_t damage = 0;
    const Actor* source = nullptr;
} taken;
const char* loadName() { return "TestLoad"; }
void loadCreate(Actor* a, uint32_t) {
    a->body.w = 16;
    a->body.h = 16;
    a->flags = systems::actors::afCarriable;
}
void loadNothing(Actor* a) { a->flags &= ~systems::actors::afCarried; }
uint32_t loadHit(Actor*, const systems::actors::HitInfo* info) {
    taken = {info->kind, info->damage, info->source};
    return 0;
}
constexpr ActorImpl LoadImpl = {.getName = loadName,
                                .create = loadCreate,
                                .destroy = loadNothing,
                                .update = loadNothing,
                                .draw = loadNothing,
                                .hit = loadHit};

class Lifts : public RideTest {
protected:
    // The lift's entity point puts its deck's top at pixel row 160 (the
    // floor's top is 192), across the whole map's width from x 0.
    // The level makes it at once, with no spawner record.
    Actor* openWithLift(int64_t playerX = 100) {
        add(kLiftKind, 160, 176);
        open(playerX);
        EXPECT_EQ(actorOf(0), nullptr);
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &LiftPlatformImpl) return a;
        return nullptr;
    }
};

// Still until sent; 30 frames of delay; up 25 more a frame to 1 px a frame;
// exactly at the target with the thud.
TEST_F(Lifts, ItWaitsRisesAndStopsAtItsTarget) {
    Actor* a = openWithLift();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(top(a), 160);
    EXPECT_EQ(a->body.w, 320);
    EXPECT_EQ(a->layer, 102);
    EXPECT_TRUE(a->flags & systems::actors::afNeverDespawn);
    frames(5);
    EXPECT_EQ(top(a), 160);
    const int32_t target = px(160 - 40);
    lift::moveToTarget(a, target);
    EXPECT_TRUE(played(kSfxStart));
    EXPECT_EQ(drune::systems::camera::shakeAmount, 768);
    for (int i = 0; i < 30; ++i) {
        frame();
        EXPECT_EQ(top(a), 160) << i;
    }
    int32_t y = a->body.y;
    for (int i = 1; i <= 10; ++i) {
        frame();
        EXPECT_EQ(lift::runOf(a).velY, -25 * i) << i;
        EXPECT_EQ(a->body.y, y - 25 * i) << i;
        y = a->body.y;
    }
    frame();
    EXPECT_EQ(lift::runOf(a).velY, -256);
    EXPECT_FALSE(lift::isNearTarget(a) && a->body.y > target + px(50));
    for (int i = 0; i < 60 && lift::runOf(a).moving; ++i) {
        EXPECT_FALSE(played(kSfxStop));
        frame();
    }
    EXPECT_EQ(a->body.y, target);
    EXPECT_FALSE(lift::runOf(a).moving);
    EXPECT_EQ(lift::runOf(a).velY, 0);
    EXPECT_TRUE(played(kSfxStop));
    EXPECT_TRUE(lift::isNearTarget(a));
}

TEST_F(Lifts, IsNearTargetFromTenPixelsAboveToFiftyBelow) {
    Actor* a = openWithLift();
    ASSERT_NE(a, nullptr);
    const int32_t target = px(100);
    lift::moveToTarget(a, target);
    struct Case {
        int32_t y;
        bool near;
    };
    for (const Case c : {Case{target - px(10) - 1, false}, Case{target - px(10), true}, Case{target, true},
                         Case{target + px(50), true}, Case{target + px(50) + 1, false}}) {
        a->body.y = c.y;
        EXPECT_EQ(lift::isNearTarget(a), c.near) << c.y;
    }
}

// The player on the floor under the deck is put on it; carried up it is
// flattened against a solid ceiling.
TEST_F(Lifts, APlayerOnTheLiftIsFlattenedAgainstACeiling) {
    map.fill(0, 3, 31, 3, 1);  // a ceiling, rows 48-63
    Actor* a = openWithLift();
    ASSERT_NE(a, nullptr);
    frames(3);
    EXPECT_EQ(feet(), top(a));
    EXPECT_EQ(p().ride.get(), a);
    lift::moveToTarget(a, px(40));
    for (int i = 0; i < 200 && p().mode != player::pmDead; ++i) frame();
    EXPECT_EQ(p().mode, player::pmDead);
    EXPECT_EQ(p().deathKind, player::dkFlattened);
    EXPECT_EQ(p().body.y >> 8, 64);  // stopped under the ceiling
}

// In the air above the lift the player keeps its height over it; on other
// ground it stays where it is (the lift's own update, by itself).
TEST_F(Lifts, AnAirbornePlayerRisesWithTheLift) {
    Actor* a = openWithLift();
    ASSERT_NE(a, nullptr);
    lift::moveToTarget(a, px(60));
    frames(45);  // rising 1 px a frame by now
    for (const bool onFloor : {false, true}) {
        SCOPED_TRACE(onFloor);
        standPlayer(60, top(a) - 40);
        player::state.onFloor = onFloor;
        player::state.ride = {};
        const int32_t y = p().body.y;
        const int64_t liftTop = top(a);
        a->impl->update(a);
        const int64_t dy = top(a) - liftTop;
        EXPECT_EQ(dy, -1);
        EXPECT_EQ(p().body.y - y, onFloor ? 0 : dy * 256);
    }
}

// An actor that stands on platforms is put on the deck; pushed into a
// ceiling it is hit (kind 11, damage 99, from the lift).
TEST_F(Lifts, AnActorPushedIntoACeilingIsCrushed) {
    map.fill(0, 3, 31, 3, 1);
    Actor* a = openWithLift(400);
    ASSERT_NE(a, nullptr);
    Actor* load = make(&LoadImpl, 200, 150);
    frame();
    EXPECT_EQ(top(load) + load->body.h, top(a));
    taken = {};
    lift::moveToTarget(a, px(40));
    for (int i = 0; i < 200 && taken.kind == 0xFF; ++i) frame();
    EXPECT_EQ(taken.kind, 11);
    EXPECT_EQ(taken.damage, 99);
    EXPECT_EQ(taken.source, a);
    EXPECT_EQ(top(load), 63);  // its top line inside the ceiling's row
}

}  // namespace
}  // namespace ridetest
