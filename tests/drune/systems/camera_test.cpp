/*
 * Drives the camera by setting its namespace-level state, stepping the systems and reading back
 * the centre and the screen offset. Focus points are 24.8 fixed point while the results are whole
 * pixels, and the offset is the centre minus half of a 320 by 180 screen, plus any shake. A look
 * blends from the followed target to a second focus through a mix that is complete at 1024. The
 * later tests cover what sits on top of that: bounce, shake, the freeze that pauses other systems,
 * and screen flashes, which are stepped with frame() instead of updateSystems().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "engine_fixture.h"
#include "korri/kit/pal_manager.h"
#include "korri/utils.h"

namespace {

using namespace drune::systems::camera;
using drune::types::Vec2i;
namespace sys = drune::systems;

// Each test starts with a newly opened camera on top of the engine fixture.
class Camera : public camtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        openCameraSys();
    }
    // Converts pixels to 24.8 fixed point: 100 px becomes 25600.
    static Vec2i px(int32_t x, int32_t y) { return {x * 256, y * 256}; }
};

TEST_F(Camera, CentreIsPinnedInsideTheBoundsUnlessTheyAreEmpty) {
    struct Case {
        // Left, top, right, bottom in pixels. An axis whose two edges are equal is not pinned.
        Bounds bounds;
        Vec2i focus;  // pixels
        Vec2i centre;
    };
    // Pinning keeps the centre half a screen from each edge: with a right edge of 1000 it stops at
    // 1000 - 160 = 840, and with a bottom of 360 at 360 - 90 = 270. Bounds narrower than the
    // screen cannot satisfy both sides, so the left or top limit decides.
    const Case cases[] = {
        {{0, 0, 0, 0}, {1000, -500}, {1000, -500}},        // all zero: no pinning
        {{0, 0, 200, 0}, {500, 40}, {160, 40}},            // narrower than the screen: left wins
        {{0, 0, 200, 0}, {100, 40}, {160, 40}},            // on either side of the focus
        {{0, 100, 0, 200}, {0, 900}, {0, 190}},            // and top wins likewise
        {{0, 0, 1000, 360}, {50, 10}, {160, 90}},          // top-left corner
        {{0, 0, 1000, 360}, {950, 300}, {840, 270}},       // bottom-right corner
        {{0, 0, 1000, 360}, {840, 270}, {840, 270}},       // exactly at the right and bottom edges
        {{0, 0, 1000, 360}, {500, 200}, {500, 200}},       // inside
        {{-400, 100, -400, 400}, {-900, 0}, {-900, 190}},  // left = right: only vertical pinning
        {{0, 0, 0, 0}, {-3, -7}, {-3, -7}},
    };
    for (const Case& c : cases) {
        cameraBounds = c.bounds;
        // The cases share one camera, and one update has to bring the centre all the way to the
        // new position.
        setCameraTarget(px(c.focus.x, c.focus.y));
        updateSystems();
        EXPECT_EQ(cameraCenter, c.centre) << "focus " << c.focus.x << "," << c.focus.y;
        EXPECT_EQ(cameraOffset, (Vec2i{c.centre.x - 160, c.centre.y - 90}));
    }
}

TEST_F(Camera, DistanceLookSpeedsFollowTheReciprocalOfTheDistance) {
    struct Case {
        Vec2i point;  // pixels, from a centre at (0, 0)
        int32_t extra;
        int64_t speed;
    };
    const Case cases[] = {
        {{100, 0}, 0, 8},              // ⌈65536/100⌉ = 656 → 2 → 8
        {{60, -40}, 0, 8},             // Manhattan distance 100
        {{50, 0}, 3, (5 + 3) * 4},     // 1311 → 5
        {{1, 0}, 0, 1024},             // 65536 → 256: one frame
        {{3, 0}, 0, 85 * 4},           // 21846 → 85
        {{300, 0}, 0, 4},              // clamped to 255: 258 → 1
        {{0, 0}, 0, 0x7FFFFF * 4},     // at the centre
    };
    // The reciprocal is rounded up and loses its low 8 bits, then the extra is added and the sum
    // multiplied by 4. For 50 px and an extra of 3 that is 1311, 5, 8, 32, so a full mix of 1024
    // takes 32 frames. Distance zero gets a huge speed instead of a division by zero.
    for (const Case& c : cases) EXPECT_EQ(distanceSpeed(px(c.point.x, c.point.y), c.extra), c.speed);
}

TEST_F(Camera, LinearLookArrivesAfter128FramesAndEasedLookFollowsTheTable) {
    updateSystems();
    // At 100 px the speed is 8 a frame and 1024 / 8 = 128 frames. After 64 the mix is half, 50 px;
    // after 127 it is 1016, which gives 99.2 and is cut to 99.
    lookAt(100, 0, 0, false);
    EXPECT_EQ(secondaryMixSpeed, 8);
    updateSystems(64);
    EXPECT_EQ(cameraCenter.x, 50);
    updateSystems(63);
    EXPECT_EQ(cameraCenter.x, 99);
    updateSystems();
    EXPECT_EQ(cameraCenter.x, 100);
    EXPECT_EQ(secondaryMix, 1024);

    // Eased: a quarter of the blend is lut[256] / 32 = 4096 / 32 = 128 → 1/8 of the way.
    instantStopLooking();
    // Speed 64 is multiplied by 4, so four frames complete the look. The curve is slow at the
    // start, 100 px after one frame, and passes the middle, 400 px, after two.
    smoothLook(0, 800, 64);  // 256 per frame
    updateSystems();
    EXPECT_EQ(cameraCenter.y, 100);
    updateSystems();
    EXPECT_EQ(cameraCenter.y, 400);
    updateSystems(2);
    EXPECT_EQ(cameraCenter.y, 800);
}

TEST_F(Camera, InstantLookShowsThePointInTheSameFrameAndStopLookingReturnsIn64Frames) {
    setCameraTarget(px(10, 20));
    updateSystems();
    instantLookAt(300, 200);
    // No update runs between the call and these checks, so the look itself has to refresh both
    // centre and offset.
    EXPECT_EQ(cameraCenter, (Vec2i{300, 200}));
    EXPECT_EQ(cameraOffset, (Vec2i{140, 110}));
    // Speed 4 lowers the mix by 16 a frame, and 1024 / 16 = 64. After 63 frames a mix of 16 is
    // left, enough to keep the centre off the target.
    stopLooking(4);
    updateSystems(63);
    EXPECT_NE(cameraCenter, (Vec2i{10, 20}));
    updateSystems();
    EXPECT_EQ(cameraCenter, (Vec2i{10, 20}));
    EXPECT_EQ(secondaryMix, 0);
}

TEST_F(Camera, ALookStartedDuringAnotherDepartsFromWhereTheScreenIs) {
    updateSystems();
    lookAtWithSpeed(100, 0, 2, false);  // 8 per frame
    updateSystems(64);
    ASSERT_EQ(cameraCenter, (Vec2i{50, 0}));
    lookAtWithSpeed(50, 100, 16, false);  // 64 per frame from 2048
    // Mix values from 2048 down to 1024 blend from the old second focus to the new one. Starting
    // at 2048 keeps the picture where it is, since the old focus was set to the current centre.
    EXPECT_EQ(secondaryMix, 2048);
    EXPECT_EQ(oldSecondaryFocus, px(50, 0));
    updateSystems();
    EXPECT_EQ(cameraCenter, (Vec2i{50, 6}));  // 64/1024 of 100 px from the old centre
    // Sixteen steps of 64 bring the mix down to 1024, the same resting value as after a look that
    // started from the target.
    updateSystems(15);
    EXPECT_EQ(cameraCenter, (Vec2i{50, 100}));
    EXPECT_EQ(secondaryMix, 1024);
}

TEST_F(Camera, FarFociBlendWithoutWrapping) {
    // 100,000 px: 25,600,000 in 24.8, × 4 × 1024 is far beyond 32 bits.
    updateSystems();
    lookAtWithSpeed(100000, -100000, 128, false);  // 512 per frame: half-way after one frame
    updateSystems();
    EXPECT_EQ(cameraCenter, (Vec2i{50000, -50000}));
    // The custom mix has a weight for each axis in 256ths. The second look is complete by this
    // update, so 128 takes x half-way from 100000 to -100000, which is 0, and a weight of 0 leaves
    // y at -100000.
    customFocus = px(-100000, 0);
    customMix = {128, 0};
    updateSystems();
    EXPECT_EQ(cameraCenter, (Vec2i{0, -100000}));
}

TEST_F(Camera, BounceRunsThroughTheTableOnceThenRests) {
    bounceAmount = {0, 1};
    bounceFrame = 0;
    std::vector<int32_t> seen;
    for (int i = 0; i < 24; ++i) {
        updateSystems();
        seen.push_back(cameraShakeOffset.y);
        EXPECT_EQ(cameraShakeOffset.x, 0);
    }
    const std::vector<int32_t> expected = {5, 6, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -2, -1, 0, 1, 1, 0, -1, 0, 0, 0, 0, 0};
    EXPECT_EQ(seen, expected);
    // The loop runs 24 updates but the counter stops at 21, so a finished bounce rests at its end
    // and does not start over.
    EXPECT_EQ(bounceFrame, 21);
}

TEST_F(Camera, ShakeDrawsFromTheSharedGeneratorAndHoldsForTheRepeats) {
    struct Case {
        int32_t amount, decay, target;
        uint8_t repeats;
    };
    // A case whose amount is below 256 has no whole pixel to shake by. In the last case 300 - 60 =
    // 240 would fall below the target, so the amount settles at 256 on the first update.
    const Case cases[] = {
        {256, 0, 0, 0},   // ±1 px
        {512, 25, 0, 3},  // held 4 frames, decays only when it changes
        {200, 0, 0, 0},   // below a pixel: no random part
        {300, 60, 256, 1},  // decays to a steady 1 px tremor
    };
    for (const Case& c : cases) {
        shakeAmount = c.amount;
        shakeDecay = c.decay;
        shakeTarget = c.target;
        shakeRepeats = c.repeats;
        shakeTimer = 0;
        // The camera draws from a shared generator, so it is seeded here and the same sequence is
        // computed alongside to predict every offset.
        korri::utils::prngState = 0x12345678;
        uint32_t state = korri::utils::prngState;
        int32_t amount = c.amount;
        Vec2i held{};
        for (int f = 0; f < 16; ++f) {
            if (f % (c.repeats + 1) == 0) {
                // The decay comes before the draw: 512 less 25 is 487, so the range is already one
                // pixel, not two, on the first frame.
                amount = std::max(amount - c.decay, c.target);
                const int32_t a = amount >> 8;
                state = camtest::xorshift(state);
                // Scales 15 random bits to 0..2a and shifts them to -a..a. With a = 1 the largest
                // value gives 32767 * 3 >> 15 = 2, so +1. x takes the first number and y the
                // second; swapping them would change both.
                const int32_t rx = static_cast<int32_t>(((state & 0x7FFF) * (2 * a + 1)) >> 15) - a;
                state = camtest::xorshift(state);
                const int32_t ry = static_cast<int32_t>(((state & 0x7FFF) * (2 * a + 1)) >> 15) - a;
                held = {rx, ry};
            }
            updateSystems();
            EXPECT_EQ(cameraShakeOffset, held) << "amount " << c.amount << " frame " << f;
            EXPECT_EQ(shakeAmount, amount);
            EXPECT_LE(std::abs(cameraShakeOffset.x), amount >> 8);
            // Shake moves the screen offset only; the centre stays steady.
            EXPECT_EQ(cameraOffset.x, cameraCenter.x - 160 + held.x);
        }
    }
}

TEST_F(Camera, FreezePausesThePausableSystemsUntilTheTimerRunsOut) {
    struct Counter : sys::System {};
    // Static because the procs are plain function pointers, so their lambdas cannot capture a
    // local. It is reset below since it would keep its value if the test ran again in the same
    // process.
    static int updates;
    updates = 0;
    static constexpr sys::SystemProcs procs = {
        .update = [](sys::System*) { ++updates; },
        .close = [](sys::System* s) { s->procs = nullptr; },
        .getName = [] { return "counter"; },
    };
    sys::addSystem(sys::newSystem<Counter>(&procs));

    // Game code's freeze of 3 frames.
    if (freezeTimer <= 0) sys::pause();
    // Taking the larger value means a short freeze cannot cut a longer one short, and pausing only
    // when no freeze runs keeps it to one pause for one release.
    freezeTimer = std::max<int64_t>(freezeTimer, 3);
    // The timer reaches zero in the third update, but the counter still does not run in it; the
    // release takes effect with the next one.
    updateSystems(3);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(freezeTimer, 0);
    updateSystems();
    EXPECT_EQ(updates, 1);

    // Closing the camera during a freeze releases the pause.
    sys::pause();
    freezeTimer = 10;
    // Closing with ten frames left must undo the pause, because no timer would be left to do it.
    cameraSys->procs->close(cameraSys);
    updateSystems();
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(sys::nextPauseVal, 0);
}

TEST_F(Camera, FlashShowsAfterItsDelayForItsDurationAndRestoresTheScreen) {
    auto& backdrop = korri::kit::pal_manager::colorBuf[0];
    backdrop = 0x1234;
    drune::scenes::display = 0x1F00 | 0x40;
    // The layer mask is shifted up 8 bits to meet the display's layer bits: 0b00110 becomes
    // 0x0600, which is cleared while the flash shows.
    bgFlash(0x7FFF, 3, 2, 0b00110);  // BG1 and BG2
    std::vector<bool> flashing;
    for (int f = 0; f < 6; ++f) {
        frame();
        flashing.push_back(isFlashing);
        if (isFlashing) {
            EXPECT_EQ(backdrop, 0x7FFF);
            EXPECT_EQ(drune::scenes::display, (0x1F00 & ~0x0600) | 0x40);
        } else {
            EXPECT_EQ(backdrop, 0x1234);
            EXPECT_EQ(drune::scenes::display, 0x1F00 | 0x40);
        }
    }
    // With a delay of 3 and a duration of 2, the flash starts in the third frame, shows in the
    // fourth and is gone in the fifth.
    EXPECT_EQ(flashing, (std::vector<bool>{false, false, true, true, false, false}));

    // Without a delay the flash starts at once; its duration counts from the next update.
    bgFlash(0x001F, 0, 2, 0b10000);
    EXPECT_TRUE(isFlashing);
    frame();
    EXPECT_EQ(backdrop, 0x001F);
    EXPECT_EQ(drune::scenes::display & 0x1000, 0);

    // A layer that was off when the flash began stays off after it.
    frame(4);
    drune::scenes::display = 0x1000 | 0x0400 | 0x40;  // OBJ and BG2 on, BG3 off
    bgFlash(0x7FFF, 0, 2, 0b01100);                    // BG2 and BG3
    frame(4);
    EXPECT_FALSE(isFlashing);
    // BG3 was named in the mask but was already off. Switching the whole mask back on would give
    // 0x1C40 instead.
    EXPECT_EQ(drune::scenes::display, 0x1000 | 0x0400 | 0x40);
}

TEST_F(Camera, WithFlashesSwitchedOffNothingFlashes) {
    auto& backdrop = korri::kit::pal_manager::colorBuf[0];
    backdrop = 0x0421;
    bgFlash(0x7FFF, 2, 5, 1);  // pending while the option is still on
    setFlashingAllowed(false);
    bgFlash(0x7C00, 0, 5, 1);
    // Colour and delay are still those of the first request, so the second one was ignored
    // entirely and did not overwrite the pending flash.
    EXPECT_EQ(flashColor, 0x7FFF);
    EXPECT_EQ(flashPreTimer, 2);
    // Eight frames outlast the pending flash's delay of 2 plus its duration of 5, so it would have
    // shown within the loop.
    for (int f = 0; f < 8; ++f) {
        frame();
        EXPECT_FALSE(isFlashing);
        EXPECT_EQ(backdrop, 0x0421);
    }
}


}  // namespace
