#include "velmo/files.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "velmo/shared_string.h"

namespace velmo::files {
namespace {

WriteHook gWriteHook = nullptr;
FailureHook gFailureHook = nullptr;

// The folder this process holds: its descriptor, which carries the lock.
int gHeldFolder = -1;
// The folder another process holds, when holdFolder found one.
bool gFolderInUse = false;
struct stat gFolderInUseId {};

// error: the system's reason (an errno value), 0 for a refusal of our own.
hw::FileResult ioError(const std::string& message, int error) {
    hw::FileResult r{};
    r.ok = 0;
    r.error = error;
    r.text = makeSharedString("IOError: " + message);
    return r;
}

hw::FileResult success(std::string_view bytes) {
    hw::FileResult r{};
    r.ok = 1;
    r.text = makeSharedString(bytes);
    return r;
}

// Whether a step of a write or a read may make its system call; when the
// failure hook fails it instead, errno holds the reason, as after a failed
// call.
bool stepRuns(FileStep step, const std::string& path) {
    if (!gFailureHook) return true;
    const int error = gFailureHook(step, path.c_str());
    if (error == 0) return true;
    errno = error;
    return false;
}

bool writeAll(int fd, const char* data, size_t size, const std::string& path) {
    while (size > 0) {
        if (!stepRuns(FileStep::write, path)) return false;
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

mode_t creationMode() {
    // What a plain create would give: 0666 less the process's umask.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the temporary file of a write, locked, and truncates it. A writer
// holds the lock from before its first byte until its file is renamed into
// place, so neither a second writer of the same file nor the start-up sweep
// touches a file that is being written. A lock taken on a file that has been
// renamed or removed meanwhile is let go and taken again on the new one.
int openLockedTemporary(const std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Without waiting: a FIFO of that name is no file to write, and is
        // refused below rather than waited on.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            // A leftover we may not write (say, from another user), or a FIFO
            // nobody reads: replace it.
            if (attempt == 0 && (error == EACCES || error == ELOOP || error == ENXIO) &&
                ::unlink(temp.c_str()) == 0)
                continue;
            errno = error;
            return -1;
        }
        int locked;
        do locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat held {}, named {};
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::lstat(temp.c_str(), &named) == 0 &&
            sameFile(held, named) && S_ISREG(held.st_mode)) {
            if (::ftruncate(fd, 0) == 0) return fd;
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        ::close(fd);
    }
    errno = EAGAIN;  // the name kept changing under us
    return -1;
}

// "<name>.tmp-" and six characters: the temporary files of earlier versions
// of the writer, which chose a fresh name for every write.
bool isOldTemporaryName(std::string_view name) {
    constexpr std::string_view mark = ".tmp-";
    if (name.size() <= mark.size() + 6) return false;
    if (name.substr(name.size() - 6 - mark.size(), mark.size()) != mark) return false;
    for (char c : name.substr(name.size() - 6)) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

bool isTemporaryName(std::string_view name) {
    return name.size() > kTemporarySuffix.size() && name.ends_with(kTemporarySuffix);
}

// Whether the file at path would be written into the folder another process
// holds.
bool inFolderInUse(const std::string& path) {
    struct stat folder {};
    return gFolderInUse && ::stat(folderOf(path).c_str(), &folder) == 0 && sameFile(folder, gFolderInUseId);
}

std::string tooLarge(const std::string& path, int64_t limit) {
    return "too large to read: " + path + " (more than " + std::to_string(limit) + " bytes)";
}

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
    const std::string cannotOpen = "cannot open: " + path;
    // Opened without waiting: a FIFO in the file's place would otherwise
    // hold the open until something writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        opened.refusal = cannotOpen;
        opened.error = errno;
        return opened;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        opened.refusal = cannotOpen;
        opened.error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    } else if (!S_ISREG(st.st_mode)) {
        // Only a plain file is read: a FIFO, a socket or a device may block
        // or never end.
        opened.refusal = cannotOpen + " (not a regular file)";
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

// The whole of a file as the read service reads it, or why it cannot be.
struct WholeRead {
    std::string bytes;
    std::string refusal;  // the read service's message; empty when read
    int error = 0;        // the system's reason, 0 for a refusal of our own
};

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
            read.refusal = "cannot read from file";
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

// Where a write to a path lands: the path itself or, when it is a symbolic
// link, the file at the end of its links, which may not be there yet. A
// link that leads nowhere a file can be put (a loop, a folder that is not
// there) has no landing: `error` says why.
struct Landing {
    std::string path;
    int error = 0;
};

Landing landingOf(const std::string& path) {
    constexpr int kMostLinks = 40;  // as many as the system follows
    std::string at = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            // The path itself not there: a new file. A link's file not
            // there: made in its folder, which must be one.
            const int error = errno;
            if (links == 0) return {path, 0};
            struct stat folder {};
            if (error == ENOENT && ::stat(folderOf(at).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode))
                return {at, 0};
            return {at, error};
        }
        if (!S_ISLNK(st.st_mode)) return {at, 0};
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n < 0) return {at, errno};
        target.resize(static_cast<size_t>(n));
        at = target.starts_with('/') ? target : folderOf(at) + "/" + target;
    }
    return {path, ELOOP};
}

// Moves what stands at path to the first of its backup names that is free,
// never over anything. The name taken, or empty (errno says why).
std::string moveAside(const std::string& path) {
    for (int n = 0; n < hw::kBackupNames; ++n) {
        const std::string aside = hw::backupPath(path, n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
}

}  // namespace

std::string temporaryPath(const std::string& path) { return path + std::string(kTemporarySuffix); }

FolderHold holdFolder(const std::string& folder) {
    releaseFolder();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FolderHold::failed;
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        gHeldFolder = fd;
        return FolderHold::held;
    }
    const int error = errno;
    if (error == EWOULDBLOCK && ::fstat(fd, &gFolderInUseId) == 0) gFolderInUse = true;
    ::close(fd);
    errno = error;
    return gFolderInUse ? FolderHold::inUse : FolderHold::failed;
}

void releaseFolder() {
    if (gHeldFolder >= 0) ::close(gHeldFolder);
    gHeldFolder = -1;
    gFolderInUse = false;
}

int removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const bool current = isTemporaryName(name);
        if (!current && !isOldTemporaryName(name)) continue;
        int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        // Taken without waiting: a locked file is being written right now.
        const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                           S_ISREG(held.st_mode) &&
                           ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                           sameFile(held, named) &&
                           // Writers of the old names took no lock: theirs count as
                           // stale once nobody has touched them for a while.
                           (current || now - held.st_mtime > kOldTemporaryAge);
        if (stale && ::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

Timestamp lastModified(const char* path) {
    struct stat st {};
    if (!path || ::stat(path, &st) != 0) return {};
    return {static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

void setWriteHook(WriteHook hook) { gWriteHook = hook; }
void setFailureHook(FailureHook hook) { gFailureHook = hook; }

}  // namespace velmo::files

using velmo::files::ioError;
using velmo::files::success;

extern "C" hw::FileResult velmoReadFile(const char* path) {
    const std::string p = path ? path : "";
    const velmo::files::WholeRead read = velmo::files::readWhole(p, hw::readLimit(p));
    return read.refusal.empty() ? success(read.bytes) : ioError(read.refusal, read.error);
}

extern "C" hw::FileResult velmoWriteFile(const char* path, const hw::SharedString* data) {
    using namespace velmo::files;
    const std::string p = path ? path : "";
    const std::string_view bytes = data ? velmo::view(*data) : std::string_view{};
    const std::string cannotOpen = "cannot open: " + p;

    if (p.empty()) return ioError(cannotOpen, ENOENT);
    if (inFolderInUse(p)) return ioError(cannotOpen + " (the folder is in use by another copy of the game)", 0);

    // A link is written through: the new file goes where the link leads and
    // the link stays. What stands in the place of a file of the save folder
    // and cannot be read (a loop of links among them: the link itself) is
    // moved aside whole, never written over: the game could not keep what it
    // holds.
    const bool saveFolderFile = hw::isSaveFolderFile(p);
    const Landing landing = landingOf(p);
    if (landing.error && !(landing.error == ELOOP && saveFolderFile))
        return ioError(cannotOpen + " (a link that cannot be resolved: " + landing.path + ")", landing.error);
    const std::string target = landing.error ? p : landing.path;
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    std::string unreadable;  // why the file in the way cannot be read, when it is to be moved aside
    if (exists && saveFolderFile) {
        // Read whole, as the game reads it: a file that opens but fails on
        // the way through could not be kept by the game either.
        const WholeRead read = readWhole(target, hw::readLimit(p));
        if (!read.refusal.empty())
            unreadable = read.refusal + (read.error ? std::string(" (") + std::strerror(read.error) + ")" : "");
    }
    // A file in the way that is not moved aside is replaced where it stands,
    // the new one taking its mode: refuse what a plain create-and-truncate
    // would refuse, a folder and an existing file we may not write.
    const bool replaced = exists && unreadable.empty();
    if (replaced && S_ISDIR(st.st_mode)) return ioError(cannotOpen, EISDIR);
    if (replaced && ::access(target.c_str(), W_OK) != 0) return ioError(cannotOpen, errno);

    // One fixed temporary name per file, beside it: a write cut short by a
    // kill leaves at most that one file, which the next write reuses and the
    // start-up sweep removes.
    const std::string temp = temporaryPath(target);
    int fd = stepRuns(FileStep::create, p) ? openLockedTemporary(temp) : -1;
    if (fd < 0) return ioError(cannotOpen, errno);
    ::fchmod(fd, replaced ? (st.st_mode & 07777) : creationMode());

    // The lock goes with the descriptor, which stays open until the file is
    // in place (or removed). The reason is taken before the clean-up can
    // change errno.
    const auto fail = [&](const std::string& message) {
        const int error = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        return ioError(message, error);
    };
    if (!writeAll(fd, bytes.data(), bytes.size(), p) || ::fsync(fd) != 0)
        return fail("cannot write string to file");
    if (gWriteHook) gWriteHook(temp.c_str());
    // Only once the new file is whole is the old one moved: a write that
    // fails before leaves it in its place.
    std::string aside;
    if (!unreadable.empty()) {
        aside = moveAside(target);
        if (aside.empty()) return fail(cannotOpen + " (it could not be read, nor moved aside)");
    }
    if (!stepRuns(FileStep::rename, p) || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        if (!aside.empty()) ::rename(aside.c_str(), target.c_str());  // back in its place
        errno = error;
        return fail(cannotOpen);
    }
    ::close(fd);
    syncFolder(folderOf(target));
    if (!aside.empty())
        SDL_Log("Moved %s aside to %s, as it could not be read: %s", target.c_str(), aside.c_str(), unreadable.c_str());
    return success({});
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

extern "C" hw::SharedString velmoGetEnv(const char* name) {
    const char* value = name ? std::getenv(name) : nullptr;
    return velmo::makeSharedString(value ? value : "");
}
