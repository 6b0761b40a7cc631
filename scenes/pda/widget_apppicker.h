// The row of app icons at the bottom of the handheld menu: the apps the
// player owns, the selected one enlarged with its short name on a plate
// underneath, a smooth scroll when the selection moves, a hop of the newly
// selected icon, and at the row's ends the keys that move the selection.
// The menu owns one picker and calls it; the picker never switches apps.
#pragma once

#include <cstdint>

#include "drune/labels.h"
#include "korri/kit/oam.h"

namespace scenes::pda::widget_apppicker {

struct AppPickerIcon {
    uint8_t kind;                  // raw app kind
    int32_t x, y;                  // screen pixels of the icon's centre
    int32_t yOffset;               // 24.8, 0 or above the row while hopping
    int32_t yVelocity;             // 24.8
    int64_t leftEdge, rightEdge;   // visible columns of the sprite: leftEdge .. rightEdge - 1
    OBJ_ATTR obj;                  // 16 x 16
};

inline constexpr int kMaxIcons = 10;

struct AppPicker {
    uint8_t initialised;
    int32_t x, y;  // 24.8, moving toward pdacommon::appPickerTargetPos
    OBJ_ATTR bigIcon;  // 32 x 32: the selected icon
    AppPickerIcon icons[kMaxIcons];
    int64_t count;
    int32_t scroll;  // 24.8
    int64_t selected;
    OBJ_ATTR leftEnd, rightEnd;  // 32 x 16
    OBJ_ATTR strip;              // 32 x 16, drawn four times
    OBJ_ATTR plate;              // 16 x 8, drawn four times behind the label
    drune::labels::Label label;
};

// The band of the row that shows icons, from the picker's x.
inline constexpr int32_t kBandLeft = 24, kBandRight = 124;

// Builds the picker at a position (24.8), selecting the first icon of the
// requested kind (the first icon when none is).
void init(AppPicker* picker, int32_t x, int32_t y, uint8_t requestedKind);
// The kind the icon runs as: its own once installed, else the new-app kind.
uint8_t kind(const AppPickerIcon* icon);
// Moves the selection; false (and the refusal sound) at the row's end.
bool selectPrevIcon(AppPicker* picker);
bool selectNextIcon(AppPicker* picker);
void updatePickerLabelText(AppPicker* picker);
void update(AppPicker* picker);
void draw(AppPicker* picker);
void destroy(AppPicker* picker);

// The icons the picker lists for the save record, in order; returns the count.
int listedKinds(uint8_t out[kMaxIcons]);

}  // namespace scenes::pda::widget_apppicker
