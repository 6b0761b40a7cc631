// The handheld menu's apps: one read-only table, `apps`, indexed by app kind.
// Each app is five procedures and owns its window, sprites and state:
//
//   show(style)  allocate the app's state, set pdacommon::appIsBusy, start the
//                window's slide with the style (pdacommon::init), load its
//                graphics and texts, write the stat box's labels; it may set
//                disablePDABackgroundSwitching and the input lock;
//   hide(style)  start the window's leaving slide with the style from where
//                it stands; the app keeps being updated and drawn;
//   update()     run the app; once its leaving slide is done, clear appIsBusy;
//   close()      free everything it holds (sprites, palettes, tiles, labels,
//                interrupt handlers, its state) and restore the display
//                registers it changed;
//   draw()       draw the app; called only while appIsBusy is set.
//
// The menu calls show with a style (0 when it opens or after an
// installation, 2 or 4 for the app that comes in after a switch), hide with
// the matching leaving style (3 or 5, or 1), update and draw while the app
// is busy, and close once the app has slid out (or when the menu closes).
#pragma once

#include <cstdint>

#include "drune/lib/proctable.h"

namespace scenes::pda {

enum PdaAppKind : uint8_t {
    pakNone = 0,
    pakFriendCards = 1,
    pakInventory = 2,
    pakTasks = 3,
    pakMinesweeper = 4,
    pakMediaPlayer = 5,
    pakRoomMap = 6,
    pakScorecards = 7,
    pakNewApp = 8,
    pakSettings = 9,
};
inline constexpr int kAppCount = 10;

struct PdaApp {
    [[no_unique_address]] drune::lib::Designated designated;
    uint64_t label;      // text id of the short name under the picker
    uint64_t icon;       // index of the app's 32 x 32 and 16 x 16 icon images
    int32_t selectedXNudge, selectedYNudge;  // pixels, while its icon is selected
    drune::lib::Required<void (*)(uint8_t style)> show;
    drune::lib::Required<void (*)(uint8_t style)> hide;
    drune::lib::Required<void (*)()> close;
    drune::lib::Required<void (*)()> update;
    drune::lib::Required<void (*)()> draw;
};

extern const PdaApp apps[kAppCount];
// The apps' full names by kind (the new-app popup and installer show them).
extern const uint16_t appFullName[kAppCount];

}  // namespace scenes::pda
