#include "velmo/files/read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "velmo/files.h"
#include "velmo/files/hooks.h"
#include "velmo/files/results.h"

namespace velmo::files {
namespace {

// A file opened for the read service, or why the read service refuses it.
struct Opened {
    int fd = -1;
    int64_t size = 0;
    std::string refusal;  // the read service's message
    int error = 0;        // the system's reason, 0 for a refusal of our own
};

// Opens what the read service reads at path (links followed): a plain file no
// larger than the limit, in bytes.
Opened openToRead(const std::string& path, int64_t limit) {
    Opened opened;
    // Opened without waiting: a FIFO in the file's place would otherwise
    // hold the open until something writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        opened.refusal = cannotOpen(path);
        opened.error = errno;
        return opened;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        opened.refusal = cannotOpen(path);
        opened.error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    } else if (!S_ISREG(st.st_mode)) {
        // Only a plain file is read: a FIFO, a socket or a device may block
        // or never end.
        opened.refusal = cannotOpen(path) + " (not a regular file)";
    } else if (st.st_size > limit) {
        opened.refusal = tooLarge(path, limit);
    } else {
        opened.fd = fd;
        opened.size = st.st_size;
        return opened;
    }
    ::close(fd);
    return opened;
}

}  // namespace

WholeRead readWhole(const std::string& path, int64_t limit) {
    WholeRead read;
    const Opened opened = openToRead(path, limit);
    if (opened.fd < 0) {
        read.refusal = opened.refusal;
        read.error = opened.error;
        return read;
    }
    // Judged by its size, and in any case by what it gives: a file that
    // grows while it is read is cut off one byte past the limit.
    read.bytes.reserve(static_cast<size_t>(opened.size));
    char buffer[65536];
    for (;;) {
        const size_t room = static_cast<size_t>(limit) + 1 - read.bytes.size();
        const ssize_t n = stepRuns(FileStep::read, path) ? ::read(opened.fd, buffer, std::min(sizeof buffer, room)) : -1;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.refusal = kCannotRead;
            read.error = errno;
            break;
        }
        if (n == 0) break;
        read.bytes.append(buffer, static_cast<size_t>(n));
        if (read.bytes.size() > static_cast<size_t>(limit)) {
            read.refusal = tooLarge(path, limit);
            break;
        }
    }
    ::close(opened.fd);
    if (!read.refusal.empty()) read.bytes.clear();
    return read;
}

std::string whyUnreadable(const WholeRead& read) {
    return read.refusal + (read.error ? std::string(" (") + std::strerror(read.error) + ")" : "");
}

Timestamp lastModified(const char* path) {
    struct stat st {};
    if (!path || ::stat(path, &st) != 0) return {};
    return {static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace velmo::files

extern "C" hw::FileResult velmoReadFile(const char* path) {
    using namespace velmo::files;
    const std::string p = path ? path : "";
    const WholeRead read = readWhole(p, hw::readLimit(p));
    return read.refusal.empty() ? success(read.bytes) : ioError(read.refusal, read.error);
}

extern "C" bool velmoFileExists(const char* path) {
    struct stat st {};
    if (!path) return false;
    if (::stat(path, &st) == 0) return !S_ISDIR(st.st_mode);
    // Only a path that is surely not there is missing. A folder on the way
    // that may not be searched (or a loop of links) hides whether the file is
    // there: a caller that goes on to read it learns that it cannot, rather
    // than taking a save folder it cannot read for an empty one.
    return errno != ENOENT && errno != ENOTDIR;
}
