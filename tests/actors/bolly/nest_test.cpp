#include "actors/bolly/bolly.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/bullet.h"
#include "actors/door.h"
#include "actors/dodarov.h"
#include "actors/shard/shard.h"
#include "systems/cutscene.h"
#include "tests/actors/rides_fixture.h"

namespace ridetest {
namespace {

namespace bolly = actors::bolly;
using bolly::BollyHeadImpl;
using bolly::BollyNestImpl;
using bolly::BollySegmentImpl;

constexpr uint16_t kKind = 67;
constexpr int64_t kReach = 250;
// The entity point; the nest's body is 32 x 32 from 16 px above it, so its
// centre (216, 179) is level with the centre of a player on the floor.
constexpr int64_t kNestX = 200, kNestY = kFloorY - 13;
constexpr int32_t kCentreX = 216, kCentreY = 179;
// The worm's path: from the nest's mouth to the right, then up the wall.
constexpr levels::Polypoint kPath[] = {{216, 180}, {380, 180}, {380, 40}};
constexpr levels::Polyline kPaths[] = {{kPath, 3}};

constexpr uint32_t param(int64_t reach, bool mirrored = false) {
    return static_cast<uint32_t>(reach) << 11 | (mirrored ? 1u : 0u);
}

// The level's door procedure of a beaten nest: level point 7.
void toPoint7(bool*, uint32_t* destination) { *destination = 7; }

class BollyNests : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        map.level.polylines = kPaths;
        map.level.polylineCount = 1;
    }
    // The nest at its entity on the floor, the player standing at x.
    Actor* openWithNest(int64_t playerX, uint32_t p = param(kReach)) {
        add(kKind, kNestX, kNestY, p, proc(toPoint7));
        open(playerX);
        openCreatureSystems();
        return actorOf(0);
    }
    static bolly::Worm& worm(Actor* nest) { return *bolly::wormOf(nest); }
    static bolly::BollyNest& nestOf(Actor* nest) { return systems::actors::dataOf<bolly::BollyNest>(nest); }
    static Actor* head(Actor* nest) { return nestOf(nest).head.get(); }
    static Vec2f centre(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }
    // Everything the worm does this frame, the player held out of harm's way.
    static void still(int n) {
        for (int i = 0; i < n; ++i) {
            player::state.invincibilityLock = 1;
            frame();
        }
    }
};

TEST_F(BollyNests, SpawnsOnlyWithRoomForItselfAndItsSevenParts) {
    add(kKind, kNestX, kNestY, param(kReach));
    const levels::SpawnInfo& info = entities.back();
    open(40);
    const struct {
        int64_t free;
        bool spawns;
    } cases[] = {{9, true}, {8, true}, {7, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free);
        std::vector<Actor*> fillers;
        while (systems::actors::freeSlots() > c.free) fillers.push_back(make(&bolly::BollySegmentImpl, 0, 0));
        EXPECT_EQ(BollyNestImpl.canSpawn(&info), c.spawns);
        for (Actor* f : fillers) systems::actors::destroyActor(f);
    }
}

TEST_F(BollyNests, MakesItsHeadAndSixSegmentsAndReachesFartherTheNearerThePlayer) {
    Actor* nest = openWithNest(100);
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(liveOf(&BollyHeadImpl), 1);
    EXPECT_EQ(liveOf(&BollySegmentImpl), 6);
    EXPECT_EQ(centre(nest), (Vec2f{px(kCentreX), px(kCentreY)}));
    // The player's distance from the nest's centre, and the path length the
    // tip is sent to (24.8).
    const struct {
        int32_t dx;
        int32_t target;
    } cases[] = {{400, 0}, {251, 0}, {250, 0}, {200, 50 * 256}, {50, 200 * 256}, {0, 250 * 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        player::state.center = {kCentreX - c.dx, kCentreY};
        BollyNestImpl.update(nest);
        EXPECT_EQ(nestOf(nest).target, c.target);
    }
}

TEST_F(BollyNests, TheTipMovesThreePixelsAFrameAlongThePathAndTheChainTrailsItOneLinkApart) {
    Actor* nest = openWithNest(160);
    still(40);
    const bolly::Worm& w = worm(nest);
    EXPECT_GT(nestOf(nest).progress, 0);
    EXPECT_LE(nestOf(nest).progress, 40 * bolly::kMaxStep);
    // The tip along the floor line of the path, the parts behind it 18 px apart.
    EXPECT_EQ(w.parts[0].targetPos.y, 181 * 256);
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.parts[i - 1].targetPos.x - w.parts[i].targetPos.x, 18 * 256);
    }
    // Out of the nest: the head and the first body parts are out.
    EXPECT_EQ(w.parts[1].state, bolly::psOut);
    EXPECT_EQ(w.parts[2].state, bolly::psOut);
}

TEST_F(BollyNests, AHeadShotPushesBackOverTwelveFramesAndDecaysOnlyAfterSixty) {
    Actor* nest = openWithNest(160);
    still(60);
    bolly::Worm& w = worm(nest);
    const systems::actors::HitInfo shot{.kind = systems::actors::hkShot, .damage = 6};
    EXPECT_EQ(BollyHeadImpl.hit(head(nest), &shot), 0u);
    EXPECT_EQ(w.retreatQueue, 6144);
    EXPECT_EQ(w.hold, 60);
    std::vector<int32_t> retreat;
    for (int i = 0; i < 12; ++i) {
        still(1);
        retreat.push_back(w.retreat);
    }
    EXPECT_EQ(retreat, (std::vector<int32_t>{512, 1024, 1536, 2048, 2560, 3072, 3584, 4096, 4608, 5120, 5632, 6144}));
    EXPECT_EQ(w.retreatQueue, 0);
    still(60 - 12);
    EXPECT_EQ(w.retreat, 6144);
    still(1);
    EXPECT_EQ(w.retreat, 6144 - 512);
}

TEST_F(BollyNests, AShotBodyPartBurstsAfterFourteenFramesTheChainClosesAndTheWormIsPushedBack) {
    Actor* nest = openWithNest(160);
    still(60);
    bolly::Worm& w = worm(nest);
    const int32_t before = w.retreat;
    ASSERT_EQ(w.parts[4].state, bolly::psOut);
    const bolly::WormPart behind = w.parts[5];
    // A bullet over part 4, flying right.
    int64_t box[4];
    bolly::getHitbox(w.parts[4], box);
    Actor* bullet = actors::bullet::fire({px(box[0] + 8), px(box[1] + 8)}, {256, 0}, -1, false, 0, 0);
    ASSERT_NE(bullet, nullptr);
    still(1);
    EXPECT_EQ(w.parts[4].state, bolly::psHit);
    EXPECT_TRUE(played(31));
    still(13);
    EXPECT_EQ(w.parts[4].state, bolly::psHit);
    still(1);
    EXPECT_EQ(w.parts[4].kind, behind.kind);
    EXPECT_EQ(w.parts[4].graphic, behind.graphic);
    EXPECT_EQ(w.parts[13].state, bolly::psIn);
    EXPECT_GE(w.retreat, before + 4608 - 512);
    EXPECT_EQ(w.hold, 60);
}

TEST_F(BollyNests, AHeadDrivenHomeWithinTwentyFramesOfAHitBeatsTheWormAndTheNestSpitsFiveShards) {
    Actor* nest = openWithNest(160);
    still(60);
    bolly::Worm& w = worm(nest);
    // The player walks away: the worm retracts; a shot when the head is near home.
    placePlayer(470);
    const systems::actors::HitInfo shot{.kind = systems::actors::hkShot, .damage = 6};
    int guard = 0;
    while (w.parts[1].state == bolly::psOut && guard++ < 600) {
        const Vec2f c = centre(nest);
        const int64_t m = std::abs((w.parts[1].shownPos.x - c.x) >> 8) + std::abs((w.parts[1].shownPos.y - c.y) >> 8);
        if (m < 30 && w.hold == 0) BollyHeadImpl.hit(head(nest), &shot);
        still(1);
    }
    ASSERT_EQ(w.parts[1].state, bolly::psHit) << "the head was not forced back";
    while (w.mode == bolly::wmActive && guard++ < 600) still(1);
    ASSERT_EQ(w.mode, bolly::wmGone);
    EXPECT_EQ(w.shardTimer, 40);
    // The shards: at timer values 33, 25, 17, 9 and 1, flying left (the nest faces left).
    std::vector<int64_t> at;
    for (int t = 0; t < 40; ++t) {
        const int before = liveOf(&actors::shard::DroppedShardImpl);
        still(1);
        if (liveOf(&actors::shard::DroppedShardImpl) > before) at.push_back(w.shardTimer);
    }
    EXPECT_EQ(at, (std::vector<int64_t>{33, 25, 17, 9, 1}));
    EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl), 5);
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::shard::DroppedShardImpl) {
            EXPECT_LT(a->body.x, centre(nest).x + 256);
        }
}

TEST_F(BollyNests, ABeatenNestSwallowsShotsAtItsMouthAMiniBulletToo) {
    Actor* nest = openWithNest(100);
    worm(nest).mode = bolly::wmGone;
    const Vec2f c = centre(nest);
    Actor* bullet = actors::bullet::fire({c.x - px(20), c.y + px(3)}, {512, 0}, -1, false, 0, 0);
    Actor* mini = actors::dodarov::fireMiniBullet({c.x - px(22), c.y - px(6)}, {512, 0}, 0);
    ASSERT_NE(bullet, nullptr);
    ASSERT_NE(mini, nullptr);
    for (int i = 0; i < 10; ++i) still(1);
    EXPECT_TRUE(systems::actors::dataOf<actors::bullet::Bullet>(bullet).eaten);
    EXPECT_TRUE(systems::actors::dataOf<actors::dodarov::MiniBullet>(mini).eaten);
}

TEST_F(BollyNests, TouchingTheWormHurtsADamageablePlayerOnly) {
    for (bool damageable : {true, false}) {
        SCOPED_TRACE(damageable);
        Actor* nest = openWithNest(160);
        still(60);
        bolly::Worm& w = worm(nest);
        // The player on the third body part.
        const bolly::WormPart& p = w.parts[6];
        ASSERT_EQ(p.state, bolly::psOut);
        // In the part's box, a little left of its middle.
        standPlayer((p.shownPos.x >> 8) - 6, kFloorY);
        const int64_t x0 = player::state.body.x;
        player::state.invincibilityLock = damageable ? 0 : 1;
        frame();
        // Hurt: thrown back up and away from the part; else unhurt and left
        // where it stands (the push-off moves only a player sticking out of
        // the segment's box).
        if (damageable) {
            EXPECT_LT(player::state.knockbackVel.x, 0);
            EXPECT_LT(player::state.knockbackVel.y, 0);
        } else {
            EXPECT_EQ(player::state.knockbackVel, (Vec2f{0, 0}));
            EXPECT_EQ(player::state.body.x, x0);
        }
        nextCase();
        map.level.polylines = kPaths;
        map.level.polylineCount = 1;
    }
}

// Standing on a segment: a player who can be hurt is hurt and thrown off;
// one who cannot is pushed off sideways, 2 px a frame, toward the side it
// sticks out on.
TEST_F(BollyNests, StandingOnTheWormHurtsOrPushesOff) {
    for (bool damageable : {true, false}) {
        SCOPED_TRACE(damageable);
        Actor* nest = openWithNest(160);
        still(60);
        Actor* seg = nullptr;  // the segment of body parts 4 and 5
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &BollySegmentImpl && systems::actors::dataOf<bolly::BollySegment>(a).parts[0] == 4) seg = a;
        ASSERT_NE(seg, nullptr);
        ASSERT_EQ(worm(nest).parts[4].state, bolly::psOut);
        int64_t box[4];
        bolly::getTotalHitbox(seg, box);
        // On its top, sticking out 5 px past its left edge.
        standPlayer(box[0] - 5 + player::state.body.w / 2, box[1]);
        player::state.center = player::bodyCenter(player::state.body);
        player::state.ride = systems::actors::ActorRef(seg);
        player::state.invincibilityLock = damageable ? 0 : 1;
        const int32_t x0 = player::state.body.x;
        BollySegmentImpl.update(seg);
        if (damageable) {
            EXPECT_LT(player::state.knockbackVel.x, 0);
            EXPECT_EQ(player::state.knockbackVel.y, -512);
            EXPECT_EQ(player::state.body.x, x0);
        } else {
            EXPECT_EQ(player::state.knockbackVel, (Vec2f{0, 0}));
            EXPECT_EQ(player::state.body.x, x0 - px(2));
        }
        nextCase();
        map.level.polylines = kPaths;
        map.level.polylineCount = 1;
    }
}

TEST_F(BollyNests, APlayerComingOutOfANestIsSmallAndRunsOutOfIt) {
    Actor* nest = openWithNest(216 + 20);
    ASSERT_NE(nest, nullptr);
    EXPECT_TRUE(player::isDodaRovwell());
    EXPECT_TRUE(player::state.hflip);  // the nest faces left
    EXPECT_EQ(worm(nest).mode, bolly::wmGone);
    EXPECT_TRUE(systems::cutscene::scriptInProgress());
    EXPECT_EQ((player::state.body.x >> 8) + player::state.body.w / 2, kCentreX);
}

TEST_F(BollyNests, EnteringABeatenNestTakesThePlayerToItsDestinationAtFullSize) {
    Actor* nest = openWithNest(100);
    worm(nest).mode = bolly::wmGone;
    player::state.spawnMini = true;
    placePlayer(kCentreX);
    still(2);
    EXPECT_EQ(actors::door::targetDoorDest, 7u);
    EXPECT_TRUE(systems::cutscene::scriptInProgress());
    still(75);
    EXPECT_FALSE(player::state.spawnMini);
}

}  // namespace
}  // namespace ridetest
