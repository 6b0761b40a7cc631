#include "tests/support/virtual_pads.h"

#include <algorithm>

#include "velmo/input/input.h"

namespace input_test {
namespace {

void SDLCALL captureLog(void* userdata, int, SDL_LogPriority, const char* message) {
    static_cast<std::vector<std::string>*>(userdata)->emplace_back(message);
}

int SDLCALL recordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<VirtualPad*>(userdata)->rumbles.emplace_back(low, high);
    return 0;
}

int deviceIndexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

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
    auto pad = std::make_unique<VirtualPad>();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = name;
    desc.userdata = pad.get();
    desc.Rumble = recordRumble;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    pad->joystick = SDL_JoystickOpen(index);
    EXPECT_NE(pad->joystick, nullptr) << SDL_GetError();
    pad->instanceId = SDL_JoystickInstanceID(pad->joystick);
    // Triggers rest at the bottom of their range.
    setAxis(*pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    setAxis(*pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    pads.push_back(std::move(pad));
    return *pads.back();
}

void VirtualPadTest::detach(VirtualPad& pad) {
    SDL_JoystickClose(pad.joystick);
    pad.joystick = nullptr;
    EXPECT_EQ(SDL_JoystickDetachVirtual(deviceIndexOf(pad.instanceId)), 0) << SDL_GetError();
}

// The virtual pads map controller button n to joystick button n and
// controller axis n to joystick axis n.
void VirtualPadTest::press(VirtualPad& pad, SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pad.joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPadTest::setAxis(VirtualPad& pad, SDL_GameControllerAxis axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(pad.joystick, axis, value);
}

void VirtualPadTest::pushKey(int32_t sdlKey, bool down, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = sdlKey;
    SDL_PushEvent(&event);
}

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
    static hw::Gamepad none{};
    return none;
}

std::string guidOf(const VirtualPad& pad) {
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndexOf(pad.instanceId)), text, sizeof text);
    return text;
}

std::string uidAt(int slot) {
    const hw::Gamepad* pad = velmoGetGamepad(slot);
    if (!pad || !pad->uid.payload) return "";
    return std::string(pad->uid.payload->data, static_cast<size_t>(pad->uid.length));
}

}  // namespace input_test
