// Options applied to audio and video, at start and when they change.
#pragma once

namespace configprocs {

void applyInitialOptions(bool isSoftReset);
void detectConfigChanges();

}  // namespace configprocs
