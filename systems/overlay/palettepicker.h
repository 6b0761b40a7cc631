// The palette picker: a panel that slides in from the right with a 6 x 4
// grid of swatches, in which the player picks the player character's colours
// during a story scene. The character takes each palette at once as the
// cursor moves (a live preview); confirm or cancel keeps the choice in the
// save, the pause key puts back the palette the player had. It does not
// pause the systems; its completion runs once, after it has slid out.
//
// Overlay kind okPalettePicker (showPalettePickerPopup).
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "korri/kit/oam.h"

namespace systems::overlay::palettepicker {

using Proc = void (*)();

enum PickerState : uint8_t {
    psIdle = 0,
    psBuilding = 1,
    psShowing = 2,
    psSlidingIn = 3,
    psActive = 4,
    psSlidingOut = 5,
    psDone = 6,
};

inline constexpr drune::types::Vec2i kHiddenPos{304 * 256, 16 * 256};
inline constexpr drune::types::Vec2i kShownPos{48 * 256, 16 * 256};
inline constexpr int kColumns = 6;
inline constexpr int kCount = 24;

struct State {
    uint8_t pickerState = psIdle;
    drune::types::Vec2i panelPos = {};     // 24.8
    drune::types::Vec2i panelTarget = {};  // 24.8
    drune::types::Vec2i cursorPos = {};    // 24.8, from the grid's origin
    drune::types::Vec2i cursorTarget = {};
    int64_t palIndexSelected = 0;
    int64_t palIndexPrior = 0;
    OBJ_ATTR cursorObj = {};
    bool held = false;       // the cursor's tiles and palette are taken
    bool decided = false;    // confirmed or reverted: the preview is settled
    Proc onComplete = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& palIndexSelected = state.palIndexSelected;
inline constexpr auto& palIndexPrior = state.palIndexPrior;

void open();
void show(Proc completion);
void update();
void draw();
// Gives the cursor back. A picker closed before it has finished puts back
// the palette it started from (an unconfirmed preview never stays applied)
// and runs its completion once.
void close();

// Selects palette i (0..23; others are ignored): the character takes it at
// once, the cursor heads for it and its name is written.
void select(int64_t i);

void moduleInit();

}  // namespace systems::overlay::palettepicker
