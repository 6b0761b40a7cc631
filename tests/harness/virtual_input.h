// Virtual game controllers and keyboard events through SDL, for tests that
// drive the runner's own input code: pads attached as SDL virtual joysticks
// that the runner opens as game controllers, buttons and axes set on them,
// key events pushed into SDL's queue.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace harness {

struct VirtualPad {
    SDL_Joystick* joystick = nullptr;  // the test's own handle, to drive inputs
    SDL_JoystickID instanceId = -1;
    std::vector<std::pair<Uint16, Uint16>> rumbles;  // every (low, high) request
};

// Attaches a virtual game controller (SDL queues its added event); `product`
// tells pads apart (their GUIDs differ). Triggers rest at the bottom.
std::unique_ptr<VirtualPad> attachVirtualPad(uint16_t product = 1, uint16_t vendor = 0, const char* name = "Test pad");
void detachVirtualPad(VirtualPad& pad);
// Controller button n is joystick button n, axis n joystick axis n.
void pressVirtualButton(VirtualPad& pad, SDL_GameControllerButton button, bool down = true);
void setVirtualAxis(VirtualPad& pad, SDL_GameControllerAxis axis, int16_t value);
// A key event as the window would send it.
void pushKeyEvent(int32_t sdlKey, bool down, bool repeat = false);
// The device index of a joystick instance now, -1 when gone.
int deviceIndexOf(SDL_JoystickID id);

}  // namespace harness
