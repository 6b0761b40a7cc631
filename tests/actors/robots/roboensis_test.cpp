// The robot ensis on the props' small level: the threat from above (who
// counts, where), the brace and the rocket it sets off (also at the end of
// a crouch), its end (blowing up a few frames later, hits ignored meanwhile;
// a blade takes it apart at once), its quick shards and its capture.
#include <gtest/gtest.h>

#include <vector>

#include "../rides_fixture.h"
#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "actors/creatures/ensis.h"
#include "actors/playerrudodir.h"
#include "actors/robots/robots.h"
#include "actors/shard/shard.h"
#include "korri/graphics/gfxnames.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/explosions.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"

namespace roboensistest {
namespace {

using namespace ridetest;
namespace ensis = actors::ensis;
namespace mp = systems::multiplayer;
using ensis::RoboEnsisImpl;
using systems::actors::HitInfo;

constexpr uint16_t kRoboKind = 66;
constexpr int64_t kX = 200;
constexpr int64_t kFeetY = kFloorY - 13;  // the body (11 px above the point, 24 tall) on the floor: top 168

class RoboEnsis : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        ensis::lastRoboEnsisAttackTime = -1000;
    }
    void openLevel(int64_t playerX) {
        open(playerX);
        openCreatureSystems();
        openExplosionSys();
    }
    static ensis::EnsisData& of(Actor* a) { return ensis::dataOf(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(of(a).anim); }
    static Actor* robot() { return make(&RoboEnsisImpl, kX, kFeetY); }
    // Still, sight ready, nothing seen.
    static void ready(Actor* a) {
        of(a).sightPause = 0;
        of(a).seen = ensis::seNothing;
        of(a).state = ensis::esIdle;
        of(a).timer = 100;
        of(a).vel = {};
    }
    // The player's body with its top-left at a pixel point, falling at vy.
    static void playerAt(int64_t left, int64_t top, int32_t vy) {
        player::state.body.x = px(left);
        player::state.body.y = px(top);
        player::state.vel = {0, vy};
    }
    static int pieces() {
        int n = 0;
        for (const auto& d : systems::debris::debris) n += d.life > 0 && d.graphic == 298;
        return n;
    }
};

TEST_F(RoboEnsis, ItIsTheAlphaInSteel) {
    openLevel(60);
    Actor* a = robot();
    EXPECT_STREQ(RoboEnsisImpl.getName(), "RoboEnsis");
    EXPECT_EQ(a->flags, 0x140A34u);
    EXPECT_EQ(a->body, (drune::types::Body{px(kX - 8), px(kFeetY - 11), 16, 24}));
    EXPECT_EQ(of(a).health, 30);
    EXPECT_EQ(RoboEnsisImpl.shrink, nullptr);
    EXPECT_EQ(RoboEnsisImpl.canSpawn, nullptr);
    EXPECT_NE(RoboEnsisImpl.getRideHitbox, nullptr);
}

// A threat: a visible player, falling or still more than 32 px above its
// top, in the zone 20 px beyond its sides, from 32 px over its top down to
// 28 px above its bottom.
TEST_F(RoboEnsis, WhatCountsAsAThreatFromAbove) {
    // The robot's body: x 192..207, y 168..191.
    struct Case {
        const char* what;
        int64_t left, top;  // the player's body, 14 x 27 (or so) from here
        int32_t vy;
        bool cloaked;
        bool threat;
    };
    const int32_t w = player::kBodyWidth, h = player::kBodyHeight;
    const Case cases[] = {
        {"falling onto it", 195, 168 - h - 5, 256, false, true},
        {"standing beside it", 215, kFloorY - h, 0, false, false},
        {"rising past it", 195, 168 - h - 5, -512, false, false},
        {"high above, still", 195, 168 - 33 - h + 10, 0, false, true},
        {"falling, 20 px to the side", 192 - 20 - w + 1, 168 - h, 256, false, true},
        {"falling, 21 px to the side", 192 - 20 - w, 168 - h, 256, false, false},
        {"falling, too high", 195, 168 - 32 - h, 256, false, false},
        {"invisible", 195, 168 - h - 5, 256, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        openLevel(60);
        Actor* a = robot();
        if (c.cloaked) {
            player::links::rudodirise();
            systems::actors::dataOf<actors::playerrudodir::PlayerRudodir>(actors::playerrudodir::current()).visibility = 0;
            ASSERT_TRUE(player::isInvisible());
        }
        playerAt(c.left, c.top, c.vy);
        EXPECT_EQ(ensis::threatFromAbove(a), c.threat);
    }
}

// Dropping onto it: it braces on its thruster and, 10 frames later,
// rockets up (sound 114), climbing faster each frame for 26 frames, then
// rests; a crouch under way ends in the rocket too.
TEST_F(RoboEnsis, DroppedOnItBracesAndRocketsUp) {
    openLevel(60);
    Actor* a = robot();
    ready(a);
    playerAt(195, 168 - player::kBodyHeight - 5, 256);
    player::state.mode = player::pmNormal;
    frame();
    ASSERT_EQ(of(a).seen, ensis::seFromAbove);
    // The sight step sets it, the state step braces on the same update.
    EXPECT_EQ(of(a).state, ensis::esBrace);
    EXPECT_EQ(anim(a), korri::graphics::animRoboEnsisBrace);
    audio->take();
    std::vector<int32_t> vys;
    int braced = 1;
    while (of(a).state == ensis::esBrace && braced < 20) {
        playerAt(195, 100, 0);  // out of the way
        frame();
        ++braced;
    }
    EXPECT_EQ(braced - 1, 10) << "10 frames after it braced";
    ASSERT_EQ(of(a).state, ensis::esRocket);
    EXPECT_TRUE(played(114));
    EXPECT_EQ(anim(a), korri::graphics::animRoboEnsisRocket);
    const int64_t launchTop = top(a);
    for (int f = 0; f < 25 && of(a).state == ensis::esRocket; ++f) {
        vys.push_back(of(a).vel.y);
        frame();
    }
    ASSERT_GE(vys.size(), 3u);
    EXPECT_EQ(vys[1] - vys[0], -25) << "76 up against 51 of gravity";
    EXPECT_LT(top(a), launchTop - 20);
    for (int f = 0; f < 5 && of(a).state == ensis::esRocket; ++f) frame();
    EXPECT_EQ(of(a).state, ensis::esIdle);
    EXPECT_EQ(of(a).sightPause, 20);
    EXPECT_EQ(of(a).seen, ensis::seNothing);

    // Crouching to leap when the player drops on it: the crouch's end rockets.
    nextCase();
    openLevel(60);
    a = robot();
    ready(a);
    of(a).state = ensis::esCrouch;
    of(a).timer = 1;
    playerAt(195, 168 - player::kBodyHeight - 5, 256);
    frame();
    EXPECT_EQ(of(a).state, ensis::esRocket);
}

// Beaten by a shot it blows up: an explosion now, gone 6 frames later in
// four small pieces, hits ignored meanwhile; its shards come at once (the
// quick drop). A slash takes it apart at once.
TEST_F(RoboEnsis, BeatenItBlowsUpOrIsCutApart) {
    for (const bool slash : {false, true}) {
        SCOPED_TRACE(slash ? "slash" : "shot");
        nextCase();
        add(kRoboKind, kX, kFeetY);
        openLevel(60);
        actors::shard::numberShardIndexes(kLevel);
        accolades::resetAccolades();
        Actor* a = actorOf(0);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->impl, &RoboEnsisImpl);
        audio->take();
        HitInfo h{.kind = slash ? systems::actors::hkSlash : systems::actors::hkShot, .damage = 40, .player = 0};
        EXPECT_EQ(RoboEnsisImpl.hit(a, &h), 2u);
        EXPECT_TRUE(played(59));
        EXPECT_EQ(accolades::accoladeStats[0].kills, 1);
        EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
        EXPECT_GT(liveOf(&actors::shard::DroppedShardImpl), 0);
        if (slash) {
            EXPECT_EQ(a->impl, nullptr);
            EXPECT_EQ(pieces(), 4);
            continue;
        }
        EXPECT_EQ(of(a).state, ensis::esExploding);
        EXPECT_EQ(RoboEnsisImpl.hit(a, &h), 0u) << "ignored while it explodes";
        EXPECT_EQ(accolades::accoladeStats[0].kills, 1);
        int f = 0;
        while (a->impl && f < 30) {
            frame();
            ++f;
        }
        EXPECT_EQ(a->impl, nullptr);
        EXPECT_EQ(pieces(), 4);
    }
}

// Hurt, it forgets what it saw and pauses its sight; weakened with the warp
// bolt ready it is captured as species 13.
TEST_F(RoboEnsis, HurtAndCaptured) {
    openLevel(60);
    openChargeshotSys();
    savedata::setBit(savedata::sav.pickupHave, actors::robots::kWarpBoltPickup);
    savedata::sav.upgradeBits = 0x3;
    savedata::sav.chargeShotMode = actors::chargeshot::cmWarpBolt;
    Actor* a = robot();
    of(a).seen = ensis::seAhead;
    HitInfo h{.kind = systems::actors::hkShot, .damage = 24};
    audio->take();
    EXPECT_EQ(RoboEnsisImpl.hit(a, &h), 0u);
    EXPECT_EQ(of(a).state, ensis::esHurt);
    EXPECT_EQ(of(a).timer, 20);
    EXPECT_EQ(of(a).sightPause, 22);
    EXPECT_EQ(of(a).seen, ensis::seNothing);
    const std::vector<int> sounds = effects();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_LE(sounds[0], 3) << "a robot's hurt sound";
    ASSERT_EQ(systems::capture::curCapturable(), a);
    frame();
    EXPECT_EQ(RoboEnsisImpl.capture(a), 0u);
    EXPECT_TRUE(savedata::sav.capturedSpecies & (1u << ensis::kRoboSpecies));
    Actor* e = nthOf(&actors::captureeffect::CaptureEffectImpl, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(systems::actors::dataOf<actors::captureeffect::CaptureEffect>(e).graphic, 299);
}

}  // namespace
}  // namespace roboensistest
