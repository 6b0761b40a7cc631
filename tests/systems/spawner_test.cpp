// The spawner on synthetic levels with counting kinds of the test's own:
// visits per frame, the near and far rectangles, despawning, respawn delays,
// refused spawns, the wrap image, halting and the full pass.
#include "systems/spawners.h"

#include <gtest/gtest.h>

#include "drune/systems.h"
#include "game_test.h"
#include "tests/systems/spawn_level.h"

namespace {

using namespace spawntest;
namespace actors = systems::actors;

// A kind that only counts; its actors stay where the spawner put them.
struct Counts {
    int created = 0;
    int destroyed = 0;
    uint32_t lastParam = 0;
    int canSpawnCalls = 0;
    bool allowSpawn = true;
};
Counts counts;

const char* countingName() { return "Counting"; }
void countingCreate(Actor* a, uint32_t param) {
    ++counts.created;
    counts.lastParam = param;
    a->body.w = a->body.h = 16;
}
void countingDestroy(Actor*) { ++counts.destroyed; }
void nothing(Actor*) {}
bool askCanSpawn(const SpawnInfo*) {
    ++counts.canSpawnCalls;
    return counts.allowSpawn;
}

constexpr ActorImpl CountingImpl = {
    .getName = countingName, .create = countingCreate, .destroy = countingDestroy, .update = nothing, .draw = nothing};
constexpr ActorImpl GuardedImpl = {.getName = countingName,
                                   .create = countingCreate,
                                   .destroy = countingDestroy,
                                   .update = nothing,
                                   .draw = nothing,
                                   .canSpawn = askCanSpawn};

// Kind 3 (a creature) builds a plain record; the tests give each record
// their own counting kind.
constexpr uint16_t kPlainKind = 3;

class Spawner : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        counts = {};
    }
    // 128 x 32 cells: 2048 x 512 pixels.
    SpawnLevel level{128, 32};

    // Opens the level with every record made of `impl`.
    void open(const ActorImpl* impl = &CountingImpl) {
        level.open();
        for (int64_t i = 0; i < spawners::state.count; ++i) record(i).impl = impl;
    }
    static void frame() { drune::systems::updateSystems(); }
    static int liveActors() {
        int n = 0;
        for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) n += a->impl != nullptr;
        return n;
    }
};

TEST_F(Spawner, APassVisitsAtMost64RecordsAFrameAndEachVisitCountsTheFramesOfACycle) {
    for (int i = 0; i < 65; ++i) level.add(entity(1000, 100, kPlainKind));
    open();
    for (int i = 0; i < 65; ++i) record(i).respawnDelay = 1000;  // killed, waiting
    cameraAt(100, 400);                                          // outside every far rectangle

    // A cycle of 65 records takes two frames, so every visit adds 2.
    struct Step {
        int64_t startAfter;
        uint16_t first, last;  // counters of records 0 and 64 after the frame
    };
    const Step steps[] = {{64, 2, 0}, {0, 2, 2}, {64, 4, 2}};
    for (const Step& s : steps) {
        frame();
        EXPECT_EQ(spawners::state.startAt, s.startAfter);
        EXPECT_EQ(record(0).respawnCounter, s.first);
        EXPECT_EQ(record(63).respawnCounter, s.first);
        EXPECT_EQ(record(64).respawnCounter, s.last);
    }
}

TEST_F(Spawner, AFullUpdateVisitsEveryRecordOnceInTheSameFrame) {
    for (int i = 0; i < 90; ++i) level.add(entity(100 + i, 100, kPlainKind));  // the pool holds 99
    open();
    cameraAt(200, 150);
    spawners::fullUpdate();
    EXPECT_EQ(counts.created, 90);
    EXPECT_EQ(spawners::state.startAt, 0);
    for (int i = 0; i < 90; ++i) EXPECT_NE(record(i).actor, nullptr) << i;
}

TEST_F(Spawner, NearMeansStrictlyInsideTheNearRectangleOnBothAxes) {
    // Near rectangle 500..940 x 100..460 (entity (720, 280)).
    level.add(entity(720, 280, kPlainKind));
    open();
    struct Case {
        int32_t x, y;
        bool spawns;
    };
    const Case cases[] = {
        {500, 280, false}, {501, 280, true}, {940, 280, false}, {939, 280, true},
        {720, 100, false}, {720, 101, true}, {720, 460, false}, {720, 459, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera (" << c.x << ", " << c.y << ")");
        if (record(0).actor) actors::destroyActor(record(0).actor);
        cameraAt(c.x, c.y);
        frame();
        EXPECT_EQ(record(0).actor != nullptr, c.spawns);
    }
}

TEST_F(Spawner, TheActorIsCreatedAtTheEntityWithItsParameterAndBackReference) {
    level.add(entity(300, 200, kPlainKind, 0xABCD));
    open();
    cameraAt(300, 200);
    frame();
    Actor* a = record(0).actor;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->body.x, px(300));
    EXPECT_EQ(a->body.y, px(200));
    EXPECT_EQ(counts.lastParam, 0xABCDu);
    EXPECT_EQ(a->backRef, &record(0).actor);
    // Whoever destroys it, the record forgets it.
    actors::destroyActor(a);
    EXPECT_EQ(record(0).actor, nullptr);
    EXPECT_EQ(record(0).respawnDelay, 0);  // a despawn, not a kill
}

TEST_F(Spawner, AnActorOutOfItsRecordsRangeGoesOnlyWhenItsCentreLeavesTheFarBounds) {
    level.add(entity(300, 200, kPlainKind));
    open();
    cameraAt(300, 200);
    frame();
    Actor* a = record(0).actor;
    ASSERT_NE(a, nullptr);

    // While the entity's near rectangle holds the camera, the actor stays
    // however far it walked.
    a->body.x = px(1900);
    frame();
    EXPECT_EQ(record(0).actor, a);

    // Camera at (1000, 200): out of range; far bounds x 728..1272, y -32..432.
    // The body is 16 x 16, so its centre is body + 8.
    cameraAt(1000, 200);
    struct Case {
        int64_t centreX, centreY;
        bool stays;
    };
    const Case cases[] = {
        {1272, 200, true}, {728, 200, true}, {1000, 432, true}, {1000, -32, true},
        {1273, 200, false}, {727, 200, false}, {1000, 433, false}, {1000, -33, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre (" << c.centreX << ", " << c.centreY << ")");
        Actor* actor = record(0).actor;
        if (!actor) {
            cameraAt(300, 200);
            frame();
            cameraAt(1000, 200);
            actor = record(0).actor;
            ASSERT_NE(actor, nullptr);
        }
        actor->body.x = px(c.centreX - 8);
        actor->body.y = px(c.centreY - 8);
        frame();
        EXPECT_EQ(record(0).actor != nullptr, c.stays);
    }
    EXPECT_EQ(counts.destroyed, 4);
    EXPECT_EQ(record(0).respawnDelay, 0);
}

TEST_F(Spawner, AnUndespawnableActorStaysWhereverTheCameraGoes) {
    level.add(entity(300, 200, kPlainKind));
    open();
    cameraAt(300, 200);
    frame();
    record(0).actor->flags |= actors::afNeverDespawn;
    cameraAt(1800, 400);
    frame();
    EXPECT_NE(record(0).actor, nullptr);
}

TEST_F(Spawner, AKilledCreatureReturnsOnlyAfterItsDelayHasRunOutsideItsFarRectangle) {
    struct Case {
        const char* name;
        uint16_t delay;  // written by the creature when it dies
    };
    const Case cases[] = {{"a creature", 600}, {"the one-visit family", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korri::modules::runAll();  // a fresh game for each case
        level.entities.clear();
        level.add(entity(300, 200, kPlainKind));
        open();
        cameraAt(300, 200);
        frame();
        ASSERT_NE(record(0).actor, nullptr);
        actors::destroyActor(record(0).actor);  // killed in view
        record(0).respawnDelay = c.delay;
        record(0).respawnCounter = 0;

        // Inside the far rectangle (but not near) nothing counts.
        cameraAt(300 + 250, 200);
        for (int i = 0; i < 700; ++i) frame();
        EXPECT_EQ(record(0).respawnCounter, 0);
        cameraAt(300, 200);
        frame();
        EXPECT_EQ(record(0).actor, nullptr);

        // Outside it, one record counts one a frame.
        cameraAt(1500, 200);
        for (int i = 0; i < c.delay - 1; ++i) frame();
        EXPECT_EQ(record(0).respawnCounter, c.delay - 1);
        // Back in view one frame too early: the count starts over.
        cameraAt(300, 200);
        frame();
        EXPECT_EQ(record(0).actor, nullptr);
        EXPECT_EQ(record(0).respawnCounter, 0);

        cameraAt(1500, 200);
        for (int i = 0; i < c.delay; ++i) frame();
        EXPECT_EQ(record(0).respawnCounter, c.delay);
        cameraAt(1500, 300);
        frame();  // run out: it waits without counting on
        EXPECT_EQ(record(0).respawnCounter, c.delay);
        cameraAt(300, 200);
        frame();
        EXPECT_NE(record(0).actor, nullptr);
        actors::destroyActor(record(0).actor);
    }
}

TEST_F(Spawner, ARefusedSpawnIsRememberedUntilTheCameraHasLeftTheFarRectangle) {
    level.add(entity(300, 200, kPlainKind));
    open(&GuardedImpl);
    counts.allowSpawn = false;
    cameraAt(300, 200);
    frame();
    EXPECT_EQ(record(0).actor, nullptr);
    EXPECT_EQ(record(0).respawnDelay, 1);
    EXPECT_EQ(record(0).respawnCounter, 0);
    EXPECT_EQ(counts.canSpawnCalls, 1);

    // Staying near asks no more; once the camera has been outside the far
    // rectangle for one visit, the next near visit asks again.
    counts.allowSpawn = true;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(counts.canSpawnCalls, 1);
    cameraAt(1500, 200);
    frame();
    cameraAt(300, 200);
    frame();
    EXPECT_EQ(counts.canSpawnCalls, 2);
    EXPECT_NE(record(0).actor, nullptr);
}

TEST_F(Spawner, AFullPoolLeavesTheRecordEmptyToTryAgainNextVisit) {
    level.add(entity(300, 200, kPlainKind));
    open();
    std::vector<Actor*> fillers;
    while (Actor* a = actors::createImpl(&CountingImpl, 0)) fillers.push_back(a);
    cameraAt(300, 200);
    frame();
    EXPECT_EQ(record(0).actor, nullptr);
    EXPECT_EQ(record(0).respawnDelay, 0);
    actors::destroyActor(fillers.back());
    frame();  // the slot comes back at the end of this frame's actor pass
    frame();
    EXPECT_NE(record(0).actor, nullptr);
}

TEST_F(Spawner, WithTheCameraInTheLeftHalfAnEntityReachingPastTheRightEdgeSpawnsOneWidthLeft) {
    // Level 2048 px wide. The entity stands at x 2000; its near rectangle
    // reaches 172 px past the right edge (x 1780..2220).
    level.add(entity(2000, 200, kPlainKind));
    open();
    struct Case {
        int32_t cameraX;
        bool spawns;
        int64_t x;
    };
    const Case cases[] = {
        {100, true, 2000 - 2048},  // image at 2148: inside
        {171, true, 2000 - 2048},
        {172, false, 0},           // image at 2220: on the edge
        {1900, true, 2000},        // right half: its own position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraX);
        if (record(0).actor) actors::destroyActor(record(0).actor);
        cameraAt(c.cameraX, 200);
        frame();
        ASSERT_EQ(record(0).actor != nullptr, c.spawns);
        if (c.spawns) {
            EXPECT_EQ(record(0).actor->body.x, px(c.x));
        }
    }
}

TEST_F(Spawner, HaltedSpawnersVisitNothing) {
    level.add(entity(300, 200, kPlainKind));   // will be near
    level.add(entity(1500, 200, kPlainKind));  // spawned, then out of range
    level.add(entity(1000, 400, kPlainKind));  // killed, counting
    open();
    cameraAt(1500, 200);
    frame();
    ASSERT_NE(record(1).actor, nullptr);
    record(2).respawnDelay = 600;

    spawners::spawnersHalted = true;
    cameraAt(300, 200);
    for (int i = 0; i < 5; ++i) frame();
    spawners::fullUpdate();
    EXPECT_EQ(record(0).actor, nullptr);
    EXPECT_NE(record(1).actor, nullptr);
    EXPECT_EQ(record(2).respawnCounter, 0);
    EXPECT_EQ(spawners::state.startAt, 0);

    // Opening a level lifts the halt.
    spawners::opened(SpawnLevel::kId);
    EXPECT_FALSE(spawners::spawnersHalted);
}

TEST_F(Spawner, AnEmptyLevelVisitsNothing) {
    open();
    cameraAt(300, 200);
    frame();
    spawners::fullUpdate();
    EXPECT_EQ(spawners::state.count, 0);
    EXPECT_EQ(spawners::state.startAt, 0);
    EXPECT_EQ(liveActors(), 0);
    EXPECT_EQ(spawners::state.leftFar, 300 - 272);  // the far bounds still follow the camera
}

TEST_F(Spawner, ClosingKeepsTheRecordsAndTheNextOpenDropsThemWithoutTouchingActors) {
    level.add(entity(300, 200, kPlainKind));
    open();
    cameraAt(300, 200);
    frame();
    Actor* a = record(0).actor;
    spawners::spawnerSys->procs->close(spawners::spawnerSys);
    EXPECT_EQ(spawners::spawnerSys, nullptr);
    EXPECT_EQ(spawners::state.count, 1);
    EXPECT_EQ(record(0).actor, a);
    openSpawnerSys(SpawnLevel::kId);
    EXPECT_EQ(spawners::state.count, 1);
    EXPECT_EQ(a->impl, &CountingImpl);
    EXPECT_EQ(counts.destroyed, 0);
}

TEST_F(Spawner, IdsAndDespawnBounds) {
    level.add(entity(300, 200, kPlainKind));
    level.add(entity(400, 200, kPlainKind));
    open();
    EXPECT_EQ(getSpawnerById(1), &record(1));
    EXPECT_EQ(spawner_getId(&record(1)), 1);
    for (int64_t id : {-1, 2, 384}) {
        host.clearLog();
        EXPECT_EQ(getSpawnerById(id), nullptr) << id;
        EXPECT_TRUE(host.loggedContaining("No spawner")) << id;
    }

    cameraAt(1000, 300);
    frame();  // far bounds 728..1272 x 68..532
    struct Case {
        int32_t x, y;
        int64_t margin;
        bool despawn;
    };
    const Case cases[] = {{728, 300, 0, false},  {727, 300, 0, true},   {1272, 532, 0, false},
                          {1273, 300, 0, true},  {1296, 300, 24, false}, {1297, 300, 24, true},
                          {1000, 68 + 48, -48, false}, {1000, 68 + 47, -48, true}};
    for (const Case& c : cases)
        EXPECT_EQ(canDespawn({c.x, c.y}, c.margin), c.despawn) << c.x << ", " << c.y << " margin " << c.margin;
    // The world's form takes a 24.8 position.
    EXPECT_TRUE(systems::world::canDespawn({px(1273), px(300)}, 0));
}

TEST_F(Spawner, NewActorsJoinTheActiveListBeforeActorsOfTheirLayer) {
    level.add(entity(300, 200, kPlainKind));
    open();
    Actor* older = actors::createImpl(&CountingImpl, 0);  // layer 100
    cameraAt(300, 200);
    frame();
    EXPECT_EQ(actors::firstActor(), record(0).actor);
    EXPECT_EQ(actors::nextActor(record(0).actor), older);
}

}  // namespace
