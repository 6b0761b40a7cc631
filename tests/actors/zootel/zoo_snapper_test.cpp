// The zoo's snapper: a head and its segments sharing one chain record.
#include "actors/zootel/zoo_snapper.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "actors/creatures/snapper.h"
#include "zoo_fixture.h"

namespace zoosnappertest {
namespace {

using namespace zootest;
namespace zn = actors::zoo_snapper;
namespace chains = actors::snapper;
using zn::ZooSnapperImpl;

constexpr uint8_t kZooWall = 125;
// The entity point of a snapper on the floor: its body's bottom on the floor.
constexpr int64_t kY = kFloorY - 16;

class ZooSnapper : public ZooTest {
protected:
    static zn::ZooSnapperData& of(Actor* a) { return zn::dataOf(a); }
    // A zoo-walled exhibit: walls in columns 2 and 29.
    void exhibit() {
        for (int64_t row = 0; row < 12; ++row) {
            map.fill(2, row, 2, row, kZooWall);
            map.fill(29, row, 29, row, kZooWall);
        }
    }
    // The parts from the head back.
    static std::vector<Actor*> parts(Actor* head) {
        std::vector<Actor*> v;
        for (Actor* a = head; a; a = of(a).next.get()) v.push_back(a);
        return v;
    }
    static std::pair<int32_t, int32_t> at(const Actor* a) { return {a->body.x >> 8, a->body.y >> 8}; }
};

// A buried ten-part snapper wakes when the player comes within 60 px at its
// height, rises, and grows one segment every 16 frames until it has ten parts.
TEST_F(ZooSnapper, GrowsEverySixteenFramesUpToItsParts) {
    exhibit();
    openZoo(480, true);
    putAt(20, 20);
    Actor* head = make(&ZooSnapperImpl, 300, kY, zn::param(10, true));
    frames(5);
    EXPECT_EQ(of(head).state, zn::znDormant);
    EXPECT_EQ(head->flags, 0u);
    standAt(0, 300 - 14 - 60 - kPlayerW / 2 + 1, kFloorY);  // his right edge 59 px from its left
    frame();
    ASSERT_EQ(of(head).state, zn::znEmerging);
    EXPECT_EQ(head->flags & zn::kAwakeFlags, zn::kAwakeFlags);
    EXPECT_TRUE(zn::facingLeft(head));
    putAt(20, 20);
    std::vector<int> grewAt;
    int count = 1;
    for (int f = 1; f <= 250; ++f) {
        frame();
        const int now = liveOf(&ZooSnapperImpl);
        if (now != count) grewAt.push_back(f);
        count = now;
    }
    EXPECT_EQ(count, 10);
    ASSERT_EQ(grewAt.size(), 9u);
    EXPECT_EQ(grewAt[0], 16);
    for (size_t i = 1; i < grewAt.size(); ++i) EXPECT_EQ(grewAt[i] - grewAt[i - 1], 16) << i;
    EXPECT_EQ(parts(head).size(), 10u);
}

// Not near enough: 61 px away, or beside it but above it, it sleeps on.
TEST_F(ZooSnapper, StaysDormantOutOfReach) {
    struct Case {
        const char* name;
        int64_t centreX, feet;
    };
    const Case cases[] = {{"61 px to the left", 300 - 14 - 61 - kPlayerW / 2, kFloorY},
                          {"61 px to the right", 300 + 14 + 61 + kPlayerW / 2, kFloorY},
                          {"beside it but above", 300 - 30, kFloorY - 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        exhibit();
        openZoo(480, true);
        standAt(0, c.centreX, c.feet);
        Actor* head = make(&ZooSnapperImpl, 300, kY, zn::param(10, true));
        frames(30);
        EXPECT_EQ(of(head).state, zn::znDormant);
        EXPECT_EQ(liveOf(&ZooSnapperImpl), 1);
    }
}

// Each segment replays the head's path 16 frames behind the one before it:
// segment i stands where segment i - 1 stood 16 frames earlier. Lags of 256
// and more wrap round the ring, so segment 17 (lag 276) stands on segment
// 1's point (lag 20), and only the first 15 sit on points of their own.
TEST_F(ZooSnapper, SegmentsReplayThePathAndLongTailsWrap) {
    exhibit();
    openZoo(480, true);
    putAt(20, 20);
    Actor* head = make(&ZooSnapperImpl, 200, kY, zn::param(20, false));
    const std::vector<Actor*> p = parts(head);
    ASSERT_EQ(p.size(), 20u);
    for (size_t i = 1; i < p.size(); ++i) EXPECT_EQ(of(p[i]).lag, 16 * i + 4) << i;
    frames(300);  // the ring full of the head's crawl
    std::vector<std::vector<std::pair<int32_t, int32_t>>> seen(20);
    for (int f = 0; f < 40; ++f) {
        frame();
        for (size_t i = 0; i < p.size(); ++i) seen[i].push_back(at(p[i]));
    }
    for (size_t i = 2; i <= 15; ++i)
        for (int f = 16; f < 40; ++f) EXPECT_EQ(seen[i][f], seen[i - 1][f - 16]) << "segment " << i << " frame " << f;
    for (int f = 0; f < 40; ++f) {
        EXPECT_EQ(seen[17][f], seen[1][f]) << f;
        EXPECT_EQ(seen[18][f], seen[2][f]) << f;
    }
    EXPECT_NE(seen[16], seen[15]);
    // The head crawled: its path is not one point.
    EXPECT_NE(seen[0].front(), seen[0].back());
}

// A segment turns to the way its point moved across; moved straight up or
// down it keeps its flip.
TEST_F(ZooSnapper, SegmentsKeepTheirFlipMovingStraightUpOrDown) {
    struct Case {
        const char* name;
        int dx, dy;
        bool flipBefore, flipAfter;
    };
    const Case cases[] = {{"left", -3, 0, false, true},   {"right", 3, 0, true, false},
                          {"up, flipped", 0, -4, true, true}, {"down, not flipped", 0, 4, false, false},
                          {"up, not flipped", 0, -4, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openZoo(480, true);
        putAt(20, 20);
        Actor* head = make(&ZooSnapperImpl, 200, kY, zn::param(2, false));
        Actor* seg = of(head).next.get();
        ASSERT_NE(seg, nullptr);
        // The head stops writing: the segment reads one point of the ring.
        of(head).state = zn::znDormant;
        chains::Chain& ring = chains::chainOf(of(head).chain);
        chains::PathPoint& point = ring.path[static_cast<uint8_t>(ring.writeIndex - of(seg).lag)];
        point = {10, 10};
        frame();
        if (c.flipBefore)
            of(seg).words.attr1 |= prop::kHFlip;
        else
            of(seg).words.attr1 &= ~prop::kHFlip;
        point = {static_cast<int16_t>(10 + c.dx), static_cast<int16_t>(10 + c.dy)};
        frame();
        EXPECT_EQ(at(seg), std::make_pair(ring.originX + 10 + c.dx, ring.originY + 10 + c.dy));
        EXPECT_EQ((of(seg).words.attr1 & prop::kHFlip) != 0, c.flipAfter);
    }
}

// The head removed: every part is gone after the next frame, and the chain
// record is free once the last part has let go of it.
TEST_F(ZooSnapper, HeadRemovalTakesTheChainAndFreesTheRecord) {
    for (bool buried : {false, true}) {
        SCOPED_TRACE(buried);
        nextCase();
        exhibit();
        openZoo(480, true);
        putAt(20, 20);
        const int64_t free = chains::freeChains();
        Actor* head = make(&ZooSnapperImpl, 200, kY, zn::param(12, buried));
        if (buried) {
            standAt(0, 170, kFloorY);
            frames(100);  // awake, six segments grown
            putAt(20, 20);
        }
        frame();
        EXPECT_EQ(chains::freeChains(), free - 1);
        const int partsBefore = liveOf(&ZooSnapperImpl);
        EXPECT_GT(partsBefore, 1);
        systems::actors::destroyActor(head);
        frame();
        EXPECT_EQ(liveOf(&ZooSnapperImpl), 0);
        EXPECT_EQ(chains::freeChains(), free);
    }
}

// A tail part leaving hands the tail to the part before it, and the record
// stays held while any part is left.
TEST_F(ZooSnapper, ATailLeavingHandsOnTheTail) {
    openZoo(480, true);
    putAt(20, 20);
    const int64_t free = chains::freeChains();
    Actor* head = make(&ZooSnapperImpl, 200, kY, zn::param(3, false));
    std::vector<Actor*> p = parts(head);
    chains::Chain& ring = chains::chainOf(of(head).chain);
    EXPECT_EQ(ring.tail.get(), p[2]);
    systems::actors::destroyActor(p[2]);
    frame();
    EXPECT_EQ(ring.tail.get(), p[1]);
    EXPECT_EQ(chains::freeChains(), free - 1);
}

// The layers: the head on 120, each segment made with it lower than the one
// before by its number, down to 0 and no further, so even the longest tail
// never wraps round over the head.
TEST_F(ZooSnapper, LayersStopAtTheFloor) {
    openZoo(480, true);
    putAt(20, 20);
    Actor* head = make(&ZooSnapperImpl, 200, kY, zn::param(zn::kMaxParts, false));
    const std::vector<Actor*> p = parts(head);
    ASSERT_EQ(p.size(), static_cast<size_t>(zn::kMaxParts));
    EXPECT_EQ(head->layer, zn::kHeadLayer);
    const uint8_t expected[] = {119, 117, 114, 110, 105, 99, 92, 84, 75, 65, 54, 42, 29, 15, 0, 0};
    for (size_t i = 1; i <= std::size(expected); ++i) EXPECT_EQ(p[i]->layer, expected[i - 1]) << i;
    for (size_t i = 1; i < p.size(); ++i) EXPECT_LE(p[i]->layer, p[i - 1]->layer) << i;
}

}  // namespace
}  // namespace zoosnappertest
