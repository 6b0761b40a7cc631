#include "actors/spintrap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "drune/systems/camera.h"
#include "rides_fixture.h"
#include "systems/player/links.h"

namespace ridetest {
namespace {

namespace trap = actors::spintrap;
namespace camera = drune::systems::camera;
using trap::SpinTrapImpl;

constexpr int kSfxSlam = 82, kSfxCaught = 83, kSfxLaunch = 131;

// The trap's spawn parameter: hanging, the track's two distances (even
// pixels), the half cycle and the phase (multiples of 4 frames).
uint32_t trapParam(bool hanging, uint32_t a, uint32_t b, uint32_t half, uint32_t phase) {
    return (hanging ? 2u : 0u) | (a & 254) << 1 | (b & 254) << 8 | (half / 4) << 16 | (phase / 4) << 22;
}

class SpinTraps : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        openSpintrapSys();
    }
    // A trap made with the level's clock at `clock`.
    static Actor* trapAt(int64_t x, int64_t y, uint32_t param, int64_t clock = 0) {
        world::state.globalTimer = clock;
        return make(&SpinTrapImpl, x, y, param);
    }
    static int64_t y24(const Actor* a) { return a->body.y; }
};

// Where the timetable has a trap standing on a pole with a 64-pixel track and
// a 60-frame half cycle: rising from rest (42 s^2, 85 s a frame up to 1024),
// then at the top until the half cycle is over, then the same downwards.
TEST_F(SpinTraps, ATrapIsMadeWhereTheSharedTimetableHasIt) {
    open(60);
    constexpr int64_t kEntityY = 192, kHalf = 60;
    const int64_t bottom = (kEntityY - 30) * 256, top = bottom - 64 * 256;
    for (int64_t clock = 0; clock < 2 * kHalf; ++clock) {
        SCOPED_TRACE(clock);
        Actor* a = trapAt(300, kEntityY, trapParam(false, 0, 64, kHalf, 0), clock);
        const trap::Run r = trap::runOf(a);
        const int64_t s = clock % kHalf;
        const int64_t travelled = std::min<int64_t>(s < 12 ? 42 * s * s : 1024 * s - 6240, 64 * 256);
        const bool there = travelled == 64 * 256;
        const bool down = clock >= kHalf;
        EXPECT_EQ(r.goingDown, down);
        EXPECT_EQ(r.arrived, there);
        EXPECT_EQ(r.countdown, kHalf - s);
        EXPECT_EQ(y24(a), down ? top + travelled : bottom - travelled);
        EXPECT_EQ(r.vy, there ? 0 : (down ? 1 : -1) * std::min<int64_t>(85 * s, 1024));
        systems::actors::destroyActor(a);
        frame();
    }
    // A trap that has run the whole cycle is where a new one starts.
    Actor* old = trapAt(300, kEntityY, trapParam(false, 0, 64, kHalf, 0), 0);
    for (int i = 0; i < 2 * kHalf; ++i) {
        world::state.globalTimer = i;
        frame();
    }
    // (Its brakes carry it past the ends of the track; the timetable does not.)
    const trap::Run r = trap::runOf(old);
    EXPECT_FALSE(r.goingDown);
    EXPECT_EQ(r.countdown, kHalf);
}

TEST_F(SpinTraps, WithoutAHalfCycleATrapWaitsAtTheBottomOfItsTrack) {
    open(60);
    Actor* a = trapAt(300, 192, trapParam(false, 0, 64, 0, 8), 17);
    frames(50);
    EXPECT_EQ(y24(a), (192 - 30) * 256);
    EXPECT_EQ(trap::runOf(a).vy, 0);
}

// A trap standing on a pole catches a player landing on it, holds the player
// while it rises and flings the player up at the top; the same trap cannot
// catch the player again for two frames.
TEST_F(SpinTraps, ATrapCatchesHoldsAndLaunchesThePlayer) {
    for (bool mini : {false, true}) {
        SCOPED_TRACE(mini ? "mini form" : "full size");
        open(60);
        // At the bottom of its track, waiting 32 frames before it rises.
        Actor* a = trapAt(200, 192, trapParam(false, 0, 64, 60, 88), 0);
        frame();
        standPlayer(200, top(a) - 12);
        effects();
        for (int i = 0; i < 20 && p().mode != player::pmHeld; ++i) frame();
        ASSERT_EQ(p().mode, player::pmHeld);
        EXPECT_EQ(p().ride.get(), a);
        EXPECT_TRUE(played(kSfxCaught));
        // Carried up to the top, then thrown.
        int64_t highest = feet();
        for (int i = 0; i < 120 && p().mode == player::pmHeld; ++i) {
            if (mini && trap::runOf(a).vy < -900 && !player::links::miniFormExists()) player::links::minimiseInstantly();
            frame();
            if (p().mode == player::pmHeld) {
                EXPECT_EQ(feet(), top(a));
                highest = std::min(highest, feet());
            }
        }
        ASSERT_EQ(p().mode, player::pmLaunched);
        EXPECT_TRUE(played(kSfxLaunch));
        EXPECT_LT(highest, 192 - 30 - 40);
        EXPECT_EQ(trap::rideCooldown(a, 0), 1);
        // Thrown off: the full-size player has already taken this frame's
        // gravity; the mini form is thrown at three quarters of the speed
        // and has taken its own.
        EXPECT_EQ(p().ride.get(), nullptr);
        EXPECT_FALSE(p().canJump);
        EXPECT_EQ(p().vel.y, mini ? -1779 * 192 / 256 + 25 : -1779 + 51);
        if (mini) {
            const int64_t thrownFrom = feet();
            frames(6);
            EXPECT_LT(feet(), thrownFrom - 16) << "flies clear of the trap";
            EXPECT_EQ(p().mode, player::pmLaunched);
        }
        // Put straight back on it, it is not caught on the next frame.
        if (!mini) {
            standPlayer(200, top(a));
            frame();
            EXPECT_NE(p().mode, player::pmHeld);
            frame();
            EXPECT_EQ(p().mode, player::pmHeld);
        }
        nextCase();
    }
}

TEST_F(SpinTraps, ARisingTrapFlattensAPlayerAgainstTheCeiling) {
    map.fill(10, 4, 15, 4, 1);  // a ceiling, its bottom at pixel 80
    open(60);
    Actor* a = trapAt(200, 192, trapParam(false, 0, 64, 60, 88), 0);
    frame();
    standPlayer(200, top(a));
    frames(3);
    ASSERT_EQ(p().mode, player::pmHeld);
    for (int i = 0; i < 80 && p().mode != player::pmDead; ++i) frame();
    EXPECT_EQ(p().mode, player::pmDead);
    EXPECT_EQ(p().deathKind, player::dkFlattened);
    EXPECT_EQ(p().ride.get(), nullptr);
}

// Its sides and bottom hurt: with the shield up it breaks and the player is
// knocked away and up; a hanging trap is never ridden but flattens a player
// standing under it.
TEST_F(SpinTraps, ItsSidesHurtAndAHangingTrapIsNeverRidden) {
    open(260);
    frames(30);  // the shield grows back after the level opens
    trapAt(200, 192, trapParam(false, 0, 64, 60, 88), 0);
    frame();
    ASSERT_TRUE(p().hasShield);
    ASSERT_EQ(p().shieldRegenTimer, 0);
    standPlayer(222, 192);
    for (int i = 0; i < 30 && p().shieldRegenTimer == 0; ++i) frame(kLeft);
    EXPECT_GT(p().shieldRegenTimer, 0) << "the shield broke";
    EXPECT_GT(p().invulnTimer, 0);
    EXPECT_EQ(p().mode, player::pmNormal);
    // Thrown 2 pixels a frame away (less this frame's wear on the floor).
    EXPECT_EQ(p().knockbackVel.x, 512 - 24);
    const int64_t x = p().body.x;
    frames(4);
    EXPECT_GT(p().body.x, x + 3 * 256);
    nextCase();

    // Landing on a hanging trap waiting at the top of its track.
    open(60);
    frames(30);
    Actor* hanging = trapAt(200, 40, trapParam(true, 0, 120, 60, 88), 0);
    standPlayer(200, top(hanging) - 20);
    bool held = false;
    for (int i = 0; i < 30; ++i) {
        frame();
        held |= p().mode == player::pmHeld;
    }
    EXPECT_FALSE(held);
    EXPECT_NE(p().mode, player::pmDead);
    nextCase();

    // Standing under one as it comes down.
    open(60);
    frames(30);
    trapAt(200, 40, trapParam(true, 0, 120, 60, 60), 0);
    standPlayer(200, 192);
    for (int i = 0; i < 60 && p().mode != player::pmDead; ++i) frame();
    EXPECT_EQ(p().mode, player::pmDead);
    EXPECT_EQ(p().deathKind, player::dkFlattened);
}

// Against terrain at the end of its run a trap bounces and slams: a shake,
// a thud and a bounce of the view near the camera, nothing far from it.
TEST_F(SpinTraps, ASlamFarFromTheCameraIsSilent) {
    for (int64_t x : {200, 480}) {
        SCOPED_TRACE(x);
        map.fill(0, 5, 31, 5, 1);  // a ceiling across, its bottom at pixel 96
        open(60);
        Actor* a = trapAt(x, 192, trapParam(false, 0, 100, 60, 0), 0);
        effects();
        camera::shakeAmount = 0;
        bool slammed = false;
        for (int i = 0; i < 40 && !slammed; ++i) {
            frame();
            slammed = trap::runOf(a).vy > 0;
        }
        ASSERT_TRUE(slammed) << "bounced off the ceiling";
        EXPECT_EQ(trap::runOf(a).vy, 640);
        const bool near = x == 200;
        EXPECT_EQ(played(kSfxSlam), near);
        EXPECT_EQ(camera::shakeDecay == 64 && camera::shakeAmount > 0, near);
        nextCase();
        openSpintrapSys();
    }
}

// Every trap shows the system's one spinning frame from one block of tiles.
TEST_F(SpinTraps, TrapsShareOneSpinningFrameAndItsTiles) {
    open(60);
    Actor* a = trapAt(120, 192, trapParam(false, 0, 64, 60, 88), 0);
    Actor* b = trapAt(180, 60, trapParam(true, 0, 64, 60, 88), 0);
    ASSERT_NE(trap::state.spintrapSys, nullptr);
    EXPECT_EQ(trap::state.spintrapSys->users, 2);
    frames(3);
    EXPECT_EQ(trap::state.spintrapSys->frame, 2) << "a frame a step, from the second";
    // Both drawn from the system's tile block, the hanging one upside down.
    const uint32_t trapTile = trap::state.spintrapSys->trapObj[2] & 0x7FF;
    int drawn = 0, upsideDown = 0;
    for (int i = 0; i < 256; ++i) {
        const OBJ_ATTR& e = korri::kit::oamMem()[i];
        if ((e.attr0 & 0x300) == 0x200 || (e.attr2 & 0x7FF) != trapTile) continue;
        ++drawn;
        upsideDown += (e.attr1 & 0x2000) != 0;
    }
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(upsideDown, 1);
    systems::actors::destroyActor(a);
    systems::actors::destroyActor(b);
    EXPECT_EQ(trap::state.spintrapSys->users, 0);
}

}  // namespace
}  // namespace ridetest
