/*
 * Drives one game module from start-up to shutdown: hostMain reads the command line, then calls
 * startUp, runPass until the app stops running, and shutDown. The app, the shared block, the
 * module path and the pacer are process-wide, and the pieces pass their state on through them, so
 * startUp has to come first. A pass serves a pending reload, runs as many update and draw steps as
 * the pacer grants, and presents once.
 */
#include "velmo/runner.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "velmo/app.h"
#include "velmo/audio/mixer.h"
#include "velmo/block.h"
#include "velmo/fatal.h"
#include "velmo/input/input.h"
#include "velmo/loader.h"
#include "velmo/logging.h"
#include "velmo/services.h"
#include "velmo/storefront.h"

namespace velmo::runner {
namespace {

// Kept from start-up so that reloadGame can load the module from the same path.
std::string gGamePath;
FramePacer gPacer;

// Needed again after each load, because the old pointers lead into the unloaded module.
void setCallbacks(App& app) {
    const auto& e = loader::entryPoints();
    app.onInit = e.init;
    app.onUpdate = e.update;
    app.onIrq = e.handleIrq;
}

}  // namespace

FramePacer& pacer() { return gPacer; }
bool running() { return theApp().running; }

void startUp(const RunOptions& options) {
    if (options.logMode == "file")
        logging::setLogOutputToFile();
    else
        logging::setLogOutputToConsole();
    gGamePath = options.gamePath;

    auto& block = sharedBlock();
    loader::loadKorriGame(gGamePath);
    fillServiceTable(block);
    storefront::initSteam();
    storefront::holdSaveFolder(block);
    const hw::LcdSize lcd = loader::entryPoints().getLcdSize();

    App& app = theApp();
    // The reset comes before the size and the callbacks are set, or it would wipe them.
    app = App{};
    app.lcdWidth = lcd.width;
    app.lcdHeight = lcd.height;
    setCallbacks(app);
    app::start(app, block);
    check(app.running, "app running after start");
    publishApplyVideoSettings(block);
    input::initInput(&block.inputFrame);

    gPacer = FramePacer{};
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    setPerfTimerFrequency(frequency);
    gPacer.start(SDL_GetPerformanceCounter(), frequency);
}

void reloadGame() {
    auto& block = sharedBlock();
    App& app = theApp();
    // Cleared before the reload, so that a request made while the module starts again survives
    // until the next pass.
    block.softResetRequest = 0;
    audio::closeMixer();
    loader::unloadKorriGame();
    loader::loadKorriGame(gGamePath);
    setCallbacks(app);
    audio::openMixer();
    input::unpinAllControllers();
    app::reinit(app, block);
}

void runPass() {
    auto& block = sharedBlock();
    App& app = theApp();
    // Read ahead of the hot-key check, so a request first raised there waits for the next pass.
    const uint8_t resetRequest = block.softResetRequest;
    bool ranStep = false;
    app::checkFullscreenHotKeys(app, block);
    if (resetRequest != 0) reloadGame();
    gPacer.measure(SDL_GetPerformanceCounter());
    while (gPacer.takeStep()) {
        ranStep = true;
        app::update(app);
        app::draw(app, block);
    }
    app::present(app);
    app::handleEvents(app, block, ranStep);
    storefront::updateSteam();
    // With vsync off this sleep keeps the loop from spinning. The division rounds down to whole
    // milliseconds: 16,667 ticks at 1,000,000 per second give 16 ms.
    if (!app.vsync) {
        const int64_t wait = gPacer.ticksUntilNextStep(SDL_GetPerformanceCounter());
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000 / static_cast<int64_t>(SDL_GetPerformanceFrequency())));
    }
}

void shutDown() {
    SDL_Log("Closing mixer.");
    audio::closeMixer();
    SDL_Log("Unloading dll.");
    loader::unloadKorriGame();
    SDL_Log("Closing sdl app.");
    App& app = theApp();
    app::end(app);
    SDL_Log("Bye!");
    input::shutdownInput();
    // Drops the callbacks, which pointed into the module unloaded above.
    app = App{};
}

int hostMain(int argc, const char* const* argv) {
    const CommandLineOutcome outcome =
        parseCommandLine({argv, static_cast<size_t>(argc)}, std::getenv("VELMO_LOG_MODE"));
    if (!outcome.run) {
        std::fputs(outcome.message.c_str(), stderr);
        return outcome.exitCode;
    }
    startUp(outcome.options);
    while (running()) runPass();
    shutDown();
    return 0;
}

}  // namespace velmo::runner
