// The accessory screen shown before the title when the rumble-screen option
// is on (a plain stand-in screen for now), and the accessory state that
// survives a soft reset.
#pragma once

#include "drune/scenes.h"

namespace scenes::unlockgbp {
extern bool gbpDetected;
extern bool gbpUnlockAlreadyRun;
extern bool gbpSkipWarning;
extern const drune::scenes::SceneObj UnlockGBP;
// Reads the state the previous load left in the block, registers the scene.
void moduleInit();
}  // namespace scenes::unlockgbp

// Keeps gbpDetected (low byte) and gbpUnlockAlreadyRun (high byte) in colour 0
// of sprite palette bank 0 (never shown) for the boot after the reload.
void softResetSaveGbpState();
