#include "actors/creatures/bawa.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../rides_fixture.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "systems/capture.h"
#include "systems/cutscene.h"
#include "systems/dazefx.h"
#include "systems/debris.h"
#include "systems/splatfx.h"
#include "wendle/accolades.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace bawatest {
namespace {

using namespace ridetest;
namespace bawa = actors::bawa;
namespace mp = systems::multiplayer;
namespace dazefx = systems::dazefx;
namespace af = systems::actors;
using bawa::BawaImpl;
using drune::types::Body;
using systems::actors::HitInfo;

constexpr uint16_t kBawaKind = 8;
constexpr uint16_t kAlphaKind = 9;
constexpr int64_t kHomeY = 100;  // the entity point's height: the body's top is 89, its centre 101
constexpr int32_t kPlayerW = 14, kPlayerH = 27;

class BawaTest : public RideTest {
protected:
    void openLevel(int64_t playerX, bool twoPlayers = false) {
        open(playerX, twoPlayers);
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        openShardSys(kLevel);
        openDazeFxSys();
        tp::reset();
        accolades::resetAccolades();
        if (twoPlayers) park(1);
    }
    static bawa::BawaData& of(Actor* a) { return bawa::dataOf(a); }
    // Two-player stand-ins: player p away from everything, below a point, or
    // standing with his feet on a pixel row.
    static void park(int p) { tp::rec(p).body = {px(480), px(kFloorY - kPlayerH), kPlayerW, kPlayerH}; }
    static void standAt(int p, int64_t centreX, int64_t feet) {
        tp::rec(p).body = {px(centreX - kPlayerW / 2), px(feet - kPlayerH), kPlayerW, kPlayerH};
    }
    // Player p standing on the bawa's back, still.
    static void onTop(int p, Actor* a) {
        standAt(p, (a->body.x >> 8) + a->body.w / 2, bawa::getRideTop(a));
        tp::rec(p).vel = {};
    }
    static bool riddenBy(const Actor* a, int p) { return tp::rec(p).ride.get() == a; }
    static uint32_t hit(Actor* a, int64_t damage, uint8_t kind = af::hkShot) {
        const HitInfo info = {.kind = kind, .source = nullptr, .damage = damage, .player = 0};
        return a->impl->hit(a, &info);
    }
    // A bawa made on the floor at x and dropped there: dazed.
    static Actor* dazedOnTheFloor(int64_t x) {
        Actor* a = make(&BawaImpl, x, kFloorY - 13);
        for (int f = 0; f < 30 && of(a).state != bawa::bsStunned; ++f) {
            of(a).state = bawa::bsDrop;
            frame();
        }
        return a;
    }
    // States frame by frame, run together: (state, frames).
    static std::vector<std::pair<uint8_t, int>> runs(const std::vector<uint8_t>& trace) {
        std::vector<std::pair<uint8_t, int>> out;
        for (uint8_t s : trace) {
            if (out.empty() || out.back().first != s)
                out.emplace_back(s, 1);
            else
                ++out.back().second;
        }
        return out;
    }
};

// A scripted encounter: a player walks under a patrolling bawa. It winds up
// for 13 frames, drops onto him (hurting him once he is in its box), crashes
// into the floor and lies dazed for 133 frames under stars that blink from
// the stun timer 79 down to 22 and go below it, rises back to its home height
// and patrols again. A hit leaves it unrideable until it flies back up.
TEST_F(BawaTest, TheAttackCycle) {
    openLevel(400, true);
    Actor* a = make(&BawaImpl, 160, kHomeY);
    standAt(0, 400, kFloorY);
    frames(3);
    EXPECT_EQ(of(a).state, bawa::bsPatrol);
    EXPECT_EQ(a->flags, bawa::kFlags);
    effects();

    standAt(0, 160, kFloorY);
    std::vector<uint8_t> trace;
    std::vector<std::pair<int64_t, uint8_t>> stars;  // stun timer, the stars' state (0: none)
    int hits = 0;
    for (int f = 0; f < 400 && !(trace.size() > 20 && of(a).state == bawa::bsPatrol); ++f) {
        frame();
        const uint8_t s = of(a).state;
        trace.push_back(s);
        if (s == bawa::bsDrop) {
            hits = std::max(hits, tp::tally().hurts[0]);
            EXPECT_FALSE(a->flags & af::afRideable);
            EXPECT_TRUE(a->flags & af::afArmoured) << "falling";
        }
        if (s == bawa::bsStunned) {
            park(0);
            stars.emplace_back(of(a).timer, of(a).daze ? of(a).daze->state : 0);
        }
    }
    const std::vector<std::pair<uint8_t, int>> got = runs(trace);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], std::make_pair(uint8_t{bawa::bsWindUp}, 13));
    EXPECT_EQ(got[1].first, bawa::bsDrop);
    EXPECT_EQ(got[2], std::make_pair(uint8_t{bawa::bsStunned}, 133));
    EXPECT_EQ(got[3].first, bawa::bsRise);
    EXPECT_EQ(got[4].first, bawa::bsPatrol);
    EXPECT_GE(hits, 1) << "it dropped onto the player";
    EXPECT_EQ(tp::rec(0).knockbackVel.y, -768);

    for (const auto& [timer, star] : stars) {
        SCOPED_TRACE(timer);
        const uint8_t want = timer < 22 ? 0 : timer < 80 ? dazefx::dsBlinking : dazefx::dsShown;
        EXPECT_EQ(star, want);
    }
    EXPECT_EQ(stars.front().first, bawa::kStunTime);
    EXPECT_EQ(dazefx::state.count, 0) << "given back";
    EXPECT_EQ((a->body.y >> 8) + a->body.h / 2 < kHomeY + 1 + 3, true) << "back at its home height";
    EXPECT_EQ(a->flags & (af::afRideable | af::afTakesLandingSpeed | af::afArmoured),
              af::afRideable | af::afTakesLandingSpeed);

    // Down again and dazed: a hit takes the stars at once; on the way up it
    // is not rideable until it patrols.
    standAt(0, 160, kFloorY);
    for (int f = 0; f < 200 && of(a).state != bawa::bsStunned; ++f) frame();
    park(0);
    ASSERT_NE(of(a).daze, nullptr);
    EXPECT_EQ(hit(a, 1), 0u);
    EXPECT_EQ(of(a).daze, nullptr);
    EXPECT_EQ(of(a).state, bawa::bsHurtGround);
    bool patrolled = false;
    for (int f = 0; f < 300 && !patrolled; ++f) {
        frame();
        const uint8_t s = of(a).state;
        patrolled = s == bawa::bsPatrol;
        const bool hurt = s == bawa::bsHurtGround || s == bawa::bsHurtAir;
        EXPECT_EQ((a->flags & af::afRideable) != 0, !hurt) << f;
    }
    EXPECT_TRUE(patrolled);
}

// Riding: a full-size player landing on it makes it buck (hovering) for 30
// frames and dive with him; mounted again before it has patrolled or been
// dazed it sinks 1 px a frame while bucking; a shrunk player is only carried;
// a player rising faster than 2 px a frame is not picked up; a dazed bawa
// mounted late in its daze plays the mount sound, early it does not.
TEST_F(BawaTest, Riding) {
    // A full-size mount, and a second one.
    for (int64_t earlier : {0, 1}) {
        SCOPED_TRACE(earlier ? "second mount" : "first mount");
        nextCase();
        openLevel(400, true);
        Actor* a = make(&BawaImpl, 160, kHomeY);
        frames(2);
        of(a).mountCount = earlier;
        onTop(0, a);
        effects();
        frame();
        EXPECT_TRUE(riddenBy(a, 0));
        EXPECT_EQ(of(a).state, bawa::bsBuck);
        EXPECT_EQ(of(a).mountCount, earlier + 1);
        EXPECT_TRUE(played(133));
        EXPECT_EQ(of(a).vel.y, earlier ? 25 : 0);
        const int64_t topBefore = top(a);
        frames(12);
        if (earlier) {
            EXPECT_EQ(of(a).vel.y, 256) << "sinking 1 px a frame";
            EXPECT_GT(top(a), topBefore + 4);
        } else {
            EXPECT_EQ(of(a).vel.y, 0) << "hovering";
        }
        EXPECT_EQ(tp::rec(0).body.y + px(kPlayerH), px(bawa::getRideTop(a))) << "carried";
        int buck = 13;
        for (; of(a).state == bawa::bsBuck && buck < 60; ++buck) frame();
        EXPECT_EQ(buck, 30) << "30 frames from the mount";
        EXPECT_EQ(of(a).state, bawa::bsDive);
        EXPECT_FALSE(a->flags & af::afRideable);
        EXPECT_TRUE(played(13));
        tp::rec(0).ride = {};  // as the player's own ride check lets go of a bawa no longer rideable
        for (int f = 0; f < 60 && of(a).state == bawa::bsDive; ++f) frame();
        EXPECT_EQ(of(a).state, bawa::bsStunned) << "crashed into the floor";
        EXPECT_EQ(top(a) + a->body.h, kFloorY);
        EXPECT_TRUE(played(12));
    }

    // A shrunk player is carried along and the bawa patrols on.
    {
        SCOPED_TRACE("shrunk rider");
        nextCase();
        openLevel(400, true);
        Actor* a = make(&BawaImpl, 160, kHomeY);
        frames(2);
        tp::setShrunk(0, true);
        onTop(0, a);
        frame();
        ASSERT_TRUE(riddenBy(a, 0));
        const int64_t gap = tp::rec(0).body.x - a->body.x;
        frames(40);
        EXPECT_EQ(of(a).state, bawa::bsPatrol);
        EXPECT_NEAR(static_cast<double>(tp::rec(0).body.x - a->body.x), static_cast<double>(gap), 256.0);
    }

    // Rising through it: picked up at 2 px a frame, not faster.
    for (int32_t vy : {-512, -513}) {
        SCOPED_TRACE(vy);
        nextCase();
        openLevel(400, true);
        Actor* a = make(&BawaImpl, 160, kHomeY);
        frames(2);
        onTop(0, a);
        tp::rec(0).vel.y = vy;
        frame();
        EXPECT_EQ(riddenBy(a, 0), vy == -512);
    }

    // Sat on while dazed: the mount sound only below 110 frames of daze left.
    for (int64_t left : {120, 109}) {
        SCOPED_TRACE(left);
        nextCase();
        openLevel(400, true);
        Actor* a = dazedOnTheFloor(160);
        ASSERT_EQ(of(a).state, bawa::bsStunned);
        of(a).timer = left;
        tp::rec(0).ride = af::ActorRef(a);
        onTop(0, a);
        effects();
        frame();
        EXPECT_EQ(of(a).state, bawa::bsSatOn);
        EXPECT_EQ(played(133), left < 110);
        tp::rec(0).ride = {};
        park(0);
        frame();
        EXPECT_EQ(of(a).state, bawa::bsStunned) << "the rider left";
        EXPECT_GE(of(a).timer, 17);
    }
}

// Its own mount test waits 20 frames after a pick-up: one frame per frame
// alone, two in two-player play (once per player).
TEST_F(BawaTest, TheMountCooldownRunsOncePerPlayer) {
    for (bool two : {false, true}) {
        SCOPED_TRACE(two ? "two players" : "one player");
        nextCase();
        openLevel(400, two);
        Actor* a = make(&BawaImpl, 160, kHomeY);
        frames(2);
        of(a).mountCooldown = bawa::kMountCooldown;
        frames(5);
        EXPECT_EQ(of(a).mountCooldown, two ? 10 : 15);
    }
}

// Acid: a bucking bawa dies in it (a kill for player 0), a dropping one flies
// back up; a crate carrying a dropping bawa dazes it; while a script runs it
// spots no one and a dropping bawa rises.
TEST_F(BawaTest, AcidCratesAndScripts) {
    struct Case {
        const char* name;
        uint8_t state;
        bool acid, crate, script;
        bool gone;
        uint8_t after;
    };
    const Case cases[] = {
        {"bucking into acid", bawa::bsBuck, true, false, false, true, 0},
        {"dropping into acid", bawa::bsDrop, true, false, false, false, bawa::bsRise},
        {"diving into acid", bawa::bsDive, true, false, false, false, bawa::bsRise},
        {"dropping onto the floor", bawa::bsDrop, false, false, false, false, bawa::bsStunned},
        {"carried by a crate", bawa::bsDrop, false, true, false, false, bawa::bsStunned},
        {"dropping in a script", bawa::bsDrop, false, false, true, false, bawa::bsRise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        if (c.acid) map.fill(9, 12, 10, 12, 4);
        openLevel(400, true);
        Actor* a = make(&BawaImpl, 160, c.crate ? kHomeY : kFloorY - 14);
        frames(2);
        accolades::resetAccolades();
        if (c.script) systems::cutscene::startScript(waitForever);
        of(a).state = c.state;
        of(a).timer = 30;
        of(a).mountCount = 2;
        of(a).vel.y = 512;
        if (c.crate) a->flags |= af::afCarried;
        frame();
        for (int f = 0; f < 10 && a->impl && of(a).state == c.state; ++f) frame();
        EXPECT_EQ(a->impl == nullptr, c.gone);
        if (c.gone) {
            EXPECT_EQ(accolades::accoladeStats[0].kills, 1);
        } else {
            EXPECT_EQ(of(a).state, c.after);
        }
    }

    // No spotting while a script runs.
    nextCase();
    openLevel(400, true);
    Actor* a = make(&BawaImpl, 160, kHomeY);
    systems::cutscene::startScript(waitForever);
    standAt(0, 160, kFloorY);
    frames(10);
    EXPECT_EQ(of(a).state, bawa::bsPatrol);
}

// Contact: the hurt box, widened 4 px each side by a raised shield for a
// player whose feet are at most 5 px above its bottom; a shielded player
// hit throws it back 2 px a frame. No contact for 20 frames after it lay
// dazed.
TEST_F(BawaTest, ContactShieldAndGrace) {
    struct Case {
        const char* name;
        bool shield;
        int64_t feetAbove;  // the player's feet above the bawa's bottom, px
        bool hurt;
    };
    const Case cases[] = {
        {"beside it, no shield", false, 0, false},
        {"beside it, shield up", true, 0, true},
        {"beside it, shield up, 5 px higher", true, 5, true},
        {"beside it, shield up, 6 px higher", true, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel(100);
        frames(4);
        player::state.hasShield = c.shield;
        player::state.shieldRegenTimer = 0;
        Actor* a = make(&BawaImpl, 200, 150);
        // The player's right edge 1 px short of the box's left edge.
        const int64_t bottom = top(a) + a->body.h;
        player::state.body.x = a->body.x - px(player::state.body.w + 1);
        player::state.body.y = px(bottom - c.feetAbove - player::state.body.h);
        of(a).state = bawa::bsWindUp;
        of(a).timer = 10;
        a->impl->update(a);
        const bool hurt = player::state.knockbackVel.y == -768;
        EXPECT_EQ(hurt, c.hurt);
        if (c.hurt) {
            EXPECT_EQ(player::state.knockbackVel.x, -512);
            EXPECT_EQ(of(a).vel.x, 512) << "thrown back from the shield";
        }
    }

    // Grace after the daze: a player inside it from the moment it rises.
    nextCase();
    openLevel(400, true);
    Actor* a = dazedOnTheFloor(160);
    of(a).timer = 0;
    int firstHit = -1;
    for (int f = 0; f < 40 && firstHit < 0; ++f) {
        standAt(0, (a->body.x >> 8) + 8, top(a) + a->body.h);
        frame();
        if (tp::tally().hurts[0] > 0) firstHit = f;
    }
    EXPECT_EQ(firstHit, bawa::kContactCooldown - 1) << "the 20th frame after it lay dazed";
}

// The alpha and the small forms against the bawa.
TEST_F(BawaTest, AlphasAndSmallForms) {
    // The alpha: 42 health, never rideable, captured as species 4.
    {
        SCOPED_TRACE("alpha");
        add(kAlphaKind, 160, kHomeY);
        openLevel(400, true);
        Actor* a = actorOf(0);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->impl, &bawa::BawaAlphaImpl);
        EXPECT_EQ(of(a).health, bawa::kAlphaHealth);
        EXPECT_EQ(a->flags, bawa::kAlphaFlags);
        onTop(0, a);
        frames(3);
        EXPECT_FALSE(riddenBy(a, 0));
        EXPECT_EQ(of(a).state, bawa::bsPatrol);
        EXPECT_FALSE(a->flags & af::afRideable);
        EXPECT_EQ(hit(a, 41), 0u);
        EXPECT_FALSE(a->flags & af::afRideable);
        EXPECT_EQ(hit(a, 1), actors::creature::kHitDefeated);
    }

    // A mini bawa on the floor, pressed flat by a full-size player: 8 frames,
    // sinking 7 px with him, no kill, the record waits to bring the bawa back.
    {
        SCOPED_TRACE("mini bawa squashed");
        nextCase();
        add(kBawaKind, 160, kFloorY - 13);
        openLevel(400, true);
        Actor* big = actorOf(0);
        ASSERT_NE(big, nullptr);
        big->impl->shrink(big);
        Actor* m = nullptr;
        for (int f = 0; f < 60 && !(m = actorOf(0), m && m->impl == &bawa::MiniBawaImpl); ++f) frame();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->impl, &bawa::MiniBawaImpl);
        EXPECT_EQ(m->body.w, 12);
        EXPECT_EQ(of(m).health, bawa::kMiniHealth);
        for (int f = 0; f < 60 && top(m) + m->body.h < kFloorY; ++f) {
            of(m).state = bawa::bsDrop;
            frame();
        }
        frames(2);
        ASSERT_EQ(of(m).state, bawa::bsStunned);
        accolades::resetAccolades();
        tp::rec(0).ride = af::ActorRef(m);
        onTop(0, m);
        const int32_t riderY = tp::rec(0).body.y;
        int frames = 0;
        while (m->impl && frames < 20) {
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, 9) << "the frame it is stepped on, 7 of sinking, then gone";
        EXPECT_EQ(tp::rec(0).body.y - riderY, px(7));
        EXPECT_EQ(accolades::accoladeStats[0].kills, 0);
        EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
        EXPECT_EQ(actorOf(0), nullptr);
        // The delay runs while the camera is away; run out, the record makes
        // the full bawa again.
        systems::spawners::spawners[0].respawnCounter = systems::spawners::spawners[0].respawnDelay;
        frame();
        ASSERT_NE(actorOf(0), nullptr);
        EXPECT_EQ(actorOf(0)->impl, &BawaImpl) << "the full bawa is back";
    }

    // Dropping onto a full-size player a mini bawa bounces off dazed (and
    // falls, dazed, in the air); onto a shrunk one it bites.
    for (bool shrunk : {false, true}) {
        SCOPED_TRACE(shrunk ? "mini bawa onto a shrunk player" : "mini bawa onto a full-size player");
        nextCase();
        openLevel(400, true);
        Actor* m = make(&bawa::MiniBawaImpl, 160, 120);
        tp::setShrunk(0, shrunk);
        standAt(0, 160, kFloorY);
        of(m).state = bawa::bsDrop;
        for (int f = 0; f < 40 && of(m).state == bawa::bsDrop && tp::tally().hurts[0] == 0; ++f) frame();
        if (shrunk) {
            EXPECT_EQ(tp::tally().hurts[0], 1);
            EXPECT_EQ(tp::rec(0).knockbackVel.y, -768);
            continue;
        }
        EXPECT_EQ(tp::tally().hurts[0], 0);
        ASSERT_EQ(of(m).state, bawa::bsStunned);
        EXPECT_EQ(of(m).vel.y, -384) << "bounced up";
        frame();
        EXPECT_EQ(of(m).vel.y, -384 + 32) << "falling while dazed in the air";
    }

    // Bucking into acid: the mini bawa dies (a kill for player 0), the mini
    // alpha flies back up.
    for (const ActorImpl* kind : {&bawa::MiniBawaImpl, &bawa::MiniBawaAlphaImpl}) {
        SCOPED_TRACE(kind->getName());
        nextCase();
        map.fill(9, 12, 10, 12, 4);
        openLevel(400, true);
        Actor* m = make(kind, 160, kFloorY - 8);
        frame();
        accolades::resetAccolades();
        of(m).state = bawa::bsBuck;
        of(m).timer = 30;
        of(m).mountCount = 2;  // sinking
        of(m).vel.y = 512;
        for (int f = 0; f < 10 && m->impl && of(m).state == bawa::bsBuck; ++f) frame();
        const bool alpha = kind == &bawa::MiniBawaAlphaImpl;
        EXPECT_EQ(m->impl == nullptr, !alpha);
        EXPECT_EQ(accolades::accoladeStats[0].kills, alpha ? 0 : 1);
        if (alpha) { EXPECT_EQ(of(m).state, bawa::bsRise); }
    }

    // The mini alpha offers its back only while its nearest player is
    // full-size.
    {
        SCOPED_TRACE("mini alpha");
        nextCase();
        openLevel(400, true);
        Actor* m = make(&bawa::MiniBawaAlphaImpl, 160, 120);
        standAt(0, 170, kFloorY);
        standAt(1, 300, kFloorY);
        for (bool nearShrunk : {true, false}) {
            tp::setShrunk(0, nearShrunk);
            tp::setShrunk(1, !nearShrunk);
            frame();
            EXPECT_EQ((m->flags & af::afRideable) != 0, !nearShrunk);
        }
        // Dazed in the air and sat on by a full-size player, it shows its
        // dazed frames (its sheet has no sat-on ones).
        of(m).state = bawa::bsStunned;
        of(m).timer = 100;
        tp::rec(0).ride = af::ActorRef(m);
        onTop(0, m);
        frame();
        EXPECT_EQ(of(m).state, bawa::bsSatOn);
        EXPECT_LT(actors::creature::frameOf(of(m)), 32);
    }
}

}  // namespace
}  // namespace bawatest
