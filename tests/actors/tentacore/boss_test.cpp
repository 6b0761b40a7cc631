// The tentacle-core boss: its health by difficulty, hits glancing off
// outside the stun, the alternating hurt pictures, its death with the
// callback run once, the order of its beam patterns, the side it charges
// from, the wall's stun and its cost, a block's recoil, and when the level
// counts it as fighting.
#include <gtest/gtest.h>

#include <vector>

#include "../rides_fixture.h"
#include "actors/obsidian/obsidian.h"
#include "actors/tentacore/tentacore.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "systems/bosshealthbar.h"
#include "systems/dazefx.h"

namespace tentacoretest {
namespace {

using namespace ridetest;
namespace tc = actors::tentacore;
namespace ob = actors::obsidian;
namespace gfx = korri::graphics;
using systems::actors::HitInfo;

// The arena: 128 x 16 cells, the floor at y 192, walls of wall cells (side
// spikes) left of x 1408 and right of x 1680.
constexpr int64_t kLeft = 1408, kRight = 1680, kTop = 64, kBottom = 192;
constexpr uint8_t kWallCell = 9;

int deaths = 0;
void onDeath() { ++deaths; }

class TentacoreBoss : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        deaths = 0;
        savedata::opts.difficulty = 1;
        map = worldtest::Map(128, 16);
        map.fill(0, 12, 127, 15, 1).fill(86, 0, 87, 11, kWallCell).fill(105, 0, 106, 11, kWallCell);
        open(1450);
        openDazeFxSys();
        openDebrisSys();
        if (!ob::state.obsidianSys) openObsidianSys();
        if (!systems::bosshealthbar::state.bossHealthbarSys) openBossHealthbarSys();
        systems::bosshealthbar::show(38);
        tc::setTentacoreArenaBounds({kLeft, kTop}, {kRight, kBottom});
        tc::state.tentacoreOnDeathCallback = onDeath;
    }
    // A boss whose body centre is at (x, y) pixels, fighting.
    static Actor* boss(int64_t x, int64_t y) {
        Actor* b = make(&tc::TentacoreImpl, x - 9, y + 16);
        tc::startFight(b);
        return b;
    }
    static tc::TentacoreView v(Actor* b) { return tc::tentacoreView(b); }
    static uint32_t hitWith(Actor* b, uint8_t kind, int64_t damage) {
        const HitInfo info{.kind = kind, .source = nullptr, .damage = damage, .player = 0};
        return b->impl->hit(b, &info);
    }
    static int64_t centreX(const Actor* a) { return (a->body.x >> 8) + a->body.w / 2; }
    static int64_t bar() { return systems::bosshealthbar::state.bossHealthbarSys->bars[0].value; }
    // Runs frames until the boss is in a state (at most n frames); the frames run.
    static int until(Actor* b, uint8_t s, int n = 600) {
        int k = 0;
        while (v(b).state != s && k < n) frame(), ++k;
        return k;
    }
};

TEST_F(TentacoreBoss, HealthComesByDifficultyOrTheQuickFightsCheat) {
    struct Case {
        uint8_t difficulty;
        bool quick;
        int16_t health;
    };
    for (const Case c : {Case{0, false, 144}, Case{1, false, 228}, Case{2, false, 228}, Case{1, true, 6}}) {
        SCOPED_TRACE(int{c.difficulty});
        savedata::opts.difficulty = c.difficulty;
        systems::world::state.quickBossFights = c.quick;
        Actor* b = boss(1544, 120);
        EXPECT_EQ(v(b).health, c.health);
        EXPECT_EQ(tc::tentacoreMaxHealth() / 6, c.difficulty == 0 ? 24 : 38);  // the bar's units
        systems::actors::destroyActor(b);
    }
    savedata::opts.difficulty = 1;
    systems::world::state.quickBossFights = false;
}

TEST_F(TentacoreBoss, OutsideTheStunHitsGlanceOff) {
    Actor* b = boss(1544, 120);
    for (const uint8_t s : {tc::tsHovering, tc::tsRising, tc::tsToChargeStart, tc::tsCharging, tc::tsRecoiling}) {
        tc::setBossState(b, s, 50);
        EXPECT_EQ(hitWith(b, systems::actors::hkShot, 12), 0u) << int{s};
        EXPECT_EQ(v(b).health, 228) << int{s};
    }
    EXPECT_TRUE(b->flags & systems::actors::afArmoured);
}

// While stunned each hit shows the other hurt picture than the one still
// playing; shots and slashes hold it longer than other hits; the bar shows
// health / 6.
TEST_F(TentacoreBoss, StunnedItTakesHitsWithAlternatingHurtPictures) {
    Actor* b = boss(1544, 120);
    tc::setBossState(b, tc::tsStunned, 186);
    std::vector<uint16_t> anims;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(hitWith(b, systems::actors::hkShot, 5), 0u);
        anims.push_back(v(b).anim);
        frame();
    }
    for (size_t k = 1; k < anims.size(); ++k) EXPECT_NE(anims[k], anims[k - 1]) << k;
    for (const uint16_t a : anims) EXPECT_TRUE(a == gfx::animTentacoreHurtA || a == gfx::animTentacoreHurtB);
    EXPECT_EQ(v(b).health, 208);
    EXPECT_EQ(bar(), 208 / 6);
    EXPECT_EQ(v(b).hurtTimer, 19 - 1);
    hitWith(b, systems::actors::hkHurts, 1);
    EXPECT_EQ(v(b).hurtTimer, 10);
    // The hurt over, the stunned pictures come back.
    frames(10);
    EXPECT_EQ(v(b).anim, gfx::animTentacoreStunned);
}

// Health 5 hit for 6: below zero is dead. The blocks crumble, the spawner
// never makes it again, and the callback runs once.
TEST_F(TentacoreBoss, ItDiesBelowZeroAndRunsTheCallbackOnce) {
    TearDown();
    add(50, 1544, 120);  // made by the spawner from this record
    SetUp();
    Actor* b = actorOf(0);
    ASSERT_NE(b, nullptr);
    tc::startFight(b);
    ob::createBossObsidian({px(1500), px(100)});
    tc::setBossState(b, tc::tsStunned, 186);
    hitWith(b, systems::actors::hkShot, 223);
    EXPECT_EQ(v(b).health, 5);
    EXPECT_EQ(hitWith(b, systems::actors::hkShot, 6), 2u);
    EXPECT_EQ(v(b).health, -1);
    EXPECT_EQ(bar(), 0);
    EXPECT_EQ(v(b).state, tc::tsDying);
    EXPECT_FALSE(v(b).dazed);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(tc::state.tentacoreOnDeathCallback, nullptr);
    EXPECT_EQ(systems::spawners::spawnerOf(b)->disabledCount, 1);
    frames(100);  // dying: it trembles and splats, and takes no more hits
    EXPECT_EQ(hitWith(b, systems::actors::hkShot, 6), 0u);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(liveOf(&ob::BossObsidianImpl), 0);
    EXPECT_EQ(v(b).state, tc::tsDying);
}

// Each rise calls the next pattern's beams: one over the centre staying 30
// frames longer, then two rolling outwards, then one over the player, then
// those two again...
TEST_F(TentacoreBoss, ItsRisesCallTheBeamPatternsInTurn) {
    Actor* b = boss(1544, 120);
    standPlayer(1600, kBottom);
    struct Beam {
        int64_t x;
        uint8_t roll;
        int64_t timer;
    };
    const std::vector<std::vector<Beam>> expected = {
        {{1544, tc::rdTowardsPlayer, 95}},
        {{1528, tc::rdLeft, 65}, {1560, tc::rdRight, 65}},
        {{1600, tc::rdTowardsPlayer, 65}},
        {{1528, tc::rdLeft, 65}, {1560, tc::rdRight, 65}},
        {{1600, tc::rdTowardsPlayer, 65}},
    };
    for (const auto& want : expected) {
        tc::setBossState(b, tc::tsRising, 0);
        ASSERT_LT(until(b, tc::tsAbove), 600);
        std::vector<Beam> got;
        std::vector<Actor*> beams;
        for (int i = 0; Actor* beam = nthOf(&tc::TentacoreShadeBeamImpl, i); ++i) {
            got.push_back({beam->body.x >> 8, tc::beamView(beam).rollDir, tc::beamView(beam).timer});
            beams.push_back(beam);
        }
        for (Actor* beam : beams) systems::actors::destroyActor(beam);
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].x, want[k].x) << k;
            EXPECT_EQ(got[k].roll, want[k].roll) << k;
            EXPECT_EQ(got[k].timer, want[k].timer) << k;
        }
        EXPECT_LE(top(b), kTop - 100 + 5);
    }
}

// With the pool full a rise calls no beam and the fight goes on.
TEST_F(TentacoreBoss, WithThePoolFullARiseCallsNoBeam) {
    Actor* b = boss(1544, 120);
    std::vector<Actor*> fillers;
    while (systems::actors::freeSlots() > 0) fillers.push_back(make(&tc::TentacoreShadeBeamImpl, 0, 0));
    for (Actor* f : fillers) tc::setBeamTimer(f, 100000);
    const int beams = liveOf(&tc::TentacoreShadeBeamImpl);
    tc::setBossState(b, tc::tsRising, 0);
    ASSERT_LT(until(b, tc::tsAbove), 600);
    EXPECT_EQ(liveOf(&tc::TentacoreShadeBeamImpl), beams);
    EXPECT_LT(until(b, tc::tsTrembling), 600);
}

// The charge goes from the side with fewer blocks ahead, else towards the
// player; at balance 0 a boss facing away from the player turns.
TEST_F(TentacoreBoss, ItChargesFromTheSideTheBlocksAndThePlayerChoose) {
    struct Case {
        std::vector<int64_t> blocks;  // block x, pixels
        bool facingRight;
        int64_t playerX;
        bool turns;
        int64_t startX;  // the charge start's x
    };
    const Case cases[] = {
        {{1450, 1600}, false, 1640, true, kLeft + 68},   // balance 0, the player to the right
        {{1450, 1600}, false, 1440, false, kRight - 68},  // balance 0, the player ahead
        {{1560, 1600}, false, 1440, true, kLeft + 68},   // more blocks right of the centre
        {{1450, 1460}, true, 1640, true, kRight - 68},   // more blocks left of the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        nextCase();
        Actor* b = boss(1544, 120);
        if (c.facingRight) {
            tc::setBossState(b, tc::tsAbove, 1);
            standPlayer(1640, kBottom);
            frame();
        }
        ASSERT_EQ(v(b).facingRight, c.facingRight);
        for (const int64_t x : c.blocks) ob::createBossObsidian({px(x), px(150)});
        standPlayer(c.playerX, kBottom);
        tc::setBossState(b, tc::tsHovering, 1);
        frame();
        EXPECT_EQ(v(b).state, tc::tsToChargeStart);
        EXPECT_EQ(v(b).facingRight, c.facingRight != c.turns);
        EXPECT_EQ(v(b).anim, c.turns ? gfx::animTentacoreTurn : gfx::animTentacoreIdle);
        EXPECT_EQ(v(b).target, (Vec2i{px(c.startX), px(kBottom - 26)}));
    }
}

// A charge into the wall stuns it for 186 frames at a cost of 6 health and
// opens it to hits; then it hovers again, armoured.
TEST_F(TentacoreBoss, AChargeIntoTheWallStunsItAndCostsSix) {
    Actor* b = boss(1470, kBottom - 20);
    tc::setBossState(b, tc::tsCharging, 30);
    ASSERT_LT(until(b, tc::tsStunned, 60), 60);
    EXPECT_EQ(v(b).health, 228 - 6);
    EXPECT_EQ(bar(), 222 / 6);
    EXPECT_TRUE(v(b).dazed);
    EXPECT_FALSE(b->flags & systems::actors::afArmoured);
    EXPECT_GE(drune::systems::camera::state.freezeTimer, 4);
    EXPECT_EQ(v(b).timer, 186);
    // 186 frames of its own, and the slam's hit-stop of 5 during which it stands still.
    const int stunned = until(b, tc::tsHovering, 400);
    EXPECT_GE(stunned, 186);
    EXPECT_LE(stunned, 186 + 6);
    EXPECT_TRUE(b->flags & systems::actors::afArmoured);
    EXPECT_FALSE(v(b).dazed);
    EXPECT_EQ(v(b).timer, 120);
}

// A charge into a block crumbles it and throws the boss back.
TEST_F(TentacoreBoss, AChargeIntoABlockCrumblesItAndThrowsTheBossBack) {
    Actor* block = ob::createBossObsidian({px(1500), px(kBottom - 32)});
    ob::setFallThroughHeight(block, 0);
    frames(30);  // it lands
    Actor* b = boss(1600, kBottom - 20);
    tc::setBossState(b, tc::tsCharging, 30);
    ASSERT_LT(until(b, tc::tsRecoiling, 60), 60);
    EXPECT_EQ(liveOf(&ob::BossObsidianImpl), 0);
    EXPECT_EQ(v(b).vel.y, -768);
    EXPECT_EQ(v(b).health, 228);
    EXPECT_TRUE(b->flags & systems::actors::afArmoured);
    EXPECT_LT(until(b, tc::tsHovering, 60), 60);
    EXPECT_EQ(v(b).target, (Vec2i{px(1544), px(128)}));
}

TEST_F(TentacoreBoss, TheLevelCountsItFightingFromItsStartUntilItDies) {
    EXPECT_FALSE(tc::inTentacoreFight());  // none
    Actor* b = make(&tc::TentacoreImpl, 1544, 50);
    EXPECT_FALSE(tc::inTentacoreFight());  // waiting
    for (const uint8_t s : {tc::tsHovering, tc::tsCharging, tc::tsStunned, tc::tsRecoiling}) {
        tc::setBossState(b, s, 10);
        EXPECT_TRUE(tc::inTentacoreFight()) << int{s};
    }
    tc::setBossState(b, tc::tsDying, 0);
    EXPECT_FALSE(tc::inTentacoreFight());
}

}  // namespace
}  // namespace tentacoretest
