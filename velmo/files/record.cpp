#include "velmo/files/record.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "abi/velmo_abi.h"
#include "velmo/files.h"
#include "velmo/files/backup_names.h"
#include "velmo/files/hooks.h"
#include "velmo/files/keep_aside.h"
#include "velmo/files/locks.h"
#include "velmo/files/paths.h"
#include "velmo/files/results.h"

namespace velmo::files {
namespace {

// The folder of a temporary file elsewhere as the system resolves it: the
// sweep takes no line with "." or ".." in it, nor one through a link it does
// not know.
std::string entryOf(const std::string& folder, const std::string& temp) {
    const std::string tempFolder = folderOf(temp);
    if (tempFolder == folder) return std::string(hw::fileName(temp));
    char resolved[PATH_MAX];
    if (!::realpath(tempFolder.c_str(), resolved)) return absolute(temp);
    const std::string at(resolved);
    return (at == "/" ? "" : at) + "/" + std::string(hw::fileName(temp));
}

// Why what stands at the record's name is no record the game can use; empty
// when it is one.
std::string whyNoRecord(const std::string& record, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return cannotOpen(record) + " (not a regular file)";
    // Written in place, a file of other names would change under them too.
    if (st.st_nlink > 1) return cannotOpen(record) + " (a file of other names too)";
    const int64_t limit = hw::readLimit(record);
    if (st.st_size > limit) return tooLarge(record, limit);
    return {};
}

// Moves what stands at the record's name aside, under the first free of its
// backup names, as the writer keeps aside what it cannot read: never
// removed. False with errno set when it could not be.
bool setAside(const std::string& record, const std::string& why) {
    const std::string kept = underFirstFreeName(record, [&](const std::string& name) {
        return renameToFree(record, name, FileStep::renameAside, record) ? 0 : errno;
    });
    if (kept.empty()) {
        const int error = errno;
        SDL_Log("Could not move %s aside (%s), as it is no record of unfinished writes: %s", record.c_str(),
                std::strerror(error), why.c_str());
        errno = error;
        return false;
    }
    SDL_Log("Moved %s aside to %s, as it is no record of unfinished writes: %s", record.c_str(), kept.c_str(),
            why.c_str());
    return true;
}

// The record, open and locked (where the file system grants locks); -1 with
// errno set when it is not there (and is not to be made) or cannot be
// opened. One removed while this waited on its lock is opened again.
int openRecord(const std::string& record, bool make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        struct stat st {};
        if (::lstat(record.c_str(), &st) == 0) {
            const std::string why = whyNoRecord(record, st);
            if (!why.empty() && (!setAside(record, why) || !make)) return -1;
        }
        // Without waiting: a FIFO that comes meanwhile is no record.
        const int fd = ::open(record.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (make ? O_CREAT : 0),
                              creationMode());
        if (fd < 0) {
            if ((errno == ELOOP || errno == EISDIR || errno == ENXIO) && attempt + 1 < 100) continue;
            return -1;
        }
        const bool locked = lockExclusive(fd, record, true) || noLocksHere(errno);
        const int error = errno;
        if (locked && stillNamed(fd, record)) return fd;
        ::close(fd);
        if (!locked && error != EINTR) {
            errno = error;
            return -1;
        }
    }
    errno = EAGAIN;
    return -1;
}

// The whole lines of the record, as their bytes are, read no further than
// the read limit of its name.
std::vector<std::string> linesIn(int fd, const std::string& record) {
    const size_t limit = static_cast<size_t>(hw::readLimit(record));
    std::string text;
    char buffer[4096];
    for (off_t at = 0; text.size() < limit;) {
        const ssize_t n = ::pread(fd, buffer, std::min(sizeof buffer, limit - text.size()), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        at += n;
    }
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start) lines.push_back(text.substr(start, end - start));
    return lines;
}

// Brings what was written to the record to the disk.
bool synced(int fd) {
    int done;
    do done = ::fdatasync(fd);
    while (done != 0 && errno == EINTR);
    return done == 0;
}

// Writes the lines back over the record, or removes it when none is left
// (while it is locked: a writer waiting on it finds it gone and makes a new
// one).
bool rewrite(int fd, const std::string& record, const std::vector<std::string>& lines) {
    if (!stepRuns(FileStep::record, record)) return false;
    if (lines.empty()) return ::unlink(record.c_str()) == 0 || errno == ENOENT;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    if (::ftruncate(fd, 0) != 0) return false;
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return synced(fd);
}

bool append(const std::string& folder, const std::string& line) {
    const std::string entry = line + "\n";
    if (std::count(entry.begin(), entry.end(), '\n') != 1 || entry.find('\0') != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    const std::string record = recordOf(folder);
    const int fd = openRecord(record, true);
    if (fd < 0) return false;
    bool entered = stepRuns(FileStep::record, record);
    if (entered) {
        const off_t end = ::lseek(fd, 0, SEEK_END);
        ssize_t n;
        do n = end < 0 ? -1 : ::pwrite(fd, entry.data(), entry.size(), end);
        while (n < 0 && errno == EINTR);
        if (n >= 0 && n != static_cast<ssize_t>(entry.size())) errno = ENOSPC;
        entered = n == static_cast<ssize_t>(entry.size()) && synced(fd);
    }
    const int error = errno;
    // A record made for this entry alone and left empty goes again.
    struct stat st {};
    if (!entered && ::fstat(fd, &st) == 0 && st.st_size == 0) ::unlink(record.c_str());
    ::close(fd);
    errno = error;
    return entered;
}

}  // namespace

std::string recordOf(const std::string& folder) { return folder + "/" + std::string(kUnfinishedWrites); }

bool enterTemporary(const std::string& folder, const std::string& temp) { return append(folder, entryOf(folder, temp)); }

bool enterWhole(const std::string& folder, const std::string& temp, const std::string& keptAs, const struct stat& whole) {
    return append(folder, entryOf(folder, temp) + " " + std::string(hw::fileName(keptAs)) + " " +
                              std::to_string(whole.st_ino) + " " + std::to_string(whole.st_size));
}

bool takeOutTemporary(const std::string& folder, const std::string& temp) {
    const std::string record = recordOf(folder);
    const int fd = openRecord(record, false);
    if (fd < 0) return errno == ENOENT;
    std::vector<std::string> lines = linesIn(fd, record);
    const std::string entry = entryOf(folder, temp);
    const auto isOfIt = [&](const std::string& line) { return line == entry || line.starts_with(entry + " "); };
    bool done = true;
    if (std::any_of(lines.begin(), lines.end(), isOfIt)) {
        std::erase_if(lines, isOfIt);
        done = rewrite(fd, record, lines);
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}

int goThroughRecord(const std::string& folder, const std::function<Lines(const Lines& lines)>& staying) {
    const std::string record = recordOf(folder);
    const int fd = openRecord(record, false);
    if (fd < 0) return 0;
    const Lines lines = linesIn(fd, record);
    const Lines stay = staying(lines);
    if ((stay != lines || lines.empty()) && !rewrite(fd, record, stay))
        SDL_Log("Could not write %s (%s)", record.c_str(), std::strerror(errno));
    ::close(fd);
    return static_cast<int>(lines.size());
}

}  // namespace velmo::files
