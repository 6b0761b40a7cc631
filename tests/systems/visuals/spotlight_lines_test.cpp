// The spotlight cones through the runner's own frame emulation: the
// vertical blank places line 0's edges, the runner raises the game's
// horizontal-blank interrupt after every drawn line and the visual's handler
// moves the window for the next. The dark layer is made one opaque colour
// over a backdrop of another, so the pixels of a line that are not dark are
// the window's span on that line.
#include <gtest/gtest.h>

#include <vector>

#include "drune/scenes.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "renderer/colour.h"
#include "systems/visuals/vis_echelonupper.h"
#include "systems/visuals/vis_mall.h"
#include "velmo/video/video.h"
#include "visual_fixture.h"
#include "wendle/main.h"

namespace {

using vistest::VisualTest;
namespace engine = drune::systems;
namespace vis = systems::visuals;
namespace upper = systems::visuals::vis_echelonupper;
namespace mall = systems::visuals::vis_mall;
using korri::kit::pal_manager::colorBuf;

constexpr uint16_t kBackdrop = 0x7FFF;  // white where the light falls

struct Span {
    int from, to;  // first lit column and one past the last; from == to: none
    bool operator==(const Span&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Span& s) { return os << "[" << s.from << ", " << s.to << ")"; }

class SpotlightLines : public VisualTest {
protected:
    std::vector<uint32_t> pixels = std::vector<uint32_t>(320 * 180);

    void SetUp() override {
        VisualTest::SetUp();
        velmo::video::setLcdSize(320, 180);
        velmo::video::gbaInit(host.mem());
        velmo::video::vidStart(host.mem(), 320 * 4, pixels.data());
    }

    // The dark layer's colours become one dark colour, the backdrop white;
    // only the dark layer and the windows are shown.
    void plainColours(int darkBank, uint16_t shownLayers) {
        for (int i = 1; i < 16; ++i) colorBuf[16 * darkBank + i] = 0x0421;
        colorBuf[0] = kBackdrop;
        drune::scenes::display = static_cast<uint16_t>((drune::scenes::display & 0x6000) | shownLayers);
    }

    // One game frame: systems update and draw, then the runner's frame with
    // the game's vertical-blank handler and the interrupt table's dispatch.
    void frame() {
        engine::updateSystems();
        drune::scenes::canRedrawScene = true;
        velmo::video::vidDraw(host.mem(), [](int32_t irq) {
            if (irq == 0)
                wendle::onVBlank();
            else
                korri::irq::dispatch(irq);
        });
    }

    // The white span of a line (the dark blended at full strength is not white).
    Span litSpan(int y) const {
        const uint32_t white = ruvo::convertColour(kBackdrop) & 0x00FFFFFF;
        int from = -1, to = -1;
        for (int x = 0; x < 320; ++x) {
            if ((pixels[size_t(y) * 320 + x] & 0x00FFFFFF) != white) continue;
            if (from < 0) from = x;
            EXPECT_TRUE(to < 0 || to == x) << "line " << y << ": one span only";
            to = x + 1;
        }
        return from < 0 ? Span{0, 0} : Span{from, to};
    }
    int darkPixels(int y) const {
        const uint32_t white = ruvo::convertColour(kBackdrop) & 0x00FFFFFF;
        int n = 0;
        for (int x = 0; x < 320; ++x) n += (pixels[size_t(y) * 320 + x] & 0x00FFFFFF) != white;
        return n;
    }
};

// The cone of the upper city's first window: line 0 from the vertical blank,
// line y (1..179) from the handler after line y - 1, so from the row above.
Span upperCone(int32_t axis, int32_t cameraY, int line, int32_t scale) {
    const int64_t w = cameraY + (line == 0 ? 0 : line - 1);
    if (w < 432 || w > 864) return {0, 0};
    const int64_t hw = ((216 * (w - 432) + 32768) * scale) >> 24;
    const auto clip = [](int64_t v) { return static_cast<int>(v < 0 ? 0 : v > 320 ? 320 : v); };
    return {clip(axis - hw), clip(axis + hw)};
}

TEST_F(SpotlightLines, UpperCityConeWidensDownTheScreenAndEndsOutsideItsRows) {
    open("vis_echelonupper_sys");
    upper::vis_setToDarkness();
    upper::setupRudodirSpotlight();
    upper::state.darknessAlpha = upper::state.darknessAlphaTarget = 256;
    upper::state.spotLightScale = upper::state.spotLightScaleTarget = 4096;
    struct Case {
        int32_t cameraX, cameraY;
    };
    for (const Case c : {Case{880, 400}, Case{900, 700}, Case{1000, 560}}) {
        camera(c.cameraX, c.cameraY);
        frame();
        plainColours(9, vis::kShowBg3);
        frame();
        for (int y = 0; y < 180; ++y)
            ASSERT_EQ(litSpan(y), upperCone(1040 - c.cameraX, c.cameraY, y, 4096))
                << "line " << y << " with the camera at " << c.cameraX << ", " << c.cameraY;
    }
}

TEST_F(SpotlightLines, ScaleZeroLeavesTheScreenDarkAndAlphaZeroClear) {
    open("vis_echelonupper_sys");
    upper::vis_setToDarkness();
    upper::setupCherubSpotlights();
    upper::state.darknessAlpha = upper::state.darknessAlphaTarget = 256;
    camera(900, 500);
    frame();
    plainColours(9, vis::kShowBg3);
    frame();
    for (int y = 0; y < 180; ++y) ASSERT_EQ(darkPixels(y), 320) << "line " << y << ": an empty window";
    // Alpha 0: the dark layer adds nothing, even with the cones closed.
    upper::state.darknessAlpha = upper::state.darknessAlphaTarget = 0;
    frame();
    for (int y = 0; y < 180; ++y) ASSERT_EQ(darkPixels(y), 0) << "line " << y;
}

TEST_F(SpotlightLines, MallConeInItsRowsAndFixedInTheWorld) {
    open("vis_mall_sys");
    mall::vis_mall_activateSpotlight();
    mall::state.spotLightX = 1200;
    mall::state.darknessAlpha = mall::state.darknessAlphaTarget = 256;
    mall::state.spotLightScale = mall::state.spotLightScaleTarget = 4096;
    for (const int32_t cameraX : {1040, 1100, 1150}) {
        camera(cameraX, 1700);
        frame();
        plainColours(9, vis::kShowBg1);
        frame();
        for (int y = 0; y < 180; ++y) {
            const int64_t w = 1700 + (y == 0 ? 0 : y - 1);
            Span want{0, 0};
            if (w >= 1760 && w <= 1920 && y <= 180) {
                const int64_t hw = ((600 * (w - 1760) + 32768) * 4096) >> 24;
                want = {int(1200 - cameraX - hw), int(1200 - cameraX + hw)};
            }
            ASSERT_EQ(litSpan(y), want) << "line " << y << " camera " << cameraX;
        }
    }
}

}  // namespace
