// Keyboard-less placeholder until input lands: no keys, no pads.
#include "velmo/input/input.h"

namespace velmo::input {
// Stands in for the input code with an idle state: calls do nothing, queries report no keys and no
// pads, and velmoGetGamepad gives null for any index. The counter passed to initInput is ignored,
// so updateGamepads doesn't advance it.
void initInput(uint64_t*) {}
void updateKeys() {}
void pressKey(const SDL_KeyboardEvent&) {}
void releaseKey(const SDL_KeyboardEvent&) {}
void addGamepad(int) {}
void deleteGamepad(SDL_JoystickID) {}
void updateGamepads() {}
uint16_t handheldKeys() { return 0; }
void unpinAllControllers() {}
bool keyHeld(int32_t) { return false; }
bool keyJustPressed(int32_t) { return false; }
void shutdownInput() {}
}  // namespace velmo::input

extern "C" {
hw::Gamepad* velmoGetGamepad(int32_t) { return nullptr; }
int32_t velmoNumGamepads() { return 0; }
void velmoSwapGamepads(int32_t, int32_t) {}
void velmoSetKeyboardOnly(int32_t, bool) {}
bool velmoIsKeyboardOnly(int32_t) { return false; }
void velmoApplyRumble(int32_t, float) {}
bool velmoKeyIsDown(int32_t) { return false; }
bool velmoKeyWasDown(int32_t) { return false; }
}
