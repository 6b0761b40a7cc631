// Fixed 60 Hz steps from a performance counter, with the measured interval
// smoothed and snapped to whole or simple fractional frames.
#pragma once

#include <cstdint>

namespace velmo {

struct FramePacer {
    int64_t ticksPerFrame = 0;
    int64_t snapTolerance = 0;     // 0.8 ms of ticks
    int64_t frameAccumulator = 0;  // ticks not yet consumed by steps
    int64_t previousDelta = -1;    // raw interval of the previous pass; -1 = none
    uint64_t previousCounter = 0;

    void start(uint64_t counter, uint64_t frequency);
    // The averaged interval snapped to the nearest simple frame fraction or multiple.
    int64_t snap(int64_t averaged) const;
    // Reads the counter for this pass and adds the snapped interval (capped at
    // six frames of backlog).
    void measure(uint64_t counter);
    // True, consuming one frame, while a whole frame is accumulated.
    bool takeStep();
    // Ticks from `counter` until the time measured since the last pass adds
    // up to a whole frame; 0 when it already does. A loop whose presenting
    // does not wait for the display sleeps this long, so that every pass
    // measures about one frame and runs one step.
    int64_t ticksUntilNextStep(uint64_t counter) const;
};

}  // namespace velmo
