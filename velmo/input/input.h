// The runner's input: keyboard key sets, the handheld key mask and gamepads.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "abi/velmo_abi.h"

namespace velmo::input {

void initInput(uint64_t* inputFrame);  // starts input with the block's poll counter
void updateKeys();                      // rolls the previous key set (passes with a step)
// A key pressed and released between two rolls reads as held until the next
// roll: the game sees a quick tap for one frame.
void pressKey(const SDL_KeyboardEvent& event);
void releaseKey(const SDL_KeyboardEvent& event);
void addGamepad(int deviceIndex);
void deleteGamepad(SDL_JoystickID instanceId);
void updateGamepads();        // polls pads and advances inputFrame
uint16_t handheldKeys();      // held handheld keys (active-high)
void unpinAllControllers();   // soft reset
bool keyHeld(int32_t sdlKey);        // in the current key set, or pressed since the last roll
bool keyJustPressed(int32_t sdlKey); // in the current set and not the previous one
// The main loop's fullscreen toggle: Return just pressed with either Alt held,
// or Return2 or F11 just pressed. The keys still reach the game as usual.
bool fullscreenHotKey();
void shutdownInput();        // releases the controller list and key sets

}  // namespace velmo::input

// Host input services (table slots 22..29).
extern "C" {
hw::Gamepad* velmoGetGamepad(int32_t index);
int32_t velmoNumGamepads();
void velmoSwapGamepads(int32_t a, int32_t b);
void velmoSetKeyboardOnly(int32_t player, bool on);
bool velmoIsKeyboardOnly(int32_t player);
void velmoApplyRumble(int32_t player, float strength);
bool velmoKeyIsDown(int32_t keyCode);
bool velmoKeyWasDown(int32_t keyCode);
}
