// Keyboard key sets and the handheld key mask that KEYINPUT is made from.
#pragma once

#include <cstdint>

#include "abi/velmo_abi.h"

namespace velmo::input {

// SDL keycodes the runner itself cares about.
namespace keycode {
inline constexpr int32_t Return = 0x0D;
inline constexpr int32_t Return2 = 0x4000009E;
inline constexpr int32_t F11 = 0x40000044;
inline constexpr int32_t LeftAlt = 0x400000E2;
inline constexpr int32_t RightAlt = 0x400000E6;
}  // namespace keycode

// Handheld key bit (hw::HandheldKey) a keyboard key drives, or 0.
uint16_t keyboardKeyBit(int32_t sdlKey);

// The pad in slot 0 as edges on the handheld key mask: a button or stick side
// that was just pressed sets its key, one just released clears it, anything
// held or idle leaves the mask alone.
uint16_t applyPadToKeys(const hw::Gamepad& pad, uint16_t keys);

// The shared mask (1 = held); only bits 0..9 are ever set.
uint16_t& handheldKeyMask();
// Lets go of every handheld key, the keyboard's quick taps included.
void releaseHandheldKeys();

void addHeldKey(int32_t sdlKey);
void removeHeldKey(int32_t sdlKey);
bool keyWasHeld(int32_t sdlKey);  // in the set taken at the last roll
void clearKeys();                 // empties both sets and the mask

}  // namespace velmo::input
