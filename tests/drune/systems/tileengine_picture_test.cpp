// The tile engine's background drawn by the runner's own scanline renderer
// while the camera wanders over the synthetic level: every frame's picture
// must equal the level's map region rendered directly, pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "engine_fixture.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "renderer/colour.h"
#include "synthetic_level.h"
#include "velmo/video/video.h"

namespace {

namespace te = drune::systems::tileengine;
namespace cam = drune::systems::camera;
using camtest::kMapSize;
using camtest::kStartTid;

class TileEnginePicture : public camtest::EngineTest {
protected:
    camtest::Level level;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(320 * 180);

    void SetUp() override {
        EngineTest::SetUp();
        // The LCD size belongs to the process, not to the fixture, so it is set once; the flag
        // outlives each test.
        static bool sized = false;
        if (!sized) velmo::video::setLcdSize(320, 180);
        sized = true;
        velmo::video::gbaInit(host.mem());
        velmo::video::vidStart(host.mem(), 320 * 4, pixels.data());
        openTileEngineSys(kMapSize, kMapSize, level.tiles.data(), level.map.data(), level.palette.data(), 512,
                          kStartTid);
        // Tile 0 is skipped on both sides: at 32 bytes per tile this fills tiles 1 to kStartTid -
        // 1, the fixed ones below the stream's first tile.
        std::memcpy(korriGetTileMem() + 32, level.fixedTiles.data() + 32, (kStartTid - 1) * 32);
    }

    // One drawn frame: the engine's draw, display and palette, then the renderer.
    void render() {
        te::draw();
        // The renderer reads the register and palette memory, not the shadow copies in scenes and
        // pal_manager, so both are copied before vidDraw.
        host.mem().reg16(hw::reg::DISPCNT) = drune::scenes::display;
        std::memcpy(host.mem().bgPalMem, korri::kit::pal_manager::colorBuf, sizeof(uint16_t) * 256);
        velmo::video::vidDraw(host.mem(), [](int32_t) {});
    }

    // Returns an empty string on a match, else the first differing pixel in row order.
    std::string mismatch() {
        const drune::types::Vec2i o = cam::cameraOffset;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) {
                const int index = level.expectedPixel(int64_t{o.x} + x, int64_t{o.y} + y);
                // The expected colour goes through the renderer's own conversion, so equal palette
                // entries give equal pixels; the top byte of the drawn pixel is masked off before
                // comparing.
                const uint32_t want = ruvo::convertColour(level.palette[static_cast<size_t>(index)]);
                const uint32_t got = pixels[static_cast<size_t>(y * 320 + x)] & 0x00FFFFFF;
                if (want != got)
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " at offset " +
                           std::to_string(o.x) + "," + std::to_string(o.y);
            }
        return {};
    }
};

TEST_F(TileEnginePicture, RenderedFramesEqualTheMapAlongARandomPath) {
    std::mt19937 rng(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int32_t x = 100, y = 100;
    cam::cameraOffset = {x, y};
    te::populate();
    render();
    ASSERT_EQ(mismatch(), "");
    for (int step = 0; step < 60; ++step) {
        // One step in eight on average jumps anywhere, negative offsets included; the others move
        // at most 20 pixels per axis, three 8-pixel cells at most, so both the reset and the
        // streaming path get drawn.
        if (uniform(0, 7) == 0) {
            x = uniform(-4000, 4000);
            y = uniform(-4000, 4000);
        } else {
            x += uniform(-20, 20);
            y += uniform(-20, 20);
        }
        cam::cameraOffset = {x, y};
        te::update();
        render();
        ASSERT_EQ(mismatch(), "") << "step " << step;
    }
}

}  // namespace
