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
// Loading while a module is loaded is a failed check.
void loadKorriGame(const std::string& path);
// Unloads the module (the library is really gone afterwards: the module is
// built so that nothing pins it) and clears the entry points.
void unloadKorriGame();
bool isLoaded();
const EntryPoints& entryPoints();
// The system's text for the last library error of this thread.
std::string getLibError();

}  // namespace velmo::loader
