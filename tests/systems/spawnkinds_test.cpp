// The spawn kind table: what each kind of entity becomes when a level opens
// (records, actors at once, hooks, altars, nothing), the stand-in kinds and
// the capacity of the records.
#include "systems/spawnkinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actors/biggie/lasers.h"
#include "actors/liftplatform.h"
#include "actors/mech/bridge.h"
#include "actors/multiplayer/maltars.h"
#include "actors/npcs/zookeeper.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/altars.h"
#include "systems/spawner_links.h"
#include "tests/systems/spawn_level.h"
#include "wendle/savedata.h"

namespace {

using namespace spawntest;
namespace actors = systems::actors;
namespace kinds = systems::spawnkinds;

// Fixture for what opening a level makes of its entities. A test adds entities, opens the level
// and counts records (spawners::state.count) and live actors. An entity kept as a record gets its
// actor only when the spawner visits it with the camera near, so tests that want that actor move
// the camera and run a full pass.
class SpawnKinds : public test::GameTest {
protected:
    SpawnLevel level{64, 64};  // 1024 x 1024 pixels

    // A list entry whose impl is null is passed over, so the count can be lower than the length of
    // the list.
    static int liveActors() {
        int n = 0;
        for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) n += a->impl != nullptr;
        return n;
    }
    // A null impl gives "none", so a missing kind shows up as a readable mismatch instead of a
    // null dereference.
    static std::string nameOf(const ActorImpl* impl) { return impl ? impl->getName() : "none"; }
    // One polyline, which the temple hand (kind 99) and a slide block need to
    // be made.
    void withAPolyline() {
        // Static because the level keeps bare pointers to both arrays after this call returns.
        // open() does not touch the polylines, so call this before it; kinds that need a path look
        // for it while the level opens.
        static const systems::levels::Polypoint kPoints[] = {{100, 100}, {100, 60}};
        static const systems::levels::Polyline kLine[] = {{kPoints, 2}};
        level.level.polylines = kLine;
        level.level.polylineCount = 1;
    }
};

TEST_F(SpawnKinds, ThePlayerStartTheGapsAndKindsPast228MakeNothing) {
    // 229 is the first value past the last kind and 65535 the largest a uint16_t holds, so both
    // ends of the range beyond the table are tried.
    for (uint16_t kind : {0, 62, 65, 229, 300, 65535}) level.add(entity(100, 100, kind));
    level.open();
    cameraAt(100, 100);
    // The camera stands on the entities, so a record would get its chance to create an actor here.
    // The zeros below therefore rule out late creation as well as creation at open.
    systems::spawners::fullUpdate();
    EXPECT_EQ(systems::spawners::state.count, 0);
    EXPECT_EQ(liveActors(), 0);
}

TEST_F(SpawnKinds, KindsThatExistForTheWholeVisitAreCreatedAtOnceWithoutARecord) {
    const uint16_t immediate[] = {39, 99, 112, 165, 178};
    for (uint16_t kind : immediate) level.add(entity(100, 100, kind));
    withAPolyline();
    level.open();
    EXPECT_EQ(systems::spawners::state.count, 0);
    EXPECT_EQ(liveActors(), 5);
    // An actor created from a record has backRef pointing at that record's actor field; null shows
    // that no record is tied to these.
    for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) EXPECT_EQ(a->backRef, nullptr);
    // The camera far away takes nothing away.
    cameraAt(900, 900);
    // With the camera at (900, 900) the far bounds start at x 628 and y 668, well beyond the
    // entities at (100, 100), so a despawn check would take these actors if one applied to them.
    for (int i = 0; i < 3; ++i) drune::systems::updateSystems();
    EXPECT_EQ(liveActors(), 5);
    int lifts = 0, bridges = 0, faces = 0, keepers = 0;
    // Four of the five are identified by their impl; the fifth is covered only by the total above.
    for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) {
        keepers += a->impl == &::actors::npcs::ZookeeperImpl;
        lifts += a->impl == &::actors::liftplatform::LiftPlatformImpl;
        bridges += a->impl == &::actors::bridge::BridgeImpl;
        faces += a->impl == &::actors::biggie::BiggieFaceImpl;
    }
    EXPECT_EQ(lifts, 1);
    EXPECT_EQ(bridges, 1);
    EXPECT_EQ(faces, 1);
    EXPECT_EQ(keepers, 1);
}

TEST_F(SpawnKinds, SomeKindsAreCreatedAtOnceOnlyWithTheirDefaultRectangleOrParameter) {
    struct Case {
        const char* name;
        SpawnInfo info;
        bool atOnce;
    };
    SpawnInfo widened35 = entity(100, 100, 35);
    widened35.nearRect = around(100, 100, 520, 380);
    SpawnInfo shifted76 = entity(100, 100, 76);
    // One pixel is enough: the left edge moves from 100 - 220 = -120 to -119, and the block is no
    // longer created at once.
    shifted76.nearRect.left += 1;
    SpawnInfo widened95 = entity(100, 100, 95);
    // Only the bottom edge changes, from 280 to 296; the other three keep their default values.
    widened95.nearRect.bottom += 16;
    // For the rotating block, 0xFB sets every bit of the low byte except bit 2 and 0x04 sets that
    // bit alone, so the pair shows that bit 2 decides and its neighbours do not.
    const Case cases[] = {
        {"trap door, default", entity(100, 100, 35), true},
        {"trap door, widened", widened35, false},
        {"slide block, default", entity(100, 100, 76), true},
        {"slide block, shifted", shifted76, false},
        {"clockwork key, default", entity(100, 100, 95), true},
        {"clockwork key, widened", widened95, false},
        {"rotating block, bit 2 clear", entity(100, 100, 55, 0xFB), true},
        {"rotating block, bit 2 set", entity(100, 100, 55, 0x04), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korri::modules::runAll();
        withAPolyline();  // a slide block's path
        // open() takes the vector's data pointer and size afresh, so entities have to be replaced
        // before it; changing the vector afterwards could leave the level with a stale pointer.
        level.entities = {c.info};
        level.open();
        EXPECT_EQ(systems::spawners::state.count, c.atOnce ? 0 : 1);
        // A record still has no actor at this point, because no spawner pass has run since open().
        EXPECT_EQ(liveActors(), c.atOnce ? 1 : 0);
        if (!c.atOnce) {
            // A record follows the camera like any other entity.
            cameraAt(100, 100);
            systems::spawners::fullUpdate();
            EXPECT_NE(record(0).actor, nullptr);
        }
    }
}

TEST_F(SpawnKinds, AWormNestWritesItsCellsAtOpenBesideItsRecordAndOnlyOnAPolylineTheLevelHas) {
    // Parameter: polyline 0 (bits 2-10), reach 250 (bits 11-20); the second
    // nest is mirrored (bit 0) and the third follows polyline 3, which the
    // level lacks.
    const uint32_t param = 250u << 11;
    level.add(entity(104, 104, 67, param));
    level.add(entity(504, 104, 67, param | 1));
    level.add(entity(904, 104, 67, param | 3u << 2));
    withAPolyline();
    level.open();
    ASSERT_EQ(systems::spawners::state.count, 2);
    for (int64_t i = 0; i < 2; ++i) {
        // Records point into the level's entity vector. Record i matches entity i only because the
        // refused nest was added last; placed earlier, it would shift the indices.
        EXPECT_EQ(record(i).spawnInfo, &level.entities[i]);
        EXPECT_EQ(record(i).impl, kinds::kindImpls[67]);
    }
    // Cells (x - 8) / 16 = 6 and 31, row 6: the two columns to the right of
    // that cell, or that cell and the one left of it when mirrored.
    using systems::world::cellAt;
    // The nest at x 104 has cell 6 and writes columns 7 and 8; the mirrored one at x 504 has cell
    // 31 and writes 31 and 30.
    for (int64_t cx : {7, 8, 30, 31}) {
        SCOPED_TRACE(cx);
        EXPECT_EQ(cellAt(cx, 6), 98);
        EXPECT_EQ(cellAt(cx, 7), 99);
    }
    // The cell map starts out all zero, so a zero means untouched. Column 6 is the first nest's
    // own cell and column 29 lies just left of the mirrored pair.
    EXPECT_EQ(cellAt(6, 6), 0);
    EXPECT_EQ(cellAt(29, 6), 0);
    // The third nest has cell (904 - 8) / 16 = 56, so 57 is the first column it would have
    // written.
    EXPECT_EQ(cellAt(57, 6), 0);  // the refused nest wrote nothing
}

TEST_F(SpawnKinds, OnOffSwitchesRestoreTheirSavedSwitchGroup) {
    // Saved switch 3 (bits 17-23) drives group 5 (bits 11-15).
    const uint32_t param = 3u << 17 | 5u << 11;
    // Saved switch n is bit n - 1: switch 3 is 1 << 2, and switch 4 would be 1 << 3. It is set
    // before open() because the groups are checked with no frame run in between.
    savedata::sav.switchFlags = 1u << 2;
    level.add(entity(100, 100, 77, param));
    level.add(entity(200, 100, 78, 4u << 17 | 6u << 11));  // saved switch 4 is off
    level.open();
    EXPECT_EQ(systems::spawners::state.count, 2);
    EXPECT_TRUE(systems::world::switchIsOn(5));
    EXPECT_FALSE(systems::world::switchIsOn(6));
}

TEST_F(SpawnKinds, AltarsGoToTheAltarSystemsWithoutARecord) {
    struct Case {
        uint16_t kind;
        int altarKind;
        bool wildcard;
    };
    // A wildcard altar takes the last wildcard kind (the jetpack's here).
    const Case cases[] = {{11, 0, false}, {12, 2, false}, {13, 1, false}, {15, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        korri::modules::runAll();
        // Set after the modules restart and before open(), which settles the altar's kind. Entity
        // kinds 12 and 15 both end as altar kind 2 here, so only the wildcard flag tells them
        // apart.
        systems::altars::state.wildcardLastKind = 2;
        level.entities = {entity(100, 100, c.kind)};
        level.open();
        EXPECT_EQ(systems::spawners::state.count, 0);
        ASSERT_EQ(systems::altars::state.count, 1);
        EXPECT_EQ(systems::altars::state.altars[0].kind, c.altarKind);
        EXPECT_EQ(systems::altars::state.altars[0].wildcard, c.wildcard);
        EXPECT_EQ(systems::altars::state.altars[0].x, 100);
    }
    korri::modules::runAll();
    level.entities = {entity(100, 100, 221)};
    // Kind 221 goes to the multiplayer altars' own list, so the ordinary altar list has to stay
    // empty.
    level.open(true);
    EXPECT_EQ(systems::spawners::state.count, 0);
    ASSERT_EQ(::actors::multiplayer::maltars::state.count, 1);
    EXPECT_EQ(::actors::multiplayer::maltars::maltars[0].x, 100);
    EXPECT_EQ(systems::altars::state.count, 0);
}

TEST_F(SpawnKinds, TheAltarExitIsChosenByThePlayerCountWhenTheLevelOpens) {
    for (bool twoPlayer : {false, true}) {
        SCOPED_TRACE(twoPlayer ? "two players" : "one player");
        korri::modules::runAll();
        level.entities = {entity(100, 100, 14)};
        level.open(twoPlayer);
        EXPECT_EQ(nameOf(record(0).impl), twoPlayer ? "MAltarExit" : "AltarExit");
        // Flipped between the opening and the actor's creation: the actor must follow the impl
        // already stored in the record. open() passes the player count to the world before it
        // opens the spawner, so the choice can be made there.
        systems::world::state.mpMode = !twoPlayer;  // later changes do not matter
        cameraAt(100, 100);
        systems::spawners::fullUpdate();
        EXPECT_EQ(nameOf(record(0).actor->impl), twoPlayer ? "MAltarExit" : "AltarExit");
    }
}

TEST_F(SpawnKinds, EveryOtherKindMakesOneRecordOfItsNamedKind) {
    const std::pair<uint16_t, const char*> named[] = {
        {1, "Ship"}, {3, "Ensis"}, {16, "Door"}, {40, "Trigger"}, {60, "Crate"}, {126, "Checkpoint"},
        {200, "AlbyShip"}, {222, "MCheckpoint"}, {228, "PcHelper"},
    };
    for (auto [kind, name] : named) EXPECT_EQ(nameOf(kinds::kindImpls[kind]), name) << kind;

    int plain = 0;
    for (uint16_t kind = 1; kind <= 228; ++kind) {
        if (!kinds::kindImpls[kind]) continue;
        // The default parameter 0 matters: it leaves the rotating block's bit 2 clear and points
        // the worm nest at polyline 0, which withAPolyline supplies.
        level.add(entity(100, 100, kind));
        ++plain;
    }
    withAPolyline();
    level.open();
    // 229 kinds: 3 make nothing, 5 altars have no actor kind; 9 are created
    // at once (5 always, 3 with their default rectangle, the rotating block
    // with bit 2 clear).
    EXPECT_EQ(plain, 229 - 3 - 5);
    // 221 kinds less the 9 created at once leave 212 records, well under the limit of 384.
    EXPECT_EQ(systems::spawners::state.count, plain - 9);
    EXPECT_EQ(liveActors(), 9);
}

TEST_F(SpawnKinds, ALevelNeeding385RecordsStopsTheGame) {
    for (int i = 0; i < 384; ++i) level.add(entity(100, 100, 3));
    level.open();
    EXPECT_EQ(systems::spawners::state.count, 384);

    korri::modules::runAll();
    // The 384 entities are still in the vector, so this one makes 385.
    level.add(entity(100, 100, 3));
    // The panic surfaces as an exception that leaves open() partway, so only the host's log is
    // checked afterwards, not the level.
    EXPECT_THROW(level.open(), test::PanicCalled);
    ASSERT_EQ(host.panics.size(), 1u);
    EXPECT_EQ(host.panics[0], "spawners(278, 13) `not spawners.isFull` Ran out of spawners!");
}

}  // namespace
