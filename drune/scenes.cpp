/*
 * Holds a requested scene switch until the next updateScene, so that no scene is swapped in the
 * middle of its own update. The request functions only record status and nextScene; updateScene
 * runs the deferred procedure, carries out the switch, then updates the scene and after it the
 * systems. drawScene keeps the same order and writes the display shadow to the hardware last. A
 * separate registry, filled by moduleInit, finds scenes by normalised name.
 */
#include "drune/scenes.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "drune/audio.h"
#include "drune/systems.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"

namespace drune::scenes {

namespace {
void nothing() {}

constexpr size_t kMaxScenes = 256;

struct Entry {
    char name[kMaxSceneName];
    const SceneObj* scene;
};

// scenesByName: filled by the initialiser from the declared scenes.
struct Registry {
    Entry entries[kMaxScenes] = {};
    size_t count = 0;
};
Registry registry;

const SceneObj* find(const char* key) {
    for (size_t i = 0; i < registry.count; ++i)
        if (std::strcmp(registry.entries[i].name, key) == 0) return registry.entries[i].scene;
    return nullptr;
}

// Clears the shadow along with the register, or the next drawScene would bring the old display
// back.
void blackout() {
    korriMem()->reg16(hw::reg::DISPCNT) = 0;
    display = 0;
    korri::kit::pal_manager::colorBuf[0] = 0;
}

// Leaves a running subscene before a plain scene change: its own systems
// close, the parent's suspended systems come back (and close with the
// parent's scene if local), and the subscene's pause count is dropped.
void leaveSubscene() {
    // The subscene's systems must close before resumeSystems clears the flag that shields the
    // parent's.
    currentScene->hide();
    systems::closeLocalSystems();
    systems::resumeSystems();
    currentScene = parentScene;
    parentScene = nullptr;
}
}  // namespace

constexpr SceneObj NilScene = {.show = nothing, .hide = nothing, .update = nothing, .draw = nothing};
WENDLE_SCENE(NilScene)

constinit SceneState state;

void setScene(const SceneObj* scene) {
    // The first change requested wins until updateScene takes it up.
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

// There is one slot: a later procedure replaces one still waiting.
void deferFn(void (*proc)()) { deferredFn = proc; }

bool normaliseName(std::string_view name, char* out, size_t outSize) {
    size_t n = 0;
    for (char c : name) {
        if (c == '_') continue;
        // Keeps a byte for the terminator: with outSize 4, "a_bc" fits as "abc", while "abcd"
        // fails and leaves out empty.
        if (n + 1 >= outSize) {
            if (outSize) out[0] = '\0';
            return false;
        }
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out[n++] = c;
    }
    if (outSize) out[n] = '\0';
    return outSize != 0;
}

void registerScene(std::string_view name, const SceneObj* scene) {
    char key[kMaxSceneName];
    if (!normaliseName(name, key, sizeof key))
        throw std::invalid_argument("scene name too long: " + std::string(name));
    // Compared after normalising, so "Main_Menu" and "mainmenu" collide.
    if (find(key)) throw std::invalid_argument("a scene is already registered as " + std::string(key) + ": " + std::string(name));
    if (registry.count == kMaxScenes) throw std::length_error("scene registry full");
    Entry& e = registry.entries[registry.count++];
    std::memcpy(e.name, key, sizeof key);
    e.scene = scene;
}

const SceneObj* getSceneByName(std::string_view name) {
    char key[kMaxSceneName];
    // A name too long for the key ends in the same panic as an unknown one.
    if (normaliseName(name, key, sizeof key))
        if (const SceneObj* scene = find(key)) return scene;
    const std::string text = "scenes(28, 15) `false` Scene not found: " + std::string(name);
    korriPanic(text.c_str(), nullptr);
}

void updateScene() {
    if (auto fn = deferredFn) {
        // Emptied before the call, so that fn can defer another procedure for the next update. A
        // switch fn requests is still carried out in this one.
        deferredFn = nullptr;
        fn();
    }
    switch (status) {
        case ssChange:
            if (cancelSfxOnSceneChange) audio::cancelAllSoundEffects();
            cancelSfxOnSceneChange = false;
            if (!skipBlackout) blackout();
            // Like cancelSfxOnSceneChange, this flag holds for one change and must be set again
            // for the next.
            skipBlackout = false;
            // Set before hide and show run, so that a switch requested by either survives to the
            // next update.
            status = ssIdle;
            if (parentScene) leaveSubscene();
            // After leaveSubscene this is the parent, which gets its own hide too.
            currentScene->hide();
            systems::closeLocalSystems();
            currentScene = nextScene;
            currentScene->show();
            break;
        case ssBeginSubscene:
            // Saved before blackout zeroes display; the end of the subscene restores it.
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
            // Restored after hide, so nothing the subscene did to display reaches the parent.
            display = parentDisplay;
            // Must come before resumeSystems: once the parent's systems are back without their
            // flag, this call would close its local ones as well.
            systems::closeLocalSystems();
            if (currentScene->resume) currentScene->resume();
            systems::resumeSystems();
            status = ssIdle;
            break;
        case ssIdle:
        case ssSubscene:
            break;
    }
    // A scene just shown gets its first update in the same frame.
    currentScene->update();
    systems::updateSystems();
}

void drawScene() {
    currentScene->draw();
    systems::drawSystems();
    korriMem()->reg16(hw::reg::DISPCNT) = display;
}

void moduleInit() {
    state = {};
    // Emptied first, since registering the same names again would throw.
    registry = {};
    for (const SceneEntry& e : declaredScenes()) registerScene(e.name, e.scene());
}
WENDLE_MODULE(220, drune_scenes, moduleInit)
WENDLE_MODULE_STATE(drune_scenes, state)

}  // namespace drune::scenes
