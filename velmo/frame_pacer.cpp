/*
 * Turns counter readings into fixed steps: measure() adds each pass's smoothed interval to
 * frameAccumulator, and takeStep() spends it one frame at a time. start() has to come first, as it
 * sets the tick lengths and the first reference reading.
 */
#include "velmo/frame_pacer.h"

namespace velmo {
namespace {
int64_t absolute(int64_t v) { return v < 0 ? -v : v; }
}  // namespace

void FramePacer::start(uint64_t counter, uint64_t frequency) {
    previousCounter = counter;
    ticksPerFrame = static_cast<int64_t>(static_cast<double>(frequency) / 60.0);
    snapTolerance = static_cast<int64_t>(static_cast<double>(frequency) * 0.0008);
}

int64_t FramePacer::snap(int64_t v) const {
    const struct {
        int64_t candidate;
        int64_t tolerance;
    } table[] = {
        {ticksPerFrame / 4, 4 * snapTolerance}, {ticksPerFrame / 3, 3 * snapTolerance},
        {ticksPerFrame / 2, 2 * snapTolerance}, {ticksPerFrame, snapTolerance},
        {2 * ticksPerFrame, snapTolerance / 2}, {3 * ticksPerFrame, snapTolerance / 3},
        {4 * ticksPerFrame, snapTolerance / 4},
    };
    // At 1,000,000 ticks a second a frame is 16666 and the tolerance 800, so 16100 becomes 16666.
    for (const auto& row : table)
        if (absolute(v - row.candidate) < row.tolerance) v = row.candidate;
    return v;
}

void FramePacer::measure(uint64_t counter) {
    const int64_t delta = static_cast<int64_t>(counter - previousCounter);
    previousCounter = counter;
    // The first interval is averaged with itself; averaging it with the -1 marker would halve it.
    if (previousDelta == -1) previousDelta = delta;
    const int64_t averaged = (previousDelta + delta) >> 1;
    previousDelta = delta;
    frameAccumulator += snap(averaged);
    // After a long stall at most six takeStep() calls succeed before the next measure(); the
    // excess time is dropped.
    if (frameAccumulator > 6 * ticksPerFrame) frameAccumulator = 6 * ticksPerFrame;
}

int64_t FramePacer::ticksUntilNextStep(uint64_t counter) const {
    const int64_t due = ticksPerFrame - frameAccumulator - static_cast<int64_t>(counter - previousCounter);
    return due > 0 ? due : 0;
}

bool FramePacer::takeStep() {
    if (frameAccumulator < ticksPerFrame) return false;
    frameAccumulator -= ticksPerFrame;
    return true;
}

}  // namespace velmo
