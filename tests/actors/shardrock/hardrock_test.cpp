#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/crates.h"
#include "actors/shardrock/shardrock.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "tests/actors/rides_fixture.h"

namespace ridetest {
namespace {

namespace sr = actors::shardrock;
namespace cam = drune::systems::camera;
using sr::HardrockImpl;
using systems::actors::HitInfo;

constexpr uint16_t kKind = 58;
constexpr int kSfxStop = 82, kSfxDrillBounces = 40;

constexpr uint32_t fallingParam(uint32_t slot) { return sr::variantParam(1) | sr::restSlotParam(slot); }
constexpr uint32_t slidingParam(uint32_t slot, bool left = false) {
    return sr::variantParam(2) | sr::restSlotParam(slot) | (left ? sr::kMovesBack : 0);
}

// The cells of rows r0..r1 from column c0 to c1: '#' solid, '.' empty.
std::vector<std::string> dump(int64_t c0, int64_t r0, int64_t c1, int64_t r1) {
    std::vector<std::string> rows;
    for (int64_t r = r0; r <= r1; ++r) {
        std::string row;
        for (int64_t c = c0; c <= c1; ++c) row += world::cellAt(c, r) == 1 ? '#' : world::cellAt(c, r) ? '?' : '.';
        rows.push_back(row);
    }
    return rows;
}

class Hardrocks : public RideTest {
protected:
    // The spawner makes what lies within 220 px of the camera's centre.
    void enter(int64_t playerX = 120) {
        openShardrockSys(1);
        open(playerX);
    }
    static bool moving(Actor* a) { return sr::hardViewOf(a).moving; }
};

// Two rocks whose ledges go in the same frame fall one after the other, in
// the order they asked: the second waits in the queue, kept alive, until the
// first has landed. A fall speeds up by 25/256 px a frame each frame, stops
// at the floor snapped to the grid with a thud, and the rock stands in the
// cells again. Frame by frame, no cell but those of the rocks' own columns
// changes.
TEST_F(Hardrocks, RocksFreedTogetherFallOneAfterTheOtherAndSnapToTheGrid) {
    map.fill(4, 6, 5, 6, 1).fill(10, 6, 11, 6, 1);  // a ledge under each
    add(kKind, 80, 80, fallingParam(0));    // cells (4, 4)
    add(kKind, 176, 80, fallingParam(1));   // cells (10, 4)
    enter();
    ASSERT_NE(actorOf(0), nullptr);
    ASSERT_NE(actorOf(1), nullptr);
    EXPECT_EQ(actorOf(0)->flags, systems::actors::afRideable | systems::actors::afDrillDamage);
    frames(3);
    EXPECT_FALSE(moving(actorOf(0)));
    world::applyCells({64, 96, 96, 112}, 0);  // both ledges go
    world::applyCells({160, 96, 192, 112}, 0);
    const std::vector<std::string> before = dump(0, 0, 31, 15);
    auto outsideTheColumns = [](std::vector<std::string> rows) {
        for (std::string& r : rows) r.replace(4, 2, "xx").replace(10, 2, "xx");
        return rows;
    };

    Actor* first = nullptr;
    Actor* second = nullptr;
    int firstLanded = -1, secondStarted = -1, secondLanded = -1;
    for (int f = 1; f <= 120; ++f) {
        frame();
        drune::audio::countDownSoundCooldown();
        if (f == 1) {
            first = moving(actorOf(0)) ? actorOf(0) : actorOf(1);
            second = first == actorOf(0) ? actorOf(1) : actorOf(0);
            EXPECT_FALSE(moving(second));
            EXPECT_TRUE(sr::hardViewOf(second).queued && (second->flags & systems::actors::afNeverDespawn));
        }
        if (firstLanded < 0 && !moving(first)) firstLanded = f;
        if (secondStarted < 0 && moving(second)) secondStarted = f;
        if (secondStarted > 0 && secondLanded < 0 && !moving(second)) secondLanded = f;
        EXPECT_EQ(outsideTheColumns(dump(0, 0, 31, 15)), outsideTheColumns(before)) << "frame " << f;
    }
    // Out of its cells on the frame it asks, it falls from the next: 96 px,
    // which the sum 25 + 50 + ... passes on the 44th; the floor stops the 45th.
    EXPECT_EQ(firstLanded, 46);
    EXPECT_EQ(secondStarted, firstLanded) << "the second starts once the first is out of the queue";
    EXPECT_EQ(secondLanded, secondStarted + 45);
    EXPECT_EQ(actorOf(0)->body, (drune::types::Body{px(64), px(160), 32, 32}));
    EXPECT_EQ(actorOf(1)->body, (drune::types::Body{px(160), px(160), 32, 32}));
    EXPECT_EQ(sr::hardViewOf(first).vy, 0);
    EXPECT_FALSE(first->flags & systems::actors::afRideable);
    std::vector<std::string> landed = before;
    for (int r : {4, 5}) landed[r].replace(4, 2, "..").replace(10, 2, "..");
    for (int r : {10, 11}) landed[r].replace(4, 2, "##").replace(10, 2, "##");
    EXPECT_EQ(dump(0, 0, 31, 15), landed);
    const std::vector<int> e = effects();
    EXPECT_EQ(std::count(e.begin(), e.end(), kSfxStop), 2);
}

// A rock that moved and was then let go by the spawner comes back where it
// stopped, and stays there; a new slot starts where the entity stands.
TEST_F(Hardrocks, AMovedRockComesBackAtItsRestSlot) {
    add(kKind, 80, 80, fallingParam(3));
    enter();
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(sr::state.restSlots[3][0], 4);
    EXPECT_EQ(sr::state.restSlots[3][1], 4);
    frames(60);
    ASSERT_EQ(a->body.y, px(160));
    systems::actors::destroyActor(a);
    EXPECT_EQ(sr::state.restSlots[3][0], 4);
    EXPECT_EQ(sr::state.restSlots[3][1], 10);
    Actor* again = make(&HardrockImpl, 80, 80, fallingParam(3));
    EXPECT_EQ(again->body, (drune::types::Body{px(64), px(160), 32, 32}));
    EXPECT_FALSE(moving(again));
    // Frame by frame after it is made again (the spawner's record makes it
    // there too), only its cells at the slot stand; its first place is empty.
    std::vector<std::string> atSlot = dump(0, 0, 31, 11);
    EXPECT_EQ(atSlot[4].substr(4, 2), "..");
    EXPECT_EQ(atSlot[10].substr(4, 2), "##");
    for (int f = 1; f <= 30; ++f) {
        frame();
        EXPECT_EQ(dump(0, 0, 31, 11), atSlot) << "frame " << f;
    }
    Actor* other = make(&HardrockImpl, 272, 80, fallingParam(64));
    EXPECT_EQ(sr::hardViewOf(other).restSlot, -1) << "a slot past the 64 kept is none";
}

// What a moving rock does to a player, by case: a fall flattens a player on
// the floor under it, not one beside it; a slide pushes a player along and
// kills it against a wall; the drill's hold spares it either way.
TEST_F(Hardrocks, AMovingRockCrushesOrSparesThePlayerByTheCase) {
    struct Case {
        const char* what;
        uint32_t param;
        int64_t rockX, rockY;  // the entity point
        int64_t playerX;       // the player's centre on the floor
        uint8_t mode;          // the player's mode before the rock comes
        bool dies;
        uint8_t deathKind;
    };
    const Case cases[] = {
        {"falling beside", fallingParam(0), 80, 112, 104, player::pmNormal, false, 0},
        {"falling onto", fallingParam(0), 80, 112, 80, player::pmNormal, true, 2},
        {"falling onto the drill's hold", fallingParam(0), 80, 112, 80, player::pmDrilling, false, 0},
        {"pushed along into a wall", slidingParam(0), 48, 176, 200, player::pmNormal, true, 0},
        {"pushed along, the drill holding on", slidingParam(0), 48, 176, 200, player::pmDrilling, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        map.fill(24, 0, 31, 11, 1);  // a wall from x 384
        add(kKind, c.rockX, c.rockY, c.param);
        enter(c.playerX);
        frames(3);
        player::state.mode = static_cast<player::PlayerMode>(c.mode);
        const int64_t startX = playerCentreX();
        for (int f = 0; f < 150 && player::state.mode != player::pmDead; ++f) {
            if (c.mode == player::pmDrilling) player::state.mode = player::pmDrilling;
            frame();
        }
        EXPECT_EQ(player::state.mode == player::pmDead, c.dies);
        if (c.dies) {
            EXPECT_EQ(player::state.deathKind, c.deathKind);
        }
        if (c.param == slidingParam(0)) {
            EXPECT_GT(playerCentreX(), startX) << "pushed ahead";
        }
    }
}

// A falling rock crushes a crate under it against the floor; a sliding one
// crushes a crate against a wall.
TEST_F(Hardrocks, AMovingRockCrushesACrateItPinsToTheMap) {
    for (bool sliding : {false, true}) {
        SCOPED_TRACE(sliding ? "sliding" : "falling");
        nextCase();
        map.fill(24, 0, 31, 11, 1);  // a wall from x 384
        add(kKind, sliding ? 48 : 240, sliding ? 176 : 112, sliding ? slidingParam(0) : fallingParam(0));
        enter(sliding ? 120 : 140);
        Actor* crate = make(&actors::crates::CrateImpl, sliding ? 352 : 240, 176);
        ASSERT_NE(crate, nullptr);
        for (int f = 0; f < 150 && liveOf(&actors::crates::CrateImpl) > 0; ++f) frame();
        EXPECT_EQ(liveOf(&actors::crates::CrateImpl), 0);
    }
}

// The drill bounces off with its sound; everything else is told it met a
// wall. A rock that grows in is drawn scaled from nothing for 16 frames.
TEST_F(Hardrocks, TheDrillBouncesOffAndAGrowingRockScalesIn) {
    add(kKind, 80, 176, sr::variantParam(0) | sr::kGrowsIn);
    enter();
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    effects();
    const HitInfo drill{.kind = systems::actors::hkDrill, .damage = 4};
    const HitInfo beam{.kind = systems::actors::hkHyperBeam, .damage = 12};
    EXPECT_EQ(HardrockImpl.hit(a, &drill), 0u);
    EXPECT_EQ(HardrockImpl.hit(a, &beam), 1u);
    const std::vector<int> e = effects();
    EXPECT_EQ(std::count(e.begin(), e.end(), kSfxDrillBounces), 1);

    nextCase();
    add(kKind, 80, 176, sr::variantParam(0) | sr::kGrowsIn);
    openShardrockSys(1);
    std::vector<int32_t> scales;
    open(120);  // the spawner makes it before the first update
    a = actorOf(0);
    scales.push_back(sr::hardViewOf(a).scale);
    for (int f = 0; f < 17; ++f) {
        frame();
        scales.push_back(sr::hardViewOf(a).scale);
    }
    EXPECT_EQ(scales.front(), 0);
    EXPECT_EQ(scales[8], 128);
    EXPECT_EQ(scales[16], 256);
    EXPECT_EQ(scales.back(), 256);
}

// A hard rock whose entity's procedure refuses it leaves no cells.
TEST_F(Hardrocks, ARefusedRockLeavesNoCells) {
    add(kKind, 80, 176, 0, proc(+[] { return false; }));
    add(kKind, 176, 176, 0);
    enter();
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_EQ(dump(4, 10, 11, 11), (std::vector<std::string>{"......##", "......##"}));
}

}  // namespace
}  // namespace ridetest
