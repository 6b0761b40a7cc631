#include "actors/creatures/toot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../plain_fixture.h"
#include "actors/switches/floorswitch.h"
#include "korri/graphics/gfxnames.h"

namespace toottest {
namespace {

using namespace plaintest;
namespace gfx = korri::graphics;
namespace afl = systems::actors;

constexpr uint32_t kKeepAlive = afl::afNeverDespawn;

class Toots : public PlainTest {};

TEST_F(Toots, ItStandsAsleepWhereItsRecordPutsIt) {
    add(137, 300, kGround - 16, toot::tootParam(2));
    add(137, 340, kGround - 16, toot::tootParam(0), proc(+[] { return false; }));  // its guard says no
    openPlain(260);
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(actorOf(1), nullptr);
    EXPECT_STREQ(TootImpl.getName(), "Toot");
    EXPECT_EQ(a->body, (drune::types::Body{px(293), px(kGround - 20), 14, 20}));
    EXPECT_EQ(a->flags, afl::afCarriable);
    EXPECT_EQ(of(a).state, toot::tsAsleep);
    EXPECT_EQ(anim(a), gfx::animTootAsleep);
    EXPECT_EQ(of(a).targetX, px(300));
    EXPECT_EQ(toot::colourOf(a), 2);
    EXPECT_EQ(of(a).words.attr2 & actors::prop::kPriorityMask, 2u << 11);
}

// Asleep it only breathes: a call gives it a target but it stays put, and
// the spawner may take it away. Woken, it stirs, toots and settles, then
// walks to the target it was given.
TEST_F(Toots, ASleepingTootWakesTootsAndThenWalks) {
    openPlain(100);
    Actor* a = makeToot(400, 1);
    toot::call(a, px(300));
    frames(60);
    EXPECT_EQ(of(a).state, toot::tsAsleep);
    EXPECT_EQ(centre(a), 400);
    EXPECT_EQ(a->flags & kKeepAlive, 0u);
    toot::wake(a);
    EXPECT_NE(a->flags & kKeepAlive, 0u) << "awake, the spawner keeps it";
    std::vector<uint16_t> seen;
    while (of(a).state != toot::tsWalking && seen.size() < 200) {
        if (seen.empty() || seen.back() != anim(a)) seen.push_back(anim(a));
        frame();
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{gfx::animTootWake, gfx::animTootToot, gfx::animTootSettle,
                                           gfx::animTootIdle}));
    until(a, toot::tsIdle);
    EXPECT_NEAR(centre(a), 300, 4);
    toot::wake(a);
    EXPECT_EQ(of(a).state, toot::tsIdle) << "an awake toot is not woken again";
}

// Called toots on the road: to a target on flat ground they turn to it and
// walk there, a gap they hop over, a zoo wall stops them, and a floor
// switch under a toot stays down while it stands there.
TEST_F(Toots, CalledTootsWalkToTheirTarget) {
    struct Case {
        const char* what;
        int64_t from, to;
        int gapColumn = -1;   // a cell column open to the bottom
        int zooColumn = -1;   // zoo wall cells on the floor, four high
        int64_t arriveAt;     // the centre it ends at (within 4 px)
    };
    const Case cases[] = {
        {"to the left", 400, 300, -1, -1, 300},
        {"to the right", 300, 420, -1, -1, 420},
        {"over a gap", 400, 250, 20, -1, 250},
        {"up to a zoo wall", 400, 250, -1, 20, 336 + 7 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        if (c.gapColumn >= 0) map.fill(c.gapColumn, kGroundRow, c.gapColumn, 63, 0);
        if (c.zooColumn >= 0) map.fill(c.zooColumn, kGroundRow - 4, c.zooColumn, kGroundRow - 1, kZooWall);
        openPlain(100);
        Actor* a = makeToot(c.from, 0);
        frames(3);
        wakeUp(a);
        ASSERT_EQ(of(a).state, toot::tsIdle);
        toot::call(a, px(c.to));
        bool turned = false, jumped = false;
        int64_t lowest = 0;
        for (int f = 0; f < 600 && (f < 5 || of(a).state != toot::tsIdle); ++f) {
            frame();
            turned |= anim(a) == gfx::animTootRise;
            if (anim(a) == gfx::animTootJump && !jumped) {
                jumped = true;
                EXPECT_EQ(of(a).vel.x, c.to < c.from ? -512 : 512);
                EXPECT_EQ(of(a).vel.y, -436);
            }
            lowest = std::max(lowest, bottom(a));
        }
        EXPECT_EQ(turned, c.to < c.from) << "it starts out facing right";
        EXPECT_EQ(flipped(a), c.to < c.from);
        EXPECT_EQ(jumped, c.gapColumn >= 0);
        EXPECT_LE(lowest, kGround) << "it never dropped into the gap";
        if (c.zooColumn < 0) {
            EXPECT_EQ(of(a).state, toot::tsIdle);
            EXPECT_NEAR(centre(a), c.arriveAt, 4);
        } else {
            EXPECT_EQ(of(a).state, toot::tsWalking) << "still trying";
            EXPECT_EQ(a->body.x >> 8, c.zooColumn * 16 + 16) << "stopped against the wall";
            EXPECT_EQ(of(a).vel.x, 0);
        }
    }
}

TEST_F(Toots, ATootWeighsAFloorSwitchDownWhileItStandsOnIt) {
    openPlain(100);
    Actor* sw = make(&actors::floor_switch::SwitchImpl, 300, kGround - 5, 3u << 11);  // its plate under the feet
    Actor* a = makeToot(400, 0);
    frames(3);
    wakeUp(a);
    toot::call(a, px(300));
    until(a, toot::tsWalking);
    until(a, toot::tsIdle);
    frames(10);
    EXPECT_TRUE(actors::floor_switch::viewOf(sw).activated);
    EXPECT_TRUE(world::switchIsOn(3));
    toot::call(a, px(420));
    until(a, toot::tsWalking);
    until(a, toot::tsIdle);
    frames(10);
    EXPECT_FALSE(world::switchIsOn(3)) << "let go";
}

// The tower point: the first toot of a colour sets its quest bit, starts
// the arrival script once, hops and walks to its place on the tower; one of
// a colour already found dives into the ground throwing mud and is gone.
TEST_F(Toots, AtTheTowerTheFirstOfAColourTakesItsPlaceARepeatVanishes) {
    struct Case {
        uint32_t colour;
        unsigned quest;
        int64_t place;
        bool foundBefore;
    };
    const Case cases[] = {
        {0, 69, 984, false}, {1, 68, 956, false}, {2, 70, 928, false}, {1, 68, 956, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.colour << (c.foundBefore ? ", found before" : ""));
        nextCase();
        if (c.foundBefore) savedata::setBit(savedata::sav.questDone, c.quest);
        clearQuest(kTootQuestStarted);
        openPlain(1000);
        Actor* a = makeToot(1200, c.colour);
        frames(3);
        wakeUp(a);
        toot::call(a, px(1040));
        int frames = 0;
        while (!of(a).arrived && frames++ < 400) frame();
        ASSERT_TRUE(of(a).arrived);
        EXPECT_NEAR(centre(a), 1090, 4);
        EXPECT_EQ(a->flags & kKeepAlive, 0u) << "on the tower it is left to the spawner";
        EXPECT_EQ(toot::lastFinishedToot(), a);
        EXPECT_TRUE(questDone(c.quest));
        if (!c.foundBefore) {
            EXPECT_TRUE(arrivalScriptRan()) << "the arrival script";
            clearQuest(kTootQuestStarted);
            EXPECT_EQ(of(a).targetX, px(c.place));
            EXPECT_LT(of(a).vel.y, -1000) << "a hop of joy";
            toot::call(a, px(1400));
            EXPECT_EQ(of(a).targetX, px(c.place)) << "it no longer heeds calls";
            until(a, toot::tsIdle, 600);
            EXPECT_NEAR(centre(a), c.place, 4);
            EXPECT_FALSE(arrivalScriptRan()) << "once";
        } else {
            EXPECT_FALSE(arrivalScriptRan());
            EXPECT_EQ(of(a).state, toot::tsVanishing);
            EXPECT_EQ(anim(a), gfx::animTootDive);
            int mud = 0, f = 0;
            for (; a->impl && f < 60; ++f) {
                frame();
                mud = std::max(mud, liveDebris(334) + liveDebris(335));
            }
            EXPECT_EQ(a->impl, nullptr) << "gone after its dive";
            EXPECT_GT(mud, 5);
            EXPECT_LT(f, 20) << "the dive's two pictures, then gone";
        }
    }
}

TEST_F(Toots, NobodyArrivesWhileAScriptRuns) {
    openPlain(1000);
    Actor* a = makeToot(1100, 0);
    frames(3);
    wakeUp(a);
    systems::cutscene::startScript(waitForever);
    toot::call(a, px(1080));
    until(a, toot::tsWalking);
    until(a, toot::tsIdle);
    EXPECT_NEAR(centre(a), 1080, 4);
    EXPECT_FALSE(of(a).arrived);
    EXPECT_FALSE(questDone(69));
}

// The records of the toots already on the tower: parked there, deaf to
// calls, never kept alive; a script still wakes them and makes them toot
// and turn.
TEST_F(Toots, ATootOnTheTowerAnswersOnlyToScripts) {
    add(137, 984, kGround - 16, toot::tootParam(0, true));
    openPlain(900);
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(of(a).arrived);
    toot::call(a, px(700));
    EXPECT_EQ(of(a).targetX, px(984));
    toot::wake(a);
    until(a, toot::tsIdle);
    EXPECT_EQ(a->flags & kKeepAlive, 0u);
    EXPECT_TRUE(toot::atTarget(a, 256));
    toot::setHflip(a, true);
    EXPECT_TRUE(flipped(a));
    toot::setHflip(a, false);
    EXPECT_FALSE(flipped(a));
    effects();
    toot::toot(a);
    std::vector<uint16_t> seen;
    bool tooted = false;
    while (of(a).state == toot::tsTooting && seen.size() < 100) {
        if (seen.empty() || seen.back() != anim(a)) seen.push_back(anim(a));
        frame();
        tooted |= played(134);
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{gfx::animTootRise, gfx::animTootToot, gfx::animTootSettle}));
    EXPECT_TRUE(tooted);
    EXPECT_EQ(of(a).state, toot::tsIdle);
    EXPECT_EQ(centre(a), 984);
}

}  // namespace
}  // namespace toottest
