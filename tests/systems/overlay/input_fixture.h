// The overlay fixture with a fake runner for input (fake_input.h), and frames
// run as the game runs them: handheld keys, game keys, systems updated and
// drawn, then the runner's roll-over of key sets.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fake_input.h"
#include "korri/input.h"
#include "overlay_fixture.h"

namespace overlaytest {

class InputTest : public OverlayTest {
protected:
    test::FakeInput input;
    std::vector<std::unique_ptr<test::FakePad>>& slots = input.slots;
    bool (&keyboardOnly)[4] = input.keyboardOnly;
    std::vector<std::pair<int, int>>& swaps = input.swaps;

    void SetUp() override {
        OverlayTest::SetUp();
        input.install(host);
        host.holdKeys(0);
    }

    test::FakePad& plug(int slot, const std::string& uid, uint8_t controllerType = 2) {
        return input.plug(slot, uid, controllerType);
    }
    hw::Gamepad* padIn(int slot) { return input.padIn(slot); }

    // One frame with these keyboard keys, pad buttons (by slot) and handheld keys held.
    void step(std::set<int32_t> keys = {}, std::vector<std::pair<int, uint32_t>> buttons = {}, uint16_t handheld = 0) {
        input.hold(std::move(keys), buttons);
        host.holdKeys(handheld);
        korri::input::readKeys();
        korri::input::updateRepeater();
        gameinput::updateGameInput();
        frame();
        input.roll();
    }
    // Frames with nothing held.
    void idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) step();
    }
    // A key pressed for one frame, then released.
    void tap(int32_t key) {
        step({key});
        idle();
    }
    void tapHandheld(uint16_t keys) {
        step({}, {}, keys);
        idle();
    }
    void tapButton(int slot, hw::GamepadButton b) {
        step({}, {{slot, 1u << b}});
        idle();
    }
};

}  // namespace overlaytest
