// Gamepad icon sets: which of the eight icon graphics a controller model
// shows, whether its face buttons read with the Nintendo layout, and the
// icon frames of buttons and keys within those graphics.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "abi/velmo_abi.h"
#include "gameinput.h"
#include "korri/input.h"

namespace gameinput {

inline constexpr int kIconsetCount = 8;
// Sprite graphic ids of the icon sets.
extern const uint16_t iconsetGraphics[kIconsetCount];
// By ControllerType.
extern const uint8_t defaultIconsetIndexes[11];
extern const hw::GamepadButton btnIconIndexToButton[24];
extern const korri::input::Keycode kbdIconIndexToKeycode[98];
// The inverses: frame by button (-1 for none), and (key, frame) ordered by key.
extern const std::array<int8_t, hw::btnCount> buttonToBtnIconIndex;
struct KeycodeIcon {
    korri::input::Keycode keycode;
    uint8_t frame;
};
extern const std::array<KeycodeIcon, 98> keycodeToKbdIconIndex;

// Controller model uid -> icon set, in insertion order. The empty uid stands
// for a player slot without a pad.
extern std::vector<std::pair<std::string, uint8_t>> gamepadInfos;

uint8_t getDefaultIconset(uint8_t controllerType);
uint8_t getIconset(int player);
void setIconset(uint8_t iconset, int player);
// The sprite graphic of an icon set; a number above 7 reads as the
// controller type's default.
uint16_t getIconsetGraphic(uint8_t iconset, int player);
bool isNintendoIconset(uint8_t iconset);

int getButtonIconFrame(hw::GamepadButton b, int player);
// The same, -1 for a button or key without an icon (the getters answer 0).
int findButtonIconFrame(hw::GamepadButton b, int player);
int findKeyboardIconFrame(korri::input::Keycode k);
int getButtonIconFrame(GameKey g, int player);
int getKeyboardIconFrame(korri::input::Keycode k);
int getKeyboardIconFrame(GameKey g);

// The per-frame bookkeeping of slot p's pad: its model gets an entry, and the
// pad's layout follows the stored icon set.
void updateIconset(int player);
// The entry for a uid, or null.
uint8_t* findGamepadInfo(std::string_view uid);

}  // namespace gameinput
