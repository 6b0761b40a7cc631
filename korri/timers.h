#pragma once

namespace korri::timers {
// Seconds from the runner's performance counter.
double getPerfTimer();
}
