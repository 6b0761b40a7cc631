// An explosion's rumble reaching a virtual game controller through the
// runner's input: the blast's two key frames, then the decay.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "systems/explosions.h"
#include "tests/support/virtual_pads.h"
#include "velmo/services.h"

namespace {

using input_test::VirtualPad;

Uint16 speedOf(int s) {
    const float v = static_cast<float>(s) * (1.0f / 256.0f) * 65535.0f;
    return v >= 65535.0f ? 65535 : static_cast<Uint16>(v);
}

class RingsPad : public input_test::VirtualPadTest {
protected:
    void SetUp() override {
        VirtualPadTest::SetUp();
        velmo::fillServiceTable(*block);
        korriSetMem(block.get());
        korri::modules::runAll();
        openRumblerSys(false);
        openCameraSys();
    }
    void TearDown() override {
        korri::modules::runAll();
        VirtualPadTest::TearDown();
    }
    void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        stepPass();
    }
    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();
};

TEST_F(RingsPad, AnExplosionRumblesThePad) {
    start();
    VirtualPad& pad = attach(1);
    stepPass();
    frame();
    openExplosionSys();
    systems::explosions::createExplosion({160, 60}, 0, 0);
    const size_t from = pad.rumbles.size();
    for (int k = 0; k < 30; ++k) frame();
    std::vector<Uint16> speeds;
    for (size_t i = from; i < pad.rumbles.size(); ++i) speeds.push_back(pad.rumbles[i].first);
    // Frame 0: 128 falling by 25 from its first frame; frame 1 (three
    // updates later): 204 falling by 12 a frame, down to nothing.
    ASSERT_GE(speeds.size(), 4u);
    EXPECT_EQ(speeds[0], speedOf(103));
    EXPECT_EQ(speeds[1], speedOf(78));
    EXPECT_EQ(speeds[2], speedOf(53));
    EXPECT_EQ(speeds[3], speedOf(192));
    EXPECT_EQ(speeds.back(), 0);
}

}  // namespace
