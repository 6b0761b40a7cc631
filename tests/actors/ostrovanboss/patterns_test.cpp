// What the bears do when idle, and where they go: the grenadier's route and
// throw over the duo arena for every spot nearest the player, the finale's
// volley, the shooter holding the centre, the core arena's nearest spot and
// planner on a synthetic arena, and the arena points on the core level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/grenade.h"
#include "actors/ostrovanboss/bear_internal.h"
#include "arena_fixture.h"

namespace bearstest {
namespace {

namespace gr = actors::grenade;
using Arena = DuoArena;

// A move of the planner: 'r' a run, 'j' a jump, to an arena point.
std::string move(const ob::View& v) {
    for (int i = 0; i < ob::kArenaPoints; ++i)
        if (v.target.x == ob::arenaPoints[i].x * 256 && v.target.y == ob::arenaPoints[i].y * 256)
            return std::string(v.state == ob::bsRun ? "r" : "j") + std::to_string(i);
    return "?";
}

// The planner step by step, the bear put on each target as it would arrive
// there, until it has arrived: the moves it made.
std::string route(Actor* a) {
    std::string out;
    for (int step = 0; step < 6 && !ob::arrived(a); ++step) {
        ob::decideAndSetMovement(a);
        const ob::View v = ob::view(a);
        if (v.state == ob::bsIdle) continue;
        out += (out.empty() ? "" : " ") + move(v);
        a->body.x = v.target.x - ob::kBodyWidth * 128;
        a->body.y = v.target.y - ob::kBodyHeight * 256;
        ob::setState(a, ob::bsIdle);
    }
    return out;
}

TEST_F(Arena, TheGrenadierGoesToTheSpotThatCoversThePlayerAndThrowsFromIt) {
    const struct {
        int player;             // the arena point nearest the player
        const char* fromCentre; // the moves from the floor's centre (point 4)
        const char* fromLedge;  // the moves from the left ledge at 960 (point 1)
        Vec2f velocity;         // the throw from where it arrives
        bool facingRight;
    } cases[] = {
        {0, "r3", "j3", {-768, -768}, false},       {1, "r3 j2", "j2", {-512, -512}, false},
        {2, "r3 j1", "", {512, 0}, true},           {3, "r3 j0", "j0", {512, -512}, true},
        {4, "r3 j0", "j0", {512, -512}, true},      {5, "r3 j0", "j0", {512, -512}, true},
        {6, "r5", "j3 r5", {512, -512}, true},      {7, "r5 j8", "j3 r5 j8", {384, -512}, true},
        {8, "r5 j7", "j3 r5 j7", {-384, 0}, false},
    };
    openArena();
    Actor* a = bearAt(ob::arenaPoints[4]);
    ob::setPattern(a, ob::ptGrenadier);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "player nearest point " << c.player);
        const Vec2i p = ob::arenaPoints[c.player];
        standPlayer(p.x, p.y);
        for (const int start : {4, 1}) {
            SCOPED_TRACE(testing::Message() << "from point " << start);
            putBear(a, ob::arenaPoints[start]);
            ob::setArrived(a, false);
            EXPECT_EQ(route(a), start == 4 ? c.fromCentre : c.fromLedge);
        }
        // Arrived: the throw from here, turning first when it faces the wrong way.
        ob::setFacingRight(a, !c.facingRight);
        ob::setState(a, ob::bsGrenadeAtArena);
        Actor* g = nullptr;
        for (int i = 0; i < 80 && !g; ++i) {
            frame();
            g = nthOf(&gr::GrenadeImpl, 0);
            if (g) {
                // One update of gravity and air friction has passed since the throw.
                EXPECT_EQ(ob::view(a).facingRight, c.facingRight);
                const gr::View gv = gr::view(g);
                EXPECT_NEAR(gv.velX, c.velocity.x, 8);
                EXPECT_NEAR(gv.velY, c.velocity.y, 64);
                EXPECT_EQ(gv.velX > 0, c.velocity.x > 0);
            }
        }
        ASSERT_NE(g, nullptr);
        systems::actors::destroyActor(g);
        for (int i = 0; i < 40 && ob::view(a).state != ob::bsIdle; ++i) frame();
        EXPECT_EQ(ob::view(a).state, ob::bsIdle);
    }
}

TEST_F(Arena, TheNearestArenaPointIsMeasuredAcrossAndDownAndATieKeepsTheLowerIndex) {
    const struct {
        Vec2i at;
        int nearest;
    } cases[] = {
        {{80, 896}, 0},  {{88, 960}, 1},   {{128, 992}, 2}, {{176, 912}, 3}, {{224, 912}, 4},
        {{272, 912}, 5}, {{352, 896}, 6},  {{344, 960}, 7}, {{312, 992}, 8},
        {{200, 912}, 3},  // halfway between 3 and 4
        {{248, 912}, 4},  // halfway between 4 and 5
        {{224, 700}, 4},  // high above the centre
        {{84, 928}, 0},   // 36 from 0 and 36 from 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        EXPECT_EQ(ob::closestArenaLocation({px(c.at.x), px(c.at.y)}), c.nearest);
    }
}

// In the finale a bear on the ground guards its side; on the go signal it
// throws a volley of three: the long throw, the middle one, the short one.
TEST_F(Arena, AFinaleBearThrowsAVolleyOfThreeOnTheGoSignal) {
    openArena(400, 720);  // the player up on the arrival ledge, out of the bears' reach
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "facing right" : "facing left");
        Actor* a = bearAt(ob::arenaPoints[4], right ? (1u << 2) | 1u : 0u);
        ob::setPattern(a, ob::ptFinale);
        frames(3);
        EXPECT_EQ(ob::view(a).state, ob::bsIdle);
        ob::setArrived(a, true);
        std::vector<int32_t> throws;
        for (int i = 0; i < 300 && throws.size() < 4; ++i) {
            frame();
            if (Actor* g = nthOf(&gr::GrenadeImpl, 0)) {
                throws.push_back(gr::view(g).velX);
                systems::actors::destroyActor(g);
            }
        }
        const std::vector<int32_t> expected =
            right ? std::vector<int32_t>{512, 448, 256} : std::vector<int32_t>{-768, -640, -384};
        ASSERT_EQ(throws.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(throws[i], expected[i], 8);
        EXPECT_FALSE(ob::arrived(a));
        EXPECT_EQ(ob::view(a).facingRight, right);
        systems::actors::destroyActor(a);
    }
}

TEST_F(Arena, AShooterRunsToTheCentreUnlessItHasArrivedAndShootsAPlayerInFront) {
    openArena(300, 912);
    Actor* a = bearAt(ob::arenaPoints[3]);
    ob::setPattern(a, ob::ptShooter);
    frame();
    EXPECT_EQ(ob::view(a).state, ob::bsRun);
    EXPECT_TRUE(ob::arrived(a));
    EXPECT_EQ(ob::view(a).target.x, px(224));
    for (int i = 0; i < 200 && ob::view(a).state != ob::bsAimMayKick; ++i) frame();
    EXPECT_EQ(ob::view(a).state, ob::bsAimMayKick);
    EXPECT_NEAR(bottomCentreOf(a).x, 224, 8);
    // Placed away from the centre with arrived set, it never goes there.
    Actor* b = bearAt(ob::arenaPoints[5], 1 << 2);
    ob::setPattern(b, ob::ptShooter);
    ob::setArrived(b, true);
    standPlayer(80, 896);  // above its shooting range
    for (int i = 0; i < 120; ++i) {
        frame();
        EXPECT_NE(ob::view(b).state, ob::bsRun);
    }
    EXPECT_EQ(bottomCentreOf(b).x, 272);
}

// The core boss's arena on a synthetic floor: the nearest spot by x alone,
// and the planner's table.
TEST_F(RideTest, TheCoreArenaPlannerMovesByTheNearestSpotAcross) {
    const struct {
        int32_t x;
        int nearest;
    } nearest[] = {{0, 0}, {208, 0}, {264, 0}, {265, 1}, {340, 1}, {341, 2}, {380, 2}, {381, 3},
                   {420, 3}, {421, 4}, {460, 4}, {461, 5}, {900, 5}};
    for (const auto& c : nearest) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(ob::closestBiggieArenaLocation(px(c.x)), c.nearest);
    }
    const struct {
        int at;
        int32_t playerX;
        bool facingRight;
        const char* does;  // "arrived", "turn", or a run or jump and its point
        Vec2i to;
    } cases[] = {
        {0, 300, false, "arrived", {}},     {0, 320, false, "run", {320, 432}},
        {1, 361, false, "run", {360, 432}}, {1, 208, false, "arrived", {}},   {1, 360, false, "arrived", {}},
        {1, 207, false, "run", {208, 448}}, {2, 320, false, "arrived", {}},   {2, 360, true, "arrived", {}},
        {2, 319, true, "run", {320, 432}},  {2, 361, false, "turn", {}},      {2, 361, true, "jump", {440, 432}},
        {3, 401, false, "jump", {440, 432}}, {3, 400, false, "jump", {360, 432}},
        {4, 439, true, "turn", {}},         {4, 439, false, "jump", {360, 432}}, {4, 440, true, "arrived", {}},
        {4, 480, false, "arrived", {}},     {4, 481, false, "run", {480, 432}},
        {5, 440, false, "arrived", {}},     {5, 439, false, "run", {440, 432}},
    };
    open(40);
    Actor* a = make(&ob::BossBearImpl, 0, 0);
    ob::setPattern(a, ob::ptCoreArena);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << ", player at " << c.playerX);
        const Vec2i spot = ob::biggieArenaPoints[c.at];
        a->body.x = px(spot.x) - ob::kBodyWidth * 128;
        a->body.y = px(spot.y - ob::kBodyHeight);
        ob::setState(a, ob::bsIdle);
        ob::setArrived(a, false);
        ob::setFacingRight(a, c.facingRight);
        placePlayer(c.playerX);
        ob::decideAndSetMovement_biggie(a);
        const ob::View v = ob::view(a);
        const std::string does = v.state == ob::bsRun    ? "run"
                                 : v.state == ob::bsJump ? "jump"
                                 : v.state == ob::bsTurn ? "turn"
                                 : v.arrived             ? "arrived"
                                                         : "nothing";
        EXPECT_EQ(does, c.does);
        if (does == "run" || does == "jump") {
            EXPECT_EQ(v.target, (Vec2f{px(c.to.x), px(c.to.y)}));
        }
    }
}

// The fight's fixed points on the core level: every arena point stands on
// a floor with room for a bear above it, and the platforms' homes and the
// missiles' spawns are in the open over the pit.
TEST_F(Arena, TheArenaPointsPlatformsAndMissileSpawnsFitTheCoreLevel) {
    openArena();
    const auto solidAt = [](int64_t x, int64_t y) {
        return (world::flagsAt(x >> 4, y >> 4) & (world::cfSolid | world::cfOneWay)) != 0;
    };
    const auto openRect = [&](int64_t x0, int64_t y0, int64_t w, int64_t h) {
        for (int64_t y = y0; y < y0 + h; y += 4)
            for (int64_t x = x0; x < x0 + w; x += 4)
                if (solidAt(x, y)) return false;
        return true;
    };
    for (int i = 0; i < ob::kArenaPoints; ++i) {
        SCOPED_TRACE(testing::Message() << "arena point " << i);
        const Vec2i p = ob::arenaPoints[i];
        EXPECT_TRUE(solidAt(p.x, p.y));
        EXPECT_TRUE(openRect(p.x - 4, p.y - ob::kBodyHeight, 8, ob::kBodyHeight));
    }
    for (int i = 0; i < ob::kPlatforms; ++i) {
        SCOPED_TRACE(testing::Message() << "platform " << i);
        const int64_t width = ob::ovfpKinds[i] == 0 ? 48 : ob::ovfpKinds[i] == 1 ? 32 : 16;
        EXPECT_TRUE(openRect(ob::ovfpPoints[i].x, ob::ovfpPoints[i].y, width, 8));
    }
    for (const Vec2i m : {ob::ptOstrovanMissileSpawnL, ob::ptOstrovanMissileSpawnR})
        EXPECT_TRUE(openRect(m.x - 8, m.y - 8, 16, 16));
    // The finale's two bears are placed in the air over the pillar.
    EXPECT_TRUE(openRect(192, 848, ob::kBodyWidth, ob::kBodyHeight));
    EXPECT_TRUE(openRect(240, 848, ob::kBodyWidth, ob::kBodyHeight));
}

}  // namespace
}  // namespace bearstest
