// One clock on the host's performance timer, in seconds, that runs apart from
// the 60 Hz frame count: the rhythm game keeps its notes in step with the
// music by it. Each user resets it before use. Pausing banks the time run so
// far; between pause and resume the clock is not to be read (it would count
// the paused stretch twice), and resume restarts it from now.
#pragma once

namespace minigames::general::realtime_timer {

struct RealtimeTimerState {
    double StartTime = 0.0;     // performance timer at the last reset or resume
    double ResidualTime = 0.0;  // time banked before StartTime
    bool operator==(const RealtimeTimerState&) const = default;
};
extern RealtimeTimerState state;

void rtTimerReset(double offset);
// The clock reads -frames handheld frames (59.7275 a second) and reaches 0
// that long after the call.
void rtTimerRhythmGameReset(int frames);
double rtTimerGetCurrentTime();
void rtTimerPause();
void rtTimerResume();
void rtTimerAddResidualOffset(double delta);

}  // namespace minigames::general::realtime_timer
