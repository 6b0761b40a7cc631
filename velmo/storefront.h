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
// Forgets the binding and all state (the save folder included), unloading
// the library; for a clean slate in tests.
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
