#include "actors/junkpile.h"

#include <gtest/gtest.h>

#include "drune/utils.h"
#include "rides_fixture.h"
#include "systems/hitinfo.h"

namespace ridetest {
namespace {

namespace junk = actors::junkpile;
using junk::JunkpileImpl;
using junk::JunkpileSpawnerImpl;

constexpr uint16_t kSpawnerKind = 64;
constexpr int kSfxBurst = 101;

// Spawner parameter: direction and interval in units of 8 frames.
uint32_t spawnerParam(uint32_t dir, uint32_t units) { return dir << 2 | units << 5; }

// The first cell kind whose flags have all of `with` and none of `without`.
int cellKindWith(uint32_t with, uint32_t without) {
    for (int k = 1; k < 256; ++k) {
        const uint32_t f = world::cellFlags[k];
        if ((f & with) == with && !(f & without)) return k;
    }
    return -1;
}

class Junk : public RideTest {
protected:
    // The pile made last (the highest slot of the list's piles), or none.
    static Actor* newestPile() {
        Actor* found = nullptr;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &JunkpileImpl) found = a;
        return found;
    }
    static void hit(Actor* a, int32_t damage) {
        const systems::actors::HitInfo info{.kind = systems::actors::hkHurts, .source = nullptr, .damage = damage, .player = 0};
        a->impl->hit(a, &info);
    }
};

// Spawners made together start staggered by the noise sequence; each sends
// a pile from its centre that slides out 1 px a frame through the scenery,
// behind the foreground, and comes loose after 31 px.
TEST_F(Junk, SpawnersAreStaggeredAndPilesEmergeThroughTheScenery) {
    drune::utils::noiseIndex8 = 0;
    add(kSpawnerKind, 160, 168, spawnerParam(2, 2));  // 16 frames, down
    add(kSpawnerKind, 240, 168, spawnerParam(2, 2));
    open(60);
    Actor* s0 = actorOf(0);
    Actor* s1 = actorOf(1);
    ASSERT_TRUE(s0 && s1);
    EXPECT_EQ(junk::spawnerCountdown(s0), 16 + 6);
    EXPECT_EQ(junk::spawnerCountdown(s1), 16 + 4);
    frames(19);
    EXPECT_EQ(liveOf(&JunkpileImpl), 0);
    frame();  // the second spawner's countdown runs out first
    ASSERT_EQ(liveOf(&JunkpileImpl), 1);
    Actor* pile = newestPile();
    ASSERT_NE(pile, nullptr);
    // At the spawner's centre less (8, 6), already 1 px down (it is updated
    // after its spawner in the frame it is made), then 1 px a frame.
    EXPECT_EQ(left(pile), 240 - 8);
    EXPECT_EQ(top(pile), 168 - 6 + 1);
    EXPECT_EQ(junk::pileOf(pile).mode, 0);
    EXPECT_EQ(junk::pileOf(pile).priority, 3);
    EXPECT_EQ(junk::numJunkpile, 1);
    // Into the floor (row 12 from pixel 192) and on through it: 31 px in all.
    for (int i = 1; i <= 30; ++i) {
        frame();
        EXPECT_EQ(top(pile), 163 + i) << i;
        EXPECT_EQ(junk::pileOf(pile).mode, i < 30 ? 0 : 1) << i;
    }
    EXPECT_EQ(junk::pileOf(pile).timer, 1200);
    EXPECT_EQ(junk::pileOf(pile).priority, 2);
}

// A spawner every 8 frames: six piles, then its turns are skipped (it tries
// again one interval later) until one of them is gone.
TEST_F(Junk, NeverMoreThanSixPiles) {
    add(kSpawnerKind, 160, 100, spawnerParam(2, 1));
    open(60);
    Actor* s = actorOf(0);
    ASSERT_NE(s, nullptr);
    int most = 0;
    for (int f = 0; f < 200; ++f) {
        frame();
        most = std::max(most, liveOf(&JunkpileImpl));
        EXPECT_EQ(junk::numJunkpile, liveOf(&JunkpileImpl)) << f;
        if (liveOf(&JunkpileImpl) == 6) { EXPECT_LE(junk::spawnerCountdown(s), 8) << f; }
    }
    EXPECT_EQ(most, 6);
    systems::actors::destroyActor(newestPile());
    EXPECT_EQ(junk::numJunkpile, 5);
    frames(8);
    EXPECT_EQ(liveOf(&JunkpileImpl), 6);
}

TEST_F(Junk, ASpawnerWithAnUndefinedDirectionIsNotMade) {
    add(kSpawnerKind, 160, 100, spawnerParam(5, 3));
    open(60);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_EQ(liveOf(&JunkpileSpawnerImpl), 0);
}

// Loose, it falls and lands level; it lives 1200 frames from coming loose;
// 12 damage bursts it.
TEST_F(Junk, APileFallsLivesItsTimeAndBurstsAfterTwelveDamage) {
    add(kSpawnerKind, 200, 60, spawnerParam(0, 60));  // up, then one every 480 frames
    add(kSpawnerKind, 100, 60, spawnerParam(0, 60));
    drune::utils::noiseIndex8 = 5;  // the first two of the sequence: 0 and 7
    open(60);
    for (int i = 0; i < 490 && !newestPile(); ++i) frame();
    Actor* a = newestPile();
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_EQ(junk::pileOf(a).mode, 1);
    frames(8);
    EXPECT_EQ(junk::pileOf(a).tilt, 7);  // falling
    for (int i = 0; i < 120 && junk::pileOf(a).velY != 0; ++i) frame();
    EXPECT_EQ(top(a) + a->body.h, kFloorY);
    EXPECT_EQ(junk::pileOf(a).tilt, 3);
    EXPECT_EQ(left(a), 200 - 8);
    const int64_t lifeLeft = junk::pileOf(a).timer;
    EXPECT_GT(lifeLeft, 1100);
    frames(static_cast<int>(lifeLeft));
    EXPECT_EQ(a->impl, &JunkpileImpl);
    frame();
    EXPECT_EQ(a->impl, nullptr);

    Actor* b = newestPile();
    ASSERT_NE(b, nullptr);
    const int before = junk::numJunkpile;
    hit(b, 11);
    EXPECT_EQ(junk::pileOf(b).health, 1);
    EXPECT_EQ(b->impl, &JunkpileImpl);
    effects();
    hit(b, 1);
    EXPECT_EQ(b->impl, nullptr);
    EXPECT_TRUE(played(kSfxBurst));
    EXPECT_EQ(junk::numJunkpile, before - 1);
}

// The tilt of a pile's two feet on slopes: plain +1, steep +2, mirrored
// negative; clamped to 1..5 without a steep cell, 0..6 with one.
TEST_F(Junk, APileOnASlopeTiltsAndSitsLower) {
    const int plain = cellKindWith(world::cfSlope, world::cfSteepSlope | world::cfMirrored | world::cfContinuation |
                                                       world::cfCeilingSlope | world::cfHillTop);
    const int steep = cellKindWith(world::cfSlope | world::cfSteepSlope,
                                   world::cfMirrored | world::cfContinuation | world::cfCeilingSlope | world::cfHillTop);
    const int steepMirrored = cellKindWith(world::cfSlope | world::cfSteepSlope | world::cfMirrored,
                                           world::cfContinuation | world::cfCeilingSlope | world::cfHillTop);
    ASSERT_GT(plain, 0);
    ASSERT_GT(steep, 0);
    ASSERT_GT(steepMirrored, 0);
    struct Case {
        int kind;
        uint8_t tilt;
    };
    const Case cases[] = {{plain, 5}, {steep, 6}, {steepMirrored, 0}, {1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        nextCase();
        map.fill(0, 12, 31, 15, static_cast<uint8_t>(c.kind));
        open(60);
        // Feet 2 px above the row of the slope cells: both feet's lower
        // cells are slope cells of the floor row.
        const drune::types::Body feet = {px(200 - 8), px(kFloorY - 12 - 2), 16, 12};
        EXPECT_EQ(junk::getTilt(feet), c.tilt);
    }
}

}  // namespace
}  // namespace ridetest
