// The shade beam: the rows of its column and the squeeze of its one matrix
// for several feet and widths, nothing drawn with the matrices used up or
// the picture closed, the picture opened and closed twice, the blend
// registers, and a beam left to open, stay and close on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/shadebeam.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "game_test.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "sprite_table.h"
#include "systems/actors.h"

namespace {

namespace sb = actors::shadebeam;
namespace gfx = korri::graphics;
using systems::actors::Actor;

// Not zero, so a beam drawn at its world position instead of relative to the camera would miss the
// expected columns and rows.
constexpr drune::types::Vec2i kCamera = {500, 300};

class ShadeBeams : public test::GameTest {
protected:
    // Also called by hand after restartModules(), so it has to rebuild all that a beam needs: the
    // actor system, the camera and the opened picture.
    void SetUp() override {
        GameTest::SetUp();
        openActorSys();
        drune::systems::camera::cameraOffset = kCamera;
        sb::openShadeBeams();
    }
    // A beam whose centre line is at screen x.
    static Actor* beam(int32_t screenX, int64_t footBelowTop, int32_t width) {
        // Actor positions are in 1/256 px: screen x 120 becomes (500 + 120) * 256. The y stays 0
        // because the foot is given apart, in whole world pixels.
        Actor* a = systems::actors::createImpl(&sb::ShadeBeamImpl, {(kCamera.x + screenX) * 256, 0}, 0);
        sb::setBottomY(a, kCamera.y + footBelowTop);
        sb::setWidth(a, width);
        return a;
    }
    // oamUpdate() ends the picture, so drawnLastFrame() is read after this, while drawnSoFar() is
    // for a picture still being built.
    static void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
};

TEST_F(ShadeBeams, AColumnStandsOnItsFootUpToTheTopOfTheScreenSqueezedToItsWidth) {
    struct Case {
        int64_t foot;  // below the screen's top
        int32_t width;
        std::vector<int32_t> rows;
        int32_t pa;
    };
    // Pieces are 32 rows high and stack upwards from foot - 32: foot 170 gives 138, 106, 74, 42,
    // 10, -22, and the next, -54, is left out. Row -30 is the last one drawn, so foot 2 gives one
    // piece and foot 1, at row -31, none. The matrix holds the inverse of the scale, 65536 /
    // width: 128 gives 512, and 48 gives 1365.33, expected as 1366.
    const Case cases[] = {
        {400, 256, {148, 116, 84, 52, 20, -12}, 256},  // a foot below the screen stands on its bottom edge
        {180, 48, {148, 116, 84, 52, 20, -12}, 1366},
        {170, 16, {138, 106, 74, 42, 10, -22}, 4096},
        {40, 128, {8, -24}, 512},  // a piece starting at row -24 still shows its lower part
        {2, 256, {-30}, 256},
        {1, 256, {}, 256},  // its only piece would start above row -30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "foot " << c.foot << " width " << c.width);
        // A fresh start for each case, so that no earlier beam adds sprites and the matrix taken
        // is number 0 again.
        restartModules();
        SetUp();
        Actor* a = beam(120, c.foot, c.width);
        frame();
        std::vector<int32_t> rows;
        for (const test::Sprite& s : test::drawnLastFrame()) {
            rows.push_back(s.y);
            // The 32 px box stays centred on the beam whatever its width; the matrix narrows the
            // picture inside it.
            EXPECT_EQ(s.x, 120 - 16);
            EXPECT_TRUE(s.affine);
            EXPECT_EQ(s.attr0 & 0x200, 0u);   // not double-size
            EXPECT_EQ(s.attr0 & 0xC00, 0x400u);  // semi-transparent
            EXPECT_EQ(s.attr1 & 0xC000, 0x8000u);
            EXPECT_EQ(s.matrix, 0);
            EXPECT_EQ(s.priority, 2);
        }
        EXPECT_EQ(rows, c.rows);
        const OBJ_AFFINE& m = korri::kit::affineMem()[0];
        if (!c.rows.empty()) {
            EXPECT_EQ(m.pa, c.pa);
            EXPECT_EQ(m.pb, 0);
            EXPECT_EQ(m.pc, 0);
            // 256 is a scale of one: the squeeze is sideways only, and the rows keep their height.
            EXPECT_EQ(m.pd, 256);
        }
        (void)a;
    }
}

TEST_F(ShadeBeams, NothingIsDrawnWithoutAMatrixTheWidthOrThePicture) {
    Actor* a = beam(100, 400, 256);
    drune::systems::updateSystems();
    // Set between update and draw, so that the draw pass itself finds no matrix left.
    drune::objs::state.objAffCount = 58;
    drune::systems::drawSystems();
    EXPECT_TRUE(test::drawnSoFar().empty());
    drune::objs::oamUpdate();

    // 65536 / width has no value at 0, so a beam this narrow must be skipped.
    sb::setWidth(a, 0);
    frame();
    EXPECT_TRUE(test::drawnLastFrame().empty());

    // The width is restored first, leaving the closed picture as the reason for an empty screen.
    sb::setWidth(a, 256);
    sb::closeShadeBeams();
    frame();
    EXPECT_TRUE(test::drawnLastFrame().empty());
}

TEST_F(ShadeBeams, ThePictureLoadsOnceAndClosesOnce) {
    const uint16_t pid = gfx::staticGfxData[gfx::gfxShadeBeam].paletteId;
    EXPECT_EQ(pid, 0);
    EXPECT_TRUE(sb::state.shadeBeamsOpened);
    const int tile = actors::prop::tileOf(sb::state.shadeBeamObj);
    // A 32x32 sprite in 16 colours takes 16 tiles of 32 bytes, the 512 bytes compared below.
    EXPECT_EQ(tile % 16, 0);
    const uint8_t* t = korri::kit::obj_tile_manager::objTileMem(tile);
    const auto* art = reinterpret_cast<const uint8_t*>(gfx::frameWords(gfx::staticGfxData[gfx::gfxShadeBeam], 0));
    EXPECT_TRUE(std::equal(t, t + 512, art));
    // A second opening must neither move the tiles nor count another palette user, or one close
    // would not free them.
    sb::openShadeBeams();
    EXPECT_EQ(actors::prop::tileOf(sb::state.shadeBeamObj), tile);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[pid]), 1);
    sb::closeShadeBeams();
    EXPECT_FALSE(sb::state.shadeBeamsOpened);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[pid]), 0);
    const int other = korri::kit::obj_tile_manager::allocObjTiles(4, 0);  // someone else's tiles now
    // A second close must not free again: the tiles may have a new owner, and the palette count
    // would drop below 0.
    sb::closeShadeBeams();
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[pid]), 0);
    EXPECT_EQ(korri::kit::obj_tile_manager::objTiles[other], korri::kit::obj_tile_manager::tileFirst);
    sb::openShadeBeams();
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[pid]), 1);
}

TEST_F(ShadeBeams, MakingOrResumingABeamSetsTheBlend) {
    // The second round resumes the beam made in the first, so nothing is restarted between them.
    for (int round = 0; round < 2; ++round) {
        korri::reg16(hw::reg::BLDCNT) = 0;
        korri::reg16(hw::reg::BLDALPHA) = 0;
        if (round == 0) {
            beam(100, 200, 256);
        } else {
            drune::systems::suspendSystems();
            // Cleared again after the suspend, so the value checked can only come from resuming.
            korri::reg16(hw::reg::BLDCNT) = 0;
            drune::systems::resumeSystems();
        }
        // Alpha blending with all six layers as second target and none as first: semi-transparent
        // sprites count as first target by themselves.
        EXPECT_EQ(korri::reg16(hw::reg::BLDCNT), 0x3F40) << round;
        if (round == 0) {
            // Weights of 6/16 for the beam and 10/16 for what lies behind it, 16/16 together.
            EXPECT_EQ(korri::reg16(hw::reg::BLDALPHA), 0x0A06);
        }
    }
}

TEST_F(ShadeBeams, ABeamLeftToItselfOpensStaysAndClosesThenGoes) {
    Actor* a = beam(100, 200, 16);
    EXPECT_EQ(sb::view(a).state, sb::sbHeld);
    EXPECT_EQ(sb::view(a).timer, 65);
    EXPECT_EQ(a->layer, 60);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(sb::view(a).width, 16);  // held: its owner moves it
    sb::setState(a, sb::sbOpening);
    // The beam destroys itself, so the reference is tested after each frame before the actor is
    // read again.
    const systems::actors::ActorRef ref(a);
    std::vector<uint8_t> states;
    int frames = 0;
    while (ref && frames < 200) {
        frame();
        ++frames;
        if (!ref) break;
        // Only changes are noted, so each stretch of a state gives one entry.
        if (states.empty() || states.back() != sb::view(a).state) states.push_back(sb::view(a).state);
        if (frames == 15) {
            EXPECT_EQ(sb::view(a).width, 256);
        }
    }
    // 15 frames to open, 65 open as the timer was set, 16 to close. This fits 16 px a frame: 16 +
    // 15 * 16 = 256 and 256 / 16 = 16. The frame in which the beam goes is counted too.
    EXPECT_EQ(frames, 15 + 65 + 16);
    EXPECT_EQ(states, (std::vector<uint8_t>{sb::sbOpening, sb::sbOpen, sb::sbClosing}));
}

}  // namespace
