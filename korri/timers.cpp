/*
 * Reads the runner's performance timer, giving 0.0 without that service.
 */
#include "korri/timers.h"

#include "korri/platform.h"

namespace korri::timers {
double getPerfTimer() {
    auto fn = korriMem()->services.getPerfTimer;
    return fn ? fn() : 0.0;
}
}  // namespace korri::timers
