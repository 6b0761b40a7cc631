// The chasing tentacle core: its attacks taking turns while the player is in
// the open, the stun after an ordinary block and the end at the marked one,
// kept to the player's left, what the cells under the player tell it, the
// blocks thinned before a drop, and a drop with the pool full.
#include <gtest/gtest.h>

#include <vector>

#include "../rides_fixture.h"
#include "actors/obsidian/obsidian.h"
#include "actors/tentacore/tentacore.h"
#include "actors/tentacore_chaser/chaser.h"
#include "drune/systems/camera.h"
#include "systems/dazefx.h"

namespace chasertest {
namespace {

using namespace ridetest;
namespace ch = actors::tentacore_chaser;
namespace tc = actors::tentacore;
namespace ob = actors::obsidian;

constexpr uint16_t kObsidianKind = 32;
constexpr int64_t kPlayerX = 1000;

int deaths = 0;
void onDeath() { ++deaths; }

class Chaser : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        deaths = 0;
        map = worldtest::Map(128, 16);
        map.fill(0, 12, 127, 15, 1);
    }
    // The level open with the player at kPlayerX and a chaser hovering
    // above and to its right, started.
    Actor* openWithChaser(int64_t x = kPlayerX + 60, int64_t y = 120) {
        open(kPlayerX);
        openDazeFxSys();
        openDebrisSys();
        if (!ob::state.obsidianSys) openObsidianSys();
        frames(3);  // the player lands
        tc::state.tentacoreOnDeathCallback = onDeath;
        Actor* c = make(&ch::TentacoreChaserImpl, x - 9, y + 16);
        ch::startFight(c);
        return c;
    }
    static ch::ChaserView v(Actor* c) { return ch::chaserView(c); }
    static void setCellUnderPlayer(uint8_t kind) {
        const int64_t x = playerCentreX(), y = (p().body.y >> 8) + p().body.h / 2;
        world::cellRef(x >> 4, y >> 4) = kind;
    }
    static int until(Actor* c, uint8_t s, int n = 600) {
        int k = 0;
        while (v(c).state != s && k < n) frame(), ++k;
        return k;
    }
};

// In the open the chaser drops a block, then charges, then drops again: the
// drop never twice in a row.
TEST_F(Chaser, InTheOpenItsDropsAndChargesTakeTurns) {
    Actor* c = openWithChaser();
    setCellUnderPlayer(ch::kExposedCell);
    std::vector<uint8_t> attacks;
    for (int n = 0; n < 2000 && attacks.size() < 4; ++n) {
        frame();
        const uint8_t s = v(c).state;
        if (s == ch::csRising || s == ch::csLiningUp) {
            attacks.push_back(s == ch::csRising ? ch::atDrop : ch::atCharge);
            ch::setState(c, ch::csStalking);  // back to stalking at once
        }
    }
    EXPECT_EQ(attacks, (std::vector<uint8_t>{ch::atDrop, ch::atCharge, ch::atDrop, ch::atCharge}));
    // Sheltering, it chooses nothing.
    setCellUnderPlayer(ch::kShelterCell);
    ch::setState(c, ch::csStalking);
    frames(200);
    EXPECT_EQ(v(c).state, ch::csStalking);
    EXPECT_EQ(ch::state.attackPattern, ch::atNone);
}

// 125 says the player is in the open (and where), 122 keeps what was
// last seen, anything else clears it.
TEST_F(Chaser, TheCellUnderThePlayerSaysWhetherItIsInTheOpen) {
    Actor* c = openWithChaser();
    ch::setState(c, ch::csWaiting);
    struct Case {
        uint8_t cell;
        bool open;
    };
    for (const Case k : {Case{ch::kExposedCell, true}, Case{ch::kKeepCell, true}, Case{0, false}, Case{ch::kKeepCell, false},
                         Case{ch::kShelterCell, false}, Case{ch::kExposedCell, true}}) {
        setCellUnderPlayer(k.cell);
        frame();
        EXPECT_EQ(ch::state.canDropObsidian, k.open) << int{k.cell};
    }
    EXPECT_EQ(ch::state.lastPlayerExposedX >> 8, playerCentreX());
    EXPECT_EQ(ch::state.lastPlayerFloorY >> 8, kFloorY);
}

// Coming from the right it stalks 26 px right of the player facing left;
// kept to the left, 26 px left of it facing right.
TEST_F(Chaser, KeptToTheLeftItStalksLeftOfThePlayerFacingRight) {
    Actor* c = openWithChaser(kPlayerX + 60);
    struct Case {
        bool forceLeft;
        int64_t side;
        bool facingRight;
    };
    for (const Case k : {Case{false, 26, false}, Case{true, -26, true}}) {
        if (k.forceLeft) ch::chaserForceLeftEnable();
        else ch::chaserForceLeftDisable();
        for (int n = 0; n < 4; ++n) {
            ch::setState(c, ch::csStalking);
            frames(60);
        }
        EXPECT_EQ(v(c).forceLeft, k.forceLeft);
        EXPECT_EQ(v(c).facingRight, k.facingRight);
        EXPECT_NEAR(v(c).target.x >> 8, playerCentreX() + k.side, 1);
    }
}

// A charge into an ordinary block stuns it for 120 frames, then it hovers;
// into the marked block it runs the callback once and stays stunned.
TEST_F(Chaser, AChargeIntoABlockStunsItAndTheMarkedBlockEndsTheChase) {
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked);
        nextCase();
        add(kObsidianKind, kPlayerX - 120, 176, ob::eventParam(marked ? ch::kMarkedBlockCode : 1) | ob::kParamNotRemembered);
        Actor* c = openWithChaser(kPlayerX - 40, 176);
        ASSERT_EQ(liveOf(&ob::ObsidianImpl), 1);
        ch::setState(c, ch::csCharging);  // facing left, at the block
        const int hit = until(c, marked ? ch::csStunnedForGood : ch::csStunned, 120);
        ASSERT_LT(hit, 120);
        EXPECT_EQ(liveOf(&ob::ObsidianImpl), 0);
        EXPECT_TRUE(v(c).dazed);
        EXPECT_FALSE(c->flags & systems::actors::afArmoured);
        EXPECT_EQ(deaths, marked ? 1 : 0);
        if (marked) {
            EXPECT_EQ(tc::state.tentacoreOnDeathCallback, nullptr);
            frames(400);
            EXPECT_EQ(v(c).state, ch::csStunnedForGood);
            EXPECT_EQ(deaths, 1);
        } else {
            const int stunned = until(c, ch::csHovering, 300);
            EXPECT_GE(stunned, 120);
            EXPECT_LE(stunned, 120 + 6);  // and the crumble's hit-stop
            EXPECT_TRUE(c->flags & systems::actors::afArmoured);
        }
    }
}

// Rising to drop, it leaves two level blocks near the camera and takes the
// rest away (those far off quietly); the beam stands on the floor under
// the player's last open spot.
TEST_F(Chaser, BeforeADropTheBlocksNearTheCameraAreThinnedToTwo) {
    for (const int64_t x : {900, 960, 1040, 1100}) add(kObsidianKind, x, 176, ob::kParamNotRemembered);
    Actor* c = openWithChaser();
    make(&ob::ObsidianImpl, 1520, 176);  // beyond 400 px of the camera
    ASSERT_EQ(liveOf(&ob::ObsidianImpl), 5);
    setCellUnderPlayer(ch::kExposedCell);
    frame();
    ch::setState(c, ch::csRising);
    ASSERT_LT(until(c, ch::csAbove), 600);
    EXPECT_EQ(liveOf(&ob::ObsidianImpl), 2);
    Actor* beam = nthOf(&ch::TentacoreChaserShadeBeamImpl, 0);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->body.x >> 8, playerCentreX());
    EXPECT_EQ(beam->body.y >> 8, kFloorY);
    // Its block falls from above the screen into the middle of it.
    for (int n = 0; n < 300 && liveOf(&ob::BossObsidianImpl) == 0; ++n) frame();
    Actor* block = nthOf(&ob::BossObsidianImpl, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ob::bossView(block).fallThroughHeight, drune::systems::camera::cameraCenter.y - 50);
}

// Sound behaviour: with the pool full a drop makes no beam and the chaser
// goes on with its drop.
TEST_F(Chaser, WithThePoolFullADropMakesNoBeam) {
    Actor* c = openWithChaser();
    setCellUnderPlayer(ch::kExposedCell);
    frame();
    std::vector<Actor*> fillers;
    while (systems::actors::freeSlots() > 0) fillers.push_back(make(&tc::TentacoreShadeBeamImpl, 0, 0));
    for (Actor* f : fillers) tc::setBeamTimer(f, 100000);
    ch::setState(c, ch::csRising);
    ASSERT_LT(until(c, ch::csAbove), 600);
    EXPECT_EQ(liveOf(&ch::TentacoreChaserShadeBeamImpl), 0);
    EXPECT_LT(until(c, ch::csTrembling), 600);
}

// Only one lives: the spawner makes no second while it does, and the boss
// rock finds it.
TEST_F(Chaser, OnlyOneChaserLivesAtATime) {
    Actor* c = openWithChaser();
    EXPECT_EQ(ch::state.curTentacoreChaser, c);
    EXPECT_FALSE(ch::TentacoreChaserImpl.canSpawn(nullptr));
    systems::actors::destroyActor(c);
    EXPECT_EQ(ch::state.curTentacoreChaser, nullptr);
    EXPECT_TRUE(ch::TentacoreChaserImpl.canSpawn(nullptr));
}

}  // namespace
}  // namespace chasertest
