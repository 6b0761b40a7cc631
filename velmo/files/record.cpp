#include "velmo/files/record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "abi/velmo_abi.h"
#include "velmo/files.h"
#include "velmo/files/locks.h"
#include "velmo/files/paths.h"

namespace velmo::files {
namespace {

std::string recordOf(const std::string& folder) { return folder + "/" + std::string(kUnfinishedWrites); }

std::string entryOf(const std::string& folder, const std::string& temp) {
    return folderOf(temp) == folder ? std::string(hw::fileName(temp)) : absolute(temp);
}

std::string temporaryOf(const std::string& folder, const std::string& entry) {
    return entry.starts_with('/') ? entry : folder + "/" + entry;
}

// The record, open and locked; -1 when it is not there (and is not to be
// made) or cannot be locked. One removed while this waited on its lock is
// opened again.
int openRecord(const std::string& record, bool make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(record.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | (make ? O_CREAT : 0), creationMode());
        if (fd < 0) return -1;
        if (lockExclusive(fd, record, true) && stillNamed(fd, record)) return fd;
        const int error = errno;
        ::close(fd);
        if (error == EBADF || error == ENOLCK) return -1;  // it cannot be locked here
    }
    errno = EAGAIN;
    return -1;
}

// The whole lines of the record.
std::vector<std::string> entriesIn(int fd) {
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        at += n;
    }
    std::vector<std::string> entries;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start) entries.push_back(text.substr(start, end - start));
    return entries;
}

// Writes the entries back over the record, or removes it when none is left
// (while it is locked: a writer waiting on it finds it gone and makes a new
// one).
void rewrite(int fd, const std::string& record, const std::vector<std::string>& entries) {
    if (entries.empty()) {
        ::unlink(record.c_str());
        return;
    }
    std::string text;
    for (const std::string& entry : entries) text += entry + "\n";
    if (::ftruncate(fd, 0) != 0) return;
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

bool enterTemporary(const std::string& folder, const std::string& temp) {
    const std::string entry = entryOf(folder, temp) + "\n";
    if (std::count(entry.begin(), entry.end(), '\n') != 1) return false;
    const int error = errno;
    const int fd = openRecord(recordOf(folder), true);
    if (fd < 0) {
        errno = error;
        return false;
    }
    const off_t end = ::lseek(fd, 0, SEEK_END);
    const bool entered = end >= 0 && ::pwrite(fd, entry.data(), entry.size(), end) == static_cast<ssize_t>(entry.size());
    ::close(fd);
    errno = error;
    return entered;
}

void takeOutTemporary(const std::string& folder, const std::string& temp) {
    const int error = errno;
    const std::string record = recordOf(folder);
    const int fd = openRecord(record, false);
    if (fd >= 0) {
        std::vector<std::string> entries = entriesIn(fd);
        const auto it = std::find(entries.begin(), entries.end(), entryOf(folder, temp));
        if (it != entries.end()) {
            entries.erase(it);
            rewrite(fd, record, entries);
        }
        ::close(fd);
    }
    errno = error;
}

int goThroughRecord(const std::string& folder, const std::function<bool(const std::string& temp)>& stays) {
    const std::string record = recordOf(folder);
    const int fd = openRecord(record, false);
    if (fd < 0) return 0;
    const std::vector<std::string> entries = entriesIn(fd);
    std::vector<std::string> staying;
    for (const std::string& entry : entries)
        if (stays(temporaryOf(folder, entry))) staying.push_back(entry);
    rewrite(fd, record, staying);
    ::close(fd);
    return static_cast<int>(entries.size());
}

}  // namespace velmo::files
