/*
 * Gives the game module its way back into the runner: a table of C functions in the shared block,
 * plus the few services that act on the runner itself. The table is filled in two stages, with the
 * video-settings slot left null until publishApplyVideoSettings. The C signatures carry no
 * context, so the quit and video services reach for the process-wide app.
 */
#include "velmo/services.h"

#include <SDL.h>

#include <cstdlib>

#include "velmo/app.h"
#include "velmo/audio/mixer.h"
#include "velmo/block.h"
#include "velmo/files.h"
#include "velmo/input/input.h"
#include "velmo/storefront.h"
#include "velmo/video/video.h"

namespace velmo {
namespace {
// Zero until setPerfTimerFrequency is called; until then velmoGetPerfTimer asks SDL for the
// frequency.
uint64_t gPerfFrequency = 0;
}  // namespace

void setPerfTimerFrequency(uint64_t frequency) { gPerfFrequency = frequency; }

// Running this again nulls the video-settings slot, so publishApplyVideoSettings has to follow it.
void fillServiceTable(hw::SharedHardwareBlock& block) {
    auto& s = block.services;
    s.quit = velmoQuit;
    s.panic = velmoPanic;
    // SDL_Log takes a printf format, so a percent sign in the game's first argument is read as a
    // conversion.
    s.log = SDL_Log;
    s.setSampleData = velmoSetSampleData;
    s.createSourceFromSample = velmoCreateSourceFromSample;
    s.createSourceFromFile = velmoCreateSourceFromFile;
    s.destroySource = velmoDestroySource;
    s.sourceDone = velmoSourceDone;
    s.playSource = velmoPlaySource;
    s.pauseSource = velmoPauseSource;
    s.cancelSource = velmoCancelSource;
    s.setSourceRate = velmoSetSourceRate;
    s.setSourceVolume = velmoSetSourceVolume;
    s.setSourcePanning = velmoSetSourcePanning;
    s.setSourcePosition = velmoSetSourcePosition;
    s.getSourcePosition = velmoGetSourcePosition;
    s.setSourceTime = velmoSetSourceTime;
    s.getSourceTime = velmoGetSourceTime;
    s.setSourceGroup = velmoSetSourceGroup;
    s.setAudioGroupVolume = velmoSetAudioGroupVolume;
    s.startDma = velmoStartDma;
    s.stopDma = velmoStopDma;
    s.getGamepad = velmoGetGamepad;
    s.numGamepads = velmoNumGamepads;
    s.swapGamepads = velmoSwapGamepads;
    s.setKeyboardOnly = velmoSetKeyboardOnly;
    s.isKeyboardOnly = velmoIsKeyboardOnly;
    s.applyRumble = velmoApplyRumble;
    s.keyIsDown = velmoKeyIsDown;
    s.keyWasDown = velmoKeyWasDown;
    s.getPerfTimer = velmoGetPerfTimer;
    s.readFile = velmoReadFile;
    s.writeFile = velmoWriteFile;
    s.fileExists = velmoFileExists;
    s.getEnv = velmoGetEnv;
    s.applyVideoSettings = nullptr;
    s.setAchievement = velmoSetAchievement;
    s.setIntStat = velmoSetIntStat;
    s.setFloatStat = velmoSetFloatStat;
    s.setAvgStat = velmoSetAvgStat;
    s.storeStats = velmoStoreStats;
    s.getSaveDir = velmoGetSaveDir;
    s.getSteamLanguage = velmoGetSteamLanguage;
}

void publishApplyVideoSettings(hw::SharedHardwareBlock& block) {
    block.services.applyVideoSettings = velmoApplyVideoSettings;
}

}  // namespace velmo

// Only clears the flag: the current pass carries on, and hostMain's loop ends at its next test of
// running().
extern "C" void velmoQuit() { velmo::theApp().running = false; }

extern "C" void velmoPanic(const char* message, const char* detail) {
    if (detail)
        SDL_LogError(SDL_LOG_CATEGORY_ERROR, "Panic! %s\n%s", message ? message : "", detail);
    else
        SDL_LogError(SDL_LOG_CATEGORY_ERROR, "Panic! %s", message ? message : "");
    // Runs the exit procedures, the storefront's among them, but neither returns to the loop nor
    // calls shutDown.
    std::exit(1);
}

// Seconds as a double: 5,000,000 ticks at 2,000,000 per second give 2.5. The counter's starting
// point is arbitrary, so only differences between two readings mean anything.
extern "C" double velmoGetPerfTimer() {
    uint64_t frequency = velmo::gPerfFrequency ? velmo::gPerfFrequency : SDL_GetPerformanceFrequency();
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency);
}

extern "C" void velmoApplyVideoSettings() {
    velmo::app::applyVideoSettings(velmo::theApp(), velmo::sharedBlock(), true);
}
