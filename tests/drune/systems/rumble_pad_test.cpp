// The rumbler's strengths reaching virtual game controllers through the
// runner's input: a rumble decays frame by frame on the pad of its player.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "korri/platform.h"
#include "tests/support/virtual_pads.h"
#include "velmo/services.h"

namespace {

using namespace drune::systems::rumbler;
using input_test::VirtualPad;

// The motor speed the runner gives a strength of s/256: × 65535, truncated,
// at most full.
Uint16 speedOf(int s) {
    const float v = static_cast<float>(s) * (1.0f / 256.0f) * 65535.0f;
    return v >= 65535.0f ? 65535 : static_cast<Uint16>(v);
}

class RumblePad : public input_test::VirtualPadTest {
protected:
    void SetUp() override {
        VirtualPadTest::SetUp();
        velmo::fillServiceTable(*block);
        korriSetMem(block.get());
        drune::systems::moduleInit();
        moduleInit();
        openRumblerSys(false);
    }
    void TearDown() override {
        drune::systems::moduleInit();
        moduleInit();
        VirtualPadTest::TearDown();
    }
    // One runner step: the game's systems run, then the runner's pass.
    void frame() {
        drune::systems::updateSystems();
        stepPass();
    }
    // Motor speeds the pad was asked for since `from`, as one speed each.
    static std::vector<Uint16> speeds(const VirtualPad& pad, size_t from) {
        std::vector<Uint16> out;
        for (size_t i = from; i < pad.rumbles.size(); ++i) {
            EXPECT_EQ(pad.rumbles[i].first, pad.rumbles[i].second);
            out.push_back(pad.rumbles[i].first);
        }
        return out;
    }

    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();
};

TEST_F(RumblePad, RumbleHoldsThenDecaysOnItsPlayersPad) {
    start();
    VirtualPad& pad0 = attach(1);
    VirtualPad& pad1 = attach(2);
    stepPass();
    frame();  // both pads are sent 0 while nothing rumbles
    const size_t from0 = pad0.rumbles.size();
    const size_t from1 = pad1.rumbles.size();

    setRumble(createRumble(0), 256, 25, 15, 0);
    std::vector<Uint16> expected;
    for (int s : {256, 231, 206, 181, 156, 131, 106, 81, 56, 31, 6, 0}) expected.push_back(speedOf(s));
    for (int k = 0; k < 30; ++k) frame();
    // The pad takes each new speed once; the held strength is one request.
    EXPECT_EQ(speeds(pad0, from0), expected);
    EXPECT_TRUE(speeds(pad1, from1).empty());
}

TEST_F(RumblePad, QuickRumblesForBothPlayersAndADisabledOne) {
    start();
    VirtualPad& pad0 = attach(1);
    VirtualPad& pad1 = attach(2);
    stepPass();
    frame();
    const size_t from0 = pad0.rumbles.size();
    const size_t from1 = pad1.rumbles.size();

    setRumbleMultiplayer(true);
    enabledRumblePlayerIds = 2;  // player 0 switched rumble off
    quickRumble(256, 64, 0, 64, -1);
    for (int k = 0; k < 6; ++k) frame();
    EXPECT_TRUE(speeds(pad0, from0).empty());
    EXPECT_EQ(speeds(pad1, from1), (std::vector<Uint16>{speedOf(192), speedOf(128), speedOf(64)}));
}

}  // namespace
