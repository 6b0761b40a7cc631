// The game's input on the runner's real input code: virtual pads through SDL,
// read by the game keys through the runner's gamepad and key services.
#include <gtest/gtest.h>

#include "korri/input.h"
#include "korri/platform.h"
#include "fake_host.h"
#include "tests/support/virtual_pads.h"
#include "velmo/input/input.h"
#include "wendle/gameinput.h"
#include "wendle/gameinput_icons.h"

namespace input_game_test {
namespace {

constexpr uint32_t bit(int n) { return uint32_t{1} << n; }

class RunnerPadsTest : public input_test::VirtualPadTest {
protected:
    void SetUp() override {
        VirtualPadTest::SetUp();
        host.install();
        hw::HostServiceTable& s = host.mem().services;
        s.getGamepad = velmoGetGamepad;
        s.numGamepads = velmoNumGamepads;
        s.setKeyboardOnly = velmoSetKeyboardOnly;
        s.isKeyboardOnly = velmoIsKeyboardOnly;
        s.keyIsDown = velmoKeyIsDown;
        s.keyWasDown = velmoKeyWasDown;
        korri::input::moduleInit();
        gameinput::moduleInit();
    }

    // A main-loop pass with a game step.
    void gameFrame() {
        host.mem().reg16(hw::reg::KEYINPUT) = stepPass();
        host.mem().inputFrame = inputFrame;
        korri::input::readKeys();
        korri::input::updateRepeater();
        gameinput::updateGameInput();
    }

    test::FakeHost host;
};

TEST_F(RunnerPadsTest, UnpluggingPlayerZerosPadLogsAndFlagsOneFrame) {
    input_test::VirtualPad& pad = attach(3);
    start();
    gameFrame();
    const std::string uid = input_test::guidOf(pad);
    ASSERT_EQ(gameinput::currUids, std::vector<std::string>{uid});

    press(pad, SDL_CONTROLLER_BUTTON_B);
    gameFrame();
    EXPECT_TRUE(gameinput::controls[0].keysNow & bit(gameinput::gkJump));
    EXPECT_EQ(gameinput::getIconset(0), 2) << "a virtual pad is of type other";

    detach(pad);
    gameFrame();
    EXPECT_TRUE(host.logged("Gamepad '" + uid + "' disconnected!"));
    EXPECT_TRUE(gameinput::anyGamepadDisconnectedThisFrame());
    EXPECT_EQ(gameinput::controls[0].keysNow, 0u);
    gameFrame();
    EXPECT_FALSE(gameinput::anyGamepadDisconnectedThisFrame());
}

TEST_F(RunnerPadsTest, ANintendoSetMakesTheRightFaceButtonConfirm) {
    input_test::VirtualPad& pad = attach(3);
    start();
    gameFrame();
    gameinput::setIconset(1, 0);
    gameFrame();  // the layout is written in this frame, read from the next poll
    ASSERT_EQ(input_test::padAt(0).nintendoLayout, 1);
    press(pad, SDL_CONTROLLER_BUTTON_B);  // the right face button
    gameFrame();
    EXPECT_TRUE(gameinput::controls[0].keysNow & bit(gameinput::gkConfirm));
    EXPECT_FALSE(gameinput::controls[0].keysNow & bit(gameinput::gkCancel));
}

}  // namespace
}  // namespace input_game_test
