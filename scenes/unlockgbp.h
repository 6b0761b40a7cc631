// The accessory screen shown before the title when the rumble-screen option
// is on: it looks for the television adapter (which shows all four
// directions pressed while its logo page is up), chooses the adapter's
// rumble or the fallback, says which, and waits for A or B.
#pragma once

#include <cstdint>

#include "drune/scenes.h"
#include "scenes/messagepage.h"

namespace scenes::unlockgbp {

// Kept across a soft reset in the block (see softResetSaveGbpState).
extern bool gbpDetected;
extern bool gbpUnlockAlreadyRun;
extern bool gbpSkipWarning;
// Run at the end instead of the title switch (nothing sets it).
extern void (*gbpOnComplete)();

extern const drune::scenes::SceneObj UnlockGBP;

enum Step : uint8_t {
    stStart = 2,   // black: the logo page is put up
    stLogo = 3,    // logo shown: detection
    stFaded = 4,   // faded out: the result page is put up
    stResult = 5,  // result shown: waiting for A or B
    stLeaving = 6, // fading out
};

struct State {
    int64_t timer = 0;  // +1 each update, 0 with each new page
    Step step = stStart;
    messagepage::Page page = {};  // the result page
    bool operator==(const State&) const = default;
};
extern State state;

// Reads the state the previous load left in the block.
void moduleInit();
}  // namespace scenes::unlockgbp

// Keeps gbpDetected (low byte) and gbpUnlockAlreadyRun (high byte) in colour 0
// of sprite palette bank 0 (never shown) for the boot after the reload.
void softResetSaveGbpState();
