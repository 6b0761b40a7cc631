// The rule of a save folder file's backup names: what is kept beside the file
// goes under the first of them (hw::backupPath) that is free, over none of
// them. The runner's writer follows it on the disk, the test doubles in
// memory.
#pragma once

#include <cerrno>
#include <string>

#include "abi/velmo_abi.h"

namespace velmo::files {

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

}  // namespace velmo::files
