#include "actors/zootel/zoo_ensis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "actors/zootel/zoo_prisonbot.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "zoo_fixture.h"

namespace zooensistest {
namespace {

using namespace zootest;
namespace ze = actors::zoo_ensis;
namespace zp = actors::zoo_prisonbot;
namespace gfx = korri::graphics;
using ze::ZooEnsisAlphaImpl;
using ze::ZooEnsisImpl;
using ze::ZooRoboEnsisImpl;
using zp::ZooPrisonBotImpl;

// The entity point of a walker on the floor: its body 196..211 x 168..191.
constexpr int64_t kX = 204, kY = kFloorY - 13;
const ActorImpl* const kEnsisKinds[] = {&ZooEnsisImpl, &ZooEnsisAlphaImpl, &ZooRoboEnsisImpl};

class ZooEnsis : public ZooTest {
protected:
    static ze::ZooEnsisData& of(Actor* a) { return ze::dataOf(a); }
    // The level in two-player play, player 0 held where the case puts it.
    void openAt(int64_t playerLeft, int64_t playerTop) {
        openZoo(480, true);
        putAt(playerLeft, playerTop);
    }
    static bool facingRight(Actor* a) { return of(a).words.attr1 & prop::kHFlip; }
};

// Two twins of one kind watching the player from both sides never start
// their attacks less than 51 frames apart; twins of different kinds each
// start at once on their own clocks.
TEST_F(ZooEnsis, AttackClocks) {
    struct Case {
        const char* name;
        const ActorImpl *a, *b;
        bool sameClock;
    };
    const Case cases[] = {
        {"two zoo ensis", &ZooEnsisImpl, &ZooEnsisImpl, true},
        {"two alphas", &ZooEnsisAlphaImpl, &ZooEnsisAlphaImpl, true},
        {"two robots", &ZooRoboEnsisImpl, &ZooRoboEnsisImpl, true},
        {"an ensis and an alpha", &ZooEnsisImpl, &ZooEnsisAlphaImpl, false},
        {"an alpha and a robot", &ZooEnsisAlphaImpl, &ZooRoboEnsisImpl, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        // In the air between them, in both windows; the world clock past its
        // first 50 frames, in which any attack may start.
        openAt(240, 150);
        world::state.globalTimer = 1000;
        Actor* left = make(c.a, kX, kY);
        Actor* right = make(c.b, 300, kY);
        EXPECT_TRUE(facingRight(left));
        EXPECT_FALSE(facingRight(right));
        std::map<Actor*, std::vector<int>> starts;
        for (int f = 0; f < 260; ++f) {
            const uint8_t before[2] = {of(left).state, of(right).state};
            frame();
            if (before[0] != ze::zeWindUp && of(left).state == ze::zeWindUp) starts[left].push_back(f);
            if (before[1] != ze::zeWindUp && of(right).state == ze::zeWindUp) starts[right].push_back(f);
            putAt(240, 150);  // the leaps move nobody, but keep him there
        }
        ASSERT_FALSE(starts[left].empty());
        ASSERT_FALSE(starts[right].empty());
        if (c.sameClock) {
            std::vector<int> all = starts[left];
            all.insert(all.end(), starts[right].begin(), starts[right].end());
            std::sort(all.begin(), all.end());
            for (size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i] - all[i - 1], 51) << "starts " << all[i - 1] << ", " << all[i];
            EXPECT_EQ(starts[right].front() - starts[left].front() == 51 || starts[left].front() - starts[right].front() == 51, true)
                << "the second waits for the gap and then starts at once";
        } else {
            EXPECT_EQ(starts[left].front(), starts[right].front());
        }
    }
}

// Which twins react to the player by their parameter's bits 10-14: the zoo
// ensis is passive only for the value 1, the alpha and the robot for any.
TEST_F(ZooEnsis, PassiveParameters) {
    struct Case {
        const ActorImpl* kind;
        uint32_t temper;
        bool reacts;
    };
    const Case cases[] = {
        {&ZooEnsisImpl, 0, true},       {&ZooEnsisImpl, 1, false},      {&ZooEnsisImpl, 2, true},
        {&ZooEnsisImpl, 31, true},      {&ZooEnsisAlphaImpl, 0, true},  {&ZooEnsisAlphaImpl, 1, false},
        {&ZooEnsisAlphaImpl, 2, false}, {&ZooRoboEnsisImpl, 0, true},   {&ZooRoboEnsisImpl, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind->getName()) + " " + std::to_string(c.temper));
        nextCase();
        openAt(240, 150);
        Actor* a = make(c.kind, kX, kY, c.temper << 10);
        bool alerted = false, woundUp = false;
        for (int f = 0; f < 120; ++f) {
            frame();
            alerted |= of(a).alert != ze::zaNone;
            woundUp |= of(a).state == ze::zeWindUp || of(a).state == ze::zeCrouch;
        }
        EXPECT_EQ(alerted, c.reacts);
        EXPECT_EQ(woundUp, c.reacts);
    }
}

// With the player untouchable no twin winds up, and an alert already raised
// is dropped at the next look.
TEST_F(ZooEnsis, UntouchablePlayerDropsTheAlert) {
    for (const ActorImpl* kind : kEnsisKinds) {
        SCOPED_TRACE(kind->getName());
        nextCase();
        openAt(240, 150);
        Actor* a = make(kind, kX, kY);
        for (int f = 0; f < 30 && of(a).alert == ze::zaNone; ++f) frame();
        ASSERT_EQ(of(a).alert, ze::zaSeen);
        tp::rec(0).mode = systems::player::pmDead;
        frame();
        EXPECT_EQ(of(a).alert, ze::zaNone);
        for (int f = 0; f < 100; ++f) {
            frame();
            EXPECT_NE(of(a).state, ze::zeWindUp);
            EXPECT_EQ(of(a).alert, ze::zaNone);
        }
    }
}

// A leap set down on a carrying prop (the flag it sets that frame) ends at
// once, high in the air: idle, the landing, the alert cooled for 20 frames;
// the ensis pair forget a pending turn, the robot keeps it.
TEST_F(ZooEnsis, LeapEndsOnACarryingProp) {
    for (const ActorImpl* kind : kEnsisKinds) {
        SCOPED_TRACE(kind->getName());
        nextCase();
        openAt(40, 150);
        Actor* a = make(kind, kX, 100);
        ze::ZooEnsisData& e = of(a);
        e.state = ze::zeLeap;
        e.vel = {512, -300};
        e.turnPending = true;
        e.alert = ze::zaSeen;
        prop::startAnim(e.anim, gfx::animEnsisLeap);
        frame();
        ASSERT_EQ(e.state, ze::zeLeap) << "in the air without a prop";
        a->flags |= af::afCarried;
        frame();
        EXPECT_EQ(e.state, ze::zeIdle);
        EXPECT_EQ(prop::animId(e.anim), gfx::animEnsisLand);
        EXPECT_EQ(e.alertCooldown, 20);
        EXPECT_EQ(e.alert, ze::zaNone);
        EXPECT_EQ(e.turnPending, kind == &ZooRoboEnsisImpl);
        EXPECT_EQ(a->flags & af::afCarried, 0u) << "read and cleared";
    }
}

// The robot's drop test: the player falling into the box over it, which
// reaches 30 px past its left edge and 40 px past its right edge, from 32 px
// above its top to 28 px under it. Rising, he is not dropping.
TEST_F(ZooEnsis, RobotDropBox) {
    openAt(40, 150);
    Actor* a = make(&ZooRoboEnsisImpl, kX, kY);  // body 196..211 x 168..191
    struct Case {
        int64_t left, top;
        int32_t vy;
        bool dropping;
    };
    const Case cases[] = {
        {196, 130, 256, true},
        {196 - 30 - kPlayerW, 130, 256, false},      {196 - 30 - kPlayerW + 1, 130, 256, true},
        {212 + 40, 130, 256, false},                 {212 + 39, 130, 256, true},
        {196, 168 - 32 - kPlayerH, 256, false},      {196, 168 - 32 - kPlayerH + 1, 256, true},
        {196, 192 - 28, 256, false},                 {196, 192 - 29, 256, true},
        {196, 130, 0, false},                        {196, 130, -256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top) + " vy " + std::to_string(c.vy));
        putAt(c.left, c.top);
        tp::rec(0).vel = {0, c.vy};
        EXPECT_EQ(ze::playerDropping(a), c.dropping);
    }
}

// The jet: a player dropping onto an idle robot makes it crouch for 10
// frames, then blast up at -333 losing 25 a frame (no gravity) for 26
// frames, then idle with its alert cooled for 20 frames. A player dropping
// during a wind-up turns the leap into the jet. The ensis pair never jet.
TEST_F(ZooEnsis, RobotJets) {
    for (const bool duringWindUp : {false, true}) {
        SCOPED_TRACE(duringWindUp ? "during a wind-up" : "from idle");
        nextCase();
        openAt(40, 150);
        Actor* a = make(&ZooRoboEnsisImpl, kX, kY);
        ze::ZooEnsisData& e = of(a);
        frames(12);
        e.state = duringWindUp ? ze::zeWindUp : ze::zeIdle;
        e.timer = duringWindUp ? 3 : 100;
        e.alertCooldown = 0;
        putAt(198, 120);
        tp::rec(0).vel = {0, 300};
        frame();
        if (!duringWindUp) {
            ASSERT_EQ(e.state, ze::zeCrouch);
            EXPECT_EQ(prop::animId(e.anim), gfx::animRoboEnsisBrace);
            int crouched = 0;
            for (; e.state == ze::zeCrouch && crouched < 30; ++crouched) frame();
            EXPECT_EQ(crouched, 10);
        } else {
            frames(2);
        }
        ASSERT_EQ(e.state, ze::zeJet);
        putAt(40, 150);
        tp::rec(0).vel = {};
        EXPECT_EQ(e.vel.y, -333) << "no gravity on the frame it lights up";
        int jetting = 0;
        for (; e.state == ze::zeJet && jetting < 40; ++jetting) {
            const int32_t before = e.vel.y;
            frame();
            if (e.state == ze::zeJet) {
                EXPECT_EQ(e.vel.y, before - 25);
            }
        }
        EXPECT_EQ(jetting, 26);
        EXPECT_EQ(e.state, ze::zeIdle);
        EXPECT_EQ(e.timer, 22);
        EXPECT_EQ(e.alertCooldown, 20);
        EXPECT_LT(top(a), 120) << "it rose";
    }
    for (const ActorImpl* kind : {&ZooEnsisImpl, &ZooEnsisAlphaImpl}) {
        nextCase();
        openAt(198, 120);
        tp::rec(0).vel = {0, 300};
        Actor* a = make(kind, kX, kY);
        for (int f = 0; f < 60; ++f) {
            frame();
            EXPECT_NE(of(a).state, ze::zeCrouch);
            EXPECT_NE(of(a).state, ze::zeJet);
        }
    }
}

// Rider reactions, kept for a rideable twin: the mount sound at each ride's
// start; the zoo ensis holds still under a full-size rider and walks off
// with its alert cooled once he leaves; a shrunk rider does not hold it.
TEST_F(ZooEnsis, RiderReactions) {
    struct Case {
        const ActorImpl* kind;
        bool shrunk;
        bool held;
    };
    const Case cases[] = {{&ZooEnsisImpl, false, true}, {&ZooEnsisImpl, true, false},
                          {&ZooEnsisAlphaImpl, false, false}, {&ZooRoboEnsisImpl, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind->getName()) + (c.shrunk ? " shrunk" : ""));
        nextCase();
        openAt(40, 20);
        Actor* a = make(c.kind, kX, kY, 1u << 10);  // passive: no leaps in between
        frames(2);
        effects();
        if (c.shrunk) tp::setShrunk(0, true);
        tp::rec(0).ride = af::ActorRef(a);
        frame();
        EXPECT_TRUE(played(133));
        EXPECT_EQ(of(a).state == ze::zeRidden, c.held);
        frames(5);
        EXPECT_FALSE(played(133)) << "once a ride";
        tp::rec(0).ride = {};
        frame();
        if (c.held) {
            EXPECT_EQ(of(a).state, ze::zeIdle);
            EXPECT_EQ(of(a).alertCooldown, 12);
            EXPECT_GE(of(a).timer, 39);
            EXPECT_LE(of(a).timer, 80);
        }
        tp::setShrunk(0, false);
    }
}

// ---- the prison bot

class ZooPrisonBot : public ZooTest {
protected:
    static zp::ZooPrisonBotData& of(Actor* a) { return zp::dataOf(a); }
    static bool facingLeft(Actor* a) { return of(a).words.attr1 & prop::kHFlip; }
    // The entity point of a bot on the floor: its body 28 x 46, feet at the floor.
    static constexpr int64_t kBotY = kFloorY - 31;
};

// At spawn it faces the player: left when his centre lies left of the spawn
// point + 2 px.
TEST_F(ZooPrisonBot, FacingAtSpawn) {
    for (const auto& [playerX, left] : std::vector<std::pair<int64_t, bool>>{{100, true}, {201, true}, {202, false}, {300, false}}) {
        SCOPED_TRACE(playerX);
        nextCase();
        openZoo(480, true);
        standAt(0, playerX, kFloorY);
        Actor* a = make(&ZooPrisonBotImpl, 200, kBotY);
        EXPECT_EQ(facingLeft(a), left);
        EXPECT_EQ(a->flags, zp::kFlags);
    }
}

// Walking toward a ledge it stops short of the drop, idles 30 to 40 frames,
// plays the turn and then walks the other way.
TEST_F(ZooPrisonBot, StopsIdlesAndTurnsAtALedge) {
    map.fill(20, 12, 31, 15, 0);  // the floor ends at x 320
    openZoo(40, true);
    standAt(0, 40, kFloorY);
    standAt(1, 40, kFloorY);
    Actor* a = make(&ZooPrisonBotImpl, 250, kBotY);
    of(a).words.attr1 &= ~prop::kHFlip;  // facing right, toward the drop
    of(a).state = zp::zpWalk;
    of(a).timer = 1000;
    prop::startAnim(of(a).anim, gfx::animPrisonBotWalk);
    int f = 0;
    for (; of(a).state == zp::zpWalk && f < 400; ++f) frame();
    ASSERT_EQ(of(a).state, zp::zpIdle);
    EXPECT_TRUE(of(a).turnPending);
    EXPECT_LE((a->body.x >> 8) + a->body.w, 320) << "on the floor still";
    EXPECT_GT((a->body.x >> 8) + a->body.w + 8, 320 - 8) << "close to the edge";
    int idled = 0;
    for (; of(a).state == zp::zpIdle && idled < 60; ++idled) frame();
    EXPECT_GE(idled, 30);
    EXPECT_LE(idled, 40);
    ASSERT_EQ(of(a).state, zp::zpTurn);
    EXPECT_TRUE(facingLeft(a));
    EXPECT_FALSE(of(a).turnPending);
    for (int g = 0; g < 100 && of(a).state != zp::zpWalk; ++g) frame();
    ASSERT_EQ(of(a).state, zp::zpWalk);
    const int64_t x = a->body.x;
    frames(30);
    EXPECT_LT(a->body.x, x) << "walking left";
}

// It notices the player only in the box in front of it, and while walking
// only on walk frames 3 to 10; then 40 frames pass before it notices again.
TEST_F(ZooPrisonBot, NoticesInFrontOnly) {
    struct Case {
        const char* name;
        uint8_t state;
        int64_t frame;      // walk picture
        int64_t playerDx;   // his centre from the bot's, ahead
        bool notices;
    };
    const Case cases[] = {
        {"idle, in front", zp::zpIdle, 0, 20, true},
        {"idle, behind", zp::zpIdle, 0, -20, false},
        {"idle, at the box's end", zp::zpIdle, 0, 30 + kPlayerW / 2, true},
        {"idle, past the box", zp::zpIdle, 0, 31 + kPlayerW / 2, false},
        {"walking, frame 2", zp::zpWalk, 2, 20, false},
        {"walking, frame 3", zp::zpWalk, 3, 20, true},
        {"walking, frame 10", zp::zpWalk, 10, 20, true},
        {"walking, frame 11", zp::zpWalk, 11, 20, false},
        {"walking, frame 5, behind", zp::zpWalk, 5, -20, false},
    };
    for (const bool left : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (left ? ", facing left" : ", facing right"));
            nextCase();
            openZoo(480, true);
            standAt(0, 480, kFloorY);
            Actor* a = make(&ZooPrisonBotImpl, 200, kBotY);
            zp::ZooPrisonBotData& b = of(a);
            frames(2);
            b.words.attr1 = left ? b.words.attr1 | prop::kHFlip : b.words.attr1 & ~prop::kHFlip;
            b.state = c.state;
            b.timer = 100;
            b.noticeCooldown = 0;
            prop::startAnim(b.anim, c.state == zp::zpWalk ? gfx::animPrisonBotWalk : gfx::animPrisonBotIdle);
            b.anim.frame = c.frame;
            b.anim.timer = 3;
            standAt(0, centreXOf(a) + (left ? -c.playerDx : c.playerDx), kFloorY);
            frame();
            EXPECT_EQ(b.state == zp::zpNotice, c.notices);
            if (!c.notices) continue;
            EXPECT_EQ(b.noticeCooldown, 40);
            for (int f = 0; f < 100 && b.state == zp::zpNotice; ++f) frame();
            EXPECT_EQ(b.state, zp::zpIdle);
            EXPECT_EQ(b.timer, 12);
        }
    }
}

// On a running belt it drifts with it even while it idles.
TEST_F(ZooPrisonBot, DriftsOnAConveyor) {
    map.fill(0, 12, 31, 12, 38);  // a conveyor to the right along the floor
    openZoo(40, true);
    standAt(0, 40, kFloorY);
    world::state.conveyorMode = 1;
    Actor* a = make(&ZooPrisonBotImpl, 200, kBotY);
    of(a).timer = 1000;
    frames(3);
    const int64_t x = a->body.x;
    frames(10);
    EXPECT_EQ(of(a).state, zp::zpIdle);
    EXPECT_GT(a->body.x, x);
}

// Every picture the twins' animations step through is in their graphics.
TEST(ZooPictures, EveryFrameIsInTheGraphic) {
    struct Sheet {
        uint16_t graphic;
        std::vector<uint16_t> anims;
    };
    const std::vector<uint16_t> ensis = {gfx::animEnsisWalk, gfx::animEnsisIdle, gfx::animEnsisRidden, gfx::animEnsisCrouchStart,
                                         gfx::animEnsisCrouch, gfx::animEnsisLeapStart, gfx::animEnsisLeap, gfx::animEnsisLand};
    std::vector<uint16_t> robot = ensis;
    robot.insert(robot.end(), {gfx::animRoboEnsisBrace, gfx::animRoboEnsisRocket});
    const std::vector<uint16_t> yaomo = {gfx::animYaomoIdle,  gfx::animYaomoWalk,   gfx::animYaomoAlert,
                                         gfx::animYaomoCharge, gfx::animYaomoCrash, gfx::animYaomoDazed,
                                         gfx::animYaomoRecover, gfx::animYaomoTurn, gfx::animYaomoQuickTurn};
    std::vector<uint16_t> ridden = yaomo;
    ridden.insert(ridden.end(), {gfx::animYaomoRiddenWalk, gfx::animYaomoMount, gfx::animYaomoRiddenIdle});
    const Sheet sheets[] = {
        {gfx::gfxEnsis, ensis},
        {gfx::gfxEnsisAlpha, ensis},
        {gfx::gfxRoboEnsis, robot},
        {gfx::gfxPrisonBot, {gfx::animPrisonBotIdle, gfx::animPrisonBotWalk, gfx::animPrisonBotTurn, gfx::animPrisonBotKick}},
        {gfx::gfxYaomo, ridden},
        {gfx::gfxYaomoAlpha, yaomo},
        {gfx::gfxChiggy, {gfx::animChiggyIdle, gfx::animChiggyWalk, gfx::animChiggyTurn, gfx::animChiggyCurl,
                          gfx::animChiggyBall, gfx::animChiggySquash}},
        {gfx::gfxFrog, {gfx::animFrogIdle, gfx::animFrogRise, gfx::animFrogApex, gfx::animFrogFall, gfx::animFrogTurnStart,
                        gfx::animFrogTurnEnd, gfx::animFrogLand, gfx::animFrogSquashed}},
        {gfx::gfxMaintenanceBot, {gfx::animMaintenanceBotPatrol, gfx::animMaintenanceBotFly, gfx::animMaintenanceBotIdle,
                                  gfx::animMaintenanceBotTurnA, gfx::animMaintenanceBotTurnB}},
        {gfx::gfxScanBot, {gfx::animScanBotIdle, gfx::animScanBotTurnA, gfx::animScanBotTurnB, gfx::animScanBotLookA,
                           gfx::animScanBotLookB, gfx::animScanBotAlert, gfx::animScanBotStop, gfx::animScanBotRoll,
                           gfx::animScanBotDrawGun, gfx::animScanBotHold, gfx::animScanBotAimStart, gfx::animScanBotAim,
                           gfx::animScanBotFire, gfx::animScanBotPutAway}},
        {gfx::gfxFlower, {gfx::animFlowerHidden}},
        {gfx::gfxSnapperHead, {gfx::animSnapperEmerge, gfx::animSnapperWalk, gfx::animSnapperTurn}},
        {gfx::gfxSnapperBody, {gfx::animSnapperEmerge, gfx::animSnapperWalk, gfx::animSnapperTurn}},
        {gfx::gfxXeno, {gfx::animXenoIdle, gfx::animXenoTurn, gfx::animXenoRun, gfx::animXenoJump, gfx::animXenoApex,
                        gfx::animXenoFall, gfx::animXenoLand, gfx::animXenoSinkingA, gfx::animXenoSinkingB}},
        {gfx::gfxXenoExtra, {gfx::animXenoIdle, gfx::animXenoTurn, gfx::animXenoRun, gfx::animXenoJump, gfx::animXenoApex,
                             gfx::animXenoFall, gfx::animXenoLand, gfx::animXenoSinkingA, gfx::animXenoSinkingB}},
    };
    for (const Sheet& s : sheets) {
        const auto& g = korri::graphics::staticGfxData[s.graphic];
        const uint32_t frames = g.imageSize / g.frameSize;
        for (uint16_t id : s.anims) {
            const auto& anim = zudoAnimData[id];
            ASSERT_GT(anim.count, 0) << id;
            for (int64_t i = 0; i < anim.count; ++i)
                EXPECT_LT(drune::anims::frameNumber(anim.frames[i]), frames) << "graphic " << s.graphic << ", animation " << id;
        }
    }
}

}  // namespace
}  // namespace zooensistest
