// The laser drill's shaft: the far layer at half the camera's speed with no
// shimmer while nothing fires, a shimmer of at most a pixel and the glow's
// colours at full strength, the glow clamped, and the layer set up again
// after a subscene.
#include <gtest/gtest.h>

#include <algorithm>

#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/pal_manager.h"
#include "drune/scenes.h"
#include "korri/modules.h"
#include "korri/video.h"
#include "systems/visuals/framework.h"
#include "systems/visuals/vis_junkyard_laserdrill.h"
#include "visual_fixture.h"

namespace vistest {
namespace {

namespace bg = korri::backgrounds;
namespace gfx = korri::graphics;
namespace vis = systems::visuals;
namespace ld = systems::visuals::vis_junkyard_laserdrill;

using LaserDrillShaft = VisualTest;

constexpr const char* kName = "vis_junkyard_laserdrill_sys";

// The glow's colours lie in runs of 16 and k picks one: the tests expect run 1 in palette bank 1
// at rest, and at full strength run 2 there and run 0 in bank 8.
const uint16_t* glowRun(int k) { return vis::spriteColours(gfx::gfxLaserDrillGlow) + 16 * k; }

TEST_F(LaserDrillShaft, AtRestTheLayerScrollsAtHalfTheCameraWithoutShimmer) {
    engine::System* sys = open(kName);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(drune::scenes::display & vis::kShowBg3, vis::kShowBg3);
    EXPECT_EQ(reg(hw::reg::BG3CNT), 0x5C07);
    EXPECT_EQ(shared::vblank, &ld::hdmaRequest);
    // The first and third values add up before halving, and odd results lose their half: (100 +
    // 20) / 2 + 71 = 131 across, and 901 / 2 = 450 down.
    camera(100, 901, 20, 0);
    for (int i = 0; i < 3; ++i) update(sys);
    const uint16_t* t = vis::currentTable();
    // All 180 screen lines must hold the same offset. A single line that differs would already be
    // a shimmer.
    EXPECT_TRUE(std::all_of(t, t + 180, [](uint16_t v) { return v == (100 + 20) / 2 + 71; }));
    EXPECT_EQ(ld::state.camY, 450);
    // The table and camY are only prepared by the updates; the requested hook has to carry them to
    // the registers, so the scroll values are read after this call.
    request();
    EXPECT_EQ(reg(hw::reg::BG3VOFS), 450);
    EXPECT_EQ(reg(hw::reg::BG3HOFS), 131);
    const uint16_t* colours = korri::kit::pal_manager::colorBuf;
    EXPECT_TRUE(std::equal(colours + 128, colours + 144, korriBgPalData[bg::bgLaserDrillFar]));
    EXPECT_TRUE(std::equal(colours + 16, colours + 32, glowRun(1)));
}

TEST_F(LaserDrillShaft, TheGlowIsClampedAndAtFullStrengthShimmersAPixelInTheGlowsColours) {
    struct Case {
        int32_t written, kept;
    };
    // One value below the range, one above it and the upper limit itself: -500 must come back as
    // 0, 20000 as kFullGlow, and kFullGlow must stay as it is.
    for (const Case c : {Case{-500, 0}, Case{20000, ld::kFullGlow}, Case{ld::kFullGlow, ld::kFullGlow}}) {
        SCOPED_TRACE(c.written);
        korri::modules::runAll();
        engine::System* sys = open(kName);
        camera(0, 0);
        ld::state.laserDrillBGPalBlend = c.written;
        update(sys);
        EXPECT_EQ(ld::state.laserDrillBGPalBlend, c.kept);
        const uint16_t* t = vis::currentTable();
        const auto [lo, hi] = std::minmax_element(t, t + 180);
        // With the camera at 0 the resting offset is 0 / 2 + 71 = 71, so with no glow both
        // extremes are exactly that.
        if (c.kept == 0) {
            EXPECT_EQ(*lo, 71);
            EXPECT_EQ(*hi, 71);
            continue;
        }
        EXPECT_GE(*lo, 70);  // a pixel either way at most
        EXPECT_LE(*hi, 72);
        // The two bounds above would also pass on a flat table, so this line demands that some
        // shimmer is really there.
        EXPECT_LT(*lo, *hi);
        const uint16_t* colours = korri::kit::pal_manager::colorBuf;
        EXPECT_TRUE(std::equal(colours + 128, colours + 144, glowRun(0)));
        EXPECT_TRUE(std::equal(colours + 16, colours + 32, glowRun(2)));
    }
}

TEST_F(LaserDrillShaft, AfterASubsceneTheLayerAndItsHookAreSetUpAgainAndTheGlowRestarts) {
    engine::System* sys = open(kName);
    ld::state.laserDrillBGPalBlend = ld::kFullGlow;
    sys->procs->suspend(sys);
    EXPECT_EQ(shared::vblank, nullptr);
    // Both are wiped while the visual is suspended, so the values found after resume can only have
    // been written by resume itself.
    korri::reg16(hw::reg::BG3CNT) = 0;
    drune::scenes::display = 0;
    sys->procs->resume(sys);
    EXPECT_EQ(reg(hw::reg::BG3CNT), 0x5C07);
    EXPECT_EQ(drune::scenes::display & vis::kShowBg3, vis::kShowBg3);
    EXPECT_EQ(shared::vblank, &ld::hdmaRequest);
    // The strength set before the suspend must not survive: the glow starts again from nothing,
    // while the layer and the hook come back as they were.
    EXPECT_EQ(ld::state.laserDrillBGPalBlend, 0);
    EXPECT_EQ(std::string(sys->procs->getName()), kName);
    // Close must give up the shared hook and clear the visual's own pointer, so that neither
    // refers to a closed system.
    sys->procs->close(sys);
    EXPECT_EQ(shared::vblank, nullptr);
    EXPECT_EQ(ld::state.vis_junkyard_laserdrill_sys, nullptr);
}

}  // namespace
}  // namespace vistest
