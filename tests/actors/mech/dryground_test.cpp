#include "actors/mech/dryground.h"

#include <gtest/gtest.h>

#include <vector>

#include "../rides_fixture.h"
#include "systems/debris.h"

namespace ridetest {
namespace {

namespace dg = actors::dryground;

constexpr uint16_t kDryKind = 45;
constexpr int64_t kRow = 8;  // the dry grounds' cells: row 8, above the floor

constexpr uint32_t param(uint32_t mode, uint32_t variant = 0) { return mode << 2 | variant << 6; }

class DryGrounds : public RideTest {
protected:
    // A dry ground whose cells are columns c and c + 1 of row kRow.
    levels::SpawnInfo& patch(int64_t c, uint32_t p) { return add(kDryKind, c * 16 + 16, kRow * 16 + 32, p); }
    void openLevel() {
        openDebrisSys();
        open(40);
    }
    static std::vector<uint8_t> live() { return {world::state.cells, world::state.cells + 32 * 16}; }
    static int64_t debrisMade(int64_t before) { return (systems::debris::debrisNext - before + 48) % 48; }
};

// The cells under each patch are solid while it stands; the cue crumbles
// every patch in the same frame, gives back the cells exactly as stored and
// throws two chunks for each cell that was not solid; the cue is cleared
// when the last patch has let go of the picture.
TEST_F(DryGrounds, TheCueCrumblesEveryPatchAndGivesTheCellsBack) {
    map.set(6, kRow, 5);   // a non-solid kind under the first patch
    map.set(11, kRow, 1);  // a solid cell under the second
    patch(6, param(0));
    patch(10, param(1));
    patch(20, param(0, 2));
    const std::vector<uint8_t> stored = map.cells;
    openLevel();
    for (int i = 0; i < 3; ++i) ASSERT_NE(actorOf(i), nullptr) << i;
    std::vector<uint8_t> solid = stored;
    for (int64_t c : {6, 7, 10, 11, 20, 21}) solid[static_cast<size_t>(kRow * 32 + c)] = 1;
    EXPECT_EQ(live(), solid);
    EXPECT_EQ(dg::state.count, 3);

    frames(5);
    EXPECT_EQ(live(), solid);
    const int64_t before = systems::debris::debrisNext;
    dg::forceCrumble = 1;
    frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(actorOf(i), nullptr) << i;
    EXPECT_EQ(live(), stored);
    EXPECT_EQ(debrisMade(before), 2 * 5);  // six cells, one of them solid before
    EXPECT_EQ(dg::forceCrumble, 0);
    EXPECT_EQ(dg::state.count, 0);
}

// Chunks of a mode-1 block start 3 px a frame higher on average.
TEST_F(DryGrounds, AMode1BlockThrowsItsChunksHigher) {
    auto meanVy = [&](uint32_t mode) {
        nextCase();
        for (int64_t c = 2; c < 12; c += 2) patch(c, param(mode));
        openLevel();
        const int64_t before = systems::debris::debrisNext;
        dg::forceCrumble = 1;
        frame();
        int64_t sum = 0, n = debrisMade(before);
        for (int64_t i = 0; i < n; ++i) sum += systems::debris::debris[(before + i) % 48].vel.y;
        return n ? sum / n : 0;
    };
    const int64_t column = meanVy(0), high = meanVy(1);
    EXPECT_NEAR(column - high, 768, 300);
}

// A normal patch taken away by the spawner and made again stands with its
// cells solid; a mode-2 block that crumbled is not made again in this visit.
TEST_F(DryGrounds, ANormalPatchComesBackAndAMode2BlockDoesNot) {
    patch(6, param(0));
    patch(12, param(2));
    openLevel();
    ASSERT_NE(actorOf(0), nullptr);
    ASSERT_NE(actorOf(1), nullptr);
    EXPECT_TRUE(actorOf(1)->flags & systems::actors::afNeverDespawn);
    systems::actors::destroyActor(actorOf(0));
    EXPECT_EQ(world::cellAt(6, kRow), 0);
    systems::spawners::fullUpdate();
    ASSERT_NE(actorOf(0), nullptr);
    EXPECT_EQ(world::cellAt(6, kRow), 1);
    EXPECT_EQ(world::cellAt(7, kRow), 1);

    dg::forceCrumble = 1;
    frame();
    EXPECT_EQ(actorOf(1), nullptr);
    EXPECT_EQ(systems::spawners::spawners[1].disabledCount, 1);
    systems::spawners::fullUpdate();
    EXPECT_NE(actorOf(0), nullptr);  // the cue is over: the normal patch stands again
    EXPECT_EQ(actorOf(1), nullptr);
    EXPECT_EQ(world::cellAt(12, kRow), 0);
}

// A variant past 2 is refused with a log line.
TEST_F(DryGrounds, AVariantPastTwoIsRefused) {
    patch(6, param(0, 3));
    openLevel();
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_EQ(world::cellAt(6, kRow), 0);
    EXPECT_TRUE(host.loggedContaining("dry ground comes in variants 0 to 2"));
}

}  // namespace
}  // namespace ridetest
