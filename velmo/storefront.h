// The storefront bridge: binds the storefront library's flat C interface at
// process start, forwards achievements and stats, and chooses the save folder.
#pragma once

#include <string>

#include "abi/velmo_abi.h"

namespace velmo::storefront {

// Without a binding (headless tools) every service behaves as with a
// storefront that failed to initialise.

// Loads the library and every function the bridge uses. Throws velmo::Fatal
// "could not load: <library>" or "could not import: <function>".
void bind(const char* library);
// Initialises the storefront; a failure is logged and play goes on without it.
void initSteam();
// Once per main-loop pass: storefront callbacks, then a pending upload.
void updateSteam();
// The runner's own start-up, before the game starts: from then on the save
// folder, once chosen, is held for this process (files.h, holdFolder), and
// the block's saveFolderInUse word says whether another copy of the game
// held it first (then nothing is written into it). The harness and the
// tools, which run side by side in one working folder, do not hold it.
void holdSaveFolder(hw::SharedHardwareBlock& block);
// Forgets the binding and all state (the save folder and its hold included),
// unloading the library; for a clean slate in tests.
void unbind();

}  // namespace velmo::storefront

extern "C" {
void velmoSetAchievement(const char* id);
void velmoSetIntStat(const char* id, int64_t value);
void velmoSetFloatStat(const char* id, float value);
void velmoSetAvgStat(const char* id, float count, float duration);
void velmoStoreStats();
hw::SharedString velmoGetSaveDir();
hw::SharedString velmoGetSteamLanguage();
}
