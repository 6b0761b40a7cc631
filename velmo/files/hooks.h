// The tests' hooks into the file services (files.h: setWriteHook,
// setFailureHook), as the services ask them.
#pragma once

#include <string>

#include "velmo/files.h"

namespace velmo::files {

// Whether a step of a write or a read may make its system call; when the
// failure hook fails it instead, errno holds the reason, as after a failed
// call. `path` is what the hook is told: the file the game asked for.
bool stepRuns(FileStep step, const std::string& path);

// Tells the write hook that the new contents of a write are whole on disk in
// the temporary file at tempPath.
void newContentsWhole(const std::string& tempPath);

}  // namespace velmo::files
