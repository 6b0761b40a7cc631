#include "actors/switches/rotblock.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../rides_fixture.h"
#include "drune/systems/camera.h"
#include "systems/multiplayer.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace ridetest {
namespace {

namespace rb = actors::rotblock;
namespace camera = drune::systems::camera;

constexpr uint16_t kKind = 55;
constexpr int kGroup = 3;
constexpr int64_t kX = 208, kY = 160;  // the block's cells: columns 12-13, rows 9-10

using Cells = std::array<int, 4>;  // top left, top right, bottom left, bottom right

// The cells the block leaves for each quarter turn.
constexpr Cells kQuarterCells[4] = {{12, 20, 1, 1}, {25, 13, 1, 1}, {1, 1, 1, 14}, {1, 1, 15, 1}};

constexpr uint32_t param(uint32_t angle256, uint32_t group = kGroup) { return angle256 << 2 | group << 11; }

Cells cells() {
    return {world::cellAt(12, 9), world::cellAt(13, 9), world::cellAt(12, 10), world::cellAt(13, 10)};
}

class Rotblocks : public RideTest {
protected:
    Actor* block(uint32_t p, bool twoPlayers = false) {
        add(kKind, kX, kY, p);
        open(40, twoPlayers);
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &rb::RotblockImpl) return a;
        return nullptr;
    }
    static void group(int g, bool on) {
        world::setSwitch(g, on);
        world::state.switchCurr = world::state.switchNext;
    }
};

// Made at each quarter turn (and at angles that round to a whole turn), the
// block writes that quarter's cells.
TEST_F(Rotblocks, CreateWritesTheCellsOfItsStartQuarter) {
    struct Case {
        uint32_t angle;
        int quarter;
    };
    for (const Case c : {Case{0, 0}, Case{64, 1}, Case{128, 2}, Case{192, 3}, Case{230, 0}, Case{255, 0}}) {
        SCOPED_TRACE(c.angle);
        nextCase();
        Actor* b = block(param(c.angle));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->body, (drune::types::Body{px(kX - 16), px(kY - 16), 32, 32}));
        EXPECT_EQ(b->flags, systems::actors::afNeverDespawn);
        EXPECT_EQ(b->layer, 90);
        EXPECT_EQ(cells(), kQuarterCells[c.quarter]);
        EXPECT_EQ(rb::toQuadAngle(c.angle * 256), c.quarter);
    }
    EXPECT_EQ(rb::toQuadAngle(-0x4000), 3);
    EXPECT_EQ(rb::toQuadAngle(-1), 0);
}

// The group on turns the block a quarter clockwise in 29 frames ending in a
// shake; its cells follow once it rests. Held on, it turns again every 52
// frames: q0, q1, q2, q3, q0. With the direction group on it turns the other
// way: q0, q3, q2, q1, q0.
TEST_F(Rotblocks, TheGroupTurnsItAQuarterAtATimeEitherWay) {
    for (bool backward : {false, true}) {
        SCOPED_TRACE(backward ? "counter-clockwise" : "clockwise");
        nextCase();
        Actor* b = block(param(0));
        frames(3);
        if (backward) group(kGroup + 16, true);
        group(kGroup, true);
        std::vector<Cells> seen = {cells()};
        std::vector<int> starts, rests;
        for (int f = 1; f <= 4 * 52 + 10; ++f) {
            const bool turning = rb::viewOf(b).angle != rb::viewOf(b).target;
            frame();
            const bool turningNow = rb::viewOf(b).angle != rb::viewOf(b).target;
            if (!turning && turningNow) starts.push_back(f);
            if (turning && !turningNow) {
                rests.push_back(f);
                EXPECT_EQ(camera::shakeDecay, 102);
                EXPECT_EQ(camera::shakeAmount, 1075 - 102) << "started, and lowered once by the camera that frame";
            }
            if (cells() != seen.back()) seen.push_back(cells());
        }
        EXPECT_EQ(starts, (std::vector<int>{1, 53, 105, 157, 209}));
        EXPECT_EQ(rests, (std::vector<int>{30, 82, 134, 186})) << "29 frames a turn";
        const std::vector<Cells> clockwise = {kQuarterCells[0], kQuarterCells[1], kQuarterCells[2], kQuarterCells[3],
                                              kQuarterCells[0]};
        const std::vector<Cells> other = {kQuarterCells[0], kQuarterCells[3], kQuarterCells[2], kQuarterCells[1],
                                          kQuarterCells[0]};
        EXPECT_EQ(seen, backward ? other : clockwise);
    }
}

// The old cells stay until no player stands inside the block (either of two
// players); a group that goes off lets the cooldown go, so the next press
// turns it at once.
TEST_F(Rotblocks, TheCellsWaitWhileAPlayerOverlapsTheBlock) {
    Actor* b = block(param(0), true);
    auto bodies = [](int p) -> drune::types::Body& { return tp::rec(p).body; };
    bodies(0) = {px(20), px(kFloorY - 27), 14, 27};
    bodies(1) = {px(kX + 15), px(kY - 20), 14, 27};  // one pixel into the block's right side
    frames(3);
    group(kGroup, true);
    frame();
    group(kGroup, false);
    frames(29);
    EXPECT_EQ(rb::viewOf(b).angle, 0x4000);
    frames(20);
    EXPECT_TRUE(rb::viewOf(b).cellsPending);
    EXPECT_EQ(cells(), kQuarterCells[0]);
    bodies(1).x = px(kX + 16);  // touching its right edge: no longer inside
    frame();
    EXPECT_FALSE(rb::viewOf(b).cellsPending);
    EXPECT_EQ(cells(), kQuarterCells[1]);
    EXPECT_EQ(rb::viewOf(b).cooldown, 0);
    group(kGroup, true);
    frame();
    EXPECT_NE(rb::viewOf(b).angle, rb::viewOf(b).target) << "turning at once";
}

// Destroyed, the block leaves its cells empty.
TEST_F(Rotblocks, DestroyedItLeavesItsCellsEmpty) {
    Actor* b = block(param(64));
    systems::actors::destroyActor(b);
    EXPECT_EQ(cells(), (Cells{0, 0, 0, 0}));
}

}  // namespace
}  // namespace ridetest
