// The host service table at the end of the shared block, and the runner's
// own control services (quit, panic, performance timer).
#pragma once

#include "abi/velmo_abi.h"

namespace velmo {

// Fills slots 0..34 and 36..42; slot 35 (apply video settings) stays null.
void fillServiceTable(hw::SharedHardwareBlock& block);
// Publishes slot 35 once the window exists.
void publishApplyVideoSettings(hw::SharedHardwareBlock& block);
// The frequency the performance-timer service divides by, read when the
// frame timer starts.
void setPerfTimerFrequency(uint64_t frequency);

}  // namespace velmo

extern "C" {
void velmoQuit();
[[noreturn]] void velmoPanic(const char* message, const char* detail);
double velmoGetPerfTimer();
void velmoApplyVideoSettings();
}
