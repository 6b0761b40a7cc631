// The runner's window side: SDL start and end, window, renderer and streaming
// texture, video settings, fullscreen, presentation, events, and the game's
// per-step update and frame draw.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "abi/velmo_abi.h"

namespace velmo {

struct App {
    hw::AppInitFn onInit = nullptr;
    hw::AppUpdateFn onUpdate = nullptr;
    hw::AppHandleIrqFn onIrq = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool running = false;
    // The renderer waits for the display's refresh when presenting; the
    // software renderer does not, and the main loop paces itself.
    bool vsync = false;
    int64_t mouseHideCountdown = 0;  // update steps left before the cursor hides; 0 = none
    // The last window title applied, copied from the game's settings: the
    // game's pointer may refer to an unloaded module after a soft reset.
    std::string title;
    // A hot-key toggle was made since the key sets were last rolled: the same
    // press must not toggle again in the passes that run no step.
    bool hotKeyUsed = false;
    int64_t lcdWidth = 0;
    int64_t lcdHeight = 0;
};

// The runner's single App.
App& theApp();

namespace app {

// pixelScale clamped to 1..7.
int64_t getPixelScale(int64_t pixelScale);

// Starts SDL, boots the game on the block and creates window, renderer and
// texture from the video settings it wrote. Throws velmo::Fatal on a failed check.
void start(App& app, hw::SharedHardwareBlock& block);
// The game's init again, after a reload.
void reinit(App& app, hw::SharedHardwareBlock& block);
// One fixed step: the game's update, mixer housekeeping, mouse-hide countdown.
void update(App& app);
// One emulated display frame.
void draw(App& app, hw::SharedHardwareBlock& block);
void present(App& app);
void handleEvents(App& app, hw::SharedHardwareBlock& block, bool ranStep);

// Applies the block's video settings. takeTitle: the game has just written
// them, so the title is copied from the block; otherwise the runner's copy is used.
void applyVideoSettings(App& app, hw::SharedHardwareBlock& block, bool takeTitle);
// Switches the block's fullscreen byte between 0 and 1 and applies it.
void toggleFullscreen(App& app, hw::SharedHardwareBlock& block);
// The fullscreen hot keys at the top of a pass: one toggle per press.
void checkFullscreenHotKeys(App& app, hw::SharedHardwareBlock& block);

// Destroys renderer and window, closes the mixer and quits SDL.
void end(App& app);

}  // namespace app
}  // namespace velmo
