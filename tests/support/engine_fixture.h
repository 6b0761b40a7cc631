// A fake block with the engine's module state at its start values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/camera_options.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/fader.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/transition.h"
#include "fake_host.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"

namespace camtest {

class EngineTest : public testing::Test {
protected:
    test::FakeHost host;
    void SetUp() override {
        host.install();
        korri::irq::moduleInit();
        korri::utils::moduleInit();
        korri::kit::initSinLut();
        korri::kit::pal_manager::moduleInit();
        drune::systems::moduleInit();
        drune::scenes::moduleInit();
        drune::systems::camera::moduleInit();
        drune::systems::camera::setFlashingAllowed(true);
        drune::systems::fader::moduleInit();
        drune::systems::circularwindow::moduleInit();
        drune::systems::transition::moduleInit();
        drune::systems::tileengine::moduleInit();
    }
    void TearDown() override { drune::systems::moduleInit(); }

    // One system pass (update only), as a frame does after the scene's update.
    static void updateSystems(int frames = 1) {
        for (int i = 0; i < frames; ++i) drune::systems::updateSystems();
    }
    static void frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            drune::systems::updateSystems();
            drune::systems::drawSystems();
        }
    }
};

// The shared generator's next state, computed here from its definition.
inline uint32_t xorshift(uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

}  // namespace camtest
