// Test fixture: SDL with virtual game controllers, the runner's event
// handling for input, and the log lines input writes.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"
#include "tests/harness/virtual_input.h"
#include "velmo/app.h"

namespace input_test {

// USB ids that SDL recognises as a Nintendo-layout pad.
inline constexpr uint16_t kNintendoVendor = 0x057E;
inline constexpr uint16_t kSwitchProProduct = 0x2009;

using harness::VirtualPad;

class VirtualPadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts input on this fixture's poll counter; pads attached before are
    // opened here.
    void start();

    // Attaches a virtual game controller; SDL queues its added event.
    // `product` tells pads apart (their GUIDs differ).
    VirtualPad& attach(uint16_t product = 1, uint16_t vendor = 0, const char* name = "Test pad");
    void detach(VirtualPad& pad);

    void press(VirtualPad& pad, SDL_GameControllerButton button, bool down = true);
    void setAxis(VirtualPad& pad, SDL_GameControllerAxis axis, int16_t value);
    void pushKey(int32_t sdlKey, bool down, bool repeat = false);

    // One main-loop pass that ran a game step, through the runner's own
    // event handling: roll the key sets, handle the queued events, poll the
    // pads. Returns KEYINPUT as the pass writes it into the block.
    uint16_t stepPass();
    // A pass without a game step: events only.
    uint16_t idlePass();

    bool logged(const std::string& line) const;
    int loggedCount(const std::string& line) const;

    uint64_t inputFrame = 0;
    std::vector<std::string> logLines;
    std::vector<std::unique_ptr<VirtualPad>> pads;

private:
    uint16_t pass(bool ranStep);
    velmo::App app{};
    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();
};

// The pad record in a slot; fails the test when the slot holds none.
hw::Gamepad& padAt(int slot);
// The joystick GUID text of a virtual pad, and the uid of the pad in a slot
// ("" for a slot without a pad): which pad sits where.
std::string guidOf(const VirtualPad& pad);
std::string uidAt(int slot);

}  // namespace input_test
