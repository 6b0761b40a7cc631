// The raft and the raft walls.
#include "actors/raft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "rides_fixture.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace rafttest {
namespace {

using namespace ridetest;
namespace raft = actors::raft;
namespace mp = systems::multiplayer;
namespace sa = systems::actors;

constexpr int64_t kRaftX = 200, kRaftY = 100;  // its entity point: the body is 50 px left, 35 px down

// A carriable box: what a raft carries. It falls unless something carried
// it this frame (its velocity where the carriers look for it).
const char* boxName() { return "Box"; }
void boxCreate(Actor* a, uint32_t) {
    a->body.w = a->body.h = 16;
    a->flags = sa::afCarriable;
}
void boxUpdate(Actor* a) {
    int32_t v[2];
    std::memcpy(v, a->data, sizeof v);
    if (a->flags & sa::afCarried) {
        a->flags &= ~sa::afCarried;
        v[1] = 0;
    } else {
        v[1] = std::min(v[1] + 32, 1024);
        a->body.y += v[1];
    }
    std::memcpy(a->data, v, sizeof v);
}
void nothing(Actor*) {}
constexpr ActorImpl BoxImpl = {.getName = boxName, .create = boxCreate, .destroy = nothing, .update = boxUpdate,
                               .draw = nothing};

class Raft : public RideTest {
protected:
    Actor* openRaft() {
        open(600, true);
        tp::reset();
        park(0);
        park(1);
        Actor* r = make(&raft::RaftImpl, kRaftX, kRaftY);
        frame();
        return r;
    }
    static void park(int p) { tp::rec(p).body = {px(480 + 20 * p), px(20), 14, 27}; }
    static raft::RaftData& of(Actor* r) { return raft::dataOf(r); }
    static int64_t centre(const Actor* r) { return (r->body.x + r->body.w * 128) >> 8; }
    // Player p rides it, his centre `offset` px from its middle.
    static void ride(int p, Actor* r, int64_t offset) {
        tp::rec(p).ride = sa::ActorRef(r);
        tp::rec(p).body = {px(centre(r) + offset - 7), r->body.y - px(27), 14, 27};
    }
};

// Its riders pull it toward their side beyond 18 px of its middle, by 4 a
// frame (8 while it still moves the other way) up to 2 px a frame; nearer
// the middle, or pulling both ways alike, it coasts to a stop.
TEST_F(Raft, ItDriftsTowardItsRiders) {
    struct Case {
        const char* name;
        int64_t offsets[2];  // of players 0 and 1 from its middle; 999: not riding
        int32_t start;
        int32_t after1;      // its speed after one frame
    };
    const Case cases[] = {
        {"far right", {30, 999}, 0, 4},
        {"far left", {-30, 999}, 0, -4},
        {"right while going left", {30, 999}, -100, -92},
        {"near the middle", {10, 999}, 100, 96},
        {"on both sides", {30, -30}, -100, -96},
        {"nobody", {999, 999}, 3, 0},
    };
    for (const Case& c : cases) {
        nextCase();
        Actor* r = openRaft();
        for (int p = 0; p < 2; ++p)
            if (c.offsets[p] != 999) ride(p, r, c.offsets[p]);
        of(r).vel.x = c.start;
        frame();
        EXPECT_EQ(of(r).vel.x, c.after1) << c.name;
    }
    // Held far out it speeds up to 2 px a frame, and its riders go along.
    nextCase();
    Actor* r = openRaft();
    ride(0, r, 40);
    for (int f = 0; f < 200; ++f) {
        ride(0, r, 40);
        frame();
    }
    EXPECT_EQ(of(r).vel.x, raft::kMaxSpeed);
    const int32_t before = tp::rec(0).body.x, raftBefore = r->body.x;
    frame();
    EXPECT_EQ(tp::rec(0).body.x - before, r->body.x - raftBefore);
}

// A landing hands it the lander's speed: it goes down, springs back and
// goes on bobbing gently, never more than 5 px above or 3 px below its rest.
TEST_F(Raft, ALandingBobsIt) {
    Actor* r = openRaft();
    const int32_t rest = of(r).restY;
    frames(120);
    ASSERT_NEAR(r->body.y, rest, 256) << "its first small bob";
    ASSERT_TRUE(r->flags & sa::afTakesLandingSpeed);
    ride(0, r, 0);
    of(r).vel.y = 768;  // what the player's ride start hands over
    int32_t lowest = rest, highest = rest;
    for (int f = 0; f < 240; ++f) {
        frame();
        lowest = std::max(lowest, r->body.y);
        highest = std::min(highest, r->body.y);
        ASSERT_LE(r->body.y, rest + 768);
        ASSERT_GE(r->body.y, rest - 1280);
    }
    EXPECT_FALSE(r->flags & sa::afTakesLandingSpeed);
    EXPECT_EQ(lowest, rest + 768) << "pushed down 3 px";
    EXPECT_LT(highest, rest) << "springs back above its rest";
    EXPECT_NEAR(r->body.y, rest, 768) << "bobbing gently again";
}

// Into a wall, solid or a raft wall, it comes back at 40 % of its speed.
TEST_F(Raft, ItBouncesOffWalls) {
    Actor* r = openRaft();
    Actor* wall = make(&raft::RaftWallImpl, kRaftX + 80, kRaftY + 40, 16 | 64u << 16);
    of(r).vel.x = 512;
    int32_t before = 0;
    int guard = 0;
    while (of(r).vel.x > 0 && guard++ < 100) {
        before = of(r).vel.x;
        frame();
    }
    EXPECT_EQ(of(r).vel.x, ((before - 4) * -102) >> 8) << "its speed of that frame, turned";
    EXPECT_EQ(r->body.x + r->body.w * 256, wall->body.x);

    // A solid cell: the same.
    nextCase();
    map.fill(20, 0, 20, 11, 1);
    r = openRaft();
    of(r).vel.x = 512;
    guard = 0;
    while (of(r).vel.x > 0 && guard++ < 100) {
        before = of(r).vel.x;
        frame();
    }
    EXPECT_EQ(of(r).vel.x, ((before - 4) * -102) >> 8);
    EXPECT_EQ((r->body.x >> 8) + r->body.w, 20 * 16);
}

// A carriable actor standing on it goes along, its bottom on its top; one
// that rose into it from below is not picked up.
TEST_F(Raft, ItCarriesWhatStandsOnIt) {
    Actor* r = openRaft();
    Actor* box = make(&BoxImpl, centre(r), (r->body.y >> 8) - 40);
    frames(60);  // it falls onto the raft
    ride(0, r, 40);
    for (int f = 0; f < 30; ++f) {
        ride(0, r, 40);
        const int32_t raftX = r->body.x >> 8, boxX = box->body.x >> 8;
        frame();
        EXPECT_EQ((box->body.x >> 8) - boxX, (r->body.x >> 8) - raftX) << "frame " << f;
        EXPECT_EQ((box->body.y + px(16)) >> 8, r->body.y >> 8) << "frame " << f;
    }
    EXPECT_GT(r->body.x >> 8, kRaftX - 50) << "it has moved";

    // From below: its bottom was under the raft's top the frame before, and
    // it is left where it is (falling on by itself).
    nextCase();
    r = openRaft();
    box = make(&BoxImpl, centre(r), 0);
    box->body.y = r->body.y - px(8);  // half inside
    const int32_t y = box->body.y;
    frame();
    EXPECT_EQ(box->body.y, y + 32) << "only its own fall";
}

// One raft at a time; a drill straight down bounces off it, any other way
// passes.
TEST_F(Raft, OneAtATimeAndADrillDown) {
    Actor* r = openRaft();
    EXPECT_FALSE(raft::RaftImpl.canSpawn(nullptr));
    for (const uint8_t aim : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{4}}) {
        nextCase();
        open(600);
        r = make(&raft::RaftImpl, kRaftX, kRaftY);
        systems::player::state.aim = aim;
        const sa::HitInfo drill = {.kind = sa::hkDrill, .source = nullptr, .damage = 4, .player = 0};
        EXPECT_EQ(raft::RaftImpl.hit(r, &drill), aim == 2 ? 0u : 1u) << int{aim};
    }
    sa::destroyActor(r);
    EXPECT_TRUE(raft::RaftImpl.canSpawn(nullptr));
}

// With two players the drilling player's own aim decides, not the single
// player's state.
TEST_F(Raft, ADrillAnswersTheDrillingPlayersAim) {
    Actor* r = openRaft();
    tp::holdStill();
    systems::player::state.aim = 2;
    tp::rec(0).aim = 0;
    tp::rec(1).aim = 2;
    for (const int p : {0, 1}) {
        const sa::HitInfo drill = {.kind = sa::hkDrill, .source = nullptr, .damage = 4, .player = p};
        EXPECT_EQ(raft::RaftImpl.hit(r, &drill), p == 1 ? 0u : 1u) << "player " << p;
    }
}

}  // namespace
}  // namespace rafttest
