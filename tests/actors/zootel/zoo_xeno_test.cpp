// The zoo's xeno: its leash to the player, its turns and their cooldown,
// its landings, and its sinking in a liquid.
#include "actors/zootel/zoo_xeno.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/chargeshot.h"
#include "drune/systems/camera.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/dustfx.h"
#include "zoo_fixture.h"

namespace zooxenotest {
namespace {

using namespace zootest;
namespace zx = actors::zoo_xeno;
namespace xeno = actors::xeno;
namespace cam = drune::systems::camera;
using zx::ZooXenoImpl;

constexpr int64_t kY = kFloorY - 32;  // the entity point of a xeno standing on the floor
constexpr uint8_t kLiquid = 4;
constexpr int kSfxLand = 82;

class ZooXeno : public ZooTest {
protected:
    void openAt(int64_t playerX) {
        openZoo(playerX);
        openDustfxSys();
        frames(3);  // the player lands
        effects();
    }
    static zx::ZooXenoData& of(Actor* a) { return zx::dataOf(a); }
    static Actor* xenoAt(int64_t x, uint8_t state, bool left, int64_t y = kY) {
        Actor* a = make(&ZooXenoImpl, x, y, zx::param(state, left));
        a->flags |= systems::actors::afNeverDespawn;
        return a;
    }
    static bool facingLeft(Actor* a) { return of(a).main.attr1 & prop::kHFlip; }
    static int64_t centre(const Actor* a) { return (int64_t{a->body.x} + a->body.w * 128) >> 8; }
};

// Wandering with the player more than 250 px behind it, it turns at once;
// 250 px or less, it walks on.
TEST_F(ZooXeno, TheLeash) {
    struct Case {
        int64_t xenoX;
        bool left;
        bool turns;
    };
    // The player's centre at 40.
    const Case cases[] = {{291, false, true}, {290, false, false}, {340, false, true}, {200, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xenoX);
        nextCase();
        openAt(40);
        Actor* a = xenoAt(c.xenoX, zx::zxWandering, c.left);
        frame();  // lands
        frame();
        EXPECT_EQ(facingLeft(a), c.turns);
    }
}

// Turns for walls, for a player far behind and the random ones wait for the
// 50-frame cooldown; the turn away from an obstruction and the recovering
// turn do not.
TEST_F(ZooXeno, WhichTurnsWaitForTheCooldown) {
    struct Case {
        const char* name;
        uint8_t state;
        bool wall, obstruction;
        int64_t playerX;
        bool waits;
    };
    const Case cases[] = {
        {"a player far behind", zx::zxWandering, false, false, 40, true},
        {"a wall ahead", zx::zxWandering, true, false, 240, true},
        {"an obstruction while chasing", zx::zxChasing, false, true, 460, false},
        {"recovering from a light", zx::zxRecovering, false, false, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        if (c.wall) map.fill(22, 0, 31, 11, 1);  // its probe 33 px ahead of the centre lies in it
        openAt(c.playerX);
        Actor* a = xenoAt(c.wall ? 325 : 300, c.state, false);
        if (c.obstruction) of(xenoAt(320, zx::zxWandering, true)).pattern = 0;  // it only stands there
        // On the floor, not about to wait, the cooldown running.
        of(a).flags |= xeno::xfOnFloor;
        of(a).waitTimer = 1000;
        of(a).turnTimer = 30;
        int turnedAt = -1;
        for (int f = 1; f <= 40 && turnedAt < 0; ++f) {
            frame();
            if (facingLeft(a)) turnedAt = f;
        }
        EXPECT_EQ(turnedAt, c.waits ? 30 : 1);
    }
}

// A landing faster than 3 px a frame thuds, raises dust and shakes the
// camera; a slower one does none of it.
TEST_F(ZooXeno, HardLandingsShakeAndRaiseDust) {
    for (int64_t drop : {40, 4}) {
        SCOPED_TRACE(drop);
        nextCase();
        openAt(200);
        cam::shakeAmount = 0;
        Actor* a = xenoAt(300, zx::zxWandering, false, kY - drop);
        int64_t landedAt = -1;
        for (int f = 0; f < 40 && landedAt < 0; ++f) {
            frame();
            if (of(a).flags & xeno::xfOnFloor) landedAt = f;
        }
        ASSERT_GE(landedAt, 0);
        const bool hard = drop == 40;
        EXPECT_EQ(played(kSfxLand), hard);
        EXPECT_EQ(cam::shakeAmount != 0, hard);
        const auto& dust = systems::dustfx::state.dustfxSys->entries;
        EXPECT_EQ(dust[0].active || dust[1].active, hard);
        EXPECT_EQ((a->body.y >> 8) + a->body.h, kFloorY);
    }
}

// Falling into a liquid it sinks: it may be marked capturable only while
// the player owns the warp bolt, has a gun, has it selected and a charge
// mode in play; it is removed within 301 frames.
TEST_F(ZooXeno, SinkingCaptureRuleAndRemoval) {
    struct Case {
        const char* name;
        bool boltOwned;
        uint8_t mode;
        uint8_t upgrades;
        bool marked;
    };
    const Case cases[] = {
        {"capture shot ready", true, actors::chargeshot::cmWarpBolt, 0x3, true},
        {"the power shot selected", true, actors::chargeshot::cmPowerShot, 0x3, false},
        {"no warp bolt", false, actors::chargeshot::cmWarpBolt, 0x3, false},
        {"no charge mode owned", true, actors::chargeshot::cmWarpBolt, 0x0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        map.fill(14, 12, 24, 15, kLiquid);
        openAt(40);
        openChargeshotSys();
        if (c.boltOwned) savedata::setBit(savedata::sav.pickupHave, 9);
        savedata::sav.upgradeBits = c.upgrades;
        savedata::sav.chargeShotMode = c.mode;
        actors::chargeshot::refreshChargeShot();
        Actor* a = xenoAt(300, zx::zxChasing, false, kY - 40);
        const systems::actors::ActorRef ref(a);
        int sankAt = -1;
        for (int f = 0; f < 60 && sankAt < 0; ++f) {
            EXPECT_EQ(systems::capture::curCapturable(), nullptr);
            frame();
            if (of(a).pattern == zx::zxSinking) sankAt = f;
        }
        ASSERT_GE(sankAt, 0);
        EXPECT_EQ(of(a).waitTimer, 300);
        bool marked = false;
        int n = 0;
        while (ref.get() && n < 400) {
            marked |= systems::capture::curCapturable() == a;
            frame();
            ++n;
        }
        EXPECT_EQ(ref.get(), nullptr);
        EXPECT_LE(n, 301);
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(systems::capture::curCapturable(), nullptr);
    }
}

// Sinking, both sprites lose their rows from the surface down.
TEST_F(ZooXeno, SpritesLoseTheirLowerRowsAsItSinks) {
    map.fill(14, 12, 24, 15, kLiquid);
    openAt(40);
    Actor* a = xenoAt(300, zx::zxWandering, false, kY - 20);
    for (int f = 0; f < 60 && of(a).pattern != zx::zxSinking; ++f) frame();
    ASSERT_EQ(of(a).pattern, zx::zxSinking);
    frames(40);
    const zx::ZooXenoData& x = of(a);
    const int64_t spriteTop = (a->body.y >> 8) + a->body.h - 60;
    const int64_t cutRow = x.surfaceLine - spriteTop;
    ASSERT_GT(cutRow, 0);
    ASSERT_LT(cutRow, 64);
    ZooXenoImpl.draw(a);
    // Rows of a 1-D mapped 4-bit sprite w pixels wide.
    const auto ink = [](const prop::SpriteWords& w, int width, int row) {
        const uint8_t* t = reinterpret_cast<const uint8_t*>(korri::kit::obj_tile_manager::objTileMem(prop::tileOf(w)));
        bool any = false;
        for (int col = 0; col < width; col += 2)
            any |= t[((row / 8) * (width / 8) + col / 8) * 32 + (row % 8) * 4 + (col % 8) / 2] != 0;
        return any;
    };
    bool above = false;
    for (int row = 0; row < 64; ++row) {
        if (row >= cutRow) {
            EXPECT_FALSE(ink(x.main, 64, row)) << "main, row " << row;
            EXPECT_FALSE(ink(x.extra, 32, row)) << "side, row " << row;
        } else {
            above |= ink(x.main, 64, row);
        }
    }
    EXPECT_TRUE(above) << "the part above the surface still shows";
}

// Shots glance off it.
TEST_F(ZooXeno, ShotsBounceOff) {
    openAt(40);
    Actor* a = xenoAt(300, zx::zxWandering, false);
    const systems::actors::HitInfo h{.kind = systems::actors::hkShot, .source = nullptr, .damage = 3};
    EXPECT_EQ(ZooXenoImpl.hit(a, &h), zx::kHitBouncesOff);
    EXPECT_NE(liveOf(&ZooXenoImpl), 0);
}

}  // namespace
}  // namespace zooxenotest
