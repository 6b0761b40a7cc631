#include "actors/creatures/snapper.h"

#include <gtest/gtest.h>

#include <vector>

#include "../rides_fixture.h"
#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "actors/creatures/spikyball.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/splatfx.h"
#include "wendle/savedata.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace snappertest {
namespace {

using namespace ridetest;
namespace snap = actors::snapper;
namespace mp = systems::multiplayer;
namespace gfx = korri::graphics;
using snap::Chain;
using snap::Segment;
using snap::SnapperImpl;
using systems::actors::HitInfo;

constexpr uint16_t kKind = 69;
constexpr int64_t kY = kFloorY - 16;  // the entity point: the body (3 px below it, 19 tall) on the floor

constexpr uint32_t param(uint32_t segments, bool disguised = false, bool left = false) {
    return segments << 3 | (disguised ? 4u : 0u) | (left ? 1u : 0u);
}
HitInfo shot(int64_t damage) { return {.kind = systems::actors::hkShot, .damage = damage}; }

class Snappers : public RideTest {
protected:
    void TearDown() override {
        tp::reset();
        RideTest::TearDown();
    }
    void openLevel(int64_t playerX, bool twoPlayers = false) {
        open(playerX, twoPlayers);
        openCreatureSystems();
    }
    static Segment& seg(Actor* a) { return snap::segmentOf(a); }
    static Chain& chainOf(Actor* a) { return snap::chainOf(seg(a).chain); }
    // The chain's segments from the head.
    static std::vector<Actor*> segments(Actor* anyOf) {
        std::vector<Actor*> out;
        for (Actor* x = chainOf(anyOf).head.get(); x; x = seg(x).next.get()) out.push_back(x);
        return out;
    }
    static uint16_t anim(Actor* a) { return actors::prop::animId(seg(a).anim); }
    // Fills the actor pool (with spiky balls far away) until `free` slots are left.
    static void leaveFree(int64_t free) {
        while (systems::actors::freeSlots() > free) make(&actors::spikyball::SpikyBallImpl, 480, 40);
    }
    // Player 0 of two-player play with its feet `feet` px below the segment's
    // top, over its middle, falling at vy.
    static void onTopOf(Actor* a, int32_t feet, int32_t vy = 100, bool mini = false) {
        tp::rec(0).body = {a->body.x + px(a->body.w / 2 - 7), a->body.y + px(feet - 27), 14, 27};
        tp::rec(1).body = {px(20), px(kFloorY - 27), 14, 27};
        tp::rec(0).vel = {0, vy};
        tp::rec(0).knockbackVel = {};
        tp::setShrunk(0, mini);
    }
};

// The spawn check asks for a free slot for every segment of the chain (a
// count over 16 asks for 16).
TEST_F(Snappers, ItSpawnsOnlyWithAFreeSlotForEverySegment) {
    struct Case {
        const char* what;
        uint32_t segments;
        int64_t free;
        bool spawns;
    } cases[] = {
        {"five segments, five free", 5, 5, true},
        {"five segments, four free", 5, 4, false},
        {"forty asked, sixteen free", 40, 16, true},
        {"forty asked, fifteen free", 40, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLevel(100);
        leaveFree(c.free);
        levels::SpawnInfo info{};
        info.spawnParam = param(c.segments);
        EXPECT_EQ(SnapperImpl.canSpawn(&info), c.spawns);
        nextCase();
    }
}

// A count over sixteen is cut to sixteen, with a log line.
TEST_F(Snappers, ALongerChainIsCutToSixteenSegments) {
    openLevel(400);
    host.logs.clear();
    Actor* head = make(&SnapperImpl, 200, kY, param(40));
    EXPECT_EQ(segments(head).size(), 16u);
    EXPECT_EQ(chainOf(head).segmentCount, 16);
    bool logged = false;
    for (const std::string& line : host.logs) logged |= line.find("40 segments asked for; a chain holds 16") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Hidden, it waits until a player comes within 60 px at its height; then it
// faces him, rears up and its segments come out one every 16 frames, each
// standing its delay (16 k + 4 points) behind the head on the path.
TEST_F(Snappers, AHiddenSnapperComesOutNearAPlayerAndItsSegmentsKeepToThePath) {
    openLevel(20);
    Actor* head = make(&SnapperImpl, 200, kY, param(4, true));
    frames(10);
    EXPECT_EQ(seg(head).state, snap::ssDisguised);
    EXPECT_EQ(anim(head), gfx::animFlowerHidden);
    EXPECT_EQ(segments(head).size(), 1u);

    placePlayer(119);  // its right edge 60 px left of the snapper's body
    frames(1);
    EXPECT_EQ(seg(head).state, snap::ssDisguised) << "just outside";
    placePlayer(120);
    frames(1);
    EXPECT_EQ(seg(head).state, snap::ssEmerging);
    EXPECT_TRUE(actors::creature::flipped(seg(head))) << "it turns to the player on its left";
    placePlayer(420);
    std::vector<size_t> lengths;
    for (int n = 1; n <= 48; ++n) {
        frames(1);
        if (n % 16 == 0) lengths.push_back(segments(head).size());
    }
    EXPECT_EQ(lengths, (std::vector<size_t>{2, 3, 4}));

    // The head walks on, writing one point a frame (after its segments have
    // moved: they go first), and segment k stands 16 k + 4 points back.
    frames(120);
    const std::vector<Actor*> chain = segments(head);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(seg(head).state, snap::ssWalking);
    for (size_t k = 1; k < chain.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seg(chain[k]).followDelay, 16 * k + 4);
        const drune::types::Vec2i at = snap::pointBack(chainOf(head), seg(chain[k]).followDelay + 1);
        EXPECT_EQ(left(chain[k]), at.x);
        EXPECT_EQ(top(chain[k]), at.y);
        EXPECT_GT(left(chain[k]), left(chain[k - 1])) << "it walks left, its segments behind it";
    }
}

// With the pool full the chain stays as long as it got.
TEST_F(Snappers, AFullPoolLeavesTheChainShorter) {
    openLevel(20);
    Actor* head = make(&SnapperImpl, 200, kY, param(6, true));
    leaveFree(2);
    placePlayer(160);
    frames(1);
    placePlayer(420);
    frames(16 * 6 + 10);
    EXPECT_EQ(segments(head).size(), 3u);
    EXPECT_EQ(chainOf(head).segmentCount, 3);
}

// A hit on any segment makes the whole chain angry and guards every
// segment for 5 frames.
TEST_F(Snappers, AHitGuardsTheWholeChainForFiveFrames) {
    struct Case {
        const char* what;
        int gap;
        bool counts;
    } cases[] = {{"in the same frame", 0, false}, {"4 frames later", 4, false}, {"5 frames later", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLevel(20);
        Actor* head = make(&SnapperImpl, 200, kY, param(3));
        const std::vector<Actor*> chain = segments(head);
        HitInfo hit = shot(6);
        EXPECT_EQ(chain[1]->impl->hit(chain[1], &hit), 0u);
        EXPECT_EQ(seg(chain[1]).health, 6);
        EXPECT_TRUE(chainOf(head).angry);
        frames(c.gap);
        chain[2]->impl->hit(chain[2], &hit);
        EXPECT_EQ(seg(chain[2]).health, c.counts ? 6 : 12);
        nextCase();
    }
}

// The anger runs out from the segment it starts at: that one rears up
// first, then its neighbours two frames later, then theirs.
TEST_F(Snappers, TheAngerWaveRunsBothWaysFromItsSegment) {
    openLevel(20);
    Actor* head = make(&SnapperImpl, 200, kY, param(5));
    const std::vector<Actor*> chain = segments(head);
    snap::applyAngriness(chain[2], true);
    std::vector<int> rearsAt(5, -1);
    for (int n = 1; n <= 8; ++n) {
        for (Actor* a : chain) a->impl->update(a);
        for (size_t k = 0; k < chain.size(); ++k)
            if (rearsAt[k] < 0 && seg(chain[k]).state == snap::ssRoaring) rearsAt[k] = n;
    }
    EXPECT_EQ(rearsAt, (std::vector<int>{6, 4, 2, 4, 6}));
    EXPECT_TRUE(played(snap::kSfxAngry));
}

// Jumping on a segment bounces the player (higher with the jump key held,
// three quarters as high in the mini form) and angers the chain; on an
// angry snapper it renews the anger, on an angry mini chain it does not.
TEST_F(Snappers, AStompBouncesThePlayerAndAngersTheChain) {
    struct Case {
        const char* what;
        bool mini, jump, shrunk, angry;
        int32_t vy;
        uint16_t anger;
    } cases[] = {
        {"calm", false, false, false, false, -512, 50},
        {"jump held", false, true, false, false, -1408, 50},
        {"shrunk player", false, false, true, false, -384, 50},
        {"angry: renewed", false, false, false, true, -512, 50},
        {"mini chain, angry: not renewed", true, false, false, true, -512, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLevel(20, true);
        Actor* head = make(&SnapperImpl, 200, kY, param(2));
        if (c.mini) {
            head->impl->shrink(head);
            Actor* fx = nthOf(&snap::SnapperShrinkEffectImpl, 0);
            for (int i = 0; i < 11; ++i) fx->impl->update(fx);
            head = chainOf(nthOf(&snap::MiniSnapperImpl, 0)).head.get();
            ASSERT_NE(head, nullptr);
        }
        Chain& chain = chainOf(head);
        chain.angry = c.angry;
        chain.angerTimer = c.angry ? 20 : 0;
        gameinput::controls[0].playKeysNow = c.jump ? kJump : 0;
        onTopOf(head, 2, 100, c.shrunk);
        head->impl->update(head);
        EXPECT_EQ(tp::rec(0).vel.y, c.vy);
        EXPECT_TRUE(chain.angry);
        EXPECT_EQ(chain.angerTimer, c.anger);
        EXPECT_EQ(chain.stompCooldown, 5);
        EXPECT_EQ(tp::tally().hurts[0], 0) << "a stomp does no harm";
        EXPECT_TRUE(played(snap::kSfxStomp));
        gameinput::controls[0].playKeysNow = 0;
        nextCase();
    }
}

// A body segment killed: the ones behind close up 16 points. The head
// killed: the next segment takes the lead, the record and an angry face.
TEST_F(Snappers, ADeadSegmentClosesTheGapAndADeadHeadHandsTheLeadOn) {
    add(kKind, 200, kY, param(4));
    openLevel(20);
    Actor* head = actorOf(0);
    ASSERT_NE(head, nullptr);
    frames(40);
    std::vector<Actor*> chain = segments(head);
    ASSERT_EQ(chain.size(), 4u);
    HitInfo kill = shot(99);
    EXPECT_EQ(chain[1]->impl->hit(chain[1], &kill), 2u);
    EXPECT_EQ(segments(head), (std::vector<Actor*>{chain[0], chain[2], chain[3]}));
    EXPECT_EQ(seg(chain[2]).followTarget, 20);
    EXPECT_EQ(seg(chain[3]).followTarget, 36);
    frames(100);  // it rears, roars and runs on, closing up
    EXPECT_EQ(seg(chain[2]).followDelay, 20);
    EXPECT_EQ(chainOf(head).tail.get(), chain[3]);

    const uint8_t writeIndex = chainOf(head).writeIndex;
    EXPECT_EQ(head->impl->hit(head, &kill), 2u);
    Actor* next = chain[2];
    EXPECT_EQ(chainOf(next).head.get(), next);
    EXPECT_EQ(actorOf(0), next) << "the record goes with the lead";
    EXPECT_EQ(seg(next).state, snap::ssBecomingHead);
    EXPECT_EQ(anim(next), gfx::animSnapperNewHeadAngry);
    EXPECT_EQ(chainOf(next).writeIndex, static_cast<uint8_t>(writeIndex - 16));
    EXPECT_EQ(seg(chain[3]).followTarget, 20);
    EXPECT_EQ(chainOf(next).segmentCount, 2);
}

// The last segment of a whole chain, weakened, may be captured; a segment
// of a longer chain may not.
TEST_F(Snappers, OnlyALoneSegmentCanBeCaptured) {
    openLevel(20);
    openChargeshotSys();
    savedata::setBit(savedata::sav.pickupHave, 9);
    savedata::sav.upgradeBits = 0x3;
    savedata::sav.chargeShotMode = actors::chargeshot::cmWarpBolt;
    Actor* head = make(&SnapperImpl, 200, kY, param(2));
    Actor* last = seg(head).next.get();
    HitInfo weaken = shot(7);
    last->impl->hit(last, &weaken);
    EXPECT_EQ(seg(last).health, 5);
    EXPECT_EQ(systems::capture::curCapturable(), nullptr) << "one of two";
    frames(6);
    HitInfo kill = shot(99);
    head->impl->hit(head, &kill);
    EXPECT_EQ(systems::capture::curCapturable(), last) << "the lone last segment, weakened";
    EXPECT_EQ(last->impl->capture(last), 0u);
    EXPECT_EQ(last->impl, nullptr);
    EXPECT_NE(nthOf(&actors::captureeffect::CaptureEffectImpl, 0), nullptr);
}

// A head running into a liquid dies at once, and the next segment leads.
TEST_F(Snappers, AHeadDiesInALiquid) {
    map.fill(16, 12, 17, 12, 4);  // a pool's surface ahead of it
    openLevel(20);
    Actor* head = make(&SnapperImpl, 200, kY, param(2));
    Actor* second = seg(head).next.get();
    snap::applyAngriness(head, true);  // angry, it turns only at walls
    for (int n = 0; n < 200 && head->impl; ++n) frame();
    EXPECT_EQ(head->impl, nullptr) << "the head is gone";
    EXPECT_GE(left(head) + 28, 256) << "over the pool";
    ASSERT_NE(second->impl, nullptr);
    EXPECT_EQ(chainOf(second).head.get(), second);
}

// The random draw of an angry head: a second point whenever the xorshift
// state before the draw has bit 0 equal to bit 17 of state ^ (state << 13).
TEST_F(Snappers, AnAngryHeadWritesASecondPointByTheRandomDraw) {
    openLevel(20);
    Actor* head = make(&SnapperImpl, 200, kY, param(1));
    frames(4);
    Chain& c = chainOf(head);
    c.angry = true;
    c.angerTimer = 50;
    for (uint32_t state : {0x12345u, 0x2468Au, 0xDEADBEEFu, 0x0BADF00Du, 1u, 0x20001u}) {
        SCOPED_TRACE(state);
        korri::utils::prngState = state;
        const bool even = (state & 1) == ((state ^ (state << 13)) >> 17 & 1);
        const uint8_t before = c.writeIndex;
        seg(head).vel.y = 0;
        head->impl->update(head);
        EXPECT_EQ(static_cast<uint8_t>(c.writeIndex - before), even ? 2 : 1);
    }
}

// Shrunk, the chain goes at once; its silhouettes shrink for 11 updates,
// then a mini chain of as many segments walks on from the scaled path. Short
// of slots it waits, and tries again at every update.
TEST_F(Snappers, AShrinkMakesTheMiniChainOnTheScaledPathOrWaits) {
    struct Case {
        const char* what;
        bool crowded;
    } cases[] = {{"room for the mini chain", false}, {"the pool full", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        add(kKind, 200, kY, param(3));
        openLevel(20);
        Actor* head = actorOf(0);
        frames(60);
        const std::vector<Actor*> chain = segments(head);
        ASSERT_EQ(chain.size(), 3u);
        chain[1]->impl->shrink(chain[1]);
        for (Actor* a : chain) EXPECT_EQ(a->impl, nullptr);
        Actor* fx = actorOf(0);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->impl, &snap::SnapperShrinkEffectImpl);
        if (c.crowded) leaveFree(2);
        for (int i = 0; i < 10; ++i) fx->impl->update(fx);
        EXPECT_EQ(fx->impl, &snap::SnapperShrinkEffectImpl) << "still shrinking";
        fx->impl->update(fx);
        if (c.crowded) {
            EXPECT_EQ(fx->impl, &snap::SnapperShrinkEffectImpl) << "it waits";
            EXPECT_EQ(liveOf(&snap::MiniSnapperImpl), 0);
            systems::actors::destroyActor(nthOf(&actors::spikyball::SpikyBallImpl, 0));
            frames(10);
        }
        ASSERT_EQ(liveOf(&snap::MiniSnapperImpl), 3);
        Actor* mini = actorOf(0);
        ASSERT_NE(mini, nullptr);
        EXPECT_EQ(mini->impl, &snap::MiniSnapperImpl) << "the record names the mini head";
        EXPECT_EQ(snap::chainLength(mini), 3);
        if (!c.crowded) {
            // Each mini segment stands where its silhouette ended, on the
            // path scaled about the head: nearer to it than the big chain.
            const Chain& shrunk = chainOf(mini);
            int k = 0;
            for (Actor* m = mini; m; m = seg(m).next.get(), ++k) {
                EXPECT_EQ(left(m), shrunk.shrinkEnd[k].x);
                EXPECT_EQ(top(m), shrunk.shrinkEnd[k].y + 1);
            }
            EXPECT_LT(std::abs(shrunk.shrinkEnd[2].x - shrunk.shrinkEnd[0].x),
                      std::abs(shrunk.shrinkStart[2].x - shrunk.shrinkStart[0].x));
        }
        nextCase();
    }
}

// The mini snapper is slower, hurts only a shrunk player, and a new mini
// head is angry.
TEST_F(Snappers, AMiniChainIsSlowerAndHurtsOnlyAShrunkPlayer) {
    openLevel(20, true);
    Actor* head = make(&SnapperImpl, 200, kY, param(2));
    frames(30);
    head->impl->shrink(head);
    frames(30);
    Actor* mini = chainOf(nthOf(&snap::MiniSnapperImpl, 0)).head.get();
    ASSERT_NE(mini, nullptr);
    tp::rec(0).body = tp::rec(1).body = {px(20), px(kFloorY - 27), 14, 27};
    frames(60);
    EXPECT_EQ(std::abs(seg(mini).vel.x), 153 - 17) << "a snapper walks at 256 - 17";

    for (bool shrunk : {false, true}) {
        SCOPED_TRACE(shrunk);
        tp::rec(0).body = {mini->body.x, mini->body.y - px(10), 14, 14};
        tp::rec(0).vel = {0, -200};
        tp::setShrunk(0, shrunk);
        tp::tally().hurts[0] = 0;
        chainOf(mini).stompCooldown = 0;
        mini->impl->update(mini);
        EXPECT_EQ(tp::tally().hurts[0], shrunk ? 1 : 0);
    }

    HitInfo kill = shot(99);
    Actor* next = seg(mini).next.get();
    ASSERT_NE(next, nullptr);
    chainOf(mini).hitCooldown = 0;
    EXPECT_EQ(mini->impl->hit(mini, &kill), 2u);
    EXPECT_EQ(chainOf(next).head.get(), next);
    EXPECT_EQ(anim(next), gfx::animSnapperNewHeadAngry);
    EXPECT_EQ(seg(next).state, snap::msBecomingHead);
}

}  // namespace
}  // namespace snappertest
