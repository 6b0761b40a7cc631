#include "actors/mech/breakable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../prop_fixture.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"

namespace proptest {
namespace {

namespace brk = actors::breakable;
using systems::actors::HitInfo;

constexpr uint16_t kBreakableKind = 2;
constexpr int kSfxReform = 24, kSfxCrumble = 25;
constexpr uint8_t kStored = 5;  // a kind the level stores under the blocks (not solid)

// Priority 2, the reform delay in frames.
constexpr uint32_t blockParam(uint32_t delay) { return 2u << 10 | delay << 12; }

// Blocks standing on the floor (rows 12-15): the entity's point is the
// bottom-right corner of the block's top-left cell, so block c covers
// cells c, c + 1 of rows 10 and 11.
constexpr int64_t entityX(int64_t cell) { return cell * 16 + 16; }
constexpr int64_t kEntityY = 176;

class Breakables : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        // what the blocks give back: empty cells and another kind
        for (int c = 0; c < 32; c += 3) map.set(c, 10, kStored).set(c, 11, kStored);
    }
    void openLevel(int64_t playerX) {
        openDebrisSys();
        openBreakableSys();
        open(playerX);
    }
    levels::SpawnInfo& block(int64_t cell, uint32_t delay = 100, levels::EntityProc guard = nullptr) {
        return add(kBreakableKind, entityX(cell), kEntityY, blockParam(delay), guard);
    }
    static std::vector<uint8_t> live() {
        const auto n = static_cast<size_t>(world::state.width * world::state.height);
        return {world::state.cells, world::state.cells + n};
    }
    // The level's stored cells with the blocks at these cells solid.
    std::vector<uint8_t> expected(std::initializer_list<int64_t> solidBlocks) const {
        std::vector<uint8_t> cells = map.cells;
        for (int64_t c : solidBlocks)
            for (int64_t y : {10, 11})
                for (int64_t x : {c, c + 1}) cells[static_cast<size_t>(y * 32 + x)] = 1;
        return cells;
    }
    static void hitWith(Actor* a, uint8_t kind) {
        const HitInfo info{.kind = kind, .source = nullptr, .damage = 12, .player = 0};
        brk::BreakableImpl.hit(a, &info);
    }
    // The live block whose top-left cell is column `cell`, or none.
    static Actor* blockAt(int64_t cell) {
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &brk::BreakableImpl && a->body.x == cell * 16 * 256) return a;
        return nullptr;
    }
    static int64_t stateOf(Actor* a) { return brk::blockOf(a).state; }
};

// The cells through a block's life: solid from the level's opening (also of
// a block too far to be made), the level's own while broken, solid again
// from the frame its reform starts; a guard that refuses leaves the level's
// cells; no cell but the block's ever changes.
TEST_F(Breakables, CellsAreTheBlocksWhileItStandsAndTheLevelsWhileBroken) {
    block(14, 30);
    levels::SpawnInfo& far = block(28, 30);  // beyond the spawner's reach: only its cells
    far.nearRect = far.farRect = {600, 0, 610, 10};
    block(20, 30, proc(+[] { return false; }));
    openLevel(40);
    Actor* a = blockAt(14);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(blockAt(28), nullptr);
    EXPECT_EQ(blockAt(20), nullptr);
    EXPECT_EQ(live(), expected({14, 28}));
    EXPECT_EQ(stateOf(a), brk::bsIntact);

    hitWith(a, systems::actors::hkShot);
    EXPECT_EQ(std::ranges::count(effects(), kSfxCrumble), 1);
    // Broken for the delay: the level's cells, frame by frame.
    for (int f = 0; f < 30; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(live(), expected({28}));
        EXPECT_EQ(stateOf(a), brk::bsBroken);
        frame();
    }
    EXPECT_EQ(stateOf(a), brk::bsReforming);
    EXPECT_EQ(live(), expected({14, 28}));
    EXPECT_EQ(std::ranges::count(effects(), kSfxReform), 1);
    frames(12);
    EXPECT_EQ(stateOf(a), brk::bsIntact);
    EXPECT_EQ(live(), expected({14, 28}));
}

// The hit kinds: the slash only throws sparks; a shot, a shot without a
// player, the drill and the hyper beam break the block.
TEST_F(Breakables, OnlyTheSlashLeavesTheBlockStanding) {
    struct Case {
        uint8_t kind;
        bool breaks;
    };
    const Case cases[] = {{systems::actors::hkSlash, false},  {systems::actors::hkShot, true},
                          {systems::actors::hkOwnerlessShot, true}, {systems::actors::hkDrill, true},
                          {systems::actors::hkHyperBeam, true}};
    for (size_t i = 0; i < std::size(cases); ++i) block(4 + 2 * static_cast<int64_t>(i));
    openLevel(40);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(static_cast<int>(c.kind));
        Actor* a = blockAt(4 + 2 * static_cast<int64_t>(i));
        ASSERT_NE(a, nullptr);
        const int64_t before = systems::debris::debrisNext;
        hitWith(a, c.kind);
        EXPECT_EQ(stateOf(a), c.breaks ? brk::bsBroken : brk::bsIntact);
        EXPECT_EQ((systems::debris::debrisNext - before + 48) % 48, c.breaks ? 0 : 3);
        EXPECT_EQ(a->flags & 0x40014u, c.breaks ? 0u : 0x40014u);
    }
    // Only the broken blocks' cells are the level's.
    EXPECT_EQ(live(), expected({4}));
}

// Two blocks broken together: the second reforms only once the first has
// finished its reform animation.
TEST_F(Breakables, BlocksReformOneAtATime) {
    block(8, 20);
    block(11, 20);
    openLevel(40);
    Actor* a = blockAt(8);
    Actor* b = blockAt(11);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    hitWith(a, systems::actors::hkShot);
    hitWith(b, systems::actors::hkShot);
    frames(20);
    // Both are due now; the one updated first reforms, the other waits.
    const bool aFirst = stateOf(a) == brk::bsReforming;
    Actor* first = aFirst ? a : b;
    Actor* second = aFirst ? b : a;
    EXPECT_EQ(stateOf(first), brk::bsReforming);
    EXPECT_EQ(stateOf(second), brk::bsBroken);
    EXPECT_EQ(live(), expected({aFirst ? 8 : 11}));
    int waited = 0;
    while (stateOf(second) == brk::bsBroken && waited < 100) {
        frame();
        ++waited;
    }
    EXPECT_EQ(stateOf(first), brk::bsIntact);
    EXPECT_EQ(stateOf(second), brk::bsReforming);
    EXPECT_EQ(waited, 12);  // the reform animation: six pieces of two frames
    EXPECT_EQ(live(), expected({8, 11}));
}

// A player standing in the place of a broken block keeps it open; once the
// place is clear, it reforms 24 frames after the checkpoint that found it so.
// A block made under the player starts broken.
TEST_F(Breakables, AnOccupiedPlaceKeepsTheBlockOpen) {
    block(1, 40);
    openLevel(40);  // the player stands in cells 2 and 3
    Actor* a = blockAt(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(stateOf(a), brk::bsBroken);
    EXPECT_EQ(live(), expected({}));
    frames(200);
    EXPECT_EQ(stateOf(a), brk::bsBroken);
    EXPECT_LE(brk::blockOf(a).timer, 24);
    placePlayer(216);
    int reformedAfter = 0;
    while (stateOf(a) == brk::bsBroken && reformedAfter < 60) {
        frame();
        ++reformedAfter;
    }
    EXPECT_EQ(stateOf(a), brk::bsReforming);
    EXPECT_LE(reformedAfter, 25);
    EXPECT_EQ(live(), expected({1}));
}

// A block removed while broken gives solid cells to its next spawn; one
// removed with the player in its place leaves the level's cells.
TEST_F(Breakables, ABlockRemovedWhileBrokenComesBackSolid) {
    block(14);
    block(1);
    openLevel(40);
    hitWith(blockAt(14), systems::actors::hkShot);
    EXPECT_EQ(live(), expected({}));
    systems::actors::destroyActor(blockAt(14));
    systems::actors::destroyActor(blockAt(1));
    EXPECT_EQ(live(), expected({14}));
}

}  // namespace
}  // namespace proptest
