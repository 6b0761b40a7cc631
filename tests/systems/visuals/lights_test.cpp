// The visuals that change colours and cut light out of the dark: the core's
// pulse, the chamber's lighting, the elevator's finale, the upper city's and
// the mall's darkness with their spotlight cones (registers, colours and the
// per-line cone edges), in-process on the fake block.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "drune/scenes.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera_options.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/video.h"
#include "systems/overlay/friendpopup.h"
#include "systems/overlay/split_layout.h"
#include "systems/player.h"
#include "systems/world.h"
#include "visual_fixture.h"

namespace {

using vistest::VisualTest;
namespace engine = drune::systems;
namespace shared = drune::systems::visuals;
namespace vis = systems::visuals;
namespace core = systems::visuals::vis_artificialcore;
namespace chamber = systems::visuals::vis_councilchamber;
namespace elevator = systems::visuals::vis_elevator;
namespace upper = systems::visuals::vis_echelonupper;
namespace mall = systems::visuals::vis_mall;
namespace gfx = korri::graphics;
namespace bg = korri::backgrounds;
using korri::kit::pal_manager::colorBuf;

using Bank = std::array<uint16_t, 16>;

// Copies the 16 colours of a bank out of the palette buffer. Being a copy, it can be kept and
// compared after later updates have changed the buffer.
Bank bankAt(int bank) {
    Bank b{};
    std::memcpy(b.data(), colorBuf + 16 * bank, sizeof b);
    return b;
}
Bank colours(uint16_t g) {
    Bank b{};
    std::memcpy(b.data(), vis::spriteColours(g), sizeof b);
    return b;
}
// Computes the expected colours with korri's own blend, so rounding matches. Alpha runs from 0,
// all a, to 32, all b; 16 is the half-way mix.
Bank blended(uint16_t a, uint16_t b, int alpha) {
    Bank out{};
    korri::video::clrBlend(vis::spriteColours(a), vis::spriteColours(b), out.data(), 16, alpha);
    return out;
}
// Colours 1..15 of a picture's bank k (0 is never drawn).
bool pictureBankIs(uint16_t picture, int k, uint16_t g) {
    // Starts one colour in and compares 15 colours of 2 bytes each, so a difference in colour 0
    // doesn't count.
    return std::memcmp(korriBgPalData[picture] + 16 * k + 1, vis::spriteColours(g) + 1, 15 * 2) == 0;
}

class Lights : public VisualTest {};

// The pulse at its ends and its height, the far layer twenty steps ahead,
// and the pictures drawn with the colours the pulse starts from.
TEST_F(Lights, CorePulsesBothBanksFromTheFadeTable) {
    EXPECT_TRUE(pictureBankIs(bg::bgArtificialcore, 0, gfx::gfxCorePal1));
    EXPECT_TRUE(pictureBankIs(bg::bgArtificialcoreFar, 0, gfx::gfxCorePal4));
    engine::System* sys = open("vis_artificialcore_sys");
    struct Case {
        uint64_t before;
        uint64_t index;
        int nearAlpha, farAlpha;
    };
    // The table has 258 steps: 257 wraps to 0, and the far layer's lead wraps as well, since step
    // 238 reads (238 + 20) % 258 = 0. Step 150 is the height for the near layer, while the far
    // one, at 170, is already down to 30.
    for (const Case c : {Case{257, 0, 0, 0}, Case{149, 150, 32, 30}, Case{45, 46, 1, 11}, Case{237, 238, 8, 0}}) {
        core::state.fadeIndex = c.before;
        update(sys);
        EXPECT_EQ(core::state.fadeIndex, c.index);
        EXPECT_EQ(core::fades[c.index], c.nearAlpha);
        EXPECT_EQ(core::fades[(c.index + 20) % 258], c.farAlpha);
        EXPECT_EQ(bankAt(8), blended(gfx::gfxCorePal1, gfx::gfxCorePal2, c.nearAlpha)) << c.index;
        EXPECT_EQ(bankAt(9), blended(gfx::gfxCorePal4, gfx::gfxCorePal3, c.farAlpha)) << c.index;
    }
    core::state.fadeIndex = 149;
    update(sys);
    EXPECT_EQ(bankAt(8), colours(gfx::gfxCorePal2)) << "the height of the pulse is palette 2 itself";
    // BG1 moves at half the camera's speed and BG3 at a quarter, both rounding toward zero: 402 /
    // 4 gives 100 and -82 / 4 gives -20, where an arithmetic shift would give -21.
    camera(402, -82);
    draw(sys);
    EXPECT_EQ(reg(hw::reg::BG1HOFS), 201);
    EXPECT_EQ(int16_t(reg(hw::reg::BG1VOFS)), -41);
    EXPECT_EQ(reg(hw::reg::BG3HOFS), 100);
    EXPECT_EQ(int16_t(reg(hw::reg::BG3VOFS)), -20);
}

// The drill's entrance moves the far picture to tile 0 of its block and its
// map entries with it, and steps the same pulse.
TEST_F(Lights, LaserDrillShowsTheFarLayerAtTheStartOfItsBlock) {
    // Set before the visual is opened, because opening must not restart the pulse: after the one
    // update below the index is 101, and the far layer reads step 121.
    core::state.fadeIndex = 100;
    engine::System* sys = open("vis_artificialcore_laserdrill_sys");
    EXPECT_EQ(reg(hw::reg::BG3CNT), 0x1C07);
    EXPECT_EQ(drune::scenes::display & vis::kShowBg3, vis::kShowBg3);
    EXPECT_EQ(colorBuf[0], korriBgPalData[bg::bgArtificialcore][0]);
    // Block 28 is the 0x1C in the BG3CNT value checked above, so this is the map that the far
    // layer really shows.
    const auto* map = reinterpret_cast<const uint16_t*>(reinterpret_cast<uint8_t*>(korriGetSeMem()) + 28 * 0x800);
    const uint8_t* block = korriGetTileMem() + 0x8000;
    int maxTile = 0;
    // The low ten bits of an entry are its tile number; the mask drops the flip and palette bits,
    // which would spoil the maximum.
    for (int i = 0; i < 1024; ++i) maxTile = std::max(maxTile, map[i] & 0x3FF);
    EXPECT_LT(maxTile, 1024 - 514) << "entries address the tiles at their new place";
    // The same picture opened by the core keeps its tiles at 514: the two agree tile for tile.
    std::vector<uint8_t> moved(block, block + 32 * (maxTile + 1));
    open("vis_artificialcore_sys");
    // A tile takes 32 bytes, so this compares the copy taken from the start of the block with the
    // same picture 514 tiles further in.
    EXPECT_EQ(0, std::memcmp(moved.data(), block + 32 * 514, moved.size()));
    update(sys);
    EXPECT_EQ(core::state.fadeIndex, 101u);
    EXPECT_EQ(bankAt(9), blended(gfx::gfxCorePal4, gfx::gfxCorePal3, core::fades[121]));
}

TEST_F(Lights, ChamberLightingFollowsTheCamera) {
    EXPECT_TRUE(pictureBankIs(bg::bgCouncilChamber, 0, gfx::gfxChamberPal3));
    EXPECT_TRUE(pictureBankIs(bg::bgCouncilChamber, 1, gfx::gfxChamberPal4));
    struct Case {
        int32_t x;
        int64_t timer;
        int32_t alpha;
    };
    // timer 0: no swing; timer 82 * 4 / 25 * ... : sin_lut at 128 is the full swing of +60
    for (const Case c : {Case{0, 0, 25}, Case{200, 0, 25}, Case{950, 0, 0}, Case{2000, 0, 0}, Case{475, 0, 16},
                         Case{890, 20, 0}, Case{260, 60, 25}, Case{-5000, 0, 25}}) {
        // Up to x 200 the alpha stays at 25 and from 950 on it is 0, with 16 at 475. The timer
        // shifts the position by up to 60 either way: 890 + 60 reaches 950 and gives 0, 260 - 60
        // falls back to 200 and gives 25.
        EXPECT_EQ(chamber::lightAlpha(c.x, c.timer), c.alpha) << c.x << " at " << c.timer;
    }
    engine::System* sys = open("vis_councilchamber_sys");
    // Both positions lie more than 60 pixels outside the 200 to 950 slope, so the swing can't
    // change the expected alpha whatever the timer holds.
    for (const int32_t x : {0, 1200}) {
        camera(x, 90);
        update(sys);
        const int32_t alpha = x == 0 ? 25 : 0;
        EXPECT_EQ(bankAt(8), blended(gfx::gfxChamberPal3, gfx::gfxChamberPal1, alpha));
        EXPECT_EQ(bankAt(9), blended(gfx::gfxChamberPal4, gfx::gfxChamberPal2, alpha));
    }
    EXPECT_EQ(bankAt(8), colours(gfx::gfxChamberPal3));
    draw(sys);
    // BG1 follows a third of the camera on both axes, BG3 a quarter across and a sixth down (90 /
    // 6 = 15), each with a fixed offset. The upward result, -10, needs the signed cast.
    EXPECT_EQ(reg(hw::reg::BG1HOFS), 1200 / 3 + 64);
    EXPECT_EQ(int16_t(reg(hw::reg::BG1VOFS)), 30 - 40);
    EXPECT_EQ(reg(hw::reg::BG3HOFS), 1200 / 4 - 64);
    EXPECT_EQ(reg(hw::reg::BG3VOFS), 15 + 30);
}

TEST_F(Lights, ElevatorBeforeTheFinaleShowsOnlyTheFlickeringFarLayer) {
    EXPECT_TRUE(pictureBankIs(bg::bgElevatorshaft, 0, gfx::gfxElevatorPal1));
    // The start value has BG1's bit (0x200) set and BG3's (0x800) clear, so both must change,
    // while the remaining bits have to come through untouched.
    drune::scenes::display = 0x1640;
    engine::System* sys = open("vis_elevator_sys");
    EXPECT_EQ(drune::scenes::display, 0x1C40) << "BG1 off, BG3 on";
    const Bank before = bankAt(8);
    camera(100, 1000);
    for (int64_t t : {0, 1, 2, 3, 4}) {
        systems::world::state.globalTimer = t;
        update(sys);
        draw(sys);
        // The far layer jumps by 128 every second tick: 1000 at ticks 0 and 1, 1128 at 2 and 3,
        // and 1000 again at 4.
        EXPECT_EQ(reg(hw::reg::BG3VOFS), 1000 + ((t >> 1) % 2) * 128) << t;
        EXPECT_EQ(int16_t(reg(hw::reg::BG3HOFS)), 50 - 64);
    }
    EXPECT_EQ(bankAt(8), before);
    EXPECT_EQ(drune::scenes::display & (vis::kShowBg1 | vis::kShowWin1), 0);
}

TEST_F(Lights, ElevatorFinaleTurnsHalfWayAndOpensTheForegroundWindow) {
    engine::System* sys = open("vis_elevator_sys");
    elevator::elevatorPhase = 1;
    elevator::elevatorFGStartPos = 2000;
    // At 128 a step the fade reaches 4096 on the 32nd update; the 33rd proves that it stays there.
    for (int i = 1; i <= 33; ++i) {
        update(sys);
        EXPECT_EQ(elevator::elevatorFade, std::min(128 * i, 4096));
    }
    // The full fade of 4096 is alpha 16 of 32, so the shaft's colours stop midway between the two
    // palettes.
    EXPECT_EQ(bankAt(8), blended(gfx::gfxElevatorPal1, gfx::gfxElevatorPal2, 16));
    // 4200 is less than one step of 128 above the goal, so an unclamped step down would land on
    // 4072.
    elevator::elevatorFade = 4200;
    update(sys);
    EXPECT_EQ(elevator::elevatorFade, 4096) << "from above it comes down, not past";
    struct Case {
        int32_t y;
        uint16_t bottom;
    };
    // The window's lower edge is twice the distance risen above the start at 2000, kept within 0
    // and 180: 1970 gives 60, 1911 gives 178, and 1500 would give 1000 but stops at 180. At or
    // below the start the window is empty.
    for (const Case c : {Case{2100, 0}, Case{2000, 0}, Case{1970, 60}, Case{1911, 178}, Case{1500, 180}}) {
        camera(64, c.y);
        draw(sys);
        EXPECT_EQ(reg(hw::reg::WIN1B), c.bottom) << c.y;
        EXPECT_EQ(reg(hw::reg::WIN1R), 320);
        EXPECT_EQ(reg(hw::reg::WININ) >> 8, 0x3F);
        // 0x3D is 0x3F without bit 1, BG1's, so the foreground shows inside window 1 and nowhere
        // else.
        EXPECT_EQ(reg(hw::reg::WINOUT) & 0xFF, 0x3D);
        // The foreground scrolls at twice the camera's speed. At y 1500 the sum is -744, hence the
        // cast to the register's 16 unsigned bits.
        EXPECT_EQ(reg(hw::reg::BG1VOFS), uint16_t(2 * (c.y - 2000) + 256));
        EXPECT_EQ(reg(hw::reg::BG1HOFS), 128);
    }
    EXPECT_EQ(drune::scenes::display & (vis::kShowBg1 | vis::kShowWin1), vis::kShowBg1 | vis::kShowWin1);
}

// ---- darkness and spotlights

struct Edges {
    // Left and right edge of window 0, then of window 1. The defaulted comparison lets one check
    // cover all four registers.
    uint16_t l0, r0, l1, r1;
    bool operator==(const Edges&) const = default;
};

class Darkness : public VisualTest {
protected:
    Edges edges() {
        return {reg(hw::reg::WIN0L), reg(hw::reg::WIN0R), reg(hw::reg::WIN1L), reg(hw::reg::WIN1R)};
    }
};

TEST_F(Darkness, UpperCityConeEdgesByRowAndScale) {
    open("vis_echelonupper_sys");
    upper::vis_setToDarkness();
    upper::setupCherubSpotlights();
    struct Case {
        int32_t scale;
        int32_t cameraY;
        int64_t line;
        int hw;  // half width; -1: no light on that line
    };
    // The light covers world rows 432 to 864, both included, and widens from 8 to 30 on either
    // side. What counts is cameraY + line: 400 + 31 is one row too high, 700 + 165 one too low.
    // The scale multiplies the width, so 2048 halves 8 to 4.
    for (const Case c : {Case{4096, 432, 0, 8}, Case{4096, 700, 164, 30}, Case{4096, 700, 100, 27},
                         Case{2048, 432, 0, 4}, Case{0, 600, 50, 0}, Case{4096, 400, 31, -1},
                         Case{4096, 400, 32, 8}, Case{4096, 700, 165, -1}, Case{4096, 700, 179, -1}}) {
        upper::state.spotLightScale = c.scale;
        camera(900, c.cameraY);
        // Must run after the camera is placed and before the edges are asked for: it works out
        // where the axis stands on screen, which the edges are then measured from.
        upper::onVBlank();
        upper::spotlightEdges(c.line);
        // A line without light has all edges at 0, whereas scale 0 on a lit row closes the window
        // on its axis, with left and right both 97 or 193. With the camera at 900 the axes are at
        // 997 and 1093 in the world.
        const Edges want = c.hw < 0 ? Edges{0, 0, 0, 0}
                                    : Edges{uint16_t(97 - c.hw), uint16_t(97 + c.hw), uint16_t(193 - c.hw),
                                            uint16_t(193 + c.hw)};
        EXPECT_EQ(edges(), want) << "scale " << c.scale << " row " << c.cameraY + c.line;
    }
    // One cone, the Rudodir's: window 1 off.
    upper::setupRudodirSpotlight();
    EXPECT_EQ(drune::scenes::display & (vis::kShowWin0 | vis::kShowWin1), vis::kShowWin0);
}

TEST_F(Darkness, UpperCityConeStaysInTheWorldAsTheCameraScrolls) {
    open("vis_echelonupper_sys");
    upper::vis_setToDarkness();
    upper::setupRudodirSpotlight();
    upper::state.spotLightScale = 4096;
    for (const int32_t x : {800, 900, 1040, 1200}) {
        // Row 432 is the top of the cone, where the half width at full scale is 8. At x 1200 the
        // axis is at -160, off the left side, so the registers are read as signed.
        camera(x, 432);
        request();  // the vertical blank's hook: axis on screen, line 0
        EXPECT_EQ(upper::state.spotLightLeftCamX, 1040 - x);
        EXPECT_EQ(int16_t(reg(hw::reg::WIN0L)), 1040 - x - 8);
        EXPECT_EQ(int16_t(reg(hw::reg::WIN0R)), 1040 - x + 8);
    }
}

TEST_F(Darkness, UpperCityDarkLayerBlendAndModes) {
    engine::System* sys = open("vis_echelonupper_sys");
    EXPECT_EQ(colorBuf[0], korriBgPalData[bg::bgPreCouncil][0]);
    draw(sys);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
    EXPECT_EQ(reg(hw::reg::BG3CNT), 0x5A07);
    upper::vis_setToDarkness();
    // 0x37 leaves out bit 3, BG3's. The dark layer is on BG3, so it is missing inside both windows
    // and present outside, where the mask is the full 0x3F.
    EXPECT_EQ(reg(hw::reg::WININ), 0x3737);
    EXPECT_EQ(reg(hw::reg::WINOUT) & 0xFF, 0x3F);
    EXPECT_EQ(colorBuf[0], 0x4E4F);
    EXPECT_EQ(shared::vblank, upper::onVBlank);
    struct Case {
        int32_t alpha;
        uint16_t bldalpha;
    };
    // Alpha is held to 0..256 and divided by 16 for the dark layer's weight in the low byte, with
    // the rest of 16 in the high byte: 224 gives 14 and 2, so 0x020E; 400 counts as 256 and -20 as
    // 0.
    for (const Case c : {Case{0, 0x1000}, Case{256, 0x0010}, Case{400, 0x0010}, Case{-20, 0x1000}, Case{128, 0x0808},
                         Case{224, 0x020E}}) {
        // The target is set along with the alpha, so no fade is under way that could move the
        // value under test.
        upper::state.darknessAlpha = upper::state.darknessAlphaTarget = c.alpha;
        draw(sys);
        EXPECT_EQ(reg(hw::reg::BLDALPHA), c.bldalpha) << c.alpha;
        EXPECT_EQ(reg(hw::reg::BLDCNT), 0x3648);
        EXPECT_EQ(reg(hw::reg::BG3CNT), 0x1E05);
        EXPECT_EQ(reg(hw::reg::WIN0B), 180);
    }
    // The scripts' fade: alpha by 5, scale by 204, neither overshooting.
    upper::state.darknessAlpha = 256;
    upper::state.darknessAlphaTarget = 160;
    upper::state.spotLightScale = 0;
    upper::state.spotLightScaleTarget = 4096;
    // The alpha needs 20 steps for its 96 and the scale 21 for its 4096. Neither distance is a
    // multiple of its step, so without a stop they would pass to 156 and 4284; 30 updates leave
    // room to show it.
    for (int i = 0; i < 30; ++i) update(sys);
    EXPECT_EQ(upper::state.darknessAlpha, 160);
    EXPECT_EQ(upper::state.spotLightScale, 4096);
    // Suspend takes the hooks out; resume keeps the dark without reinstalling them.
    sys->procs->suspend(sys);
    EXPECT_EQ(shared::vblank, nullptr);
    sys->procs->resume(sys);
    // Only the mode outlives the suspend. The hook stays empty until vis_setToDarkness is called
    // again, as happens next.
    EXPECT_EQ(upper::state.darkMode, 1);
    EXPECT_EQ(shared::vblank, nullptr);
    upper::vis_setToDarkness();
    upper::vis_setToBackdrop();
    EXPECT_EQ(upper::state.darkMode, 0);
    EXPECT_EQ(colorBuf[0], 0);
    EXPECT_EQ(drune::scenes::display & (vis::kShowWin0 | vis::kShowWin1), 0);
}

TEST_F(Darkness, UpperCityDoorColoursThrob) {
    engine::System* sys = open("vis_echelonupper_sys");
    upper::vis_activateDoorPalCycle();
    // phase 1000: angle index 7 -> alpha (sin + 4096) >> 8
    draw(sys);
    EXPECT_EQ(bankAt(1), blended(gfx::gfxUpperDoorPal1, gfx::gfxUpperDoorPal2, (sin_lut[7] + 4096) >> 8));
    // Each draw first adds 1000 to the phase, then takes phase / 128 as the index. From this value
    // it lands on 384, three quarters round, where the sine is -4096 and the alpha (-4096 + 4096)
    // >> 8 = 0.
    upper::state.doorPalPhase = 384 * 128 - 1000;  // the sine's low: alpha 0
    draw(sys);
    EXPECT_EQ(bankAt(1), colours(gfx::gfxUpperDoorPal1));
    sys->procs->resume(sys);
    EXPECT_EQ(upper::state.doorPalCycleOn, 1) << "kept across resume";
}

TEST_F(Darkness, MallConeEdgesAndTileSets) {
    open("vis_mall_sys");
    mall::state.spotLightX = 500;
    mall::state.spotLightScale = 4096;
    struct Case {
        int32_t cameraY;
        int64_t line;
        int hw;
    };
    // Here the light covers world rows 1760 to 1920, both included: 1800 + 120 is the last lit
    // one, 1800 + 121 and 1700 + 59 are just outside. The axis is at 500 - 400 = 100 on screen.
    for (const Case c : {Case{1760, 0, 8}, Case{1740, 179, 31}, Case{1800, 120, 31}, Case{1800, 121, -1},
                         Case{1700, 59, -1}}) {
        camera(400, c.cameraY);
        mall::onVBlank();
        mall::spotlightEdges(c.line);
        const Edges want = c.hw < 0 ? Edges{0, 0, 0, 0} : Edges{0, 0, uint16_t(100 - c.hw), uint16_t(100 + c.hw)};
        // The mall has a single cone on window 1, so window 0's registers are left out of the
        // comparison by putting zeros in their place.
        EXPECT_EQ(Edges({0, 0, reg(hw::reg::WIN1L), reg(hw::reg::WIN1R)}), want) << c.cameraY + c.line;
    }
    struct Frame {
        int32_t x, y;
        int64_t frame;
    };
    // One frame for every 10 pixels across or 20 down, in a cycle of 11: (100, 20) is 10 + 1 = 11
    // and wraps to 0. Negative positions wrap upward, so -10 gives 10 and never a negative frame,
    // and (-1, -2) still counts as 0.
    for (const Frame f : {Frame{0, 0, 0}, Frame{9, 1, 0}, Frame{10, 0, 1}, Frame{100, 20, 0}, Frame{-10, 0, 10},
                          Frame{-1, -2, 0}, Frame{-110, 0, 0}, Frame{-120, 0, 10}, Frame{50, 100, 10}}) {
        EXPECT_EQ(mall::tileset2FrameFor(f.x, f.y), f.frame) << f.x << "," << f.y;
    }
    EXPECT_EQ(mall::tileset3FrameFor(false, 77, true), 0);
    EXPECT_EQ(mall::tileset3FrameFor(false, 77, false), 0);
    // The added part, (t / 12) % 3, repeats every 36 ticks, so 72 covers two full rounds. With
    // flashing allowed the frames are 1 to 3; without it they move to 4 to 12, and frame 0 is kept
    // for the switch being off.
    for (int64_t t = 0; t < 72; ++t) {
        const int64_t on = mall::tileset3FrameFor(true, t, true), off = mall::tileset3FrameFor(true, t, false);
        EXPECT_GE(on, 1);
        EXPECT_LE(on, 3);
        EXPECT_EQ(off, on + 3 + 3 * ((t / 12) % 3)) << t;
    }
    EXPECT_EQ(mall::tileset3FrameFor(true, 36, false), 1 + 0 + 3 + 0);
    EXPECT_EQ(mall::tileset3FrameFor(true, 35, false), 1 + 2 + 3 + 6);
}

TEST_F(Darkness, MallUpdateDrivesTheLevelsTileSets) {
    engine::System* sys = open("vis_mall_sys");
    camera(40, 20);
    // Bit 3 is the switch that turns the third tile set on; clearing it further down must bring
    // frame 0 back at the next update.
    systems::world::state.switchCurr = 1u << 3;
    drune::systems::camera::setFlashingAllowed(false);
    systems::world::state.globalTimer = 13;
    update(sys);
    EXPECT_EQ(mall::state.tileset2Frame, 5);
    // At tick 13 the added part is 13 / 12 = 1 group of three, on top of the 3 for flashing not
    // being allowed: frame 7.
    EXPECT_EQ(mall::state.tileset3Frame, 1 + 0 + 3 + 3);
    systems::world::state.switchCurr = 0;
    update(sys);
    EXPECT_EQ(mall::state.tileset3Frame, 0);
}

TEST_F(Darkness, MallSpotlightOnAndOffWithTheFriendCard) {
    namespace friendpopup = systems::overlay::friendpopup;
    engine::System* sys = open("vis_mall_sys");
    EXPECT_EQ(reg(hw::reg::BG1CNT), 0x1B09);
    EXPECT_EQ(drune::scenes::display & (vis::kShowBg1 | vis::kShowBg3), vis::kShowBg3);
    // The cone's axis (16, 1920) in the copy of the 2048-pixel-wide world nearest the player.
    systems::world::state.width = 128;
    systems::world::state.height = 128;
    // Positions are in 1/256 pixel. From x 2000 the axis at 16 is 1984 away but its copy at 2064
    // only 64, so that one is chosen; from 300 the original is nearer. Activating again is enough
    // to choose anew.
    systems::player::state.body.x = 2000 * 256;
    systems::player::state.body.y = 1900 * 256;
    mall::vis_mall_activateSpotlight();
    EXPECT_EQ(mall::state.spotLightX, 16 + 2048);
    systems::player::state.body.x = 300 * 256;
    mall::vis_mall_activateSpotlight();
    EXPECT_EQ(friendpopup::friendCardStatIrqOverride, 1);
    EXPECT_EQ(drune::scenes::display & (vis::kShowBg1 | vis::kShowWin1), vis::kShowBg1 | vis::kShowWin1);
    // Here the dark layer is BG1, so window 1 leaves out bit 1 inside the cone.
    EXPECT_EQ(reg(hw::reg::WININ) >> 8, 0x3D);
    EXPECT_EQ(mall::state.spotLightX, 16);
    mall::state.darknessAlpha = 224;
    draw(sys);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0x3C42);
    EXPECT_EQ(reg(hw::reg::BLDALPHA), 0x020E);
    EXPECT_EQ(reg(hw::reg::WIN1B), 180);
    // A friend card applied: the split layout's handler runs after the cone's.
    namespace split = systems::overlay::split_layout;
    split::upperBgBottom = 100;
    split::upperBgPoint = {7, 9};
    korriMem()->reg16(hw::reg::VCOUNT) = 10;
    korriMem()->reg16(hw::reg::BG0HOFS) = 0;
    mall::onHBlank();
    EXPECT_EQ(reg(hw::reg::BG0HOFS), 0) << "no card, no split layout";
    friendpopup::state.exists = true;  // a story card has installed its split layout
    friendpopup::state.popup.splitApplied = true;
    mall::onHBlank();
    EXPECT_EQ(reg(hw::reg::BG0HOFS), 7);
    EXPECT_EQ(reg(hw::reg::BG0VOFS), 9);
    // Closed with the spotlight still on: close itself must release the override, the blend and
    // the hook, with no call to deactivate first.
    sys->procs->close(sys);
    EXPECT_EQ(friendpopup::friendCardStatIrqOverride, 0);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
    EXPECT_EQ(shared::vblank, nullptr);
    sys = open("vis_mall_sys");
    mall::vis_mall_activateSpotlight();
    mall::vis_mall_deactivateSpotlight();
    EXPECT_EQ(mall::state.spotlightOn, 0);
    EXPECT_EQ(drune::scenes::display & (vis::kShowBg1 | vis::kShowWin1), 0);
    draw(sys);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
}

// The upper city's dark layer is one tile, so its picture fits two tiles
// after it in the same block.
TEST_F(Darkness, DarkLayerFitsBeforeTheUpperCitysPicture) {
    open("vis_echelonupper_sys");
    upper::vis_setToDarkness();
    // Block 30 is the 0x1E in BG3CNT once it is dark, so these are the dark layer's own entries.
    // The assertion ends the loop at the first bad one instead of reporting up to 1024.
    const auto* map = reinterpret_cast<const uint16_t*>(reinterpret_cast<uint8_t*>(korriGetSeMem()) + 30 * 0x800);
    for (int i = 0; i < 1024; ++i) ASSERT_LT(map[i] & 0x3FF, 102) << i;
}

}  // namespace
