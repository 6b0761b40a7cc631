/*
 * Checks the helpers that steer walking actors and compare their bodies, and the code that turns
 * sprites to one of eight directions. Small worlds are typed as four rows of text: a map loads its
 * cells into the shared world state, the fixture places dummy actors in it, and the helper under
 * test reads both. Since actors live in shared state too, the loops destroy those they made before
 * the next case. Positions are stored in 1/256 pixel, widths and heights in whole pixels. The tilt
 * and sprite tests need no world and compare plain numbers and attribute words.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "aiutils.h"
#include "drune/systems.h"
#include "game_test.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"
#include "vecutils.h"

namespace {

using systems::actors::Actor;
using systems::actors::ActorImpl;
namespace world = systems::world;

// Cell kinds of the fixture maps, by character.
uint8_t kindOf(char c) {
    // Any character not listed, such as the dots in the maps, becomes kind 0, an empty cell.
    switch (c) {
    case '#': return 1;   // solid
    case '=': return 2;   // one-way from above
    case 's': return 19;  // steep slope to walk up
    case 'w': return 34;  // slope that walkers treat as a wall
    default: return 0;
    }
}

// An 8 x 4-cell world (128 x 64 pixels) built from four rows of text.
struct Map {
    std::array<uint8_t, 32> cells{};
    // The level points into the cells array of the same object, so a copied Map would still point
    // at the cells of the first one.
    world::LevelData level{};
    // Building a Map loads it at once and makes it the current world. Each row must have at least
    // eight characters, since the loops read eight without checking.
    explicit Map(const std::array<const char*, 4>& rows) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) cells[y * 8 + x] = kindOf(rows[y][x]);
        level.width = 8;
        level.height = 4;
        level.cells = cells.data();
        world::loadCells(&level);
    }
};

const char* noName() { return "Dummy"; }
void noCreate(Actor*, uint32_t) {}
void noActor(Actor*) {}
// The callbacks do nothing, so an actor keeps exactly the position, size and flags a test gives
// it.
constexpr ActorImpl kDummy = {
    .getName = noName,
    .create = noCreate,
    .destroy = noActor,
    .update = noActor,
    .draw = noActor,
};

class Ai : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The actor system is opened on top of the base fixture, and before any body is created.
        openActorSys();
    }
    // An actor with its body given in whole pixels.
    Actor* body(int x, int y, int w, int h, uint32_t flags = 0) {
        // Only the position is scaled by 256; the size goes in unscaled. Size and flags are set
        // after creation, which the empty create callback leaves untouched.
        Actor* a = systems::actors::createImpl(&kDummy, drune::types::Vec2f{x * 256, y * 256}, 0);
        a->body.w = w;
        a->body.h = h;
        a->flags = flags;
        return a;
    }
};

TEST(AiTilt, SlopeWordsAddAndClamp) {
    struct Case {
        uint32_t a, b;
        int64_t tilt;
    };
    // A word counts only with 0x800 set: 1, or 2 with 0x2000, positive with 0x100 and negative
    // without. The sum is held within -3 to 3. For example, 0x2800 and 0x900 give -2 + 1 = -1.
    const Case cases[] = {
        {0x800 | 0x100 | 0x2000, 0x800 | 0x100 | 0x2000, 3},  // 4 clamped
        {0x800 | 0x2000, 0x800 | 0x2000, -3},
        {0x800, 0x800, -2},
        {0x800 | 0x100, 0x800 | 0x100, 2},
        {0x800, 0, -1},
        {0, 0x800 | 0x100, 1},
        {0x800 | 0x2000, 0x1, -2},
        {0x800 | 0x2000, 0x800 | 0x100, -1},
        {0x2000 | 0x100, 0, 0},  // steep without slope adds nothing
        {0x1, 0x1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(aiutils::getTilt(c.a, c.b), c.tilt) << std::hex << c.a << " " << c.b;
}

TEST_F(Ai, TurnsAtWallsSlopesAndLedges) {
    struct Case {
        const char* what;
        std::array<const char*, 4> map;
        int x, y, w, h;  // pixels
        bool left, skipLedge;
        bool turn;
    };
    // Cells are 16 pixels wide, so a walker at x 64 with width 16 ends at 80, where column 5
    // begins. In the one-way case the turn proves that '=' counts as ground behind the ledge; in
    // mid-air there is no ground on either side and so no ledge. In the wrap case the right edge
    // is 128, the world's width, and the cell ahead is column 0.
    const Case cases[] = {
        {"open floor", {"........", "........", "........", "########"}, 48, 32, 16, 16, false, false, false},
        {"wall at the top row ahead", {"........", "........", ".....#..", "########"}, 64, 32, 16, 16, false, false, true},
        {"wall behind does not count", {"........", "........", ".....#..", "########"}, 64, 32, 16, 16, true, false, false},
        {"solid cell above the walker", {".....#..", "........", "........", "########"}, 64, 16, 16, 32, false, false, false},
        {"wall 7 px ahead near the feet", {"........", "........", ".....#..", "########"}, 64, 16, 16, 32, false, false, true},
        {"walkable slope under a solid top row", {"........", ".....#..", ".....s..", "########"}, 64, 16, 16, 32, false, false, false},
        {"slope that is a wall", {"........", "........", ".....w..", "########"}, 64, 16, 16, 32, false, false, true},
        {"ledge ahead, ground behind", {"........", "........", "........", "#####..."}, 64, 32, 16, 16, false, false, true},
        {"ledge ahead skipped", {"........", "........", "........", "#####..."}, 64, 32, 16, 16, false, true, false},
        {"ledge behind only", {"........", "........", "........", "#####..."}, 64, 32, 16, 16, true, false, false},
        {"one-way floor is ground", {"........", "........", "........", "=====..."}, 64, 32, 16, 16, false, false, true},
        {"standing on a slope never turns at a ledge", {"........", "........", "........", "###ss..."}, 64, 32, 16, 16, false, false, false},
        {"mid-air", {"........", "........", "........", "........"}, 64, 16, 16, 16, false, false, false},
        {"wall across the wrap", {"........", "........", "#.......", "########"}, 112, 32, 16, 16, false, false, true},
    };
    for (const Case& c : cases) {
        Map map(c.map);
        Actor* walker = body(c.x, c.y, c.w, c.h);
        EXPECT_EQ(aiutils::shouldTurn(walker, c.left, c.skipLedge), c.turn) << c.what;
        // Removed before the next map is loaded, so that the next walker is alone in the world.
        systems::actors::destroyActor(walker);
    }
}

TEST_F(Ai, TurnsAtAnObstructiveActorAhead) {
    Map map({"........", "........", "........", "########"});
    Actor* walker = body(32, 32, 16, 16);  // leading edge 48 moving right, feet 48
    struct Case {
        const char* what;
        int x, y;
        uint32_t flags;
        bool destroyed;
        bool turn;
    };
    // The check looks 12 pixels above the feet, at y 36. A blocker at y 30 spans 30 to 46 and
    // covers it; one at y 20 ends at 36 and does not, because the lower end is exclusive.
    const Case cases[] = {
        {"10 px beyond, covering 12 px above the feet", 58, 30, systems::actors::afObstructive, false, true},
        {"20 px beyond", 68, 30, systems::actors::afObstructive, false, false},
        {"not obstructive", 58, 30, 0, false, false},
        {"destroyed", 58, 30, systems::actors::afObstructive, true, false},
        {"ends exactly at the probe line", 58, 20, systems::actors::afObstructive, false, false},
    };
    for (const Case& c : cases) {
        Actor* blocker = body(c.x, c.y, 16, 16, c.flags);
        // A destroyed blocker keeps its place and flag in this case, yet must not turn the walker.
        // It is skipped by the cleanup below, so it is not destroyed twice.
        if (c.destroyed) systems::actors::destroyActor(blocker);
        EXPECT_EQ(aiutils::shouldTurn(walker, false, false), c.turn) << c.what;
        if (!c.destroyed) systems::actors::destroyActor(blocker);
    }
    // Moving left the probe is 17 px before x.
    Actor* leftBlocker = body(8, 30, 16, 16, systems::actors::afObstructive);
    EXPECT_TRUE(aiutils::shouldTurn(walker, true, false));
    systems::actors::destroyActor(leftBlocker);
    // The same question without the blocker: the answer above came from the actor and not from the
    // map.
    EXPECT_FALSE(aiutils::shouldTurn(walker, true, false));
}

TEST_F(Ai, ObstructiveOverlapIsStrict) {
    Map map({"........", "........", "........", "........"});
    Actor* self = body(32, 32, 16, 16, systems::actors::afObstructive);
    // The actor carries the obstructive flag itself and overlaps its own body fully, so the search
    // has to leave it out.
    EXPECT_FALSE(aiutils::collidingWithObstructiveActor(self));  // itself does not count
    struct Case {
        int x, y;
        uint32_t flags;
        bool colliding;
    };
    // The body spans 32 to 48 on both axes. Blockers at 47 and at 17 (ending at 33) each overlap
    // it by one pixel, which is enough; a shared edge is not.
    const Case cases[] = {
        {47, 47, systems::actors::afObstructive, true},
        {48, 32, systems::actors::afObstructive, false},  // touching the right edge
        {32, 16, systems::actors::afObstructive, false},  // touching the top edge
        {17, 17, systems::actors::afObstructive, true},
        {40, 40, 0, false},
    };
    for (const Case& c : cases) {
        Actor* o = body(c.x, c.y, 16, 16, c.flags);
        EXPECT_EQ(aiutils::collidingWithObstructiveActor(self), c.colliding) << c.x << "," << c.y;
        systems::actors::destroyActor(o);
    }
}

TEST_F(Ai, NearerToThePlayerThanTheInteractor) {
    Actor* interactor = body(100, 0, 16, 16);  // centre 108
    // The player's centre is 80 + 8 / 2 = 84 and the interactor's is 108, so an actor must be less
    // than 24 pixels away to be closer.
    systems::player::state.body = drune::types::Body{80 * 256, 0, 8, 8};  // centre 84
    systems::player::state.interactor = systems::actors::ActorRef(interactor);
    struct Case {
        int x, w;
        bool closer;
    };
    const Case cases[] = {
        {70, 16, true},   // centre 78: 6 px away against 24
        {56, 8, false},   // centre 60: 24 px, not strictly nearer
        {58, 8, true},    // centre 62: 22 px
        {110, 2, false},  // centre 111: 27 px
    };
    for (const Case& c : cases) {
        Actor* a = body(c.x, 0, c.w, 16);
        EXPECT_EQ(aiutils::isCloserToPlayerThanInteractor(a, 0), c.closer) << c.x;
        systems::actors::destroyActor(a);
    }
}

TEST(VecOrient, EightDirectionsByMatrixOrFlip) {
    struct Case {
        int64_t direction;
        uint32_t attr0, attr1;  // from attr0 0xC042, attr1 0x4000 | flip
    };
    // Directions 0 and 4 use no matrix, only the flip bit 0x1000 for 4. The others set 0x100 in
    // attr0 and put a matrix number from 63 down to 58 at bit 8 of attr1: direction 1 gives 0x4000
    // + 0x3F00 = 0x7F00. Directions 8 and -1 are out of range and leave the entry as it was.
    const Case cases[] = {
        {0, 0xC042, 0x4000},         {1, 0xC142, 0x4000 | 63 << 8}, {2, 0xC142, 0x4000 | 62 << 8},
        {3, 0xC142, 0x4000 | 61 << 8}, {4, 0xC042, 0x5000},        {5, 0xC142, 0x4000 | 60 << 8},
        {6, 0xC142, 0x4000 | 59 << 8}, {7, 0xC142, 0x4000 | 58 << 8}, {8, 0xC342, 0x5000},
        {-1, 0xC342, 0x5000},
    };
    for (const Case& c : cases) {
        // Starting with the double-size and flip bits set shows that a valid direction clears what
        // it does not need. The other two fields must come through unchanged.
        OBJ_ATTR e{0xC342, 0x5000, 0x1234, 77};  // starts as a double-size sprite, flipped
        vecutils::orient(e, c.direction);
        EXPECT_EQ(e.attr0, c.attr0) << c.direction;
        EXPECT_EQ(e.attr1, c.attr1) << c.direction;
        EXPECT_EQ(e.attr2, 0x1234u);
        EXPECT_EQ(e.fill, 77);
    }
}

TEST(VecOrient, DirectionFromVelocity) {
    struct Case {
        int32_t x, y;
        int64_t direction;
    };
    // An axis counts only when its speed is beyond 512 either way, and negative y is up. So (512,
    // 512) falls back to 0, while (-512, 513) has only its downward part left and gives 6.
    const Case cases[] = {
        {600, -600, 1}, {100, 100, 0},  {600, 600, 7},  {600, 0, 0},   {-600, 600, 5}, {-600, -600, 3},
        {-600, 0, 4},   {0, 600, 6},    {0, -600, 2},   {512, 512, 0}, {513, -513, 1}, {-512, 513, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vecutils::directionOf({c.x, c.y}), c.direction) << c.x << "," << c.y;
        OBJ_ATTR e{0, 0, 0, 0};
        // The velocity overload must agree with looking up the direction first and orienting by
        // number.
        vecutils::orient(e, drune::types::Vec2f{c.x, c.y});
        OBJ_ATTR expected{0, 0, 0, 0};
        vecutils::orient(expected, c.direction);
        EXPECT_EQ(e.attr1, expected.attr1);
    }
}

}  // namespace
