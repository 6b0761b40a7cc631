#include "velmo/files/temporaries.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "abi/velmo_abi.h"
#include "velmo/files.h"
#include "velmo/files/hooks.h"
#include "velmo/files/locks.h"
#include "velmo/files/paths.h"
#include "velmo/files/record.h"

namespace velmo::files {
namespace {

constexpr std::string_view kFreshMark = ".tmp.";
constexpr int kFreshLength = 6;

bool isNameCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What a temporary file's name was made for: what comes before `mark` and,
// for a fresh name, the characters after it. Empty when the name is not of
// that form.
std::string_view madeFor(std::string_view name, std::string_view mark, bool fresh) {
    const size_t tail = mark.size() + (fresh ? kFreshLength : 0);
    if (name.size() <= tail) return {};
    const std::string_view end = name.substr(name.size() - tail);
    if (!end.starts_with(mark) || !std::all_of(end.begin() + mark.size(), end.end(), isNameCharacter)) return {};
    return name.substr(0, name.size() - tail);
}

std::string freshName(const std::string& target) {
    static constexpr char kCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kCharacters - 2);
    std::string name = target + std::string(kFreshMark);
    for (int n = 0; n < kFreshLength; ++n) name += kCharacters[pick(random)];
    return name;
}

// Enters temp.path in the record of the target's folder, when it is one of
// the save folder's files. Where the record cannot be kept the write goes
// on, and says so: a kill then leaves a file that no sweep removes.
void enter(Temporary& temp, const Target& target) {
    if (target.record.empty()) return;
    if (enterTemporary(target.record, temp.path)) {
        temp.record = target.record;
        return;
    }
    const int error = errno;
    SDL_Log("Could not enter %s in %s (%s): a kill during this write would leave it behind", temp.path.c_str(),
            recordOf(target.record).c_str(), std::strerror(error));
    errno = error;
}

void takeOut(Temporary& temp) {
    const int error = errno;
    if (!temp.record.empty() && !takeOutTemporary(temp.record, temp.path))
        SDL_Log("Could not take %s out of %s (%s)", temp.path.c_str(), recordOf(temp.record).c_str(),
                std::strerror(errno));
    temp.record.clear();
    errno = error;
}

void closeKeepingErrno(int fd) {
    const int error = errno;
    ::close(fd);
    errno = error;
}

// Closes a descriptor the new bytes went through, whatever it answers (an
// interrupted close has closed it too). False with errno set when the close
// reports that a write failed, or the failure hook says so.
bool closeWritten(int fd, const std::string& file) {
    const bool runs = stepRuns(FileStep::close, file);
    const int error = errno;
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (runs) return closed;
    errno = error;
    return false;
}

bool writeAll(int fd, std::string_view bytes, const std::string& file) {
    const char* data = bytes.data();
    size_t size = bytes.size();
    while (size > 0) {
        if (!stepRuns(FileStep::write, file)) return false;
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string temporaryPath(const std::string& path) { return path + std::string(kTemporarySuffix); }

namespace {

// Takes the lock of the temporary file just opened at fd, as it is still
// named: where the file system grants no locks, it goes unlocked. False with
// errno set when it cannot be had (EAGAIN: the name changed under us).
bool lockedAsNamed(int fd, const std::string& path) {
    if (!lockExclusive(fd, path, true) && !noLocksHere(errno)) return false;
    if (stillNamed(fd, path)) return true;
    errno = EAGAIN;
    return false;
}

// The temporary file opened at fd, locked: ready to fill.
bool made(Temporary& temp, int fd) {
    temp.fd = fd;
    return true;
}

// A temporary file this write made and cannot use: removed, and its entry
// taken out; errno is kept.
void unmade(Temporary& temp, int fd) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.path.c_str());
    errno = error;
}

}  // namespace

bool makeFixedTemporary(Temporary& temp, const Target& target) {
    temp.path = temporaryPath(target.path);
    // Entered before it is made: a kill at any moment leaves no file the
    // record does not name.
    enter(temp, target);
    if (!stepRuns(FileStep::create, target.path)) {
        takeOut(temp);
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Without waiting: a FIFO of that name is no file to write, and is
        // refused below rather than waited on.
        const int fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A leftover we may not write (say, from another user), or a FIFO
            // nobody reads: replace it. What the open met is the reason given.
            const int error = errno;
            if (attempt == 0 && (error == EACCES || error == ELOOP || error == ENXIO) && ::unlink(temp.path.c_str()) == 0)
                continue;
            errno = error;
            break;
        }
        if (lockedAsNamed(fd, temp.path)) {
            // A file of other names too (a hard link to one elsewhere) is not
            // cut and written: only this name of it goes.
            struct stat st {};
            if (::fstat(fd, &st) == 0 && st.st_nlink > 1) {
                ::close(fd);
                if (attempt == 0 && ::unlink(temp.path.c_str()) == 0) continue;
                errno = EEXIST;
                break;
            }
            if (::ftruncate(fd, 0) == 0 && made(temp, fd)) return true;
            unmade(temp, fd);
            break;
        }
        if (errno == EAGAIN) {
            ::close(fd);
            continue;
        }
        unmade(temp, fd);
        break;
    }
    takeOut(temp);
    return false;
}

bool makeFreshTemporary(Temporary& temp, const Target& target, const std::string& lands) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.path = freshName(lands);
        enter(temp, target);
        if (!stepRuns(FileStep::create, target.path)) {
            takeOut(temp);
            return false;
        }
        const int fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            takeOut(temp);
            if (errno == EEXIST) continue;
            return false;
        }
        if (lockedAsNamed(fd, temp.path) && made(temp, fd)) return true;
        unmade(temp, fd);
        takeOut(temp);
        if (errno != EAGAIN) return false;
    }
    errno = EAGAIN;
    return false;
}

bool fillTemporary(const Temporary& temp, std::string_view bytes, mode_t mode, const Target& target) {
    const std::string& file = target.path;
    ::fchmod(temp.fd, mode);
    // The bytes go through a descriptor of their own, closed before the file
    // is put in place: where the file system reports a failed write only when
    // it is closed (NFS), the write fails here. The lock stays with the first.
    const int out = ::fcntl(temp.fd, F_DUPFD_CLOEXEC, 0);
    if (out < 0) return false;
    if (!writeAll(out, bytes, file) || !stepRuns(FileStep::fsync, file) || ::fsync(out) != 0) {
        closeKeepingErrno(out);
        return false;
    }
    if (!closeWritten(out, file)) return false;
    newContentsWhole(temp.path);
    return true;
}

void enterWholeTemporary(const Temporary& temp, const std::string& keptAs) {
    struct stat whole {};
    if (!temp.record.empty() && (::fstat(temp.fd, &whole) != 0 || !enterWhole(temp.record, temp.path, keptAs, whole)))
        SDL_Log("Could not enter %s in %s (%s): a kill before it is in place would leave it for the next start to remove",
                temp.path.c_str(), recordOf(temp.record).c_str(), std::strerror(errno));
}

void temporaryPlaced(Temporary& temp) {
    ::close(temp.fd);
    temp.fd = -1;
    takeOut(temp);
}

void dropTemporary(Temporary& temp) {
    const int error = errno;
    ::unlink(temp.path.c_str());
    if (temp.fd >= 0) ::close(temp.fd);
    temp.fd = -1;
    takeOut(temp);
    errno = error;
}

std::string_view fixedTemporaryOf(std::string_view name) {
    const std::string_view file = madeFor(name, kTemporarySuffix, false);
    return isGameFileName(file) ? file : std::string_view{};
}

std::string_view freshTemporaryOf(std::string_view name) { return madeFor(name, kFreshMark, true); }

}  // namespace velmo::files
