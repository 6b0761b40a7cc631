#include "actors/robots/maintenancebot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../rides_fixture.h"
#include "actors/bullet.h"
#include "actors/robots/robots.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "wendle/savedata.h"

namespace ridetest {
namespace {

namespace robots = actors::robots;
namespace mb = actors::robots::maintenancebot;
using robots::MaintenanceBotImpl;

constexpr uint16_t kMaintenanceBotKind = 93;

class MaintenanceBots : public RideTest {
protected:

    void SetUp() override {
        RideTest::SetUp();
        savedata::opts.difficulty = 1;
    }
    void line(std::vector<levels::Polypoint> p) { map.polyline(std::move(p)); }
    void openLevel(int64_t playerX) {
        open(playerX);
        openBulletSys();
        openDebrisSys();
        openExplosionSys();
        openDustfxSys();
    }
    static Actor* botAt(int64_t x, int64_t y, uint32_t param) { return make(&MaintenanceBotImpl, x, y, param); }
    static int64_t centreX(const Actor* a) { return (a->body.x >> 8) + a->body.w / 2; }
    void keepPlayerAway() {
        placePlayer(460);
        player::state.invulnTimer = 2;
    }
};

// Without stop nodes a bot flies through every node and turns back at both
// ends; with node 1 in its stop mask it pauses there, idling one to three
// times, before it flies on.
TEST_F(MaintenanceBots, APatrolRunsThePolylineBackAndForthPausingAtStopNodes) {
    for (uint32_t mask : {0u, 2u}) {
        SCOPED_TRACE(mask);
        nextCase();
        line({{100, 100}, {200, 100}, {300, 100}});
        openLevel(460);
        Actor* bot = botAt(100, 100, robots::maintenanceBotParam(true, 0, mask));
        std::vector<int> nodes;
        int pauses = 0, idles = 0;
        uint8_t last = 255;
        int64_t lo = 1000, hi = 0;
        for (int f = 0; f < 1500; ++f) {
            frame();
            const mb::View v = mb::view(bot);
            if (nodes.empty() || nodes.back() != v.node) nodes.push_back(v.node);
            if (v.state != last) {
                pauses += v.state == robots::mbPause && last == robots::mbFly;
                idles += v.state == robots::mbIdle;
                last = v.state;
            }
            lo = std::min(lo, centreX(bot));
            hi = std::max(hi, centreX(bot));
        }
        // It overshoots a node a little with its momentum, no more.
        EXPECT_GE(lo, 100 - 24);
        EXPECT_LE(hi, 300 + 24);
        ASSERT_GE(nodes.size(), 6u);
        const std::vector<int> start(nodes.begin(), nodes.begin() + 6);
        EXPECT_EQ(start, (std::vector<int>{1, 2, 1, 0, 1, 2}));  // made on node 0, it heads for 1 at once
        if (mask == 0) {
            EXPECT_EQ(pauses, 0);
            EXPECT_EQ(idles, 0);
        } else {
            EXPECT_GE(pauses, 2);
            EXPECT_GE(idles, pauses);
            EXPECT_LE(idles, 3 * pauses);
        }
    }
}

// With the shield down a first touch only knocks the player back; a second
// touch starts the warning, then the transform and the hunt. The player is
// never hurt by the touches.
TEST_F(MaintenanceBots, TwoBumpsWarnTransformAndHunt) {
    line({{200, 180}, {260, 180}});
    openLevel(120);
    Actor* bot = botAt(200, 180, robots::maintenanceBotParam(false, 0, 0));
    player::instantBreakShield(0, 100000);
    std::vector<uint8_t> seen;
    for (int f = 0; f < 400; ++f) {
        if (mb::view(bot).state <= robots::mbTurn) placePlayer(centreX(bot) - 12);  // walk into it
        frame();
        if (seen.empty() || seen.back() != mb::view(bot).state) seen.push_back(mb::view(bot).state);
        ASSERT_NE(player::state.mode, player::pmDead);
        if (mb::view(bot).state == robots::mbHover) break;
    }
    auto at = [&](uint8_t s) { return std::find(seen.begin(), seen.end(), s) - seen.begin(); };
    ASSERT_LT(at(robots::mbBump), static_cast<long>(seen.size()));
    EXPECT_LT(at(robots::mbBump), at(robots::mbWarning));
    EXPECT_LT(at(robots::mbWarning), at(robots::mbTransform));
    EXPECT_LT(at(robots::mbTransform), at(robots::mbHover));
    EXPECT_EQ(bot->body.h, 36);
    EXPECT_TRUE(mb::view(bot).bumped);
    // With the shield up, a touch breaks it and the bot flinches.
    nextCase();
    line({{200, 180}, {260, 180}});
    openLevel(120);
    Actor* b2 = botAt(200, 180, robots::maintenanceBotParam(false, 0, 0));
    ASSERT_TRUE(player::state.hasShield);
    for (int i = 0; i < 200 && player::state.shieldRegenTimer > 0; ++i) frame();  // the shield comes up
    placePlayer(centreX(b2) - 12);
    frame();
    EXPECT_GT(player::state.shieldRegenTimer, 100);  // broken: it comes back only after a while
    EXPECT_EQ(mb::view(b2).state, robots::mbFlinchA);
}

// Hunting: it shoots, and with the player below it readies the drill,
// drops, strikes the floor and does not drop again for 60 frames; the
// pointer shows while it is off screen.
TEST_F(MaintenanceBots, TheHunterShootsDropsOnItsDrillAndWaitsBeforeTheNext) {
    line({{300, 120}, {340, 120}});
    openLevel(200);
    Actor* bot = botAt(300, 120, robots::maintenanceBotParam(false, 0, 0));
    mb::setState(bot, robots::mbHover);
    bot->body.h = 36;
    int shots = 0;
    for (int f = 0; f < 200; ++f) {
        player::state.invulnTimer = 2;
        frame();
        for (int e : effects()) shots += e == 21 || e == 22 || e == 23;
    }
    EXPECT_GE(shots, 2);
    // The player right under it.
    bot->body.x = player::state.body.x + player::state.body.w * 128 - 15 * 256;
    std::vector<uint8_t> seen;
    int impactAt = -1, nextReady = -1;
    for (int f = 0; f < 300; ++f) {
        player::state.invulnTimer = 2;
        frame();
        const uint8_t s = mb::view(bot).state;
        if (seen.empty() || seen.back() != s) {
            seen.push_back(s);
            if (s == robots::mbDrillImpact && impactAt < 0) impactAt = f;
            else if (s == robots::mbDrillReady && impactAt >= 0 && nextReady < 0) nextReady = f;
        }
        if (mb::view(bot).state == robots::mbHover || mb::view(bot).state == robots::mbHoverMoving)
            bot->body.x = player::state.body.x + player::state.body.w * 128 - 15 * 256;
    }
    ASSERT_GE(impactAt, 0);
    const auto ready = std::find(seen.begin(), seen.end(), robots::mbDrillReady);
    ASSERT_LT(ready + 2, seen.end());
    EXPECT_EQ(ready[1], robots::mbDrop);
    EXPECT_EQ(ready[2], robots::mbDrillImpact);
    ASSERT_GE(nextReady, 0);
    EXPECT_GE(nextReady - impactAt, 60);
}

// A player's bullet turns it to where the shot came from and it flinches;
// an enemy's bullet is ignored, in two-player play too.
TEST_F(MaintenanceBots, AHitTurnsItToTheShotAndEnemyShotsAreIgnored) {
    line({{200, 100}, {260, 100}});
    openLevel(40);
    Actor* bot = botAt(200, 100, robots::maintenanceBotParam(false, 0, 0));
    Actor* enemy = actors::bullet::fire({px(230), px(100)}, {-1536, 0}, -1, true, -1, 0);
    systems::actors::HitInfo byEnemy{.kind = systems::actors::hkOwnerlessShot, .source = enemy, .damage = 6};
    EXPECT_EQ(MaintenanceBotImpl.hit(bot, &byEnemy), robots::kHitIgnored);
    Actor* shot = actors::bullet::fire({px(230), px(100)}, {-1536, 0}, -1, false, 0, 0);
    systems::actors::HitInfo byPlayer{.kind = systems::actors::hkShot, .source = shot, .damage = 6};
    EXPECT_EQ(MaintenanceBotImpl.hit(bot, &byPlayer), robots::kHitTaken);
    EXPECT_TRUE(mb::view(bot).facingRight);
    EXPECT_EQ(mb::view(bot).state, robots::mbFlinchA);
    EXPECT_EQ(mb::view(bot).health, 30);
}

TEST_F(MaintenanceBots, ThePointerIsLargest16PixelsBeyondTheClampBoxAndGoneBeyond80) {
    struct Case {
        int32_t beyond, scale;
    };
    // The body's top-left 'beyond' pixels left of where the pointer's point clamps.
    for (const Case& c : {Case{0, 0}, Case{1, 16}, Case{15, 240}, Case{16, 256}, Case{48, 128}, Case{79, 4},
                          Case{80, 0}, Case{200, 0}}) {
        SCOPED_TRACE(c.beyond);
        EXPECT_EQ(mb::pointerScale(16 - 15 - c.beyond, 80), c.scale);
    }
}

// A polyline beyond the level's refuses to spawn; a polyline of one point
// leaves the bot where it is.
TEST_F(MaintenanceBots, ABadPolylineRefusesOrLeavesTheBotInPlace) {
    line({{100, 100}});
    add(kMaintenanceBotKind, 200, 100, robots::maintenanceBotParam(false, 3, 0));
    add(kMaintenanceBotKind, 240, 100, robots::maintenanceBotParam(false, 0, 0));
    openLevel(200);
    EXPECT_EQ(actorOf(0), nullptr);
    Actor* bot = actorOf(1);
    ASSERT_NE(bot, nullptr);
    const int32_t x = bot->body.x, y = bot->body.y;
    keepPlayerAway();
    frames(30);
    EXPECT_EQ(bot->body.x, x);
    EXPECT_EQ(bot->body.y, y);
}

}  // namespace
}  // namespace ridetest
