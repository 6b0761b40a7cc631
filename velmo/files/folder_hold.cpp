#include "velmo/files/folder_hold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "velmo/files.h"
#include "velmo/files/locks.h"
#include "velmo/files/paths.h"

namespace velmo::files {
namespace {

// The folder this process holds: the descriptor that carries the lock (the
// folder's, or its hold file's), and which folder it is.
struct Held {
    int fd = -1;
    struct stat folder {};
    std::string holdFile;  // the file locked in the folder, when the folder itself could not be
    pid_t by = 0;          // the process that took it (a child forked since holds nothing)
};
Held gHeld;

// The folder another process holds, when holdFolder found one.
bool gFolderInUse = false;
struct stat gFolderInUseId {};

FolderHold inUseBy(const struct stat& folder) {
    gFolderInUse = true;
    gFolderInUseId = folder;
    errno = EWOULDBLOCK;
    return FolderHold::inUse;
}

// Where a folder cannot be locked (NFS locks only what is open for writing):
// a file of the runner's own in it, opened read-write, locked as the folder
// would be. One removed while this opened it is made again.
FolderHold holdByFile(const std::string& folder, const struct stat& id) {
    const std::string name = folder + "/" + std::string(kFolderHold);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, creationMode());
        if (fd < 0) return FolderHold::failed;
        if (!lockExclusive(fd, name, false)) {
            const int error = errno;
            if (error == EWOULDBLOCK) {
                ::close(fd);
                return inUseBy(id);
            }
            // Not held (where the file system grants no locks, by no one):
            // the file of ours that would have carried it goes.
            if (stillNamed(fd, name)) ::unlink(name.c_str());
            ::close(fd);
            errno = error;
            return FolderHold::failed;
        }
        if (stillNamed(fd, name)) {
            gHeld = {fd, id, name, ::getpid()};
            return FolderHold::held;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return FolderHold::failed;
}

}  // namespace

FolderHold holdFolder(const std::string& folder) {
    releaseFolder();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FolderHold::failed;
    struct stat id {};
    if (::fstat(fd, &id) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return FolderHold::failed;
    }
    if (lockExclusive(fd, folder, false)) {
        gHeld = {fd, id, {}, ::getpid()};
        return FolderHold::held;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return inUseBy(id);
    // A folder that takes no lock: EBADF on NFS (a folder cannot be opened
    // for writing), ENOLCK or EOPNOTSUPP where there are no such locks.
    if (error == EBADF || error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) return holdByFile(folder, id);
    errno = error;
    return FolderHold::failed;
}

void releaseFolder() {
    if (gHeld.fd >= 0) {
        // Removed while it is still locked: a process that opened it meanwhile
        // finds it gone once it has the lock, and makes a new one.
        if (!gHeld.holdFile.empty() && gHeld.by == ::getpid()) ::unlink(gHeld.holdFile.c_str());
        ::close(gHeld.fd);
    }
    gHeld = {};
    gFolderInUse = false;
}

bool inFolderInUse(const std::string& path) {
    struct stat folder {};
    return gFolderInUse && ::stat(folderOf(path).c_str(), &folder) == 0 && sameFile(folder, gFolderInUseId);
}

bool holdsFolderOf(const std::string& path) {
    struct stat folder {};
    return gHeld.fd >= 0 && ::stat(folderOf(path).c_str(), &folder) == 0 && sameFile(gHeld.folder, folder);
}

}  // namespace velmo::files
