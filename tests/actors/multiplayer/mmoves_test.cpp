// A two-player player's movement states: each player's own ride check on
// a shared platform, landing from above only, the teleport's frames, a
// forced run that lasts only while the input is held, a roll into a wall,
// the door's walk-in, the pat-pat and the leaf race's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/multiplayer/mplayer.h"
#include "actors/multiplayer/mplayer_frame.h"
#include "systems/actor.h"
#include "systems/player.h"
#include "systems/player/anyplayer.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "tests/actors/multiplayer/two_player_fixture.h"
#include "tests/support/test_platform.h"
#include "tests/support/two_players.h"

namespace {

namespace mp = actors::multiplayer::mplayer;
namespace player = systems::player;
namespace world = systems::world;
using namespace twoplayertest;
using systems::actors::Actor;
using systems::actors::dataOf;
using worldtest::px;

namespace tplat = testsupport::platform;

// rideCheckPid at each ride check that asked the platform for its box.
std::vector<int64_t> asked;

class MMovesTest : public TwoPlayerTest {
protected:
    void SetUp() override {
        TwoPlayerTest::SetUp();
        testsupport::two_players::reset();
        asked.clear();
        tplat::onBoxAsked = [](Actor*) { asked.push_back(mp::state.rideCheckPid); };
    }
    void TearDown() override {
        tplat::onBoxAsked = nullptr;
        TwoPlayerTest::TearDown();
    }
    // A platform 64 pixels wide, rising or sinking at vy.
    static Actor* platform(int64_t x, int64_t y, int32_t vy = 0) {
        Actor* a = tplat::make(x, y);
        a->body.w = 64;
        dataOf<tplat::Platform>(a).vy = vy;
        return a;
    }
    static int64_t feet(int i) { return (rec(i).body.y >> 8) + rec(i).body.h; }
    static void putFeetAt(int i, int64_t feet, int32_t velY) {
        rec(i).body.y = px(feet - rec(i).body.h);
        rec(i).oldPos = {rec(i).body.x, rec(i).body.y};
        rec(i).vel.y = velY;
    }
};

// ---------------------------------------------------------------- rides

// Both players land on one platform, each by its own ride check: the
// platform is asked for its box once per player, told whose check it is.
TEST_F(MMovesTest, TwoPlayersOnOnePlatformEachGetTheirOwnRide) {
    open(100, 140, 192);
    settle();
    Actor* a = platform(80, 150);
    putFeetAt(0, 130, 0);
    putFeetAt(1, 120, 0);
    for (int f = 0; f < 30 && !(rec(0).ride.get() == a && rec(1).ride.get() == a); ++f) {
        asked.clear();
        frame();
    }
    ASSERT_EQ(rec(0).ride.get(), a);
    ASSERT_EQ(rec(1).ride.get(), a);
    EXPECT_EQ(feet(0), 150);
    EXPECT_EQ(feet(1), 150);
    EXPECT_EQ(asked, (std::vector<int64_t>{0, 1}));
}

// Landing takes the feet from above: rising up through a platform does not
// land; falling onto one lands, even when the platform rises too.
TEST_F(MMovesTest, APlatformIsLandedOnFromAboveOnly) {
    struct Case {
        const char* name;
        int64_t feetFrom;
        int32_t velY;
        int32_t platformVelY;
        bool lands;
    };
    const Case cases[] = {
        {"falling onto it", 130, 0, 0, true},
        {"falling onto a rising one", 130, 0, -128, true},
        {"rising up through it", 175, -1400, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(60, 100, 192);
        settle();
        Actor* a = platform(68, 150, c.platformVelY);
        putFeetAt(1, c.feetFrom, c.velY);
        bool landed = false;
        for (int f = 0; f < 24; ++f) {
            frame();
            landed |= rec(1).ride.get() == a;
        }
        EXPECT_EQ(landed, c.lands);
        EXPECT_EQ(rec(0).ride.get(), nullptr) << "player 0 stands away";
        nextCase();
    }
}

// ---------------------------------------------------------------- the teleport

// White at once, the body moved on the fourth frame, the white cleared on
// the fourteenth and back in the normal mode on the seventeenth.
TEST_F(MMovesTest, ATeleportHidesTheMoveInWhite) {
    open(100, 200, 192);
    settle();
    mp::MPlayer& p = rec(1);
    const drune::types::Vec2f to = {px(300), px(150)};
    mp::teleport(p, to);
    EXPECT_EQ(p.fadeAlpha, 256);
    EXPECT_EQ(p.fadeColor, 0x7FFF);
    EXPECT_EQ(p.mode, player::pmTeleporting);
    int moved = -1, cleared = -1, normal = -1;
    const int32_t x0 = p.body.x;
    for (int f = 1; f <= 20; ++f) {
        mp::frame::update(p);
        if (moved < 0 && p.body.x != x0) moved = f;
        if (cleared < 0 && p.fadeAlpha == 0) cleared = f;
        if (normal < 0 && p.mode == player::pmNormal) normal = f;
    }
    EXPECT_EQ(moved, 4);
    EXPECT_EQ(cleared, 14);
    EXPECT_EQ(normal, 17);
    EXPECT_EQ((p.body.x >> 8) + p.body.w / 2, 300);
    EXPECT_EQ(p.ammoCount, 0) << "emptied with the white";
}

// ---------------------------------------------------------------- forced runs

// A forced run lasts only while a door or a script holds the input; with
// the input free it moves the player for one frame.
TEST_F(MMovesTest, AForcedRunLastsOnlyWhileTheInputIsHeld) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "input held" : "input free");
        open(100, 200, 192);
        settle();
        if (locked) systems::playerinput::inputLock = 1;
        mp::runRight(rec(0));
        frame();
        EXPECT_EQ(rec(0).vel.x, 128) << "the first frame runs";
        EXPECT_EQ(rec(0).forceRunInf, locked ? 1 : 0);
        frame();
        EXPECT_EQ(rec(0).vel.x, locked ? 256 : 0);
        EXPECT_EQ(rec(1).vel.x, 0);
        systems::playerinput::inputLock = 0;
        nextCase();
    }
}

// ---------------------------------------------------------------- rolling

// A roll into a wall ends with a bounce: the speed reversed as knockback and
// the body 4 pixels taller again, its top 4 pixels higher.
TEST_F(MMovesTest, ARollIntoAWallBouncesBack) {
    map.fill(14, 8, 14, 11, 1);
    open(100, 40, 192);
    settle();
    mp::MPlayer& p = rec(0);
    player::beginRolling(p);
    EXPECT_EQ(p.mode, player::pmRolling);
    EXPECT_EQ(p.body.h, player::kBodyHeight - 4);
    p.vel.x = 700;
    int32_t last = 0;
    int32_t top = 0;
    for (int f = 0; f < 60 && p.mode == player::pmRolling; ++f) {
        last = p.vel.x;
        top = p.body.y;
        frame();
    }
    ASSERT_EQ(p.mode, player::pmNormal);
    EXPECT_EQ(p.body.h, player::kBodyHeight);
    EXPECT_EQ(p.body.y, top - px(4));
    EXPECT_EQ(p.vel.x, 0);
    EXPECT_LE(p.knockbackVel.x, -last) << "bounced back";
    EXPECT_LT(p.knockbackVel.x, -300);
}

// ---------------------------------------------------------------- doors and pats

TEST_F(MMovesTest, TheDoorWalkInAndThePatPatPlayTheirAnimations) {
    open(100, 200, 192);
    settle();
    mp::beginEnteringDoor(rec(0));
    mp::playEnterDoor(rec(0), 6);
    EXPECT_EQ(rec(0).animKind, player::akEnterDoor);
    EXPECT_EQ(rec(0).doorExtraHeightTarget, 6);
    int hiddenAfter = -1;
    for (int f = 1; f <= 120 && hiddenAfter < 0; ++f) {
        frame();
        if (rec(0).flags & player::pfHidden) hiddenAfter = f;
    }
    EXPECT_GT(hiddenAfter, 0) << "in through the door";
    EXPECT_EQ(rec(0).doorExtraHeight, 6);

    mp::beginPatpat(rec(1));
    EXPECT_EQ(rec(1).mode, player::pmPatPat);
    int backAfter = -1;
    for (int f = 1; f <= 200 && backAfter < 0; ++f) {
        frame();
        if (rec(1).mode == player::pmNormal) backAfter = f;
    }
    EXPECT_GT(backAfter, 1);
}

// The leaf race's end brings a dead player back at a level point, tumbling.
TEST_F(MMovesTest, TheLeafRaceEndRevivesADeadPlayer) {
    open(100, 200, 192);
    settle();
    mp::die(rec(0), player::dkPlain, nullptr);
    rec(0).diedInLeafRace = true;
    mp::reviveAfterLeafRace(rec(0), -1);
    EXPECT_EQ(rec(0).mode, player::pmNormal);
    EXPECT_FALSE(rec(0).diedInLeafRace);
    EXPECT_EQ(rec(0).animKind, player::akTumble);
    EXPECT_EQ(rec(0).ride.get(), nullptr);
}

}  // namespace
