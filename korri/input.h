// The handheld's ten keys as the game sees them: this frame, the previous
// frame, a short hold of the shoulder keys, and a key repeater for menus.
#pragma once

#include <cstdint>

namespace korri::input {

enum KeyIndex : uint8_t { kiA, kiB, kiSelect, kiStart, kiRight, kiLeft, kiUp, kiDown, kiR, kiL };
using KeyState = uint16_t;

struct KeyRepeater {
    uint16_t repeated = 0;
    uint16_t mask = 0x3FF;
    uint8_t timer = 20;
    uint8_t delay = 20;
    uint8_t interval = 10;
};

extern KeyState keyCurrState;
extern KeyState keyPrevState;
extern KeyRepeater keyRepeater;

// Reads KEYINPUT into keyCurrState (once per update).
void readKeys();
void updateRepeater();

inline bool held(KeyState keys) { return (keyCurrState & keys) != 0; }
inline bool hit(KeyState keys) { return (keyCurrState & ~keyPrevState & keys) != 0; }
inline bool released(KeyState keys) { return (keyPrevState & ~keyCurrState & keys) != 0; }

void moduleInit();

}  // namespace korri::input

namespace korri::turbofix {
extern int16_t timerL;
extern int16_t timerR;
}  // namespace korri::turbofix
