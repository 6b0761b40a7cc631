// The bear duo's fight run through its script's operations in the arena:
// the phase times and platform returns by difficulty, the missile waves and
// the finale's missile, a bear beaten too early recovering, the bar going
// down by one per beaten bear, the skip to the finale, the level's guard and
// the end script started once, after any running script has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/homingmissile.h"
#include "actors/mech/fallingplatform.h"
#include "arena_fixture.h"
#include "savedata.h"
#include "scripts/rumblyjunglescripts.h"
#include "systems/cutscene.h"

namespace bearstest {
namespace {

namespace fp = actors::fallingplatform;
namespace hm = actors::homingmissile;
namespace bar = systems::bosshealthbar;
using Coordinator = DuoArena;

// The fight's end script is the one on the script coroutine.
bool endScriptRunning() {
    const auto& s = systems::cutscene::currentScript;
    return s.state != drune::lib::lcoro::csEnded && s.proc == &scripts::rumblyjunglescripts::RumblyCaveBattleOver;
}

// The phase times of the table, by phase and difficulty.
constexpr int64_t kTimes[6][3] = {{0, 0, 0}, {300, 480, 600}, {600, 720, 765},
                                  {480, 780, 960}, {600, 720, 765}, {480, 780, 960}};
constexpr int64_t kIntervals[3] = {175, 150, 130};

class Fight : public Coordinator {
protected:
    Actor* a = nullptr;
    Actor* b = nullptr;

    // The fight opened with the player out of harm's way (up on the arrival
    // ledge, unable to die), on a difficulty.
    void start(int difficulty, int64_t playerX = 400, int64_t playerFeet = 720) {
        savedata::opts.difficulty = static_cast<uint8_t>(difficulty);
        openArena(playerX, playerFeet);
        player::state.invincibilityLock = 1;
        openFight(a, b);
        host.clearLog();
    }
    static Actor* platform(int i) { return fight().platforms[i].get(); }
    static bool away(int i) { return fp::viewOf(platform(i)).state == fp::fsInactive; }
    // A platform lands on a bear.
    static void crush(Actor* bear) {
        const systems::actors::HitInfo info{.kind = systems::actors::hkShot, .source = platform(3)};
        bear->impl->hit(bear, &info);
    }
    // Frames until the phase changes (at most `limit`).
    static int untilPhaseChanges(int limit = 2000) {
        const uint8_t phase = fight().phase;
        int n = 0;
        while (fight().phase == phase && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    // Beats a bear once the phase's platforms are back, then waits for its recovery.
    static void beat(Actor* bear) {
        while (fight().phaseTime > 0) frame();
        crush(bear);
        for (int i = 0; i < 200 && ob::view(bear).state != ob::bsRecover; ++i) frame();
    }
    // The missiles made by each of `n` frames: their left edges and delays.
    struct Shot {
        int frame;
        int32_t x;
        int64_t delay;
    };
    static std::vector<Shot> missilesOver(int n) {
        std::vector<Shot> out;
        std::vector<Actor*> known;
        for (int i = 1; i <= n; ++i) {
            frame();
            for (Actor* m = systems::actors::firstActor(); m; m = systems::actors::nextActor(m)) {
                if (m->impl != &hm::HomingMissileImpl) continue;
                if (std::find(known.begin(), known.end(), m) != known.end()) continue;
                known.push_back(m);
                out.push_back({i, static_cast<int32_t>(m->body.x >> 8), hm::view(m).delay});
            }
            // Missiles that burst leave their slots to new ones.
            std::erase_if(known, [](Actor* m) { return m->impl != &hm::HomingMissileImpl; });
        }
        std::sort(out.begin(), out.end(), [](const Shot& l, const Shot& r) { return l.frame != r.frame ? l.frame < r.frame : l.x < r.x; });
        return out;
    }
    // Frames played, counting how often the end script was started in them
    // (once when it runs already).
    int endScriptStartsOver(int n) {
        bool was = endScriptRunning();
        int starts = was ? 1 : 0;
        for (int i = 0; i < n; ++i) {
            frame();
            const bool now = endScriptRunning();
            starts += now && !was;
            was = now;
        }
        return starts;
    }
};

TEST_F(Fight, EachPhaseTakesItsTimeByDifficultyAndTheGuardFollowsThePhase) {
    for (const int d : {0, 1, 2, 9}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << d);
        nextCase();
        start(d);
        const int col = std::min(d, 2);
        EXPECT_EQ(fight().health, 20);
        EXPECT_TRUE(ob::state.ostrovanBossFightActive);
        EXPECT_FALSE(ob::inBearsFight());
        for (uint8_t phase = 1; phase <= 5; ++phase) {
            ob::setOstrovanPhase(phase);
            EXPECT_EQ(fight().phaseTime, kTimes[phase][col]) << "phase " << int{phase};
            EXPECT_TRUE(ob::inBearsFight());
            if (phase == 2 || phase == 4) {
                EXPECT_EQ(fight().missileTimer, kIntervals[col]);
            }
        }
        ob::skipToOstrovanFinale();
        EXPECT_EQ(fight().phase, 5);
        EXPECT_EQ(fight().phaseTime, 60);
        ob::setOstrovanPhase(0);
        EXPECT_FALSE(ob::inBearsFight());
        // The missile phases run out on their own.
        ob::setOstrovanPhase(2);
        EXPECT_EQ(untilPhaseChanges(), kTimes[2][col]);
        EXPECT_EQ(fight().phase, 3);
        ob::setOstrovanPhase(4);
        EXPECT_EQ(untilPhaseChanges(), kTimes[4][col]);
        EXPECT_EQ(fight().phase, 5);
        ob::ostrovanBossCoordinator_close(ob::state.ostrovanBossCoordinator);
        EXPECT_FALSE(ob::inBearsFight());
        EXPECT_FALSE(ob::state.ostrovanBossFightActive);
    }
}

// The platforms stay away until the phase's last 30 frames and come back
// in pairs, the outer pair first, the middle one as the time runs out.
TEST_F(Fight, ThePlatformsComeBackInPairsInThePhasesLastThirtyFrames) {
    for (const int d : {0, 1, 2}) {
        for (const uint8_t phase : {1, 3, 5}) {
            SCOPED_TRACE(testing::Message() << "difficulty " << d << ", phase " << int{phase});
            nextCase();
            start(d);
            ob::setOstrovanPhase(phase);
            const int64_t t = fight().phaseTime;
            int back[ob::kPlatforms] = {};
            for (int i = 1; i <= t + 1; ++i) {
                frame();
                for (int k = 0; k < ob::kPlatforms; ++k)
                    if (!back[k] && !away(k)) back[k] = i;
            }
            const int64_t expected[ob::kPlatforms] = {t - 30, t - 20, t - 10, t, t - 10, t - 20, t - 30};
            for (int k = 0; k < ob::kPlatforms; ++k) EXPECT_EQ(back[k], expected[k]) << "platform " << k;
        }
    }
    // After a skip the finale's platforms come back within its 60 frames.
    nextCase();
    start(2);
    ob::skipToOstrovanFinale();
    for (int i = 0; i < 60; ++i) frame();
    for (int k = 0; k < ob::kPlatforms; ++k) EXPECT_FALSE(away(k)) << "platform " << k;
}

TEST_F(Fight, TheFirstMissileWaveFiresAtThePlayerThenAnywhere) {
    for (const int d : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << d);
        nextCase();
        start(d, 300, 912);
        ob::setOstrovanPhase(2);
        const auto shots = missilesOver(static_cast<int>(2 * kIntervals[d]));
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(shots[0].frame, kIntervals[d]);
        EXPECT_EQ(shots[1].frame, 2 * kIntervals[d]);
        EXPECT_NEAR(shots[0].x, 300, 4);  // the player's centre
        EXPECT_GE(shots[1].x, 96 - 4);
        EXPECT_LE(shots[1].x, 336 + 4);
        EXPECT_EQ(ob::view(a).state, ob::bsHidden);
        EXPECT_EQ(ob::view(b).state, ob::bsHidden);
    }
}

// The second wave: on the easiest setting single missiles, left half and
// right half by turns; above it pairs, the second of each pair 20 frames
// later, left and right by turns.
TEST_F(Fight, TheSecondMissileWaveFiresSinglesOnEasyAndPairsAbove) {
    for (const int d : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << d);
        nextCase();
        start(d, 300, 912);
        ob::setOstrovanPhase(4);
        const auto shots = missilesOver(static_cast<int>(2 * kIntervals[d]));
        const auto leftHalf = [](const Shot& s) { return s.x >= 96 - 4 && s.x <= 216 + 4; };
        const auto rightHalf = [](const Shot& s) { return s.x >= 216 - 4 && s.x <= 336 + 4; };
        if (d == 0) {
            ASSERT_EQ(shots.size(), 2u);
            EXPECT_TRUE(leftHalf(shots[0]));
            EXPECT_TRUE(rightHalf(shots[1]));
            EXPECT_EQ(shots[0].delay, 0);
            EXPECT_EQ(shots[1].delay, 0);
            continue;
        }
        ASSERT_EQ(shots.size(), 4u);
        for (int w = 0; w < 2; ++w) {
            const Shot& l = shots[2 * w];
            const Shot& r = shots[2 * w + 1];
            EXPECT_EQ(l.frame, (w + 1) * kIntervals[d]);
            EXPECT_EQ(r.frame, l.frame);
            EXPECT_TRUE(leftHalf(l));
            EXPECT_TRUE(rightHalf(r));
            // The delayed one of the pair: the right first, then the left.
            EXPECT_EQ(w == 0 ? l.delay : r.delay, 0);
            EXPECT_GT(w == 0 ? r.delay : l.delay, 10);
        }
    }
}

// The finale's missile: none on the easiest setting; above it one at a time,
// only while the player is low in the arena, the next one a while after the
// last has burst.
TEST_F(Fight, TheFinalesMissileComesOnlyOnHarderSettingsAndWhileThePlayerIsLow) {
    const struct {
        int difficulty;
        int64_t feet;  // the player's
        size_t missiles;
    } cases[] = {{0, 960, 0}, {1, 960, 1}, {2, 960, 1}, {2, 720, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", feet at " << c.feet);
        nextCase();
        start(c.difficulty, c.feet == 960 ? 88 : 400, c.feet);
        ob::setOstrovanPhase(5);
        const auto first = missilesOver(130);
        ASSERT_EQ(first.size(), c.missiles);
        if (!c.missiles) {
            EXPECT_TRUE(missilesOver(400).empty());
            continue;
        }
        EXPECT_EQ(first[0].frame, 121);
        EXPECT_NEAR(first[0].x, ob::ptOstrovanMissileSpawnL.x, 4);  // the go signal has turned the toggle
        // While it flies the timer counts down from 180 (not below 29); once
        // it has burst, the next comes when what is left has run out.
        Actor* m = nthOf(&hm::HomingMissileImpl, 0);
        ASSERT_NE(m, nullptr);
        frames(10);
        EXPECT_EQ(fight().missileTimer, 180 - (130 - 121) - 10);
        hm::explode(m);
        const auto next = missilesOver(200);
        ASSERT_FALSE(next.empty());
        EXPECT_EQ(next[0].frame, 180 - (130 - 121) - 10 + 1);
    }
}

TEST_F(Fight, ABearBeatenBeforeThePlatformsAreBackRecoversAndTheFightGoesOn) {
    start(1);
    ob::setOstrovanPhase(1);
    frames(100);
    crush(b);
    for (int i = 0; i < 100 && ob::view(b).state != ob::bsIdle; ++i) frame();
    EXPECT_EQ(fight().phase, 1);
    EXPECT_EQ(fight().health, 20);
    for (int k = 0; k < ob::kPlatforms; ++k) EXPECT_TRUE(away(k));
    // Once the time has run out, the same blow beats it.
    while (fight().phaseTime > 0) frame();
    crush(b);
    while (ob::view(b).state != ob::bsDazed) frame();
    frame();
    EXPECT_EQ(fight().health, 19);
    EXPECT_EQ(bar::state.bossHealthbarSys->bars[0].value, 19);
    for (int k = 0; k < ob::kPlatforms; ++k) {
        const uint8_t s = fp::viewOf(platform(k)).state;
        EXPECT_TRUE(s == fp::fsFalling || s == fp::fsInactive) << "platform " << k;
    }
    // The phase ends with its recovery.
    while (ob::view(b).state != ob::bsRecover) frame();
    EXPECT_EQ(untilPhaseChanges(), 60);
    EXPECT_EQ(fight().phase, 2);
}

// The whole fight through its phases: the bar goes 20, 19, 18, 17; the end
// script starts once, when the last bear falls, and the bears go passive.
TEST_F(Fight, AWholeFightTakesTheBarDownThreeUnitsAndStartsTheEndScriptOnce) {
    start(2);
    ob::setOstrovanPhase(1);
    std::vector<int64_t> bars = {bar::state.bossHealthbarSys->bars[0].value};
    beat(b);
    bars.push_back(fight().health);
    EXPECT_EQ(untilPhaseChanges(), 60);
    EXPECT_EQ(fight().phase, 2);
    untilPhaseChanges();
    EXPECT_EQ(fight().phase, 3);
    EXPECT_EQ(ob::view(a).pattern, ob::ptShooter);
    EXPECT_EQ(ob::view(b).pattern, ob::ptGrenadier);
    beat(a);
    bars.push_back(fight().health);
    untilPhaseChanges();
    EXPECT_EQ(fight().phase, 4);
    untilPhaseChanges();
    EXPECT_EQ(fight().phase, 5);
    EXPECT_FALSE(ob::view(a).facingRight);
    EXPECT_TRUE(ob::view(b).facingRight);
    EXPECT_FALSE(endScriptRunning());
    while (fight().phaseTime > 0) frame();
    crush(a);
    for (int i = 0; i < 40 && fight().phase == 5; ++i) frame();
    bars.push_back(bar::state.bossHealthbarSys->bars[0].value);
    EXPECT_EQ(bars, (std::vector<int64_t>{20, 19, 18, 17}));
    EXPECT_EQ(fight().phase, 0);
    EXPECT_EQ(ob::view(a).pattern, ob::ptPassive);
    EXPECT_EQ(endScriptStartsOver(300), 1);
}

void busyFor60Frames(drune::lib::lcoro::Coro&) { systems::cutscene::wait(60); }

// Won while another script runs, the end script waits for it to end and is
// then started in the next update, once.
TEST_F(Fight, TheEndScriptWaitsForARunningScriptToEnd) {
    start(1);
    ob::skipToOstrovanFinale();
    while (fight().phaseTime > 0) frame();
    systems::cutscene::startScript(busyFor60Frames);
    crush(b);
    int won = -1, busyEnded = -1, endScript = -1;
    for (int i = 1; i <= 200 && endScript < 0; ++i) {
        frame();
        if (won < 0 && fight().phase == 0) won = i;
        if (busyEnded < 0 && !systems::cutscene::scriptInProgress()) busyEnded = i;
        if (endScript < 0 && endScriptRunning()) endScript = i;
    }
    EXPECT_GT(won, 0);
    EXPECT_LT(won, busyEnded);
    EXPECT_EQ(endScript, busyEnded + 1);
    EXPECT_EQ(endScriptStartsOver(200), 1);
}

TEST_F(Fight, TheCameraLooksHalfwayBetweenThePlayerAndTheBears) {
    start(1, 400, 720);
    frame();
    const Vec2i pc = {static_cast<int32_t>((player::state.body.x >> 8) + player::state.body.w / 2),
                      static_cast<int32_t>((player::state.body.y >> 8) + player::state.body.h / 2)};
    const int32_t mx = ((a->body.x >> 8) + (b->body.x >> 8)) / 2 + ob::kBodyWidth / 2;
    const int32_t my = ((a->body.y >> 8) + (b->body.y >> 8)) / 2 + ob::kBodyHeight / 2;
    const Vec2i focus = drune::systems::camera::customFocus;
    EXPECT_NEAR(focus.x >> 8, (pc.x + mx) / 2, 1);
    EXPECT_NEAR(focus.y >> 8, (pc.y + my) / 2, 1);
}

}  // namespace
}  // namespace bearstest
