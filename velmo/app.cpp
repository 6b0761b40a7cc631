/*
 * Runs the program's SDL side: it opens the window, renderer, texture and audio, turns SDL events
 * into key state, and puts each drawn picture on the screen. `App` holds the SDL objects and the
 * game's callbacks, while the hardware block carries the video settings and the key register. The
 * streaming texture stays locked between presents, so `draw` has memory to write to and `present`
 * must follow it to show the result. `start` has to come before the other steps, since it creates
 * what they use, and `end` comes last.
 */
#include "velmo/app.h"

#include "velmo/audio/mixer.h"
#include "velmo/fatal.h"
#include "velmo/input/input.h"
#include "velmo/video/video.h"

namespace velmo {

App& theApp() {
    static App app;
    return app;
}

namespace app {
namespace {

// Desktop fullscreen keeps the desktop's display mode; the renderer's logical size does the
// scaling.
constexpr Uint32 kFullscreenFlags = SDL_WINDOW_FULLSCREEN_DESKTOP;

// A null title becomes an empty string, because building a `std::string` from a null pointer is
// undefined.
std::string titleOf(const hw::SharedHardwareBlock& block) {
    return block.videoSettings.title ? block.videoSettings.title : "";
}

// A missing file is not fatal: `added` stays -1 and is logged. The 1 passed with `rw` makes SDL
// close it.
void loadControllerDatabase() {
    long added = -1;
    if (SDL_RWops* rw = SDL_RWFromFile("gamecontrollerdb.txt", "rb"))
        added = SDL_GameControllerAddMappingsFromRW(rw, 1);
    SDL_Log("%s%ld", "GameControllerDB: ", added);
}

// The pixels are valid only until the texture is unlocked, and SDL does not promise that they hold
// the previous picture. The pitch is in bytes and may exceed the width times four.
void lockTexture(App& app, int& pitch, void*& pixels) {
    if (SDL_LockTexture(app.texture, nullptr, &pixels, &pitch) != 0) failSdl("SDL_LockTexture failed.");
}

void createWindow(App& app, hw::SharedHardwareBlock& block) {
    const bool fullscreen = block.videoSettings.fullscreen != 0;
    const int64_t scale = getPixelScale(block.videoSettings.pixelScale);
    app.title = titleOf(block);
    app.window = SDL_CreateWindow(app.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  static_cast<int>(app.lcdWidth * scale), static_cast<int>(app.lcdHeight * scale),
                                  fullscreen ? kFullscreenFlags : 0);
    if (!app.window) failSdl("SDL_CreateWindow failed.");
    app.renderer = SDL_CreateRenderer(app.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Stays false with the software renderer, which is created without the vsync flag.
    app.vsync = app.renderer != nullptr;
    if (!app.renderer) {
        // No accelerated renderer (SDL's dummy video driver, a remote desktop
        // without GL): SDL's software renderer draws the same picture, and the
        // main loop waits for each frame itself.
        SDL_Log("No accelerated renderer (%s); drawing with the software renderer.", SDL_GetError());
        app.renderer = SDL_CreateRenderer(app.window, -1, SDL_RENDERER_SOFTWARE);
        if (!app.renderer) failSdl("SDL_CreateRenderer failed.");
    }
    if (SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255) != 0) failSdl("SDL_SetRenderDrawColor failed.");
    // SDL scales this size to the window and keeps its proportions, so `present` can copy without
    // rectangles at whatever size the window has.
    if (SDL_RenderSetLogicalSize(app.renderer, static_cast<int>(app.lcdWidth), static_cast<int>(app.lcdHeight)) != 0)
        failSdl("SDL_RenderSetLogicalSize failed.");
    SDL_Log("%s", "SDL initialized successfully");
    app.running = true;
    app.texture = SDL_CreateTexture(app.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                    static_cast<int>(app.lcdWidth), static_cast<int>(app.lcdHeight));
    if (!app.texture) failCheck("SDL_CreateTexture failed.");
    // The top byte of each pixel carries the renderer's flags, not alpha.
    SDL_SetTextureBlendMode(app.texture, SDL_BLENDMODE_NONE);
    int pitch = 0;
    void* pixels = nullptr;
    // The first lock is taken here so that a frame can be drawn before the first `present`.
    lockTexture(app, pitch, pixels);
    video::vidStart(block, pitch, pixels);
}

}  // namespace

// Clamps to 1..7: 0 gives 1, 3 stays 3 and 9 gives 7.
int64_t getPixelScale(int64_t pixelScale) { return pixelScale < 1 ? 1 : pixelScale > 7 ? 7 : pixelScale; }

// The order matters: the hints precede `SDL_Init` and the renderer that reads them, and `onInit`
// runs before `createWindow`, so the title, scale and fullscreen flag it leaves in the block shape
// the window.
void start(App& app, hw::SharedHardwareBlock& block) {
    check(!app.running && app.onInit && app.onUpdate && app.onIrq, "app not running and callbacks set");
    SDL_SetHint("SDL_RENDER_BATCHING", "1");
    SDL_SetHint("SDL_RENDER_VSYNC", "1");
    SDL_SetHint("SDL_VIDEO_DOUBLE_BUFFER", "1");
    SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "system");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER) != 0) {
        // Audio is the one subsystem the game can do without (a sound server
        // that is not running): start the others, then audio on the dummy driver.
        const std::string why = std::string("Audio failed to start: ") + SDL_GetError();
        // `why` is copied before this second `SDL_Init`, which may replace SDL's error text.
        // Silent audio is tried only once video and controllers are up.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0 || !audio::useSilentAudio(why))
            failSdl("SDL_Init failed.");
    }
    loadControllerDatabase();
    audio::openMixer();
    video::setLcdSize(app.lcdWidth, app.lcdHeight);
    video::gbaInit(block);
    {
        InGameModule inGame;
        app.onInit(&block);
    }
    createWindow(app, block);
}

// Repeats only the game's own initialisation; window, texture and mixer stay as they are.
void reinit(App& app, hw::SharedHardwareBlock& block) {
    InGameModule inGame;
    app.onInit(&block);
}

void update(App& app) {
    {
        InGameModule inGame;
        app.onUpdate();
    }
    audio::updateMixer();
    // Counts updates, not time, and only while the cursor shows: mouse motion sets 60, so the 60th
    // update after the last motion hides it.
    if (app.mouseHideCountdown > 0 && SDL_ShowCursor(SDL_QUERY) != 0) {
        if (--app.mouseHideCountdown == 0) SDL_ShowCursor(SDL_DISABLE);
    }
}

void draw(App& app, hw::SharedHardwareBlock& block) {
    InGameModule inGame;  // the game runs in the frame's interrupts
    video::vidDraw(block, app.onIrq);
}

// Unlocking hands the drawn pixels to the texture, so it must precede the copy. The old pointer is
// dead from then on, hence the new lock and `vidSetBuffer` before the next `draw`.
void present(App& app) {
    if (SDL_RenderClear(app.renderer) != 0) failSdl("SDL_RenderClear failed.");
    SDL_UnlockTexture(app.texture);
    if (SDL_RenderCopy(app.renderer, app.texture, nullptr, nullptr) != 0) failSdl("SDL_RenderCopy failed.");
    SDL_RenderPresent(app.renderer);
    int pitch = 0;
    void* pixels = nullptr;
    lockTexture(app, pitch, pixels);
    video::vidSetBuffer(pitch, pixels);
}

void handleEvents(App& app, hw::SharedHardwareBlock& block, bool ranStep) {
    // Done before polling, so keys pressed in this pass are compared with the set from before it.
    // Clearing the latch lets the fullscreen hot key work again.
    if (ranStep) {
        input::updateKeys();
        app.hotKeyUsed = false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: app.running = false; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                SDL_Window* w = SDL_GetWindowFromID(event.window.windowID);
                check(w != nullptr, "window of a close request exists");
                if (w == app.window) app.running = false;
            }
            break;
        case SDL_KEYDOWN: input::pressKey(event.key); break;
        case SDL_KEYUP: input::releaseKey(event.key); break;
        case SDL_MOUSEMOTION:
            if (SDL_ShowCursor(SDL_QUERY) == 0) SDL_ShowCursor(SDL_ENABLE);
            app.mouseHideCountdown = 60;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL counts quick clicks as 1, 2, 3, so testing for exactly 2 keeps a third click
            // from toggling back.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.clicks == 2) toggleFullscreen(app, block);
            break;
        case SDL_CONTROLLERDEVICEADDED: input::addGamepad(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: input::deleteGamepad(event.cdevice.which); break;
        default: break;
        }
    }
    if (ranStep) input::updateGamepads();
    // The register is active low, a 0 bit meaning pressed: no keys gives 0xFFFF, and bit 0 alone
    // gives 0xFFFE. It is written on every pass, with or without a step.
    block.reg16(hw::reg::KEYINPUT) = static_cast<uint16_t>(~input::handheldKeys());
}

void applyVideoSettings(App& app, hw::SharedHardwareBlock& block, bool takeTitle) {
    const bool fullscreen = block.videoSettings.fullscreen != 0;
    if (takeTitle) app.title = titleOf(block);
    SDL_SetWindowTitle(app.window, app.title.c_str());
    const int64_t scale = getPixelScale(block.videoSettings.pixelScale);
    SDL_SetWindowSize(app.window, static_cast<int>(app.lcdWidth * scale), static_cast<int>(app.lcdHeight * scale));
    // A refused switch is only logged, and the game goes on.
    if (SDL_SetWindowFullscreen(app.window, fullscreen ? kFullscreenFlags : 0) != 0)
        SDL_Log("%s", "Setting fullscreen failed.");
}

void toggleFullscreen(App& app, hw::SharedHardwareBlock& block) {
    // The block's setting is flipped first because `applyVideoSettings` reads the mode from there;
    // passing false keeps the current title.
    block.videoSettings.fullscreen = block.videoSettings.fullscreen ? 0 : 1;
    applyVideoSettings(app, block, false);
}

void checkFullscreenHotKeys(App& app, hw::SharedHardwareBlock& block) {
    // "Just pressed" compares with the key set of the last pass that ran a
    // step, so without the latch a display faster than the game (passes
    // without a step) would see one press twice and toggle back.
    if (app.hotKeyUsed || !input::fullscreenHotKey()) return;
    // Holds until `handleEvents` next runs with `ranStep` true.
    app.hotKeyUsed = true;
    toggleFullscreen(app, block);
}

// Destroying the renderer also frees its textures, so `texture` is only cleared. The null tests
// allow for a window or renderer that was not created.
void end(App& app) {
    if (app.renderer) SDL_DestroyRenderer(app.renderer);
    if (app.window) SDL_DestroyWindow(app.window);
    app.renderer = nullptr;
    app.texture = nullptr;
    app.window = nullptr;
    audio::closeMixer();
    SDL_Log("%s", "SDL shutdown completed");
    SDL_Quit();
}

}  // namespace app
}  // namespace velmo
