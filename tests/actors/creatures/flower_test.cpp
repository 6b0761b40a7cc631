#include "actors/creatures/flower.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../rides_fixture.h"
#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/splatfx.h"
#include "wendle/savedata.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace flowertest {
namespace {

using namespace ridetest;
namespace flower = actors::flower;
namespace capture = systems::capture;
namespace mp = systems::multiplayer;
using flower::Flower;
using flower::FlowerImpl;
using systems::actors::HitInfo;

constexpr uint16_t kFlowerKind = 10;
constexpr int64_t kX = 200;
constexpr int64_t kY = kFloorY - 18;  // the entity point: its body (10 px above it, 28 tall) stands on the floor
constexpr uint32_t kHittable = systems::actors::afShootable;

class Flowers : public RideTest {
protected:
    // One player: the flower comes from its entity record. Two players (the
    // second player's records stand in for the real two-player system): a
    // flower made where the entity would be, without a record.
    void openLevel(int64_t playerX, bool twoPlayers = false) {
        if (!twoPlayers) add(kFlowerKind, kX, kY);
        open(playerX, twoPlayers);
        openCreatureSystems();
        flowerActor = twoPlayers ? make(&FlowerImpl, kX, kY) : actorOf(0);
    }
    Actor* theFlower() const { return flowerActor; }
    Actor* flowerActor = nullptr;
    static Flower& of(Actor* a) { return systems::actors::dataOf<Flower>(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(of(a).anim); }
    // Both players of two-player play standing with their centres at x.
    static void standBoth(int64_t x0, int64_t x1) {
        tp::rec(0).body = {px(x0 - 7), px(kFloorY - 27), 14, 27};
        tp::rec(1).body = {px(x1 - 7), px(kFloorY - 27), 14, 27};
    }
    static HitInfo shot(int64_t damage) { return {.kind = systems::actors::hkShot, .damage = damage}; }
    // Runs frames until the flower is in `state` (at most `limit`).
    static int until(Actor* a, uint8_t state, int limit = 200) {
        int n = 0;
        while (of(a).state != state && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
};

TEST_F(Flowers, TheSpawnerBuriesItAroundItsPoint) {
    openLevel(40);
    Actor* a = theFlower();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->impl, &FlowerImpl);
    EXPECT_STREQ(FlowerImpl.getName(), "Flower");
    EXPECT_EQ(a->body, (drune::types::Body{px(kX - 14), px(kY - 10), 28, 28}));
    EXPECT_EQ(a->flags, 0u);
    EXPECT_EQ(of(a).state, flower::fsHidden);
    EXPECT_EQ(of(a).health, 18);
    EXPECT_EQ(anim(a), 392);
    EXPECT_EQ(of(a).words.attr2 & actors::prop::kPriorityMask, 1u << 11);
    EXPECT_EQ(FlowerImpl.shrink, nullptr);
}

// Stepped on, it rustles for 30 frames, bursts up (hittable) for 40,
// biting both players in the same frames once the fifth picture of the
// burst shows, then sinks: shots stop reaching it at the withdrawal's third
// picture, everything else when it is down.
TEST_F(Flowers, ItWarnsBurstsBitesAndWithdraws) {
    openLevel(40, true);
    Actor* a = theFlower();
    standBoth(kX - 4, kX + 6);
    struct Seen {
        uint8_t state;
        uint32_t flags;
        int64_t frameBefore;  // the burst's picture index when the update began
        int hits0, hits1;
    };
    std::vector<Seen> seen;
    std::vector<int> sounds;
    for (int f = 0; f < 87; ++f) {
        const int64_t before = of(a).anim.frame;
        // Both stand unhurt each frame, so that every bite tells.
        for (int i = 0; i < 2; ++i) {
            tp::rec(i).invulnTimer = tp::rec(i).shieldRegenTimer = 0;
            tp::rec(i).mode = player::pmNormal;
        }
        frame();
        seen.push_back({of(a).state, a->flags, before, tp::tally().hurts[0], tp::tally().hurts[1]});
        for (int e : effects())
            if (e >= 61 && e <= 63) sounds.push_back(e);
    }
    EXPECT_EQ(sounds, (std::vector<int>{61, 62, 63})) << "rustle, burst, withdraw";
    std::string runs;
    std::vector<int> lengths;
    for (size_t i = 0; i < seen.size(); ++i) {
        if (i == 0 || seen[i].state != seen[i - 1].state) {
            runs += std::to_string(seen[i].state) + " ";
            lengths.push_back(0);
        }
        ++lengths.back();
    }
    ASSERT_EQ(runs.substr(0, 8), "2 3 4 0 ");
    EXPECT_EQ(lengths[0], 30) << "warning";
    EXPECT_EQ(lengths[1], 40) << "up";
    // 391 shows 16, 17 for 2 updates each, then 18, 19, 20 for 4 each; it
    // ends on the update after its last picture ran out.
    EXPECT_EQ(lengths[2], 16) << "withdrawing";
    const size_t up = 30, down = 70;
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const bool isUp = i >= up && i < down;
        if (i < up || isUp) {
            EXPECT_EQ(seen[i].flags, isUp ? flower::kUpFlags : 0u);
        }
        const int bitten = seen[i].hits0 - (i ? seen[i - 1].hits0 : 0);
        EXPECT_EQ(bitten, seen[i].hits1 - (i ? seen[i - 1].hits1 : 0)) << "both in the same frame";
        // The updates of the up state are those after the burst up to the
        // one that starts the withdrawal.
        const bool biting = i > up && i <= down && seen[i].frameBefore >= flower::kFirstBitingFrame;
        EXPECT_EQ(bitten, biting ? 1 : 0);
    }
    // Withdrawing: hittable by shots for its first five updates (until the
    // third picture starts), still by contact attacks until it is down.
    for (size_t i = down; i < down + 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((seen[i].flags & kHittable) != 0, i < down + 5);
        EXPECT_TRUE(seen[i].flags & systems::actors::afHitByContact);
    }
    EXPECT_EQ(seen[down + 16].flags, 0u);
    EXPECT_EQ(anim(a), 392);
}

// A player who steps off during the warning is still bitten when back on
// it once it is up; it bursts whether anyone stays or not.
TEST_F(Flowers, ItBurstsAnywayAndBitesWhoeverIsBackOnIt) {
    openLevel(40, true);
    Actor* a = theFlower();
    standBoth(kX, 40);
    frame();
    ASSERT_EQ(of(a).state, flower::fsWarning);
    standBoth(kX + 60, 40);
    EXPECT_EQ(until(a, flower::fsUp), 30);
    frames(20);
    EXPECT_EQ(tp::tally().hurts[0], 0);
    standBoth(kX, 40);
    frame();
    EXPECT_EQ(tp::tally().hurts[0], 1);
    EXPECT_EQ(tp::tally().hurts[1], 0);
}

TEST_F(Flowers, TheSinglePlayerIsBittenAndThrownBack) {
    openLevel(kX - 6);
    Actor* a = theFlower();
    player::state.hasShield = true;
    player::state.shieldRegenTimer = 0;
    until(a, flower::fsUp);
    player::state.invulnTimer = 0;
    int frame = 0;
    while (player::state.invulnTimer == 0 && frame < 20) {
        ++frame;
        proptest::PropTest::frame();
    }
    EXPECT_GT(player::state.shieldRegenTimer, 0) << "the bite took the shield";
    EXPECT_EQ(player::state.mode, player::pmNormal);
    EXPECT_LT(player::state.knockbackVel.y, 0) << "thrown up";
}

// Shots reach it only while it is up or early in its withdrawal; a hit sends
// it into the hurt state for 20 frames, after which it withdraws from the
// withdrawal's start.
TEST_F(Flowers, AHitWhileUpHurtsItAndSendsItDown) {
    struct Case {
        const char* name;
        int framesAfterBurst;  // when the hit lands
    };
    const Case cases[] = {{"up", 10}, {"early in the withdrawal", 40 + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel(40, true);
        Actor* a = theFlower();
        standBoth(kX, 40);
        until(a, flower::fsUp);
        standBoth(kX + 80, 40);
        frames(c.framesAfterBurst);
        ASSERT_TRUE(a->flags & kHittable);
        effects();
        HitInfo h = shot(6);
        EXPECT_EQ(FlowerImpl.hit(a, &h), actors::creature::kHitTaken);
        EXPECT_EQ(of(a).health, 12);
        EXPECT_EQ(of(a).state, flower::fsHurt);
        EXPECT_EQ(of(a).timer, 20);
        EXPECT_TRUE(anim(a) == 393 || anim(a) == 394);
        EXPECT_EQ(until(a, flower::fsWithdrawing), 20);
        EXPECT_TRUE(played(63));
        EXPECT_EQ(anim(a), 391);
        EXPECT_LE(of(a).anim.frame, 1) << "from the start";
        EXPECT_EQ(until(a, flower::fsHidden), 16);
    }
}

// Health 18: a charge shot (30) kills it at once with a splat and three
// shards; a capture-mode shot that does not capture (15) leaves 3, which
// makes it capturable with the warp bolt ready; the capture then takes it.
TEST_F(Flowers, AChargeShotKillsItAndAWarpBoltShotLeavesItCapturable) {
    openLevel(kX);
    actors::shard::numberShardIndexes(kLevel);
    Actor* a = theFlower();
    until(a, flower::fsUp);
    effects();
    const int before = liveOf(&actors::shard::DroppedShardImpl);
    HitInfo charge = shot(30);
    EXPECT_EQ(FlowerImpl.hit(a, &charge), actors::creature::kHitDefeated);
    EXPECT_EQ(a->impl, nullptr);
    EXPECT_TRUE(played(57));
    EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl) - before, 3);
    EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);

    nextCase();
    openLevel(kX);
    openChargeshotSys();
    savedata::setBit(savedata::sav.pickupHave, 9);
    savedata::sav.upgradeBits = 0x3;
    savedata::sav.chargeShotMode = actors::chargeshot::cmWarpBolt;
    a = theFlower();
    until(a, flower::fsUp);
    const int users = korri::graphics::palUsers(korri::graphics::palUsages[28]);
    HitInfo warp = shot(15);
    EXPECT_EQ(FlowerImpl.hit(a, &warp), actors::creature::kHitTaken);
    EXPECT_EQ(of(a).health, 3);
    EXPECT_EQ(capture::curCapturable(), a);
    EXPECT_TRUE(a->flags & systems::actors::afCapturable);
    EXPECT_EQ(korri::graphics::palUsers(korri::graphics::palUsages[28]), users - 1);
    EXPECT_EQ(actors::prop::bankOf(of(a).words), capture::captureBank());

    const uint16_t shown = actors::prop::graphicFrame(of(a).anim);
    EXPECT_EQ(FlowerImpl.capture(a), 0u);
    EXPECT_EQ(a->impl, nullptr);
    EXPECT_EQ(capture::curCapturable(), nullptr);
    EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
    EXPECT_TRUE(savedata::sav.capturedSpecies & (1u << flower::kSpecies));
    Actor* e = nthOf(&actors::captureeffect::CaptureEffectImpl, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(systems::actors::dataOf<actors::captureeffect::CaptureEffect>(e).graphic, 96);
    EXPECT_EQ(systems::actors::dataOf<actors::captureeffect::CaptureEffect>(e).frame, shown);
}

// Opening the handheld menu and closing it again: the capturable flower
// keeps flashing, now in the capture system's new bank.
TEST_F(Flowers, ACapturableFlowerKeepsFlashingAfterASubscene) {
    openLevel(40, true);
    openChargeshotSys();
    savedata::setBit(savedata::sav.pickupHave, 9);
    savedata::sav.upgradeBits = 0x3;
    savedata::sav.chargeShotMode = actors::chargeshot::cmWarpBolt;
    Actor* a = theFlower();
    standBoth(kX, 40);
    until(a, flower::fsUp);
    HitInfo warp = shot(15);
    FlowerImpl.hit(a, &warp);
    const int64_t bank = capture::captureBank();
    ASSERT_EQ(actors::prop::bankOf(of(a).words), bank);
    drune::systems::suspendSystems();
    korri::kit::pal_manager::objPals[bank] = 1;  // the menu's own sprites take the freed bank
    drune::systems::resumeSystems();
    EXPECT_NE(capture::captureBank(), bank);
    EXPECT_EQ(actors::prop::bankOf(of(a).words), capture::captureBank());
    frame();
    EXPECT_EQ(std::memcmp(&korri::kit::pal_manager::colorBuf[256 + 16 * capture::captureBank()],
                          capture::capturePalData[capture::captureSys->flashStep], 32),
              0);
}

}  // namespace
}  // namespace flowertest
