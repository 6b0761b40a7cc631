#include "actors/robots/scanbot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../rides_fixture.h"
#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/playerrudodir.h"
#include "actors/robots/robots.h"
#include "actors/shard/shard.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "wendle/savedata.h"

namespace ridetest {
namespace {

namespace robots = actors::robots;
namespace sb = actors::robots::scanbot;
using robots::ScanBotImpl;
using systems::actors::HitInfo;

constexpr uint16_t kScanBotKind = 92;

class ScanBots : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        savedata::opts.difficulty = 1;
    }
    void openLevel(int64_t playerX) {
        open(playerX);
        openBulletSys();
        openDebrisSys();
        openExplosionSys();
        openDustfxSys();
        openCaptureSys();
    }
    // A bot standing on the floor with its centre on pixel column x.
    static Actor* botAt(int64_t x, bool facingRight, uint32_t more = 0) {
        return make(&ScanBotImpl, x, kFloorY - 16, (facingRight ? 1u : 0u) | more);
    }
    static int64_t centreCol(const Actor* a) { return ((a->body.x >> 8) + a->body.w / 2) >> 4; }
    static int shotSounds(const std::vector<int>& e) {
        int n = 0;
        for (int s : e) n += s == 21 || s == 22 || s == 23;
        return n;
    }
};

// A scripted encounter: the player stands in front of an idle bot. It
// notices at once, watches for 15 frames, draws the gun, holds 30 frames,
// aims 30, fires a burst of three shots three frames apart, and with the
// main form aims again at once (hold for one frame, aim 30, fire again).
TEST_F(ScanBots, AnEncounterRunsAlertDrawHoldAimAndBursts) {
    openLevel(40);
    Actor* bot = botAt(300, false);
    placePlayer(230);
    player::state.hasShield = true;
    std::vector<uint8_t> trace;
    std::vector<int> shotFrames;
    for (int f = 0; f < 160; ++f) {
        frame();
        player::state.invulnTimer = 5;  // the shots must not end the encounter
        trace.push_back(sb::view(bot).state);
        if (shotSounds(effects()) > 0) shotFrames.push_back(f);
    }
    std::string runs;
    std::vector<int> lengths;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (i == 0 || trace[i] != trace[i - 1]) {
            runs += std::to_string(trace[i]) + " ";
            lengths.push_back(0);
        }
        ++lengths.back();
    }
    EXPECT_EQ(runs.substr(0, 18), "4 6 7 8 9 7 8 9 7 ");
    ASSERT_GE(lengths.size(), 5u);
    EXPECT_EQ(lengths[0], 15);  // sight needed before the gun comes out
    EXPECT_EQ(lengths[2], 30);  // hold
    EXPECT_EQ(lengths[3], 30);  // aim
    ASSERT_GE(shotFrames.size(), 4u);
    EXPECT_EQ(shotFrames[1] - shotFrames[0], 3);
    EXPECT_EQ(shotFrames[2] - shotFrames[1], 3);
    // The next aim follows the burst at once: the hold lasts one frame.
    EXPECT_EQ(lengths[5], 1);
    EXPECT_EQ(sb::view(bot).facingRight, false);
}

// The second form's cloak hides the player from a bot: cloaked (the
// weapon-switch key held with the cloak picked up) he stands in front of it
// unnoticed; uncloaked, it notices him at once.
TEST_F(ScanBots, TheCloakedSecondFormIsNotNoticed) {
    for (bool cloaked : {false, true}) {
        SCOPED_TRACE(cloaked ? "cloaked" : "not cloaked");
        nextCase();
        openLevel(40);
        placePlayer(230);
        player::links::rudodirise();
        actors::playerrudodir::gainCloak(actors::playerrudodir::current());
        const uint32_t keys = cloaked ? key(gameinput::gkWeaponSwitch) : 0;
        for (int f = 0; f < 20; ++f) frame(keys);
        ASSERT_EQ(player::isInvisible(), cloaked);
        Actor* bot = botAt(300, false);
        bool noticed = false;
        for (int f = 0; f < 60; ++f) {
            frame(keys);
            noticed = noticed || sb::view(bot).state == robots::sbAlert;
        }
        EXPECT_EQ(noticed, !cloaked);
    }
}

// With the player out of sight, a patrolling bot stops as soon as the ledge
// or wall lies four columns beyond its centre column, idles 30 frames and
// turns; it never walks off.
TEST_F(ScanBots, APatrolTurnsAtLedgesAndWalls) {
    struct Case {
        const char* name;
        bool ledge;
    };
    for (const Case& c : {Case{"ledge", true}, Case{"wall", false}}) {
        SCOPED_TRACE(c.name);
        nextCase();
        constexpr int64_t kEdgeCol = 25;
        if (c.ledge) map.fill(kEdgeCol, 12, 31, 15, 0);
        else map.fill(kEdgeCol, 0, 31, 11, 1);
        openLevel(24);
        Actor* bot = botAt(200, true);
        sb::view(bot);
        bool stopped = false;
        for (int f = 0; f < 600 && !stopped; ++f) {
            const uint8_t before = sb::view(bot).state;
            frame();
            const sb::View v = sb::view(bot);
            if (before == robots::sbWalk && v.state == robots::sbIdle) {
                stopped = true;
                EXPECT_TRUE(v.turnPending);
                EXPECT_EQ(v.stateTimer, 30);
                EXPECT_EQ(kEdgeCol - centreCol(bot), 4);
            }
        }
        ASSERT_TRUE(stopped);
        frames(60);
        EXPECT_FALSE(sb::view(bot).facingRight);
        EXPECT_EQ((bot->body.y >> 8) + bot->body.h, kFloorY);
    }
}

// Who may hurt a bot, how it answers, and when it becomes capturable.
TEST_F(ScanBots, HitsFlinchFlashOrAreIgnoredAndWeakBotsBecomeCapturable) {
    openLevel(40);
    // An enemy bullet in one-player play: ignored.
    Actor* bot = botAt(300, true);
    Actor* enemyShot = actors::bullet::fire({px(280), px(180)}, {-1536, 0}, -1, true, -1, 0);
    HitInfo byEnemy{.kind = systems::actors::hkOwnerlessShot, .source = enemyShot, .damage = 6};
    EXPECT_EQ(ScanBotImpl.hit(bot, &byEnemy), robots::kHitIgnored);
    EXPECT_EQ(sb::view(bot).health, 36);
    // A player's bullet from its left, moving right: it turns to face it and flinches.
    Actor* shot = actors::bullet::fire({px(280), px(180)}, {1536, 0}, -1, false, 0, 0);
    HitInfo byPlayer{.kind = systems::actors::hkShot, .source = shot, .damage = 6};
    EXPECT_EQ(ScanBotImpl.hit(bot, &byPlayer), robots::kHitTaken);
    EXPECT_EQ(sb::view(bot).state, robots::sbFlinch);
    EXPECT_FALSE(sb::view(bot).facingRight);
    EXPECT_EQ(sb::view(bot).health, 30);
    // Armed: it only flashes.
    sb::setState(bot, robots::sbHold);
    EXPECT_EQ(ScanBotImpl.hit(bot, &byPlayer), robots::kHitTaken);
    EXPECT_EQ(sb::view(bot).state, robots::sbHold);
    EXPECT_EQ(sb::view(bot).hitFlash, 4);
    frame();
    EXPECT_EQ(sb::view(bot).frame + 10, 50);  // the held pose, shown flashing as 50

    // The capture rule: health 6 or less, warp bolt held and selected, the
    // gun, the charge shot active, not the arena variant.
    struct Case {
        const char* name;
        bool held, selected, arena;
        int16_t health;
        bool asked;
    };
    const Case cases[] = {
        {"weak, warp bolt ready", true, true, false, 12, true},
        {"not weak enough", true, true, false, 13, false},
        {"warp bolt not selected", true, false, false, 12, false},
        {"warp bolt not held", false, true, false, 12, false},
        {"arena variant", true, true, true, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel(40);
        openChargeshotSys();
        if (c.held) savedata::setBit(savedata::sav.pickupHave, robots::kWarpBoltPickup);
        savedata::sav.upgradeBits = 0x3;
        savedata::sav.chargeShotMode = c.selected ? actors::chargeshot::cmWarpBolt : actors::chargeshot::cmPowerShot;
        Actor* b = botAt(300, false, c.arena ? 4 : 0);
        sb::setHealth(b, c.health);
        HitInfo h{.kind = systems::actors::hkSlash, .damage = 6};
        EXPECT_EQ(ScanBotImpl.hit(b, &h), robots::kHitTaken);
        EXPECT_EQ(systems::capture::curCapturable() == b, c.asked);
    }
}

// A spawned bot destroyed by the player: its record waits 600 frames, three
// shards drop, and the same record's next bot drops none.
TEST_F(ScanBots, DeathDropsShardsOncePerRecordAndSetsTheRespawnDelay) {
    add(kScanBotKind, 300, kFloorY - 16);
    openLevel(200);
    placePlayer(100);  // out of its sight, the record still near the camera
    actors::shard::numberShardIndexes(kLevel);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Actor* bot = actorOf(0);
        ASSERT_NE(bot, nullptr);
        ASSERT_EQ(bot->impl, &ScanBotImpl);
        const int before = liveOf(&actors::shard::DroppedShardImpl);
        HitInfo h{.kind = systems::actors::hkSlash, .damage = 12};
        uint32_t answer = 0;
        for (int i = 0; i < 5 && answer != robots::kHitDestroyed; ++i) answer = ScanBotImpl.hit(bot, &h);
        EXPECT_EQ(answer, robots::kHitDestroyed);
        EXPECT_EQ(bot->impl, nullptr);
        EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
        EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl) - before, round == 0 ? 3 : 0);
        const std::vector<int> e = effects();
        EXPECT_NE(std::find(e.begin(), e.end(), 59), e.end());
        frame();
        systems::spawners::spawners[0].respawnDelay = 0;
        systems::spawners::spawners[0].respawnCounter = 0;
        systems::spawners::fullUpdate();
    }
}

// Walking into a bot, the player is pushed out of its side two pixels a frame.
TEST_F(ScanBots, ThePlayerIsPushedOutOfTheBotsSide) {
    openLevel(40);
    Actor* bot = botAt(300, true);
    sb::setState(bot, robots::sbTurn);
    placePlayer(292);  // overlapping its left side
    const int64_t start = player::state.body.x;
    frame();
    EXPECT_EQ(player::state.body.x, start - 512);
    EXPECT_LE(player::state.vel.x, 0);
    frames(10);
    EXPECT_LE((player::state.body.x >> 8) + player::state.body.w, bot->body.x >> 8);
}

}  // namespace
}  // namespace ridetest
