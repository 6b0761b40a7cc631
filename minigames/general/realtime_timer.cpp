/*
 * Holds a start stamp and a banked time, and derives the current time from both on each read, so
 * nothing has to be updated every frame.
 */
#include "minigames/general/realtime_timer.h"

#include "korri/modules.h"
#include "korri/timers.h"

namespace minigames::general::realtime_timer {

constinit RealtimeTimerState state;

namespace {
constexpr double kHandheldFramesPerSecond = 59.7275;
double now() { return korri::timers::getPerfTimer(); }
}  // namespace

void rtTimerReset(double offset) {
    state.StartTime = now();
    state.ResidualTime = offset;
}

void rtTimerRhythmGameReset(int frames) {
    state.StartTime = now();
    // The double constant keeps the division fractional: 120 frames start the clock at about
    // -2.009 seconds.
    state.ResidualTime = -frames / kHandheldFramesPerSecond;
}

double rtTimerGetCurrentTime() { return now() - state.StartTime + state.ResidualTime; }

// StartTime stays as it was, so a second pause without a resume between would bank the same
// stretch again.
void rtTimerPause() { state.ResidualTime += now() - state.StartTime; }

void rtTimerResume() { state.StartTime = now(); }

void rtTimerAddResidualOffset(double delta) { state.ResidualTime += delta; }

namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(530, minigames_general_realtime_timer, moduleInit)
WENDLE_MODULE_STATE(minigames_general_realtime_timer, state)

}  // namespace minigames::general::realtime_timer
