// Fire: where a fire joins the shared cycle when it is made, fires burning
// in step, one crackle a frame at the nearest fire's volume, the hurt and
// the push it gives, and a burning time of 0.
#include "actors/temple/fire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "../prop_fixture.h"
#include "drune/audio.h"
#include "korri/graphics/gfxnames.h"

namespace proptest {
namespace {

namespace fire = actors::fire;
namespace gfx = korri::graphics;

constexpr uint16_t kFireKind = 72;
// Times in units of 6 frames.
constexpr uint32_t param(uint32_t burn, uint32_t out, uint32_t phase = 0) { return burn << 10 | out << 16 | phase << 22; }
constexpr int64_t kFireY = kFloorY - 32;

class Fires : public PropTest {
protected:
    Actor* openFire(int64_t x, uint32_t p, int64_t playerX = 40) {
        add(kFireKind, x, kFireY, p);
        open(playerX);
        return actorOf(static_cast<int>(entities.size()) - 1);
    }
};

TEST_F(Fires, AFireJoinsTheCycleWhereTheWorldsTimerHasIt) {
    // burn 60, out 30, phase 12: the cycle is 30 + 22 + 60 + 12 = 124 frames.
    struct Case {
        int64_t timer;
        uint8_t state;
        int64_t left;
        uint16_t anim;
        int64_t entry;
    } cases[] = {
        {12, fire::fsOut, 30, 0, 0},
        {12 + 29, fire::fsOut, 1, 0, 0},
        {12 + 30, fire::fsIgniting, 22, gfx::animFireIgniting, 0},
        {12 + 35, fire::fsIgniting, 17, gfx::animFireIgniting, 2},
        {12 + 52 + 11, fire::fsBurning, 49, gfx::animFireBurning, 0},  // 11 frames in: entry 5 wraps to 0
        {12 + 112 + 5, fire::fsDying, 7, gfx::animFireDying, 2},
        {5, fire::fsDying, 7, gfx::animFireDying, 2},  // the timer behind the phase: the same place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        restartModules();
        entities.clear();
        world::state.globalTimer = c.timer;
        Actor* a = openFire(200, param(10, 5, 2));
        ASSERT_NE(a, nullptr);
        const fire::Flame f = fire::flameOf(a);
        EXPECT_EQ(f.state, c.state);
        EXPECT_EQ(f.timer, c.left);
        EXPECT_EQ(f.anim, c.anim);
        EXPECT_EQ(f.entry, c.entry);
    }
}

TEST_F(Fires, FiresWithEqualSettingsBurnInStepWithOneCrackle) {
    add(kFireKind, 150, kFireY, param(4, 4));
    add(kFireKind, 230, kFireY, param(4, 4));
    add(kFireKind, 120, kFireY, param(4, 4));
    open(40);
    int crackles = 0;
    for (int i = 0; i < 150; ++i) {
        frame();
        drune::audio::updateAudio();  // the effects' repeat guard counts down
        EXPECT_EQ(fire::flameOf(actorOf(0)).state, fire::flameOf(actorOf(1)).state);
        EXPECT_EQ(fire::flameOf(actorOf(0)).state, fire::flameOf(actorOf(2)).state);
        const auto fx = effects();
        const int n = static_cast<int>(std::count(fx.begin(), fx.end(), fire::kCrackle));
        EXPECT_LE(n, 1);
        crackles += n;
    }
    EXPECT_EQ(crackles, 2);  // burning begins at frames 46 and 128 of the 82-frame cycle
}

TEST_F(Fires, TheCrackleTakesTheNearestFiresVolumeAndFarFiresAreSilent) {
    // The camera's centre at (160, 90); the fires' centres 70 px lower.
    struct Case {
        std::vector<int32_t> xs;
        int32_t volume;  // 286 - (across + down), within 30..286, less 30
    } cases[] = {{{200, 480}, 286 - 110 - 30}, {{330, 200}, 286 - 110 - 30}, {{330}, 286 - 240 - 30}, {{480}, 0}, {{346}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xs[0]);
        restartModules();
        entities.clear();
        open(40);
        std::vector<Actor*> fires;
        for (int32_t x : c.xs)
            fires.push_back(systems::actors::createImpl(&fire::FireImpl, {x * 256, static_cast<int32_t>(kFireY * 256)}, param(4, 4)));
        drune::systems::camera::cameraOffset = {0, 0};
        while (fire::flameOf(fires[0]).state != fire::fsBurning)
            for (Actor* f : fires) fire::FireImpl.update(f);
        ASSERT_TRUE(fire::state.fireSfxSys);
        EXPECT_EQ(fire::state.fireSfxSys->volume, c.volume);
        audio->take();
        fire::state.fireSfxSys->procs->update(fire::state.fireSfxSys);
        const auto fx = effects();
        EXPECT_EQ(std::count(fx.begin(), fx.end(), fire::kCrackle), c.volume > 0 ? 1 : 0);
        EXPECT_EQ(fire::state.fireSfxSys->volume, 0);
    }
}

TEST_F(Fires, ABurningFireHurtsAndPushesThePlayerAway) {
    struct Case {
        const char* name;
        int64_t offset;  // player centre - fire centre, pixels
        int32_t push;
    } cases[] = {{"left of the centre", -6, -512}, {"right of it", 6, 512}, {"exactly on it", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        entities.clear();
        world::state.globalTimer = 0;
        Actor* f = openFire(200, param(20, 1));
        frames(3);  // the player lands
        for (int i = 0; i < 400 && fire::flameOf(f).state != fire::fsBurning; ++i) frame();
        player::state.invulnTimer = 0;
        player::state.hasShield = true;
        placePlayer(200 + c.offset);
        player::state.knockbackVel = {};
        fire::FireImpl.update(f);
        EXPECT_EQ(player::state.knockbackVel.x, c.push);
        EXPECT_EQ(player::state.knockbackVel.y, -768);
        EXPECT_GT(player::state.shieldRegenTimer, 0);  // the shield broke
    }
}

TEST_F(Fires, ABurningTimeOfZeroBurnsForOneFrame) {
    world::state.globalTimer = 0;
    Actor* f = openFire(200, param(0, 2));
    int burning = 0;
    for (int i = 0; i < 60; ++i) {
        fire::FireImpl.update(f);
        burning += fire::flameOf(f).state == fire::fsBurning;
    }
    EXPECT_EQ(burning, 1);  // the cycle is 12 + 22 + 0 + 12 = 46 frames
}

}  // namespace
}  // namespace proptest
