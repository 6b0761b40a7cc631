#include "velmo/files/temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The folder whose record a write of `file` enters its temporary file in:
// the save folder, for its own files and their backup names.
std::string recordFor(const std::string& file) {
    return isGameFileName(hw::fileName(file)) ? folderOf(file) : std::string();
}

// Enters temp.path in the record, when the write is of one of the save
// folder's files; where the record cannot be kept the write goes on.
void enter(Temporary& temp, const std::string& file) {
    const std::string folder = recordFor(file);
    if (!folder.empty() && enterTemporary(folder, temp.path)) temp.record = folder;
}

void takeOut(Temporary& temp) {
    if (!temp.record.empty()) takeOutTemporary(temp.record, temp.path);
    temp.record.clear();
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

bool makeFixedTemporary(Temporary& temp, const std::string& file) {
    if (!stepRuns(FileStep::create, file)) return false;
    temp.path = temporaryPath(file);
    enter(temp, file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Without waiting: a FIFO of that name is no file to write, and is
        // refused below rather than waited on.
        const int fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A leftover we may not write (say, from another user), or a FIFO
            // nobody reads: replace it.
            if (attempt == 0 && (errno == EACCES || errno == ELOOP || errno == ENXIO) && ::unlink(temp.path.c_str()) == 0)
                continue;
            break;
        }
        if (lockExclusive(fd, temp.path, true) && stillNamed(fd, temp.path)) {
            if (::ftruncate(fd, 0) == 0) {
                temp.fd = fd;
                return true;
            }
            closeKeepingErrno(fd);
            break;
        }
        const int error = errno;
        ::close(fd);
        if (error == EBADF || error == ENOLCK) {
            errno = error;
            break;
        }
        errno = EAGAIN;  // the name kept changing under us
    }
    takeOut(temp);
    return false;
}

bool makeFreshTemporary(Temporary& temp, const std::string& file, const std::string& target) {
    if (!stepRuns(FileStep::create, file)) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Entered before it is made: a kill at any moment leaves no file the
        // record does not name.
        temp.path = freshName(target);
        enter(temp, file);
        const int fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            takeOut(temp);
            errno = error;
            if (error == EEXIST) continue;
            return false;
        }
        if (lockExclusive(fd, temp.path, true) && stillNamed(fd, temp.path)) {
            temp.fd = fd;
            return true;
        }
        const int error = errno;
        ::close(fd);
        takeOut(temp);
        errno = error;
        if (error == EBADF || error == ENOLCK) return false;
    }
    errno = EAGAIN;
    return false;
}

bool fillTemporary(const Temporary& temp, std::string_view bytes, mode_t mode, const std::string& file) {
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

bool isTemporaryName(std::string_view name) {
    return isGameFileName(madeFor(name, kTemporarySuffix, false)) || !madeFor(name, kFreshMark, true).empty();
}

}  // namespace velmo::files
