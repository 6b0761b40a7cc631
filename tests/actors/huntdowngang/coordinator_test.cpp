// The gang fight's coordinator on the lift level, driven through the
// operations its scripts call: one fighter at a time while all three live,
// the rotation and cooldown, the robots that keep a hidden member out, no
// teleport-in near the lift's target, the lift's hold and speed after a
// member falls during a ride, the phase time left on resume, no place to
// come in, a robot at each stop, the heal-up, the scripts at the stops
// (after a running script), and a coordinator without a lift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/movingplatform.h"
#include "actors/robots/maintenancebot.h"
#include "actors/robots/scanbot.h"
#include "lift_fixture.h"
#include "systems/playerinput.h"

namespace gangtest {
namespace {

namespace bar = systems::bosshealthbar;
namespace robots = actors::robots;

const std::string kMiddle = "Script HuntdownMiddle is not written yet.";
const std::string kEnd = "Script HuntdownEnd is not written yet.";

void busyFor30Frames(drune::lib::lcoro::Coro&) { systems::cutscene::wait(30); }

class Coordinator : public LiftArena {
protected:
    Actor* vuvi = nullptr;
    Actor* rarevu = nullptr;
    Actor* riveze = nullptr;

    // The fight as its start script sets it up: the coordinator, the three
    // members on the lift, assigned, and (unless asked not to) started.
    void startFight(int difficulty, bool start = true, int64_t playerX = 420) {
        openArena(difficulty, playerX);
        hg::openHuntdownGangBossCoordinator();
        vuvi = memberAt(kKinds[0], 400, kStopTop);
        rarevu = memberAt(kKinds[1], 500, kStopTop);
        riveze = memberAt(kKinds[2], 600, kStopTop);
        hg::assignActors(theLift, vuvi, rarevu, riveze);
        if (start) hg::startFight();
        host.clearLog();
    }
    static hg::Fight& c() { return hg::state.fight; }
    std::vector<Actor*> members() const { return {vuvi, rarevu, riveze}; }
    int shown() const {
        int n = 0;
        for (Actor* m : members()) n += !v(m).hidden;
        return n;
    }
    // A member falls: it takes a killing blow and its fall plays out.
    // A member falls to a killing blow (a member that is out is brought back
    // first: no hit reaches it); the freeze of the blow is waited out.
    static void kill(Actor* m) {
        if (v(m).state == hg::gsOut) hg::setState(m, hg::gsReady);
        hitWith(m, 999);
    }
    // Up to and with the first frame the systems run again after the freeze.
    static void waitOutTheFreeze() {
        until([] { return drune::systems::camera::freezeTimer <= 0; }, 30);
        frame();
    }
    static void out(Actor* m) { hg::setState(m, hg::gsOut); }
    int logged(const std::string& line) const {
        int n = 0;
        for (const std::string& l : host.logs) n += l.find(line) != std::string::npos;
        return n;
    }
};

TEST_F(Coordinator, OneMemberFightsAtATimeAndTheNextComesInAfterTheRotationAndCooldown) {
    startFight(1);
    std::vector<Actor*> order;
    std::vector<int> gaps;  // frames between one leaving and the next coming in
    Actor* fighter = nullptr;
    int since = 0, mostShown = 0;
    for (Actor* m : members())
        if (!v(m).hidden) fighter = m;
    ASSERT_NE(fighter, nullptr);
    order.push_back(fighter);
    for (int i = 0; i < 4000 && order.size() < 4; ++i) {
        frame();
        mostShown = std::max(mostShown, shown());
        ++since;
        if (fighter && v(fighter).hidden) {
            fighter = nullptr;
            since = 0;
        }
        if (!fighter) {
            for (Actor* m : members())
                if (!v(m).hidden) fighter = m;
            if (fighter) {
                order.push_back(fighter);
                gaps.push_back(since);
            }
        }
    }
    EXPECT_EQ(mostShown, 1);
    ASSERT_GE(order.size(), 4u);
    // The cycle VuviRevur, Riveze, Rarevu, from the one picked at the start.
    for (size_t i = 1; i < order.size(); ++i) {
        Actor* prev = order[i - 1];
        Actor* expected = prev == vuvi ? riveze : prev == riveze ? rarevu : vuvi;
        EXPECT_EQ(order[i], expected) << i;
    }
    for (int g : gaps) EXPECT_GE(g, 100);
    EXPECT_EQ(counters().currentAliveCount, 3);
}

TEST_F(Coordinator, WithTwoAliveAndRobotsAboutAHiddenMemberStaysOut) {
    for (bool robot : {true, false}) {
        SCOPED_TRACE(robot ? "a robot on the lift" : "no robot");
        nextCase();
        startFight(1);
        setCounters().combatCooldownTimer = 0;
        kill(rarevu);
        waitOutTheFreeze();
        out(rarevu);
        hg::setState(vuvi, hg::gsReady);
        out(riveze);
        if (robot) make(&robots::ScanBotImpl, 560, kStopTop - 16, 4);
        frame();  // the counts
        EXPECT_EQ(hg::teleportInNextMember(), !robot);
        EXPECT_EQ(v(riveze).state, robot ? hg::gsOut : hg::gsReady);
    }
}

TEST_F(Coordinator, NobodyComesInWhileTheLiftIsNearItsTarget) {
    // Pixels of the lift's top from its target: near from 10 above to 50 below.
    const int64_t offsets[] = {-11, -10, 0, 50, 51, 200};
    for (int64_t off : offsets) {
        SCOPED_TRACE(off);
        nextCase();
        startFight(1);
        for (Actor* m : members()) out(m);
        lift::moveToTarget(theLift, px(kStopTop - 640));
        theLift->body.y = px(kStopTop - 640 + off);
        setCounters().combatCooldownTimer = 0;
        frame();
        const bool near = off >= -10 && off <= 50;
        EXPECT_EQ(shown(), near ? 0 : 1);
        EXPECT_EQ(counters().combatCooldownTimer, near ? 0 : 100);
    }
}

TEST_F(Coordinator, AMemberFallingDuringARideHoldsTheLiftThenItClimbsFaster) {
    struct Case {
        const char* name;
        int difficulty;
        uint8_t lastStopAlive;
        int kills;
        int held;            // frames it stands after the frame it stopped: the hold less one
        int32_t rideSpeed;   // while it climbs on
        int32_t stopSpeed;   // once it has stopped
    };
    const Case cases[] = {
        {"the first to fall", 1, 3, 1, 59, 512, 256},
        {"one left after a stop with two", 1, 2, 2, 49, 384, 384},
        {"one left, easiest", 0, 2, 2, 49, 512, 256},
        {"none left", 1, 1, 3, 39, 512, 256},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        nextCase();
        startFight(k.difficulty);
        hg::setPhase(2);
        until([&] { return lift::runOf(theLift).startDelay == 0 && lift::runOf(theLift).velY != 0; }, 60);
        frames(20);
        setCounters().lastStopAliveCount = k.lastStopAlive;
        std::vector<Actor*> fall = {vuvi, rarevu, riveze};
        for (int i = 0; i < k.kills; ++i) kill(fall[i]);
        waitOutTheFreeze();
        EXPECT_FALSE(lift::isMoving(theLift));  // stopped on the first frame after the blow's freeze
        const int held = until([&] { return lift::isMoving(theLift); }, 200);
        EXPECT_EQ(held, k.held);
        EXPECT_EQ(lift::runOf(theLift).maxSpeed, k.rideSpeed);
        until([&] { return !lift::isMoving(theLift); }, 1200);
        frame();
        EXPECT_EQ(lift::runOf(theLift).maxSpeed, k.stopSpeed);
    }
}

TEST_F(Coordinator, ResumingLeavesMorePhaseTimeWhileRobotsAreStillToCome) {
    for (int16_t scanBots : {1, 0}) {
        SCOPED_TRACE(scanBots);
        nextCase();
        startFight(1);
        hg::pauseFight();
        EXPECT_TRUE(actors::movingplatform::stopMovingPlatforms);
        EXPECT_EQ(shown(), 0);
        c().scanBotsToSpawn = scanBots;
        c().maintenanceBotsToSpawn = 0;
        hg::resumeFight();
        EXPECT_FALSE(actors::movingplatform::stopMovingPlatforms);
        EXPECT_EQ(c().phaseTimer, scanBots ? 180 : 50);
        EXPECT_EQ(counters().combatCooldownTimer, scanBots ? 100 : 60);
        EXPECT_EQ(lift::runOf(theLift).maxSpeed, 256);
    }
}

TEST_F(Coordinator, AMemberComesInOnlyWhereTwoColumnsBesideEachOtherAreFree) {
    struct Case {
        const char* name;
        bool comb;         // every other column over the lift blocked
        bool fromRight;
        int64_t column;    // -1: no place
    };
    // The player at 420 px: the search runs from column 22 to 36.
    const Case cases[] = {
        {"open, from the left", false, false, 22},
        {"open, from the right", false, true, 35},
        {"no two free side by side", true, false, -1},
        {"no two free, from the right", true, true, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        nextCase();
        const int64_t row = (kStopTop - 44) / 16;
        if (k.comb)
            for (int64_t col = 22; col <= 41; col += 2) map.fill(col, row + 1, col, row + 1, 1);
        startFight(1);
        const Vec2f place = hg::findGoodSpawnPoint(k.fromRight);
        if (k.column < 0) {
            EXPECT_EQ(place, hg::kNoSafePlace);
            // Nobody comes in, and the cooldown does not start again.
            for (Actor* m : members()) out(m);
            lift::moveToTarget(theLift, px(kStopTop - 640));
            setCounters().combatCooldownTimer = 0;
            frame();
            EXPECT_EQ(shown(), 0);
            EXPECT_EQ(counters().combatCooldownTimer, 0);
        } else {
            EXPECT_EQ(place, (Vec2f{px(k.column * 16), px(row * 16)}));
        }
    }
}

TEST_F(Coordinator, EachStopBringsItsRobot) {
    for (int phase = 0; phase < hg::kPhases; ++phase) {
        SCOPED_TRACE(phase);
        nextCase();
        startFight(1);
        for (Actor* m : members()) out(m);
        const hg::PhaseRow& row = hg::Phases[phase];
        theLift->body.y = row.liftTarget;
        hg::setPhase(phase);
        until([&] { return !lift::isMoving(theLift); }, 60);
        frames(62);
        EXPECT_EQ(liveOf(&robots::ScanBotImpl), row.scanBots);
        EXPECT_EQ(liveOf(&robots::MaintenanceBotImpl), row.maintenanceBots);
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &robots::MaintenanceBotImpl) {
                EXPECT_TRUE(robots::maintenancebot::huntdownMode(a));
            }
        // Once the robot is in, the stop ends within 30 frames.
        const int64_t stopPhase = c().phase;
        const int left = until([&] { return c().phase != stopPhase; }, 400);
        EXPECT_LE(left, 31);
    }
}

TEST_F(Coordinator, ResumingHealsTheSurvivorsBySixAStepThreeToFiveSteps) {
    for (int difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        nextCase();
        startFight(difficulty);
        kill(riveze);
        waitOutTheFreeze();
        until([&] { return v(riveze).state == hg::gsOut; }, 200);
        hg::setHealth(vuvi, 30);
        hg::setHealth(rarevu, 60);
        hg::pauseFight();
        hg::resumeFight();
        // Two bars now, Vuvirevur's first.
        EXPECT_EQ(counters().vuviRevurBarIndex, 0);
        EXPECT_EQ(counters().rarevuBarIndex, 1);
        EXPECT_EQ(counters().rivezeBarIndex, hg::kNoBar);
        frames(30 + 10 * 5 + 2);
        const int steps = 3 + difficulty;
        const int16_t max = hg::huntdownActorMaxHealth();
        EXPECT_EQ(v(vuvi).health, std::min<int>(30 + 6 * steps, max));
        EXPECT_EQ(v(rarevu).health, std::min<int>(60 + 6 * steps, max));
        EXPECT_EQ(v(riveze).health, 0);
        EXPECT_EQ(bar::state.bossHealthbarSys->bars[0].value, (v(vuvi).health + 5) / 6);
    }
}

// The scripts start at a stop, only when no other script runs.
TEST_F(Coordinator, TheMiddleAndEndScriptsStartAtAStopAfterARunningScript) {
    struct Case {
        const char* name;
        int kills;
    };
    // Both scripts take the input at once and keep it while their lines wait.
    auto scriptsLock = [] { return systems::playerinput::inputLock > 0; };
    const Case cases[] = {{"the first falls", 1}, {"the last falls", 3}};
    for (const Case& k : cases) {
        for (bool busy : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (busy ? ", a script running" : ""));
            nextCase();
            startFight(1);
            until([&] { return !lift::isMoving(theLift); }, 60);
            setCounters().lastStopAliveCount = k.kills == 3 ? 1 : 3;
            std::vector<Actor*> fall = {vuvi, rarevu, riveze};
            if (busy) systems::cutscene::startScript(busyFor30Frames);
            for (int i = 0; i < k.kills; ++i) kill(fall[i]);
            waitOutTheFreeze();
            frames(3);
            EXPECT_EQ(scriptsLock(), !busy);
            frames(40);
            EXPECT_TRUE(scriptsLock());
            EXPECT_EQ(logged(k.kills == 3 ? kEnd : kMiddle), 0) << "written, not a stand-in";
        }
    }
}

// Without a lift the fight rides nowhere and the player is left alone.
TEST_F(Coordinator, WithoutALiftNothingRidesAndThePlayerIsNotClamped) {
    startFight(1, false, 300);
    hg::assignActors(nullptr, vuvi, rarevu, riveze);
    hg::setPlayerClamping(true);
    hg::startFight();
    standPlayer(300, kStopTop);
    frames(120);
    EXPECT_LT(playerCentreX(), 352);
    EXPECT_EQ(hg::findGoodSpawnPoint(false), hg::kNoSafePlace);
    EXPECT_TRUE(hg::huntdownFightStarted());
    // With the lift the clamp holds the player on it.
    hg::assignActors(theLift, vuvi, rarevu, riveze);
    frame();
    EXPECT_GE(player::state.body.x, px(352));
}

TEST_F(Coordinator, StartShowsThreeFullBarsAndPuppetModeAndEndStopTheFight) {
    for (int difficulty : {0, 2}) {
        SCOPED_TRACE(difficulty);
        nextCase();
        startFight(difficulty);
        const int64_t length = difficulty == 0 ? 11 : 16;
        ASSERT_EQ(bar::state.bossHealthbarSys->barCount, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bar::state.bossHealthbarSys->bars[i].maximum, length);
            EXPECT_EQ(bar::state.bossHealthbarSys->bars[i].value, length);
        }
        EXPECT_EQ(shown(), 1);
        EXPECT_TRUE(hg::huntdownFightStarted());
        hg::puppetMode();
        EXPECT_FALSE(hg::huntdownFightStarted());
        for (Actor* m : members()) EXPECT_EQ(v(m).state, hg::gsPuppet);
        hg::endFight();
        EXPECT_TRUE(actors::movingplatform::stopMovingPlatforms);
    }
}

}  // namespace
}  // namespace gangtest
