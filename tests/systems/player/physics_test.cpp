// The player's platforming from scripted keys, the body recorded frame by
// frame against the arithmetic of the movement rules: accelerations and the
// running cap, gravity, the ice slide, jumping with and without the jet,
// cutting a rise short, landing, head bumps, conveyors and steps.
#include <algorithm>
#include <vector>

#include "tests/systems/player/player_fixture.h"

namespace playertest {
namespace {

using PlayerPhysics = PlayerTest;

// From rest, holding a direction: the speed grows by the surface's
// acceleration up to 512 and stays there.
TEST_F(PlayerPhysics, AccelerationsAndTheRunningCap) {
    struct Case {
        const char* name;
        uint8_t floorKind;
        bool inAir;
        uint32_t keys;
        int32_t step;
    };
    const Case cases[] = {
        {"ground, right", 1, false, kRight, 128},
        {"ground, left", 1, false, kLeft, -128},
        {"ice, right", 6, false, kRight, 32},
        {"air, right", 1, true, kRight, 64},
        {"air, left", 1, true, kLeft, -64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.fill(0, 12, 31, 12, c.floorKind);
        open(160, c.inAir ? 40 : 192);
        if (!c.inAir) settle();
        for (int k = 1; k <= 20; ++k) {
            frame(c.keys);
            if (c.inAir && p().onFloor) break;
            const int32_t want = c.step > 0 ? std::min(c.step * k, 512) : std::max(c.step * k, -512);
            ASSERT_EQ(p().vel.x, want) << "frame " << k;
        }
        nextCase();
    }
}

// Falling from rest: 51 more each frame, never above 1792.
TEST_F(PlayerPhysics, GravityUpToItsCap) {
    map.fill(0, 12, 31, 15, 0);
    open(160, 30);
    for (int k = 1; k <= 45; ++k) {
        frame();
        ASSERT_EQ(p().vel.y, std::min(51 * k, 1792)) << "frame " << k;
    }
}

// Let go on ice: the speed falls by 32 a frame to 64 and holds it for 50
// frames in all, then runs down to 0 at 32 a frame.
TEST_F(PlayerPhysics, IceSlideAndStop) {
    map.fill(0, 12, 31, 12, 6);
    open(40, 192);
    settle();
    frames(20, kRight);
    ASSERT_EQ(p().vel.x, 512);
    for (int k = 1; k <= 53; ++k) {
        const int32_t x = p().body.x;
        frame();
        const int32_t want = k <= 50 ? std::max(512 - 32 * k, 64) : std::max(64 - 32 * (k - 50), 0);
        ASSERT_EQ(p().vel.x, want) << "slide frame " << k;
        EXPECT_EQ(p().body.x - x, want) << "slide frame " << k;
    }
    // On plain ground the same release stops the player at 128 a frame.
    nextCase();
    open(40, 192);
    settle();
    frames(20, kRight);
    frame();
    EXPECT_EQ(p().vel.x, 384);
}

// Walking off a ledge: without the jet, Jump works only while the 5-frame
// grace after the ground lasts; with it, once at any time of the fall.
TEST_F(PlayerPhysics, JumpWindowAfterLeavingTheGround) {
    struct Case {
        uint8_t abilitySet;
        int pressAt;  // air frame (1 = the first frame off the ground)
        bool jumps;
        int32_t jumpSpeed;
    };
    const Case cases[] = {
        {player::psNoJet, 1, true, -755},  {player::psNoJet, 4, true, -755}, {player::psNoJet, 5, false, 0},
        {player::psNoJet, 8, false, 0},    {player::psAll, 1, true, -1203},  {player::psAll, 12, true, -1203},
        {player::psAll, 30, true, -1203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "set " << int(c.abilitySet) << ", press at air frame " << c.pressAt);
        // A run to find the first frame off the ground, then the same run
        // with Jump pressed on the chosen frame.
        int firstAir = 0;
        for (int pass = 0; pass < 2; ++pass) {
            map.fill(0, 12, 31, 15, 0).fill(0, 12, 10, 15, 1);  // a ledge at x = 176, nothing beyond
            open(160, 192, c.abilitySet);
            settle();
            if (pass == 0) {
                for (int f = 1; f < 40 && !firstAir; ++f) {
                    frame(kRight);
                    if (!p().onFloor) firstAir = f;
                }
                ASSERT_GT(firstAir, 0) << "never left the ground";
                nextCase();
            }
        }
        frames(firstAir - 1 + c.pressAt - 1, kRight);
        const int32_t before = p().vel.y;
        frame(kRight | kJump);
        ASSERT_FALSE(p().onFloor);
        if (c.jumps)
            EXPECT_EQ(p().vel.y, c.jumpSpeed + 51);
        else
            EXPECT_EQ(p().vel.y, std::min(before + 51, 1792));
        nextCase();
    }
}

// The jet jump in mid-air is the one jump the fall allows.
TEST_F(PlayerPhysics, OneJetJumpInMidAir) {
    map.fill(0, 12, 31, 15, 0);
    open(160, 30);
    frames(5);
    frame(kJump);
    EXPECT_EQ(p().vel.y, -1203 + 51);
    EXPECT_EQ(links::tally::effects.jetPuffs, 1);
    frames(30);
    ASSERT_GT(p().vel.y, 0);
    const int32_t falling = p().vel.y;
    frame(kJump);
    EXPECT_EQ(p().vel.y, std::min(falling + 51, 1792));
    EXPECT_EQ(links::tally::effects.jetPuffs, 1);
}

// Holding Jump keeps the rise; each frame Jump is let go while rising halves
// the upward speed (toward 0) before gravity.
TEST_F(PlayerPhysics, HalvingOnEachReleaseFrame) {
    open(160, 192);
    settle();
    const uint32_t keys[] = {kJump, kJump, 0, kJump, 0, 0};
    const int32_t want[] = {-1152, -1101, -499, -448, -173, -122};
    for (int k = 0; k < 6; ++k) {
        frame(keys[k]);
        EXPECT_EQ(p().vel.y, want[k]) << "frame " << k;
    }
}

// A landing after a fall at more than 512 plays the landing animation from
// a frame by the speed, with dust by the speed; a slow one shows nothing.
TEST_F(PlayerPhysics, LandingEffectsByFallSpeed) {
    struct Case {
        int drop;  // pixels above the floor
        int dustKind;  // -1 none
        int64_t firstFrame;  // of the landing animation, -1 none
    };
    const Case cases[] = {
        {6, -1, -1},   // lands at under 512
        {20, 0, 3},    // over 512
        {28, 0, 1},    // over 768
        {48, 1, 0},    // over 870
        {100, 2, 0},   // over 1152: heavy, the camera shakes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drop " << c.drop);
        open(160, 192 - c.drop);
        int32_t landingSpeed = 0;
        for (int f = 0; f < 120 && !p().onFloor; ++f) {
            landingSpeed = p().vel.y;
            frame();
        }
        ASSERT_TRUE(p().onFloor);
        const links::tally::Effects& e = links::tally::effects;
        const int dusts = e.dust[0] + e.dust[1] + e.dust[2];
        if (c.dustKind < 0) {
            EXPECT_LE(landingSpeed, 512);
            EXPECT_EQ(dusts, 0);
            EXPECT_NE(p().animKind, player::akLand);
        } else {
            EXPECT_GT(landingSpeed, 512);
            EXPECT_EQ(dusts, 1);
            EXPECT_EQ(e.dust[c.dustKind], 1);
            EXPECT_EQ(p().animKind, player::akLand);
            // The animation started at that frame and has advanced one update.
            EXPECT_EQ(p().anim.frame, c.firstFrame);
            EXPECT_EQ(drune::systems::camera::shakeAmount != 0, c.dustKind == 2);
        }
        nextCase();
    }
}

// Rising into a solid ceiling bumps the head (76 more speed, downward); a
// one-way cell above is passed through without any slowing.
TEST_F(PlayerPhysics, HeadBumpIntoSolidButNotOneWay) {
    for (uint8_t ceiling : {uint8_t{1}, uint8_t{2}}) {
        SCOPED_TRACE(::testing::Message() << "ceiling kind " << int(ceiling));
        map.fill(8, 9, 12, 9, ceiling);  // its bottom at y = 160, 32 pixels over the standing head
        open(160, 192);
        settle();
        std::vector<int32_t> speeds;
        bool bumped = false;
        for (int f = 0; f < 12; ++f) {
            const int32_t before = p().vel.y;
            frame(kJump);
            if (f > 0 && p().vel.y != before + 51) bumped = true;
            if (f > 0 && bumped) {
                EXPECT_EQ(p().vel.y, before + 51 + 76) << "frame " << f;
                break;
            }
        }
        EXPECT_EQ(bumped, ceiling == 1);
        nextCase();
    }
}

// Conveyors push the move, not the running speed: the speed stays at 512
// while the body covers 3 pixels a frame with the belt and 1 against it.
TEST_F(PlayerPhysics, ConveyorsAddToTheMoveOnly) {
    map.fill(0, 12, 31, 12, 38);  // rightward belt
    open(100, 192);
    world::state.conveyorMode = 1;
    settle();
    frames(20, kRight);
    int32_t x = p().body.x;
    frame(kRight);
    EXPECT_EQ(p().vel.x, 512);
    EXPECT_EQ(p().knockbackVel.x, 256 - 24);  // pushed to 256, then the floor's decay
    EXPECT_EQ(p().body.x - x, 512 + 256);
    frames(20, kLeft);
    x = p().body.x;
    frame(kLeft);
    EXPECT_EQ(p().vel.x, -512);
    EXPECT_EQ(p().body.x - x, -512 + 256);
}

// Walking into ledges: 1 and 2 pixels are climbed without stopping, 3 stop
// the walk (a slope ending against a cell whose floor is 1, or 3 pixels
// higher; a floor 2 pixels lower than the next: a spike strip, on which the
// invincibility lock keeps the player alive).
TEST_F(PlayerPhysics, SmallStepsAreClimbedAndThreePixelsStop) {
    struct Case {
        const char* name;
        uint8_t before, ledge;  // the cells at columns 8 and 9 of row 11
        bool slope;             // before is the slope pair 16, 17 at columns 7 and 8
        bool passes;
    };
    const Case cases[] = {
        {"2 pixels", 3, 1, false, true},
        {"1 pixel", 17, 3, true, true},
        {"3 pixels", 17, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.slope) {
            map.set(7, 11, 16).set(8, 11, 17).fill(9, 11, 31, 11, c.ledge);
        } else {
            map.fill(0, 11, 8, 11, c.before).fill(9, 11, 31, 11, c.ledge);
        }
        open(40, c.slope ? 192 : 178);
        player::state.invincibilityLock = 1;
        settle();
        int32_t maxRise = 0;
        bool reached = false;
        for (int f = 0; f < 150 && !reached; ++f) {
            const int32_t before = feet();
            frame(kRight);
            maxRise = std::max(maxRise, before - feet());
            reached = centreX() >= 10 * 16;
        }
        EXPECT_EQ(reached, c.passes);
        if (c.passes) {
            EXPECT_LE(maxRise, 2);
            EXPECT_EQ(feet(), c.ledge == 3 ? 178 : 176);
        } else {
            EXPECT_EQ(p().vel.x, 0);
            EXPECT_LT(centreX(), 9 * 16);
        }
        nextCase();
    }
}

}  // namespace
}  // namespace playertest
