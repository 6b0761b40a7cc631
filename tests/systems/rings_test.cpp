// The dust, splat and explosion rings: a third effect restarts the older of
// two in its new place, the key frames of splats and explosions (shake,
// hit-stop, rumble, flash) and the puffs' placement, the halves drawn and
// what a closed or suspended system does.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/camera_options.h"
#include "drune/systems/rumbler.h"
#include "game_test.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "systems/splatfx.h"

namespace {

namespace cam = drune::systems::camera;
namespace dust = systems::dustfx;
namespace splat = systems::splatfx;
namespace expl = systems::explosions;
namespace gfx = korri::graphics;
namespace rumbler = drune::systems::rumbler;

class Rings : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        openRumblerSys(false);
        openCameraSys();
        cam::setCameraTarget({160 * 256, 90 * 256});  // the screen on the world's first 320 x 180 pixels
        cam::setFlashingAllowed(true);
    }
    // Screen positions of world points (the shake moves the view).
    static int32_t onScreenX(int32_t x) { return x - cam::cameraOffset.x; }
    static int32_t onScreenY(int32_t y) { return y - cam::cameraOffset.y; }
    // One game frame: the systems update, then draw into a fresh sprite table.
    static void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The sprite entries drawn this frame, top of the table first.
    static std::vector<OBJ_ATTR> drawn() {
        std::vector<OBJ_ATTR> out;
        for (int64_t i = drune::objs::kObjCount - 1; i >= drune::objs::objNumPrev; --i)
            out.push_back(korri::kit::oamMem()[i]);
        return out;
    }
    static int32_t sx(const OBJ_ATTR& e) { return static_cast<int16_t>(e.attr1 >> 16); }
    static int32_t sy(const OBJ_ATTR& e) { return static_cast<int16_t>(e.attr0 >> 16); }
};

// ---------------------------------------------------------------- dust

TEST_F(Rings, DustKindsSitAtTheirOffsetsAndDrawMirroredHalves) {
    struct Case {
        int64_t kind;
        int32_t rise;
        uint16_t animation;
    };
    const Case cases[] = {{0, 16, gfx::animDustSmall}, {1, 8, gfx::animDustMiddle}, {2, 12, gfx::animDustBig},
                          {5, 16, gfx::animDustSmall}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        korri::modules::runAll();
        SetUp();
        openDustfxSys();
        dust::create({100, 120}, c.kind);
        const dust::DustEntry& e = dust::state.dustfxSys->entries[(dust::state.dustfxSys->next + 1) % 2];
        EXPECT_EQ(e.y, 120 - c.rise);
        EXPECT_EQ(e.anim.anim, &zudoAnimData[c.animation]);
        frame();
        const std::vector<OBJ_ATTR> sprites = drawn();
        ASSERT_GE(sprites.size(), 2u);
        EXPECT_EQ(sx(sprites[0]), onScreenX(100 - 32));
        EXPECT_EQ(sx(sprites[1]), onScreenX(100));
        EXPECT_EQ(sy(sprites[0]), onScreenY(120 - c.rise));
        EXPECT_EQ(sprites[0].attr1 & 0x1000, 0u);
        EXPECT_EQ(sprites[1].attr1 & 0x1000, 0x1000u);
    }
}

// Two live puffs and a third: the older one starts again at the new place
// with its tiles; a puff ends with its animation and gives its tiles back.
TEST_F(Rings, AThirdEffectRestartsTheOlderOneInPlace) {
    openDustfxSys();
    dust::create({10, 100}, 0);
    dust::create({50, 100}, 0);
    frames(2);
    dust::DustEntry* e = dust::state.dustfxSys->entries;
    const uint32_t firstTiles = e[0].attr2 & 0x7FF;
    dust::create({90, 100}, 2);
    EXPECT_EQ(e[0].x, 90);
    EXPECT_EQ(e[0].attr2 & 0x7FF, firstTiles);
    EXPECT_EQ(e[0].anim.frame, 0);
    EXPECT_EQ(e[1].x, 50);
    for (int f = 0; f < 60 && (e[0].active || e[1].active); ++f) frame();
    EXPECT_FALSE(e[0].active || e[1].active);
    EXPECT_EQ(korri::kit::obj_tile_manager::objTiles[firstTiles], korri::kit::obj_tile_manager::tileFree);
}

// ---------------------------------------------------------------- explosions

// Key frames of an explosion made before its system's update: frame 0 (on
// the second update) freezes for its first length, shakes and rumbles with
// that hold.
TEST_F(Rings, ExplosionFrameZeroFreezesShakesAndRumbles) {
    openExplosionSys();
    expl::createExplosion({160, 60}, 5, 20);
    rumbler::Rumble* r = expl::state.explosionSys->rumble;
    ASSERT_NE(r, nullptr);
    frame();
    EXPECT_EQ(cam::freezeTimer, 0);
    EXPECT_EQ(r->strength, 0);
    frame();
    EXPECT_EQ(r->strength, 128);
    EXPECT_EQ(r->hold, 4);           // 5, and the rumbler's own frame
    EXPECT_EQ(cam::freezeTimer, 4);  // 5, and the camera's own frame
    EXPECT_EQ(drune::systems::nextPauseVal, 1);
    EXPECT_GT(cam::shakeAmount, 0);
}

// One explosion at its frame 1 while the other is at its frame 0, in the same
// update: each asks for its own freeze, and the longer one wins.
TEST_F(Rings, TwoExplosionsOneFrameApartKeepTheLongerHitStop) {
    struct Case {
        int8_t firstSecond, secondFirst;
    };
    for (const Case& c : {Case{4, 9}, Case{9, 4}}) {
        SCOPED_TRACE(testing::Message() << int{c.firstSecond} << " then " << int{c.secondFirst});
        korri::modules::runAll();
        SetUp();
        openExplosionSys();
        expl::createExplosion({100, 60}, 0, c.firstSecond);
        frames(3);
        expl::createExplosion({220, 60}, c.secondFirst, 0);
        frame();
        EXPECT_EQ(cam::freezeTimer, 0);
        frame();  // the first's frame 1 and the second's frame 0 begin
        EXPECT_EQ(cam::freezeTimer, 8);
        EXPECT_EQ(drune::systems::nextPauseVal, 1);
    }
}

TEST_F(Rings, ExplosionWithZeroFreezesStillShakesRumblesAndFlashes) {
    openExplosionSys();
    expl::createExplosion({160, 60}, 0, 0);
    rumbler::Rumble* r = expl::state.explosionSys->rumble;
    frames(2);
    EXPECT_EQ(cam::freezeTimer, 0);
    EXPECT_EQ(drune::systems::nextPauseVal, 0);  // no pause that nothing would give back
    EXPECT_EQ(r->strength, 128 - 25);  // no hold: the rumbler's frame has taken its decay
    EXPECT_EQ(r->decay, 25);
    EXPECT_GT(cam::shakeAmount, 0);
    frames(3);  // frame 1 begins (frames last 3 updates)
    EXPECT_TRUE(cam::isFlashing);
    EXPECT_EQ(cam::flashColor, 0x63DF);
    EXPECT_EQ(r->strength, 204 - 12);
    frames(6);  // frame 3 begins
    EXPECT_FALSE(cam::isFlashing);
    frames(40);
    EXPECT_EQ(drune::systems::nextPauseVal, 0);
    EXPECT_FALSE(expl::state.explosionSys->entries[0].active);
}

// With flashing off no flash starts, yet frame 3 still ends one that runs.
TEST_F(Rings, WithFlashingOffFrameThreeStillEndsAFlash) {
    openExplosionSys();
    cam::setFlashingAllowed(false);
    expl::createExplosion({160, 60}, 0, 0);
    frames(5);
    EXPECT_FALSE(cam::isFlashing);
    cam::isFlashing = true;  // someone else's flash
    frames(6);
    EXPECT_FALSE(cam::isFlashing);
}

// An explosion made after its system's update in the same frame fires its
// first key frame on the next update.
TEST_F(Rings, AnExplosionMadeAfterTheUpdateFiresOnTheNext) {
    openExplosionSys();
    drune::systems::updateSystems();
    expl::createExplosion({160, 60}, 3, 0);
    drune::systems::drawSystems();
    drune::objs::oamUpdate();
    frame();
    EXPECT_EQ(expl::state.explosionSys->rumble->strength, 128);
    EXPECT_EQ(cam::freezeTimer, 2);
}

// ---------------------------------------------------------------- splats

TEST_F(Rings, SplatKeyFramesPaletteAndDoubleSize) {
    openSplatFxSys();
    const gfx::PalUsage& usage = gfx::palUsages[gfx::palSlime];
    splat::create({160, 100}, false);
    EXPECT_EQ(gfx::palUsers(usage), 1);
    rumbler::Rumble* r = splat::state.splatFxSys->rumble;
    frames(2);  // frame 0: rumble 102 without hold, hit-stop 3
    EXPECT_EQ(r->strength, 102 - 25);
    EXPECT_EQ(cam::freezeTimer, 3);  // the camera (order 130) counts from the next frame
    frames(3);  // the freeze holds the splat, then frame 1 begins
    for (int f = 0; f < 10 && !cam::isFlashing; ++f) frame();
    EXPECT_TRUE(cam::isFlashing);
    EXPECT_EQ(r->strength, 153);
    EXPECT_EQ(r->hold, 6);
    // Drawn: the left picture at (x - 64, y - 32), the right at (x, y - 32).
    const std::vector<OBJ_ATTR> sprites = drawn();
    ASSERT_GE(sprites.size(), 2u);
    EXPECT_EQ(sx(sprites[0]), onScreenX(96));
    EXPECT_EQ(sx(sprites[1]), onScreenX(160));
    EXPECT_EQ(sy(sprites[0]), onScreenY(68));
    // A restart of the live splat keeps its palette user; at twice the size
    // both halves share one affine matrix and sit twice as far out.
    splat::create({160, 100}, false);
    splat::create({160, 100}, true);
    EXPECT_EQ(gfx::palUsers(usage), 2);
    frame();
    bool doubled = false;
    for (const OBJ_ATTR& e : drawn())
        if ((e.attr0 & 0x300) == 0x300) {
            doubled = true;
            EXPECT_TRUE(sx(e) == onScreenX(32) || sx(e) == onScreenX(160)) << sx(e);
            EXPECT_EQ(sy(e), onScreenY(36));
        }
    EXPECT_TRUE(doubled);
    // A suspend ends every splat and gives the palette back.
    splat::state.splatFxSys->procs->suspend(splat::state.splatFxSys);
    EXPECT_EQ(gfx::palUsers(usage), 0);
    EXPECT_EQ(splat::state.splatFxSys->rumble, nullptr);
    splat::state.splatFxSys->procs->resume(splat::state.splatFxSys);
    EXPECT_NE(splat::state.splatFxSys->rumble, nullptr);
}

// ---------------------------------------------------------------- closed systems and wraps

TEST_F(Rings, CreationsWhileClosedDoNothingAndWrapsMoveLiveEntries) {
    dust::create({1, 2}, 0);
    splat::create({1, 2}, false);
    expl::createExplosion({1, 2}, 1, 1);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[gfx::palSlime]), 0);
    dust::dustFxWrapX(16);  // nothing to move, nothing breaks

    openDustfxSys();
    openExplosionSys();
    dust::create({100, 50}, 0);
    expl::createExplosion({30, 40}, 0, 0);
    dust::dustFxWrapX(-1024);
    expl::explosionWrapY(512);
    EXPECT_EQ(dust::state.dustfxSys->entries[0].x, 100 - 1024);
    EXPECT_EQ(expl::state.explosionSys->entries[0].y, 40 + 512);
    EXPECT_EQ(dust::state.dustfxSys->entries[1].x, 0);  // idle entries stay
}

}  // namespace
