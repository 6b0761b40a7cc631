// The game module loader: one library handle and its four entry points.
#pragma once

#include <string>

#include "abi/velmo_abi.h"

namespace velmo::loader {

struct EntryPoints {
    hw::AppInitFn init = nullptr;
    hw::AppUpdateFn update = nullptr;
    hw::AppHandleIrqFn handleIrq = nullptr;
    hw::AppGetLcdSizeFn getLcdSize = nullptr;
};

// Loads the module and resolves its entry points; throws velmo::Fatal with
// "Failed to load <path>: <system text>" or "could not find symbol: <name>".
void loadKorriGame(const std::string& path);
void unloadKorriGame();
bool isLoaded();
const EntryPoints& entryPoints();

}  // namespace velmo::loader
