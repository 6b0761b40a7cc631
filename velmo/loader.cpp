/*
 * Opens the game module as a shared library and turns four of its symbols into typed function
 * pointers. One global handle and one entry table hold the state, so a loaded module must be
 * unloaded before the next load.
 */
#include "velmo/loader.h"

#include <dlfcn.h>

#include "velmo/fatal.h"
#include "velmo/library.h"

namespace velmo::loader {
namespace {
void* gHandle = nullptr;
EntryPoints gEntries;

template <typename Fn>
Fn resolve(const char* name) {
    void* symbol = dlsym(gHandle, name);
    if (!symbol) throw Fatal(std::string("could not find symbol: ") + name);
    return reinterpret_cast<Fn>(symbol);
}
}  // namespace

std::string getLibError() {
    const char* text = dlerror();
    return text ? text : "unknown library error";
}

void loadKorriGame(const std::string& path) {
    check(gHandle == nullptr, "no game module is loaded");
    void* handle = openLibrary(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw Fatal("Failed to load " + path + ": " + getLibError());
    // Set before resolving, because resolve searches gHandle and the catch block closes it.
    gHandle = handle;
    try {
        EntryPoints e;
        e.init = resolve<hw::AppInitFn>("korriAppInit");
        e.update = resolve<hw::AppUpdateFn>("korriAppUpdate");
        e.handleIrq = resolve<hw::AppHandleIrqFn>("korriAppHandleIrq");
        e.getLcdSize = resolve<hw::AppGetLcdSizeFn>("korriAppGetLcdSize");
        // Copied only once all four symbols are found, so callers never see a half-filled table.
        gEntries = e;
    } catch (...) {
        unloadKorriGame();
        throw;
    }
}

void unloadKorriGame() {
    if (gHandle) dlclose(gHandle);
    gHandle = nullptr;
    gEntries = {};
}

bool isLoaded() { return gHandle != nullptr; }
const EntryPoints& entryPoints() { return gEntries; }

}  // namespace velmo::loader
