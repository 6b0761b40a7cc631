// What a write of a file of the save folder does with what stands in its
// place and cannot be written over: keeps it under the first free of its
// backup names, or refuses. The rule is written once, here: the runner's
// writer follows it on the disk, and the test doubles, which hold their files
// in memory, follow it there (memoryRead, memoryWrite). Nothing here touches
// the disk.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "abi/velmo_abi.h"

namespace velmo::files {

// The file services' results. A failure's text is "IOError: " + message;
// error is the system's reason (an errno value), 0 for a refusal of the
// runner's own.
hw::FileResult ioError(const std::string& message, int error);
hw::FileResult success(std::string_view text);

// The texts of the services' failures.
std::string cannotOpen(const std::string& path);  // "cannot open: <path>"
std::string tooLarge(const std::string& path, int64_t limit);
inline constexpr std::string_view kCannotRead = "cannot read from file";
inline constexpr std::string_view kCannotWrite = "cannot write string to file";

// Why what stands in the place of a file of the save folder is kept aside
// rather than written over or through: `reason` as the refusals and the log
// give it ("it could not be read"), `why` the detail the log gives after it.
struct Aside {
    std::string reason;  // empty: it is written over
    std::string why;
};
inline constexpr std::string_view kUnreadable = "it could not be read";

// Keeps what stands at path under the first of its backup names
// (hw::backupPath) that is free, over none of them. keep(name) puts it there
// and answers 0; or EEXIST when the name is taken, and the next is tried; or
// any other errno when it cannot be kept there, and no later name is tried.
// The name it is kept under, or empty with errno set (EEXIST: every name is
// taken).
template <typename Keep>
std::string underFirstFreeName(const std::string& path, Keep&& keep) {
    for (int n = 0; n < hw::kBackupNames; ++n) {
        std::string name = hw::backupPath(path, n);
        const int error = keep(name);
        if (error == 0) return name;
        if (error != EEXIST) {
            errno = error;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

// A write refused because what stands at path is to be kept aside and could
// not be: every backup name is taken (EEXIST), or keeping it failed (error).
hw::FileResult everyBackupNameTaken(const std::string& path, const Aside& aside);
hw::FileResult notKeptAside(const std::string& path, const Aside& aside, int error);
// A write that kept what stood at its path aside answers with the name it is
// now under; one that kept nothing, with an empty text.
inline hw::FileResult written(const std::string& keptAs) { return success(keptAs); }

// Files held in memory, by path, as the test doubles hold them.
using MemoryFiles = std::map<std::string, std::string>;
// Reads a file as the runner's read service does: a missing one is ENOENT, a
// file larger than hw::readLimit of its name is refused unread, and one whose
// read `fails` (the doubles make it so) fails as a read error does.
hw::FileResult memoryRead(const MemoryFiles& files, const std::string& path, bool fails = false);
// Writes a file as the runner's writer does: what stands at a file of the
// save folder and cannot be read (memoryRead with `readFails` of its path) is
// kept under the first free backup name, and the write answers with that
// name; or it is refused when every name is taken.
hw::FileResult memoryWrite(MemoryFiles& files, const std::string& path, std::string_view bytes,
                           const std::function<bool(const std::string&)>& readFails = {});

}  // namespace velmo::files
