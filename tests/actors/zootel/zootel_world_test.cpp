#include "actors/zootel/zootel_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "actors/npcs/zookeeper.h"
#include "actors/zootel/zoo_bawa.h"
#include "actors/zootel/zoo_ensis.h"
#include "actors/zootel/zoo_fish.h"
#include "actors/zootel/zoo_flower.h"
#include "actors/zootel/zoo_mossbat.h"
#include "actors/zootel/zoo_piranha.h"
#include "zoo_fixture.h"

namespace zooworldtest {
namespace {

using namespace zootest;
namespace zoo = actors::zootel_world;
namespace world = systems::world;
using actors::zoo_bawa::ZooBawaAlphaImpl;
using actors::zoo_bawa::ZooBawaImpl;
using actors::zoo_flower::ZooFlowerImpl;
using actors::npcs::ZookeeperImpl;
using actors::zoo_fish::ZooFishImpl;
using actors::zoo_mossbat::ZooMossbatImpl;
using actors::zoo_piranha::ZooPiranhaImpl;
using actors::zoo_piranha::ZoowaterImpl;

constexpr uint8_t kZooWall = 125, kOneWay = 2, kSolid = 1, kGentleSlope = 16, kSteepSlope = 19, kSlopeWall = 34;

bool noGuard() { return false; }
bool yesGuard() { return true; }

class ZooWorld : public ZooTest {};

// Which twins the spawner makes of one entity of each built kind, by the
// captured set and the fish kinds caught: each species bit brings its own
// twin only, the moss bats by their variant's bit, the fish by its kind's
// bit; the water always comes; a guard answering false keeps any of them
// away. The keeper is made at once for the whole visit, whatever is captured.
TEST_F(ZooWorld, SpawnRule) {
    struct Entity {
        uint16_t kind;
        uint32_t param;
        const ActorImpl* impl;
    };
    const Entity zoo[] = {
        {143, 0, &ZooBawaImpl},       {146, 0, &ZooBawaAlphaImpl},    {149, 0, &ZooFlowerImpl},
        {151, 0 << 2, &ZooMossbatImpl}, {151, 1 << 2, &ZooMossbatImpl}, {151, 2 << 2, &ZooMossbatImpl},
        {157, 0, &ZooPiranhaImpl},    {158, 5 << 10, &ZooFishImpl},   {181, 0, &ZoowaterImpl},
    };
    struct Case {
        const char* name;
        uint32_t captured;
        uint16_t fish;
        std::vector<bool> spawned;  // per entity above
        bool guardRefuses = false;
    };
    const Case cases[] = {
        {"nothing captured", 0, 0, {false, false, false, false, false, false, false, false, true}},
        {"the bawa", 1u << 1, 0, {true, false, false, false, false, false, false, false, true}},
        {"the alpha bawa", 1u << 4, 0, {false, true, false, false, false, false, false, false, true}},
        {"the flower", 1u << 7, 0, {false, false, true, false, false, false, false, false, true}},
        {"the small bat", 1u << 9, 0, {false, false, false, true, false, false, false, false, true}},
        {"the medium bat", 1u << 10, 0, {false, false, false, false, true, false, false, false, true}},
        {"the large bat", 1u << 11, 0, {false, false, false, false, false, true, false, false, true}},
        {"the piranha", 1u << 17, 0, {false, false, false, false, false, false, true, false, true}},
        {"fish kind 5 caught", 0, 1u << 5, {false, false, false, false, false, false, false, true, true}},
        {"every other fish kind caught", 0, 0xFFFF & ~(1u << 5), {false, false, false, false, false, false, false, false, true}},
        {"every other species", ~((1u << 1) | (1u << 4) | (1u << 7) | (7u << 9) | (1u << 17)), 0,
         {false, false, false, false, false, false, false, false, true}},
        {"everything", ~0u, 0xFFFF, {true, true, true, true, true, true, true, true, true}},
        {"everything, but the guard refuses", ~0u, 0xFFFF, {false, false, false, false, false, false, false, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        savedata::sav.capturedSpecies = c.captured;
        savedata::sav.fishKindsCaught = c.fish;
        for (size_t i = 0; i < std::size(zoo); ++i)
            add(zoo[i].kind, 60 + 40 * static_cast<int64_t>(i), 120, zoo[i].param,
                c.guardRefuses ? proc(noGuard) : proc(yesGuard));
        add(178, 600, kFloorY - 20);
        openZoo(250);
        EXPECT_EQ(liveOf(&ZookeeperImpl), 1);
        for (size_t i = 0; i < std::size(zoo); ++i) {
            Actor* a = actorOf(static_cast<int>(i));
            EXPECT_EQ(a != nullptr, c.spawned[i]) << "entity " << i;
            if (a) {
                EXPECT_EQ(a->impl, zoo[i].impl);
            }
        }
    }
}

// The aquarium's fish: the bit of its kind (parameter bits 10-13) among the
// kinds caught; a kind past the twelve shown is refused and logged.
TEST_F(ZooWorld, FishSpawnByKindCaught) {
    struct Case {
        uint16_t caught;
        uint32_t kind;
        bool spawns;
        bool logs;
    };
    const Case cases[] = {
        {0, 0, false, false},           {1u << 0, 0, true, false},      {1u << 3, 3, true, false},
        {1u << 3, 4, false, false},     {1u << 11, 11, true, false},    {0xFFFF, 12, false, true},
        {0xFFFF, 15, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        host.logs.clear();
        savedata::sav.fishKindsCaught = c.caught;
        const systems::levels::SpawnInfo info = {.x = 10, .y = 20, .kind = 158, .spawnParam = c.kind << 10 | 3};
        EXPECT_EQ(zoo::canSpawnFish(&info), c.spawns);
        EXPECT_EQ(loggedPart("fish kind"), c.logs);
    }
    savedata::sav.fishKindsCaught = 0xFFFF;
    const systems::levels::SpawnInfo guarded = {.kind = 158, .spawnParam = 2 << 10, .spawnProc = proc(noGuard)};
    EXPECT_FALSE(zoo::canSpawnFish(&guarded));
}

// A bat of a variant past the three is refused and logged, whatever is captured.
TEST_F(ZooWorld, MossbatVariantPastTheTablesIsRefused) {
    savedata::sav.capturedSpecies = ~0u;
    add(151, 100, 120, 3 << 2);
    add(151, 160, 120, 15 << 2);
    openZoo(300);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_EQ(actorOf(1), nullptr);
    EXPECT_TRUE(loggedPart("variant 3 is not a bat"));
    EXPECT_TRUE(loggedPart("variant 15 is not a bat"));
}

// A species captured while its exhibit is in view shows up at the next
// approach of its entity, without any other step.
TEST_F(ZooWorld, NewlyCapturedSpeciesAppearsAtTheNextApproach) {
    systems::levels::SpawnInfo& e = add(149, 60, kFloorY - 18);
    e.nearRect = {0, 0, 120, 255};
    e.farRect = {-40, -40, 160, 300};
    openZoo(80);
    frames(3);
    EXPECT_EQ(actorOf(0), nullptr);
    savedata::sav.capturedSpecies = 1u << 7;
    frames(3);
    EXPECT_EQ(actorOf(0), nullptr) << "not before the next approach";
    for (int f = 0; f < 200 && playerCentreX() < 470; ++f) frame(kRight);
    frames(10);
    for (int f = 0; f < 300 && !actorOf(0); ++f) frame(kLeft);
    ASSERT_NE(actorOf(0), nullptr);
    EXPECT_EQ(actorOf(0)->impl, &ZooFlowerImpl);
}

// The zoo mask: a zoo wall stops a twin's move; the player walks through it.
TEST_F(ZooWorld, ZooWallStopsTwinsNotThePlayer) {
    map.fill(16, 0, 16, 11, kZooWall);
    openZoo(200);
    Body twin = {px(230), px(kFloorY - 16), 16, 16};
    CellFlags met = 0;
    for (int i = 0; i < 15; ++i) met |= zoo::moveX_zoo(twin, px(4));
    EXPECT_TRUE(met & zoo::kZooMask);
    EXPECT_EQ(twin.x >> 8, 256 - 16) << "it stops at the wall";
    for (int f = 0; f < 400 && playerCentreX() < 300; ++f) frame(kRight);
    EXPECT_GE(playerCentreX(), 300) << "the player walks on through";
}

// Falling onto a one-way platform: the move that crosses its top carries
// its flag (a landing for the kinds), the next ones fall on through it;
// moving up through it meets nothing that stops.
TEST_F(ZooWorld, OneWayPlatformIsCrossedNotStoodOn) {
    map.fill(8, 8, 12, 8, kOneWay);
    openZoo(40);
    Body body = {px(150), px(100), 16, 16};
    std::vector<CellFlags> met;
    for (int i = 0; i < 8; ++i) met.push_back(zoo::moveY_zoo(body, px(4), 3));
    // The platform's top is at 128: the bottom (116 + 4 a move) crosses it on the fourth move.
    for (int i = 0; i < 8; ++i) EXPECT_EQ((met[i] & world::cfOneWay) != 0, i == 3) << "move " << i;
    EXPECT_EQ(body.y >> 8, 132) << "nothing held it";
    const CellFlags up = zoo::moveY_zoo(body, px(-30), 3);
    EXPECT_FALSE(up & zoo::kZooMask);
    EXPECT_EQ(body.y >> 8, 102);
}

// The turn test of the walkers, on the floor (its top at 192) with the
// cells each case adds: walls, zoo walls, slopes, ledges and obstructive
// actors ahead; the walker is a 16 x 16 body on the floor at x 200..215.
TEST_F(ZooWorld, TurnTest) {
    struct Cell {
        int64_t cx, cy;
        uint8_t kind;
    };
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        int64_t x;        // the walker's left edge, pixels
        bool facingLeft;
        bool turns;
        int64_t blockerX = -1;  // an obstructive actor's left edge (16 x 16 on the floor)
    };
    const Case cases[] = {
        {"open floor", {}, 200, false, false},
        {"a wall 7 px ahead", {{14, 11, kSolid}}, 201, false, true},
        {"a wall 8 px ahead", {{14, 11, kSolid}}, 200, false, false},
        {"a zoo wall 7 px ahead", {{14, 11, kZooWall}}, 201, false, true},
        {"a zoo wall behind", {{11, 11, kZooWall}}, 192, false, false},
        {"facing left, a zoo wall 1 px ahead", {{11, 11, kZooWall}}, 192, true, true},
        {"the foot of a climbable slope", {{14, 11, kGentleSlope}}, 201, false, false},
        {"the foot of a steep slope", {{14, 11, kSteepSlope}}, 201, false, false},
        {"a slope that is a wall", {{14, 11, kSlopeWall}}, 201, false, true},
        {"a ledge 8 px ahead", {{14, 12, 0}, {15, 12, 0}}, 200, false, true},
        {"a ledge 9 px ahead", {{14, 12, 0}, {15, 12, 0}}, 199, false, false},
        {"a ledge behind, facing away", {{14, 12, 0}, {15, 12, 0}}, 200, true, false},
        {"a zoo wall is ground at a ledge", {{14, 12, kZooWall}, {15, 12, 0}}, 200, false, false},
        {"in the air: no ground either side", {{11, 12, 0}, {12, 12, 0}, {13, 12, 0}, {14, 12, 0}}, 200, false, false},
        {"an obstructive actor 17 px ahead", {}, 200, false, true, 233},
        {"an obstructive actor 18 px ahead", {}, 200, false, false, 234},
        {"an obstructive actor behind", {}, 200, false, false, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        for (const Cell& cell : c.cells) map.set(cell.cx, cell.cy, cell.kind);
        openZoo(40);
        Actor* walker = make(&ZooFlowerImpl, 0, 0);
        walker->body = {px(c.x), px(kFloorY - 16), 16, 16};
        if (c.blockerX >= 0) {
            Actor* blocker = make(&ZooFlowerImpl, 0, 0);
            blocker->body = {px(c.blockerX), px(kFloorY - 16), 16, 16};
            blocker->flags |= af::afObstructive;
        }
        EXPECT_EQ(zoo::shouldTurn_zoo(walker, c.facingLeft), c.turns);
    }
}

// Two obstructive walkers facing each other turn once within 17 px of each
// other; neither turns for its own body.
TEST_F(ZooWorld, TwoWalkersFacing) {
    openZoo(40);
    Actor* a = make(&ZooFlowerImpl, 0, 0);
    Actor* b = make(&ZooFlowerImpl, 0, 0);
    a->flags |= af::afObstructive;
    b->flags |= af::afObstructive;
    // The probe is 17 px beyond the front edge: it meets the other's body
    // from a gap of 17 px facing right, from 16 px facing left.
    for (int64_t gap : {30, 18, 17, 16, 5}) {
        SCOPED_TRACE(gap);
        a->body = {px(200), px(kFloorY - 16), 16, 16};
        b->body = {px(216 + gap), px(kFloorY - 16), 16, 16};
        EXPECT_EQ(zoo::shouldTurn_zoo(a, false), gap <= 17);
        EXPECT_EQ(zoo::shouldTurn_zoo(b, true), gap <= 16);
        EXPECT_FALSE(zoo::shouldTurn_zoo(a, true)) << "facing away";
    }
}

// The window a twin watches, for every kind that watches one, on both
// sides: its reach, the cell beside the body that looking left never tests
// for walls, the solid cells and zoo walls of the eye line's row that cut it
// (one-way cells and walls of other rows do not), and the span from the eye
// line to the twin's bottom that the player must overlap. Expected windows in
// cells from the twin's own edge cell (xr looking right, xl looking left).
TEST_F(ZooWorld, SightWindows) {
    struct Watcher {
        const char* name;
        const ActorImpl* impl;
        int64_t x, y;  // the entity point
        bool (*seen)(Actor*, bool);
        int reach;
        int64_t (*eyeLine)(const Actor*);  // pixels
    };
    const auto top = [](const Actor* a) -> int64_t { return a->body.y >> 8; };
    const Watcher watchers[] = {
        {"zoo ensis", &actors::zoo_ensis::ZooEnsisImpl, 204, kFloorY - 13, actors::zoo_ensis::checkSeenPlayer, 3, top},
        {"zoo alpha ensis", &actors::zoo_ensis::ZooEnsisAlphaImpl, 204, kFloorY - 13, actors::zoo_ensis::checkSeenPlayer, 3, top},
        {"zoo robot ensis", &actors::zoo_ensis::ZooRoboEnsisImpl, 204, kFloorY - 13, actors::zoo_ensis::checkSeenPlayer, 3, top},
    };
    struct Wall {
        int64_t col;  // from the own edge cell, outward (looking left: leftward)
        int64_t row;  // from the eye line's row
        uint8_t kind;
    };
    struct Case {
        const char* name;
        bool left;
        std::vector<Wall> walls;
        int64_t near, far;  // the window's cells from the own edge cell, outward; -1: the reach
    };
    const Case cases[] = {
        {"right, open", false, {}, 0, -1},
        {"right, a zoo wall in the first cell", false, {{1, 0, kZooWall}}, 0, 1},
        {"right, a solid cell in the second", false, {{2, 0, kSolid}}, 0, 2},
        {"right, a zoo wall at the reach", false, {{-1, 0, kZooWall}}, 0, -1},
        {"right, a one-way cell", false, {{1, 0, kOneWay}}, 0, -1},
        {"right, a zoo wall a row down", false, {{1, 1, kZooWall}}, 0, -1},
        {"right, a zoo wall a row up", false, {{1, -1, kZooWall}}, 0, -1},
        {"left, open", true, {}, 1, -1},
        {"left, a zoo wall beside the body is not tested", true, {{1, 0, kZooWall}}, 1, -1},
        {"left, a zoo wall in the first tested cell", true, {{2, 0, kZooWall}}, 1, 2},
        {"left, a solid cell at the reach", true, {{-1, 0, kSolid}}, 1, -1},
        {"left, two walls: the nearer", true, {{3, 0, kZooWall}, {2, 0, kZooWall}}, 1, 2},
        {"left, a zoo wall a row down", true, {{2, 1, kZooWall}}, 1, -1},
    };
    for (const Watcher& w : watchers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.name);
            nextCase();
            openZoo(480, true);
            putAt(600, 20);
            Actor* a = make(w.impl, w.x, w.y);
            const int64_t eye = w.eyeLine(a), row = eye >> 4, bottom = top(a) + a->body.h;
            const int64_t own = c.left ? (a->body.x >> 8) >> 4 : ((a->body.x >> 8) + a->body.w) >> 4;
            const int64_t out = c.left ? -1 : 1;
            // Looking left the window's near end is the cell beside the body, and
            // the reach counts from there.
            const auto cellAt = [&](int64_t k) { return own + out * (k < 0 ? w.reach + (c.left ? 1 : 0) : k); };
            for (const Wall& wall : c.walls) setCell(cellAt(wall.col), row + wall.row, wall.kind);
            const int64_t nearCell = cellAt(c.near), farCell = cellAt(c.far);
            const int64_t winLeft = std::min(nearCell, farCell) * 16, winRight = (std::max(nearCell, farCell) + 1) * 16;
            const zoo::SightWindow sw = zoo::sightWindow(a, c.left, eye, w.reach);
            EXPECT_EQ(sw.left, winLeft);
            EXPECT_EQ(sw.right, winRight);
            // Across: the player's body overlapping the window by a pixel, or
            // touching it from outside.
            const int64_t midTop = eye - 10;
            struct Place {
                int64_t left, top;
                bool seen;
                const char* what;
            };
            const Place places[] = {
                {winRight - 1, midTop, true, "a pixel inside the right end"},
                {winRight, midTop, false, "just beyond the right end"},
                {winLeft - kPlayerW + 1, midTop, true, "a pixel inside the left end"},
                {winLeft - kPlayerW, midTop, false, "just beyond the left end"},
                {winLeft + 8, eye - kPlayerH, false, "feet on the eye line"},
                {winLeft + 8, eye - kPlayerH + 1, true, "feet a pixel below the eye line"},
                {winLeft + 8, bottom, false, "head at the twin's bottom"},
                {winLeft + 8, bottom - 1, true, "head a pixel above the twin's bottom"},
            };
            for (const Place& p : places) {
                putAt(p.left, p.top);
                EXPECT_EQ(w.seen(a, c.left), p.seen) << p.what;
            }
        }
    }
}

// The attack clock of a kind: a start only more than 50 frames after the
// last (or in the world clock's first 50 frames), which it then records.
TEST_F(ZooWorld, AttackClock) {
    struct Case {
        int64_t now;
        uint64_t last;
        bool starts;
    };
    const Case cases[] = {
        {0, 0, true}, {49, 0, true}, {50, 0, false}, {51, 0, true},
        {100, 50, false}, {101, 50, true}, {49, 40, true}, {5000, 4949, true}, {5000, 4950, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.now) + " after " + std::to_string(c.last));
        world::state.globalTimer = c.now;
        uint64_t last = c.last;
        EXPECT_EQ(zoo::startAttack(last), c.starts);
        EXPECT_EQ(last, c.starts ? static_cast<uint64_t>(c.now) : c.last);
    }
}

}  // namespace
}  // namespace zooworldtest
