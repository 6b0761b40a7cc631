#include "actors/davo/wurminnards.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "actors/bullet.h"
#include "actors/creatures/ensis.h"
#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "output/scenes/openers.h"
#include "tests/actors/rides_fixture.h"

namespace ridetest {
namespace {

namespace innards = actors::wurminnards;
namespace gfx = korri::graphics;
namespace prop = actors::prop;
using innards::DavoGateImpl;
using innards::DavoUvulaImpl;

// Two gates across shafts in the air, a uvula hanging between them.
constexpr int64_t kGateAX = 112, kGateBX = 368, kGateY = 96;
constexpr int64_t kUvulaX = 240, kUvulaY = 48;

class WormInnards : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        beforeSpawner = [] { openDavoInnardSys(); };
        open(40);
        openCreatureSystems();
    }
    static innards::DavoGate& gate(Actor* g) { return systems::actors::dataOf<innards::DavoGate>(g); }
    static innards::DavoUvula& uvula(Actor* u) { return systems::actors::dataOf<innards::DavoUvula>(u); }
    static innards::DavoInnardSys& sys() { return *innards::state.davoInnardSys; }
    // The cells under the middle of a gate's band.
    static uint8_t cellUnder(int64_t x) { return world::cellAt(x >> 4, kGateY >> 4); }
    static void shoot(Actor* u, int32_t vx) {
        Actor* bullet = actors::bullet::fire({u->body.x, u->body.y}, {vx, 0}, -1, false, 0, 0);
        ASSERT_NE(bullet, nullptr);
        const systems::actors::HitInfo shot{.kind = systems::actors::hkShot, .source = bullet, .damage = 6};
        DavoUvulaImpl.hit(u, &shot);
        systems::actors::destroyActor(bullet);
    }
};

TEST_F(WormInnards, AUvulaShotOpensEveryGateForThreeSecondsAndAnotherShotRestartsThem) {
    Actor* a = make(&DavoGateImpl, kGateAX, kGateY);
    Actor* b = make(&DavoGateImpl, kGateBX, kGateY);
    Actor* u = make(&DavoUvulaImpl, kUvulaX, kUvulaY);
    EXPECT_EQ(cellUnder(kGateAX), 1);
    EXPECT_EQ(cellUnder(kGateBX), 1);
    effects();
    shoot(u, 1024);
    EXPECT_TRUE(played(133));
    EXPECT_EQ(innards::gateTimer(), 180);
    frame();
    // The way is free at once, while the picture still opens.
    EXPECT_TRUE(gate(a).open);
    EXPECT_TRUE(gate(b).open);
    EXPECT_EQ(cellUnder(kGateAX), 0);
    EXPECT_EQ(prop::animId(sys().gateAnim), gfx::animDavoGateOpening);
    frames(100);
    EXPECT_EQ(prop::animId(sys().gateAnim), gfx::animDavoGateOpen);
    // A second shot while they are open: 180 frames again, no closing between.
    shoot(u, 1024);
    int open = 0;
    while (gate(a).open && open < 400) {
        frame();
        ++open;
        EXPECT_EQ(gate(a).open, gate(b).open);
    }
    // Shot between frames, the gates see the timer from the next frame on:
    // 180 frames of it, and they shut in the frame after.
    EXPECT_EQ(open, 181);
    EXPECT_EQ(cellUnder(kGateAX), 1);
    EXPECT_EQ(cellUnder(kGateBX), 1);
    frames(20);
    EXPECT_EQ(prop::animId(sys().gateAnim), gfx::animDavoGateClosed);
}

// A shutting gate crushes a creature standing in it (kind 8, damage 999)
// and kills the player standing in it, flattened.
TEST_F(WormInnards, AClosingGateDestroysAnActorInItAndKillsThePlayer) {
    Actor* g = make(&DavoGateImpl, kGateAX, kGateY);
    sys().gateTimer = 30;
    frame();
    ASSERT_TRUE(gate(g).open);
    Actor* ensis = make(&actors::ensis::EnsisImpl, kGateAX - 20, kGateY - 10);
    ASSERT_NE(ensis, nullptr);
    const systems::actors::ActorRef ref(ensis);
    standPlayer(kGateAX + 10, kGateY + 8);
    player::state.invincibilityLock = 0;
    while (gate(g).open) {
        ensis->body.y = px(kGateY - 10);  // held where the gate shuts
        standPlayer(kGateAX + 10, kGateY + 8);
        frame();
    }
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(player::state.mode, player::pmDead);
}

// A shot from a bullet flying right swings the uvula right with sixteen
// times its speed; one from the left, left.
TEST_F(WormInnards, AUvulaSwingsWithTheShotsSpeed) {
    const struct {
        int32_t vx;
        int sign;
    } cases[] = {{1024, 1}, {-768, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vx);
        Actor* u = make(&DavoUvulaImpl, kUvulaX, kUvulaY);
        shoot(u, c.vx);
        EXPECT_EQ(uvula(u).swingVel, c.vx * 16);
        DavoUvulaImpl.update(u);
        EXPECT_EQ(uvula(u).swingAngle, c.vx * 16);
        // The eye swung out to the shot's side of the point it hangs from.
        const int32_t off = u->body.x + px(8) - uvula(u).anchor.x;
        EXPECT_EQ((off > 0) - (off < 0), c.sign);
        systems::actors::destroyActor(u);
    }
    // A shot from no moving shot (the drill): ±8192 at random.
    Actor* u = make(&DavoUvulaImpl, kUvulaX, kUvulaY);
    const systems::actors::HitInfo drill{.kind = systems::actors::hkDrill, .damage = 4};
    DavoUvulaImpl.hit(u, &drill);
    EXPECT_EQ(std::abs(uvula(u).swingVel), 8192);
}

// The player at a distance from the eye (straight below it, or to its
// right): the look turns to the player within 90 px only.
TEST_F(WormInnards, AUvulaWatchesThePlayerOnlyWithinNinetyPixels) {
    const struct {
        int32_t dx, dy;
        Vec2f target;  // 3 px toward the player, 24.8
    } cases[] = {{50, 0, {768, 0}}, {0, 89, {0, 768}}, {89, 0, {768, 0}}, {90, 0, {0, 0}}, {0, 120, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Actor* u = make(&DavoUvulaImpl, kUvulaX, kUvulaY);
        // A frame with no random look and no push on the swing: the eye
        // hangs still where its first update puts it.
        world::state.globalTimer = 295;
        player::state.center = {0, 0};  // far away
        DavoUvulaImpl.update(u);
        const int32_t bx = (u->body.x >> 8) + 8, by = (u->body.y >> 8) + 8;
        player::state.center = {bx + c.dx, by + c.dy};
        DavoUvulaImpl.update(u);
        EXPECT_EQ(uvula(u).lookTarget, c.target);
        systems::actors::destroyActor(u);
    }
}

TEST_F(WormInnards, AShotUvulaWincesForFiftyFramesThenWatchesAgain) {
    Actor* u = make(&DavoUvulaImpl, kUvulaX, kUvulaY);
    shoot(u, 512);
    const innards::UvulaSlot& s = innards::state.uvulas[uvula(u).slot];
    EXPECT_TRUE(uvula(u).hit);
    EXPECT_EQ(prop::animId(s.eyeballAnim), gfx::animDavoEyeHit);
    player::state.center = {(u->body.x >> 8) + 30, (u->body.y >> 8) + 8};
    for (int i = 0; i < 49; ++i) DavoUvulaImpl.update(u);
    EXPECT_TRUE(uvula(u).hit);
    EXPECT_EQ(uvula(u).lookTarget, (Vec2f{0, 0}));
    DavoUvulaImpl.update(u);
    EXPECT_FALSE(uvula(u).hit);
    EXPECT_EQ(prop::animId(s.eyeballAnim), gfx::animDavoEyeIdle);
}

TEST_F(WormInnards, ASixthUvulaAliveAtOnceIsNotMade) {
    for (int i = 0; i < innards::kUvulaSlots; ++i) ASSERT_NE(make(&DavoUvulaImpl, 40 + 60 * i, kUvulaY), nullptr);
    EXPECT_EQ(liveOf(&DavoUvulaImpl), 5);
    add(105, 400, 80);
    EXPECT_FALSE(DavoUvulaImpl.canSpawn(&entities.back()));
    EXPECT_TRUE(host.loggedContaining("all five uvula records are taken"));
    make(&DavoUvulaImpl, 400, kUvulaY);
    EXPECT_EQ(liveOf(&DavoUvulaImpl), 5);
    EXPECT_TRUE(host.loggedContaining("no uvula record free"));
}

}  // namespace
}  // namespace ridetest
