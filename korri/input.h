// The handheld's ten keys as the game sees them: this frame, the previous
// frame, a short hold of the shoulder keys, and a key repeater for menus.
// Also the direct queries on the runner's keyboard and pads, and the names
// of the keyboard keys.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "abi/velmo_abi.h"

namespace korri::input {

enum KeyIndex : uint8_t { kiA, kiB, kiSelect, kiStart, kiRight, kiLeft, kiUp, kiDown, kiR, kiL };
using KeyState = uint16_t;

struct KeyRepeater {
    uint16_t repeated = 0;
    uint16_t mask = 0x3FF;
    uint8_t timer = 20;
    uint8_t delay = 20;
    uint8_t interval = 10;
    bool operator==(const KeyRepeater&) const = default;
};

struct InputState {
    KeyState keyCurrState = 0;
    KeyState keyPrevState = 0;
    KeyRepeater keyRepeater;
    // The shoulder keys' short hold (korri::turbofix).
    int16_t turboTimerL = 0;
    int16_t turboTimerR = 0;
    bool operator==(const InputState&) const = default;
};
extern InputState state;

inline constexpr auto& keyCurrState = state.keyCurrState;
inline constexpr auto& keyPrevState = state.keyPrevState;
inline constexpr auto& keyRepeater = state.keyRepeater;

// Reads KEYINPUT into keyCurrState (once per update).
void readKeys();
void updateRepeater();

inline bool held(KeyState keys) { return (keyCurrState & keys) != 0; }
inline bool hit(KeyState keys) { return (keyCurrState & ~keyPrevState & keys) != 0; }
inline bool released(KeyState keys) { return (keyPrevState & ~keyCurrState & keys) != 0; }

void moduleInit();

// A keyboard key as the runner's key services take it: printable keys carry
// their character, the others kScancodeBit plus the key's scancode.
using Keycode = int32_t;
inline constexpr Keycode kScancodeBit = 0x40000000;

struct KeyName {
    Keycode code;
    const char* name;
};
inline constexpr int kKeyNameCount = 240;
// Ordered by code.
extern const std::array<KeyName, kKeyNameCount> nameByKeycode;
// The same rows ordered by name, compared without letter case.
extern const std::array<KeyName, kKeyNameCount> keycodeByName;

// The key's name; "kUnknown" for a code without one.
std::string_view getNameByKeycode(Keycode code);
inline std::string_view toString(Keycode code) { return getNameByKeycode(code); }
// The code of a key name, in any letter case; 0 when there is none.
Keycode getKeycodeByName(std::string_view name);

// Button b newly pressed on the pad in slot `pad` (false without a pad).
bool buttonHit(hw::GamepadButton b, int32_t pad);
// Keyboard key newly pressed.
bool kbHit(Keycode k);

}  // namespace korri::input

namespace korri::turbofix {
inline constexpr auto& timerL = korri::input::state.turboTimerL;
inline constexpr auto& timerR = korri::input::state.turboTimerR;
}  // namespace korri::turbofix
