// The dark planet's visual in-process on the fake block: the darkness and
// where it follows the lights, the lightning sequences and their reduced
// forms, the blend registers, and the circles of light as sprite entries,
// matrices and line events (the interrupt half included).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "actors/xenolight.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/gunfx.h"
#include "systems/visuals/vis_xenolith.h"
#include "systems/world.h"
#include "visual_fixture.h"

namespace {

using vistest::VisualTest;
namespace xeno = systems::visuals::vis_xenolith;
namespace cam = drune::systems::camera;
namespace objs = drune::objs;
namespace light = actors::xenolight;
using systems::visuals::Vec2i;

// Opens the visual's system before each test and drives it by hand: update(sys) steps the state,
// draw(sys) writes the registers and colours, and the static helpers read back the sprite entries
// and matrices that the circles leave.
class Xenolith : public VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        // The full-flash tables are the starting point; tests of the reduced forms set this to 0
        // themselves.
        savedata::opts.flashing = 1;
        sys = open("vis_xenolith_sys");
        ASSERT_NE(sys, nullptr);
    }
    // The darkness measures its distance to the lights from this point, so a test places the
    // camera instead of moving a player.
    void lookAt(int32_t x, int32_t y) { cam::cameraCenter = {x, y}; }
    // A fresh frame's sprite entries and matrices, as the vertical blank starts one.
    static void newFrame() {
        // Sprite entries are handed out downward from kObjCount, matrices upward from 0. The first
        // circle's entry is therefore 255, and objNum is the index of the entry written last.
        objs::objNum = objs::kObjCount;
        objs::objAffCount = 0;
        xeno::onVBlank();
    }
    static int64_t entriesUsed() { return objs::kObjCount - objs::objNum; }
    static OBJ_ATTR& entry(int64_t i) { return korri::kit::oamMem()[i]; }
    // An entry names its matrix in six bits of attr1, from bit 8 on.
    static OBJ_AFFINE& matrixOf(const OBJ_ATTR& o) { return korri::kit::affineMem()[(o.attr1 >> 8) & 63]; }
    // The position is the upper half of the word and signed: without the cast to 16 bits a sprite
    // at -20 would read as 65516.
    static int32_t yOf(const OBJ_ATTR& o) { return static_cast<int16_t>(o.attr0 >> 16); }
    static int32_t xOf(const OBJ_ATTR& o) { return static_cast<int16_t>(o.attr1 >> 16); }
    // The line-match interrupt at a line.
    void lineMatch(int line) {
        // The handler is given no argument, so the line has to be in the register before the call.
        host.mem().reg16(hw::reg::VCOUNT) = static_cast<uint16_t>(line);
        xeno::onVCount();
    }
    // Tests that close the system and open it again must store the new pointer here, as the later
    // steps go through it.
    drune::systems::System* sys = nullptr;
};

// ---- darkness

TEST_F(Xenolith, DarknessStartsAt240AndStepsBy16TowardWhereTheLightsPutIt) {
    struct Case {
        const char* name;
        uint8_t sky;
        Vec2i centre;
        int32_t target;
    };
    // The target is 80 at a light and grows by 160/256 per pixel up to 160. At 64 px that is 80 +
    // 40 = 120; at 127 px, 80 + 79 = 159, one short of the far value. The dark state ignores the
    // lights and aims at 256.
    const Case cases[] = {
        {"regular, at a light point", xeno::xsRegular, {720, 1552}, 80},
        {"regular, 64 px from a light point", xeno::xsRegular, {720 + 64, 1552}, 120},
        {"regular, 127 px from it", xeno::xsRegular, {720, 1552 + 127}, 80 + (127 * 160 >> 8)},
        {"regular, far from every light", xeno::xsRegular, {40, 40}, 160},
        {"big strike, at a light point", xeno::xsBigStrike, {896, 432}, 80},
        {"big strike, far from every light", xeno::xsBigStrike, {40, 40}, 160},
        {"dark, at a light point", xeno::xsDark, {720, 1552}, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends on its own target, so both values go back to 240 before the next one.
        xeno::state.darknessAlpha = xeno::state.darknessAlphaTarget = 240;
        xeno::state.xenolithSkyState = c.sky;
        xeno::state.lightningIndex = 0;
        lookAt(c.centre.x, c.centre.y);
        update(sys);
        EXPECT_EQ(xeno::state.darknessAlphaTarget, c.target);
        const int32_t step = c.target < 240 ? -16 : 16;
        // A step never passes the target: a remaining distance under 16 is taken whole. From 240
        // to 159, five steps reach 160 and the sixth moves by 1.
        const int32_t once = std::abs(c.target - 240) < 16 ? c.target : 240 + step;
        EXPECT_EQ(xeno::state.darknessAlpha, once);
        // The longest way, 240 to 80, takes ten steps, so the later updates also show that the
        // value rests on its target.
        for (int i = 0; i < 20; ++i) update(sys);
        EXPECT_EQ(xeno::state.darknessAlpha, c.target);
    }
}

TEST_F(Xenolith, ALitLightActorPullsTheDarknessAnUnlitOneDoesNot) {
    constexpr int32_t kGroup = 5;
    // A light whose body centre lands on (2000, 2000): far from every fixed point.
    systems::actors::Actor* lamp = systems::actors::createImpl(
        &light::XenoLightImpl, {2000 * 256, 2000 * 256}, kGroup << 11 | light::glowParam(256));
    ASSERT_NE(lamp, nullptr);
    lookAt(2000 + 32, 2000);
    update(sys);
    EXPECT_EQ(xeno::state.darknessAlphaTarget, 160) << "unlit";
    // Writing switchCurr directly spares the test a world update. The lamp reads its group in its
    // own update, so that has to run before the visual looks for lit lamps.
    systems::world::state.switchCurr = 1u << kGroup;
    lamp->impl->update(lamp);
    ASSERT_TRUE(light::isLit(lamp));
    update(sys);
    EXPECT_EQ(xeno::state.darknessAlphaTarget, 32 * 160 / 256 + 80) << "lit, 32 px away";
}

TEST_F(Xenolith, BlendAlphaFromDarknessAndFadeWithFlashingOnAndOff) {
    struct Case {
        uint8_t flashing;
        int32_t darkness;
        int64_t index;  // into the regular sequence
        uint16_t bldalpha;
    };
    // The low byte is the darkness divided by 16 and capped at 16, the high byte the scene's
    // share, 16 less that: 240 gives 15 and 1, 300 gives 16 and 0. With reduced flashing the fade
    // lowers the cap to 16 - fade / 2, so fade 16 leaves at most 8 and the scene takes the rest.
    const Case cases[] = {
        {1, 240, 0, 15 | 1 << 8},   {1, 128, 0, 8 | 8 << 8},   {1, 300, 0, 16},
        {1, 240, 27, 15 | 16 << 8},  // a flash (fade 32): the scene at full strength under the darkness
        {1, 240, 19, 15 | 1 << 8},   // fade 3: no flash yet
        {0, 240, 27, 0 | 16 << 8},   // reduced: fade 32 halves the darkness away
        {0, 240, 21, 8 | 8 << 8},    // reduced: fade 16 limits it to 8
        {0, 96, 21, 6 | 10 << 8},    // below the limit it stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flashing " << int(c.flashing) << " darkness " << c.darkness << " index "
                                        << c.index);
        savedata::opts.flashing = c.flashing;
        xeno::state.xenolithSkyState = xeno::xsRegular;
        // The index is set without an update, so draw reads exactly this table entry.
        xeno::state.lightningIndex = c.index;
        xeno::state.darknessAlpha = c.darkness;
        draw(sys);
        EXPECT_EQ(reg(hw::reg::BLDALPHA), c.bldalpha);
        // The blend control stays the same in every case; a flash works through the two weights
        // alone.
        EXPECT_EQ(reg(hw::reg::BLDCNT), 0x3C42);
    }
}

TEST_F(Xenolith, AMuzzleBlastLightensTheDarknessOnlyWithFlashingOn) {
    // The blast is an effect of the gun effects system, which has to be open before muzzle is
    // called.
    openGunFxSys();
    for (const uint8_t flashing : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(int(flashing));
        savedata::opts.flashing = flashing;
        // Value and target both start at 160, the value far from every light. The usual step then
        // adds nothing, and the whole difference of 80 comes from the blast.
        xeno::state.darknessAlpha = xeno::state.darknessAlphaTarget = 160;
        lookAt(40, 40);
        systems::gunfx::muzzle(Vec2i{100, 100}, uint8_t{0});
        update(sys);
        EXPECT_EQ(xeno::state.darknessAlpha, flashing ? 160 - 80 : 160);
    }
}

// ---- lightning

std::vector<uint8_t> fadesOver(drune::systems::System* sys, int frames) {
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i) {
        sys->procs->update(sys);
        out.push_back(xeno::fadeValue());
    }
    return out;
}

TEST_F(Xenolith, EachSequenceRunsItsTableToTheEndThenCountsDownAgain) {
    struct Case {
        const char* name;
        uint8_t flashing;
        bool big;
        const uint8_t* table;
        int length;
    };
    const Case cases[] = {
        {"regular", 1, false, xeno::lightningFades, 149},
        {"big strike", 1, true, xeno::bigLightningFades, 169},
        {"regular, reduced", 0, false, xeno::lightningFadesReducedFlashing, 149},
        {"big strike, reduced", 0, true, xeno::bigLightningFadesReducedFlashing, 169},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savedata::opts.flashing = c.flashing;
        if (c.big) {
            xeno::setXenoBigLightningStrike();
        } else {
            xeno::state.xenolithSkyState = xeno::xsRegular;
            // A negative index counts up toward the sequence. From -1 the first update lands on
            // entry 0, and 149 updates show the whole regular table.
            xeno::state.lightningIndex = -1;  // the sequence starts with the next update
        }
        // A big strike begins at index 0 at once, so the first update already shows entry 1. That
        // leaves 168 values of its 169, and the expected list skips the first entry too.
        const std::vector<uint8_t> seen = fadesOver(sys, c.length - (c.big ? 1 : 0));
        const std::vector<uint8_t> want(c.table + (c.big ? 1 : 0), c.table + c.length);
        EXPECT_EQ(seen, want);
        update(sys);  // past the end: a new countdown in the regular state
        EXPECT_EQ(xeno::state.xenolithSkyState, xeno::xsRegular);
        // The new countdown has no fixed length, so only its range is checked: zero or negative,
        // at most 240 updates long, with no fade while it lasts.
        EXPECT_LE(xeno::state.lightningIndex, 0);
        EXPECT_GE(xeno::state.lightningIndex, -240);
        EXPECT_EQ(xeno::fadeValue(), 0);
    }
}

TEST_F(Xenolith, TheTablesHoldTheirFlashes) {
    // A few values of each table by the sequence's own arithmetic.
    EXPECT_EQ(xeno::lightningFades[27], 32);
    // The full table drops from 32 to 10 within three entries, while the reduced one still holds
    // 30 at entry 50 and reaches 0 only at 110: the same peak, without the flicker.
    EXPECT_EQ(xeno::lightningFades[30], 10);
    EXPECT_EQ(xeno::lightningFades[148], 0);
    EXPECT_EQ(xeno::bigLightningFades[1], 32);
    EXPECT_EQ(xeno::bigLightningFades[14], 10);
    EXPECT_EQ(xeno::lightningFadesReducedFlashing[27], 32);
    EXPECT_EQ(xeno::lightningFadesReducedFlashing[50], 30);
    EXPECT_EQ(xeno::lightningFadesReducedFlashing[109], 1);
    EXPECT_EQ(xeno::lightningFadesReducedFlashing[110], 0);
    EXPECT_EQ(xeno::bigLightningFadesReducedFlashing[65], 32);
    EXPECT_EQ(xeno::bigLightningFadesReducedFlashing[66], 20);
    // 32 is the full strength of the fade. A larger value would push the reduced darkness cap, 16
    // - fade / 2, below zero.
    for (int i = 0; i < 149; ++i) EXPECT_LE(xeno::lightningFadesReducedFlashing[i], 32);
}

TEST_F(Xenolith, GoingDarkInASequenceDropsTheFadeToZeroAndKeepsIt) {
    xeno::setXenoBigLightningStrike();
    // Five updates bring the strike to index 5, inside its first flash, so there is a fade to
    // lose.
    for (int i = 0; i < 5; ++i) update(sys);
    ASSERT_EQ(xeno::fadeValue(), 32);
    xeno::setXenoDark();
    EXPECT_EQ(xeno::state.lightningIndex, 0);
    // 300 updates outlast the longest table, so a sequence still running underneath would show a
    // fade here.
    for (const uint8_t f : fadesOver(sys, 300)) ASSERT_EQ(f, 0);
    EXPECT_EQ(xeno::state.darknessAlphaTarget, 256);
}

TEST_F(Xenolith, TheSkyBankBlendsTowardTheLitColoursByTheFade) {
    xeno::setXenoBigLightningStrike();
    update(sys);  // index 1: fade 32
    draw(sys);
    // Fade 32 is one end of the blend, where the bank must equal the lit colours exactly; fade 0
    // below is the other, the dark ones.
    const uint16_t* lit = systems::visuals::spriteColours(korri::graphics::gfxXenolithSkyLit);
    // The sky uses bank 8 of 16 colours each. Colour 0 of a bank is transparent and is left out of
    // the comparison.
    for (int i = 1; i < 16; ++i) EXPECT_EQ(korri::kit::pal_manager::colorBuf[16 * 8 + i], lit[i]) << i;
    xeno::setXenoDark();
    update(sys);
    draw(sys);
    const uint16_t* dark = systems::visuals::spriteColours(korri::graphics::gfxXenolithSkyDark);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(korri::kit::pal_manager::colorBuf[16 * 8 + i], dark[i]) << i;
}

// ---- circles

TEST_F(Xenolith, ASmallCircleIsOneScaledSpriteOfTheFullCircle) {
    // 256 is a flicker factor of 1, so the sizes passed in count unchanged and the expected
    // matrices can be worked out from them.
    xeno::state.illuminationScaleFlicker = 256;
    newFrame();
    xeno::xenolith_drawIllumination({100, 80}, {128, 256});
    ASSERT_EQ(entriesUsed(), 1);
    EXPECT_EQ(objs::objAffCount, 1);
    const OBJ_ATTR& o = entry(objs::objNum);
    EXPECT_EQ(o.attr0 & 0xFFFF, 0x0900u);
    // The sprite is 64 px square, so its corner lies 32 px up and left of the centre.
    EXPECT_EQ(yOf(o), 80 - 32);
    EXPECT_EQ(xOf(o), 100 - 32);
    EXPECT_EQ(o.attr1 & 0xC000, 0xC000u);
    EXPECT_EQ(o.attr2, xeno::state.illuminationCircleObj.attr2);
    // A matrix entry is 256 × 256 / scale: scale 128 gives 512 across, scale 256 gives 256 down.
    EXPECT_EQ(matrixOf(o).pa, 512);  // half the size: twice the texture step
    EXPECT_EQ(matrixOf(o).pd, 256);
    EXPECT_EQ(xeno::state.lineEventCount, 0);
}

TEST_F(Xenolith, TooSmallCirclesAndCirclesInTheLightDrawNothing) {
    xeno::state.illuminationScaleFlicker = 256;
    newFrame();
    xeno::xenolith_drawIllumination({100, 80}, {2, 200});  // 2 × 256 < 768
    // A darkness below 16 gives a blend weight of 0, so there is nothing for a circle to cut out,
    // whatever its size.
    xeno::state.darknessAlpha = 15;
    xeno::xenolith_drawIllumination({100, 80}, {200, 200});
    EXPECT_EQ(entriesUsed(), 0);
    EXPECT_EQ(objs::objAffCount, 0);
}

TEST_F(Xenolith, ALargeCircleDrawsItsUpperQuadrantsAndMirrorsThemAtItsCentreLine) {
    xeno::state.illuminationScaleFlicker = 256;
    newFrame();
    xeno::xenolith_drawIllumination({160, 90}, {512, 512});
    ASSERT_EQ(entriesUsed(), 2);
    ASSERT_EQ(xeno::state.lineEventCount, 2);
    // The left quadrant is drawn first and takes the higher entry, the right one the entry below
    // it.
    const OBJ_ATTR& ul = entry(255);
    const OBJ_ATTR& ur = entry(254);
    EXPECT_EQ(ul.attr2, xeno::state.illuminationCircleSegmentObj.attr2);
    // Scale 1: the quadrants sit left and right above the centre.
    EXPECT_EQ(xOf(ul), 160 - 64);
    EXPECT_EQ(yOf(ul), 90 - 64);
    EXPECT_EQ(xOf(ur), 160);
    EXPECT_EQ(matrixOf(ul).pa, 256);
    // The right quadrant is the left one's graphic with a negative horizontal step, so one graphic
    // serves both sides.
    EXPECT_EQ(matrixOf(ur).pa, -256);
    EXPECT_EQ(matrixOf(ul).pd, 256);
    // This is 504 / 8 = 63, one less than the quadrant's 64 px, which puts the lower quadrants'
    // top edge at 89, a line above the centre.
    const int32_t dy = (512 - 8) >> 3;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(xeno::state.lineEvents[i].line, 90);
    // The interrupt before line 90 leaves them; at 90 they turn into the lower ones.
    lineMatch(89);
    EXPECT_EQ(yOf(ul), 90 - 64);
    lineMatch(90);
    EXPECT_EQ(yOf(ul), 90 - 64 + dy);
    EXPECT_EQ(matrixOf(ul).pd, -256);
    EXPECT_EQ(matrixOf(ur).pd, -256);
    EXPECT_EQ(xeno::state.lineIndex, 2);
}

TEST_F(Xenolith, ACentreAboveTheScreenDrawsOnlyTheLowerQuadrantsAsSprites) {
    xeno::state.illuminationScaleFlicker = 256;
    newFrame();
    // Line -20 is never displayed, so no interrupt could turn the quadrants over; they are
    // mirrored when drawn.
    xeno::xenolith_drawIllumination({160, -20}, {512, 512});
    ASSERT_EQ(entriesUsed(), 2);
    EXPECT_EQ(xeno::state.lineEventCount, 0);
    EXPECT_EQ(matrixOf(entry(255)).pd, -256);
    EXPECT_EQ(matrixOf(entry(254)).pd, -256);
    EXPECT_EQ(yOf(entry(255)), -20);
}

TEST_F(Xenolith, EventsAreKeptInLineOrderAndSetTheNextLineMatch) {
    xeno::state.illuminationScaleFlicker = 256;
    newFrame();
    xeno::xenolith_drawIllumination({60, 120}, {512, 512});
    // The second circle lies higher than the first, so its events have to be inserted in front of
    // those already listed.
    xeno::xenolith_drawIllumination({200, 40}, {512, 512});
    ASSERT_EQ(xeno::state.lineEventCount, 4);
    std::vector<int> lines;
    for (int i = 0; i < 4; ++i) lines.push_back(xeno::state.lineEvents[i].line);
    EXPECT_EQ(lines, (std::vector<int>{40, 40, 120, 120}));
    lineMatch(0);
    EXPECT_EQ(reg(hw::reg::DISPSTAT) >> 8, 40);
    lineMatch(40);
    EXPECT_EQ(reg(hw::reg::DISPSTAT) >> 8, 120);
    lineMatch(180);  // past the last line: nothing
    EXPECT_EQ(xeno::state.lineIndex, 2);
}

TEST_F(Xenolith, UsedUpMatricesSkipFurtherCircles) {
    xeno::state.illuminationScaleFlicker = 256;
    newFrame();
    // One matrix is left. The first small circle takes it; the next small one and the large one
    // find none and must not leave a sprite entry behind either.
    objs::objAffCount = objs::kFreeAffines - 1;
    xeno::xenolith_drawIllumination({60, 60}, {200, 200});
    EXPECT_EQ(entriesUsed(), 1);
    xeno::xenolith_drawIllumination({120, 60}, {200, 200});
    xeno::xenolith_drawIllumination({160, 90}, {512, 512});
    EXPECT_EQ(entriesUsed(), 1);
    EXPECT_EQ(xeno::state.lineEventCount, 0);
}

TEST_F(Xenolith, MoreThanEightLargeCirclesDropTheEventsPastSixteen) {
    xeno::state.illuminationScaleFlicker = 256;
    newFrame();
    for (int i = 0; i < 10; ++i) xeno::xenolith_drawIllumination({20 + 30 * i, 100 - i}, {512, 512});
    EXPECT_EQ(entriesUsed(), 20);
    ASSERT_EQ(xeno::state.lineEventCount, xeno::kMaxLineEvents);
    // The dropped ones are the last circles' (lines 92 and 91); the list stays sorted.
    for (int i = 1; i < xeno::kMaxLineEvents; ++i)
        EXPECT_LE(xeno::state.lineEvents[i - 1].line, xeno::state.lineEvents[i].line);
    EXPECT_EQ(xeno::state.lineEvents[0].line, 93);
    // Running through every line shows that a full list is worked off to its end and not read
    // beyond it.
    for (int line = 0; line < 180; ++line) lineMatch(line);
    EXPECT_EQ(xeno::state.lineIndex, xeno::kMaxLineEvents);
}

// ---- life

TEST_F(Xenolith, OpenedDuringAFlashItCutsTheDarknessFromItsFirstFrame) {
    // The fixture's system is closed first, so that opening meets a strike already under way.
    // Opening must leave the lightning index alone, and the first update moves it from 4 to 5.
    sys->procs->close(sys);
    namespace cw = drune::systems::circularwindow;
    cw::circularwindow_win0cnt = 0x3F;  // the circular window's own values
    cw::circularwindow_winoutcnt = 0x01;
    cw::circularwindow_winobjcnt = 0x10;
    xeno::setXenoBigLightningStrike();
    xeno::state.lightningIndex = 4;
    sys = open("vis_xenolith_sys");
    update(sys);
    ASSERT_GE(xeno::fadeValue(), 20);
    draw(sys);
    // 0x3D is 0x3F without bit 1, the layer that holds the darkness. It is missing inside the
    // circles and inside window 0, while outside all layers stay on. The circular window's values
    // set above must not appear.
    EXPECT_EQ(reg(hw::reg::WINOUT), 0x3D3F);
    EXPECT_EQ(reg(hw::reg::WININ) & 0xFF, 0x3D);
}

TEST_F(Xenolith, SuspendReleasesAndResumeSetsUpAgain) {
    EXPECT_EQ(drune::systems::visuals::vblank, xeno::onVBlank);
    EXPECT_NE(drune::scenes::display & 0x8000, 0);
    EXPECT_EQ(reg(hw::reg::BG1CNT), 0x1A05);
    EXPECT_EQ(reg(hw::reg::BG3CNT), 0x1B07);
    EXPECT_EQ(sys->order, 190);
    sys->procs->suspend(sys);
    EXPECT_EQ(drune::systems::visuals::vblank, nullptr);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
    // -1 marks tiles that are not held. Suspend gives them back, and resume has to take new ones
    // before a circle can be drawn.
    EXPECT_EQ(xeno::state.circleTiles[0], -1);
    sys->procs->resume(sys);
    EXPECT_EQ(drune::systems::visuals::vblank, xeno::onVBlank);
    EXPECT_GE(xeno::state.circleTiles[0], 0);
    sys->procs->close(sys);
    EXPECT_EQ(xeno::state.vis_xenolith_sys, nullptr);
}

}  // namespace
