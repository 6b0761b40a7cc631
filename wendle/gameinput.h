// Game keys: the actions the game asks for, bound per player to a keyboard
// key, a gamepad button and a fallback button, and turned once per frame into
// a bit set of the held game keys. Also the menu keys, two-player input, the
// disconnect check and the players' rumble switches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "abi/velmo_abi.h"
#include "korri/input.h"

namespace gameinput {

enum GameKey : uint32_t {
    gkUp,
    gkDown,
    gkLeft,
    gkRight,
    gkJump,
    gkShoot,
    gkLook,
    gkCharge,
    gkPause,
    gkWeaponSwitch,
    gkAbort,
    gkBark,
    gkConfirm,
    gkCancel,
    gkBurgerLeftHandMoveLeft,
    gkBurgerLeftHandMoveRight,
    gkBurgerRightHandMoveLeft,
    gkBurgerRightHandMoveRight,
    gkRadialObsidian,
    gkRadialTeleport,
    gkRadialShrink,
    gkRadialDrill,
    gkCount  // 22
};

// The game key's name ("gkUp" ...); empty outside the enumeration.
std::string_view toString(GameKey g);

struct GameKeyBinding {
    korri::input::Keycode keycode;  // 0: no key
    hw::GamepadButton button;       // primary
    hw::GamepadButton fallback;
    bool operator==(const GameKeyBinding&) const = default;
};

struct PlayerControls {
    GameKeyBinding bindings[gkCount];
    uint32_t keysNow;         // held in this frame
    uint32_t keysBefore;      // keysNow of the previous frame
    uint32_t playKeysBefore;  // gameplay set of the previous gameplay frame
    uint32_t playKeysNow;     // gameplay set of this gameplay frame
    uint32_t frozenKeys;      // seen during a camera freeze
    uint32_t repeated;        // menu repeater: pressed or repeated this frame
    uint32_t repeatMask;
    uint8_t repeatTimer;
    uint8_t repeatDelay;
    uint8_t repeatInterval;
    bool operator==(const PlayerControls&) const = default;
};

inline constexpr int kPlayers = 2;
extern const PlayerControls defaultControls[kPlayers];
// The default bindings with their fallbacks (calculateFallbacks of each), and
// the buttons the last of them maps explicitly.
extern const PlayerControls startControls[kPlayers];
extern const uint32_t startMappedButtons;
// The handheld reading of the game keys, by KeyIndex.
extern const GameKey GkMap[10];

struct GameInputState {
    PlayerControls controls[kPlayers] = {startControls[0], startControls[1]};
    uint32_t explicitMappedButtons = startMappedButtons;
    bool multiplayerInput = false;
    std::vector<std::string> prevUids;
    std::vector<std::string> currUids;
    bool disconnectFlag = false;
    bool operator==(const GameInputState&) const = default;
};
extern GameInputState state;

inline constexpr auto& controls = state.controls;
inline constexpr auto& explicitMappedButtons = state.explicitMappedButtons;
inline constexpr auto& multiplayerInput = state.multiplayerInput;
inline constexpr auto& prevUids = state.prevUids;
inline constexpr auto& currUids = state.currUids;
inline constexpr auto& disconnectFlag = state.disconnectFlag;

// Starting values: default bindings with their fallbacks, the bindings
// file's path.
void moduleInit();

void updateGameInput();
void calculateFallbacks(PlayerControls& pc);
bool isMovementOnRightStick(const PlayerControls& pc);
bool isMovementOnRightStick(int player);
korri::input::Keycode getKeycode(GameKey g, int player);
hw::GamepadButton getButton(GameKey g, int player);
// The keyboard key bound to the game key went down this host frame (down
// now, not down in the previous frame's key set).
bool boundKeyWentDown(GameKey g, int player);

bool menukeyIsDown(korri::input::KeyIndex k, int player);
bool menukeyHit(korri::input::KeyIndex k, int player);
bool menukeyReleased(korri::input::KeyIndex k, int player);
bool menukeyRepeated(korri::input::KeyIndex k, int player);
// Any game key of the player's, or any handheld key, went down this frame.
bool anyKeyHit(int player);

void beginMultiplayerGameInput(bool keyboardOnly);
void endMultiplayerGameInput();
bool anyGamepadDisconnectedThisFrame();
void checkForDisconnectedGamepads();
std::vector<std::string> getUids();
bool getRumbleEnabled(int player);
void setRumbleEnabled(bool on, int player);

}  // namespace gameinput
