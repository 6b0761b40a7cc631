#include "actors/creatures/mossbat.h"

#include <gtest/gtest.h>

#include <vector>

#include "../rides_fixture.h"
#include "actors/chargeshot.h"
#include "actors/shrinkeffect.h"
#include "systems/capture.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/splatfx.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace mossbattest {
namespace {

using namespace ridetest;
namespace bat = actors::mossbat;
namespace mp = systems::multiplayer;
namespace capture = systems::capture;
using bat::MossbatImpl;
using systems::actors::HitInfo;

constexpr uint16_t kMossbatKind = 70;

class Mossbat : public RideTest {
protected:
    void openLevel(int64_t playerX, bool twoPlayers = false) {
        open(playerX, twoPlayers);
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        tp::reset();
        accolades::resetAccolades();
    }
    static bat::MossbatData& of(Actor* a) { return bat::dataOf(a); }
    static std::vector<Actor*> bats() {
        std::vector<Actor*> found;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &MossbatImpl) found.push_back(a);
        return found;
    }
    static uint32_t hit(Actor* a, int64_t damage, uint8_t kind = systems::actors::hkShot) {
        const HitInfo info = {.kind = kind, .source = nullptr, .damage = damage, .player = 0};
        return a->impl->hit(a, &info);
    }
    static void readyWarpBolt() {
        openChargeshotSys();
        savedata::setBit(savedata::sav.pickupHave, 9);
        savedata::sav.upgradeBits = 0x3;
        savedata::sav.chargeShotMode = actors::chargeshot::cmWarpBolt;
    }
    // Holds a flying bat still for a few frames: no steering, no drift.
    static void hold(Actor* a) {
        of(a).timer = 5;
        of(a).vel = of(a).knock = {};
    }
};

// A large bat takes 18 damage and splits into two medium bats of 12, each of
// which splits into two small bats of 6; only the small ones count kills.
// While any bat of the tree lives the record's disabled count equals the
// living split bats, so the spawner does not bring the large one back.
TEST_F(Mossbat, TheSplitTree) {
    add(kMossbatKind, 200, 72, 0x8);
    openLevel(60);
    Actor* large = actorOf(0);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(of(large).variant, 2);
    EXPECT_EQ(of(large).health, 18);
    EXPECT_EQ(of(large).state, bat::msHanging);
    EXPECT_EQ(large->flags, bat::kFlags | systems::actors::afShrinkable | systems::actors::afHitByFallingPlatforms);
    EXPECT_EQ(hit(large, 17), 0u);
    EXPECT_EQ(of(large).state, bat::msHurt) << "hurt, awake";
    const drune::types::Body body = large->body;
    EXPECT_EQ(hit(large, 1), 2u);
    systems::spawners::Spawner& record = systems::spawners::spawners[0];
    EXPECT_EQ(record.respawnDelay, 600);

    std::vector<Actor*> mediums = bats();
    ASSERT_EQ(mediums.size(), 2u);
    EXPECT_EQ(record.disabledCount, 2);
    int pushedRight = 0;
    for (Actor* m : mediums) {
        EXPECT_EQ(of(m).variant, 1);
        EXPECT_EQ(of(m).health, 12);
        EXPECT_EQ(of(m).state, bat::msFlying);
        EXPECT_EQ(of(m).timer, 60);
        EXPECT_EQ(bat::parentOf(m), &record);
        EXPECT_EQ(left(m), (body.x >> 8) + 2);
        EXPECT_EQ(top(m), (body.y >> 8) + 2);
        EXPECT_EQ(std::abs(of(m).knock.x), 512);
        pushedRight += of(m).knock.x > 0;
    }
    EXPECT_EQ(pushedRight, 1) << "one each way";
    EXPECT_EQ(accolades::accoladeStats[0].kills, 0);

    int64_t kills = 0;
    for (Actor* m : mediums) {
        EXPECT_EQ(hit(m, 12), 2u);
        std::vector<Actor*> small;
        for (Actor* b : bats())
            if (of(b).variant == 0) small.push_back(b);
        ASSERT_EQ(small.size(), 2u);
        EXPECT_EQ(record.disabledCount, static_cast<int64_t>(bats().size()));
        for (Actor* s : small) {
            EXPECT_EQ(of(s).health, 6);
            EXPECT_EQ(std::abs(of(s).knock.x), 768);
            EXPECT_EQ(bat::parentOf(s), &record);
            EXPECT_EQ(hit(s, 6), 2u);
            EXPECT_EQ(accolades::accoladeStats[0].kills, ++kills);
        }
    }
    EXPECT_TRUE(bats().empty());
    EXPECT_EQ(record.disabledCount, 0);
    EXPECT_EQ(kills, 4);
}

// Contact, by size: the bat bumps the player away (1, 2 or 3 px a frame,
// and up by the size when the bat is below the player's centre), bounces
// back itself and waits 30 frames before it steers again; only the large
// one hurts.
TEST_F(Mossbat, OnlyTheLargeOneHurts) {
    struct Case {
        uint32_t variant;
        int32_t pushX, pushY;
        int hits;
    };
    const Case cases[] = {{0, 256, 0, 0}, {1, 512, -256, 0}, {2, 768, -512, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        nextCase();
        openLevel(400, true);
        Actor* a = make(&MossbatImpl, 160, 150, bat::batParam(c.variant, bat::kNoParent, true));
        frame();
        hold(a);
        const drune::types::Body box = bat::hurtBoxOf(a);
        ASSERT_GT(box.w, 0);
        ASSERT_GT(box.h, 0);
        // The player's centre right of the bat's, its body over the box's
        // right edge, its centre above the bat's bottom.
        tp::rec(0).body = {box.x + (box.w - 2) * 256, a->body.y + a->body.h * 256 - 20 * 256, 14, 27};
        tp::rec(1).body = {px(400), px(kFloorY - 27), 14, 27};
        frame();
        EXPECT_EQ(tp::rec(0).knockbackVel.x, c.pushX);
        EXPECT_EQ(tp::rec(0).knockbackVel.y, c.pushY);
        EXPECT_EQ(tp::tally().hurts[0], c.hits);
        EXPECT_EQ(of(a).timer, 30);
        EXPECT_EQ(of(a).knock.x, (static_cast<int32_t>(c.variant) - 3) * 256) << "bounced away";
    }
}

// A hanging bat wakes for a player passing below (16 px either side, 20 to
// 100 px down), but not while a player is dead or a script runs.
TEST_F(Mossbat, WakingBelow) {
    struct Case {
        int dx, dy;
        bool dead, script, wakes;
    };
    const Case cases[] = {
        {0, 60, false, false, true},   {-16, 20, false, false, true}, {16, 60, false, false, false},
        {0, 100, false, false, false}, {0, 19, false, false, false},  {0, 60, true, false, false},
        {0, 60, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " dead " << c.dead << " script " << c.script);
        nextCase();
        add(kMossbatKind, 160, 72, 0x4);
        openLevel(200, true);
        Actor* a = actorOf(0);
        ASSERT_NE(a, nullptr);
        frame();
        ASSERT_EQ(of(a).state, bat::msHanging);
        const int64_t cx = (a->body.x >> 8) + a->body.w / 2, cy = (a->body.y >> 8) + a->body.h / 2;
        tp::rec(0).body = {px(cx + c.dx - 7), px(cy + c.dy - 13), 14, 27};
        tp::rec(1).body = {px(400), px(kFloorY - 27), 14, 27};
        if (c.dead) tp::rec(1).mode = player::pmDead;
        if (c.script) systems::cutscene::startScript([](drune::lib::lcoro::Coro&) {
            for (int i = 0; i < 10; ++i) systems::cutscene::yieldSafe();
        });
        frame();
        EXPECT_EQ(of(a).state == bat::msFlying, c.wakes);
    }
}

// While a script runs a flying bat flees up and away from the player and,
// once beyond the spawner's bounds, is gone.
TEST_F(Mossbat, FleeingInScripts) {
    openLevel(300);
    Actor* a = make(&MossbatImpl, 200, 120, bat::batParam(0, bat::kNoParent, true));
    frame();
    systems::cutscene::startScript([](drune::lib::lcoro::Coro&) {
        for (int i = 0; i < 200; ++i) systems::cutscene::yieldSafe();
    });
    of(a).timer = 0;
    of(a).vel = {};
    const int64_t x0 = left(a), y0 = top(a);
    frames(40);
    ASSERT_TRUE(a->impl);
    EXPECT_LT(left(a), x0) << "away from the player on its right";
    EXPECT_LT(top(a), y0) << "and up, away from the player below";
    a->body.x = px(-400);
    frame();
    EXPECT_EQ(a->impl, nullptr) << "beyond the bounds while the script runs";
}

// A capturable bat that is killed passes the mark to one of its two
// children; one that is shrunk leaves a small bat capturable at once, of
// the same tree.
TEST_F(Mossbat, TheCaptureMarkIsPassedOn) {
    add(kMossbatKind, 200, 72, 0x4);
    openLevel(60);
    readyWarpBolt();
    Actor* medium = actorOf(0);
    ASSERT_NE(medium, nullptr);
    hit(medium, 6);
    ASSERT_EQ(capture::curCapturable(), medium);
    hit(medium, 6);
    std::vector<Actor*> small = bats();
    ASSERT_EQ(small.size(), 2u);
    Actor* heir = capture::curCapturable();
    ASSERT_NE(heir, nullptr);
    EXPECT_TRUE(heir == small[0] || heir == small[1]);

    nextCase();
    add(kMossbatKind, 200, 72, 0x8);
    openLevel(60);
    readyWarpBolt();
    Actor* large = actorOf(0);
    hit(large, 18);  // two medium bats of the record
    std::vector<Actor*> mediums = bats();
    ASSERT_EQ(mediums.size(), 2u);
    systems::spawners::Spawner& record = systems::spawners::spawners[0];
    hit(mediums[0], 6);
    ASSERT_EQ(capture::curCapturable(), mediums[0]);
    EXPECT_EQ(mediums[0]->impl->shrink(mediums[0]), 0u);
    EXPECT_EQ(record.disabledCount, 1) << "the shrunk bat is gone, its small form not yet out";
    for (int i = 0; i < 60 && bats().size() < 2; ++i) frame();
    std::vector<Actor*> now = bats();
    ASSERT_EQ(now.size(), 2u);
    Actor* shrunk = of(now[0]).variant == 0 ? now[0] : now[1];
    EXPECT_EQ(of(shrunk).variant, 0);
    EXPECT_EQ(of(shrunk).state, bat::msFlying);
    EXPECT_EQ(capture::curCapturable(), shrunk);
    EXPECT_EQ(bat::parentOf(shrunk), &record);
    EXPECT_EQ(record.disabledCount, 2) << "the small form counts as one of the tree";
}

}  // namespace
}  // namespace mossbattest
