// The live collision map: cell hitboxes and slope surfaces, the movement
// operations, push-out, rectangles of cells, conveyors and the wrap, on
// small maps whose expected results come from the cell geometry.
#include <gtest/gtest.h>

#include "tests/support/world_map.h"

namespace {

using namespace worldtest;
using world::PixelRect;

class Collision : public testing::Test {
protected:
    void SetUp() override { world::moduleInit(); }
    void TearDown() override { world::moduleInit(); }
};

TEST_F(Collision, CellHitboxesAndSlopeSurfaces) {
    // Cells placed at (2, 3): left 32, top 48. Probe columns are relative
    // to the cell's left edge. "h" is the solid height above the cell bottom
    // (top = 64 - h); for ceilings "lower" is the lower edge below the top.
    struct Case {
        uint8_t kind;
        int64_t probe;
        PixelRect box;
    };
    const Case cases[] = {
        {1, 5, {32, 48, 48, 64}},
        {3, 5, {32, 50, 48, 64}},    // spikes: minus the top 2 rows
        {4, 5, {32, 59, 48, 64}},    // liquid: 5-pixel strip
        {10, 5, {34, 50, 46, 62}},   // inset 2 on every side
        {98, 5, {32, 48, 48, 57}},   // upper 9 rows
        {120, 5, {42, 48, 48, 64}},  // right 6 columns
        {121, 5, {32, 48, 38, 64}},  // left 6 columns
        // Gentle slope over two cells: 16 rises d / 2, 17 carries on from 8.
        {16, 0, {32, 64, 48, 64}},
        {16, 7, {32, 61, 48, 64}},
        {16, 15, {32, 57, 48, 64}},
        {16, -4, {32, 66, 48, 64}},  // empty to its left (top below the bottom)
        {17, 0, {32, 56, 48, 64}},
        {17, 15, {32, 49, 48, 64}},
        {17, 20, {32, 48, 48, 64}},  // clamped to the full cell
        // Steep slope: height d, no lower bound; the mirror image falls.
        {19, 0, {32, 64, 48, 64}},
        {19, 9, {32, 55, 48, 64}},
        {19, 30, {32, 48, 48, 64}},
        {19, -3, {32, 67, 48, 64}},
        {24, 9, {32, 57, 48, 64}},  // mirrored steep: u = 16 - 9
        {21, 4, {32, 58, 48, 64}},  // mirrored gentle: (16 - 4) / 2
        {22, 4, {32, 50, 48, 64}},  // mirrored upper half: (12 + 16) / 2
        // Continuation: full inside, the slope's height beside it.
        {18, 5, {32, 48, 48, 64}},
        {18, -10, {32, 53, 48, 64}},  // (-10 + 32) >> 1 = 11
        {20, -10, {32, 58, 48, 64}},  // steep continuation: -10 + 16 = 6
        // Hill top: the lower of the two surfaces.
        {26, 2, {32, 48, 48, 64}},
        {26, 18, {32, 49, 48, 64}},  // second surface from v = -2: 15
        // Ceiling slopes: full top, lower edge 3 + min(u, 13) below it.
        {14, 0, {32, 48, 48, 64}},   // mirrored: u = 16, at most 13
        {14, 10, {32, 48, 48, 57}},  // u = 6
        {135, 2, {32, 48, 48, 53}},  // not mirrored: u = 2
        {135, 14, {32, 48, 48, 64}},
        {135, -5, {32, 48, 48, 46}},  // left of it: no solid part
    };
    for (const Case& c : cases) {
        const PixelRect b = world::getCellHitbox(2, 3, 32 + c.probe, c.kind);
        EXPECT_EQ(b.left, c.box.left) << "kind " << int(c.kind) << " probe " << c.probe;
        EXPECT_EQ(b.top, c.box.top) << "kind " << int(c.kind) << " probe " << c.probe;
        EXPECT_EQ(b.right, c.box.right) << "kind " << int(c.kind) << " probe " << c.probe;
        EXPECT_EQ(b.bottom, c.box.bottom) << "kind " << int(c.kind) << " probe " << c.probe;
    }
}

// Ground under a pixel point: only inside the solid part of a cell one can
// stand on, so a slope or a spike cell counts from its surface down and a
// cell without solid or one-way flags never does.
TEST_F(Collision, GroundAtAPixelPoint) {
    struct Case {
        uint8_t kind;  // placed at cell (2, 3): x 32..47, y 48..63
        int64_t x, y;
        bool ground;
    };
    const Case cases[] = {
        {1, 40, 48, true},    {1, 40, 47, false},  {1, 47, 63, true}, {1, 48, 63, false},
        {2, 33, 48, true},                                              // one-way
        {3, 40, 49, false},   {3, 40, 50, true},                        // spikes: minus the top 2 rows
        {16, 39, 60, false},  {16, 39, 61, true},                       // gentle slope, probe 7
        {10, 33, 52, false},  {10, 34, 52, true},                       // inset box
        {5, 40, 56, false},   {0, 40, 56, false},                       // neither solid nor one-way
    };
    for (const Case& c : cases) {
        Map map(8, 8);
        map.fill(2, 3, 2, 3, c.kind).load();
        EXPECT_EQ(world::groundAt(c.x, c.y), c.ground) << "kind " << int(c.kind) << " at " << c.x << ", " << c.y;
    }
}

TEST_F(Collision, MoveXStepsUpLowLedgesAndStopsAtHigherOnes) {
    // A wall from row 2 down (top at y = 32) in column 2 (x 32..47); a 14-px
    // wide body whose right edge is at 31 walks 2 px right with its feet
    // 1, 2 or 3 px below the wall's top.
    Map map(8, 8);
    map.fill(2, 2, 2, 7, 1).load();
    struct Case {
        int64_t ledge;
        int64_t x, y;  // pixels afterwards
    };
    const Case cases[] = {{1, 19, 5}, {2, 19, 5}, {3, 18, 8}};
    for (const Case& c : cases) {
        world::Body b = body(17, 32 + c.ledge - 27, 14, 27);
        const world::CellFlags met = world::moveX(b, px(2), world::cfSolid);
        EXPECT_EQ(b.x, px(c.x)) << "ledge " << c.ledge;
        EXPECT_EQ(b.y, px(c.y)) << "ledge " << c.ledge;
        EXPECT_EQ(met, c.ledge == 3 ? world::cfSolid : 0u) << "ledge " << c.ledge;
    }
}

TEST_F(Collision, MoveXAgainstAWallKeepsTheSubPixelPart) {
    Map map(8, 4);
    map.fill(2, 0, 2, 3, 1).load();
    // Right edge 1 px from the wall at x = 32, moving 2.5 px.
    world::Body b{px(16) + 128, px(16), 15, 20};
    EXPECT_EQ(world::moveX(b, 640, world::cfSolid), world::cfSolid);
    EXPECT_EQ(b.x, px(17) + 128);
    // Without moving, a body in the wall stays and gets its flags.
    world::Body inside{px(30), px(16), 8, 8};
    EXPECT_EQ(world::moveX(inside, 0, world::cfSolid), world::cfSolid);
    EXPECT_EQ(inside.x, px(30));
    EXPECT_EQ(inside.y, px(16));
    // Moving left, the same stop at a wall on the left.
    world::Body left{px(49) + 200, px(16), 8, 8};
    world::moveX(left, -5 * 256, world::cfSolid);
    EXPECT_EQ(left.x, px(48) + 200);
}

TEST_F(Collision, MoveXOnSlopes) {
    // One slope cell at (2, 2), x 32..47, y 32..47, nothing else.
    struct Case {
        const char* what;
        uint8_t kind;
        world::Body start;
        int32_t dx;
        int32_t x, y;  // afterwards
        world::CellFlags met;
    };
    const Case cases[] = {
        // From the low side the body stands on the surface under its centre
        // column (probe 34: height 2), its sub-pixel y cleared.
        {"steep slope from its low side", 19, {px(28), px(32) + 64, 8, 16}, px(2), px(30), px(30), 0},
        // From the high side the full-height part stops it like a wall.
        {"steep slope from its high side", 19, {px(48), px(32), 8, 16}, -px(2), px(48), px(32), 0x2801},
        // A wall-slope kind stops a body entering from its low side too,
        // where the plain slope lets it pass below its foot row.
        {"plain slope entered low from the left", 19, {px(20), px(36), 8, 16}, px(8), px(28), px(36), 0},
        {"wall slope entered from the left", 35, {px(20), px(36), 8, 16}, px(8), px(24), px(36), 0x22801},
        {"wall slope entered from the right", 35, {px(48), px(32), 8, 16}, -px(2), px(48), px(32), 0x22801},
        // A hill top is never a wall: the body is carried onto its surface.
        {"hill top from its high side", 26, {px(48), px(32), 8, 16}, -px(2), px(46), px(17), 0},
        // Ceiling slope in the body's top row: the body hangs below it.
        {"ceiling slope", 135, {px(20), px(34), 8, 16}, px(8), px(28), px(35), 0},
    };
    for (const Case& c : cases) {
        Map map(8, 8);
        map.set(2, 2, c.kind).load();
        world::Body b = c.start;
        EXPECT_EQ(world::moveX(b, c.dx, world::cfSolid), c.met) << c.what;
        EXPECT_EQ(b.x, c.x) << c.what;
        EXPECT_EQ(b.y, c.y) << c.what;
    }
}

TEST_F(Collision, OneWayCellsHoldOnlyFromAbove) {
    Map map(8, 8);
    map.fill(0, 2, 7, 2, 2).load();  // one-way row, top at y = 32
    struct Case {
        const char* what;
        int64_t y;
        int32_t dy;
        int64_t endY;
        world::CellFlags met;
    };
    const Case cases[] = {
        {"falling onto it lands on its top", 10, px(8), 16, world::cfOneWay},
        {"rising through it from below", 50, -px(8), 42, 0},
        {"already overlapping it", 20, px(1), 21, 0},
    };
    for (const Case& c : cases) {
        world::Body b = body(34, c.y, 8, 16);
        EXPECT_EQ(world::moveY(b, c.dy, world::cfSolid | world::cfOneWay), c.met) << c.what;
        EXPECT_EQ(b.y, px(c.endY)) << c.what;
    }
    // collide itself sees the one-way cell like any other.
    EXPECT_EQ(world::collide(body(34, 20, 8, 16)), world::cfOneWay);
}

TEST_F(Collision, MoveYStopsAtFloorAndCeilingPixelByPixel) {
    Map map(8, 8);
    map.fill(0, 0, 7, 0, 1).fill(0, 4, 7, 4, 1).load();  // ceiling y < 16, floor y >= 64
    world::Body down{px(20), px(40) + 100, 8, 16};
    EXPECT_EQ(world::moveY(down, px(20), world::cfSolid), world::cfSolid);
    EXPECT_EQ(down.y, px(48) + 100);  // 8 whole pixels, sub-pixel part kept
    world::Body up = body(20, 20, 8, 16);
    world::moveY(up, -px(10), world::cfSolid);
    EXPECT_EQ(up.y, px(16));
    world::Body free = body(20, 30, 8, 16);
    EXPECT_EQ(world::moveY(free, px(3), world::cfSolid), 0u);
    EXPECT_EQ(free.y, px(33));
}

TEST_F(Collision, UnstickPushesOutTheWayWithMostRoomOrUndoes) {
    struct Case {
        const char* what;
        int64_t c0, r0, c1, r1;  // the solid cells
        world::Body start;
        int32_t x, y;
    };
    const Case cases[] = {
        {"right 3 columns in a wall: left by 3", 2, 0, 2, 7, body(21, 16, 14, 27), px(18), px(16)},
        {"left 3 columns in a wall: right by 3", 1, 0, 1, 7, body(29, 16, 14, 27), px(32), px(16)},
        {"feet in the floor: up", 0, 3, 7, 3, body(20, 24, 14, 27), px(20), px(21)},
        {"head in the ceiling: down", 0, 0, 7, 0, body(20, 13, 14, 27), px(20), px(16)},
        {"buried: the move is undone", 0, 0, 3, 3, body(20, 20, 8, 8), px(20) - 300, px(20) - 40},
        {"nothing solid: unchanged", 5, 5, 5, 5, body(20, 20, 8, 8), px(20), px(20)},
    };
    for (const Case& c : cases) {
        Map map(8, 8);
        map.fill(c.c0, c.r0, c.c1, c.r1, 1).load();
        world::Body b = c.start;
        world::unstick(b, 300, 40);
        EXPECT_EQ(b.x, c.x) << c.what;
        EXPECT_EQ(b.y, c.y) << c.what;
    }
}

TEST_F(Collision, RectanglesOfCells) {
    Map map(8, 8);
    map.set(2, 0, 1).set(1, 1, 4).load();
    EXPECT_EQ(world::getRectCellFlags({0, 0, 32, 16}), 0u);  // right edge on the boundary
    EXPECT_EQ(world::getRectCellFlags({0, 0, 33, 16}), world::cfSolid);
    EXPECT_EQ(world::getRectCellFlags({16, 16, 32, 32}), 0x21u);
    EXPECT_EQ(world::getRectCellFlags({48, 0, 48, 16}), 0u);  // ends before it starts: nothing
    EXPECT_EQ(world::getRectCellFlags({-96, 0, -95, 16}), world::cfSolid);  // column -6 is column 2

    // Edits go to the live map only; restoring brings the stored kinds back.
    world::applyCells({0, 0, 40, 20}, 5);
    EXPECT_EQ(world::cellAt(0, 0), 5);
    EXPECT_EQ(world::cellAt(2, 1), 5);
    EXPECT_EQ(world::cellAt(3, 0), 0);
    EXPECT_EQ(world::getRectCellFlags({0, 0, 48, 32}), world::cfWarpTarget);
    EXPECT_EQ(world::getOriginalRectCellFlags({0, 0, 48, 32}), 0x21u);
    EXPECT_EQ(map.cells[2], 1);
    world::restoreCells({16, 0, 33, 16});
    EXPECT_EQ(world::cellAt(0, 0), 5);
    EXPECT_EQ(world::cellAt(1, 0), 0);
    EXPECT_EQ(world::cellAt(2, 0), 1);
    EXPECT_EQ(world::cellAt(1, 1), 5);
}

TEST_F(Collision, TheMapRepeatsBothWays) {
    Map map(32, 4);
    map.set(31, 1, 120).load();  // right 6 columns of its cell
    // At x = -8 the body reads column 31, its hitbox placed at column -1.
    EXPECT_EQ(world::collide(body(-8, 16, 4, 4)), 0x1000000u);
    EXPECT_EQ(world::collide(body(512 - 8, 16, 4, 4)), 0x1000000u);
    EXPECT_EQ(world::collide(body(-12, 16, 4, 4)), 0u);
    EXPECT_EQ(world::collidePoint({-3, 16 + 64}), 0x1000000u);  // row 5 is row 1
    EXPECT_EQ(world::collidePointFixed({px(-7), px(20)}), 0u);
    EXPECT_EQ(world::collidePointFixed({px(-6), px(20)}), 0x1000000u);
}

TEST_F(Collision, MoveToCorrectUniverseBringsPositionsNearTheReference) {
    Map map(32, 16);  // 512 x 256 pixels
    map.load();
    const int32_t w = px(512), h = px(256);
    struct Case {
        int32_t x, y;      // position relative to the reference
        int32_t ex, ey;    // afterwards, relative to the reference
    };
    const Case cases[] = {
        {w / 2, h / 2, w / 2, h / 2},             // exactly half a world: stays
        {w / 2 + 1, h / 2 + 1, 1 - w / 2, 1 - h / 2},
        {-w / 2, -h / 2, -w / 2, -h / 2},
        {-w / 2 - 1, -h / 2 - 1, w / 2 - 1, h / 2 - 1},
        {100, -100, 100, -100},
    };
    const world::Vec2f ref{px(1000), px(-300)};
    for (const Case& c : cases) {
        world::Vec2f p{ref.x + c.x, ref.y + c.y};
        world::moveToCorrectUniverse(p, ref);
        EXPECT_EQ(p.x - ref.x, c.ex) << c.x;
        EXPECT_EQ(p.y - ref.y, c.ey) << c.y;
    }
}

TEST_F(Collision, ConveyorPushes) {
    struct Case {
        const char* what;
        uint8_t mode;
        uint8_t a, b;  // kinds under the left and the right foot
        bool group15;
        int32_t push, kind;
    };
    const Case cases[] = {
        {"mode 1 double pair", 1, 68, 68, false, 2, 0},
        {"mode 1 double pair reversed", 1, 68, 68, true, -2, 0},
        {"mode 1 single", 1, 38, 0, false, 1, 0},
        {"mode 1 single pair clamps to 1", 1, 38, 38, false, 1, 0},
        {"mode 1 mirrored", 1, 53, 53, false, -1, 0},
        {"mode 1 opposite belts cancel", 1, 38, 53, false, 0, 0},
        {"mode 1 reversed-flag cell reports kind 2", 1, 44, 0, false, 1, 2},
        {"mode 1 ignores mode-2 cells", 1, 100, 100, false, 0, 0},
        {"mode 2 flat", 2, 100, 100, false, 1, 0},
        {"mode 2 flat, group 15 changes nothing", 2, 100, 100, true, 1, 0},
        {"mode 2 mirrored", 2, 101, 0, false, -1, 0},
        {"mode 2 gentle slope", 2, 102, 0, false, 1, 1},
        {"mode 2 steep slope doubles", 2, 106, 0, true, 2, 2},
        {"mode 2 ignores mode-1 cells", 2, 38, 38, false, 0, 0},
        {"no conveyors", 0, 68, 100, false, 0, 0},
    };
    for (const Case& c : cases) {
        Map map(8, 4);
        map.load();
        world::state.conveyorMode = c.mode;
        world::state.switchCurr = c.group15 ? 1u << 15 : 0;
        const world::ConveyorPush p = world::getConveyorVel(world::cellFlags[c.a], world::cellFlags[c.b]);
        EXPECT_EQ(p.push, c.push) << c.what;
        EXPECT_EQ(p.kind, c.kind) << c.what;
        EXPECT_EQ(world::conveyorsAreReversed(), c.group15);
    }
}

TEST_F(Collision, ConveyorUnderABody) {
    Map map(8, 4);
    map.set(1, 2, 38).set(2, 2, 68).set(3, 2, 44).load();  // row 2 at y 32..47
    world::state.conveyorMode = 1;
    struct Case {
        const char* what;
        world::Body b;
        int32_t yOffset;
        int32_t push, kind;
    };
    const Case cases[] = {
        {"on the single belt", body(16, 16, 8, 16), 0, 1, 0},
        {"across single and double", body(28, 16, 8, 16), 0, 2, 0},
        {"across double and reversed", body(40, 16, 8, 16), 0, 2, 2},
        {"less than a pixel above the row", {px(16), px(15) + 1, 8, 16}, 0, 1, 0},
        {"a whole pixel above the row", body(16, 15, 8, 16), 0, 0, 0},
        {"two rows up, moved down by the offset", body(16, 0, 8, 16), px(16), 1, 0},
        {"above the row", body(16, 0, 8, 16), 0, 0, 0},
    };
    for (const Case& c : cases) {
        const world::ConveyorPush p = world::getConveyorVel(c.b, c.yOffset);
        EXPECT_EQ(p.push, c.push) << c.what;
        EXPECT_EQ(p.kind, c.kind) << c.what;
    }
    world::state.switchCurr = 1u << 15;
    EXPECT_EQ(world::getConveyorVel(body(28, 16, 8, 16), 0).push, -2);
    world::state.conveyorMode = 2;
    EXPECT_EQ(world::getConveyorVel(body(28, 16, 8, 16), 0).push, 0);
}

TEST_F(Collision, ColumnWalkFindsTheFirstEdgeThatMeetsTheMask) {
    Map map(8, 8);
    map.set(2, 1, 2).set(2, 3, 4).set(2, 5, 1).load();  // one-way, water surface, solid
    struct Case {
        int64_t y0, y1;
        world::CellFlags mask;
        world::CellFlags flags;
        int64_t y;
    };
    const Case cases[] = {
        {0, 100, 0x20, 0x2 | 0x21, 59},    // down to the water's surface (top + 11)
        {0, 40, 0x20, 0x2, 40},            // not reached: the far end
        {60, 100, 0x1, 0x21 | 0x1, 59},    // the water strip is solid too
        {100, 20, 0x2, 0x21 | 0x1, 100},   // upward walks skip one-way cells
        {100, 70, 0x1, 0x1, 96},           // walking up stops at a bottom
    };
    for (const Case& c : cases) {
        const world::ColumnHit hit = world::intersectWorldVertical(40, c.y0, c.y1, c.mask);
        EXPECT_EQ(hit.flags, c.flags) << c.y0 << ".." << c.y1;
        EXPECT_EQ(hit.y, c.y) << c.y0 << ".." << c.y1;
    }
}

TEST_F(Collision, LoadCellsDerivesMasksAndShifts) {
    Map map(64, 16);
    map.set(63, 15, 1).load();
    EXPECT_EQ(world::state.xMask, 63);
    EXPECT_EQ(world::state.yMask, 15);
    EXPECT_EQ(world::state.xShift, 6);
    EXPECT_EQ(world::state.yShift, 4);
    EXPECT_EQ(world::state.xMaskPx, 1023);
    EXPECT_EQ(world::state.yMaskPx, 255);
    EXPECT_EQ(world::cellAt(-1, -1), 1);
    EXPECT_TRUE(world::fitsLiveMap(128, 128));
    EXPECT_TRUE(world::fitsLiveMap(16384, 1));
    EXPECT_FALSE(world::fitsLiveMap(256, 128));
    EXPECT_FALSE(world::fitsLiveMap(48, 16));
    EXPECT_FALSE(world::fitsLiveMap(0, 16));
    EXPECT_FALSE(world::fitsLiveMap(-16, 16));
}

}  // namespace
