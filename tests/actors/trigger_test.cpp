#include "actors/trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prop_fixture.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace proptest {
namespace {

namespace trig = actors::trigger;
namespace cs = systems::cutscene;
namespace mp = systems::multiplayer;
using drune::lib::lcoro::Coro;

constexpr uint16_t kKind = 40;
constexpr int64_t kX = 200, kY = 150;  // a 32 x 32 trigger centred here: x 184..215, y 134..165
constexpr uint32_t kDuringScripts = 1u << 28;

int gFired = 0;
int64_t gPlayerId = -1;
void fired() {
    ++gFired;
    gPlayerId = trig::triggerPlayerId;
}
// A script of 6 frames.
void shortScript(Coro&) {
    for (int i = 0; i < 6; ++i) cs::yieldSafe();
}
// A procedure whose script runs 10 frames.
void startsAScript() {
    ++gFired;
    cs::startScript([](Coro&) {
        for (int i = 0; i < 10; ++i) cs::yieldSafe();
    });
}

class TriggerTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        gFired = 0;
        gPlayerId = -1;
    }
    Actor* trigger(uint32_t extra = 0, levels::EntityProc p = proc(fired), bool twoPlayers = false) {
        add(kKind, kX, kY, 32 | 32u << 16 | extra, p);
        open(40, twoPlayers);
        return actorOf(0);
    }
    // The single player's body with its left edge at pixel x (sub-pixel sx) and its top at y.
    static void put(int64_t x, int64_t y = kY - 10, int32_t sub = 0) {
        player::state.body.x = px(x) + sub;
        player::state.body.y = px(y);
    }
    // Runs the frames of a path: the player's left edge each frame; what fired when.
    std::vector<int> walk(const std::vector<int64_t>& xs, int64_t y = kY - 10) {
        std::vector<int> out;
        for (int64_t x : xs) {
            put(x, y);
            player::state.vel = {};
            frame();
            put(x, y);
            out.push_back(gFired);
        }
        return out;
    }
};

// Entering fires in the first frame of overlap, staying does not fire again,
// leaving and entering again does; the edges are exclusive to the sub-pixel.
TEST_F(TriggerTest, FiresOncePerEntryOnTheFirstFrameOfOverlap) {
    Actor* t = trigger();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->body, (drune::types::Body{px(184), px(134), 32, 32}));
    EXPECT_EQ(t->flags, systems::actors::afNotObstacle);
    // The player is 14 wide: x 170 touches the left edge, 171 overlaps by one.
    EXPECT_EQ(walk({100, 170, 171, 180, 200, 215, 216, 240, 200}), (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(gPlayerId, 0);

    struct Edge {
        int64_t x;
        int32_t sub;
        bool inside;
    };
    for (const Edge e : {Edge{170, 0, false}, Edge{170, 1, true}, Edge{216, 0, false}, Edge{215, 255, true}}) {
        SCOPED_TRACE(testing::Message() << e.x << " + " << e.sub << "/256");
        put(40);
        frame();
        const int before = gFired;
        put(e.x, kY - 10, e.sub);
        frame();
        EXPECT_EQ(gFired - before, e.inside ? 1 : 0);
    }
}

// Two players walking in together fire it once, with player 0's id; it is
// latched until both have left.
TEST_F(TriggerTest, TwoPlayersTogetherFireItOnceWithPlayerZerosId) {
    Actor* t = trigger(0, proc(fired), true);
    tp::rec(0).id = 7;
    tp::rec(1).id = 9;
    // Relative to the trigger: the level may have made it on another repeat of the map.
    auto at = [t](int p, int64_t dx) { tp::rec(p).body = {t->body.x + px(dx), t->body.y + px(6), 14, 27}; };
    at(0, -140);
    at(1, -120);
    frame();
    at(0, 6);
    at(1, 11);
    frames(3);
    EXPECT_EQ(gFired, 1);
    EXPECT_EQ(gPlayerId, 7);
    at(0, -140);
    frames(2);
    EXPECT_EQ(gFired, 1) << "player 1 is still inside";
    at(1, -120);
    frame();
    at(1, 11);
    frame();
    EXPECT_EQ(gFired, 2);
    EXPECT_EQ(gPlayerId, 9);
}

// While a script runs the trigger waits (and keeps its latch), unless bit 28
// lets it fire during scripts. A player still inside when the script ends
// sets it off then.
TEST_F(TriggerTest, ScriptsBlockItUnlessItMayFireDuringThem) {
    struct Case {
        uint32_t extra;
        int duringScript;  // fired while the script runs
    };
    for (const Case c : {Case{0, 0}, Case{kDuringScripts, 1}}) {
        SCOPED_TRACE(c.extra ? "bit 28" : "plain");
        restartModules();
        entities.clear();
        replaced.clear();
        gFired = 0;
        trigger(c.extra);
        cs::startScript(shortScript);
        walk({100, 200, 200, 200});
        EXPECT_EQ(gFired, c.duringScript);
        EXPECT_TRUE(cs::scriptInProgress());
        walk({200, 200, 200, 200});
        EXPECT_FALSE(cs::scriptInProgress());
        EXPECT_EQ(gFired, 1) << "once the script is over, or already during it";
    }
}

// A procedure that starts a script is not set off again by its own script
// while the player stays inside, nor after it ends.
TEST_F(TriggerTest, ItsOwnScriptDoesNotSetItOffAgain) {
    trigger(0, proc(startsAScript));
    std::vector<int64_t> inside(30, 200);
    walk(inside);
    EXPECT_EQ(gFired, 1);
    EXPECT_FALSE(cs::scriptInProgress());
    walk({100, 200});
    EXPECT_EQ(gFired, 2);
}

// A script starter as its procedure, as the level data gives it; a trigger
// without a procedure calls nothing and says so once.
TEST_F(TriggerTest, AStarterRunsItsScriptAndATriggerWithoutAProcedureSaysSoOnce) {
    trigger(0, proc(starters::runEnterPassageVertical));
    walk({100, 200});
    EXPECT_TRUE(cs::scriptInProgress());

    restartModules();
    entities.clear();
    replaced.clear();
    trigger(0, nullptr);
    walk({100, 200, 100, 200, 100, 200});
    EXPECT_EQ(trig::triggerPlayerId, 0);
    int lines = 0;
    for (const std::string& l : host.logs)
        if (l.find("has no procedure") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace proptest
