/*
 * Steps the confetti system frame by frame through the effects fixture and checks its flakes'
 * number, motion, drawing and graphics resources. Each test gets a freshly opened system, sets a
 * target count and runs updates, which add and move flakes; several then read the flake array
 * directly. Positions are in 256ths of a pixel. Frame counts matter throughout, because flakes
 * arrive one every four frames, beginning with the first update.
 */
#include "systems/confetti.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "effects_fixture.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"

namespace {

using namespace fxtest;
namespace confetti = systems::confetti;

class Confetti : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        openConfettiSys(1);
    }
    static confetti::ConfettiSys& sys() { return *confetti::confettiSys; }
};

TEST_F(Confetti, NeverMoreThanFortyFlakesAndTheTargetIsReached) {
    const struct {
        int64_t target;
        int64_t most;
    } cases[] = {{0, 0}, {1, 1}, {7, 7}, {40, 40}, {100, 40}};
    for (const auto& c : cases) {
        confetti::setConfettiCount(c.target);
        int64_t most = 0;
        // A flake lives 197 frames, so at one every four frames about 49 could be alive together.
        // Target 100 therefore really meets the cap of 40.
        for (int f = 0; f < 600; ++f) {
            update();
            most = std::max(most, confetti::getActiveConfettiCount());
            ASSERT_LE(confetti::getActiveConfettiCount(), 40) << c.target;
        }
        EXPECT_EQ(most, c.most) << c.target;
        confetti::setConfettiCount(0);
        // Longer than a whole fall, so the next case starts with no flakes.
        update(200);
    }
}

TEST_F(Confetti, ATargetOfZeroDrainsAsTheLastFlakesLeaveTheScreen) {
    confetti::setConfettiCount(40);
    // The 40th flake arrives on frame 1 + 39 * 4 = 157, and the first is still falling at 170, so
    // all 40 coexist.
    update(170);
    ASSERT_EQ(confetti::getActiveConfettiCount(), 40);
    confetti::setConfettiCount(0);
    // At one pixel a frame a flake takes 197 frames from 16 px above the top
    // to below the bottom.
    int64_t last = 40;
    int frames = 0;
    while (confetti::getActiveConfettiCount() > 0 && frames < 400) {
        update();
        ++frames;
        EXPECT_LE(confetti::getActiveConfettiCount(), last);
        last = confetti::getActiveConfettiCount();
    }
    EXPECT_EQ(confetti::getActiveConfettiCount(), 0);
    EXPECT_LE(frames, 197);
    update(50);
    EXPECT_EQ(confetti::getActiveConfettiCount(), 0);
}

TEST_F(Confetti, FlakesStartFromTheDrawsAndTakeTurnsByKind) {
    korri::utils::prngState = 0x75FA524B;
    confetti::setConfettiCount(3);
    update();
    ASSERT_EQ(sys().count, 1);
    // Replays the same seed to predict the spawn, so the draws must be taken in this order:
    // position, flip, phase.
    Draws r{0x75FA524B};
    const uint32_t r1 = r.raw(), r2 = r.raw(), r3 = r.raw();
    const confetti::Flake& f = sys().flakes[0];
    // Scales 15 random bits to 0..81918, just under 320 pixels.
    EXPECT_EQ(f.baseX, static_cast<int32_t>(((r1 & 0x7FFF) * 81921u) >> 15));
    EXPECT_EQ(f.hflip, r2 & 1);
    EXPECT_EQ(f.phase, r3);
    // The spawning update already moves the flake one pixel.
    EXPECT_EQ(f.y, -4096 + 256);
    // The sway uses the phase advanced by 500, while the stored phase stays as drawn.
    EXPECT_EQ(f.x, f.baseX + ((sin_lut[((r3 + 500) >> 7) & 511] * 5) >> 4));
    EXPECT_EQ(f.kind, 0);
    update(3);
    EXPECT_EQ(sys().count, 1);  // every 4 frames
    update();
    EXPECT_EQ(sys().count, 2);
    EXPECT_EQ(sys().flakes[1].kind, 1);
    update(4);
    EXPECT_EQ(sys().flakes[2].kind, 2);
    EXPECT_EQ(sys().nextKind, 3);
}

TEST_F(Confetti, AtSpeedZeroFlakesSwayInPlace) {
    confetti::setConfettiCount(5);
    update(60);
    confetti::setConfettiFallingSpeed(0);
    // A copy, since the updates below change the live flake.
    const confetti::Flake before = sys().flakes[0];
    int32_t lo = before.x, hi = before.x;
    for (int f = 0; f < 300; ++f) {
        update();
        const confetti::Flake& now = sys().flakes[0];
        EXPECT_EQ(now.y, before.y);
        EXPECT_EQ(now.baseX, before.baseX);
        EXPECT_LE(std::abs(now.x - now.baseX), 5 * 256);
        lo = std::min(lo, now.x);
        hi = std::max(hi, now.x);
    }
    EXPECT_GT(hi - lo, 4 * 256);  // it does sway
    EXPECT_EQ(confetti::getActiveConfettiCount(), 5);
}

TEST_F(Confetti, TheDrawPutsEachFlakeWithItsKindsTilesAndFlip) {
    confetti::setConfettiCount(2);
    // The second flake arrives on exactly the fifth frame.
    update(5);
    drune::systems::drawSystems();
    ASSERT_EQ(drune::objs::objNum, 254);
    for (int i = 0; i < 2; ++i) {
        const confetti::Flake& f = sys().flakes[i];
        // Entries are filled downwards: flake 0 is in 255, flake 1 in 254.
        const OBJ_ATTR& e = entry(255 - i);
        EXPECT_EQ(entryX(e), f.x >> 8);
        EXPECT_EQ(entryY(e), f.y >> 8);
        EXPECT_EQ((e.attr1 & 0x1000) != 0, f.hflip != 0);
        EXPECT_EQ(e.attr1 & 0xC000, 0x4000u);
        EXPECT_EQ(e.attr2, sys().kinds[f.kind].attr2);
        EXPECT_EQ(e.attr2 >> 11 & 3, 1u);  // the priority it was opened with
    }
}

TEST_F(Confetti, ASubsceneKeepsTheFlakesAndGivesTilesAndPaletteBack) {
    confetti::setConfettiCount(3);
    // Spawns fall on frames 1, 5 and 9.
    update(9);
    EXPECT_EQ(usedTiles(), 16);
    EXPECT_EQ(users(gfx::gfxConfetti), 1);
    drune::systems::suspendSystems();
    EXPECT_EQ(usedTiles(), 0);
    EXPECT_EQ(users(gfx::gfxConfetti), 0);
    EXPECT_EQ(confetti::getActiveConfettiCount(), 3);
    drune::systems::resumeSystems();
    EXPECT_EQ(usedTiles(), 16);
    EXPECT_EQ(users(gfx::gfxConfetti), 1);
    for (const confetti::FlakeKind& k : sys().kinds) EXPECT_EQ(k.attr2 >> 11 & 3, 1u);
    drune::systems::closeLocalSystems();
    EXPECT_EQ(usedTiles(), 0);
    EXPECT_EQ(users(gfx::gfxConfetti), 0);
    EXPECT_EQ(confetti::getActiveConfettiCount(), 0);
}

}  // namespace
