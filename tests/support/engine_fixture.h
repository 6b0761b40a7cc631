// A fake block with every module at its start values (test::GameTest), and
// the frame steps of the engine's systems.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "drune/systems.h"
#include "drune/systems/camera_options.h"
#include "game_test.h"

namespace camtest {

// The shared fixture (every module started afresh around each test), with
// flashing allowed, as the camera's effects are tested with it.
class EngineTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        drune::systems::camera::setFlashingAllowed(true);
    }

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
