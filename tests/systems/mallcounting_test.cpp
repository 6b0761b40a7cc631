// The mall's enemy counting on a few records of its own: the first visit,
// kills remembered across visits, the cleared mall, a kill during a
// dialogue, the quick finish, and what the storefront is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drune/lib/lcoro.h"
#include "game_test.h"
#include "systems/cutscene.h"
#include "scripts/echelonresidentialscripts.h"
#include "systems/cutscene.h"
#include "systems/mallcounting.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "wendle/savedata.h"

namespace {

namespace mc = systems::mallcounting;
namespace sp = systems::spawners;
using savedata::sav;
using systems::levels::SpawnInfo;

SpawnInfo entity(uint16_t kind) {
    SpawnInfo info{};
    info.kind = kind;
    return info;
}

// Three enemies of different kinds around a door and a pickup, which are not counted.
const SpawnInfo kEntities[] = {entity(3), entity(16), entity(66), entity(33), entity(93)};
constexpr int kEnemyRecords[] = {0, 2, 4};

bool gDialogueOver = false;

class MallCountingTest : public test::GameTest {
protected:
    // The level's records as the spawner builds them, then the counting.
    void visit() {
        drune::systems::closeLocalSystems();
        restartSpawner();
        openMallCountingSys();
    }
    static void restartSpawner() {
        sp::state = {};
        for (const SpawnInfo& e : kEntities) sp::createSpawner(&e, systems::spawnkinds::kindImpls[e.kind]);
    }
    // The enemy's actor died: the creature writes its respawn delay.
    static void kill(int record) { sp::spawners[record].respawnDelay = 600; }
    static std::vector<int64_t> disabled() {
        std::vector<int64_t> out;
        for (int i = 0; i < 5; ++i) out.push_back(sp::spawners[i].disabledCount);
        return out;
    }
    // The completion's script was started (the last one the cutscene ran).
    static bool completionStarted() {
        return systems::cutscene::currentScript.proc == &scripts::echelonresidentialscripts::KilledEverythingInTheMall;
    }
};

TEST_F(MallCountingTest, TheFirstVisitCountsEveryEnemyAndSetsTheirBits) {
    EXPECT_TRUE(mc::isMallEnemy(3) && mc::isMallEnemy(36) && mc::isMallEnemy(69) && mc::isMallEnemy(93));
    EXPECT_FALSE(mc::isMallEnemy(5) || mc::isMallEnemy(16) || mc::isMallEnemy(94) || mc::isMallEnemy(300));
    visit();
    EXPECT_EQ(mc::mallCountingSys->total, 3);
    EXPECT_EQ(mc::mallCountingSys->order, 150);
    EXPECT_EQ(mc::getEnemiesRemaining(), 3);
    EXPECT_EQ(sav.mallAliveMask, 0b111u);
    EXPECT_EQ(disabled(), (std::vector<int64_t>{0, 0, 0, 0, 0}));
    std::vector<int> listed;
    static std::vector<int>* out;
    out = &listed;
    mc::iterateMallSpawners([](sp::Spawner* s) { out->push_back(static_cast<int>(s - sp::spawners)); });
    EXPECT_EQ(listed, (std::vector<int>{0, 2, 4}));
}

TEST_F(MallCountingTest, KillsStayAwayOnTheNextVisitAndTheLastStartsTheCompletion) {
    visit();
    kill(2);
    drune::systems::updateSystems();
    EXPECT_EQ(mc::getEnemiesRemaining(), 2);
    EXPECT_EQ(sav.mallAliveMask, 0b101u);
    EXPECT_EQ(sp::spawners[2].disabledCount, 1);
    EXPECT_EQ(host.storefront, (std::vector<std::string>{"STA_MALLENEMIES=1"}));

    visit();  // leave and come back
    EXPECT_EQ(mc::getEnemiesRemaining(), 2);
    EXPECT_EQ(disabled(), (std::vector<int64_t>{0, 0, 1, 0, 0}));
    std::vector<int> listed;
    static std::vector<int>* out;
    out = &listed;
    mc::iterateMallSpawners([](sp::Spawner* s) { out->push_back(static_cast<int>(s - sp::spawners)); });
    EXPECT_EQ(listed, (std::vector<int>{0, 4}));  // the room map's icons

    kill(0);
    kill(4);
    host.clearLog();
    drune::systems::updateSystems();
    EXPECT_EQ(mc::getEnemiesRemaining(), 0);
    EXPECT_EQ(host.storefront, (std::vector<std::string>{"STA_MALLENEMIES=1", "STA_MALLENEMIES=2",
                                                         "ACH_MISC_CLEARMALL", "STA_MALLENEMIES=3"}));
    EXPECT_TRUE(mc::mallCountingSys->done);
    EXPECT_TRUE(sav.echelonFlags >> mc::kClearedBit & 1);
    EXPECT_TRUE(completionStarted());

    visit();  // cleared: no mall enemy ever spawns again, and nothing is counted
    EXPECT_EQ(disabled(), (std::vector<int64_t>{1, 0, 1, 0, 1}));
    EXPECT_TRUE(mc::mallCountingSys->done);
}

TEST_F(MallCountingTest, ADeathDuringADialogueCountsAtOnceButTheCompletionWaits) {
    visit();
    openCutsceneSys();
    gDialogueOver = false;
    systems::cutscene::startScript([](drune::lib::lcoro::Coro&) {
        while (!gDialogueOver) systems::cutscene::yieldSafe();
    });
    for (int r : kEnemyRecords) kill(r);
    host.clearLog();
    drune::systems::updateSystems();
    EXPECT_EQ(mc::getEnemiesRemaining(), 0);
    EXPECT_EQ(sav.mallAliveMask, 0u);
    EXPECT_FALSE(mc::mallCountingSys->done);
    EXPECT_FALSE(completionStarted());
    drune::systems::updateSystems(); // retried every frame while the script runs
    EXPECT_FALSE(completionStarted());
    gDialogueOver = true;
    drune::systems::updateSystems();  // the dialogue ends in this frame's script step
    drune::systems::updateSystems();
    EXPECT_TRUE(completionStarted());
    EXPECT_TRUE(mc::mallCountingSys->done);
}

TEST_F(MallCountingTest, TheQuickFinishClearsEverythingQuietly) {
    visit();
    kill(0);
    drune::systems::updateSystems();
    auto* live = systems::actors::createImpl(systems::spawnkinds::kindImpls[93], {0, 0}, 0);
    sp::spawners[4].actor = live;
    live->backRef = &sp::spawners[4].actor;
    host.storefront.clear();
    host.clearLog();
    mc::mallcounting_quickfinish();
    EXPECT_EQ(mc::getEnemiesRemaining(), 0);
    EXPECT_EQ(sav.mallAliveMask, 0u);
    EXPECT_TRUE(sav.echelonFlags >> mc::kClearedBit & 1);
    EXPECT_EQ(disabled(), (std::vector<int64_t>{1, 0, 1, 0, 1}));
    EXPECT_EQ(sp::spawners[4].actor, nullptr);
    EXPECT_EQ(live->impl, nullptr);  // destroyed at once
    drune::systems::updateSystems();
    EXPECT_TRUE(host.storefront.empty());
    EXPECT_FALSE(completionStarted());
}

TEST_F(MallCountingTest, QuestDoneSwitchesTheCountingOff) {
    sav.questDone[mc::kQuest >> 3] |= 1 << (mc::kQuest & 7);
    visit();
    EXPECT_TRUE(mc::mallCountingSys->done);
    EXPECT_EQ(mc::mallCountingSys->total, 0);
    EXPECT_EQ(sav.mallAliveMask, 0u);
    kill(0);
    drune::systems::updateSystems();
    EXPECT_TRUE(host.storefront.empty());
    EXPECT_EQ(disabled(), (std::vector<int64_t>{0, 0, 0, 0, 0}));  // ordinary creatures
}

// More enemies than the id list holds: the first 64 are counted, the rest
// left as ordinary creatures, with a line in the log; all 64 bits are set.
TEST_F(MallCountingTest, MoreEnemiesThanTheListHoldsAreRefusedWithALogLine) {
    static SpawnInfo many[70];
    for (SpawnInfo& e : many) e = entity(4);
    sp::state = {};
    for (const SpawnInfo& e : many) sp::createSpawner(&e, systems::spawnkinds::kindImpls[4]);
    openMallCountingSys();
    EXPECT_EQ(mc::mallCountingSys->total, 64);
    EXPECT_EQ(sav.mallAliveMask, ~uint64_t{0});
    EXPECT_TRUE(std::any_of(host.logs.begin(), host.logs.end(),
                            [](const std::string& l) { return l.find("not counted") != std::string::npos; }));
    kill(65);
    drune::systems::updateSystems();
    EXPECT_EQ(mc::getEnemiesRemaining(), 64);
}

}  // namespace
