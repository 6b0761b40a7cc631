// Goons and the goon stream on the props' small level (floor top at pixel
// 192): walls that keep the player on one side, the blocking step with its
// timer, climbing jumps by wall height, the walking bomb's fuse, arrival,
// hits, the followers' leaders and the stream's throws.
#include "actors/npcs/goon.h"

#include <gtest/gtest.h>

#include <set>

#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/debris.h"
#include "systems/explosions.h"
#include "systems/gunfx.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "korri/kit/oam.h"
#include "tests/actors/rides_fixture.h"

namespace {

using namespace ridetest;
namespace goon = actors::npcs::goon;
namespace gfx = korri::graphics;
using goon::GoonImpl;
using goon::GoonStreamImpl;

constexpr int kSfxSqueak = 135, kSfxHit = 82, kSfxVanish = 83, kSfxBlast = 59;

class Goons : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        start();
    }
    // The level as the map stands, with the effects a goon makes.
    void start() {
        open(40);
        openDebrisSys();
        openExplosionSys();
        openGunFxSys();
    }
    // A goon standing on the floor, its centre on column x.
    static Actor* standing(int64_t x, uint32_t param = 0) {
        Actor* a = make(&GoonImpl, x, kFloorY - 8, param);
        goon::of(a).grounded = true;
        return a;
    }
    static goon::Goon& of(Actor* a) { return goon::of(a); }
    static bool live(const Actor* a) { return a->impl == &GoonImpl; }
    static void update(Actor* a) { a->impl->update(a); }
    static int64_t centreX(const Actor* a) { return (a->body.x >> 8) + a->body.w / 2; }
    // The player's body with its top-left at pixel (x, y).
    static void putPlayer(int64_t x, int64_t y) {
        player::state.body.x = px(x);
        player::state.body.y = px(y);
        player::state.vel = player::state.knockbackVel = {};
        player::state.invulnTimer = 0;
        player::state.hasShield = true;
        player::state.shieldRegenTimer = 0;
    }
    static int playerLeft() { return player::state.body.x >> 8; }
    static int playerRight() { return (player::state.body.x >> 8) + player::state.body.w; }
    static int liveGoons() { return liveOf(&GoonImpl); }
};

TEST_F(Goons, ACreatedGoonIsCentredOnItsPointAndStartsIdle) {
    Actor* a = make(&GoonImpl, 100, 150, 1);
    EXPECT_EQ(a->body.x, px(92));
    EXPECT_EQ(a->body.y, px(142));
    EXPECT_EQ(a->body.w, 16);
    EXPECT_EQ(a->body.h, 16);
    EXPECT_EQ(a->layer, 99);
    const goon::Goon& g = of(a);
    EXPECT_EQ(g.mode, goon::gmIdle);
    EXPECT_EQ(g.squeakTimer, -1);
    EXPECT_EQ(g.bounceStrength, 127);
    EXPECT_EQ(actors::prop::animId(g.anim), gfx::animGoonIdle);
    EXPECT_TRUE(g.words.attr1 & actors::prop::kHFlip) << "parameter bit 0 turns it left";
}

// A wall keeps the player on its side of the goon's centre at any height.
TEST_F(Goons, BlockingGoonsKeepThePlayerOnTheirSideAtAnyHeight) {
    struct Case {
        uint8_t side;
        int64_t playerX;  // the player's left, pixels
        int64_t playerTop;
    };
    const Case cases[] = {
        {goon::bsLeftWall, 95, 165},  {goon::bsLeftWall, 80, 60},   {goon::bsLeftWall, 98, 300},
        {goon::bsLeftWall, 60, 170},  {goon::bsRightWall, 95, 165}, {goon::bsRightWall, 105, 30},
        {goon::bsRightWall, 120, 250}, {goon::bsRightWall, 94, 170},
    };
    for (const Case& c : cases) {
        Actor* a = standing(100);
        of(a).blockSide = c.side;
        putPlayer(c.playerX, c.playerTop);
        update(a);
        const int centre = static_cast<int>(centreX(a));
        if (c.side == goon::bsLeftWall) {
            EXPECT_GE(playerLeft(), centre) << c.playerX << "," << c.playerTop;
        } else {
            EXPECT_LE(playerRight(), centre) << c.playerX << "," << c.playerTop;
        }
        systems::actors::destroyActor(a);
        frame();
    }
}

// Close beside a blocking goon the player is pushed away along the wall.
TEST_F(Goons, APlayerBesideTheWallIsPushedAway) {
    Actor* a = standing(100);
    of(a).blockSide = goon::bsLeftWall;
    putPlayer(96, 165);  // 4 px right of the goon's left edge
    update(a);
    EXPECT_EQ(player::state.vel.x, 256);
    EXPECT_EQ(player::state.knockbackVel.x, 256);

    of(a).blockSide = goon::bsRightWall;
    putPlayer(88, 165);  // 4 px left of the goon's left edge
    update(a);
    EXPECT_EQ(player::state.vel.x, -256);
    EXPECT_EQ(player::state.knockbackVel.x, -256);
}

// A blocker waits out its timer with the player in range before stepping
// out towards him; while he is away the timer refills one a frame.
TEST_F(Goons, TheBlockStepWaitsForTheTimerAndRecharges) {
    goon::state.goonBlockRange = 45;
    Actor* a = standing(100);
    goon::Goon& g = of(a);
    g.mode = goon::gmWalkStay;
    g.blockSide = goon::bsLeftWall;
    g.targetX = 100;
    g.targetY = kFloorY - 8;
    g.blockTimer = 61;
    putPlayer(120, kFloorY - 27);  // centre 127: 27 px right of the target, within 45
    for (int i = 0; i < 61; ++i) {
        update(a);
        ASSERT_LE(std::abs(g.vx), 64) << "still waiting in update " << i + 1;
    }
    EXPECT_EQ(g.blockTimer, 0);
    update(a);
    EXPECT_GT(g.vx, 0) << "steps out towards the player";

    // Away (out of range) for ten frames, then back: ten frames of waiting.
    putPlayer(300, kFloorY - 27);
    for (int i = 0; i < 10; ++i) update(a);
    EXPECT_EQ(g.blockTimer, 10);
    putPlayer(centreX(a) + 5, kFloorY - 27);
    for (int i = 0; i < 10; ++i) update(a);
    EXPECT_EQ(g.blockTimer, 0);

    // Switched off by the bombing run: the timer refills and nobody steps out.
    goon::state.goonBlockPrevented = true;
    update(a);
    EXPECT_EQ(g.blockTimer, 1);
}

// A walking goon meets a wall 22 px ahead: the jump by its height.
TEST_F(Goons, WalkingGoonsJumpByTheHeightOfTheWallAhead) {
    struct Case {
        int cells;
        bool oneWayAbove;
        int32_t jump;
    };
    const Case cases[] = {{0, false, 0},    {1, false, 844},  {2, false, 1100},
                          {3, false, 1356}, {4, false, 0},    {4, true, 1356}};
    for (const Case& c : cases) {
        nextCase();
        for (int row = 12 - c.cells; row < 12; ++row) world::cellRef(7, row) = 1;  // column 7: x 112..127
        if (c.oneWayAbove) world::cellRef(6, 9) = 2;  // 32 px above the centre, next to the wall
        Actor* a = standing(100);  // probe at x 122
        goon::Goon& g = of(a);
        g.mode = goon::gmWalkStay;
        g.targetX = 300;
        g.targetY = kFloorY - 8;
        update(a);
        EXPECT_EQ(g.vy, -c.jump) << c.cells << " cells";
        EXPECT_EQ(g.jumpCooldown, c.jump ? 30 : 0) << c.cells << " cells";
    }
}

// Set to walk as a bomb and never near the player, the goon goes off in
// the 268th update: 240 walking, the switch to the fuse, 26 fuse updates.
TEST_F(Goons, AWalkingBombThatNeverMeetsThePlayerGoesOffInUpdate268) {
    putPlayer(400, 20);
    Actor* a = standing(60);
    goon::setMode(a, goon::gmWalkingBomb);
    EXPECT_EQ(of(a).modeTimer, 240);
    EXPECT_EQ(actors::prop::animId(of(a).anim), gfx::animGoonBombRun);
    int n = 0;
    while (live(a) && n < 400) {
        ++n;
        update(a);
        if (n == 241) {
            EXPECT_EQ(of(a).mode, goon::gmFuse);
            EXPECT_EQ(actors::prop::animId(of(a).anim), gfx::animGoonFuse);
        }
    }
    EXPECT_EQ(n, 268);
    EXPECT_TRUE(played(kSfxBlast));
    EXPECT_EQ(player::state.invulnTimer, 0) << "far away: unhurt";
}

TEST_F(Goons, AWalkingBombNearThePlayerLightsItsFuseAndHurtsHim) {
    Actor* a = standing(100);
    putPlayer(110, kFloorY - 27);
    goon::setMode(a, goon::gmWalkingBomb);
    update(a);
    EXPECT_EQ(of(a).mode, goon::gmFuse);
    for (int i = 0; i < 27 && live(a); ++i) update(a);
    EXPECT_FALSE(live(a));
    EXPECT_GT(player::state.invulnTimer, 0) << "the blast reached him";
    EXPECT_EQ(player::state.knockbackVel.x, 512);
    EXPECT_EQ(player::state.knockbackVel.y, -768);
}

// On the floor the bomb runs; at the edge of a drop it hops.
TEST_F(Goons, AWalkingBombHopsWhereTheFloorAheadEnds) {
    for (int col = 8; col < 32; ++col) world::cellRef(col, 12) = 0;  // the floor ends at x 128
    putPlayer(20, 20);
    Actor* a = standing(100);
    goon::setMode(a, goon::gmWalkingBomb);
    update(a);
    EXPECT_EQ(of(a).vx, 32) << "the floor goes on under x 108";
    a->body.x = px(112);  // centre 120: the probe at 128 finds no floor
    of(a).grounded = true;
    update(a);
    EXPECT_EQ(of(a).vx, 512);
    EXPECT_LT(of(a).vy, 0);
}

TEST_F(Goons, AtTargetHoldsAtItsBoundsAndNotBeyond) {
    struct Case {
        int32_t dx, dy;  // the centre's offset from the target, 24.8
        bool at;
    };
    const Case cases[] = {{px(5), px(15), true},   {-px(5), -px(15), true}, {px(5) + 1, 0, false},
                          {0, px(15) + 1, false},  {-px(5) - 1, 0, false},  {0, 0, true}};
    Actor* a = make(&GoonImpl, 100, 100);
    for (const Case& c : cases) {
        of(a).targetX = 100;
        of(a).targetY = 100;
        a->body.x = px(92) + c.dx;
        a->body.y = px(92) + c.dy;
        EXPECT_EQ(goon::atTarget(a), c.at) << c.dx << "," << c.dy;
    }
}

TEST_F(Goons, AGoonRestingAtItsMarkGoesBehindTheSceneryAndIdles) {
    Actor* a = standing(100);
    goon::Goon& g = of(a);
    g.mode = goon::gmWalkRest;
    g.targetX = 150;
    g.targetY = kFloorY - 8;
    putPlayer(400, 20);
    int n = 0;
    for (; g.mode == goon::gmWalkRest && n < 300; ++n) {
        update(a);
        if (std::abs(centreX(a) - 150) > 40) {
            EXPECT_EQ(g.words.attr2 & 0x1800, 0x800u);
        }
    }
    EXPECT_EQ(g.mode, goon::gmIdle);
    EXPECT_LE(std::abs(centreX(a) - 150), 3);
    EXPECT_EQ(g.words.attr2 & 0x1800, 0x1800u);
    EXPECT_EQ(g.vx, 0);
}

TEST_F(Goons, AGoonSentOffVanishesInAPuffOnArrival) {
    Actor* a = standing(100);
    goon::Goon& g = of(a);
    g.mode = goon::gmWalkStay;
    g.targetX = 140;
    g.targetY = kFloorY - 8;
    g.vanishOnArrival = true;
    putPlayer(400, 20);
    effects();
    for (int i = 0; i < 200 && live(a); ++i) update(a);
    EXPECT_FALSE(live(a));
    EXPECT_TRUE(played(kSfxVanish));
}

// Anything that hits a goon ends it; only a kill adds the show.
TEST_F(Goons, EveryHitEndsAGoonAndOnlyAKillShowsIt) {
    const uint8_t kinds[] = {systems::actors::hkShot, systems::actors::hkSlash, systems::actors::hkHurts,
                             systems::actors::hkKills, 11};
    for (uint8_t kind : kinds) {
        Actor* a = standing(100);
        of(a).vx = 256;
        effects();
        drune::systems::camera::shakeAmount = 0;
        const int debrisBefore = [] {
            int n = 0;
            for (const auto& d : systems::debris::state.debris) n += d.life != 0;
            return n;
        }();
        const systems::actors::HitInfo info{.kind = kind, .source = nullptr, .damage = 1, .player = 0};
        EXPECT_EQ(a->impl->hit(a, &info), 2u);
        EXPECT_FALSE(live(a));
        int debris = 0;
        for (const auto& d : systems::debris::state.debris) debris += d.life != 0;
        const bool kill = kind == systems::actors::hkKills;
        EXPECT_EQ(played(kSfxHit), kill) << int(kind);
        EXPECT_EQ(drune::systems::camera::shakeAmount, kill ? 640 : 0) << int(kind);
        EXPECT_EQ(debris - debrisBefore, kill ? 1 : 0) << int(kind);
        frame();
    }
}

// The deviation: a follower whose leader is gone, its slot now another
// goon's, stops following instead of riding the stranger.
TEST_F(Goons, AFollowerWhoseLeaderIsGoneStopsFollowing) {
    for (uint8_t mode : {goon::gmStandOn, goon::gmFollow}) {
        Actor* leader = make(&GoonImpl, 100, 100);  // in the air: room above and below
        Actor* rider = make(&GoonImpl, 100, 84);
        of(rider).leader = systems::actors::ActorRef(leader);
        of(rider).mode = mode;
        update(rider);
        EXPECT_EQ(of(rider).mode, mode);
        EXPECT_EQ(rider->body.y, leader->body.y + (mode == goon::gmStandOn ? -px(16) : px(16)));

        systems::actors::destroyActor(leader);
        frame();  // the slot goes back to the pool ...
        Actor* stranger = make(&GoonImpl, 300, 60);
        ASSERT_EQ(stranger, leader);  // ... and a new goon takes it
        const int32_t strangerY = stranger->body.y;
        update(rider);
        EXPECT_EQ(of(rider).mode, goon::gmIdle);
        EXPECT_FALSE(of(rider).leader.get());
        EXPECT_NE(rider->body.y, strangerY - px(16));
        systems::actors::destroyActor(rider);
        systems::actors::destroyActor(stranger);
        frame();
    }
}

TEST_F(Goons, AStackedGoonRidesItsLeaderWithAWobble) {
    Actor* bottom = standing(100);
    Actor* top = make(&GoonImpl, 100, kFloorY - 24);
    of(top).leader = systems::actors::ActorRef(bottom);
    of(top).mode = goon::gmStandOn;
    std::set<int32_t> offsets;
    for (int i = 0; i < 60; ++i) {
        frame();
        offsets.insert(top->body.x - bottom->body.x);
        EXPECT_EQ(top->body.y, bottom->body.y - px(16));
    }
    for (int32_t o : offsets) EXPECT_LE(std::abs(o), 256);
    EXPECT_GT(offsets.size(), 1u);
}

TEST_F(Goons, ALeapingGoonWaitsThenFallsOffTheScreen) {
    Actor* a = standing(100);
    goon::Goon& g = of(a);
    g.mode = goon::gmLeapAway;
    g.leapWait = 3;
    g.vx = 128;
    update(a), update(a);
    EXPECT_GE(g.vy, 0);
    update(a);
    EXPECT_LE(g.vy, -512 + 64);
    int n = 0;
    while (live(a) && n < 300) {
        ++n;
        update(a);
    }
    EXPECT_FALSE(live(a));
    EXPECT_GT(a->body.y - drune::systems::camera::cameraOffset.y * 256, 220 * 256);
}

TEST_F(Goons, AThrownGoonIsGoneAtTheTopOfItsThrow) {
    Actor* a = standing(100);
    of(a).mode = goon::gmThrownUp;
    of(a).vy = -640;
    of(a).grounded = false;
    int n = 0;
    while (live(a) && n < 100) {
        ++n;
        update(a);
    }
    EXPECT_EQ(n, 11) << "ten rising updates, gone in the next";
}

TEST_F(Goons, ABouncyGoonThrowsThePlayerUpEveryFifthFrame) {
    Actor* a = standing(100);
    of(a).bouncy = true;
    of(a).vx = 256;
    putPlayer(95, kFloorY - 20);
    player::state.vel.y = 300;
    for (int i = 0; i < 4; ++i) update(a);
    EXPECT_EQ(player::state.vel.y, 300);
    update(a);
    EXPECT_EQ(player::state.vel.y, -320);
    EXPECT_EQ(player::state.knockbackVel.x, (((122 * 358) >> 8) + 158) * 256 >> 8);
}

TEST_F(Goons, TheStreamThrowsGoonsBothWaysAndNeverTheSameLookTwice) {
    Actor* s = make(&GoonStreamImpl, 200, 100);
    EXPECT_EQ(s->flags, 2u);
    std::vector<uint16_t> looks;
    std::set<int> sides;
    int lastMade = 0, n = 0;
    std::set<Actor*> seen;
    for (; looks.size() < 20 && n < 3000; ++n) {
        frame();
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
            if (a->impl != &GoonImpl || seen.count(a)) continue;
            seen.insert(a);
            const goon::Goon& g = of(a);
            EXPECT_EQ(g.mode, goon::gmLeapAway);
            EXPECT_GE(g.leapWait, 54);
            EXPECT_LE(g.leapWait, 70);
            EXPECT_EQ(std::abs(g.vx), 409);
            EXPECT_LE(g.vy, -256);
            EXPECT_GE(g.vy, -512);
            sides.insert(g.vx > 0);
            looks.push_back(actors::prop::animId(g.anim));
            if (lastMade) {
                EXPECT_GE(n - lastMade, 13);
                EXPECT_LE(n - lastMade, 76);
            }
            lastMade = n;
        }
        // Goons leave the pool as they fall away; slots seen again are new goons.
        for (auto it = seen.begin(); it != seen.end();) it = (*it)->impl == &GoonImpl ? std::next(it) : seen.erase(it);
    }
    ASSERT_EQ(looks.size(), 20u);
    for (size_t i = 1; i < looks.size(); ++i) {
        EXPECT_NE(looks[i], looks[i - 1]);
        EXPECT_GE(looks[i], gfx::animGoonTumble);
        EXPECT_LE(looks[i], gfx::animGoonTumble + 2);
    }
    EXPECT_EQ(sides.size(), 2u);
}

TEST_F(Goons, SqueaksFadeWithDistanceAndTheSecondVoiceAlternatesPitch) {
    putPlayer(100, kFloorY - 27);
    Actor* a = standing(105);
    of(a).squeakTimer = 1;
    effects();
    update(a);
    EXPECT_TRUE(played(kSfxSqueak));
    EXPECT_GE(of(a).squeakTimer, 3);
    EXPECT_LE(of(a).squeakTimer, 22);

    drune::audio::countDownSoundCooldown();  // as the frames' audio step does
    drune::audio::countDownSoundCooldown();
    a->body.x = px(500);  // beyond 256 px: silent
    of(a).squeakTimer = 1;
    update(a);
    EXPECT_FALSE(played(kSfxSqueak));

    EXPECT_EQ(goon::state.squeakPitch, 0);
    goon::playGoonSqueakSound2(200);
    EXPECT_EQ(goon::state.squeakPitch, 1);
    goon::playGoonSqueakSound2(200);
    EXPECT_EQ(goon::state.squeakPitch, 0);
}

TEST_F(Goons, DrawnFromItsFeetAndHiddenByItsFlag) {
    Actor* a = standing(100);
    drune::systems::camera::cameraOffset = {0, 0};
    frame();
    bool found = false;
    for (int i = 0; i < 256; ++i) {
        const OBJ_ATTR& e = korri::kit::oamMem()[i];
        if ((e.attr2 & 0x7FF) == (of(a).words.attr2 & 0x7FF) && !(e.attr0 & ATTR0_HIDE)) {
            EXPECT_EQ(static_cast<int16_t>(e.attr1 >> 16), static_cast<int16_t>(centreX(a) - 16 - drune::systems::camera::cameraOffset.x));
            found = true;
        }
    }
    EXPECT_TRUE(found);
    of(a).hide = goon::kHidden;
    const int before = drune::objs::objNum;
    a->impl->draw(a);
    EXPECT_EQ(drune::objs::objNum, before);
}

}  // namespace
