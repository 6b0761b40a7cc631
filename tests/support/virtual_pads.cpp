/*
 * Drives the runner's real input handling with virtual controllers and synthetic keys. A test
 * attaches pads and queues presses, which take effect when a pass runs the event handler on the
 * fixture's hardware block; the pass then hands back the key register. Log lines are gathered in
 * the fixture from SetUp to TearDown, so tests can also check what input reported.
 */
#include "tests/support/virtual_pads.h"

#include <algorithm>

#include "velmo/input/input.h"

namespace input_test {
namespace {

// SDL hands back the pointer given at registration, here the fixture's line list; category and
// priority are dropped, so lines are matched by text alone.
void SDLCALL captureLog(void* userdata, int, SDL_LogPriority, const char* message) {
    static_cast<std::vector<std::string>*>(userdata)->emplace_back(message);
}

using harness::deviceIndexOf;

}  // namespace

void VirtualPadTest::SetUp() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_LogSetOutputFunction(captureLog, &logLines);
}

void VirtualPadTest::TearDown() {
    velmo::input::shutdownInput();
    for (auto& pad : pads)
        if (pad->joystick) SDL_JoystickClose(pad->joystick);
    SDL_Quit();  // stops any rumble through the pads' callbacks: free them after
    pads.clear();
    SDL_LogSetOutputFunction(nullptr, nullptr);
}

void VirtualPadTest::start() { velmo::input::initInput(&inputFrame); }

VirtualPad& VirtualPadTest::attach(uint16_t product, uint16_t vendor, const char* name) {
    std::unique_ptr<VirtualPad> pad = harness::attachVirtualPad(product, vendor, name);
    EXPECT_NE(pad, nullptr) << SDL_GetError();
    // The failed expectation does not stop the test, so an empty pad stands in to keep the
    // returned reference valid. Pads are held by pointer, so earlier references survive the vector
    // growing.
    if (!pad) pad = std::make_unique<VirtualPad>();
    pads.push_back(std::move(pad));
    return *pads.back();
}

void VirtualPadTest::detach(VirtualPad& pad) {
    EXPECT_GE(deviceIndexOf(pad.instanceId), 0);
    harness::detachVirtualPad(pad);
}

void VirtualPadTest::press(VirtualPad& pad, SDL_GameControllerButton button, bool down) {
    harness::pressVirtualButton(pad, button, down);
}

void VirtualPadTest::setAxis(VirtualPad& pad, SDL_GameControllerAxis axis, int16_t value) {
    harness::setVirtualAxis(pad, axis, value);
}

void VirtualPadTest::pushKey(int32_t sdlKey, bool down, bool repeat) { harness::pushKeyEvent(sdlKey, down, repeat); }

uint16_t VirtualPadTest::pass(bool ranStep) {
    velmo::app::handleEvents(app, *block, ranStep);
    return block->reg16(hw::reg::KEYINPUT);
}

uint16_t VirtualPadTest::stepPass() { return pass(true); }

uint16_t VirtualPadTest::idlePass() { return pass(false); }

bool VirtualPadTest::logged(const std::string& line) const { return loggedCount(line) > 0; }

int VirtualPadTest::loggedCount(const std::string& line) const {
    return static_cast<int>(std::count(logLines.begin(), logLines.end(), line));
}

hw::Gamepad& padAt(int slot) {
    if (hw::Gamepad* pad = velmoGetGamepad(slot)) return *pad;
    ADD_FAILURE() << "no pad in slot " << slot;
    // Static, so the reference outlives the call after the failure is recorded; repeated misses
    // share this one record.
    static hw::Gamepad none{};
    return none;
}

std::string guidOf(const VirtualPad& pad) {
    // A GUID is 32 hex digits, plus one byte for the terminator.
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndexOf(pad.instanceId)), text, sizeof text);
    return text;
}

std::string uidAt(int slot) {
    // An empty slot and a pad without uid bytes both give "". The text is built from the stored
    // length, not up to a terminator.
    const hw::Gamepad* pad = velmoGetGamepad(slot);
    if (!pad || !pad->uid.payload) return "";
    return std::string(pad->uid.payload->data, static_cast<size_t>(pad->uid.length));
}

}  // namespace input_test
