// What the tentacle-core fights share: the arena's centre, the effect's
// pictures and where it may be drawn, a beam's block dropped thirty frames
// after it is fully open (or later when its timer is raised, or not at all
// with the pool full), the death callback run once, and the second form's
// blend left alone while the beams own it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../rides_fixture.h"
#include "actors/obsidian/obsidian.h"
#include "actors/tentacore/tentacore.h"
#include "drune/systems/camera.h"
#include "sprite_table.h"

namespace tentacoretest {
namespace {

using namespace ridetest;
namespace tc = actors::tentacore;

class TentacoreArena : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        map = worldtest::Map(128, 32);
        map.fill(0, 12, 127, 15, 1);
        open(1500);
    }
    // Frames until the beam is fully open, then until its block appears.
    static int framesToBlock(Actor* beam) {
        int n = 0;
        while (tc::beamView(beam).state == tc::tbOpening) frame(), ++n;
        int after = 0;
        while (liveOf(&actors::obsidian::BossObsidianImpl) == 0 && after < 200) frame(), ++after;
        return after;
    }
};

TEST_F(TentacoreArena, TheArenaCentreHalvesTowardZero) {
    tc::setTentacoreArenaBounds({1408, 48}, {1681, 177});
    EXPECT_EQ(tc::state.arenaCenter, (Vec2i{1544, 112}));
    EXPECT_EQ(tc::state.arenaRight, 1681);
    EXPECT_EQ(tc::state.arenaBottom, 177);
}

TEST_F(TentacoreArena, TheEffectShowsEachPictureFourFramesAndDrawsOnlyWhereItFits) {
    tc::openTentacoreFx();
    std::vector<int64_t> pictures;
    for (int i = 0; i < 52; ++i) {
        tc::updateTentacoreFx();
        pictures.push_back(tc::state.fxAnim.picture);
    }
    EXPECT_EQ(pictures[0], 1);  // the first step moves on from picture 0
    EXPECT_EQ(pictures[4], 2);
    EXPECT_EQ(pictures[3], 1);
    EXPECT_EQ(pictures[44], 0);  // after 11, picture 0 again
    struct Case {
        Vec2i at;
        bool drawn;
    };
    for (const Case c : {Case{{-64, 10}, true}, Case{{-65, 10}, false}, Case{{10, 179}, true}, Case{{10, 180}, false},
                         Case{{319, -64}, true}}) {
        frame();
        tc::drawTentacoreFxAt(c.at);
        drune::objs::oamUpdate();
        EXPECT_EQ(!test::drawnLastFrame().empty(), c.drawn) << c.at.x << "," << c.at.y;
    }
    tc::closeTentacoreFx();
    frame();
    tc::drawTentacoreFxAt({10, 10});
    drune::objs::oamUpdate();
    EXPECT_TRUE(test::drawnLastFrame().empty());
}

TEST_F(TentacoreArena, ABeamDropsItsBlockThirtyFramesAfterOpeningOrLaterWhenItsTimerIsRaised) {
    struct Case {
        int64_t timer;
        int after;
    };
    for (const Case c : {Case{65, 30}, Case{95, 60}}) {
        SCOPED_TRACE(c.timer);
        nextCase();
        Actor* beam = make(&tc::TentacoreShadeBeamImpl, 1540, 0);
        tc::setBeamTimer(beam, c.timer);
        tc::setRollDir(beam, tc::rdRight);
        EXPECT_EQ(framesToBlock(beam), c.after);
        Actor* block = nthOf(&actors::obsidian::BossObsidianImpl, 0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(left(block), 1540 - 16);
        EXPECT_EQ(actors::obsidian::bossView(block).direction, tc::rdRight);
        EXPECT_EQ(actors::obsidian::bossView(block).fallThroughHeight, tc::state.arenaTop);
    }
}

// Sound behaviour: with the pool full the beam drops nothing and goes on.
TEST_F(TentacoreArena, WithThePoolFullABeamDropsNothingAndClosesAsUsual) {
    Actor* beam = make(&tc::TentacoreShadeBeamImpl, 1540, 0);
    std::vector<Actor*> fillers;
    while (systems::actors::freeSlots() > 0) fillers.push_back(make(&tc::TentacoreShadeBeamImpl, 0, 0));
    for (Actor* f : fillers) tc::setBeamTimer(f, 1000);
    frames(15 + 30);
    EXPECT_EQ(liveOf(&actors::obsidian::BossObsidianImpl), 0);
    frames(37);  // open 65 frames after its 15 of opening
    EXPECT_EQ(tc::beamView(beam).state, tc::tbClosing);
}

// A falling boss block glows: the effect (the one 64 x 64 sprite) shows
// behind it on every other pair of frames, the tiles of the effect's
// picture; with the effect closed it shows nothing.
TEST_F(TentacoreArena, AFallingBlockGlowsWithTheEffectEveryOtherPairOfFrames) {
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened);
        nextCase();
        if (opened) tc::openTentacoreFx();
        const int64_t top = drune::systems::camera::cameraOffset.y + 20;  // on screen
        Actor* block = actors::obsidian::createBossObsidian({px(1500), px(top)});
        actors::obsidian::setFallThroughHeight(block, top + 150);
        std::vector<bool> glowing;
        for (int i = 0; i < 8; ++i) {
            frame();
            bool glow = false;
            for (const test::Sprite& s : test::drawnLastFrame())
                glow = glow || ((s.attr1 & 0xC000) == 0xC000 && s.tile == actors::prop::tileOf(tc::state.fxObj));
            glowing.push_back(glow);
        }
        EXPECT_EQ(std::count(glowing.begin(), glowing.end(), true), opened ? 4 : 0);
        if (opened) {
            EXPECT_NE(glowing[0], glowing[2]);
        }
    }
}

int deaths = 0;
void onDeath() { ++deaths; }

TEST_F(TentacoreArena, TheDeathCallbackRunsOnce) {
    deaths = 0;
    tc::state.tentacoreOnDeathCallback = onDeath;
    tc::runDeathCallback();
    tc::runDeathCallback();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(tc::state.tentacoreOnDeathCallback, nullptr);
}

}  // namespace
}  // namespace tentacoretest
