/*
 * Drives SDL's input from a test: pads are attached as virtual joysticks and moved through their
 * open handle, and key events are pushed straight into the queue. SDL keeps a pointer to the
 * VirtualPad for rumble calls, so the pad must stay alive at its address until it is detached.
 */
#include "tests/harness/virtual_input.h"

namespace harness {
namespace {

int SDLCALL recordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<VirtualPad*>(userdata)->rumbles.emplace_back(low, high);
    return 0;
}

}  // namespace

// Device indexes shift as joysticks come and go, while an instance ID stays with its device, hence
// the search.
int deviceIndexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

std::unique_ptr<VirtualPad> attachVirtualPad(uint16_t product, uint16_t vendor, const char* name) {
    auto pad = std::make_unique<VirtualPad>();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = vendor;
    desc.product_id = product;
    // One bit per button: (1u << n) - 1 sets bits 0 to n - 1, so n = 3 would give 0b111.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = name;
    desc.userdata = pad.get();
    desc.Rumble = recordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return nullptr;
    pad->joystick = SDL_JoystickOpen(index);
    if (!pad->joystick) return nullptr;
    pad->instanceId = SDL_JoystickInstanceID(pad->joystick);
    // 0 is the middle of a joystick axis, so the triggers are moved to the minimum to read as
    // released.
    setVirtualAxis(*pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    setVirtualAxis(*pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    return pad;
}

void detachVirtualPad(VirtualPad& pad) {
    // Looked up now because the index may have changed since the attach. With -1 the device is
    // already gone and only the handle is closed.
    const int index = deviceIndexOf(pad.instanceId);
    SDL_JoystickClose(pad.joystick);
    pad.joystick = nullptr;
    if (index >= 0) SDL_JoystickDetachVirtual(index);
}

void pressVirtualButton(VirtualPad& pad, SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pad.joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void setVirtualAxis(VirtualPad& pad, SDL_GameControllerAxis axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(pad.joystick, axis, value);
}

void pushKeyEvent(int32_t sdlKey, bool down, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = sdlKey;
    SDL_PushEvent(&event);
}

}  // namespace harness
