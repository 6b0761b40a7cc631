// The current scene: switches requested during a frame take effect at the
// start of the next update; a subscene runs over a suspended parent.
#pragma once

#include <cstdint>
#include <string_view>

namespace drune::scenes {

struct SceneObj {
    void (*show)();
    void (*hide)();
    void (*suspend)();  // may be empty
    void (*resume)();   // may be empty
    void (*update)();
    void (*draw)();
};

enum SceneStatus : uint8_t {
    ssIdle = 0,
    ssChange = 1,
    ssBeginSubscene = 2,
    ssSubscene = 3,
    ssEndSubscene = 4,
};

extern const SceneObj NilScene;

extern const SceneObj* currentScene;
extern const SceneObj* nextScene;
extern const SceneObj* parentScene;  // none (nullptr) outside subscenes
extern SceneStatus status;
extern uint16_t display;  // DISPCNT shadow, written by drawScene
extern uint16_t parentDisplay;
extern void (*deferredFn)();
extern bool cancelSfxOnSceneChange;
extern bool skipBlackout;
extern bool canRedrawScene;

void setScene(const SceneObj* scene);
void beginSubscene(const SceneObj* scene);
void endSubscene();
void deferFn(void (*proc)());

// Lower-case ASCII capitals, drop underscores.
void normaliseName(std::string_view name, char* out, size_t outSize);
// Each scene module's initialiser registers its scene under its name.
void registerScene(std::string_view name, const SceneObj* scene);
// A missing name ends the game through the panic service.
const SceneObj* getSceneByName(std::string_view name);

void updateScene();
void drawScene();

void moduleInit();

}  // namespace drune::scenes
