/*
 * Holds the two test hooks in process-wide pointers; while they are null, steps run and finished
 * contents go unannounced.
 */
#include "velmo/files/hooks.h"

#include <cerrno>

namespace velmo::files {
namespace {

WriteHook gWriteHook = nullptr;
FailureHook gFailureHook = nullptr;

}  // namespace

void setWriteHook(WriteHook hook) { gWriteHook = hook; }
void setFailureHook(FailureHook hook) { gFailureHook = hook; }
FailureHook failureHook() { return gFailureHook; }

bool stepRuns(FileStep step, const std::string& path) {
    if (!gFailureHook) return true;
    const int error = gFailureHook(step, path.c_str());
    if (error == 0) return true;
    // Callers such as linkAside return errno straight after a false answer, so it must be set
    // last.
    errno = error;
    return false;
}

void newContentsWhole(const std::string& tempPath) {
    if (gWriteHook) gWriteHook(tempPath.c_str());
}

}  // namespace velmo::files
