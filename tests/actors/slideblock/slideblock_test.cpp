#include "actors/slideblock/slideblock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/crates.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "systems/debris.h"
#include "tests/actors/rides_fixture.h"

namespace ridetest {
namespace {

namespace sb = actors::slideblock;
namespace cam = drune::systems::camera;
namespace gfx = korri::graphics;
using sb::SlideblockImpl;

constexpr uint16_t kKind = 76;
constexpr int kSfxArrive = 82;
constexpr int kGroup = 4;
constexpr uint16_t kSpark = 322;  // the sparks' graphic

// The test level's paths: 0 up 64 px, 1 right 96 px, 2 down 64 px, 3 left
// 96 px, 4 a single point.
constexpr levels::Polypoint kUp[] = {{0, 64}, {0, 0}};
constexpr levels::Polypoint kRightward[] = {{0, 0}, {96, 0}};
constexpr levels::Polypoint kDown[] = {{0, 0}, {0, 64}};
constexpr levels::Polypoint kLeftward[] = {{96, 0}, {0, 0}};
constexpr levels::Polypoint kPoint[] = {{0, 0}};
constexpr levels::Polyline kPaths[] = {{kUp, 2}, {kRightward, 2}, {kDown, 2}, {kLeftward, 2}, {kPoint, 1}};
enum : uint32_t { pUp, pRight, pDown, pLeft, pPoint };

constexpr uint32_t param(uint32_t kind, uint32_t path) {
    return sb::kindParam(kind) | sb::polylineParam(path) | sb::groupParam(kGroup);
}

// The cells of rows r0..r1 from column c0 to c1: '#' solid, 'o' a mirror
// cell, '.' empty, '?' another kind.
std::vector<std::string> dump(int64_t c0, int64_t r0, int64_t c1, int64_t r1) {
    std::vector<std::string> rows;
    for (int64_t r = r0; r <= r1; ++r) {
        std::string row;
        for (int64_t c = c0; c <= c1; ++c) {
            const uint8_t k = world::cellAt(c, r);
            row += k == 1 ? '#' : k == 11 ? 'o' : k ? '?' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Rows of a dump with the columns c0..c1 (of the dump) masked out.
std::vector<std::string> outside(std::vector<std::string> rows, size_t c0, size_t c1) {
    for (std::string& r : rows) r.replace(c0, c1 - c0 + 1, std::string(c1 - c0 + 1, 'x'));
    return rows;
}

class Slideblocks : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        map.level.polylines = kPaths;
        map.level.polylineCount = static_cast<int64_t>(std::size(kPaths));
    }
    void group(bool on) { world::setSwitch(kGroup, on); }
    static sb::View view(Actor* a) { return sb::viewOf(a); }
    static uint32_t priorityOf(Actor* a) { return view(a).tileWord >> 11 & 3; }
    static int sparks() {
        int n = 0;
        for (const systems::debris::Debris& d : systems::debris::debris) n += d.life > 0 && d.graphic == kSpark;
        return n;
    }
};

// A block on a 64 px path up: at rest it stands in the map; its group on, it
// leaves its cells, speeds up by 38/256 px a frame each frame and arrives in
// its 29th sliding frame, snapped exactly onto the end, solid there, with a
// bounce of the camera and its sound. Frame by frame no cell changes outside
// its own column. Made again when the level is entered anew with the group
// on, it starts at the end and only the end's cells are written, also frame
// by frame.
TEST_F(Slideblocks, ABlockSlidesItsPathAndStandsInTheMapAtEachEnd) {
    add(kKind, 80, 160, param(0, pUp));  // 32 x 64 body from (64, 128): cells 4-5, rows 8-11
    open(200);
    Actor* a = actorOf(0);
    ASSERT_EQ(a, nullptr) << "made at once, without a record";
    a = nthOf(&SlideblockImpl, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->flags, systems::actors::afRideable | systems::actors::afNeverDespawn);
    const std::vector<std::string> empty = dump(0, 0, 15, 11);
    frame();
    std::vector<std::string> atStart = empty;
    for (int r = 8; r <= 11; ++r) atStart[static_cast<size_t>(r)].replace(4, 2, "##");
    EXPECT_EQ(dump(0, 0, 15, 11), atStart);

    group(true);
    effects();
    int startedAt = -1, arrivedAt = -1;
    for (int f = 1; f <= 60 && arrivedAt < 0; ++f) {
        frame();
        EXPECT_EQ(outside(dump(0, 0, 15, 11), 4, 5), outside(empty, 4, 5)) << "frame " << f;
        if (startedAt < 0 && view(a).state != 0) startedAt = f;
        if (startedAt > 0 && view(a).state == 0) arrivedAt = f;
    }
    EXPECT_EQ(arrivedAt - startedAt, 29) << "sliding frames";
    EXPECT_EQ(a->body, (drune::types::Body{px(64), px(64), 32, 64}));
    EXPECT_EQ(view(a).vy, 0);
    std::vector<std::string> atEnd = empty;
    for (int r = 4; r <= 7; ++r) atEnd[static_cast<size_t>(r)].replace(4, 2, "##");
    EXPECT_EQ(dump(0, 0, 15, 11), atEnd);
    EXPECT_EQ(cam::bounceAmount, (drune::types::Vec2i{0, 1}));
    EXPECT_TRUE(played(kSfxArrive));
    EXPECT_EQ(a->flags & (systems::actors::afShootable | systems::actors::afRideable), 0u);

    // Entered anew with the group on: the block begins at the end.
    nextCase();
    map.level.polylines = kPaths;
    map.level.polylineCount = static_cast<int64_t>(std::size(kPaths));
    add(kKind, 80, 160, param(0, pUp));
    open(200);
    world::state.switchCurr = world::state.switchNext = 1u << kGroup;
    a = nthOf(&SlideblockImpl, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(dump(0, 0, 15, 11), empty) << "no cells before the block's first update";
    for (int f = 1; f <= 40; ++f) {
        frame();
        EXPECT_EQ(dump(0, 0, 15, 11), atEnd) << "frame " << f;
    }
    EXPECT_EQ(view(a).state, 0);
}

// A rider goes along with the block and is flung on arrival: a rising block
// throws it up with the forced full jump, a sideways block throws it on.
TEST_F(Slideblocks, ARiderIsCarriedAndFlungOnArrival) {
    struct Case {
        const char* what;
        uint32_t kind, path;
        int64_t x, y;  // the entity point
        int64_t playerX;
    };
    const Case cases[] = {
        {"rising", 1, pUp, 160, 176, 160},      // 64 x 32 body from (128, 160), top at 160
        {"sideways", 1, pRight, 160, 176, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        map.level.polylines = kPaths;
        map.level.polylineCount = static_cast<int64_t>(std::size(kPaths));
        add(kKind, c.x, c.y, param(c.kind, c.path));
        open(40);
        Actor* a = nthOf(&SlideblockImpl, 0);
        ASSERT_NE(a, nullptr);
        frames(2);
        standPlayer(c.playerX, top(a));
        frames(4);
        ASSERT_EQ(feet(), top(a)) << "standing on the block's cells";
        group(true);
        const int64_t startLeft = left(a), startFeet = feet(), startX = playerCentreX();
        bool rode = false;
        int f = 0;
        for (; f < 80 && !(f > 2 && view(a).state == 0); ++f) {
            frame();
            if (p().ride.get() == a && view(a).state != 0) {
                rode = true;
                EXPECT_EQ(feet(), top(a)) << "frame " << f;
            }
        }
        EXPECT_TRUE(rode);
        if (c.path == pUp) {
            EXPECT_GE(startFeet - feet(), 64);
            EXPECT_LT(p().vel.y, 0) << "thrown up";
        } else {
            EXPECT_EQ(left(a) - startLeft, 96);
            EXPECT_GE(playerCentreX() - startX, 90);
            EXPECT_GT(p().knockbackVel.x, 0) << "thrown on";
        }
    }
}

// What a sliding block does to a player it meets, by case: a block falling
// faster than 1 px a frame flattens a player on the floor under it, not one
// beside it; a sideways block pushes the player along into a wall and kills
// it there.
TEST_F(Slideblocks, ABlockCrushesOrPushesThePlayerByTheCase) {
    struct Case {
        const char* what;
        uint32_t path;
        int64_t x, y;     // the entity point (kind 0: 32 x 64)
        int64_t playerX;  // the player's centre on the floor
        bool dies;
        uint8_t deathKind;
    };
    const Case cases[] = {
        {"falling onto", pDown, 80, 112, 80, true, 2},
        {"falling beside", pDown, 80, 112, 120, false, 0},
        {"pushed into a wall", pRight, 264, 160, 300, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        map.level.polylines = kPaths;
        map.level.polylineCount = static_cast<int64_t>(std::size(kPaths));
        map.fill(23, 0, 31, 11, 1);  // a wall from x 368
        add(kKind, c.x, c.y, param(0, c.path));
        open(c.playerX);
        frames(3);
        group(true);
        for (int f = 0; f < 90 && player::state.mode != player::pmDead; ++f) frame();
        EXPECT_EQ(player::state.mode == player::pmDead, c.dies);
        if (c.dies) {
            EXPECT_EQ(player::state.deathKind, c.deathKind);
        }
    }
}

// A crate the block squeezes against a wall is crushed.
TEST_F(Slideblocks, ACrateSqueezedAgainstAWallIsCrushed) {
    map.fill(23, 0, 31, 11, 1);  // a wall from x 368
    add(kKind, 264, 160, param(0, pRight));
    open(60);
    Actor* crate = make(&actors::crates::CrateImpl, 340, 176);
    ASSERT_NE(crate, nullptr);
    frames(3);
    group(true);
    for (int f = 0; f < 90 && liveOf(&actors::crates::CrateImpl) > 0; ++f) frame();
    EXPECT_EQ(liveOf(&actors::crates::CrateImpl), 0);
}

// The two-colour block turns from kind 8 into 9 when it arrives, with three
// sparks, and back without; made while its group is on it begins as the
// other colour. The blocks of a kind share one set of tiles and one palette
// user, given back with the last of them.
TEST_F(Slideblocks, TheTwoColourBlockSwapsAndAKindsGraphicsGoWithItsLastBlock) {
    add(kKind, 80, 96, param(8, pDown));
    add(kKind, 240, 96, param(8, pDown));
    open(160);
    Actor* a = nthOf(&SlideblockImpl, 0);
    Actor* b = nthOf(&SlideblockImpl, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(sb::state.usages[8], 2);
    EXPECT_EQ(view(a).tileWord & 0x7FF, view(b).tileWord & 0x7FF) << "one set of tiles";
    EXPECT_EQ(view(a).frame, 1);
    systems::debris::open();
    frames(2);
    group(true);
    for (int f = 0; f < 60 && view(a).kind != 9; ++f) frame();
    EXPECT_EQ(view(a).kind, 9);
    EXPECT_EQ(view(a).frame, 2);
    EXPECT_EQ(sparks(), 6) << "three sparks for each block";
    EXPECT_EQ(sb::state.usages[8], 0);
    EXPECT_EQ(sb::state.usages[9], 2);

    frames(40);  // the sparks die out
    ASSERT_EQ(sparks(), 0);
    group(false);
    for (int f = 0; f < 60 && view(a).kind != 8; ++f) frame();
    EXPECT_EQ(view(a).kind, 8);
    EXPECT_EQ(sparks(), 0) << "no sparks going back";

    const uint16_t palette = gfx::staticGfxData[gfx::gfxSlideblockTall].paletteId;
    const uint16_t usersWithTwo = gfx::palUsages[palette] >> 5;
    SlideblockImpl.suspend(a);
    EXPECT_EQ(sb::state.usages[8], 1);
    EXPECT_EQ(gfx::palUsages[palette] >> 5, usersWithTwo) << "held while a block of the kind is resumed";
    systems::actors::destroyActor(b);
    EXPECT_EQ(sb::state.usages[8], 0);
    EXPECT_EQ(gfx::palUsages[palette] >> 5, usersWithTwo - 1);
    EXPECT_EQ(sb::state.resources[8], 0u);

    // Made while its group is on, an 8 starts as a 9 at the end.
    nextCase();
    map.level.polylines = kPaths;
    map.level.polylineCount = static_cast<int64_t>(std::size(kPaths));
    add(kKind, 80, 96, param(8, pDown));
    beforeSpawner = [] { world::state.switchCurr = 1u << kGroup; };
    open(160);
    EXPECT_EQ(view(nthOf(&SlideblockImpl, 0)).kind, 9);
}

// The sprite goes behind the backgrounds over cells so flagged; the mirror
// kinds send shots straight back, the others stop them; the mirror row
// writes its mirror cells and draws nothing.
TEST_F(Slideblocks, PriorityHitsAndTheKindWithoutAPicture) {
    map.set(15, 9, 123);  // a cell drawn in front of sprites
    add(kKind, 80, 160, param(0, pRight));   // cells 4-5
    add(kKind, 240, 160, param(0, pRight));  // cells 14-15
    add(kKind, 160, 64, param(4, pRight));
    add(kKind, 24, 40, param(5, pRight));    // 48 x 16 from (0, 32)
    open(160);
    frame();
    EXPECT_EQ(priorityOf(nthOf(&SlideblockImpl, 1)), 2u);
    EXPECT_EQ(priorityOf(nthOf(&SlideblockImpl, 3)), 3u);
    const systems::actors::HitInfo shot{.kind = systems::actors::hkShot, .damage = 6};
    EXPECT_EQ(SlideblockImpl.hit(nthOf(&SlideblockImpl, 1), &shot), 0u);
    EXPECT_EQ(SlideblockImpl.hit(nthOf(&SlideblockImpl, 2), &shot), 12u);
    EXPECT_EQ(dump(0, 2, 2, 2), (std::vector<std::string>{"ooo"}));
    EXPECT_EQ(sb::state.usages[5], 1);
    EXPECT_EQ(sb::state.resources[5], 0u) << "kind 5 holds no tiles";
}

// An entity whose kind is past 9, or whose path the level lacks or has a
// single point, is refused with a log line and writes no cells.
TEST_F(Slideblocks, ABlockWithoutASoundKindOrPathIsNotMade) {
    struct Case {
        const char* what;
        uint32_t param;
        const char* log;
    };
    const Case cases[] = {
        {"kind 10", sb::kindParam(10) | sb::polylineParam(pRight), "block kind 10 is not one of the 10"},
        {"a path the level lacks", sb::polylineParam(9), "polyline 9 is not a path"},
        {"a path of one point", sb::polylineParam(pPoint), "polyline 4 is not a path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        map.level.polylines = kPaths;
        map.level.polylineCount = static_cast<int64_t>(std::size(kPaths));
        add(kKind, 80, 160, c.param);
        open(200);
        frames(2);
        EXPECT_EQ(liveOf(&SlideblockImpl), 0);
        EXPECT_TRUE(host.loggedContaining(c.log));
        EXPECT_EQ(dump(4, 8, 5, 11), (std::vector<std::string>(4, "..")));
    }
}

}  // namespace
}  // namespace ridetest
