// The start-up sweep: the temporary files that writes cut short left behind,
// as the save folder's record names them, removed.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "abi/velmo_abi.h"
#include "velmo/files.h"
#include "velmo/files/locks.h"
#include "velmo/files/paths.h"
#include "velmo/files/record.h"
#include "velmo/files/temporaries.h"

namespace velmo::files {
namespace {

enum class Left {
    removed,  // a write cut short left it: removed now
    busy,     // a write holds it, or it cannot be told: its entry stays
    gone,     // nothing of the writer's is there: its entry goes
};

// Removes the temporary file at temp when no write holds it. It is opened
// read-write, without following a link or waiting on a FIFO: NFS grants the
// exclusive lock that tells a file left behind from one being written only
// on a file opened for writing.
Left removeLeftover(const std::string& temp) {
    if (!isTemporaryName(hw::fileName(temp))) return Left::gone;
    const int fd = ::open(temp.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Left::gone;
    if (!lockExclusive(fd, temp, false)) {
        ::close(fd);
        return Left::busy;
    }
    const bool removed = stillNamed(fd, temp) && ::unlink(temp.c_str()) == 0;
    ::close(fd);
    return removed ? Left::removed : Left::gone;
}

}  // namespace

int removeStaleTemporaries(const std::string& folder) {
    std::map<std::string, int> removedFrom;
    goThroughRecord(folder, [&](const std::string& temp) {
        const Left left = removeLeftover(temp);
        if (left == Left::removed) ++removedFrom[folderOf(temp)];
        return left == Left::busy;
    });
    int removed = 0;
    for (const auto& [from, count] : removedFrom) {
        SDL_Log("Removed %d unfinished temporary file(s) from %s", count, from.c_str());
        removed += count;
    }
    return removed;
}

}  // namespace velmo::files
