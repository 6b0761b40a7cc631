// The core boss's two beams: the face's laser round, its kill and its
// cancel, the face's tiles near the screen; the drill hull's timeline on
// switch group 3 and the fight's cancel.
#include <gtest/gtest.h>

#include <vector>

#include "actors/biggie/lasers.h"
#include "biggie_fixture.h"
#include "korri/graphics/gfxnames.h"
#include "systems/world.h"

namespace biggietest {
namespace {

namespace gfx = korri::graphics;

class LasersTest : public BiggieTest {
protected:
    // The level and a face whose beam runs along row y (its top at y - 36).
    Actor* openWithFace(int64_t playerX, int64_t beamTop) {
        open(playerX);
        Actor* face = make(&bg::BiggieFaceImpl, 32, beamTop - 36 + 32);
        EXPECT_NE(bg::state.biggieSys, nullptr);  // the face opened the fight
        return face;
    }
    // The beam's strength on each of n frames.
    static std::vector<int> beamFrames(Actor* face, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            frame();
            out.push_back(bg::faceView(face).beamState);
        }
        return out;
    }
};

TEST_F(LasersTest, WithFireOnTheLaserChargesBurnsRestsAndStartsAgainEvery150Frames) {
    Actor* face = openWithFace(64, 600);  // the beam far below the player
    EXPECT_EQ(barValue(), bg::kFullHealth);
    bg::biggieStartFire();
    const std::vector<int> beam = beamFrames(face, 330);
    // Strength by frame: 20 warning, 4 + 6 + 6 warm-ups, 38 full, 6 + 6 + 4 down, 60 rest.
    std::vector<int> want;
    for (int lap = 0; lap < 3; ++lap) {
        // The first warning starts on the frame fire is seen, the later ones
        // on the frame after the rest ends.
        const std::pair<int, int> round[] = {{0, lap ? 20 : 19}, {1, 4}, {2, 6}, {3, 6}, {4, 38},
                                             {3, 6},  {2, 6},           {1, 4}, {0, 60}};
        for (auto [s, n] : round) want.insert(want.end(), static_cast<size_t>(n), s);
    }
    want.resize(beam.size());
    EXPECT_EQ(beam, want);
    EXPECT_EQ(beam[35], 4);  // full strength 36 frames after fire
    EXPECT_EQ(beam[35 + 150], 4);
}

TEST_F(LasersTest, TheFullBeamKillsAPlayerInItsPathAndTheFaceGlowsWhileItBurns) {
    Actor* face = openWithFace(200, 192 - 16);  // the beam over the floor, through the player
    bg::biggieStartFire();
    frames(35);
    EXPECT_NE(p().mode, player::pmDead);
    EXPECT_EQ(bg::faceView(face).faceAnim, gfx::animBiggieFaceFiring);
    EXPECT_GT(sys().laserGlow, 0);
    frame();
    EXPECT_EQ(bg::faceView(face).beamState, 4);
    EXPECT_EQ(p().mode, player::pmDead);
}

TEST_F(LasersTest, ClearingFireDropsTheFullBeamAtOnceThenAStrengthPerDuration) {
    Actor* face = openWithFace(64, 600);
    bg::biggieStartFire();
    frames(40);
    ASSERT_EQ(bg::faceView(face).beamState, 4);
    bg::biggieStopFire();
    const std::vector<int> beam = beamFrames(face, 18);
    const std::vector<int> want = {3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0};
    EXPECT_EQ(beam, want);
    EXPECT_EQ(bg::faceView(face).laserState, bg::lsOff);
}

TEST_F(LasersTest, TheCancelPutsTheLaserOutForGoodAndHurtsTheFace) {
    Actor* face = openWithFace(64, 600);
    bg::biggieStartFire();
    frames(40);
    bg::forceCancelLaserDrill();
    frame();
    EXPECT_EQ(bg::faceView(face).laserState, bg::lsOff);
    EXPECT_EQ(bg::faceView(face).beamState, 3);
    frames(20);
    EXPECT_EQ(bg::faceView(face).beamState, 0);
    bg::biggieStartFire();
    frame();
    EXPECT_FALSE(bg::state.globalBiggieFlags & bg::bfFire);  // cleared every frame
    EXPECT_EQ(bg::faceView(face).laserState, bg::lsOff);
    EXPECT_EQ(bg::faceView(face).faceAnim, gfx::animBiggieFaceHurt);
}

TEST_F(LasersTest, TheFaceHoldsItsTilesOnlyNearTheScreen) {
    open(64);
    Actor* near = make(&bg::BiggieFaceImpl, 200, 100);
    Actor* far = make(&bg::BiggieFaceImpl, 1600, 100);
    frame();
    EXPECT_TRUE(bg::faceView(near).tilesHeld);
    EXPECT_FALSE(bg::faceView(far).tilesHeld);
}

// ---- the drill hull

class HullTest : public BiggieTest {
protected:
    Actor* hull = nullptr;
    void SetUp() override {
        BiggieTest::SetUp();
        openArena(64);
        hull = make(&bg::LaserDrillSimpleHullImpl, 400, 100);
    }
    // Frames until the hull's switch timer shows the change was seen.
    int untilSeen(int16_t timer) {
        for (int i = 0; i < 5; ++i) {
            frame();
            if (bg::hullView(hull).switchTimer == timer) return i;
        }
        ADD_FAILURE() << "the hull never saw the switch";
        return 0;
    }
};

TEST_F(HullTest, SwitchGroup3OnLengthensTheBeamDrillsAndGivesTheCoreDrillContact) {
    EXPECT_EQ(bg::hullView(hull).hullState, bg::hsReady);
    systems::world::setSwitch(3, true);
    untilSeen(52);  // frame 0
    // The hull's own updates since it saw the switch (the drill's strike
    // holds the game a few frames): its timer counts them.
    int longer = -1, drilling = -1, contact = -1, strong = -1;
    for (int i = 0; i < 120; ++i) {
        frame();
        const bg::HullView v = bg::hullView(hull);
        const int f = 52 - v.switchTimer;
        if (longer < 0 && v.beamLength == 256) longer = f;
        if (drilling < 0 && v.hullState == bg::hsDrilling) drilling = f;
        if (contact < 0 && sys().drillContact) contact = f;
        if (strong < 0 && sys().drilling) strong = f;
    }
    EXPECT_EQ(longer, 37);
    EXPECT_EQ(drilling, 52);
    EXPECT_EQ(contact, 68);
    EXPECT_EQ(strong, 61);  // the beam's third strength, 4 + 6 frames on (counted from frame 52)
    EXPECT_EQ(bg::hullView(hull).hullAnim, gfx::animDrillHullDrilling);
}

TEST_F(HullTest, SwitchedOffWhileDrillingTheHullIsReadyOnTheFourthFrameAndShortOnTheTenth) {
    systems::world::setSwitch(3, true);
    frames(80);
    ASSERT_EQ(bg::hullView(hull).hullState, bg::hsDrilling);
    systems::world::setSwitch(3, false);
    untilSeen(10);  // frame 0
    for (int f = 1; f <= 10; ++f) {
        frame();
        SCOPED_TRACE(f);
        const bg::HullView v = bg::hullView(hull);
        EXPECT_EQ(v.hullState, f >= 4 ? bg::hsReady : bg::hsDrilling);
        EXPECT_EQ(v.beamLength, f >= 10 ? 192 : 256);
    }
    EXPECT_LT(bg::hullView(hull).beamState, 3);
    EXPECT_FALSE(sys().drilling);
}

TEST_F(HullTest, AfterTheCancelTheSwitchDoesNothingAndTheHullGoesOut) {
    bg::forceCancelLaserDrill();
    frame();
    EXPECT_EQ(bg::hullView(hull).hullState, bg::hsIdle);
    systems::world::setSwitch(3, true);
    frames(100);
    EXPECT_EQ(bg::hullView(hull).hullState, bg::hsIdle);
    EXPECT_FALSE(sys().drillContact);
    EXPECT_TRUE(hull->flags & systems::actors::afNoDraw);
}

}  // namespace
}  // namespace biggietest
