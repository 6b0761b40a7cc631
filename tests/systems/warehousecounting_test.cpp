// The warehouse's creature counting on records of its own: a new save, kills
// remembered across visits, the last kill during a dialogue, the count from
// the save alone, the cleared warehouse, the escape, an empty mask while
// locked in, and more creatures than the mask holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drune/lib/lcoro.h"
#include "game_test.h"
#include "systems/cutscene.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "systems/warehousecounting.h"
#include "wendle/savedata.h"

namespace {

namespace wc = systems::warehousecounting;
namespace sp = systems::spawners;
using savedata::sav;
using systems::levels::SpawnInfo;

SpawnInfo entity(uint16_t kind) {
    SpawnInfo info{};
    info.kind = kind;
    return info;
}

// The warehouse's 19 creatures (ensis, yaomos, bawas and their alphas) with
// a door, a pickup and a toot among them, which are not counted.
constexpr int kRecords = 22;
bool isOther(int i) { return i == 1 || i == 10 || i == 21; }
const SpawnInfo* entities() {
    static SpawnInfo list[kRecords];
    constexpr uint16_t kinds[6] = {3, 4, 6, 7, 8, 9};
    int k = 0;
    for (int i = 0; i < kRecords; ++i) list[i] = entity(isOther(i) ? (i == 1 ? 16 : i == 10 ? 33 : 5) : kinds[k++ % 6]);
    return list;
}
std::vector<int> creatureRecords() {
    std::vector<int> out;
    for (int i = 0; i < kRecords; ++i)
        if (!isOther(i)) out.push_back(i);
    return out;
}

bool gDialogueOver = false;

class WarehouseCountingTest : public test::GameTest {
protected:
    // The level's records as the spawner builds them, then the counting.
    void visit() {
        drune::systems::closeLocalSystems();
        sp::state = {};
        const SpawnInfo* list = entities();
        for (int i = 0; i < kRecords; ++i) sp::createSpawner(&list[i], systems::spawnkinds::kindImpls[list[i].kind]);
        openWarehouseCountingSys();
    }
    // The creature died: it writes its respawn delay.
    static void kill(int record) { sp::spawners[record].respawnDelay = 600; }
    static std::vector<int> listed() {
        static std::vector<int>* out;
        std::vector<int> got;
        out = &got;
        iterateWarehouseSpawners([](sp::Spawner* s) { out->push_back(static_cast<int>(s - sp::spawners)); });
        return got;
    }
    // The clearing script started and still running: the counter's record
    // of having started it (the script clears it when it ends).
    int clearingStarts() const { return wc::inCompletedScript ? 1 : 0; }
    static void setQuest(int q) { sav.questDone[q >> 3] = static_cast<uint8_t>(sav.questDone[q >> 3] | 1 << (q & 7)); }
};

TEST_F(WarehouseCountingTest, ANewSaveStartsWithAllNineteenAlive) {
    EXPECT_EQ(sav.warehouseAliveMask, 0u);
    visit();
    ASSERT_NE(wc::warehouseCountingSys, nullptr);
    EXPECT_EQ(wc::warehouseCountingSys->order, 150);
    EXPECT_EQ(wc::warehouseCountingSys->tracked, 19);
    EXPECT_EQ(wc::getEnemiesKilled(), 0);
    EXPECT_EQ(wc::getEnemiesRemaining(), 19);
    EXPECT_EQ(sav.warehouseAliveMask, 0x7FFFFu);
    EXPECT_EQ(listed(), creatureRecords());
    for (int i = 0; i < kRecords; ++i) EXPECT_EQ(sp::spawners[i].disabledCount, 0);
}

TEST_F(WarehouseCountingTest, AKillSurvivesLeavingAndReentering) {
    visit();
    kill(3);  // the third creature
    drune::systems::updateSystems();
    EXPECT_EQ(wc::getEnemiesKilled(), 1);
    EXPECT_EQ(wc::getEnemiesRemaining(), 18);
    EXPECT_EQ(sav.warehouseAliveMask, 0x7FFFFu & ~(1u << 2));
    EXPECT_EQ(sp::spawners[3].disabledCount, 1);
    drune::systems::updateSystems();
    EXPECT_EQ(wc::getEnemiesKilled(), 1);  // counted once

    visit();
    EXPECT_EQ(wc::getEnemiesKilled(), 1);
    EXPECT_EQ(sp::spawners[3].disabledCount, 1);  // it does not spawn again
    std::vector<int> alive = creatureRecords();
    alive.erase(std::find(alive.begin(), alive.end(), 3));
    EXPECT_EQ(listed(), alive);  // the room map's marks
    EXPECT_EQ(wc::getEnemiesKilledSafe(), 1);
}

TEST_F(WarehouseCountingTest, TheLastKillDuringADialogueStartsTheClearingAfterIt) {
    visit();
    openCutsceneSys();
    gDialogueOver = false;
    systems::cutscene::startScript([](drune::lib::lcoro::Coro&) {
        while (!gDialogueOver) systems::cutscene::yieldSafe();
    });
    for (int r : creatureRecords()) kill(r);
    host.clearLog();
    drune::systems::updateSystems();
    EXPECT_EQ(wc::getEnemiesRemaining(), 0);
    EXPECT_EQ(sav.warehouseAliveMask, 0u);
    EXPECT_FALSE(wc::warehouseCountingSys->done);
    drune::systems::updateSystems();
    EXPECT_EQ(clearingStarts(), 0);
    gDialogueOver = true;
    drune::systems::updateSystems();
    drune::systems::updateSystems();
    EXPECT_EQ(clearingStarts(), 1);
    EXPECT_TRUE(wc::warehouseCountingSys->done);
    EXPECT_TRUE(wc::inCompletedScript);
    drune::systems::updateSystems();
    EXPECT_EQ(clearingStarts(), 1);
}

TEST_F(WarehouseCountingTest, TheCountFromTheSaveReadsOnlyTheNineteenBits) {
    struct Case {
        uint32_t mask;
        int64_t killed;
    };
    for (const Case& c : {Case{0x7FFFF, 0}, Case{0, 19}, Case{0xFFFFFFFF, 0}, Case{0xFFF80000, 19},
                          Case{0x7FFF0, 4}, Case{0x80000 | 0x3FFFF, 1}}) {
        SCOPED_TRACE(c.mask);
        sav.warehouseAliveMask = c.mask;
        EXPECT_EQ(wc::getEnemiesKilledSafe(), c.killed);
    }
    EXPECT_EQ(wc::warehouseCountingSys, nullptr);
}

TEST_F(WarehouseCountingTest, AClearedWarehouseSpawnsNoneAndNeverStartsTheScriptAgain) {
    sav.zanduniaFlags |= 1u << wc::kClearedFlag;
    setQuest(wc::kClearedQuest);
    sav.warehouseAliveMask = 0;
    visit();
    EXPECT_TRUE(wc::warehouseCountingSys->done);
    for (int r : creatureRecords()) EXPECT_EQ(sp::spawners[r].disabledCount, 1);
    EXPECT_EQ(sp::spawners[1].disabledCount, 0);
    EXPECT_TRUE(listed().empty());
    host.clearLog();
    drune::systems::updateSystems();
    EXPECT_EQ(clearingStarts(), 0);
    EXPECT_EQ(sav.warehouseAliveMask, 0u);
}

TEST_F(WarehouseCountingTest, AfterTheEscapeNothingIsCounted) {
    for (int quest : wc::kEscapedQuests) {
        SCOPED_TRACE(quest);
        restartModules();
        setQuest(quest);
        visit();
        EXPECT_TRUE(wc::warehouseCountingSys->done);
        EXPECT_EQ(wc::warehouseCountingSys->tracked, 0);
        EXPECT_EQ(sav.warehouseAliveMask, 0u);
        for (int r : creatureRecords()) EXPECT_EQ(sp::spawners[r].disabledCount, 0);  // ordinary creatures
        sav.zanduniaFlags |= 1u << wc::kClearedFlag;
        visit();
        for (int r : creatureRecords()) EXPECT_EQ(sp::spawners[r].disabledCount, 1);
    }
}

// An empty mask while the player is locked in is a reload between the last
// kill and the end of the clearing script: everything stays dead and the
// script starts again.
TEST_F(WarehouseCountingTest, AnEmptyMaskWhileLockedInMeansAllDead) {
    sav.zanduniaFlags |= 1u << wc::kLockedInFlag;
    sav.warehouseAliveMask = 0;
    visit();
    EXPECT_EQ(wc::getEnemiesKilled(), 19);
    EXPECT_TRUE(listed().empty());
    host.clearLog();
    drune::systems::updateSystems();
    EXPECT_EQ(clearingStarts(), 1);
}

// More creatures than the mask holds: the first 32 are counted (their
// records past index 255 too), the rest are ordinary creatures, logged.
TEST_F(WarehouseCountingTest, MoreCreaturesThanTheMaskHoldsAreLogged) {
    static SpawnInfo many[300];
    for (int i = 0; i < 300; ++i) many[i] = entity(i < 270 ? 16 : 8);
    sp::state = {};
    for (const SpawnInfo& e : many) sp::createSpawner(&e, systems::spawnkinds::kindImpls[e.kind]);
    openWarehouseCountingSys();
    EXPECT_EQ(wc::warehouseCountingSys->tracked, 30);
    EXPECT_EQ(wc::warehouseCountingSys->spawnerIds[0], 270);
    EXPECT_EQ(sav.warehouseAliveMask, (1u << 30) - 1);
    kill(299);
    drune::systems::updateSystems();
    EXPECT_EQ(wc::getEnemiesKilled(), 1);

    static SpawnInfo more[40];
    for (SpawnInfo& e : more) e = entity(3);
    drune::systems::closeLocalSystems();
    sp::state = {};
    for (const SpawnInfo& e : more) sp::createSpawner(&e, systems::spawnkinds::kindImpls[3]);
    host.clearLog();
    sav.warehouseAliveMask = 0;
    openWarehouseCountingSys();
    EXPECT_EQ(wc::warehouseCountingSys->tracked, 32);
    EXPECT_EQ(sav.warehouseAliveMask, 0xFFFFFFFFu);
    EXPECT_TRUE(std::any_of(host.logs.begin(), host.logs.end(),
                            [](const std::string& l) { return l.find("not counted") != std::string::npos; }));
}

}  // namespace
