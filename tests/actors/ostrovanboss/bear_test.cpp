// The boss bear on the props' small level, frame by frame: the jump's fixed
// length, the chain of hurt, burn, jump out, daze and recovery over acid,
// the daze's length, the two ways a run ends, the kick against a shielded
// and an unshielded player, which hits a bear takes, and where its picture
// stands, stretched or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/mech/fallingplatform.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/ostrovanboss/bear_internal.h"
#include "actors/ostrovanboss/coordinator.h"
#include "../rides_fixture.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "sprite_table.h"
#include "savedata.h"

namespace ridetest {
namespace {

namespace ob = actors::ostrovanboss;
using systems::actors::HitInfo;

constexpr int kAcid = 4;        // solid, with a liquid surface
constexpr int kShieldUp = 30;   // frames after the level opens until the player's shield is up

class BossBear : public RideTest {
protected:
    // A bear standing with its feet on pixel row `feet`, its body centred on x.
    static Actor* bear(int64_t x, int64_t feet = kFloorY, uint32_t param = 0) {
        Actor* a = make(&ob::BossBearImpl, x - ob::kBodyWidth / 2, feet - ob::kBodyHeight, param);
        frame();
        return a;
    }
    static ob::View v(Actor* a) { return ob::view(a); }
    static int64_t centre(const Actor* a) { return (a->body.x >> 8) + ob::kBodyWidth / 2; }
    static int64_t feetOf(const Actor* a) { return (a->body.y >> 8) + ob::kBodyHeight; }
    // The states a bear passes through, each with the frames it was seen in.
    static std::vector<std::pair<int, int>> runs(Actor* a, int frames) {
        std::vector<std::pair<int, int>> out{{v(a).state, 1}};
        for (int i = 1; i < frames; ++i) {
            frame();
            const int s = v(a).state;
            if (s == out.back().first) ++out.back().second;
            else out.push_back({s, 1});
        }
        return out;
    }
    static uint32_t hitBy(Actor* bear, Actor* source) {
        const HitInfo info{.kind = systems::actors::hkShot, .source = source, .damage = 6, .player = 0};
        return bear->impl->hit(bear, &info);
    }
    static Actor* platform() { return make(&actors::fallingplatform::FallingPlatformImpl, 16, 16, 0); }
    static Actor* chargeShot() { return make(&actors::chargeshot::ChargeShotImpl, 16, 40, 0); }
};

TEST_F(BossBear, AJumpTakesFiftyTwoUpdatesWhateverItsLengthAndEndsOnItsTarget) {
    map.fill(24, 8, 31, 11, 1);  // a block to jump onto, top at 128
    const struct {
        const char* name;
        int64_t toX, toFeet;
    } cases[] = {
        {"on the spot", 100, kFloorY}, {"a hop right", 140, kFloorY}, {"far left", 20, kFloorY},
        {"up onto the block", 420, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        map.fill(24, 8, 31, 11, 1);
        open(300);
        Actor* a = bear(100);
        ob::detail::jumpTo(a, {static_cast<int32_t>(c.toX), static_cast<int32_t>(c.toFeet)});
        int updates = 0;
        while (v(a).state == ob::bsJump && updates < 100) {
            frame();
            ++updates;
        }
        EXPECT_EQ(updates, 52);
        EXPECT_EQ(v(a).state, ob::bsLand);
        EXPECT_EQ(centre(a), c.toX);
        EXPECT_EQ(feetOf(a), c.toFeet);
    }
}

// Hurt over acid: 20 frames hurt, 20 burning, the 52-update jump back to the
// last target on dry ground, 60 dazed, then recovering.
TEST_F(BossBear, AHurtBearOverAcidBurnsJumpsOutToItsTargetAndIsDazed) {
    map.fill(16, 12, 31, 12, kAcid);
    savedata::opts.difficulty = 1;
    open(40);
    Actor* a = bear(120);  // its target: where it was made, on dry ground
    a->body.x = (320 - ob::kBodyWidth / 2) * 256;
    frame();
    EXPECT_EQ(hitBy(a, platform()), 0u);
    const auto seen = runs(a, 20 + 20 + 52 + 60 + 5);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen[0], std::make_pair(int{ob::bsHurt}, 20));
    EXPECT_EQ(seen[1], std::make_pair(int{ob::bsBurn}, 20));
    EXPECT_EQ(seen[2], std::make_pair(int{ob::bsJumpOut}, 52));
    EXPECT_EQ(seen[3], std::make_pair(int{ob::bsDazed}, 60));
    EXPECT_EQ(seen[4].first, ob::bsRecover);
    EXPECT_NEAR(centre(a), 120, 8);  // the jump's last step slides on while dazed
}

TEST_F(BossBear, HurtOnDryGroundTheBearIsDazedAndItsStarsFollowItUntilItRecovers) {
    savedata::opts.difficulty = 1;
    open(40);
    Actor* a = bear(120);
    hitBy(a, chargeShot());
    const auto seen = runs(a, 20 + 60 + 2);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(int{ob::bsHurt}, 20));
    EXPECT_EQ(seen[1], std::make_pair(int{ob::bsDazed}, 60));
    EXPECT_EQ(seen[2].first, ob::bsRecover);
    EXPECT_FALSE(v(a).dazed);  // the stars given back
}

TEST_F(BossBear, TheDazeLastsLongerOnlyOnTheEasiestSettingOutsideTheDuoFight) {
    const struct {
        int difficulty;
        bool duoFight;
        int16_t daze;
    } cases[] = {
        {0, false, 240}, {1, false, 60}, {2, false, 60}, {0, true, 60}, {1, true, 60}, {2, true, 60},
        {7, false, 60},  // out of range: read as the hardest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << (c.duoFight ? ", duo fight" : ""));
        nextCase();
        savedata::opts.difficulty = static_cast<uint8_t>(c.difficulty);
        open(40);
        ob::state.ostrovanBossFightActive = c.duoFight;
        Actor* a = bear(120);
        ob::setState(a, ob::bsDazed);
        EXPECT_EQ(v(a).timer, c.daze);
        EXPECT_TRUE(v(a).dazed);
    }
}

// Within 8 pixels of its target a running bear brakes to a fifth of its
// speed each frame and stops below 51: a bear moving left (a negative speed)
// stops at once, one moving right glides past the target first.
TEST_F(BossBear, ARunEndsAtOnceGoingLeftAndAfterAGlideGoingRight) {
    for (const int dir : {-1, 1}) {
        SCOPED_TRACE(dir < 0 ? "left" : "right");
        nextCase();
        open(40);
        Actor* a = bear(250);
        ob::setPattern(a, ob::ptIdle);
        const int64_t goal = 250 + dir * 80;
        ob::detail::runTo(a, {static_cast<int32_t>(goal), kFloorY});
        // Updates that began within 8 pixels of the goal, and the way covered in them.
        int braking = 0, frames = 0;
        int64_t from = -1;
        while (v(a).state == ob::bsRun && frames++ < 200) {
            const bool near = std::abs(centre(a) - goal) <= 8;
            if (near && from < 0) from = centre(a);
            frame();
            braking += near;
        }
        EXPECT_EQ(v(a).state, ob::bsIdle);
        EXPECT_EQ(v(a).vel.x, 0);
        if (dir < 0) {
            EXPECT_EQ(braking, 1);
            EXPECT_LE(std::abs(centre(a) - from), 2);
        } else {
            EXPECT_GE(braking, 5);
            EXPECT_GE(centre(a) - from, 4);
        }
    }
}

// A run that meets a wall (a bear fallen short into a pit on its way) does
// not press on against it: the bear jumps on its arc to the run's point.
TEST_F(BossBear, ARunThatMeetsAWallJumpsToItsPoint) {
    map.fill(4, 9, 4, 11, 1);  // a wall three cells high west of the bear
    open(40);
    Actor* a = bear(120);
    ob::setPattern(a, ob::ptIdle);
    ob::detail::runTo(a, {24, kFloorY});
    bool jumped = false;
    for (int frames = 0; frames < 300 && v(a).state != ob::bsIdle; ++frames) {
        frame();
        jumped = jumped || v(a).state == ob::bsJump;
    }
    EXPECT_TRUE(jumped);
    EXPECT_EQ(centre(a), 24);
    EXPECT_EQ(feetOf(a), kFloorY);
}

// The kick lands as its fourth picture begins: the player is knocked back
// towards the bear's facing side; a raised shield breaks and the player
// rolls away, stopped; without one the player dies.
TEST_F(BossBear, AKickBreaksTheShieldAndRollsThePlayerOrKillsHim) {
    for (const bool shield : {true, false}) {
        SCOPED_TRACE(shield ? "shield up" : "no shield");
        nextCase();
        open(100);
        frames(kShieldUp);
        if (!shield) player::state.hasShield = false;
        Actor* a = bear(120);  // facing left, the player 20 pixels ahead
        ob::setPattern(a, ob::ptIdle);
        ob::setState(a, ob::bsKick);
        int hitAt = -1;
        for (int i = 0; i < 40 && hitAt < 0; ++i) {
            frame();
            if (player::state.mode == player::pmRolling || player::state.mode == player::pmDead) hitAt = i;
        }
        ASSERT_GE(hitAt, 0);
        EXPECT_EQ(v(a).animFrame, 3);
        if (shield) {
            EXPECT_EQ(player::state.mode, player::pmRolling);
            EXPECT_FALSE(player::state.hasShield && player::state.shieldRegenTimer == 0);
        } else {
            EXPECT_EQ(player::state.mode, player::pmDead);
        }
    }
}

TEST_F(BossBear, AKickMissesAPlayerOutOfReachAndPatternZeroNeverKicks) {
    open(170);  // 50 pixels ahead of the bear's centre
    frames(kShieldUp);
    Actor* a = bear(120, kFloorY, 1);  // facing right
    ob::setPattern(a, ob::ptIdle);
    ob::setState(a, ob::bsKick);
    frames(30);
    EXPECT_EQ(player::state.mode, player::pmNormal);
    EXPECT_TRUE(player::state.hasShield);
    placePlayer(140);
    ob::setPattern(a, ob::ptPassive);
    EXPECT_FALSE(ob::playerInKickRange(a, 30));
    ob::setPattern(a, ob::ptIdle);
    EXPECT_TRUE(ob::playerInKickRange(a, 30));
    EXPECT_FALSE(ob::playerInBackKickRange(a, 30));
    ob::setKickCooldown(a, 1);
    EXPECT_FALSE(ob::playerInKickRange(a, 30));
}

TEST_F(BossBear, PlatformsAndChargeShotsHurtItExceptWhileItReelsHidesOrRecovers) {
    open(40);
    Actor* a = bear(200);
    ob::setPattern(a, ob::ptIdle);
    const uint8_t ignoring[] = {ob::bsRecover, ob::bsHurt, ob::bsBurn, ob::bsJumpOut, ob::bsDazed, ob::bsHidden};
    for (Actor* by : {platform(), chargeShot()}) {
        SCOPED_TRACE(by->impl->getName());
        for (const uint8_t s : ignoring) {
            SCOPED_TRACE(int{s});
            ob::setState(a, s);
            EXPECT_EQ(hitBy(a, by), 0u);
            EXPECT_EQ(v(a).state, s);
        }
        for (const uint8_t s : {ob::bsIdle, ob::bsRun, ob::bsShoot, ob::bsKick, ob::bsGrenadeVolley}) {
            SCOPED_TRACE(int{s});
            ob::setState(a, s);
            EXPECT_EQ(hitBy(a, by), 0u);
            EXPECT_EQ(v(a).state, ob::bsHurt);
        }
    }
}

TEST_F(BossBear, ItsOwnBulletsPassThroughItAndThePlayersStop) {
    open(40);
    Actor* a = bear(200);
    ob::setPattern(a, ob::ptIdle);
    Actor* own = actors::bullet::fire({px(100), px(100)}, {1536, 0}, -1, true, -1, 0);
    Actor* players = actors::bullet::fire({px(100), px(120)}, {1536, 0}, -1, false, 0, 0);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(hitBy(a, own), 1u);
    EXPECT_EQ(hitBy(a, players), 0u);
    EXPECT_EQ(v(a).state, ob::bsIdle);
    const HitInfo sourceless{};
    EXPECT_EQ(a->impl->hit(a, &sourceless), 0u);
}

// A bear fires five bullets from its muzzle at the firing animation's
// second picture, each passing through the bear itself.
TEST_F(BossBear, AShootingBearFiresFiveShotsThenRecovers) {
    open(40);
    Actor* a = bear(200);
    ob::setPattern(a, ob::ptIdle);
    ob::setState(a, ob::bsShoot);
    int shots = 0;
    std::vector<Actor*> flying;
    for (int i = 0; i < 60 && v(a).state == ob::bsShoot; ++i) {
        frame();
        std::erase_if(flying, [](Actor* b) { return b->impl != &actors::bullet::BulletImpl; });
        for (Actor* b = systems::actors::firstActor(); b; b = systems::actors::nextActor(b)) {
            if (b->impl != &actors::bullet::BulletImpl || std::find(flying.begin(), flying.end(), b) != flying.end()) continue;
            flying.push_back(b);
            ++shots;
            EXPECT_EQ(b->body.x >> 8, 200 - 30 - 2);  // centred on the muzzle, 30 pixels ahead
        }
    }
    EXPECT_EQ(shots, 5);
    EXPECT_EQ(v(a).state, ob::bsRecover);
    EXPECT_EQ(v(a).timer, 60);
}

// The 64 x 64 picture stands on the bear's feet, 41 pixels left of its
// centre facing left and 23 facing right (mirrored); stretched for a
// teleport it becomes an affine double-size sprite a sixth as wide and 1.4
// times as tall, facing left 20 pixels further right than facing right.
TEST_F(BossBear, ItIsDrawnOnItsFeetByItsFacingAndThinAndTallWhenStretched) {
    open(40);
    const struct {
        bool right, stretched;
        int32_t dx, dy;  // the sprite's top-left from (centre x, feet)
    } cases[] = {
        {false, false, -41, -63}, {true, false, -23, -63}, {false, true, -41 - 42 + 20, -63 - 36},
        {true, true, -23 - 42, -63 - 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.right ? "right" : "left") << (c.stretched ? ", stretched" : ""));
        Actor* a = bear(200, kFloorY, c.right ? 1 : 0);
        if (c.stretched) ob::stretch(a);
        frame();
        const int bank = korri::graphics::palBank(korri::graphics::palUsages[korri::graphics::palBearFirst]);
        std::vector<test::Sprite> drawn;
        for (const test::Sprite& s : test::drawnLastFrame())
            if (s.bank == bank) drawn.push_back(s);
        ASSERT_EQ(drawn.size(), 1u);
        const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
        EXPECT_EQ(drawn[0].x, centre(a) - cam.x + c.dx);
        EXPECT_EQ(drawn[0].y, feetOf(a) - cam.y + c.dy);
        EXPECT_EQ(drawn[0].priority, 2);
        EXPECT_EQ(drawn[0].affine, c.stretched);
        if (c.stretched) {
            EXPECT_EQ(drawn[0].attr0 & 0x300, 0x300u);
            const OBJ_AFFINE& m = korri::kit::affineMem()[drawn[0].matrix];
            EXPECT_EQ(m.pa, 1536);
            EXPECT_EQ(m.pd, 179);
            EXPECT_EQ(m.pb, 0);
            EXPECT_EQ(m.pc, 0);
        } else {
            EXPECT_EQ(drawn[0].hflip, c.right);
        }
        ob::setState(a, ob::bsHidden);
        frame();
        int shown = 0;
        for (const test::Sprite& s : test::drawnLastFrame()) shown += s.bank == bank;
        EXPECT_EQ(shown, 0);
        systems::actors::destroyActor(a);
        frame();
    }
}

TEST_F(BossBear, ABearIndexAboveOneIsDrawnAsTheFirstBear) {
    open(40);
    Actor* a = bear(200, kFloorY, 3 << 2);
    EXPECT_EQ(v(a).bearIndex, 0);
    Actor* b = bear(260, kFloorY, (1 << 2) | 1);
    EXPECT_EQ(v(b).bearIndex, 1);
    EXPECT_TRUE(v(b).facingRight);
}

}  // namespace
}  // namespace ridetest
