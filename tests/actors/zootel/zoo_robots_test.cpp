// The zoo's maintenance bot on its polyline and the zoo's scan bot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/zootel/zoo_maintenancebot.h"
#include "actors/zootel/zoo_scanbot.h"
#include "systems/dustfx.h"
#include "zoo_fixture.h"

namespace zoorobotstest {
namespace {

using namespace zootest;
namespace zm = actors::zoo_maintenancebot;
namespace zs = actors::zoo_scanbot;
using zm::ZooMaintenanceBotImpl;
using zs::ZooScanBotImpl;

constexpr uint8_t kZooWall = 125;

class ZooMaintenanceBot : public ZooTest {
protected:

    void line(std::vector<levels::Polypoint> p) { map.polyline(std::move(p)); }
    static zm::ZooMaintenanceBotData& of(Actor* a) { return zm::dataOf(a); }
    // The body's centre, 24.8.
    static int64_t cx(const Actor* a) { return a->body.x + a->body.w * 128; }
    static int64_t cy(const Actor* a) { return a->body.y + a->body.h * 128; }
    static void centreTo(Actor* a, int64_t x, int64_t y) {
        a->body.x = static_cast<int32_t>(x - a->body.w * 128);
        a->body.y = static_cast<int32_t>(y - a->body.h * 128);
    }
};

// Still, at a distance from its node on one axis: a stop node counts it
// arrived within 1280 units (the push threshold itself included), any other
// node within 2048; beyond, it pushes 12 toward the node on that axis.
TEST_F(ZooMaintenanceBot, ArrivalWindows) {
    struct Case {
        const char* name;
        bool stopNode;
        int32_t dx, dy;  // from its centre to the node, 24.8
        bool arrived;
    };
    const Case cases[] = {
        {"stop node, 1279 across", true, 1279, 0, true},
        {"stop node, on the push threshold across", true, 1280, 0, true},
        {"stop node, 1281 across", true, 1281, 0, false},
        {"stop node, on the push threshold down", true, 0, 1280, true},
        {"stop node, 1281 up", true, 0, -1281, false},
        {"stop node, 2047 across", true, 2047, 0, false},
        {"other node, 2047 across", false, 2047, 0, true},
        {"other node, on the push threshold across", false, 2048, 0, true},
        {"other node, 2049 across", false, 2049, 0, false},
        {"other node, on the push threshold up", false, 0, -2048, true},
        {"other node, 2049 down", false, 100, 2049, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        line({{200, 100}, {400, 100}});
        openZoo(40);
        Actor* bot = make(&ZooMaintenanceBotImpl, 200, 100, zm::param(true, 0, c.stopNode ? 1 : 0));
        centreTo(bot, px(200) - c.dx, px(100) - c.dy);
        frame();
        const zm::ZooMaintenanceBotData& b = of(bot);
        if (c.stopNode) {
            EXPECT_EQ(b.state, c.arrived ? zm::zmStopped : zm::zmTravelling);
            if (c.arrived) {
                EXPECT_GE(b.looksLeft, 1);
                EXPECT_LE(b.looksLeft, 3);
            }
        } else {
            EXPECT_EQ(b.state, zm::zmTravelling);
            EXPECT_EQ(b.node, c.arrived ? 1 : 0);
        }
        if (c.arrived) continue;
        // Pushed on the far axis only (then dragged: 12 * 248 / 256 = 11).
        const int32_t reach = c.stopNode ? zm::kStopReach : zm::kPassReach;
        EXPECT_EQ(b.vel.x, std::abs(c.dx) > reach ? (c.dx > 0 ? 11 : -11) : 0);
        EXPECT_EQ(b.vel.y, std::abs(c.dy) > reach ? (c.dy > 0 ? 11 : -11) : 0);
    }
}

// Nodes 16 and above stop it by the mask bit of their index mod 16.
TEST_F(ZooMaintenanceBot, StopMaskBitsOfHighNodes) {
    struct Case {
        int64_t node;
        uint32_t mask;
        bool stops;
    };
    const Case cases[] = {{17, 1u << 1, true}, {17, 1u << 0, false}, {16, 1u << 0, true}, {31, 1u << 15, true},
                          {30, 1u << 15, false}, {3, 1u << 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        SCOPED_TRACE(c.mask);
        nextCase();
        std::vector<levels::Polypoint> p;
        for (int i = 0; i < 32; ++i) p.push_back({100 + i * 10, 100});
        line(p);
        openZoo(40);
        Actor* bot = make(&ZooMaintenanceBotImpl, 100 + c.node * 10, 100, zm::param(true, 0, c.mask));
        of(bot).node = c.node;
        frame();
        EXPECT_EQ(of(bot).state, c.stops ? zm::zmStopped : zm::zmTravelling);
        EXPECT_EQ(of(bot).node, c.stops ? c.node : c.node + 1);
    }
}

// To and fro over the polyline; a one-point polyline keeps the node at 0.
TEST_F(ZooMaintenanceBot, NextNodeToAndFro) {
    struct Case {
        int count;
        std::vector<int64_t> nodes;  // after each call, from node 0 going forward
    };
    const Case cases[] = {{4, {1, 2, 3, 2, 1, 0, 1, 2}}, {2, {1, 0, 1, 0}}, {1, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        nextCase();
        std::vector<levels::Polypoint> p;
        for (int i = 0; i < c.count; ++i) p.push_back({100 + i * 40, 100});
        line(p);
        openZoo(40);
        Actor* bot = make(&ZooMaintenanceBotImpl, 100, 100, zm::param(true, 0, 0));
        std::vector<int64_t> seen;
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            zm::nextPolyNode(bot);
            seen.push_back(of(bot).node);
        }
        EXPECT_EQ(seen, c.nodes);
    }
}

// It hovers at its nodes' height with nothing under it, and a floor over
// which its node lies only cancels its vertical speed: it rests on the floor
// pushing down, still travelling.
TEST_F(ZooMaintenanceBot, HoversAndAFloorStopsOnlyItsFall) {
    line({{200, 80}, {200, 230}});
    openZoo(40);
    Actor* bot = make(&ZooMaintenanceBotImpl, 200, 80, zm::param(true, 0, 1));
    const int32_t y0 = bot->body.y;
    for (int f = 0; f < 60; ++f) {
        frame();
        ASSERT_EQ(bot->body.y, y0) << f;  // stopped at node 0, no gravity
    }
    // On to node 1, inside the floor below (rows 12 and down).
    for (int f = 0; f < 600 && of(bot).node != 1; ++f) frame();
    ASSERT_EQ(of(bot).node, 1);
    frames(400);
    EXPECT_EQ((bot->body.y >> 8) + bot->body.h, kFloorY);
    EXPECT_EQ(of(bot).vel.y, 0);
    EXPECT_EQ(of(bot).state, zm::zmTravelling);
    EXPECT_EQ(bot->body.x >> 8, 200 - 15);
}

// A zoo wall across its way stops it across; it goes on pushing toward the
// node (pressed to the wall) and reaches the node's height.
TEST_F(ZooMaintenanceBot, AZooWallStopsOneAxis) {
    line({{320, 60}, {100, 60}});
    for (int64_t row = 0; row < 12; ++row) map.fill(15, row, 15, row, kZooWall);
    openZoo(40);
    Actor* bot = make(&ZooMaintenanceBotImpl, 150, 150, zm::param(true, 0, 0));
    frames(600);
    EXPECT_EQ((bot->body.x >> 8) + bot->body.w, 15 * 16);
    EXPECT_NEAR(cy(bot) >> 8, 60, 8);
    EXPECT_EQ(of(bot).node, 0);
    EXPECT_EQ(of(bot).state, zm::zmTravelling);
    // The player walks through the same cells.
    EXPECT_EQ(systems::world::flagsAt(15, 5), 0x800000u);
}

// A polyline the level does not have: the robot is refused (logged) and
// leaves nothing behind; a one-point polyline: it flies to the point and
// stays there.
TEST_F(ZooMaintenanceBot, PolylineChecksAtCreate) {
    line({{250, 100}});
    openZoo(40);
    Actor* refused = make(&ZooMaintenanceBotImpl, 200, 100, zm::param(true, 3, 0));
    ASSERT_NE(refused, nullptr);
    frame();
    EXPECT_EQ(liveOf(&ZooMaintenanceBotImpl), 0);
    EXPECT_TRUE(loggedPart("ZooMaintenanceBot at"));
    EXPECT_TRUE(loggedPart("no polyline 3"));

    Actor* bot = make(&ZooMaintenanceBotImpl, 200, 100, zm::param(true, 0, 0));
    frames(600);
    EXPECT_EQ(liveOf(&ZooMaintenanceBotImpl), 1);
    EXPECT_NEAR(cx(bot) >> 8, 250, 8);
    EXPECT_NEAR(cy(bot) >> 8, 100, 8);
    EXPECT_EQ(of(bot).node, 0);
}

// ---- the scan bot

// On the floor, its body 186..213 x 160..191; the eye line at 145.
constexpr int64_t kBotX = 200, kBotY = kFloorY - 16;

class ZooScanBot : public ZooTest {
protected:
    static zs::ZooScanBotData& of(Actor* a) { return zs::dataOf(a); }
    void openAt(int64_t playerLeft, int64_t playerTop) {
        openZoo(480, true);
        openDustfxSys();
        putAt(playerLeft, playerTop);
    }
    // Out of every window.
    static void away() { putAt(20, 20); }
    // In front of a bot facing right, on the floor.
    static void inFront() { putAt(260, kFloorY - kPlayerH); }
    // A game frame, with the sounds' repeat guard run down as the game's
    // main update does.
    static void gameFrame() {
        frame();
        drune::audio::countDownSoundCooldown();
    }
    // Zaps started since the last look (a source is played again for each).
    int zaps() {
        int n = 0;
        for (const auto& c : audio->take())
            n += c.what == "play" && audio->sampleInfos[static_cast<size_t>(c.source - 1)] - drune::audio::sampleInfos == zs::kSfxZap;
        return n;
    }
};

// Fifteen frames of sighting while scanning: it transforms on the frame
// after the fifteenth; a player who leaves after fewer never makes it.
TEST_F(ZooScanBot, SightingsBeforeItTransforms) {
    for (int seen : {16, 15}) {
        SCOPED_TRACE(seen);
        nextCase();
        openAt(20, 20);
        Actor* bot = make(&ZooScanBotImpl, kBotX, kBotY, 1);
        inFront();
        int transformedAt = -1;
        for (int f = 1; f <= 40; ++f) {
            if (f > seen) away();
            frame();
            if (transformedAt < 0 && of(bot).state == zs::zsTransforming) transformedAt = f;
        }
        // One frame to see him from idle, then fifteen of scanning.
        EXPECT_EQ(transformedAt, seen == 16 ? 16 : -1);
    }
}

// Every sighting while scanning refills the three look-arounds: a scan
// with one sighting ends in three half-turns before it idles; a scan
// entered without one, in none.
TEST_F(ZooScanBot, SightingsRefillTheLookArounds) {
    for (bool sighting : {true, false}) {
        SCOPED_TRACE(sighting);
        nextCase();
        openAt(20, 20);
        Actor* bot = make(&ZooScanBotImpl, kBotX, kBotY, 1);
        if (sighting) {
            inFront();
            frames(3);
            away();
        } else {
            zs::setState(bot, zs::zsScanning);
            of(bot).repeats = 0;
        }
        int looks = 0;
        uint8_t last = of(bot).state;
        for (int f = 0; f < 600 && of(bot).state != zs::zsIdle; ++f) {
            frame();
            if (last != zs::zsLooking && of(bot).state == zs::zsLooking) ++looks;
            last = of(bot).state;
        }
        EXPECT_EQ(of(bot).state, zs::zsIdle);
        EXPECT_EQ(looks, sighting ? 3 : 0);
    }
}

// Armed with the player staying in sight: charge (30 frames) and a burst of
// three zaps, again and again; once he leaves it transforms back and scans.
TEST_F(ZooScanBot, ChargeAndZapWhileThePlayerStays) {
    openAt(20, 20);
    Actor* bot = make(&ZooScanBotImpl, kBotX, kBotY, 1);
    inFront();
    std::string states;
    uint8_t last = 255;
    int zapped = 0;
    for (int f = 0; f < 400; ++f) {
        gameFrame();
        zapped += zaps();
        if (of(bot).state != last) states += std::to_string(last = of(bot).state) + " ";
    }
    EXPECT_EQ(states.substr(0, 24), "4 6 7 8 9 7 8 9 7 8 9 7 ");
    EXPECT_EQ(states.find("10"), std::string::npos);
    EXPECT_GE(zapped, 9);

    away();
    states.clear();
    for (int f = 0; f < 120; ++f) {
        frame();
        if (of(bot).state != last) states += std::to_string(last = of(bot).state) + " ";
    }
    EXPECT_NE(states.find("10 4 "), std::string::npos) << states;
}

// The walk starts slowly (the ramp from 0), tops out at 3 px a frame and,
// stopped, brakes by at least 38 a frame once the ramp has settled.
TEST_F(ZooScanBot, WalkRampTopSpeedAndBraking) {
    openAt(20, 20);
    Actor* bot = make(&ZooScanBotImpl, 60, kBotY, 1);
    zs::setState(bot, zs::zsWalking);
    std::vector<int32_t> v;
    for (int f = 0; f < 60; ++f) {
        frame();
        v.push_back(of(bot).velX);
    }
    EXPECT_EQ(v[0], 27);  // 25, then the ramp's first 2
    EXPECT_EQ(v[1], 56);  // 27 + 25, then the ramp's 4
    int32_t top = 0;
    for (int32_t x : v) top = std::max(top, x);
    EXPECT_EQ(top, zs::kTopSpeed);
    EXPECT_EQ(v.back(), zs::kTopSpeed);
    zs::setState(bot, zs::zsIdle);
    of(bot).timer = 1000;
    int32_t before = of(bot).velX;
    for (int f = 0; f < 30 && before > 0; ++f) {
        frame();
        const int32_t now = of(bot).velX;
        if (f >= 8 && now > 0) {
            EXPECT_GE(before - now, 38) << f;
        }
        before = now;
    }
    EXPECT_EQ(of(bot).velX, 0);
}

// A fall that lands faster than 760 raises a middle dust puff 5 px above
// the centre; a slower one none.
TEST_F(ZooScanBot, DustAfterAFastFall) {
    struct Case {
        int64_t dropPx;
        bool dust;
    };
    // 76 a frame: 760 is passed on the eleventh frame, after 17 px.
    for (const Case& c : {Case{40, true}, Case{12, false}}) {
        SCOPED_TRACE(c.dropPx);
        nextCase();
        openAt(20, 20);
        auto& dust = systems::dustfx::state.dustfxSys->entries;
        dust[0].active = dust[1].active = 0;
        Actor* bot = make(&ZooScanBotImpl, kBotX, kBotY - c.dropPx, 0);
        // Until the frame whose move down was stopped by the floor.
        for (int f = 0; f < 40 && !((bot->body.y >> 8) + bot->body.h == kFloorY && of(bot).velY == 0); ++f) frame();
        ASSERT_EQ((bot->body.y >> 8) + bot->body.h, kFloorY);
        const bool puffed = dust[0].active || dust[1].active;
        EXPECT_EQ(puffed, c.dust);
        if (c.dust) {
            const auto& e = dust[0].active ? dust[0] : dust[1];
            EXPECT_EQ(e.x, kBotX);
            EXPECT_EQ(e.y, kFloorY - 16 - 5 - 8);  // 5 px over the centre, a middle puff rising 8
        }
    }
}

// It turns at a zoo wall that the player walks through.
TEST_F(ZooScanBot, TurnsAtAZooWall) {
    for (int64_t row = 0; row < 12; ++row) map.fill(20, row, 20, row, kZooWall);
    openAt(20, 20);
    Actor* bot = make(&ZooScanBotImpl, kBotX, kBotY, 1);
    zs::setState(bot, zs::zsWalking);
    bool turned = false;
    for (int f = 0; f < 300 && !turned; ++f) {
        frame();
        turned = of(bot).turnPending;
    }
    ASSERT_TRUE(turned);
    EXPECT_LT((bot->body.x >> 8) + bot->body.w, 20 * 16);
    frames(60);
    EXPECT_TRUE(zs::facingLeft(bot));
}

}  // namespace
}  // namespace zoorobotstest
