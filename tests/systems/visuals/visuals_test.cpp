// Every visual's scroll registers and per-line tables against the values
// the visuals' formulas give for chosen cameras, counters and running
// values (worked out by hand from the formulas, not by this code), and the
// edge cases of each family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <initializer_list>
#include <string>
#include <vector>

#include "drune/scenes.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/kit/pal_manager.h"
#include "savedata.h"
#include "systems/world.h"
#include "visual_fixture.h"

namespace {

using vistest::VisualTest;
namespace engine = drune::systems;
namespace shared = drune::systems::visuals;
namespace vis = systems::visuals;
namespace bg = korri::backgrounds;

// One more than a 16-bit register can hold, so this mark can't be mistaken for a real scroll
// value. Where a row carries it, the register must still read kUntouched, the value put there
// before the update.
constexpr uint32_t kNotWritten = 0x10000;
constexpr uint16_t kUntouched = 0xBEEF;

// ---------------------------------------------------------------- parallax

struct ParallaxCase {
    const char* visual;
    int32_t x, y;  // camera position (offset plus wrap)
    // Kept as 32 bits though the registers are 16 bits wide, so that kNotWritten fits beside the
    // real values.
    uint32_t bg1h, bg1v, bg3h, bg3v;
};

// Negative cameras show how a rate rounds. The old lab at 301 gives 301 / 2 = 150 (0x0096) and 301
// / 3 = 100 (0x0064); at -301 it gives -150 (0xFF6A) and -100 (0xFF9C). The division therefore
// truncates toward zero: an arithmetic shift would give -151 for the first. Replacing a division
// by a shift in such a visual breaks these rows.
constexpr ParallaxCase kParallax[] = {
    {"vis_factory_oldlab_sys", 301, 77, 0x0096, 0x0026, 0x0064, 0x0019},
    {"vis_factory_oldlab_sys", -301, -77, 0xFF6A, 0xFFDA, 0xFF9C, 0xFFE7},
    {"vis_factory_old_sys", 1234, 905, 0x0269, 0x01C4, 0x019B, 0x012D},
    {"vis_factory_sys", -301, -77, 0xFF6A, 0xFFDA, 0xFF9C, 0xFFE7},
    {"vis_ghetto_sys", 301, 77, 0x004B, 0x0009, 0x0025, 0x0004},
    {"vis_ghetto_sys", -301, -77, 0xFFB5, 0xFFF7, 0xFFDB, 0xFFFC},
    {"vis_rumbly_jungle_sys", 1234, 905, 0x0134, 0x0071, 0x009A, 0x0038},
    {"vis_cave_sys", -301, -77, 0xFFB5, 0xFFF7, 0xFFDB, 0xFFFC},
    {"vis_junkyard_cave_sys", 301, 77, 0x0096, 0x0019, 0x0064, 0x0013},
    {"vis_junkyard_cave_sys", -301, -77, 0xFF6A, 0xFFE7, 0xFF9C, 0xFFED},
    {"vis_totummy_inside_sys", 301, 77, 0x00E1, 0x0039, 0x0096, 0x0026},
    {"vis_totummy_inside_sys", -301, -77, 0xFF1E, 0xFFC6, 0xFF6A, 0xFFDA},
    {"vis_lunarmines_sys", 301, 77, 0x00EC, 0x0039, 0x00DD, 0x0026},
    {"vis_lunarmines_sys", -301, -77, 0xFF85, 0xFFC6, 0xFFB1, 0xFFDA},
    {"vis_arcade_sys", -301, -77, kNotWritten, kNotWritten, 0xFF6A, 0xFFDA},
    {"vis_true_core_sys", 1234, 905, kNotWritten, kNotWritten, 0x0269, 0x01C4},
    {"vis_warehouse_sys", 301, 77, kNotWritten, kNotWritten, 0x004B, 0x0000},
    {"vis_warehouse_sys", 1234, 905, kNotWritten, kNotWritten, 0x0134, 0x004C},
    {"vis_grid_sys", -301, -77, kNotWritten, kNotWritten, 0xFFB5, 0xFFF7},
    {"vis_orangeisland_sys", 301, 77, kNotWritten, kNotWritten, kNotWritten, kNotWritten},
    {"vis_witchhut_sys", 301, 77, 0x025A, 0x03E6, 0x0248, 0x00E6},
    {"vis_witchhut_sys", -301, -77, 0xFDA6, 0x03E6, 0x0085, 0x004C},
    {"vis_witchhut_sys", 1234, 905, 0x09A4, 0x0460, 0x0504, 0x0422},
    {"vis_observatory_sys", 301, 77, 0x000A, 0x0014, 0x006E, 0x0000},
    {"vis_observatory_sys", -301, -77, 0xFFE6, 0xFFED, 0x0022, 0x0000},
    {"vis_observatory_sys", 1234, 905, 0x0045, 0x00E2, 0x00E2, 0x004C},
    {"vis_councilfight_sys", 301, 77, 0x03C0, 0x009A, 0x00DD, 0x0026},
    {"vis_councilfight_sys", -301, -77, 0xFCB2, 0xFF66, 0xFFB1, 0xFFDA},
};

using ParallaxScroll = VisualTest;

// The camera is split between offset and accumulated wrap; the observatory
// alone scrolls by the offset, so its offset holds the whole position and
// the wrap must be ignored.
TEST_F(ParallaxScroll, RegistersFollowTheCameraAtEachLayersRate) {
    for (const ParallaxCase& c : kParallax) {
        SCOPED_TRACE(std::string(c.visual) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        korri::modules::runAll();
        engine::System* sys = open(c.visual);
        ASSERT_NE(sys, nullptr);
        const std::string name = c.visual;
        // The two branches catch opposite mistakes. In the general case the offset is x - 1000
        // with a wrap of 1000, so a visual that forgot the wrap would scroll for -699 instead of
        // 301. For the observatory the extra wrap of 4000, 3000 would show up in the result if it
        // were added.
        if (name == "vis_observatory_sys")
            camera(c.x, c.y, 4000, 3000);
        else
            camera(c.x - 1000, c.y + 700, 1000, -700);
        // The marker has to be set again for each row, after the visual is opened, or values left
        // by the previous row could pass for fresh writes or hide a register that was not written.
        for (uint32_t r : {hw::reg::BG1HOFS, hw::reg::BG1VOFS, hw::reg::BG3HOFS, hw::reg::BG3VOFS})
            host.mem().reg16(r) = kUntouched;
        update(sys);
        // The cave writes its scroll in the update, so its registers are checked without a draw.
        // The other visuals in the table must leave BG3HOFS alone until the draw, which is checked
        // before the draw runs.
        const bool inUpdate = name == "vis_cave_sys";
        if (!inUpdate) {
            EXPECT_EQ(reg(hw::reg::BG3HOFS), kUntouched) << "written before the draw";
            draw(sys);
        }
        // Turns a row's kNotWritten into the marker, so one comparison covers both a written
        // register and one that must be left alone. The register's offset is printed on failure.
        const auto expect = [&](uint32_t r, uint32_t v) { EXPECT_EQ(reg(r), v == kNotWritten ? kUntouched : v) << r; };
        expect(hw::reg::BG1HOFS, c.bg1h);
        expect(hw::reg::BG1VOFS, c.bg1v);
        expect(hw::reg::BG3HOFS, c.bg3h);
        expect(hw::reg::BG3VOFS, c.bg3v);
    }
}

// The factory's far layer jumps 32 pixels right every 4 frames and comes
// back after 16 jumps.
TEST_F(ParallaxScroll, FactoryFarLayerJumpsWithTheWorldTimer) {
    engine::System* sys = open("vis_factory_sys");
    camera(300, 0);
    // With X at 300 the base is 300 / 3 = 100. Timer 4 adds one jump, 132; timer 60 is in the 15th
    // jump, 100 + 15 * 32 = 580; timer 64 is back at 100, and 68 is one jump on again. The pairs 3
    // and 4, 7, 60 and 63, 64 pin both ends of the steps.
    const struct {
        int64_t timer;
        uint16_t bg3h;
    } cases[] = {{0, 100}, {3, 100}, {4, 132}, {7, 132}, {60, 580}, {63, 580}, {64, 100}, {68, 132}};
    for (const auto& c : cases) {
        systems::world::state.globalTimer = c.timer;
        draw(sys);
        EXPECT_EQ(reg(hw::reg::BG3HOFS), c.bg3h) << "timer " << c.timer;
    }
}

// Between its limits the layer moves one pixel for 8 of the camera's, with the first step at Y
// 304: 500 gives 1 + 196 / 8 = 25, and 904 gives 1 + 600 / 8 = 76, the upper limit. The outer rows
// check that far positions on either side stay at 0 and 76.
TEST_F(ParallaxScroll, WarehouseFarLayerStaysWithinItsVerticalLimits) {
    engine::System* sys = open("vis_warehouse_sys");
    const struct {
        int32_t y;
        uint16_t v;
    } cases[] = {{-5000, 0}, {0, 0}, {303, 0}, {304, 1}, {500, 25}, {903, 75}, {904, 76}, {100000, 76}};
    for (const auto& c : cases) {
        camera(0, c.y);
        draw(sys);
        EXPECT_EQ(reg(hw::reg::BG3VOFS), c.v) << "Y " << c.y;
    }
}

// Its front layer's offset is clamped after a 16-bit sum, whatever Y is
// (huge values wrap the sum).
TEST_F(ParallaxScroll, WitchHutFrontLayerNeverLeavesItsRange) {
    engine::System* sys = open("vis_witchhut_sys");
    // The step of 997 is odd, so the sweep meets many different remainders of the division by 256.
    // At the far ends 332 * Y / 256 is about 259375 in size, well past 16 bits, so the sum wraps
    // there and the clamp has to work on the wrapped value.
    for (int32_t y = -200000; y <= 200000; y += 997) {
        camera(0, y);
        draw(sys);
        const uint16_t v = reg(hw::reg::BG1VOFS);
        ASSERT_GE(v, 998) << "Y " << y;
        ASSERT_LE(v, 1120) << "Y " << y;
    }
    // A position inside the range, so that a layer stuck at one of its limits can't pass: 332 *
    // 700 is 232400, which divided by 256 gives 907, and adding 180 gives 1087, between 998 and
    // 1120.
    camera(0, 700);  // 332 * 700 / 256 + 180 = 1087
    draw(sys);
    EXPECT_EQ(reg(hw::reg::BG1VOFS), 1087);
}

// The old lab writes BG1's scroll but never shows the layer.
TEST_F(ParallaxScroll, OldLabKeepsBackgroundOneOff) {
    // Set before the visual opens, so that the layer bits seen at the end result from the visual's
    // own work. The last check, 400 / 2 = 200, shows that BG1's scroll is still updated while its
    // display bit stays clear.
    drune::scenes::display = 0x1040;
    engine::System* sys = open("vis_factory_oldlab_sys");
    camera(400, 200);
    update(sys);
    draw(sys);
    EXPECT_EQ(drune::scenes::display & vis::kShowBg1, 0);
    EXPECT_EQ(drune::scenes::display & vis::kShowBg3, vis::kShowBg3);
    EXPECT_EQ(reg(hw::reg::BG1HOFS), 200);
}

// The observatory's near layer shows the opened dome when either of the
// outpost's bits 9 and 10 is set; the backdrop comes from that picture.
TEST_F(ParallaxScroll, ObservatoryNearPictureFollowsTheSave) {
    // The two middle rows set one bit each, so either must be enough alone. The last row sets the
    // other fourteen bits and must still give the closed picture, which shows that no other flag
    // takes part in the choice.
    const struct {
        uint16_t flags;
        uint16_t picture;
    } cases[] = {{0, bg::bgObservatoryNearBefore},
                 {1u << 10, bg::bgObservatoryNear},
                 {1u << 9, bg::bgObservatoryNear},
                 {0xFFFF & ~(3u << 9), bg::bgObservatoryNearBefore}};
    for (const auto& c : cases) {
        korri::modules::runAll();
        // The flags must be in place before the visual opens, because the palette is compared
        // straight after the opening, with no update or draw in between.
        savedata::sav.outpostFlags = c.flags;
        open("vis_observatory_sys");
        // Colour 0 of the buffer is the backdrop, checked apart from the picture's own bank. A
        // bank holds 16 colours, hence 16 * paletteBank as the start; the length counts colours of
        // two bytes, hence the 2 in the byte count.
        const auto& data = korri::backgrounds::staticBgData[c.picture];
        EXPECT_EQ(korri::kit::pal_manager::colorBuf[0], korriBgPalData[c.picture][0]) << c.flags;
        EXPECT_EQ(std::memcmp(korri::kit::pal_manager::colorBuf + 16 * data.paletteBank, korriBgPalData[c.picture],
                              2 * data.paletteLength),
                  0)
            << "flags " << c.flags;
    }
}

// The council fight adds its speed dust over everything and moves its walls
// with the camera.
TEST_F(ParallaxScroll, CouncilFightBlendsItsDustAndMovesItsWalls) {
    engine::System* sys = open("vis_councilfight_sys");
    EXPECT_EQ(drune::scenes::display, 0x1E40);
    // The walls move at the camera's full rate: -301 is 0xFED3 and -77 is 0xFFB3 in 16 bits. BG2
    // is the layer checked for them.
    camera(-301, -77);
    draw(sys);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0x3C42);
    EXPECT_EQ(reg(hw::reg::BLDALPHA), 0x1010);
    EXPECT_EQ(reg(hw::reg::BG2HOFS), 0xFED3);
    EXPECT_EQ(reg(hw::reg::BG2VOFS), 0xFFB3);
}

// ---------------------------------------------------------------- bands

struct TableRun {
    // Half-open, so the end of one run is the start of the next and the last one ends at 180.
    int from, to;  // entries from .. to - 1
    uint16_t value;
};

// The state a frame starts from. The visuals with a lastY add the change of Y since then to moveY
// and clamp the sum: the junkyard with lastY 160, Y 100 and moveY -90 reaches -150 and is held at
// -96. Where there is a moveYClose it follows the same change with a tighter limit, such as 54
// beside 81 in Wytchberg.
struct Before {
    int32_t x, y, wrapX, wrapY;  // camera offset and wrap
    int32_t lastY;
    int64_t moveY, moveYClose;
    uint32_t autoscroll;
};

struct DrawnRegister {
    uint32_t reg;
    uint16_t value;
};

// The table, autoscroll and move values are compared after the frame's fill and before the
// request; vofs after the request; the drawn registers last, after the draw. Visuals that keep no
// move values leave those fields at 0, which is also what running() reports for them.
struct BandCase {
    const char* visual;
    Before before;
    std::vector<TableRun> table;
    uint16_t vofs;  // the request's vertical offset
    uint32_t autoscroll;
    int64_t moveY = 0, moveYClose = 0;
    std::vector<DrawnRegister> drawn = {};
};

// Sets a band visual's running values.
void setRunning(const std::string& name, const Before& b) {
    shared::autoscroll = b.autoscroll;
    // This assignment replaces the whole state, with a null first member, while the lines for the
    // other visuals change single fields and keep the rest. A new band visual with running values
    // needs a line both here and in running(); without them its row would start from whatever the
    // opening left and be compared with zeros.
    if (name == "vis_wytchberg_sys") vis::vis_wytchberg::state = {nullptr, b.lastY, b.moveY, b.moveYClose};
    if (name == "vis_junkyard_sys") vis::vis_junkyard::state.lastY = b.lastY, vis::vis_junkyard::state.moveY = b.moveY;
    if (name == "vis_totummy_outside_sys")
        vis::vis_totummy_outside::state.lastY = b.lastY, vis::vis_totummy_outside::state.moveY = b.moveY;
    if (name == "vis_resonarion_sys") {
        vis::vis_resonarion::state.lastY = b.lastY;
        vis::vis_resonarion::state.moveY = b.moveY;
        vis::vis_resonarion::state.moveYClose = b.moveYClose;
    }
}

// Gives moveY and moveYClose as one pair for a single comparison. The second is 0 for visuals with
// just one running value, and both are 0 for those with none.
std::pair<int64_t, int64_t> running(const std::string& name) {
    if (name == "vis_wytchberg_sys") return {vis::vis_wytchberg::state.moveY, vis::vis_wytchberg::state.moveYClose};
    if (name == "vis_junkyard_sys") return {vis::vis_junkyard::state.moveY, 0};
    if (name == "vis_totummy_outside_sys") return {vis::vis_totummy_outside::state.moveY, 0};
    if (name == "vis_resonarion_sys") return {vis::vis_resonarion::state.moveY, vis::vis_resonarion::state.moveYClose};
    return {0, 0};
}

// The outpost's edges follow its vertical offset. At Y 300 that offset is (300 - 272) / 2 = 14, so
// 56 and 143 become 42 and 129. At Y 424 it is 76: the first edge would be negative, so its band
// vanishes, and the second is 67. The first row's Y wrap of 5000 leaves the bands as for Y 200. In
// the third row autoscroll, at 4294967280, gains 20 and wraps to 4.
const BandCase kBands[] = {
    // Outpost: at Y <= 272 the bands end at 56 and 143; from Y 424 at 0 and 67.
    {"vis_outpost_sys", {301, 200, -1000, 5000, 0, 0, 0, 1000u},
     {{0, 56, 0xFFC9}, {56, 143, 0xFF55}, {143, 180, 0xFEA2}}, 0x0000, 1020u},
    {"vis_outpost_sys", {-301, 424, 100, 0, 0, 0, 0, 1000u}, {{0, 67, 0xFFD1}, {67, 180, 0xFF9B}}, 0x004C, 1020u},
    {"vis_outpost_sys", {5000, 300, 0, 0, 0, 0, 0, 4294967280u},
     {{0, 42, 0x0186}, {42, 129, 0x04E2}, {129, 180, 0x09C4}}, 0x000E, 4u},
    // Wytchberg with moveY 81: the still band is empty, the others end at 12 and 119.
    {"vis_wytchberg_sys", {301, 450, 0, 0, 450, 81, 54, 500u},
     {{0, 12, 0x0025}, {12, 119, 0x0032}, {119, 180, 0x0064}}, 0x0036, 564u, 81, 54,
     {{hw::reg::BG3HOFS, 152}, {hw::reg::BG3VOFS, 64}}},
    {"vis_wytchberg_sys", {-301, 200, 0, 250, 500, 0, 0, 500u},
     {{0, 20, 0x0060}, {20, 55, 0xFFDB}, {55, 162, 0xFFCE}, {162, 180, 0xFF9C}}, 0x000B, 564u, -50, -50,
     {{hw::reg::BG3HOFS, 65388}, {hw::reg::BG3VOFS, 12}}},
    {"vis_wytchberg_sys", {1234, 900, 0, 0, 0, -81, -54, 500u},
     {{0, 12, 0x009A}, {12, 119, 0x00CD}, {119, 180, 0x019B}}, 0x0036, 564u, 81, 54,
     {{hw::reg::BG3HOFS, 619}, {hw::reg::BG3VOFS, 64}}},
    // Junkyard: its drift runs backwards (10 - 25 wraps below zero).
    {"vis_junkyard_sys", {301, 300, 0, 0, 0, 0, 0, 1000u},
     {{0, 13, 0x0000}, {13, 31, 0x0016}, {31, 63, 0x0043}, {63, 180, 0x0087}}, 0x0040, 975u, 96, 0,
     {{hw::reg::BG1HOFS, 89}, {hw::reg::BG1VOFS, 64}}},
    {"vis_junkyard_sys", {-301, 100, 0, 0, 160, -90, 0, 10u},
     {{0, 77, 0x0000}, {77, 95, 0xFFED}, {95, 127, 0xFFBC}, {127, 180, 0xFF78}}, 0x0000, 4294967281u, -96, 0,
     {{hw::reg::BG1HOFS, 65446}, {hw::reg::BG1VOFS, 0}}},
    {"vis_lunar_sys", {301, 300, 1000, 0, 0, 0, 0, 1000u},
     {{0, 27, 0x0080}, {27, 47, 0x00A6}, {47, 63, 0x0051}, {63, 95, 0x00A2}, {95, 110, 0x00F3}, {110, 180, 0x0145}},
     0x0000, 1020u},
    {"vis_lunar_sys", {-301, 300, 0, 0, 0, 0, 0, 0u},
     {{0, 27, 0x0080}, {27, 47, 0xFFDA}, {47, 63, 0xFFED}, {63, 95, 0xFFDA}, {95, 110, 0xFFC7}, {110, 180, 0xFFB4}},
     0x0000, 20u},
    {"vis_totummy_outside_sys", {301, 300, 0, 0, 0, 0, 0, 1000u}, {{0, 33, 0x0025}, {33, 60, 0x004F}, {60, 180, 0x009E}},
     0x0050, 1020u, 120},
    {"vis_totummy_outside_sys", {-301, 300, 0, 0, 330, -100, 0, 1000u},
     {{0, 55, 0xFFB8}, {55, 113, 0xFFDA}, {113, 140, 0xFFB8}, {140, 180, 0xFF71}}, 0x0000, 1020u, -120},
    {"vis_zandunia_sys", {301, 300, 1000, 0, 0, 0, 0, 1000u},
     {{0, 30, 0x0055}, {30, 95, 0x00A6}, {95, 119, 0x0051}, {119, 127, 0x00A2}, {127, 180, 0x0145}}, 0x0028, 1020u},
    {"vis_zandunia_sys", {-301, 300, 0, 0, 0, 0, 0, 0u},
     {{0, 30, 0xFFED}, {30, 95, 0xFFDA}, {95, 119, 0xFFED}, {119, 127, 0xFFDA}, {127, 180, 0xFFB4}}, 0x0028, 20u},
    {"vis_resonarion_sys", {301, 300, 0, 0, 0, 0, 0, 1000u}, {{0, 5, 0x0034}, {5, 50, 0x0040}, {50, 180, 0x004B}},
     0x003A, 1064u, 87, 58, {{hw::reg::BG1HOFS, 150}, {hw::reg::BG1VOFS, 58}}},
    // The far band's slow drift takes autoscroll * 128 as a signed number.
    {"vis_resonarion_sys", {-301, 100, 0, 0, 170, 10, 10, 50331648u},
     {{0, 54, 0x7FCE}, {54, 99, 0xFFC4}, {99, 180, 0xFFB5}}, 0x0009, 50331712u, -60, -58,
     {{hw::reg::BG1HOFS, 65386}, {hw::reg::BG1VOFS, 0}}},
};

// What a request is expected to do for one visual: which horizontal register receives the table,
// which vertical one gets the offset, and whether the request flips hofsTableIndex.
struct RequestRule {
    const char* visual;
    uint32_t target, vofsRegister;
    bool toggles;
};
// Shared by the band and wave tests through ruleOf(). The channel test walks this list directly,
// so a visual without a row in kBands or kWaves, such as the laser drill's, still has its request
// checked.
constexpr RequestRule kRequests[] = {
    {"vis_outpost_sys", hw::reg::BG3HOFS, hw::reg::BG3VOFS, true},
    {"vis_wytchberg_sys", hw::reg::BG1HOFS, hw::reg::BG1VOFS, true},
    {"vis_junkyard_sys", hw::reg::BG3HOFS, hw::reg::BG3VOFS, true},
    {"vis_junkyard_laserdrill_sys", hw::reg::BG3HOFS, hw::reg::BG3VOFS, false},
    {"vis_lunar_sys", hw::reg::BG3HOFS, hw::reg::BG3VOFS, false},
    {"vis_totummy_outside_sys", hw::reg::BG3HOFS, hw::reg::BG3VOFS, false},
    {"vis_zandunia_sys", hw::reg::BG1HOFS, hw::reg::BG1VOFS, false},
    {"vis_resonarion_sys", hw::reg::BG3HOFS, hw::reg::BG3VOFS, true},
    {"vis_bollynest_sys", hw::reg::BG3HOFS, hw::reg::BG3VOFS, false},
    {"vis_wurmguts_sys", hw::reg::BG3HOFS, hw::reg::BG3VOFS, false},
    {"vis_zootel_aquarium_sys", hw::reg::BG1HOFS, hw::reg::BG1VOFS, false},
};

const RequestRule& ruleOf(const std::string& name) {
    for (const RequestRule& r : kRequests)
        if (name == r.visual) return r;
    // A visual without a rule ends the test with its name in the message, so callers can use the
    // returned reference without checking it.
    throw std::runtime_error("no request rule for " + name);
}

using BandTables = VisualTest;

// One frame: the update (or, for the temple outside, the draw) fills the
// table; the request sends that very table, entry 0 at once into the target,
// with the vertical offset; every entry is written, however the edges clamp.
TEST_F(BandTables, EachFrameFillsTheWholeTableAndTheRequestSendsIt) {
    for (const BandCase& c : kBands) {
        const std::string name = c.visual;
        SCOPED_TRACE(name + " at " + std::to_string(c.before.x) + "," + std::to_string(c.before.y));
        korri::modules::runAll();
        engine::System* sys = open(name);
        ASSERT_NE(sys, nullptr);
        setRunning(name, c.before);
        camera(c.before.x, c.before.y, c.before.wrapX, c.before.wrapY);
        // The address is kept now because a toggling visual's request changes which table is
        // current. The filler is a value that none of the expected runs uses, so an entry the
        // visual skipped appears as an extra run and fails the count.
        uint16_t* filled = const_cast<uint16_t*>(vis::currentTable());
        std::fill_n(filled, 180, 0xDEAD);
        // The temple outside gets its draw here and no second one further down, since each draw
        // adds to its drift and follows the camera again.
        if (name == "vis_totummy_outside_sys")
            draw(sys);
        else
            update(sys);
        std::vector<TableRun> got;
        // Squeezes the 180 entries into runs of equal values. The loop goes on to 180 to close the
        // last run, and tests for 180 first so that no entry past the end is read. Neighbouring
        // bands with equal values come out as one run, so the expected rows must list them merged.
        for (int i = 0, start = 0; i <= 180; ++i)
            if (i == 180 || filled[i] != filled[start]) got.push_back({start, i, filled[start]}), start = i;
        // Stops here on a different number of runs, because the loop below uses the same index in
        // both lists.
        ASSERT_EQ(got.size(), c.table.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].from, c.table[k].from) << "run " << k;
            EXPECT_EQ(got[k].to, c.table[k].to) << "run " << k;
            EXPECT_EQ(got[k].value, c.table[k].value) << "run " << k;
        }
        EXPECT_EQ(shared::autoscroll, c.autoscroll);
        EXPECT_EQ(running(name), std::make_pair(c.moveY, c.moveYClose));
        const RequestRule& rule = ruleOf(name);
        // Read before the request, which flips it between 0 and 1 for the toggling visuals and
        // must leave it as it was for the rest.
        const uint16_t index = shared::hofsTableIndex;
        request();
        // Compares addresses, not contents: a request that flipped the index before choosing its
        // source would send the other table and fail here.
        EXPECT_EQ(sentTable(), filled);
        EXPECT_EQ(reg(rule.target), filled[0]);
        EXPECT_EQ(reg(rule.vofsRegister), c.vofs);
        EXPECT_EQ(shared::hofsTableIndex, rule.toggles ? index ^ 1 : index);
        if (name != "vis_totummy_outside_sys") draw(sys);
        for (const DrawnRegister& d : c.drawn) EXPECT_EQ(reg(d.reg), d.value) << "register " << d.reg;
    }
}

// The request's channel: one 16-bit entry a line from the table into the
// target register, repeated at every horizontal blank; the host is asked to start it.
TEST_F(BandTables, RequestProgramsTheHorizontalBlankChannel) {
    for (const RequestRule& rule : kRequests) {
        SCOPED_TRACE(rule.visual);
        korri::modules::runAll();
        engine::System* sys = open(rule.visual);
        camera(40, 30);
        update(sys);
        // Taken before the request for the same reason as in the frame test: afterwards
        // currentTable() may name the other table. The address alone matters, so it is no obstacle
        // that the temple outside fills nothing in its update.
        const uint16_t* table = vis::currentTable();
        const int startsBefore = host.startDmaCalls;
        request();
        const hw::DmaChannel& ch = host.mem().dma(3);
        EXPECT_EQ(ch.source, reinterpret_cast<uint64_t>(table));
        EXPECT_EQ(ch.destination, reinterpret_cast<uint64_t>(&host.mem().reg16(rule.target)));
        EXPECT_EQ(ch.count, 1);
        // By the hardware's layout for this register the bits mean: enabled, started at the
        // horizontal blank, repeating, 16-bit units, the source advancing and the destination
        // fixed. The fixed destination keeps successive entries going to the same scroll register.
        EXPECT_EQ(ch.control, 0xA240);
        EXPECT_EQ(host.startDmaCalls, startsBefore + 1);
    }
}

// Visuals that toggle fill the other table on the next update, so the table
// being sent is never the one being filled.
TEST_F(BandTables, TogglingVisualsAlternateTheirTables) {
    engine::System* sys = open("vis_outpost_sys");
    camera(100, 0);
    update(sys);
    request();
    const uint16_t* first = sentTable();
    camera(900, 0);
    update(sys);
    EXPECT_NE(vis::currentTable(), first);
    EXPECT_EQ(first[150], 50) << "the sent table keeps last frame's values";
    request();
    EXPECT_NE(sentTable(), first);
    EXPECT_EQ(sentTable()[150], 450);
}

// The temple outside fills its table in its draw: on frames that are not
// redrawn its bands and moveY stand still.
TEST_F(BandTables, TempleOutsideStandsStillOnFramesNotRedrawn) {
    engine::System* sys = open("vis_totummy_outside_sys");
    camera(300, 30);
    draw(sys);
    // A copy, not a pointer: this visual does not toggle, so the later draw writes into the same
    // table.
    std::vector<uint16_t> before(vis::currentTable(), vis::currentTable() + 180);
    const int64_t moveY = vis::vis_totummy_outside::state.moveY;
    const uint32_t drift = shared::autoscroll;
    camera(500, 60);
    // Several updates in a row, with the camera already moved, must change nothing. The one draw
    // that follows then takes in the whole move, 60 - 30 = 30, but a single drift step of 20, so
    // drift counts draws and not updates.
    for (int i = 0; i < 5; ++i) update(sys);
    EXPECT_EQ(std::vector<uint16_t>(vis::currentTable(), vis::currentTable() + 180), before);
    EXPECT_EQ(vis::vis_totummy_outside::state.moveY, moveY);
    EXPECT_EQ(shared::autoscroll, drift);
    draw(sys);
    EXPECT_EQ(vis::vis_totummy_outside::state.moveY, moveY + 30);
    EXPECT_EQ(shared::autoscroll, drift + 20);
}

// Wytchberg and Zandunia add their banded layer by the scripts' blend amount:
// invisible at 0, fully added from 256.
TEST_F(BandTables, BlendedLayersFollowTheScriptsAmount) {
    // The low part is the amount divided by 16 and held between 0 and 16, while the 0x10 above it
    // stays put. So 15 still gives 0, 16 gives 1, 255 gives 15, and from 256 on it stays at 16.
    const struct {
        int32_t alpha;
        uint16_t bldalpha;
    } cases[] = {{-40, 0x1000}, {0, 0x1000}, {15, 0x1000}, {16, 0x1001}, {128, 0x1008},
                 {255, 0x100F}, {256, 0x1010}, {100000, 0x1010}};
    for (const char* name : {"vis_wytchberg_sys", "vis_zandunia_sys"}) {
        korri::modules::runAll();
        engine::System* sys = open(name);
        for (const auto& c : cases) {
            shared::additiveAlpha = c.alpha;
            draw(sys);
            EXPECT_EQ(reg(hw::reg::BLDCNT), 0x2842) << name;
            EXPECT_EQ(reg(hw::reg::BLDALPHA), c.bldalpha) << name << " alpha " << c.alpha;
        }
    }
}

// ---------------------------------------------------------------- waves

struct WaveCase {
    // The vertical offset is half of camY: 81 / 2 = 40 (0x0028) and 923 / 2 = 461 (0x01CD). camY
    // includes the wrap, as in 1000 - 77 = 923, but need not equal the camera's Y: the bollynest's
    // first row stores 81 for 77.
    const char* visual;
    int32_t x, y, wrapY;
    uint32_t autoscroll, t;
    uint16_t lines[5];  // entries 0, 1, 45, 90, 179
    uint16_t vofs;
    uint32_t tAfter;
    int64_t camY;
    std::vector<DrawnRegister> drawn = {};
};

// The lines swing around half of X: for the worm guts at 301 that is 150, and the samples run from
// 147 to 152. The phase t grows by a fixed step a frame, 1024, 768 and 256 for the three visuals
// in order. The second row of each starts t and autoscroll with the top bit set, where signed and
// unsigned arithmetic can part.
const WaveCase kWaves[] = {
    {"vis_bollynest_sys", 301, 77, 0, 1000u, 5000u, {0x009A, 0x0099, 0x008E, 0x009A, 0x008E}, 0x0028, 6024u, 81,
     {{hw::reg::BG1HOFS, 0x0096}, {hw::reg::BG1VOFS, 0x002B}, {hw::reg::BLDCNT, 0x2842}, {hw::reg::BLDALPHA, 0x1010}}},
    {"vis_bollynest_sys", -301, -77, 1000, 4294967040u, 4294963200u, {0xFF67, 0xFF66, 0xFF65, 0xFF71, 0xFF68}, 0x01CD,
     4294964224u, 923, {{hw::reg::BG1HOFS, 0xFF6A}, {hw::reg::BG1VOFS, 0x01CD}}},
    {"vis_wurmguts_sys", 301, 77, 0, 1000u, 5000u, {0x0098, 0x0098, 0x0093, 0x0098, 0x0098}, 0x0026, 5768u, 77},
    {"vis_wurmguts_sys", -301, -77, 1000, 4294967040u, 4294963200u, {0xFF67, 0xFF67, 0xFF6C, 0xFF67, 0xFF67}, 0x01CD,
     4294963968u, 923},
    {"vis_zootel_aquarium_sys", 301, 77, 0, 1000u, 5000u, {0x0098, 0x0097, 0x0093, 0x0097, 0x0093}, 0x0026, 5256u, 77,
     {{hw::reg::BG3HOFS, 0x0178}, {hw::reg::BG3VOFS, 0x0060}, {hw::reg::BLDCNT, 0x3248}, {hw::reg::BLDALPHA, 0x1001}}},
    {"vis_zootel_aquarium_sys", -301, -77, 1000, 4294967040u, 4294963200u, {0xFF69, 0xFF68, 0xFF68, 0xFF6D, 0xFF68},
     0x01CD, 4294963456u, 923, {{hw::reg::BG3HOFS, 0xFE87}, {hw::reg::BG3VOFS, 0x0481}}},
};

// Must run after the visual is opened and before its update, which advances t. A name not listed
// here is silently ignored.
void setWave(const std::string& name, uint32_t t) {
    if (name == "vis_bollynest_sys") vis::vis_bollynest::state.t = t;
    if (name == "vis_wurmguts_sys") vis::vis_wurmguts::state.t = t;
    if (name == "vis_zootel_aquarium_sys") vis::vis_zootel_aquarium::state.t = t;
}

std::pair<uint32_t, int64_t> waveState(const std::string& name) {
    if (name == "vis_bollynest_sys") return {vis::vis_bollynest::state.t, vis::vis_bollynest::state.camY};
    if (name == "vis_wurmguts_sys") return {vis::vis_wurmguts::state.t, vis::vis_wurmguts::state.camY};
    // Any name but the first two falls through to the aquarium, so another wave visual needs its
    // own line here as well as in setWave().
    return {vis::vis_zootel_aquarium::state.t, vis::vis_zootel_aquarium::state.camY};
}

using WaveTables = VisualTest;

TEST_F(WaveTables, EachLineIsShiftedByTheSineOfItsPhase) {
    for (const WaveCase& c : kWaves) {
        const std::string name = c.visual;
        SCOPED_TRACE(name + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        korri::modules::runAll();
        engine::System* sys = open(name);
        shared::autoscroll = c.autoscroll;
        setWave(name, c.t);
        camera(c.x, c.y, 0, c.wrapY);
        update(sys);
        const uint16_t* table = vis::currentTable();
        // The order must match that of WaveCase::lines. Neighbours 0 and 1 show the step from line
        // to line, and 179 is the last entry of the table.
        const int lines[5] = {0, 1, 45, 90, 179};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(table[lines[k]], c.lines[k]) << "line " << lines[k];
        EXPECT_EQ(waveState(name), std::make_pair(c.tAfter, c.camY));
        request();
        EXPECT_EQ(reg(ruleOf(name).vofsRegister), c.vofs);
        draw(sys);
        for (const DrawnRegister& d : c.drawn) EXPECT_EQ(reg(d.reg), d.value) << "register " << d.reg;
    }
}

// The aquarium tints the level's colour 1 with the glass picture's colour 0.
TEST_F(WaveTables, AquariumGivesTheLevelTheGlassTint) {
    // A value put in before the opening, so that the tint found afterwards must come from it. The
    // two checks also keep the sources apart: colour 1 comes from the glass picture, colour 0 from
    // the aquarium's own.
    korri::kit::pal_manager::colorBuf[1] = 0x1234;
    open("vis_zootel_aquarium_sys");
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[1], korriBgPalData[bg::bgZootelGlass][0]);
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[0], korriBgPalData[bg::bgZootelAquarium][0]);
}

}  // namespace
