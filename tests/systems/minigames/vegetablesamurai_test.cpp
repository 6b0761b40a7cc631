// The slicing game on the fake host with its actors: the volleys' timing,
// the vegetables' flight and bounces, cuts and falls, the hit-stop, and the
// end that waits for the last vegetable.
#include <gtest/gtest.h>

#include <vector>

#include "actors/minigames/vegetablesamuraiactors.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "game_test.h"
#include "minigames/general/minigame_timer.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/minigames/vegetablesamurai.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

namespace vs = systems::minigames::vegetablesamurai;
namespace veg = actors::minigames::vegetablesamuraiactors;
namespace camera = drune::systems::camera;
using systems::actors::Actor;

class VegetableSamurai : public test::GameTest {
protected:
    // The cannons are actors, so the actor system is opened before the game that holds them. The
    // assertion stops a test here, before sys() would dereference a null pointer.
    void SetUp() override {
        GameTest::SetUp();
        openActorSys();
        openDebrisSys();
        openVegetableSamuraiSystem();
        ASSERT_NE(vs::vegetableSamuraiSys, nullptr);
    }
    static vs::VegetableSamuraiSys& sys() { return *vs::vegetableSamuraiSys; }
    // A whole frame, drawing included. Tests that check the state right after one update call
    // updateSystems alone instead.
    static void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    // A destroyed actor loses its impl, so comparing with VegetableImpl leaves it out. A later
    // frame may destroy an actor in the list, so callers fetch it afresh rather than keep it.
    static std::vector<Actor*> vegetables() {
        std::vector<Actor*> out;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &veg::VegetableImpl) out.push_back(a);
        return out;
    }
    // The position is given in pixels and scaled by 256 to the body's fixed point, while the
    // velocity is stored as given: 100 becomes 25600, but a vx of -1024 stays -1024.
    static Actor* vegetableAt(int32_t x, int32_t y, int32_t vx = 0, int32_t vy = 0) {
        Actor* a = systems::actors::createImpl(&veg::VegetableImpl, {x * 256, y * 256}, 0);
        veg::vegetableOf(a).velocity = {vx, vy};
        return a;
    }
};

TEST_F(VegetableSamurai, IdleUntilStartedThenVolleysEveryTwoSecondsForAMinute) {
    EXPECT_FALSE(sys().running);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(vegetables().empty());
    for (Actor* c : sys().cannons) EXPECT_EQ(veg::cannonOf(c).state, veg::csIdle);

    vs::vegetableSamurai_start();
    EXPECT_TRUE(sys().running);
    EXPECT_EQ(sys().timer.counter, 3600);
    EXPECT_EQ(systems::player::state.camCenterDisplacement.y, -7680);
    std::vector<int> volleys;
    int frames = 0;
    // The end depends on when the last vegetable lands, so the loop runs until the game stops
    // itself; the cap of 6000 frames keeps a game that never ends from hanging the test.
    for (; frames < 6000 && sys().running; ++frames) {
        frame();
        // The delay equals the full interval just in the frame that reloads it, which marks the
        // frame of a volley. The frame has already run while the counter has not moved on, hence
        // frames + 1.
        if (sys().volleyDelay == vs::kVolleyInterval) {
            volleys.push_back(frames + 1);
            for (Actor* c : sys().cannons) {
                EXPECT_EQ(veg::cannonOf(c).state, veg::csLoading);
                EXPECT_GE(veg::cannonOf(c).delay, 30);
                EXPECT_LE(veg::cannonOf(c).delay, 60);
            }
        }
    }
    ASSERT_EQ(volleys.size(), 30u);
    // The first volley comes at frame 30 and the thirtieth at 30 + 120 * 29 = 3510. The next would
    // fall at 3630, after the 3600 frames of the clock.
    for (size_t k = 0; k < volleys.size(); ++k) EXPECT_EQ(volleys[k], 30 + 120 * static_cast<int>(k));
    EXPECT_FALSE(sys().running);
    EXPECT_GT(frames, 3600);  // the last volley's vegetables landed after the clock ran out
    EXPECT_EQ(systems::player::state.camCenterDisplacement.y, 0);
}

TEST_F(VegetableSamurai, ACannonFiresAVegetableUpwardWhenItsFiringEnds) {
    Actor* c = sys().cannons[2];
    veg::fire(c, 3);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(veg::cannonOf(c).state, veg::csFiring);
    // The vegetable appears when the firing state ends, so the loop stops at the first one, with
    // the cannon already idle again. Negative y is upward, which is why the speed is checked to be
    // below -1700.
    for (int i = 0; i < 40 && vegetables().empty(); ++i) frame();
    ASSERT_EQ(vegetables().size(), 1u);
    const Actor* v = vegetables()[0];
    EXPECT_EQ(veg::cannonOf(c).state, veg::csIdle);
    EXPECT_EQ(v->body.w, 10);
    EXPECT_LT(veg::vegetableOf(const_cast<Actor*>(v)).velocity.y, -1700);
    EXPECT_LE(veg::vegetableOf(const_cast<Actor*>(v)).variant, 3);
}

TEST_F(VegetableSamurai, VegetablesFallAndBounceBetweenTheWalls) {
    struct Case {
        int32_t x, vx;
        int32_t wall;
        bool movesRight;
    };
    // Both start close enough to reach the wall in a single frame: the body is put exactly on the
    // wall and the sideways speed turns round, while gravity adds its 51 as usual.
    for (const Case& c : {Case{50, -1024, veg::kLeftWall, true}, Case{340, 1024, veg::kRightWall, false}}) {
        SCOPED_TRACE(c.x);
        Actor* a = vegetableAt(c.x, 100, c.vx, 0);
        frame();
        EXPECT_EQ(a->body.x, c.wall);
        EXPECT_EQ(veg::vegetableOf(a).velocity.x > 0, c.movesRight);
        EXPECT_EQ(veg::vegetableOf(a).velocity.y, 51);
        systems::actors::destroyActor(a);
    }
    // Each frame adds 51: 700 becomes 751, and the next sum of 802 is cut down to 768.
    Actor* a = vegetableAt(150, 100, 0, 700);
    frame();
    EXPECT_EQ(veg::vegetableOf(a).velocity.y, 751);
    frame();
    EXPECT_EQ(veg::vegetableOf(a).velocity.y, 768);  // the fall is capped
}

TEST_F(VegetableSamurai, CutsScoreAndPauseOnceFallsSplash) {
    vs::vegetableSamurai_start();
    // Three cut in one frame, one of them at the very frame it would fall out.
    Actor* cut[3] = {vegetableAt(100, 200), vegetableAt(160, 200), vegetableAt(200, 470)};
    Actor* fallen = vegetableAt(250, 470);
    // Setting the flag by hand stands for the slash. The vegetables at 200 and 250 share the
    // height of 470, so the flag alone decides that one scores and the other is lost.
    for (Actor* a : cut) veg::vegetableOf(a).hit = true;
    const int16_t pausesBefore = drune::systems::nextPauseVal;
    camera::freezeTimer = 0;
    drune::systems::updateSystems();
    EXPECT_EQ(sys().score, 3);
    // Three cuts in the same update ask for one pause between them, not three.
    EXPECT_EQ(drune::systems::nextPauseVal, pausesBefore + 1);
    EXPECT_GE(camera::freezeTimer, 2);
    EXPECT_EQ(camera::shakeAmount, 512);
    for (Actor* a : cut) EXPECT_EQ(a->impl, nullptr);
    EXPECT_EQ(fallen->impl, nullptr);
    EXPECT_STREQ(sys().scoreText, "3");
}

TEST_F(VegetableSamurai, TheGameWaitsForTheLastVegetable) {
    vs::vegetableSamurai_start();
    EXPECT_TRUE(systems::world::state.switchNext & 1);
    minigames::general::minigame_timer::setTimerCounter(&sys().timer, 1);
    // The update below takes the clock from 1 to its end. A delay of 500 outlasts the 200 frames
    // waited for afterwards, so no volley can add vegetables and the one placed here alone keeps
    // the game running.
    sys().volleyDelay = 500;
    Actor* a = vegetableAt(150, 100);
    drune::systems::updateSystems();
    EXPECT_TRUE(minigames::general::minigame_timer::isFinished(&sys().timer));
    EXPECT_TRUE(sys().running);
    for (int i = 0; i < 200 && sys().running; ++i) drune::systems::updateSystems();
    EXPECT_FALSE(sys().running);
    EXPECT_EQ(a->impl, nullptr);
    EXPECT_FALSE(systems::world::state.switchNext & 1);
    // No volley once the clock has run out.
    for (Actor* c : sys().cannons) EXPECT_EQ(veg::cannonOf(c).state, veg::csIdle);
}

}  // namespace
