// The totem puzzle's system: quarter turns at three updates a frame, the
// sets' six-bit codes, the auxiliary counters, the single turn sound of a
// frame and the completion script that runs once a visit.
#include "systems/totummy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "drune/systems.h"
#include "savedata.h"
#include "scripts/totummyscripts.h"
#include "systems/cutscene.h"
#include "systems/leveldata.h"

namespace {

namespace t = systems::totummy;
namespace tt = scripts::totummyscripts;
using sfxtest::AudioTest;

constexpr int kLevel = 39;
constexpr uint16_t kComponentKind = 97;

// Fixture that puts a level of its own into slot 39 and opens only the totem system on it. A test
// describes components, opens, then turns them through the system's functions and steps frames
// with update().
class Totem : public AudioTest {
protected:
    std::vector<systems::levels::SpawnInfo> entities;
    systems::levels::LevelData level{};
    const systems::levels::LevelData* saved = nullptr;

    void SetUp() override {
        AudioTest::SetUp();
        saved = systems::levels::levelList[kLevel];
    }
    void TearDown() override {
        // The slot would otherwise keep pointing at this fixture's level member after the fixture
        // is gone.
        systems::levels::levelList[kLevel] = saved;
        AudioTest::TearDown();
    }
    // A component entity: set, component and starting quarter turn.
    void component(uint32_t set, uint32_t c, uint32_t state) {
        systems::levels::SpawnInfo e{};
        e.kind = kComponentKind;
        // The component number sits at bit 10, the set at bit 12 and the state at bit 14. Set 1,
        // component 2, state 1 gives 2048 + 4096 + 16384 = 22528.
        e.spawnParam = c << 10 | set << 12 | state << 14;
        entities.push_back(e);
    }
    // The system reads the entities while it opens, so component() calls belong before this one.
    void open() {
        level.spawns = entities.data();
        level.spawnCount = static_cast<int64_t>(entities.size());
        systems::levels::levelList[kLevel] = &level;
        openTotummySys(kLevel);
    }
    static void update(int n = 1) {
        for (int i = 0; i < n; ++i) drune::systems::updateSystems();
    }
    // How often that completion script was found started (counted since the
    // test began); a running one is ended when it is counted.
    int completions(drune::lib::lcoro::CoroProc script) {
        namespace cs = systems::cutscene;
        // Only a script in progress at the moment of the call is seen, so a test has to ask before
        // the script could have finished by itself.
        if (cs::scriptInProgress() && cs::currentScript.proc == script) {
            ++started[script];
            // The empty script takes the counted one's place, so a second call does not count the
            // same run again.
            cs::startScript([](drune::lib::lcoro::Coro&) {});
        }
        return started[script];
    }
    // Totals per script, which keep growing through a test until it clears them.
    std::map<drune::lib::lcoro::CoroProc, int> started;
    int turnSounds() {
        const auto fx = audio.takeEffects();
        return static_cast<int>(std::count(fx.begin(), fx.end(), t::kTurnSound));
    }
};

TEST_F(Totem, OpeningReadsTheComponentsAndMakesTheCodes) {
    component(0, 0, 1);
    component(0, 1, 2);
    component(0, 2, 3);
    component(1, 2, 1);
    open();
    // Each component takes two bits of its set's code, component 0 lowest: 48 + 8 + 1 = 57.
    EXPECT_EQ(t::getTotummyCode(0), 3 * 16 + 2 * 4 + 1);
    // Set 1 has only component 2, in state 1; the two components without an entity count as 0.
    EXPECT_EQ(t::getTotummyCode(1), 16);
    EXPECT_EQ(t::getTotummyAnimFrame(0, 2), 12);  // at rest: state x 4
    for (int c = 0; c < t::kCounters; ++c) EXPECT_TRUE(t::getTotummyAuxRefresh(c));
}

// Each row: a turn, the delay, and the frames the component shows after
// each update until it rests, then its bump for the updates after.
struct TurnCase {
    const char* name;
    bool right;
    // The starting quarter turn, 0 to 3; the frame shown at rest is four times this.
    uint32_t from;
    int64_t delay;
    std::vector<int64_t> frames;  // after updates 1, 2, ...
};

TEST_F(Totem, QuarterTurnsStepEveryThreeUpdatesAfterTheDelay) {
    // A quarter turn is four frame steps, on updates 1, 4, 7 and 10. Left from state 0 goes from
    // frame 0 back to 15 and rests on 12, which is state 3. A delay of 4 moves the first step to
    // update 4 and the last to update 13.
    const TurnCase cases[] = {
        {"left from 0 runs backwards", false, 0, 0, {15, 15, 15, 14, 14, 14, 13, 13, 13, 12}},
        {"right from 3 wraps to 0", true, 3, 0, {13, 13, 13, 14, 14, 14, 15, 15, 15, 0}},
        {"a delay of 4 waits 3 updates", true, 1, 4, {4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a restart, the turn and bump of the case before would carry over into this one.
        restartModules();
        entities.clear();
        component(0, 0, c.from);
        open();
        if (c.right)
            t::totummyTurnRight(0, 0, c.delay);
        else
            t::totummyTurnLeft(0, 0, c.delay);
        const int64_t dir = c.right ? 1 : -1;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            update();
            EXPECT_EQ(t::getTotummyAnimFrame(0, 0), c.frames[i]) << "after update " << i + 1;
        }
        // Resting: bumped the turn's way for three updates, then still.
        for (int i = 0; i < 3; ++i) {
            update();
            EXPECT_EQ(t::getTotummyBump(0, 0), dir);
        }
        update();
        EXPECT_EQ(t::getTotummyBump(0, 0), 0);
    }
}

TEST_F(Totem, TurnsChangeTheCodeAtOnceAndTheSolvedFlagOnlyAtRest) {
    component(0, 0, 0);
    component(0, 1, 0);
    component(0, 2, 0);
    open();
    t::setPuzzleSolution(true, false, 0b011001, 0);  // 1, 2, 1
    t::totummyTurnRight(0, 0, 0);
    t::totummyTurnLeft(0, 1, 0);
    t::totummyTurnLeft(0, 1, 0);
    t::totummyTurnRight(0, 2, 0);
    // No update has run yet, so the code already holds the final states: two left turns take
    // component 1 from 0 through 3 to 2, and the code is 25.
    EXPECT_EQ(t::getTotummyCode(0), 1 * 16 + 2 * 4 + 1);
    // Component 0 took its fourth and last step on update 10, while component 1 is only halfway
    // through its eight.
    update(11);
    EXPECT_FALSE(t::checkTotummyComponentSolved(0, 1));  // two quarter turns take 24 updates
    EXPECT_TRUE(t::checkTotummyComponentSolved(0, 0));
    update(12);
    EXPECT_TRUE(t::checkTotummyComponentSolved(0, 1));
}

TEST_F(Totem, OneTurnSoundAFrame) {
    component(0, 0, 0);
    open();
    // Drops whatever opening the system may have played, so that only the turns are counted.
    audio.takeEffects();
    t::totummyTurnRight(0, 0, 0);
    t::totummyTurnRight(0, 1, 0);
    EXPECT_EQ(turnSounds(), 1);
    update();
    // Two limits are in play: the totem system's one sound a frame, which the update above ends,
    // and the audio side's repeat guard, which needs these extra frames.
    for (int i = 0; i < 3; ++i) endFrame();  // past the effects' repeat guard
    t::totummyTurnLeft(0, 2, 0);
    EXPECT_EQ(turnSounds(), 1);
}

TEST_F(Totem, AuxCountersWrapBothWays) {
    open();
    // The maximum is itself a valid state, so 3 gives four states, 0 to 3, and a step up from 3
    // lands on 0.
    t::setTotummyAuxMaxState(0, 3);
    std::vector<int64_t> seen;
    for (int i = 0; i < 5; ++i) {
        t::totummyAuxControl(0, 1);
        seen.push_back(t::getTotummyAuxState(0));
    }
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3, 0, 1}));
    t::totummyAuxControl(0, -1);
    t::totummyAuxControl(0, -1);
    EXPECT_EQ(t::getTotummyAuxState(0), 3);
    t::totummyAuxControl(0, -1);
    EXPECT_EQ(t::getTotummyAuxState(0), 2);
    // The flag is already set when the system opens, so it has to be cleared before the next step
    // can be seen to set it.
    t::setTotummyAuxRefresh(0, false);
    t::totummyAuxControl(0, 1);
    EXPECT_TRUE(t::getTotummyAuxRefresh(0));
}

TEST_F(Totem, CompletionRunsOnceAVisitAndNotWhenSolvedBefore) {
    struct Case {
        const char* name;
        int64_t puzzle;
        bool solvedBefore;
        bool setB;
        uint32_t codeB;  // set B's component 0 state
        int scripts;
        drune::lib::lcoro::CoroProc script;
    } cases[] = {
        {"already at the solution", 1, false, false, 0, 1, tt::TotummyPuzzle1Complete},
        {"set B ignored while inactive", 2, false, false, 3, 1, tt::TotummyPuzzle2Complete},
        {"set B off its solution holds it back", 5, false, true, 3, 0, tt::TotummyPuzzleMP1Complete},
        {"solved on an earlier visit", 4, true, false, 0, 0, tt::TotummyPuzzleHardComplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        host.clearLog();
        entities.clear();
        component(0, 0, 2);
        component(1, 0, c.codeB);
        // Puzzle n is bit n of the saved flags. It has to be set after the restart and before the
        // puzzle number is given.
        if (c.solvedBefore) savedata::sav.totummyFlags |= 1u << c.puzzle;
        open();
        // Set A's solution is state 2 of component 0, where every case starts it. Set B's is 0, so
        // a codeB of 3 is off its solution and matters only when setB is true.
        t::setPuzzleSolution(true, c.setB, 2, 0);
        t::setTotummyPuzzleNumber(c.puzzle);
        update(5);
        started.clear();
        // One look can only find 0 or 1 runs; that the script does not start again is left to the
        // last test.
        EXPECT_EQ(completions(c.script), c.scripts);
    }
}

TEST_F(Totem, APuzzleSolvedBeforeRestsOnItsSolution) {
    component(0, 0, 0);
    component(0, 1, 3);
    open();
    t::setPuzzleSolution(true, true, 0b100111, 0b000001);
    savedata::sav.totummyFlags |= 1u << 3;
    // Giving the number moves the components to the solution, so the solution and the saved flag
    // must both be in place first.
    t::setTotummyPuzzleNumber(3);
    // 0b100111 is states 3, 1 and 2 for components 0, 1 and 2. Component 2 has no entity, yet the
    // code includes its state.
    EXPECT_EQ(t::getTotummyCode(0), 0b100111);
    EXPECT_EQ(t::getTotummyCode(1), 0b000001);
    // State 1 rests on frame 4, and it shows at once: no update has run, so nothing was animated.
    EXPECT_EQ(t::getTotummyAnimFrame(0, 1), 4);
    EXPECT_TRUE(t::checkTotummyComponentSolved(1, 0));
}

TEST_F(Totem, TurningTheLastComponentStartsTheScriptOnce) {
    component(0, 0, 3);
    open();
    t::setPuzzleSolution(true, false, 0, 0);
    t::setTotummyPuzzleNumber(1);
    update();
    EXPECT_EQ(completions(tt::TotummyPuzzle1Complete), 0);
    t::totummyTurnRight(0, 0, 0);
    // One update is enough although the turn needs ten to come to rest, so completion goes by the
    // code, which changed at once from 3 to 0.
    update();
    EXPECT_EQ(completions(tt::TotummyPuzzle1Complete), 1);
    // Left then right takes the state from 0 to 3 and back, so the puzzle is solved a second time
    // without a second script.
    t::totummyTurnLeft(0, 0, 0);
    t::totummyTurnRight(0, 0, 0);
    update(20);
    EXPECT_EQ(completions(tt::TotummyPuzzle1Complete), 1);
    EXPECT_TRUE(t::checkPuzzleSolved());
    t::state.totummySys->procs->close(t::state.totummySys);
    EXPECT_TRUE(t::checkPuzzleSolved());  // no system: nothing holds a door shut
}

}  // namespace
