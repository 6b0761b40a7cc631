// The gang's thrown weapons on the props' small level: how each is laid out
// and mirrored, their lifetimes, the player's shots glancing off the axe,
// passing the boomerang and breaking the knife, the axe's hit box following
// its head, no harm during a script, a boomerang whose thrower is gone, and
// a throw when the actor pool is full.
#include <gtest/gtest.h>

#include <vector>

#include "actors/bullet.h"
#include "actors/huntdowngang_projectiles.h"
#include "actors/shadebeam.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "rides_fixture.h"
#include "systems/debris.h"

namespace ridetest {
namespace {

namespace gp = actors::huntdowngang_projectiles;
namespace gfx = korri::graphics;
namespace cam = drune::systems::camera;

void waitForever(drune::lib::lcoro::Coro&) {
    for (;;) systems::cutscene::wait(100);
}

using ThrowFn = Actor* (*)(Vec2f, Vec2f);

struct Weapon {
    const char* name;
    ThrowFn throwIt;
    const ActorImpl* kind;
    int32_t w, h;
    uint32_t flags;
    uint16_t graphic, palette;
};
const Weapon kWeapons[] = {
    {"axe", gp::throwAxe, &gp::VuviRevurAxeImpl, 18, 18, 0x4, gfx::gfxGangAxe, gfx::palGangVuviRevur},
    {"boomerang", gp::throwBoomerang, &gp::RarevuBoomerangImpl, 8, 8, 0x1008, gfx::gfxGangBoomerang,
     gfx::palGangRarevu},
    {"knife", gp::throwKnife, &gp::RivezeKnifeImpl, 12, 4, 0x101C, gfx::gfxGangKnife, gfx::palGangRiveze},
};

class GangProjectiles : public RideTest {
protected:
    void openLevel(int64_t playerX = 40) {
        open(playerX);
        openDebrisSys();
        openBulletSys();
        frames(30);  // the player's shield grows in: until then a hit kills
    }
};

TEST_F(GangProjectiles, EachWeaponIsCentredOnItsThrowMirroredWhenFlyingRightAndInItsThrowersColours) {
    openLevel();
    for (const Weapon& w : kWeapons) {
        SCOPED_TRACE(w.name);
        for (int32_t vx : {-512, 0, 512}) {
            Actor* a = w.throwIt({px(200), px(60)}, {vx, -256});
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->body.w, w.w);
            EXPECT_EQ(a->body.h, w.h);
            EXPECT_EQ(a->body.x, px(200 - w.w / 2));
            EXPECT_EQ(a->body.y, px(60 - w.h / 2));
            EXPECT_EQ(a->flags, w.flags);
            EXPECT_EQ(a->layer, 102);
            EXPECT_EQ((gp::view(a).words.attr1 & 0x1000) != 0, vx > 0) << vx;
            EXPECT_EQ(gp::view(a).velX, vx);
            systems::actors::destroyActor(a);
        }
        EXPECT_EQ(gfx::staticGfxData[w.graphic].paletteId, w.palette);
        // The thrower takes the same palette id, so both share one bank.
        Actor* a = w.throwIt({px(200), px(60)}, {0, 0});
        const int bank = actors::prop::bankOf(gp::view(a).words);
        EXPECT_EQ(bank, gfx::palBank(gfx::palUsages[w.palette]));
        EXPECT_EQ(gp::view(a).words.attr2 & 0x1800, 0x800u);
        systems::actors::destroyActor(a);
        EXPECT_EQ(gfx::palUsers(gfx::palUsages[w.palette]), 0);
    }
    EXPECT_EQ(gfx::colourCountOf(gfx::staticGfxData[gfx::gfxGangKnife]), 15);
}

TEST_F(GangProjectiles, TheAxeLivesTwoHundredAndFortyFramesAndTheKnifeUntilItIsFarOffTheScreen) {
    openLevel();
    Actor* axe = gp::throwAxe({px(200), px(40)}, {256, -1024});
    frames(239);
    EXPECT_EQ(liveOf(&gp::VuviRevurAxeImpl), 1);
    EXPECT_GT(gp::view(axe).velY, 0);  // falling through the floor by now
    frame();
    EXPECT_EQ(liveOf(&gp::VuviRevurAxeImpl), 0);

    const int32_t left = cam::cameraOffset.x;
    gp::throwKnife({px(left + 300), px(100)}, {1024, 0});  // its centre 4 pixels on each frame
    frames(5);
    EXPECT_EQ(liveOf(&gp::RivezeKnifeImpl), 1);  // at 320
    frame();
    EXPECT_EQ(liveOf(&gp::RivezeKnifeImpl), 0);  // at 324
    gp::throwKnife({px(left - 300), px(100)}, {-1024, 0});
    frames(5);
    EXPECT_EQ(liveOf(&gp::RivezeKnifeImpl), 1);
    frame();
    EXPECT_EQ(liveOf(&gp::RivezeKnifeImpl), 0);
}

TEST_F(GangProjectiles, AShotGlancesOffTheAxePassesTheBoomerangAndBreaksTheKnife) {
    const struct {
        const char* name;
        ThrowFn throwIt;
        bool weaponLives, shotLives, shotTurned;
    } cases[] = {
        {"axe", gp::throwAxe, true, true, true},
        {"boomerang", gp::throwBoomerang, true, true, false},
        {"knife", gp::throwKnife, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel();
        const int32_t left = cam::cameraOffset.x;  // on the screen: a knife beyond it breaks
        Actor* weapon = c.throwIt({px(left + 240), px(120)}, {0, 0});
        Actor* shot = actors::bullet::fire({px(left + 200), px(120)}, {1024, 0}, -1, false, 0, 0);
        const systems::actors::ActorRef weaponRef(weapon), shotRef(shot);
        frames(12);
        EXPECT_EQ(static_cast<bool>(weaponRef), c.weaponLives);
        EXPECT_EQ(static_cast<bool>(shotRef), c.shotLives);
        if (c.shotLives) {
            EXPECT_EQ(actors::prop::ownVelocity(shot).x < 0, c.shotTurned);
        }
    }
}

TEST_F(GangProjectiles, TheAxesHitBoxFollowsItsHeadAndNoWeaponHurtsDuringAScript) {
    const struct {
        const char* name;
        int32_t vx;     // its facing
        int32_t gap;    // from the player's right edge to the axe's body
        bool script;
        bool hurt;
    } cases[] = {
        {"head towards the player", 0, 2, false, true},   // picture 0: the box 4 pixels to the left
        {"mirrored, head away", 1, 2, false, false},
        {"beyond the head's reach", 0, 4, false, false},
        {"in reach during a script", 0, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel(100);
        standPlayer(100, 192);
        const int64_t right = (p().body.x >> 8) + p().body.w;
        if (c.script) systems::cutscene::startScript(waitForever);
        gp::throwAxe({px(right + c.gap + 9), px(170)}, {c.vx, 0});
        frame();
        EXPECT_EQ(p().invulnTimer > 0, c.hurt);
    }
}

TEST_F(GangProjectiles, AKnifeThatMeetsThePlayerHurtsHimAndBreaks) {
    openLevel(100);
    standPlayer(100, 192);
    gp::throwKnife({px(130), px(178)}, {-1024, 0});
    for (int i = 0; i < 10 && liveOf(&gp::RivezeKnifeImpl); ++i) frame();
    EXPECT_EQ(liveOf(&gp::RivezeKnifeImpl), 0);
    EXPECT_GT(p().invulnTimer, 0);
}

TEST_F(GangProjectiles, ABoomerangWithoutItsThrowerComesBackAWhileThenFliesOffAndVanishes) {
    openLevel(40);
    // Two throws alike, far apart; the second one's thrower goes.
    Actor* keeper = systems::actors::createImpl(&actors::shadebeam::ShadeBeamImpl, {px(300), px(60)}, 0);
    Actor* goner = systems::actors::createImpl(&actors::shadebeam::ShadeBeamImpl, {px(300), px(150)}, 0);
    Actor* kept = gp::throwBoomerang({px(200), px(60)}, {1024, 0});
    Actor* lost = gp::throwBoomerang({px(200), px(150)}, {1024, 0});
    gp::setBoomerangThrower(kept, keeper);
    gp::setBoomerangThrower(lost, goner);
    const systems::actors::ActorRef keptRef(kept), lostRef(lost);
    frames(50);
    systems::actors::destroyActor(goner);
    frame();
    ASSERT_TRUE(gp::view(lost).orphaned);
    EXPECT_FALSE(gp::view(kept).orphaned);
    EXPECT_EQ(gp::view(lost).framesToLive, 299);
    // It homes as before until fewer than 200 of its frames are left.
    for (int i = 1; i <= 100; ++i) {
        frame();
        ASSERT_EQ(lost->body.x, kept->body.x) << i;
    }
    int diverged = 0, turns = 0;
    int32_t lastSign = 0;
    for (int i = 101; i < 299; ++i) {
        frame();
        if (!diverged && lost->body.x != kept->body.x) diverged = i;
        const int32_t v = gp::view(lost).velX;
        const int32_t s = v > 0 ? 1 : v < 0 ? -1 : 0;
        if (diverged && lastSign && s != lastSign) ++turns;
        if (diverged) lastSign = s;
    }
    EXPECT_GT(diverged, 0);
    EXPECT_EQ(turns, 0);  // once it has given up it never turns back
    EXPECT_TRUE(lostRef);
    frame();  // the 300th frame since it was orphaned
    EXPECT_FALSE(lostRef);
    EXPECT_TRUE(keptRef);
    frames(400);
    EXPECT_TRUE(keptRef);  // a boomerang that is owned never runs out
}

TEST_F(GangProjectiles, AThrowWithAFullPoolMakesNothing) {
    openLevel();
    while (systems::actors::freeSlots() > 0) gp::throwAxe({px(100), px(60)}, {0, 0});
    for (const Weapon& w : kWeapons) EXPECT_EQ(w.throwIt({px(100), px(60)}, {0, 0}), nullptr) << w.name;
}

}  // namespace
}  // namespace ridetest
