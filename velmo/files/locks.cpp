/*
 * Takes exclusive flock locks, and tells after the wait whether the locked descriptor is still the
 * file at its name.
 */
#include "velmo/files/locks.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "velmo/files/hooks.h"
#include "velmo/files/paths.h"

namespace velmo::files {

bool lockExclusive(int fd, const std::string& path, bool wait) {
    if (!stepRuns(FileStep::lock, path)) return false;
    int locked;
    do locked = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (locked != 0 && errno == EINTR);
    return locked == 0;
}

bool stillNamed(int fd, const std::string& name) {
    // lstat, so that a link now at the name does not pass for the file it leads to.
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && sameFile(held, named) &&
           S_ISREG(held.st_mode);
}

}  // namespace velmo::files
