#include "drune/scenes.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "drune/audio.h"
#include "drune/systems.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/platform.h"

namespace drune::scenes {

namespace {
void nothing() {}

constexpr size_t kMaxScenes = 256;
constexpr size_t kMaxName = 48;

struct Entry {
    char name[kMaxName];
    const SceneObj* scene;
};

Entry gRegistry[kMaxScenes];
size_t gRegistryCount = 0;

void blackout() {
    korriMem()->reg16(hw::reg::DISPCNT) = 0;
    display = 0;
    korri::kit::pal_manager::colorBuf[0] = 0;
}

// Leaves a running subscene before a plain scene change: its own systems
// close, the parent's suspended systems come back (and close with the
// parent's scene if local), and the subscene's pause count is dropped.
void leaveSubscene() {
    currentScene->hide();
    systems::closeLocalSystems();
    systems::resumeSystems();
    currentScene = parentScene;
    parentScene = nullptr;
}
}  // namespace

const SceneObj NilScene = {nothing, nothing, nullptr, nullptr, nothing, nothing};

const SceneObj* currentScene = &NilScene;
const SceneObj* nextScene = &NilScene;
const SceneObj* parentScene = nullptr;
SceneStatus status = ssIdle;
uint16_t display = 0;
uint16_t parentDisplay = 0;
void (*deferredFn)() = nullptr;
bool cancelSfxOnSceneChange = false;
bool skipBlackout = false;
bool canRedrawScene = false;

void setScene(const SceneObj* scene) {
    if (status == ssChange) {
        korri::log("setScene called twice on same frame, ignoring.");
        return;
    }
    nextScene = scene;
    status = ssChange;
}

void beginSubscene(const SceneObj* scene) {
    status = ssBeginSubscene;
    nextScene = scene;
}

void endSubscene() { status = ssEndSubscene; }

void deferFn(void (*proc)()) { deferredFn = proc; }

void normaliseName(std::string_view name, char* out, size_t outSize) {
    size_t n = 0;
    for (char c : name) {
        if (c == '_') continue;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (n + 1 < outSize) out[n++] = c;
    }
    if (outSize) out[n] = '\0';
}

void registerScene(std::string_view name, const SceneObj* scene) {
    char key[kMaxName];
    normaliseName(name, key, sizeof key);
    for (size_t i = 0; i < gRegistryCount; ++i) {
        if (std::strcmp(gRegistry[i].name, key) == 0) {
            gRegistry[i].scene = scene;
            return;
        }
    }
    if (gRegistryCount == kMaxScenes) throw std::length_error("scene registry full");
    Entry& e = gRegistry[gRegistryCount++];
    std::memcpy(e.name, key, sizeof key);
    e.scene = scene;
}

const SceneObj* getSceneByName(std::string_view name) {
    char key[kMaxName];
    normaliseName(name, key, sizeof key);
    for (size_t i = 0; i < gRegistryCount; ++i)
        if (std::strcmp(gRegistry[i].name, key) == 0) return gRegistry[i].scene;
    const std::string text = "scenes(28, 15) `false` Scene not found: " + std::string(name);
    korriPanic(text.c_str(), nullptr);
}

void updateScene() {
    if (auto fn = deferredFn) {
        deferredFn = nullptr;
        fn();
    }
    switch (status) {
        case ssChange:
            if (cancelSfxOnSceneChange) audio::cancelAllSoundEffects();
            cancelSfxOnSceneChange = false;
            if (!skipBlackout) blackout();
            skipBlackout = false;
            status = ssIdle;
            if (parentScene) leaveSubscene();
            currentScene->hide();
            systems::closeLocalSystems();
            currentScene = nextScene;
            currentScene->show();
            break;
        case ssBeginSubscene:
            parentDisplay = display;
            blackout();
            status = ssSubscene;
            if (currentScene->suspend) currentScene->suspend();
            systems::suspendSystems();
            parentScene = currentScene;
            currentScene = nextScene;
            currentScene->show();
            break;
        case ssEndSubscene:
            // Without a running subscene there is nothing to end: the scene stays.
            if (!parentScene) {
                status = ssIdle;
                break;
            }
            blackout();
            currentScene->hide();
            currentScene = nextScene = parentScene;
            parentScene = nullptr;
            display = parentDisplay;
            systems::closeLocalSystems();
            if (currentScene->resume) currentScene->resume();
            systems::resumeSystems();
            status = ssIdle;
            break;
        case ssIdle:
        case ssSubscene:
            break;
    }
    currentScene->update();
    systems::updateSystems();
}

void drawScene() {
    currentScene->draw();
    systems::drawSystems();
    korriMem()->reg16(hw::reg::DISPCNT) = display;
}

void moduleInit() {
    currentScene = nextScene = &NilScene;
    parentScene = nullptr;
    status = ssIdle;
    display = parentDisplay = 0;
    deferredFn = nullptr;
    cancelSfxOnSceneChange = skipBlackout = canRedrawScene = false;
    gRegistryCount = 0;
    registerScene("nilscene", &NilScene);
}

}  // namespace drune::scenes
