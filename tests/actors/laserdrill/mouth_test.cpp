// The laser drill's mouth: charging, firing and stopping with and without
// hold; the beam harmless until its full strength, then a kill for the
// player and a light hit for other actors; the fade while stopping; the
// beam cut at once and grown back slowly; the warning removed alone; a
// column without ground; the shaft's glow.
#include <gtest/gtest.h>

#include <vector>

#include "korri/graphics/gfxnames.h"
#include "laserdrill_fixture.h"
#include "systems/visuals/vis_junkyard_laserdrill.h"

namespace drilltest {
namespace {

namespace gfx = korri::graphics;
namespace glow = systems::visuals::vis_junkyard_laserdrill;

// The mouth's top-left: its centre line at x 256, its bottom at 432, 528
// pixels over the floor.
constexpr int64_t kMouthX = 224, kMouthY = 400;
constexpr int16_t kToFloor = kShaftFloor - 432;

class MouthTest : public DrillTest {
protected:
    Actor* openWithMouth(int64_t playerX = 100) {
        openShaft(playerX);
        return mouthAt(kMouthX, kMouthY);
    }
    // The mouth's state on each of n frames.
    static std::vector<int> states(Actor* m, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            frame();
            out.push_back(mv(m).state);
        }
        return out;
    }
};

TEST_F(MouthTest, ChargesFiresAndStopsOnItsTimesOrHoldsUntilStopped) {
    struct Case {
        bool hold;
        std::vector<int> firstFrames;  // states over the first 40 frames
    };
    std::vector<int> timed(9, ld::msCharging), held(9, ld::msCharging);
    timed.insert(timed.end(), 20, ld::msFiring);
    timed.insert(timed.end(), 11, ld::msStopping);
    held.insert(held.end(), 31, ld::msFiring);
    for (const Case& c : {Case{false, timed}, Case{true, held}}) {
        SCOPED_TRACE(c.hold ? "hold" : "no hold");
        nextCase();
        Actor* m = openWithMouth();
        EXPECT_TRUE(mv(m).hidden);
        ld::chargeAndFire(m, 10, 20, c.hold);
        EXPECT_FALSE(mv(m).hidden);
        EXPECT_EQ(mv(m).mouthAnim, gfx::animDrillHullOpening);
        EXPECT_EQ(states(m, 40), c.firstFrames);
        if (c.hold) {
            frames(300);
            EXPECT_EQ(mv(m).state, ld::msFiring);
            ld::stopLaser(m);
        }
        EXPECT_EQ(mv(m).state, ld::msStopping);
        EXPECT_EQ(mv(m).mouthAnim, gfx::animDrillMouthClosing);
        frames(24);  // the closing picture's length
        EXPECT_EQ(mv(m).state, ld::msIdle);
        EXPECT_TRUE(mv(m).hidden);
        ld::stopLaser(m);  // stopping an idle mouth does nothing
        EXPECT_EQ(mv(m).state, ld::msIdle);
    }
}

TEST_F(MouthTest, TheBeamIsHarmlessUntilFullThenKillsThePlayerAndHitsOthersLightly) {
    Actor* m = openWithMouth(256);  // the player under the beam
    Actor* target = make(&TargetImpl, 250, 700);
    ld::chargeAndFire(m, 1, 100, false);
    frame();
    ASSERT_EQ(mv(m).state, ld::msFiring);
    std::vector<int> strengths;
    for (int i = 0; i < 15; ++i) {
        frame();
        strengths.push_back(mv(m).beamState);
        EXPECT_NE(p().mode, player::pmDead) << "frame " << i + 1;
    }
    // Strength 1 for 4 frames, 2 and 3 for 6 each: full on the 16th.
    const std::vector<int> want = {1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};
    EXPECT_EQ(strengths, want);
    EXPECT_TRUE(targetHits.empty());
    frame();
    EXPECT_EQ(mv(m).beamState, ld::kFullBeam);
    EXPECT_EQ(p().mode, player::pmDead);
    ASSERT_FALSE(targetHits.empty());
    EXPECT_EQ(targetHits.back(), (Hit{systems::actors::hkKills, 1}));
    (void)target;
}

TEST_F(MouthTest, StoppingFadesTheBeamThroughItsWeakerStrengthsAndHarmsNoMore) {
    Actor* m = openWithMouth();
    make(&TargetImpl, 250, 700);
    ld::chargeAndFire(m, 1, 100, true);
    frames(30);
    ASSERT_EQ(mv(m).beamState, ld::kFullBeam);
    ld::stopLaser(m);
    targetHits.clear();
    std::vector<int> seen;
    for (int i = 0; i < 14; ++i) {
        frame();
        if (seen.empty() || seen.back() != mv(m).beamState) seen.push_back(mv(m).beamState);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(targetHits.empty());
}

TEST_F(MouthTest, TheBeamShortensAtOnceAndLengthensSixteenPixelsAFrame) {
    Actor* m = openWithMouth();
    ld::chargeAndFire(m, 1, 0, true);
    frames(40);
    EXPECT_EQ(mv(m).beamLength, kToFloor);
    setCell(16, 40, 1);  // a block 208 pixels under the mouth
    frame();
    EXPECT_EQ(mv(m).beamLength, 208);
    setCell(16, 40, 0);
    std::vector<int> lengths;
    for (int i = 0; i < 3; ++i) {
        frame();
        lengths.push_back(mv(m).beamLength);
    }
    EXPECT_EQ(lengths, (std::vector<int>{224, 240, 256}));
    frames(30);
    EXPECT_EQ(mv(m).beamLength, kToFloor);
}

TEST_F(MouthTest, WarningsComeWithTheChargeAndAreCancelledWithoutTouchingTheBeam) {
    Actor* m = openWithMouth();
    ld::chargeAndFire(m, 60, 10, false);
    frame();
    EXPECT_EQ(mv(m).warningAnim, gfx::animDrillWarning);
    ld::warnDirection(m, 1);
    EXPECT_EQ(mv(m).warningAnim, gfx::animDrillWarningArrow);
    EXPECT_EQ(mv(m).warningDirection, 1);
    const ld::MouthView before = mv(m);
    ld::cancelWarnings(m);
    const ld::MouthView after = mv(m);
    EXPECT_EQ(after.warningAnim, 0);
    EXPECT_EQ(after.state, before.state);
    EXPECT_EQ(after.beamState, before.beamState);
    EXPECT_EQ(after.beamAnim, before.beamAnim);
    EXPECT_EQ(after.beamLength, before.beamLength);
}

// Sound behaviour: a column with no solid or one-way cell down to the
// world's bottom gives the longest beam (the world wraps, so an unbounded
// search would never end).
TEST_F(MouthTest, AColumnWithoutGroundGivesTheBeamDownToTheWorldsBottom) {
    map.fill(16, 60, 16, 63, 0);
    Actor* m = openWithMouth();
    EXPECT_EQ(ld::recalculateLimit(m), 1024 - 432);
    setCell(16, 50, 2);  // a one-way cell counts as ground
    EXPECT_EQ(ld::recalculateLimit(m), 50 * 16 - 432);
}

TEST_F(MouthTest, TheShaftGlowsWhileTheMouthFiresAndDimsAfter) {
    openVis_junkyard_laserdrill_sys();
    Actor* m = openWithMouth();
    ld::chargeAndFire(m, 1, 60, false);
    frames(11);
    EXPECT_EQ(glow::state.laserDrillBGPalBlend, 11 * 256);
    frames(40);
    EXPECT_EQ(glow::state.laserDrillBGPalBlend, glow::kFullGlow);
    frames(40);
    EXPECT_EQ(glow::state.laserDrillBGPalBlend, glow::kFullGlow - 31 * 256);
}

}  // namespace
}  // namespace drilltest
