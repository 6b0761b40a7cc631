// The bears' grenade and homing missile on the props' small level: the
// grenade's bounces (friction before the move), its spin held at rest, its
// flash quickening as the fuse runs out and its fuse; the blast that both
// share, catching or missing the player and never hurting during a script;
// the missile's turning, its delay counted twice a frame, its start inside a
// wall, and the pointer at the screen's edge while it is off the screen.
#include <gtest/gtest.h>

#include <vector>

#include "actors/edgepointer.h"
#include "actors/grenade.h"
#include "actors/homingmissile.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/sin_lut.h"
#include "rides_fixture.h"
#include "sprite_table.h"
#include "systems/explosions.h"

namespace ridetest {
namespace {

namespace gr = actors::grenade;
namespace hm = actors::homingmissile;
namespace expl = systems::explosions;
namespace cam = drune::systems::camera;
namespace gfx = korri::graphics;

void waitForever(drune::lib::lcoro::Coro&) {
    for (;;) systems::cutscene::wait(100);
}

// The player's shield grows in after the level opens: until then a hit kills.
constexpr int kShieldUp = 30;

class BearProjectiles : public RideTest {
protected:
    void openLevel(int64_t playerX = 40) {
        open(playerX);
        openExplosionSys();
        frames(kShieldUp);
    }
    static Actor* grenade(int64_t x, int64_t y, Vec2f v, int64_t fuse = 1000, uint32_t mask = gr::kLandOnPlatforms) {
        return gr::throwGrenade({px(x), px(y)}, v, fuse, mask);
    }
    // The last frame's sprites in the missile's and its pointer's colours.
    static std::vector<test::Sprite> missileSprites() {
        const int missile = gfx::palBank(gfx::palUsages[gfx::palBearSecond]);
        const int pointer = gfx::palBank(gfx::palUsages[gfx::palEffects]);
        std::vector<test::Sprite> out;
        for (const test::Sprite& s : test::drawnLastFrame())
            if (s.affine && (s.bank == missile || s.bank == pointer)) out.push_back(s);
        return out;
    }
    static const expl::ExplosionEntry& lastExplosion() {
        const expl::ExplosionSys* s = expl::state.explosionSys;
        return s->entries[(s->next + 1) % 2];
    }
};

TEST_F(BearProjectiles, AGrenadeBouncesOffWallsAndFloorsWithItsFrictionTakenFirst) {
    struct Case {
        const char* name;
        int64_t x, y;
        Vec2f v;
        uint32_t mask;
        Vec2f after;
    };
    const Case cases[] = {
        {"into the wall on its right", 314, 100, {512, 0}, gr::kLandOnPlatforms, {-454, 32}},
        {"into the wall on its left", 337, 100, {-512, 0}, gr::kLandOnPlatforms, {453, 32}},
        {"onto the floor", 100, 185, {0, 512}, gr::kLandOnPlatforms, {0, -381}},
        {"onto a platform", 90, 121, {0, 512}, gr::kLandOnPlatforms, {0, -381}},
        {"through a platform", 90, 121, {0, 512}, gr::kFallThroughPlatforms, {0, 544}},
        {"in the air", 100, 60, {512, -300}, gr::kLandOnPlatforms, {505, -268}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        map.fill(20, 0, 20, 11, 1).fill(4, 8, 8, 8, 2);  // a wall, a one-way platform
        openLevel();
        Actor* g = grenade(c.x, c.y, c.v, 1000, c.mask);
        frame();
        const gr::View v = gr::view(g);
        EXPECT_EQ(v.velX, c.after.x);
        EXPECT_EQ(v.velY, c.after.y);
    }
}

TEST_F(BearProjectiles, AGrenadeTurnsWithItsSpeedAndAlmostStopsAtRest) {
    openLevel();
    Actor* resting = grenade(100, 186, {0, 0});
    Actor* rolling = grenade(200, 186, {2048, 0});
    std::vector<int64_t> rolled;
    for (int i = 0; i < 10; ++i) {
        frame();
        rolled.push_back(gr::view(rolling).animFrame);
    }
    // Fast: the gate opens on every picture's last tick.
    EXPECT_EQ(rolled, (std::vector<int64_t>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    systems::actors::destroyActor(rolling);
    // At rest only the settling on the floor feeds the spin, which loses 12
    // a frame: the picture is held for many frames at a time.
    int turns = 0, held = 0;
    int64_t last = gr::view(resting).animFrame;
    for (int i = 0; i < 240; ++i) {
        frame();
        const gr::View v = gr::view(resting);
        held += v.animTimer == 1;
        turns += v.animFrame != last;
        last = v.animFrame;
    }
    EXPECT_LE(turns, 240 / 20);
    EXPECT_GE(held, 200);
}

TEST_F(BearProjectiles, AGrenadeFlashesFasterInTheLastThirtyFramesOfItsFuse) {
    openLevel();
    Actor* g = grenade(100, 186, {0, 0}, 100);
    int slow = 0, fast = 0;
    for (int i = 0; i < 99; ++i) {
        frame();
        const gr::View v = gr::view(g);
        const int64_t t = world::state.globalTimer;
        const bool flashing = v.shownFrame >= 18;
        const bool quick = v.fuse < 31;
        EXPECT_EQ(flashing, ((t / (quick ? 3 : 10)) & 1) != 0) << "frame " << i << ", fuse " << v.fuse;
        EXPECT_EQ(v.shownFrame % 18, v.animFrame);
        (quick ? fast : slow) += 1;
    }
    EXPECT_EQ(fast, 30);
    EXPECT_EQ(slow, 69);
}

TEST_F(BearProjectiles, AGrenadeExplodesOnTheUpdateItsFuseRunsOut) {
    for (int64_t fuse : {1, 60}) {
        SCOPED_TRACE(fuse);
        nextCase();
        openLevel();
        grenade(100, 60, {0, 0}, fuse);
        frames(static_cast<int>(fuse) - 1);
        EXPECT_EQ(liveOf(&gr::GrenadeImpl), 1);
        frame();
        EXPECT_EQ(liveOf(&gr::GrenadeImpl), 0);
        EXPECT_TRUE(played(59));
    }
}

TEST_F(BearProjectiles, TheBlastCatchesAPlayerWithinItsReachButNeverDuringAScript) {
    struct Case {
        const char* name;
        bool missile;
        int64_t playerX;  // the player's centre; the projectile's left edge is at 200
        bool script;
        bool caught;
        int32_t knockX;
    };
    const Case cases[] = {
        {"grenade, just in reach on the left", false, 174, false, true, -512},
        {"grenade, just out of reach on the left", false, 173, false, false, 0},
        {"grenade, just in reach on the right", false, 232, false, true, 512},
        {"grenade, just out of reach on the right", false, 233, false, false, 0},
        {"grenade, in reach during a script", false, 203, true, false, 0},
        {"missile, just in reach on the left", true, 174, false, true, -512},
        {"missile, just out of reach on the left", true, 173, false, false, 0},
        {"missile, just in reach on the right", true, 236, false, true, 512},
        {"missile, just out of reach on the right", true, 237, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel(c.playerX);
        standPlayer(c.playerX, 192);
        Actor* a = c.missile ? hm::fire({px(200), px(182)}, 0, 1000) : grenade(200, 186, {0, 0});
        if (c.script) systems::cutscene::startScript(waitForever);
        effects();
        const drune::types::Vec2i centre = {200 + a->body.w / 2, (a->body.y >> 8) + a->body.h / 2};
        if (c.missile) hm::explode(a);
        else gr::explode(a);
        EXPECT_EQ(liveOf(c.missile ? &hm::HomingMissileImpl : &gr::GrenadeImpl), 0);
        EXPECT_TRUE(played(59));
        EXPECT_EQ(p().knockbackVel, (Vec2f{c.knockX, c.caught ? -768 : 0}));
        EXPECT_EQ(p().invulnTimer > 0, c.caught);  // the shield broke
        const expl::ExplosionEntry& e = lastExplosion();
        EXPECT_EQ(e.active, 1);
        EXPECT_EQ(e.x, centre.x);
        EXPECT_EQ(e.y, centre.y - 37);
        EXPECT_EQ(e.freezeFirst, c.caught ? 3 : 1);
        EXPECT_EQ(e.freezeSecond, c.caught ? 7 : 3);
    }
}

TEST_F(BearProjectiles, AMissileTurnsByItsRateAtMostAndSnapsOntoANearerHeading) {
    const struct {
        uint16_t angle, target, rate, after;
    } cases[] = {
        {0, 0x8000, 325, 65211},   // half a turn away: the signed difference is negative
        {0, 300, 325, 300},        // within one step: straight onto it
        {0, 325, 325, 325},
        {0, 326, 325, 325},
        {0xFFF0, 0x0010, 325, 0x0010},  // across zero
        {100, 0xFF00, 325, 65311},
        {1000, 0, 0, 1000},        // a missile that does not turn
    };
    for (const auto& c : cases)
        EXPECT_EQ(hm::turnTowards(c.angle, c.target, c.rate), c.after) << c.angle << " to " << c.target;
}

TEST_F(BearProjectiles, AMissileWaitsOutItsDelayCountedByUpdateAndDrawThenHomesIn) {
    openLevel(300);
    Actor* m = hm::fire({px(60), px(100)}, 0, 160);
    const Vec2f start = {m->body.x, m->body.y};
    frames(80);
    EXPECT_EQ(hm::view(m).delay, 0);
    EXPECT_EQ((Vec2f{m->body.x, m->body.y}), start);
    frame();
    // Turned one step down towards the player, then two pixels along it.
    EXPECT_EQ(hm::view(m).angle, 325);
    EXPECT_EQ(m->body.x, start.x + 2 * (korri::kit::lu_cos(325) >> 4));
    for (int i = 0; i < 300 && liveOf(&hm::HomingMissileImpl); ++i) frame();
    EXPECT_EQ(liveOf(&hm::HomingMissileImpl), 0);
    EXPECT_GT(p().invulnTimer, 0);  // it found the player: the shield broke
}

TEST_F(BearProjectiles, AMissileFiredInsideABlockFliesOutAndBlowsUpAtTheNextOne) {
    map.fill(10, 5, 11, 6, 1).fill(20, 0, 20, 11, 1);
    openLevel(40);
    Actor* m = hm::fire({px(170), px(90)}, 0, 0, 0);  // straight to the right
    frames(5);
    EXPECT_TRUE(hm::view(m).inWall);
    frames(12);
    EXPECT_FALSE(hm::view(m).inWall);
    EXPECT_EQ(liveOf(&hm::HomingMissileImpl), 1);
    for (int i = 0; i < 80 && liveOf(&hm::HomingMissileImpl); ++i) frame();
    EXPECT_EQ(liveOf(&hm::HomingMissileImpl), 0);
    EXPECT_EQ(lastExplosion().x, 312 + 5);  // the first step that takes its body into the wall
}

TEST_F(BearProjectiles, ThePointerScaleGrowsBeyondTheEdgeAndFadesOut) {
    const struct {
        int32_t cx, cy, scale;
    } cases[] = {
        {160, 90, 0},    // on the screen
        {304, 164, 0},   // on the inner frame's corner
        {305, 90, 16},   // a pixel beyond it
        {319, 90, 240},
        {320, 90, 256},  // full size 16 pixels beyond
        {354, 90, 4 * (64 - 34)},
        {384, 90, 0},    // gone 80 pixels beyond
        {-40, -40, 0},   // 112 pixels beyond, round the corner
        {0, 0, 4 * (64 - 16)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(actors::edgepointer::scaleAt(c.cx, c.cy), c.scale) << c.cx << ", " << c.cy;
}

TEST_F(BearProjectiles, AMissileOffTheScreenShowsThePointerAtTheEdge) {
    openLevel(160);
    const drune::types::Vec2i c = cam::cameraOffset;
    // Its centre after this frame's step: 340, 90 on the screen (it flies right).
    hm::fire({px(c.x + 340 - 5 - 2), px(c.y + 90 - 5)}, 0, 0, 0);
    frame();
    ASSERT_EQ(cam::cameraOffset, c);
    const std::vector<test::Sprite> drawn = missileSprites();
    ASSERT_EQ(drawn.size(), 1u);  // the missile itself is beyond the margin
    EXPECT_EQ(drawn[0].x, 288);
    EXPECT_EQ(drawn[0].y, 74);
    EXPECT_EQ(drawn[0].priority, 1);
    EXPECT_EQ(korri::kit::affineMem()[drawn[0].matrix].pa, 65536 / (4 * (64 - 20)));
    EXPECT_EQ(korri::kit::affineMem()[drawn[0].matrix].pd, 65536 / (4 * (64 - 20)));
}

TEST_F(BearProjectiles, AMissileOnTheScreenIsTurnedOntoItsHeading) {
    const struct {
        uint16_t angle;
        int32_t pa, pb, pc, pd;
    } cases[] = {{0, 256, 0, 0, 256}, {0x4000, 0, 256, -256, 0}, {0x8000, -256, 0, 0, -256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        nextCase();
        openLevel(160);
        const drune::types::Vec2i o = cam::cameraOffset;
        Actor* m = hm::fire({px(o.x + 100), px(o.y + 60)}, c.angle, 0, 0);
        frame();
        const drune::types::Vec2i centre = {(m->body.x >> 8) + 5 - o.x, (m->body.y >> 8) + 5 - o.y};
        const std::vector<test::Sprite> drawn = missileSprites();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].x, centre.x - 16);
        EXPECT_EQ(drawn[0].y, centre.y - 16);
        const OBJ_AFFINE& a = korri::kit::affineMem()[drawn[0].matrix];
        EXPECT_EQ((std::vector<int32_t>{a.pa, a.pb, a.pc, a.pd}), (std::vector<int32_t>{c.pa, c.pb, c.pc, c.pd}));
    }
}

TEST_F(BearProjectiles, AFullPoolThrowsNothing) {
    openLevel();
    while (systems::actors::freeSlots() > 0) grenade(100, 60, {0, 0});
    EXPECT_EQ(grenade(100, 60, {0, 0}), nullptr);
    EXPECT_EQ(hm::fire({px(100), px(60)}, 0, 0), nullptr);
}

}  // namespace
}  // namespace ridetest
