// The shard box on the props' small level: the hits it takes until it
// bursts, its looks, the opening (the save, the statistic and achievement,
// the lid, the script of the box that hands things back), the pour (big
// shards, then clusters, ten more than its amount, nothing lost while the
// actor pool is full), a box broken in the save, a ceiling box; and the
// returned items drifting, homing and taken in.
#include "actors/shardbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rides_fixture.h"
#include "actors/bullettrigger.h"
#include "actors/shard/shard.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "systems/cutscene.h"
#include "systems/playerpalettes.h"
#include "wendle/savedata.h"

namespace shardboxtest {
namespace {

using namespace ridetest;
namespace sb = actors::shardbox;
using sb::ShardBoxImpl;
using systems::actors::HitInfo;

constexpr uint16_t kShardBoxKind = 74;
constexpr int64_t kBoxX = 200;
constexpr int64_t kBoxY = kFloorY - 16;  // the body (6 px above the point, 22 tall) on the floor

class ShardBoxes : public RideTest {
protected:
    void openLevel(int64_t playerX = 60) {
        open(playerX);
        openDebrisSys();
        openShardSys(kLevel);
        host.storefront.clear();
    }
    static Actor* box(uint32_t param) { return make(&ShardBoxImpl, kBoxX, kBoxY, param); }
    static sb::ShardBox& of(Actor* a) { return sb::dataOf(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(of(a).anim); }
    static HitInfo tap(int64_t damage) { return {.kind = systems::actors::hkShot, .damage = damage, .player = 0}; }
    // Frames until the box has opened (at most `limit`).
    static void untilOpen(Actor* a, int limit = 60) {
        for (int f = 0; f < limit && of(a).state != sb::bxOpen; ++f) frame();
    }
    // Frames through the freeze of its burst.
    static void thaw() {
        for (int f = 0; f < 20 && drune::systems::camera::freezeTimer > 0; ++f) frame();
    }
    // Frames until the pour is over; counts what it made.
    struct Pour {
        int big = 0, clusters = 0;
    };
    static Pour pourAll(Actor* a, int limit = 200) {
        Pour p;
        for (int f = 0; f < limit && of(a).shardsLeft > 0; ++f) {
            const int big = liveOf(&actors::shard::DroppedBigShardImpl);
            const int clusters = liveOf(&actors::shard::ShardClusterImpl);
            frame();
            p.big += liveOf(&actors::shard::DroppedBigShardImpl) > big;
            p.clusters += liveOf(&actors::shard::ShardClusterImpl) > clusters;
        }
        return p;
    }
    bool logged(const std::string& text) {
        for (const std::string& line : host.logs)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

// Hits of any kind take its health; it hops away from each; the hit that
// takes it below 1 bursts it, with or without a hurt before.
TEST_F(ShardBoxes, HitsUntilItBursts) {
    struct Case {
        const char* what;
        std::vector<int64_t> damage;
        uint8_t state;
        uint16_t anim;
        int sound;
    };
    const Case cases[] = {
        {"one big hit", {12}, sb::bxBursting, korri::graphics::animShardBoxHurt, 41},
        {"a hit leaving 7", {5}, sb::bxHurt, korri::graphics::animShardBoxHurt, 40},
        {"a hit leaving 6: the heavy look", {6}, sb::bxHurt, korri::graphics::animShardBoxHeavyHurt, 40},
        {"two hits to 0", {6, 6}, sb::bxBursting, korri::graphics::animShardBoxHurt, 41},
        {"three to 1", {4, 4, 3}, sb::bxHurt, korri::graphics::animShardBoxHeavyHurt, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        openLevel(60);  // the player left of it: hits throw it right
        Actor* a = box(sb::boxParam(3, 100));
        EXPECT_EQ(a->flags, sb::kHitFlags);
        EXPECT_EQ(a->body, (drune::types::Body{px(kBoxX - 15), px(kBoxY - 6), 30, 22}));
        for (int64_t d : c.damage) {
            const HitInfo h = tap(d);
            EXPECT_EQ(ShardBoxImpl.hit(a, &h), 0u);
        }
        EXPECT_EQ(of(a).state, c.state);
        EXPECT_EQ(anim(a), c.anim);
        EXPECT_EQ(effects().back(), c.sound);
        EXPECT_GT(of(a).vx, 0) << "away from the player";
        EXPECT_EQ((a->flags & sb::kHitFlags) == 0, c.state == sb::bxBursting);
    }
    // A hurt box settles back to closed when its animation ends.
    nextCase();
    openLevel(60);
    Actor* a = box(sb::boxParam(3, 100));
    const HitInfo h = tap(2);
    ShardBoxImpl.hit(a, &h);
    for (int f = 0; f < 10 && of(a).state == sb::bxHurt; ++f) frame();
    EXPECT_EQ(of(a).state, sb::bxClosed);
    EXPECT_EQ(anim(a), korri::graphics::animShardBoxClosed);
}

// Burst open: the box's bit in the save, the statistic with the count (the
// achievement once 30 are broken), the lid flying, the shake; then a big
// shard worth 50 a frame while more than 50 are left, then clusters of two:
// ten more than the amount in all.
TEST_F(ShardBoxes, OpeningSavesItAndPoursTenMoreThanItsAmount) {
    struct Case {
        uint16_t amount;
        int big, clusters;
    };
    for (const Case& c : {Case{100, 1, 3}, Case{250, 4, 3}, Case{1000, 19, 3}}) {
        SCOPED_TRACE(c.amount);
        nextCase();
        openLevel();
        savedata::sav.shardBoxesBroken = 0x3FFFFFFF & ~(1u << 7);  // 29 broken, not box 7
        Actor* a = box(sb::boxParam(7, c.amount));
        const HitInfo h = tap(12);
        ShardBoxImpl.hit(a, &h);
        int debrisBefore = 0;
        for (const auto& d : systems::debris::debris) debrisBefore += d.life > 0 && d.graphic == 238;
        untilOpen(a);
        ASSERT_EQ(of(a).state, sb::bxOpen);
        EXPECT_EQ(anim(a), korri::graphics::animShardBoxOpen);
        EXPECT_EQ(savedata::sav.shardBoxesBroken, 0x3FFFFFFFu);
        EXPECT_EQ(host.storefront, (std::vector<std::string>{"ACH_MISC_SHARDBOXES", "STA_SHARDBOXES=30"}));
        int lids = 0;
        for (const auto& d : systems::debris::debris) lids += d.life > 0 && d.graphic == 238;
        EXPECT_EQ(lids, debrisBefore + 1);
        EXPECT_EQ(of(a).shardsLeft, c.amount);
        thaw();
        const Pour p = pourAll(a);
        EXPECT_EQ(p.big, c.big);
        EXPECT_EQ(p.clusters, c.clusters);
        EXPECT_EQ(p.big * 50 + p.clusters * 20, c.amount + 10);
    }
}

// A box already broken in the save is made open: no hits reach it, it pours
// nothing; the box that hands things back starts its script as it opens.
TEST_F(ShardBoxes, BrokenInTheSaveAndTheBoxThatHandsThingsBack) {
    openLevel();
    savedata::sav.shardBoxesBroken = 1u << 4;
    Actor* a = box(sb::boxParam(4, 500));
    EXPECT_EQ(of(a).state, sb::bxOpen);
    EXPECT_EQ(a->flags & sb::kHitFlags, 0u);
    frames(5);
    EXPECT_EQ(liveOf(&actors::shard::DroppedBigShardImpl), 0);

    nextCase();
    openLevel();
    a = box(sb::boxParam(9, 100, false, true));
    host.clearLog();
    const HitInfo h = tap(20);
    ShardBoxImpl.hit(a, &h);
    EXPECT_FALSE(logged("LunarPen_ShardBoxGivesYourStuffBack"));
    untilOpen(a);
    EXPECT_TRUE(systems::cutscene::scriptInProgress()) << "the box's script runs";
}

// A ceiling box hangs upside down: it falls upward, hops down when hit and
// pours its shards downward.
TEST_F(ShardBoxes, ACeilingBoxWorksUpsideDown) {
    map.fill(0, 0, 31, 3, 1);  // a ceiling at pixel row 64
    openLevel();
    Actor* a = make(&ShardBoxImpl, kBoxX, 90, sb::boxParam(2, 100, true));
    EXPECT_EQ(top(a), 90 - 16);
    EXPECT_TRUE(of(a).words.attr1 & 0x2000);
    frames(30);
    EXPECT_EQ(top(a), 64) << "fallen up against the ceiling";
    HitInfo h = tap(1);
    ShardBoxImpl.hit(a, &h);
    EXPECT_EQ(of(a).vy, 256) << "a hop downward";
    h.damage = 20;
    ShardBoxImpl.hit(a, &h);
    untilOpen(a);
    thaw();
    for (int f = 0; f < 5 && !nthOf(&actors::shard::DroppedBigShardImpl, 0); ++f) frame();
    Actor* shard = nthOf(&actors::shard::DroppedBigShardImpl, 0);
    ASSERT_NE(shard, nullptr);
    EXPECT_GT(actors::prop::ownVelocity(shard).y, 0) << "poured downward";
}

// With the actor pool full the pour waits: nothing of the amount is lost.
TEST_F(ShardBoxes, AFullPoolMidPourLosesNothing) {
    openLevel();
    Actor* a = box(sb::boxParam(1, 250));
    const HitInfo h = tap(12);
    ShardBoxImpl.hit(a, &h);
    untilOpen(a);
    thaw();
    for (int f = 0; f < 5 && of(a).shardsLeft == 250; ++f) frame();  // the first big shard
    ASSERT_EQ(of(a).shardsLeft, 200);
    std::vector<Actor*> fillers;
    // Invisible triggers that stay put fill the pool.
    while (Actor* f = systems::actors::createImpl(&actors::bullettrigger::BulletTriggerImpl, {px(20), px(20)}, 0))
        fillers.push_back(f);
    frames(5);
    EXPECT_EQ(of(a).shardsLeft, 200) << "kept while nothing can be made";
    for (Actor* f : fillers) systems::actors::destroyActor(f);
    const Pour p = pourAll(a);
    EXPECT_EQ(p.big, 3);
    EXPECT_EQ(p.clusters, 3);
}

// A returned item drifts out slowing down and bobbing; homing, it is taken
// in on touching the player: its own white bank, sound 39, the player
// flashing white, then it stretches and rises and is gone on the tenth
// update after the touch, its bank given back. With no bank left it keeps
// the player's colours.
TEST_F(ShardBoxes, ReturnedItemsDriftHomeAndAreTakenIn) {
    for (const bool banksFull : {false, true}) {
        SCOPED_TRACE(banksFull ? "no bank left" : "a bank free");
        nextCase();
        openLevel(100);
        Actor* it = systems::actors::createImpl(&sb::RecoveredPlayerItemImpl, {px(200), px(150)}, 0);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->layer, 150);
        EXPECT_EQ(it->body, (drune::types::Body{px(192), px(137), 16, 16}));
        sb::setItemVelocity(it, 300, -100);
        frame();
        EXPECT_EQ(sb::itemOf(it).vx, 268);
        EXPECT_EQ(sb::itemOf(it).vy, -68);
        EXPECT_EQ(sb::itemOf(it).bobSpeed, -14);
        namespace pal = korri::kit::pal_manager;
        std::vector<int> taken;
        if (banksFull) {
            for (int b = 0; b < pal::kObjPalCount; ++b)
                if (!pal::objPals[b]) {
                    pal::objPals[b] = 1;
                    taken.push_back(b);
                }
        }
        sb::homeOnPlayer(it);
        audio->take();
        int f = 0;
        while (sb::itemOf(it).state == sb::itHoming && f < 200) {
            frame();
            ++f;
        }
        ASSERT_EQ(sb::itemOf(it).state, sb::itAbsorbed);
        EXPECT_TRUE(played(39));
        EXPECT_EQ(systems::playerpalettes::state.playerFadeColor, 0x7FFF);
        EXPECT_EQ(systems::playerpalettes::state.playerFadeTarget, 0);
        EXPECT_EQ(systems::playerpalettes::state.playerFadeSpeed, 16);
        EXPECT_EQ(systems::playerpalettes::state.playerFadeAlpha, 153 - 16) << "153, and one step of fading";
        const int bank = actors::prop::bankOf(sb::itemOf(it).words);
        if (banksFull) {
            EXPECT_EQ(sb::itemOf(it).whiteBank, -1);
        } else {
            EXPECT_EQ(sb::itemOf(it).whiteBank, bank);
            EXPECT_EQ(pal::colorBuf[pal::kObjPalBase + 16 * bank + 5], 0x7FFF);
        }
        int updates = 0;
        while (it->impl && updates < 20) {
            frame();
            ++updates;
        }
        EXPECT_EQ(updates, 9) << "-3 up to 6";
        if (!banksFull) {
            EXPECT_EQ(pal::objPals[bank], 0) << "its bank given back";
        }
        for (int b : taken) pal::objPals[b] = 0;
    }
}

}  // namespace
}  // namespace shardboxtest
