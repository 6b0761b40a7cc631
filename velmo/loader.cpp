// Provisional loader (dlopen/dlsym); the runner's full loader replaces it.
#include "velmo/loader.h"

#include <dlfcn.h>

#include "velmo/fatal.h"

namespace velmo::loader {
namespace {
void* gHandle = nullptr;
EntryPoints gEntries;
}  // namespace

void loadKorriGame(const std::string& path) {
    check(gHandle == nullptr, "no game module loaded");
    gHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!gHandle) throw Fatal("Failed to load " + path + ": " + dlerror());
    auto resolve = [](const char* name) {
        void* fn = dlsym(gHandle, name);
        if (!fn) throw Fatal(std::string("could not find symbol: ") + name);
        return fn;
    };
    gEntries.init = reinterpret_cast<hw::AppInitFn>(resolve("korriAppInit"));
    gEntries.update = reinterpret_cast<hw::AppUpdateFn>(resolve("korriAppUpdate"));
    gEntries.handleIrq = reinterpret_cast<hw::AppHandleIrqFn>(resolve("korriAppHandleIrq"));
    gEntries.getLcdSize = reinterpret_cast<hw::AppGetLcdSizeFn>(resolve("korriAppGetLcdSize"));
}

void unloadKorriGame() {
    if (gHandle) dlclose(gHandle);
    gHandle = nullptr;
    gEntries = {};
}

bool isLoaded() { return gHandle != nullptr; }
const EntryPoints& entryPoints() { return gEntries; }

}  // namespace velmo::loader
