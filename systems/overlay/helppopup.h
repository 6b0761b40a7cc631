// The help popup: in two-player levels, the panel that explains a weapon
// upgrade. It slides up from the bottom with the upgrade's name, a short
// description, the keys to press (icons of the help player's own bindings
// and the word HOLD in the player's language) and an OK prompt, while a
// large helper glides in from the right edge and bobs gently. The help
// player's confirm or cancel sends it back down; its completion then runs
// once.
//
// Overlay kind okHelpPopup (showHelpPopup, which pauses the systems).
#pragma once

#include <cstdint>

#include "gameinput.h"
#include "korri/kit/oam.h"

namespace systems::overlay::helppopup {

using Proc = void (*)();

enum PopupState : uint8_t {
    psIdle = 0,
    psBuilding = 1,
    psShowing = 2,
    psSlidingUp = 3,
    psWaiting = 4,
    psSlidingDown = 5,
    psDone = 6,
};

inline constexpr int64_t kHiddenY = 184;
inline constexpr int kRecordCount = 6;

struct HelpIcon {
    uint8_t kind;  // 0: the key's icon; else the word HOLD
    gameinput::GameKey key;
    int32_t x, y;  // panel pixels
};

struct HelpData {
    uint16_t panel;        // background id
    uint16_t name;         // text ids
    uint16_t description;
    uint64_t iconCount;
    const HelpIcon* icons;
};
extern const HelpData helpData[kRecordCount];

// The helper: seven sprites from graphics 1060..1065 in one palette.
struct Helper {
    int32_t x = 0, y = 0;              // 24.8
    int32_t targetX = 0, targetY = 0;  // 24.8
    int32_t tiles[6] = {};             // pieces 1-2, 3, 4, 5, 6, 7
    int32_t bank = -1;
    bool tilesDirty = false;
    uint64_t counter = 0;
    bool operator==(const Helper&) const = default;
};

struct State {
    uint8_t popupState = psIdle;
    int64_t popupY = kHiddenY;
    int64_t helpMessageId = 0;
    int64_t helpPlayerId = 0;
    Proc onComplete = nullptr;
    OBJ_ATTR holdObj = {};
    int32_t holdBank = -1;
    Helper helper = {};
    bool held = false;      // tiles and banks are taken
    bool excluded = false;  // the banks are kept out of fades
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& helpMessageId = state.helpMessageId;
inline constexpr auto& helpPlayerId = state.helpPlayerId;

bool isShowingHelpPopup();

void open();
void show(Proc completion);
void update();
void draw();
// Cleans up, gives everything back and runs a completion still pending.
void close();

// The helper's bob in pixels (-3..3) at a frame count.
int wobble(uint64_t counter);

void moduleInit();

}  // namespace systems::overlay::helppopup
