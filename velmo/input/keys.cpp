// Keyboard and pad-0 mapping onto the handheld's ten keys. Both sources write
// one mask, and every change is an edge, so the latest press or release wins.
#include "velmo/input/keys.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "velmo/input/codes.h"
#include "velmo/input/input.h"

namespace velmo::input {
namespace {

struct KeyboardRow {
    int32_t sdlKey;
    uint16_t key;
};
constexpr KeyboardRow kKeyboardMap[] = {
    {'z', hw::keyA},           {'x', hw::keyB},          {0x08, hw::keySelect},
    {0x0D, hw::keyStart},      {0x4000004F, hw::keyRight}, {0x40000050, hw::keyLeft},
    {0x40000052, hw::keyUp},   {0x40000051, hw::keyDown}, {'a', hw::keyL},
    {'s', hw::keyR},
};

struct ButtonRow {
    int sdlButton;
    uint16_t key;
};
constexpr ButtonRow kButtonMap[] = {
    {0, hw::keyA},   {1, hw::keyB},      {11, hw::keyUp},     {12, hw::keyDown}, {13, hw::keyLeft},
    {14, hw::keyRight}, {4, hw::keySelect}, {6, hw::keyStart}, {9, hw::keyL},     {10, hw::keyR},
};

struct AxisRow {
    int sdlAxis;
    uint16_t negative;
    uint16_t positive;
};
constexpr AxisRow kAxisMap[] = {
    {0, hw::keyLeft, hw::keyRight},
    {1, hw::keyUp, hw::keyDown},
};

// Keys held now and at the last roll. A handful at a time: a flat list is enough.
std::vector<int32_t> keysDown;
std::vector<int32_t> keysDownBefore;
uint16_t mask = 0;
// Keys pressed since the last roll, and their handheld keys: a key pressed
// and released between two game frames still reads as held until the next
// roll, so the game sees a quick tap for one frame.
std::vector<int32_t> keysPressed;
uint16_t pressedMask = 0;

bool contains(const std::vector<int32_t>& set, int32_t key) {
    return std::find(set.begin(), set.end(), key) != set.end();
}

bool outOfDeadZone(float value) { return std::fabs(static_cast<double>(value)) > kStickThreshold; }

}  // namespace

uint16_t keyboardKeyBit(int32_t sdlKey) {
    for (const auto& row : kKeyboardMap)
        if (row.sdlKey == sdlKey) return row.key;
    return 0;
}

uint16_t applyPadToKeys(const hw::Gamepad& pad, uint16_t keys) {
    for (const auto& row : kButtonMap) {
        uint32_t bit = uint32_t{1} << toKorriButton(row.sdlButton);
        bool now = (pad.buttons & bit) != 0;
        bool before = (pad.prevButtons & bit) != 0;
        if (now && !before) keys |= row.key;
        if (!now && before) keys &= static_cast<uint16_t>(~row.key);
    }
    for (const auto& row : kAxisMap) {
        int a = toKorriAxis(row.sdlAxis);
        float x = pad.axes[a];
        float p = pad.prevAxes[a];
        if (outOfDeadZone(x) && !outOfDeadZone(p)) {
            keys |= x > 0 ? row.positive : row.negative;
        } else if (!outOfDeadZone(x) && outOfDeadZone(p)) {
            keys &= static_cast<uint16_t>(~(row.positive | row.negative));
        }
    }
    return keys;
}

uint16_t& handheldKeyMask() { return mask; }

void releaseHandheldKeys() {
    mask = 0;
    pressedMask = 0;
}

void addHeldKey(int32_t sdlKey) {
    if (!contains(keysDown, sdlKey)) keysDown.push_back(sdlKey);
}

void removeHeldKey(int32_t sdlKey) { std::erase(keysDown, sdlKey); }

bool keyWasHeld(int32_t sdlKey) { return contains(keysDownBefore, sdlKey); }

void clearKeys() {
    keysDown.clear();
    keysDownBefore.clear();
    keysPressed.clear();
    mask = 0;
    pressedMask = 0;
}

// --- The runner's seam --------------------------------------------------------

void updateKeys() {
    keysDownBefore = keysDown;
    for (int32_t key : keysPressed)
        if (!contains(keysDownBefore, key)) keysDownBefore.push_back(key);
    keysPressed.clear();
    pressedMask = 0;
}

void pressKey(const SDL_KeyboardEvent& event) {
    addHeldKey(event.keysym.sym);
    if (!contains(keysPressed, event.keysym.sym)) keysPressed.push_back(event.keysym.sym);
    const uint16_t bit = keyboardKeyBit(event.keysym.sym);
    mask |= bit;
    pressedMask |= bit;
}

void releaseKey(const SDL_KeyboardEvent& event) {
    removeHeldKey(event.keysym.sym);
    mask &= static_cast<uint16_t>(~keyboardKeyBit(event.keysym.sym));
}

uint16_t handheldKeys() { return mask | pressedMask; }

bool keyHeld(int32_t sdlKey) { return contains(keysDown, sdlKey) || contains(keysPressed, sdlKey); }

bool keyJustPressed(int32_t sdlKey) { return keyHeld(sdlKey) && !keyWasHeld(sdlKey); }

bool fullscreenHotKey() {
    bool alt = keyHeld(keycode::LeftAlt) || keyHeld(keycode::RightAlt);
    return (alt && keyJustPressed(keycode::Return)) || keyJustPressed(keycode::Return2) ||
           keyJustPressed(keycode::F11);
}

}  // namespace velmo::input

extern "C" {
bool velmoKeyIsDown(int32_t keyCode) { return velmo::input::keyHeld(keyCode); }
bool velmoKeyWasDown(int32_t keyCode) { return velmo::input::keyWasHeld(keyCode); }
}
