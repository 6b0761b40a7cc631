// The sentry gun on the props' small level, hung on a wall above the floor:
// made from its parameter, the sweep with its pauses, what it sees, the
// tracking and the shots along its eight aims, the docile gun, the hidden
// player, its hits and its end, the stun and the scripted aim, the second
// player's switch, and the level line that makes every gun docile.
#include "actors/robots/sentrygun.h"

#include <gtest/gtest.h>

#include <vector>

#include "../rides_fixture.h"
#include "actors/bullet.h"
#include "actors/robots/robots.h"
#include "systems/dazefx.h"
#include "systems/debris.h"
#include "systems/explosions.h"
#include "systems/gunfx.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace sentryguntest {
namespace {

using namespace ridetest;
namespace sg = actors::sentrygun;
namespace mp = systems::multiplayer;
using sg::SentryGunImpl;
using systems::actors::HitInfo;

constexpr int64_t kGunX = 300, kGunY = 120;  // its entity point: the body from (284, 104), 32 x 32
constexpr int32_t kPivotX = 284 + 32 - 7, kPivotY = 104 + 12;  // facing left

class SentryGuns : public RideTest {
protected:
    void openLevel(int64_t playerX, bool twoPlayers = false) {
        open(playerX, twoPlayers);
        openBulletSys();
        openDebrisSys();
        openExplosionSys();
        openGunFxSys();
        openDazeFxSys();
        if (twoPlayers) tp::reset();
    }
    static Actor* gun(bool right = false, uint32_t delay = 30, bool upsideDown = false) {
        return make(&SentryGunImpl, kGunX, kGunY, sg::gunParam(right, delay, upsideDown));
    }
    static sg::SentryGun& of(Actor* a) { return sg::dataOf(a); }
    // The player's centre put at a pixel point.
    static void playerAt(int64_t x, int64_t y) {
        player::State& p = player::state;
        p.body.x = px(x) - p.body.w * 128;
        p.body.y = px(y) - p.body.h * 128;
    }
    static std::vector<Actor*> bullets() {
        std::vector<Actor*> out;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &actors::bullet::BulletImpl) out.push_back(a);
        return out;
    }
    // Frames (at most `limit`) until the gun is in `state`.
    static int until(Actor* a, uint8_t state, int limit = 400) {
        int n = 0;
        for (; of(a).state != state && n < limit; ++n) frame();
        return n;
    }
    // Frames between the gun's shots, from the first n shots (bullets made).
    static std::vector<int> shotFrames(int n, int limit = 600) {
        std::vector<int> at;
        size_t seen = bullets().size();
        for (int f = 0; f < limit && static_cast<int>(at.size()) < n; ++f) {
            player::state.invulnTimer = 5;
            frame();
            const size_t now = bullets().size();
            if (now > seen) at.push_back(f);
            seen = now;
        }
        return at;
    }
};

TEST_F(SentryGuns, ItIsMadeFromItsParameter) {
    struct Case {
        bool right, upsideDown;
        uint32_t delay;
        uint32_t attr1;
    };
    for (const Case& c : {Case{false, false, 30, 0x8000}, Case{true, false, 10, 0x9000}, Case{true, true, 77, 0xB000}}) {
        SCOPED_TRACE(c.attr1);
        nextCase();
        openLevel(60);
        Actor* a = gun(c.right, c.delay, c.upsideDown);
        EXPECT_STREQ(SentryGunImpl.getName(), "SentryGun");
        EXPECT_EQ(a->body, (drune::types::Body{px(284), px(104), 32, 32}));
        EXPECT_EQ(a->flags, 0x240014u);
        EXPECT_EQ(of(a).health, 30);
        EXPECT_EQ(of(a).fireDelay, c.delay);
        EXPECT_EQ(of(a).words.attr1, c.attr1);
        EXPECT_EQ(of(a).state, sg::gsSweeping);
        EXPECT_EQ(of(a).aim, 0);
        EXPECT_EQ(of(a).docile, 0);
        EXPECT_EQ(sg::pivotPoint(a), (Vec2i{c.right ? 284 + 7 : kPivotX, kPivotY}));
    }
}

// With no one in view the barrel rests level for 60 frames, swings down to
// its lowest aim 0x40 a frame (28 frames), rests 60 and swings back.
TEST_F(SentryGuns, ItSweepsDownAndUpWithPausesAtEachEnd) {
    openLevel(500);  // behind it
    Actor* a = gun();
    std::vector<int32_t> aims;
    for (int f = 0; f < 60 + 28 + 60 + 28 + 5; ++f) {
        frame();
        aims.push_back(of(a).aim);
    }
    EXPECT_EQ(aims[58], 0);
    EXPECT_EQ(aims[59], 0x40) << "the pause ends after 60 frames";
    EXPECT_EQ(aims[59 + 27], sg::kLowestAim);
    EXPECT_EQ(aims[59 + 26], sg::kLowestAim - 0x40);
    EXPECT_EQ(aims[59 + 28 + 58], sg::kLowestAim);
    EXPECT_EQ(aims[59 + 28 + 59], sg::kLowestAim - 0x40) << "and after 60 more";
    EXPECT_EQ(of(a).state, sg::gsSweeping);
}

// Seen: on the side it faces and below its pivot (above it, hung upside
// down), less than 144 px across; never level with the pivot, never
// hidden, never while the guns are blinded or it is disabled.
TEST_F(SentryGuns, WhatItSees) {
    openLevel(60);
    struct Case {
        const char* what;
        int64_t dx, dy;  // the player's centre from the pivot
        bool right = false, upsideDown = false;
        bool seen;
    };
    const Case cases[] = {
        {"ahead and below", -90, 60, false, false, true},
        {"140 px ahead", -140, 40, false, false, true},
        {"150 px ahead", -150, 40, false, false, false},
        {"behind", 40, 60, false, false, false},
        {"level with the pivot", -90, 0, false, false, false},
        {"right above", -90, -30, false, false, false},
        {"facing right, ahead", 90, 60, true, false, true},
        {"facing right, behind", -90, 60, true, false, false},
        {"upside down, above", -90, -60, false, true, true},
        {"upside down, below", -90, 60, false, true, false},
    };
    for (const Case& c : cases) {
        Actor* a = gun(c.right, 30, c.upsideDown);
        const Vec2i pivot = sg::pivotPoint(a);
        playerAt(pivot.x + c.dx, pivot.y + c.dy);
        EXPECT_EQ(sg::anyPlayerWithinRange(a, false), c.seen) << c.what;
        systems::actors::destroyActor(a);
    }
    Actor* a = gun();
    playerAt(kPivotX - 90, kPivotY + 60);
    ASSERT_TRUE(sg::anyPlayerWithinRange(a, false));
    player::state.flags |= player::pfHidden;
    EXPECT_FALSE(sg::anyPlayerWithinRange(a, false)) << "a hidden player";
    player::state.flags &= static_cast<uint8_t>(~player::pfHidden);
    sg::hidePlayerFromSentryGuns();
    EXPECT_FALSE(sg::anyPlayerWithinRange(a, false)) << "the guns blinded";
    sg::revealPlayerToSentryGuns();
    of(a).disabled = 1;
    EXPECT_FALSE(sg::anyPlayerWithinRange(a, false)) << "disabled";
}

// The aim that points at a point: 64ths of a turn below level, on the side
// the gun faces; upside down, the mirror image (a point above reads as the
// same point below).
TEST_F(SentryGuns, TheAimAtAPoint) {
    openLevel(60);
    struct Case {
        int64_t dx, dy;
        bool right, upsideDown;
        int32_t aim;
    };
    const Case cases[] = {
        {-100, 0, false, false, 0},       {-100, 100, false, false, 8 * 256},  // 45 degrees: an eighth of a turn
        {-100, 25, false, false, 2 * 256}, {100, 100, true, false, 8 * 256},  // 14 degrees: 2.5 64ths
        {-100, -100, false, true, 8 * 256}, {-100, -25, false, true, 2 * 256},
    };
    for (const Case& c : cases) {
        Actor* a = gun(c.right, 30, c.upsideDown);
        const Vec2i pivot = sg::pivotPoint(a);
        EXPECT_EQ(sg::angleToPoint(a, {static_cast<int32_t>(pivot.x + c.dx), static_cast<int32_t>(pivot.y + c.dy)}),
                  c.aim)
            << c.dx << ", " << c.dy << (c.right ? " right" : " left") << (c.upsideDown ? " upside down" : "");
        systems::actors::destroyActor(a);
    }
}

// A player in view: once the sweep passes near him the gun tracks him,
// turns its barrel to him and fires along its aim from its muzzle, one shot
// every fire delay (and the firing's own frames); the shot leaves the drawn
// muzzle at 6 px a frame.
TEST_F(SentryGuns, ItTracksAndShootsAlongItsAim) {
    std::vector<int> gaps;
    for (const uint32_t delay : {30u, 10u}) {
        SCOPED_TRACE(delay);
        nextCase();
        openLevel(kPivotX - 100);
        Actor* a = gun(false, delay);
        ASSERT_LT(until(a, sg::gsTracking), 400);
        const int32_t angle = sg::angleToPoint(a, {static_cast<int32_t>(playerCentreX()), static_cast<int32_t>(
                                                       (player::state.body.y >> 8) + player::state.body.h / 2)});
        EXPECT_LE(std::abs(of(a).aim - angle), 0x3FF) << "the sweep came near him";
        effects();
        const std::vector<int> at = shotFrames(3);
        ASSERT_EQ(at.size(), 3u);
        EXPECT_EQ(at[2] - at[1], at[1] - at[0]);
        gaps.push_back(at[1] - at[0]);
        EXPECT_TRUE(played(21)) << "each shot's sound";
        EXPECT_NEAR(of(a).aim, angle, 0xFF);
    }
    EXPECT_EQ(gaps[0] - gaps[1], 20) << "one fire delay apart";

    // Each aim's shot: from its muzzle, along its direction, mirrored for a
    // gun facing right.
    const Vec2f velocity[8] = {{1536, 0},   {1526, 171},  {1497, 341}, {1449, 507},
                               {1383, 666}, {1300, 817}, {1200, 957}, {1086, 1086}};
    for (const bool right : {false, true}) {
        for (int d = 0; d < 8; ++d) {
            nextCase();
            openLevel(500);
            Actor* a = gun(right);
            of(a).aim = of(a).target = d * sg::kAimStep;
            sg::setState(a, sg::gsFiring);
            for (int f = 0; f < 20 && bullets().empty(); ++f) SentryGunImpl.update(a);
            ASSERT_EQ(bullets().size(), 1u) << d;
            const auto& b = systems::actors::dataOf<actors::bullet::Bullet>(bullets()[0]);
            EXPECT_EQ(b.vel.x, right ? velocity[d].x : -velocity[d].x) << d;
            EXPECT_EQ(b.vel.y, velocity[d].y) << d;
            EXPECT_TRUE(b.hostile);
            const Vec2i m = sg::muzzlePoint(a);
            EXPECT_EQ(bullets()[0]->body.x, px(m.x) - 2 * 256) << d;
            EXPECT_EQ(bullets()[0]->body.y, px(m.y) - 2 * 256) << d;
            EXPECT_EQ(of(a).state, sg::gsTracking);
        }
    }
}

// Docile, it tracks but never fires; a hit wakes it. The level line makes
// every gun docile, those made later too, and lets them go again.
TEST_F(SentryGuns, ADocileGunTracksWithoutFiringUntilHit) {
    openLevel(kPivotX - 100);
    Actor* a = gun();
    sg::setSentryGunsDocile(true);
    EXPECT_EQ(of(a).docile, 1);
    Actor* later = make(&SentryGunImpl, 100, 60, sg::gunParam(true, 30));
    EXPECT_EQ(of(later).docile, 1);
    ASSERT_LT(until(a, sg::gsTracking), 400);
    EXPECT_TRUE(shotFrames(1, 300).empty());
    EXPECT_EQ(of(a).state, sg::gsTracking);
    const HitInfo hit{.kind = systems::actors::hkShot, .damage = 1};
    EXPECT_EQ(SentryGunImpl.hit(a, &hit), 0u);
    EXPECT_EQ(of(a).docile, 0);
    EXPECT_EQ(shotFrames(1, 300).size(), 1u);
    sg::setSentryGunsDocile(false);
    EXPECT_EQ(of(later).docile, 0);
}

// Losing the player ends the tracking: hidden from the guns, hidden
// himself, or gone out of its view.
TEST_F(SentryGuns, AnUnseenPlayerEndsTheTracking) {
    struct Case {
        const char* what;
        void (*lose)();
    };
    const Case cases[] = {
        {"blinded", [] { sg::hidePlayerFromSentryGuns(); }},
        {"hidden", [] { player::state.flags |= player::pfHidden; }},
        {"behind it", [] { placePlayer(kPivotX + 60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        openLevel(kPivotX - 100);
        Actor* a = gun();
        ASSERT_LT(until(a, sg::gsTracking), 400);
        c.lose();
        frame();
        EXPECT_EQ(of(a).state, sg::gsSweeping);
        EXPECT_EQ(of(a).target, 0);
        sg::revealPlayerToSentryGuns();
        player::state.flags &= static_cast<uint8_t>(~player::pfHidden);
    }
}

// Enemy bullets fly through; the player's hits flinch it and it goes back
// to tracking; the fifth shot of 6 blows it up: an explosion, five small
// pieces, the blow-up sound, its record waiting 600 frames.
TEST_F(SentryGuns, HitsAndItsEnd) {
    add(91, kGunX, kGunY, sg::gunParam(false, 30));
    openLevel(500);
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    Actor* enemyShot = actors::bullet::fire({px(100), px(100)}, {1536, 0}, -1, true, -1, 0);
    const HitInfo fromEnemy{.kind = systems::actors::hkShot, .source = enemyShot, .damage = 6};
    EXPECT_EQ(SentryGunImpl.hit(a, &fromEnemy), 1u);
    EXPECT_EQ(of(a).health, 30);
    const HitInfo shot{.kind = systems::actors::hkShot, .damage = 6};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(SentryGunImpl.hit(a, &shot), 0u);
        EXPECT_EQ(of(a).state, sg::gsHurt);
        EXPECT_EQ(of(a).health, 30 - 6 * n);
    }
    until(a, sg::gsTracking, 20);
    EXPECT_EQ(of(a).state, sg::gsTracking) << "the flinch over";
    effects();
    int piecesBefore = 0;
    for (const auto& d : systems::debris::state.debris) piecesBefore += d.life && d.graphic == 298;
    EXPECT_EQ(SentryGunImpl.hit(a, &shot), 2u);
    EXPECT_EQ(a->impl, nullptr);
    int pieces = 0;
    for (const auto& d : systems::debris::state.debris) pieces += d.life && d.graphic == 298;
    EXPECT_EQ(pieces - piecesBefore, 5);
    EXPECT_TRUE(played(59));
    EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
}

// The wake-up: stunned with daze stars over it, the barrel at the floor,
// smoke and sparks; the stars blink below 80 frames left and go below 22.
// Then the script aims it by hand: the barrel turns 102 a frame to where it
// is told.
TEST_F(SentryGuns, TheStunAndTheScriptedAim) {
    openLevel(500);
    Actor* a = gun();
    sg::wake(a);
    EXPECT_EQ(of(a).state, sg::gsStunned);
    EXPECT_EQ(of(a).timer, 180);
    EXPECT_EQ(of(a).aim, sg::kLowestAim);
    ASSERT_NE(of(a).daze, nullptr);
    frame();
    EXPECT_EQ(of(a).daze->x, 284 + 16);
    EXPECT_EQ(of(a).daze->y, 104 - 8);
    EXPECT_EQ(of(a).daze->state, systems::dazefx::dsShown);
    for (int f = 1; f < 180 - 79; ++f) frame();
    ASSERT_NE(of(a).daze, nullptr);
    EXPECT_EQ(of(a).daze->state, systems::dazefx::dsBlinking);
    for (int f = 0; f < 80 - 21; ++f) frame();
    EXPECT_EQ(of(a).daze, nullptr) << "gone below 22";
    EXPECT_EQ(systems::dazefx::state.count, 0);

    sg::setState(a, sg::gsScripted);
    sg::setTarget(a, 0x300);
    frame();
    EXPECT_EQ(of(a).aim, sg::kLowestAim - 102);
    for (int f = 0; f < 20; ++f) frame();
    EXPECT_EQ(of(a).aim, 0x300);
    EXPECT_EQ(of(a).state, sg::gsScripted) << "it stays under the script";
}

// Two players: sweeping, a gun that sees only the player it does not track
// turns to that one.
TEST_F(SentryGuns, WithTwoPlayersItTurnsToTheOneInView) {
    openLevel(60, true);
    Actor* a = gun();
    tp::rec(0).body = {px(kPivotX + 40 - 7), px(kFloorY - 27), 14, 27};  // behind it
    tp::rec(1).body = {px(kPivotX - 90 - 7), px(kFloorY - 27), 14, 27};
    EXPECT_TRUE(sg::anyPlayerWithinRange(a, false));
    EXPECT_EQ(of(a).targetPlayer, 0) << "only when asked to switch";
    EXPECT_TRUE(sg::anyPlayerWithinRange(a, true));
    EXPECT_EQ(of(a).targetPlayer, 1);
    tp::rec(0).body = tp::rec(1).body;
    EXPECT_TRUE(sg::anyPlayerWithinRange(a, true));
    EXPECT_EQ(of(a).targetPlayer, 1) << "both in view: it keeps its target";
}

}  // namespace
}  // namespace sentryguntest
