// The player's side of rides: landing on a ride, a ride that takes the
// landing speed, rolling down mud and what ends a roll.
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "systems/actor.h"
#include "tests/support/test_platform.h"

namespace playertest {
namespace {

using systems::actors::Actor;

class Rides : public PlayerTest {
protected:
    static Actor* platform(int64_t x, int64_t y, uint32_t flags = 0) { return testsupport::platform::make(x, y, flags); }
};

// Landing takes the feet from above the ride's top line: a player coming up
// through it, or whose feet were already below that line, falls on.
TEST_F(Rides, ARideIsLandedOnFromAboveOnly) {
    struct Case {
        const char* name;
        int64_t feetFrom;  // the player's feet when it starts, pixels
        int32_t velY;      // its speed then
        bool lands;
    };
    // The platform's top at row 150.
    const Case cases[] = {
        {"falling onto it", 130, 0, true},
        {"rising up through it", 170, -1400, false},
        {"feet already below its top", 153, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(100, 192);
        Actor* a = platform(76, 150);
        player::state.body.y = px(c.feetFrom - player::kBodyHeight);
        player::state.oldPos = {player::state.body.x, player::state.body.y};
        player::state.vel.y = c.velY;
        bool landed = false;
        for (int i = 0; i < 20; ++i) {
            frame();
            landed |= p().ride.get() == a;
            if (p().ride.get() == a) {
                EXPECT_EQ(feet(), 150);
            }
        }
        EXPECT_EQ(landed, c.lands);
        nextCase();
    }
}

// A ride marked so takes the landing speed as its own: it dips under the
// player; another keeps its speed.
TEST_F(Rides, APlatformThatTakesTheLandingSpeedDips) {
    for (bool takes : {false, true}) {
        SCOPED_TRACE(takes ? "takes the speed" : "keeps its own");
        open(100, 192);
        Actor* a = platform(76, 150, takes ? uint32_t{systems::actors::afTakesLandingSpeed} : 0u);
        player::state.body.y = px(100 - player::kBodyHeight);
        player::state.oldPos = {player::state.body.x, player::state.body.y};
        int32_t falling = 0;
        for (int i = 0; i < 30 && p().ride.get() != a; ++i) {
            falling = p().vel.y;
            frame();
        }
        ASSERT_EQ(p().ride.get(), a);
        EXPECT_EQ(p().vel.y, 0);
        EXPECT_EQ(systems::actors::ownVelocityY(a), takes ? std::min(falling + 51, 1792) : 0);
        if (takes) {
            const int64_t y = a->body.y;
            frame();
            EXPECT_GT(a->body.y, y) << "it dips";
        }
        nextCase();
    }
}

TEST_F(Rides, ASteepMudSlopeRollsThePlayerUp) {
    // A steep mud slope down to the right, from row 7 to the floor.
    for (int k = 0; k < 5; ++k) map.set(4 + k, 7 + k, 113).fill(4 + k, 8 + k, 4 + k, 11, 1);
    open(84, 100);
    for (int i = 0; i < 30 && p().mode != player::pmRolling; ++i) frame();
    EXPECT_EQ(p().mode, player::pmRolling);
    EXPECT_EQ(p().body.h, player::kBodyHeight - 4);
    EXPECT_EQ(p().rollSpeed, 768);
    EXPECT_EQ(p().animKind, player::akCurled);
}

// A roll into a wall stops with a bounce back; a roll up a plain slope ends
// where it turns back, up a mud slope it rolls on back down.
TEST_F(Rides, WhatEndsARoll) {
    struct Case {
        const char* name;
        bool wall;
        uint8_t lower, upper, beyond;  // the ramp's cells (none: flat ground)
        bool endsOnTheWay;
    };
    const Case cases[] = {
        {"into a wall", true, 0, 0, 0, true},
        {"up a plain slope", false, 16, 17, 18, true},
        {"up a mud slope", false, 102, 103, 104, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wall) map.fill(12, 8, 12, 11, 1);
        if (c.lower) {
            // A ramp rising 16 pixels every 2 cells from column 8 on, the
            // cell past each step's top carrying its surface on.
            for (int k = 0; k < 7; ++k) {
                map.set(8 + 2 * k, 11 - k, c.lower).set(9 + 2 * k, 11 - k, c.upper);
                map.fill(10 + 2 * k, 11 - k, 31, 11 - k, 1).set(10 + 2 * k, 11 - k, c.beyond);
            }
        }
        open(90, 192);
        frames(2);
        player::beginRolling();
        player::state.vel.x = 700;
        int32_t lastVel = 0;
        bool turned = false;
        for (int i = 0; i < 200 && p().mode == player::pmRolling && !turned; ++i) {
            lastVel = p().vel.x;
            frame();
            turned = p().vel.x < 0;
        }
        if (c.wall) {
            ASSERT_EQ(p().mode, player::pmNormal);
            EXPECT_EQ(p().body.h, player::kBodyHeight);
            EXPECT_EQ(p().vel.x, 0);
            EXPECT_LT(p().knockbackVel.x, -300) << "bounced back, from " << lastVel;
        } else if (c.endsOnTheWay) {
            EXPECT_EQ(p().mode, player::pmNormal);
            EXPECT_EQ(p().body.h, player::kBodyHeight);
            EXPECT_EQ(p().knockbackVel.x, 0) << "no wall";
        } else {
            EXPECT_TRUE(turned);
            frames(20);
            EXPECT_EQ(p().mode, player::pmRolling);
            EXPECT_LT(p().vel.x, 0);
            EXPECT_TRUE(p().hflip) << "facing the way it rolls";
        }
        nextCase();
    }
}

// A liquid that leads into a geyser: the player sinks (with a big splash),
// the camera follows the geyser's line, and at its end the player waits
// there, hidden behind the foreground, for the geyser to throw it out.
TEST_F(Rides, SinkingIntoAGeyserLeavesThePlayerHiddenWhereItsLineEnds) {
    const systems::levels::Polypoint points[] = {{160, 200}, {160, 120}, {240, 96}};
    const systems::levels::Polyline line = {points, 3};
    map.level.polylines = &line;
    map.level.polylineCount = 1;
    map.fill(8, 12, 12, 12, 4);  // a liquid surface
    open(160, 192 + 11);
    player::state.geyserPolylines[0] = 0;
    frame();
    ASSERT_EQ(p().mode, player::pmSubmerged);
    EXPECT_EQ(links::tally::effects.splashes, 1);
    EXPECT_EQ(p().storedGeyserPolyline, 0);
    for (int i = 0; i < 600 && p().mode == player::pmSubmerged; ++i) frame();
    ASSERT_EQ(p().mode, player::pmInGeyser);
    EXPECT_TRUE(p().flags & player::pfHidden);
    EXPECT_EQ(p().obj.attr2 >> 11 & 3, 3u);
    EXPECT_EQ(p().vel, (drune::types::Vec2f{0, 0}));
    // Centred on the camera's point, which has come to the line's end.
    EXPECT_EQ(p().body.x + p().body.w * 128, p().camPos.x);
    EXPECT_EQ(p().body.y + p().body.h * 128, p().camPos.y);
    EXPECT_LT(std::abs(p().camPos.x - 240 * 256) + std::abs(p().camPos.y - 96 * 256), 1152);
    frames(30);
    EXPECT_EQ(p().mode, player::pmInGeyser) << "waits for the geyser";
}

}  // namespace
}  // namespace playertest
