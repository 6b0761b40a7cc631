// The gang members standing on the lift at a stop of the lift level: their
// health by difficulty, the states no hit reaches, the lift's crush, the
// damage after which a member leaves, the killing blow, teleporting in to
// face the player, Riveze's volleys, VuviRevur's dodge jump, the hunt
// markers steering a run, and a boomerang that never came out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/bullet.h"
#include "actors/huntdowngang_projectiles.h"
#include "korri/graphics/gfxnames.h"
#include "lift_fixture.h"

namespace gangtest {
namespace {

namespace gp = actors::huntdowngang_projectiles;
namespace bar = systems::bosshealthbar;
namespace cam = drune::systems::camera;
using Members = LiftArena;

constexpr int64_t kFeet = kStopTop;

TEST_F(Members, HealthAndBarByDifficultyAndQuickFights) {
    struct Case {
        int difficulty;
        bool quick;
        int16_t health;
    };
    // A difficulty outside 0..2 reads the nearest instead of starting a member at no health.
    const Case cases[] = {{0, false, 66}, {1, false, 96}, {2, false, 96}, {7, false, 96}, {1, true, 6}, {0, true, 6}};
    for (const Case& c : cases) {
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(k.name) + " difficulty " + std::to_string(c.difficulty) + (c.quick ? " quick" : ""));
            nextCase();
            openArena(c.difficulty);
            world::state.quickBossFights = c.quick;
            Actor* a = memberAt(k, 500, kFeet);
            EXPECT_EQ(v(a).health, c.health);
            EXPECT_EQ(v(a).state, hg::gsReady);
            // Its bar shows whole units of six: one hit of 6 takes one unit off.
            const int64_t length = (c.health + 5) / 6;
            const int64_t lengths[3] = {length, length, length};
            bar::show(lengths);
            hitWith(a, 6);
            const uint8_t index = k.impl == &hg::VuviRevurImpl ? 0 : k.impl == &hg::RarevuImpl ? 2 : 1;
            EXPECT_EQ(bar::state.bossHealthbarSys->bars[index].value, (c.health - 6 + 5) / 6);
            world::state.quickBossFights = false;
        }
    }
}

TEST_F(Members, OutAndDyingMembersAreNotHitAndTheLiftsCrushSendsAFighterOutUnharmed) {
    openArena(1);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Actor* a = memberAt(k, 500, kFeet);
        for (uint8_t s : {uint8_t{hg::gsOut}, k.dying}) {
            hg::setState(a, s);
            EXPECT_EQ(hitResult(a, 12), 1u) << int(s);
            EXPECT_EQ(v(a).health, 96);
        }
        for (int16_t visible : {1, 2}) {
            hg::setState(a, hg::gsReady);
            setCounters().visibleCount = visible;
            EXPECT_EQ(hitResult(a, 99, 11), 1u);
            EXPECT_EQ(v(a).state, hg::gsOut);
            EXPECT_TRUE(v(a).hidden);
            EXPECT_EQ(v(a).health, 96);
            EXPECT_EQ(counters().combatCooldownTimer, visible == 2 ? 150 : 60);
        }
        systems::actors::destroyActor(a);
    }
}

TEST_F(Members, DamageSinceTheTeleportInMakesAMemberLeaveAfterItsHurtLowerWithTwoShown) {
    struct Case {
        int16_t visible;
        std::vector<int64_t> hits;
        bool leaves;
    };
    const Case cases[] = {
        {1, {35}, false}, {1, {20, 16}, true}, {2, {29}, false}, {2, {18, 12}, true},
    };
    openArena(1);
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " visible " + std::to_string(c.visible) + " hits " +
                         std::to_string(c.hits.size()));
            Actor* a = memberAt(k, 500, kFeet);
            hg::teleportIn(a, {a->body.x, a->body.y}, hg::gsReady);
            setCounters().visibleCount = c.visible;
            setCounters().combatCooldownTimer = 0;
            for (int64_t h : c.hits) {
                hitWith(a, h);
                EXPECT_EQ(v(a).state, k.hurt);
                frames(3);
            }
            EXPECT_EQ(v(a).damageExceeded, c.leaves);
            until([&] { return v(a).state != k.hurt; }, 30);
            EXPECT_EQ(v(a).state == hg::gsOut, c.leaves);
            if (c.leaves) {
                EXPECT_EQ(counters().combatCooldownTimer, c.visible == 2 ? 150 : 100);
            }
            systems::actors::destroyActor(a);
        }
    }
}

TEST_F(Members, AKillingBlowFreezesThePlayAndTheMemberFallsThroughTheLiftExploding) {
    openArena(1);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Actor* a = memberAt(k, 540, kFeet);
        const int64_t length = 16;
        const int64_t lengths[3] = {length, length, length};
        bar::show(lengths);
        frames(2);
        cam::freezeTimer = 0;
        Actor* shot = actors::bullet::fire({px(520), px(kFeet - 20)}, {px(4), 0}, -1, false, 0, 0);
        ASSERT_NE(shot, nullptr);
        hitWith(a, 200, shot);
        systems::actors::destroyActor(shot);
        EXPECT_EQ(v(a).state, k.dying);
        EXPECT_EQ(v(a).health, 0);
        EXPECT_GE(cam::freezeTimer, 10);
        EXPECT_EQ(v(a).velX, 640);  // thrown the way the shot flew
        EXPECT_EQ(v(a).velY, -1280);
        const uint8_t index = k.impl == &hg::VuviRevurImpl ? 0 : k.impl == &hg::RarevuImpl ? 2 : 1;
        EXPECT_EQ(bar::state.bossHealthbarSys->bars[index].value, 0);
        until([] { return cam::freezeTimer <= 0; }, 40);
        int fell = until([&] { return v(a).state != k.dying; }, 200);
        EXPECT_GE(fell, 78);
        EXPECT_LE(fell, 81);
        EXPECT_GT(bottom(a), kFeet + 100);  // through the lift, not stopped by it
        EXPECT_EQ(v(a).state, hg::gsOut);
        EXPECT_TRUE(v(a).hidden);
        systems::actors::destroyActor(a);
    }
}

TEST_F(Members, ATeleportedMemberFacesThePlayerAndTryTeleportInLeavesOneThatIsNotOut) {
    openArena(1, 500);
    for (const Kind& k : kKinds) {
        for (int64_t at : {400, 600}) {
            SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(at));
            Actor* a = memberAt(k, 450, kFeet);
            hg::teleportOut(a);
            EXPECT_TRUE(v(a).hidden);
            audio->take();
            hg::teleportIn(a, {px(at), px(kFeet - k.h)}, hg::gsReady);
            EXPECT_EQ(a->body.x, px(at));
            EXPECT_EQ(v(a).flipped, at < 500);  // mirrored: facing right, towards the player
            EXPECT_FALSE(v(a).hidden);
            EXPECT_TRUE(played(157));
            // Not out: left where it is.
            hg::tryTeleportIn(a, {px(380), px(kFeet - k.h)}, at >= 500);
            EXPECT_EQ(a->body.x, px(at));
            EXPECT_FALSE(played(157));
            // Out: in, facing as asked whatever the player's side.
            hg::setState(a, hg::gsOut);
            hg::tryTeleportIn(a, {px(380), px(kFeet - k.h)}, false);
            EXPECT_EQ(v(a).state, hg::gsReady);
            EXPECT_EQ(a->body.x, px(380));
            EXPECT_FALSE(v(a).flipped);
            systems::actors::destroyActor(a);
        }
    }
}

TEST_F(Members, RivezeThrowsTwoKnivesAnAimCycleOnTheEasiestDifficultyAndThreeOtherwise) {
    for (int difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        nextCase();
        openArena(difficulty, 620);
        Actor* z = memberAt(kKinds[2], 440, kFeet);
        int throws = 0;
        uint8_t last = v(z).state;
        until(
            [&] {
                const uint8_t s = v(z).state;
                if (s == hg::zsThrow && last != hg::zsThrow) ++throws;
                const bool back = s == hg::gsReady && last == hg::zsThrow;
                last = s;
                return back;
            },
            600);
        EXPECT_EQ(throws, difficulty == 0 ? 2 : 3);
        EXPECT_EQ(v(z).anim, korri::graphics::animRivezeRecover);
    }
}

TEST_F(Members, VuviRevurJumpsOverAShotComingAtHerExceptOnTheEasiestDifficulty) {
    for (int difficulty : {0, 1}) {
        SCOPED_TRACE(difficulty);
        nextCase();
        openArena(difficulty, 380);
        Actor* a = memberAt(kKinds[0], 560, kFeet);
        frames(3);
        hg::setState(a, hg::vsRunToTarget);  // to 384 px, ahead of her: she faces left
        frame();
        ASSERT_EQ(v(a).runTargetX, px(384));
        ASSERT_TRUE(v(a).onGround);
        actors::bullet::fire({px(centreX(a) - 60), px(kFeet - 20)}, {px(4), 0}, -1, false, 0, 0);
        frame();
        if (difficulty == 0) {
            EXPECT_TRUE(v(a).onGround);
            EXPECT_EQ(v(a).velY, 0);
        } else {
            EXPECT_FALSE(v(a).onGround);
            EXPECT_LT(v(a).velY, 0);
        }
    }
}

TEST_F(Members, TheMarkerTestReadsTheCellOverTheHeadFirstThenTheCellAhead) {
    struct Case {
        const char* name;
        int above, ahead;  // cell kinds; -1 none
        bool facingLeft;
        uint8_t marker;
    };
    const Case cases[] = {
        {"go left above", 132, -1, true, 1},      {"go right above", 131, -1, false, 2},
        {"above wins over a wall", 131, 1, true, 2}, {"a wall ahead", -1, 1, true, 3},
        {"a zoo wall ahead", -1, 125, false, 3},  {"go right ahead, facing left", -1, 131, true, 3},
        {"go right ahead, facing right", -1, 131, false, 0}, {"go left ahead, facing right", -1, 132, false, 3},
        {"go left ahead, facing left", -1, 132, true, 0},   {"nothing", -1, -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        // A member in the open band of the shaft; the cells around it are the case's.
        const int64_t cx = 31, headRow = 190, midRow = 192, aheadCol = c.facingLeft ? cx - 1 : cx + 1;
        if (c.above >= 0) map.fill(cx, headRow, cx, headRow, static_cast<uint8_t>(c.above));
        if (c.ahead >= 0) map.fill(aheadCol, midRow, aheadCol, midRow, static_cast<uint8_t>(c.ahead));
        openArena(1);
        Actor* a = make(&hg::RivezeImpl, 0, 0);
        // Its top 10 px under the middle of the head cell, its middle on row
        // 192, 7 px from either side to the next column.
        a->body.x = px(cx * 16);
        a->body.y = px(headRow * 16 + 20);
        EXPECT_EQ(hg::checkIndicator(a, c.facingLeft), c.marker);
    }
}

TEST_F(Members, TheHuntMarkersAtAStopKeepAMarkerRunOnTheLift) {
    const uint8_t runs[3] = {hg::vsMarkerRun, hg::rsMarkerRun, hg::zsMarkerRun};
    openArena(1, 600);
    for (int i = 0; i < 3; ++i) {
        const Kind& k = kKinds[i];
        SCOPED_TRACE(k.name);
        Actor* a = memberAt(k, 450, kFeet);
        frames(2);
        // Its first frame turns it round to the right; the marker over the
        // lift's right end sends it back, the one over the left end on again.
        hg::setState(a, runs[i]);
        int64_t lo = centreX(a), hi = centreX(a);
        int turns = 0;
        bool wasFlipped = v(a).flipped;
        for (int f = 0; f < 240 && v(a).state == runs[i]; ++f) {
            frame();
            lo = std::min(lo, centreX(a));
            hi = std::max(hi, centreX(a));
            turns += v(a).flipped != wasFlipped;
            wasFlipped = v(a).flipped;
        }
        EXPECT_EQ(v(a).state, runs[i]);
        EXPECT_GE(turns, 3);
        EXPECT_GE(lo - k.w / 2, 352);  // never off either end of the lift
        EXPECT_LE(hi + k.w / 2, 672);
        EXPECT_GE(hi, 630);
        EXPECT_LE(lo, 390);
        systems::actors::destroyActor(a);
    }
}

// A boomerang that never came out (the pool was full) counts as caught.
TEST_F(Members, RarevuCatchesABoomerangThatNeverCameOut) {
    openArena(1, 620);
    Actor* r = memberAt(kKinds[1], 450, kFeet);
    frames(2);
    while (systems::actors::freeSlots() > 0) gp::throwAxe({px(100), px(60)}, {0, 0});
    hg::setState(r, hg::rsBoomerangOut);
    EXPECT_EQ(v(r).boomerang, nullptr);
    const int caught = until([&] { return v(r).state == hg::rsCatch; }, 60);
    EXPECT_EQ(caught, 15);
}

}  // namespace
}  // namespace gangtest
