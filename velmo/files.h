// File and environment services of the host service table.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "abi/velmo_abi.h"

namespace velmo::files {

struct Timestamp {
    int64_t seconds = 0;      // since the Unix epoch
    int64_t nanoseconds = 0;
    auto operator<=>(const Timestamp&) const = default;
};

// Modification time of the file or folder at path; the epoch when there is none.
Timestamp lastModified(const char* path);

// Called by writeFile after the new contents are on disk and before they
// replace the old file. Tests use it to interrupt a save at its worst moment.
using WriteHook = void (*)(const char* tempPath);
void setWriteHook(WriteHook hook);

// Tests make one step of a write fail as the system would: the hook is asked
// before the step's system call and answers 0 to let it run, or the errno
// value the call then fails with.
enum class WriteStep { create, write, rename };
using FailureHook = int (*)(WriteStep step, const char* path);
void setFailureHook(FailureHook hook);

// A write goes to path + this suffix first and is renamed into place.
inline constexpr std::string_view kTemporarySuffix = ".tmp";
std::string temporaryPath(const std::string& path);

// Seconds after which a temporary file of an earlier version of the writer,
// which took no lock, is taken as abandoned.
inline constexpr int64_t kOldTemporaryAge = 60;

// Removes the temporary files that writes cut short (by a kill or a crash)
// left in folder; a file that a write is still filling is left alone.
// Returns how many were removed.
int removeStaleTemporaries(const std::string& folder);

}  // namespace velmo::files

// A failed read or write returns the text the file services have always
// given ("IOError: cannot open: <path>", "IOError: cannot write string to
// file") and the system's reason in the result's error field.
extern "C" {
// Refuses a file larger than hw::readLimit of its name without reading more
// than that many bytes of it.
hw::FileResult velmoReadFile(const char* path);
// Replaces the file atomically: the old contents stay whole until the new
// ones are complete on disk.
hw::FileResult velmoWriteFile(const char* path, const hw::SharedString* data);
bool velmoFileExists(const char* path);
hw::SharedString velmoGetEnv(const char* name);
}
