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

#include "velmo/files/keep_aside.h"
#include "velmo/shared_string.h"

namespace velmo::files {
namespace {

// The temporary files of writes, beside the file each is for: "<name>.tmp"
// (kTemporarySuffix) for a file written in place, the same name every time;
// "<name>.tmp.XXXXXX", a fresh name, for one written through a link; and
// "<name>.tmp-XXXXXX", a fresh name without a lock, from earlier versions of
// the writer.
constexpr std::string_view kExclusiveTemporaryMark = ".tmp.";
constexpr std::string_view kOldTemporaryMark = ".tmp-";

WriteHook gWriteHook = nullptr;
FailureHook gFailureHook = nullptr;

// The folder this process holds: its descriptor, which carries the lock.
int gHeldFolder = -1;
// The folder another process holds, when holdFolder found one.
bool gFolderInUse = false;
struct stat gFolderInUseId {};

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

// Takes the lock of a temporary file just opened under name, waiting while a
// sweep looks at it; true when it is still the plain file of that name (a
// sweep may have removed it meanwhile).
bool lockStillNamed(int fd, const std::string& name) {
    int locked;
    do locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    struct stat held {}, named {};
    return locked == 0 && ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && sameFile(held, named) &&
           S_ISREG(held.st_mode);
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
        if (lockStillNamed(fd, temp)) {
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

// Opens the temporary file of a write beside a file in a folder that may
// hold anyone's files: under a fresh name that nothing held before (made
// exclusively, "<target>.tmp.XXXXXX"), locked as the fixed ones are. The name
// goes to `name`.
int openExclusiveTemporary(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string made = target + std::string(kExclusiveTemporaryMark) + "XXXXXX";
        const int fd = ::mkostemp(made.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (lockStillNamed(fd, made)) {
            name = std::move(made);
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool isNameCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The name a temporary file of the writer was made for, read from its own:
// what comes before `mark` and, for a fresh name (`fresh`), the six
// characters after it. Empty when the name is not of that form.
std::string_view madeFor(std::string_view name, std::string_view mark, bool fresh) {
    const size_t tail = mark.size() + (fresh ? 6 : 0);
    if (name.size() <= tail) return {};
    const std::string_view end = name.substr(name.size() - tail);
    if (!end.starts_with(mark) || !std::all_of(end.begin() + mark.size(), end.end(), isNameCharacter)) return {};
    return name.substr(0, name.size() - tail);
}

// One of the backup names of a file of the save folder.
bool isBackupName(std::string_view name) {
    for (const std::string_view file : hw::kSaveFolderFiles) {
        if (!name.starts_with(file)) continue;
        for (int n = 0; n < hw::kBackupNames; ++n)
            if (name == hw::backupPath(file, n)) return true;
    }
    return false;
}

// A file of the save folder or one of its backup names, which the game
// writes there: the files whose temporaries the start-up sweep removes.
bool isGameFileName(std::string_view name) { return hw::isSaveFolderFile(name) || isBackupName(name); }

// Whether the file at path would be written into the folder another process
// holds.
bool inFolderInUse(const std::string& path) {
    struct stat folder {};
    return gFolderInUse && ::stat(folderOf(path).c_str(), &folder) == 0 && sameFile(folder, gFolderInUseId);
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

// Why a file cannot be read, as the logs and refusals say it.
std::string whyUnreadable(const WholeRead& read) {
    return read.refusal + (read.error ? std::string(" (") + std::strerror(read.error) + ")" : "");
}

// Whether this process holds the folder that path is in (holdFolder).
bool holdsFolderOf(const std::string& path) {
    struct stat held {}, folder {};
    return gHeldFolder >= 0 && ::fstat(gHeldFolder, &held) == 0 && ::stat(folderOf(path).c_str(), &folder) == 0 &&
           sameFile(held, folder);
}

// Gives what stands at `from` the name `to`, which must be free: nothing is
// ever replaced (EEXIST when it is taken). Some file systems have no rename
// that ensures it (NFS and many FUSE mounts answer EINVAL, old kernels
// ENOSYS): there anything but a folder takes a hard link under the new name
// and leaves its old one, which never replaces either, and a folder (or what
// cannot be linked) is renamed while this process holds the folder, once the
// name is seen free. The failure hook answers for the rename that replaces
// nothing.
bool renameToFree(const std::string& from, const std::string& to, FileStep step, const std::string& hookPath) {
    if (stepRuns(step, hookPath) && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const int noReplace = errno;
    if (noReplace != EINVAL && noReplace != ENOSYS) return false;
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        if (errno == EEXIST) return false;
    }
    if (!holdsFolderOf(to)) {
        errno = noReplace;
        return false;
    }
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Where what stood in the way of a write is kept, and how it got there.
struct Kept {
    std::string name;     // its backup name; empty when it could not be kept (errno says why)
    bool linked = false;  // linked there by this write: it still stands in the way too
    bool moved = false;   // moved there by this write: its own name is free
};

// Keeps what stands at path and cannot be read under the first free of its
// backup names, over none of them. Anything but a folder is linked there and
// stays in its place, for the new file to replace it in one step, so that at
// every moment one or the other is whole under the file's own name; a folder
// (or what cannot be linked) is moved there. What a write cut short has
// linked already is not linked again: one file, one backup name. When every
// backup name is taken, errno is EEXIST.
Kept keepAside(const std::string& path, const struct stat& st) {
    if (!S_ISDIR(st.st_mode)) {
        for (int n = 0; n < hw::kBackupNames; ++n) {
            const std::string name = hw::backupPath(path, n);
            struct stat backup {};
            if (::lstat(name.c_str(), &backup) == 0 && sameFile(backup, st)) return {name, false, false};
        }
        std::string linked = underFirstFreeName(path, [&](const std::string& name) {
            const bool made = stepRuns(FileStep::linkAside, path) &&
                              ::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), 0) == 0;
            return made ? 0 : errno;
        });
        if (!linked.empty()) return {std::move(linked), true, false};
        if (errno == EEXIST) return {};
        // No hard links here: moved instead.
    }
    std::string moved = underFirstFreeName(path, [&](const std::string& name) {
        return renameToFree(path, name, FileStep::renameAside, path) ? 0 : errno;
    });
    if (moved.empty()) return {};
    return {std::move(moved), false, true};
}

// Undoes keepAside when the new file could not be put in place. False when
// what was moved aside could not be moved back.
bool putBack(const Kept& kept, const std::string& path) {
    if (!kept.linked && !kept.moved) return true;
    if (!stepRuns(FileStep::moveBack, path)) return !kept.moved;
    if (kept.linked) ::unlink(kept.name.c_str());
    return !kept.moved || renameToFree(kept.name, path, FileStep::moveBack, path);
}

// The temporary file of a write: filled with the new bytes, and locked until
// it is in place or removed.
struct Temporary {
    std::string path;
    int fd = -1;
};

// Fills the temporary file, to the disk. False with errno set.
bool fill(const Temporary& temp, std::string_view bytes, mode_t mode, const std::string& path) {
    ::fchmod(temp.fd, mode);
    if (!writeAll(temp.fd, bytes.data(), bytes.size(), path) || ::fsync(temp.fd) != 0) return false;
    if (gWriteHook) gWriteHook(temp.path.c_str());
    return true;
}

// Removes the temporary file of a write that does not go on; errno is kept.
void removeTemporary(const Temporary& temp) {
    const int error = errno;
    ::unlink(temp.path.c_str());
    ::close(temp.fd);
    errno = error;
}

// A write that failed: its temporary file removed, the reason kept.
hw::FileResult failed(const Temporary& temp, const std::string& message) {
    const int error = errno;
    removeTemporary(temp);
    return ioError(message, error);
}

// A write of a file of the save folder that is a symbolic link to a plain
// file the game can read, or to none yet: the file it leads to gets the bytes
// and the link stays. That file may be anywhere, among anyone's files, so
// nothing is touched there but it, and the temporary file beside it takes a
// name nothing else held.
hw::FileResult writeThroughLink(const std::string& path, const std::string& target, std::string_view bytes) {
    const std::string cannotOpen = "cannot open: " + path;
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && ::access(target.c_str(), W_OK) != 0) return ioError(cannotOpen, errno);
    Temporary temp;
    temp.fd = stepRuns(FileStep::create, path) ? openExclusiveTemporary(target, temp.path) : -1;
    if (temp.fd < 0) return ioError(cannotOpen, errno);
    if (!fill(temp, bytes, exists ? (st.st_mode & 07777) : creationMode(), path))
        return failed(temp, "cannot write string to file");
    // Over the file read before; where there was none, over nothing that has
    // come since.
    const bool placed = exists ? stepRuns(FileStep::rename, path) && ::rename(temp.path.c_str(), target.c_str()) == 0
                               : renameToFree(temp.path, target, FileStep::rename, path);
    if (!placed) return failed(temp, cannotOpen);
    ::close(temp.fd);
    syncFolder(folderOf(target));
    return success({});
}

// A write of the file at path itself. What stands in the place of a file of
// the save folder and cannot be written over (`aside` says why) is kept whole
// under a backup name: the game could not keep what it holds.
hw::FileResult writeInPlace(const std::string& path, std::string_view bytes, const Aside& aside) {
    const std::string cannotOpen = "cannot open: " + path;
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    // A file in the way that is not kept aside is replaced where it stands,
    // the new one taking its mode: refuse what a plain create-and-truncate
    // would refuse, a folder and an existing file we may not write.
    const bool replaced = exists && aside.reason.empty();
    if (replaced && S_ISDIR(st.st_mode)) return ioError(cannotOpen, EISDIR);
    if (replaced && ::access(path.c_str(), W_OK) != 0) return ioError(cannotOpen, errno);

    // One fixed temporary name per file, beside it: a write cut short by a
    // kill leaves at most that one file, which the next write reuses and the
    // start-up sweep removes.
    Temporary temp{temporaryPath(path)};
    temp.fd = stepRuns(FileStep::create, path) ? openLockedTemporary(temp.path) : -1;
    if (temp.fd < 0) return ioError(cannotOpen, errno);
    if (!fill(temp, bytes, replaced ? (st.st_mode & 07777) : creationMode(), path))
        return failed(temp, "cannot write string to file");
    // Only once the new file is whole is the old one kept aside: a write
    // that fails before leaves it as it was.
    Kept kept;
    if (!aside.reason.empty()) {
        kept = keepAside(path, st);
        if (kept.name.empty()) {
            const int error = errno;
            removeTemporary(temp);
            if (error != EEXIST) return notKeptAside(path, aside, error);
            SDL_Log("Not writing over %s, as %s and every one of its backup names is taken: %s", path.c_str(),
                    aside.reason.c_str(), aside.why.c_str());
            return everyBackupNameTaken(path, aside);
        }
    }
    const auto movedAside = [&] {
        SDL_Log("Moved %s aside to %s, as %s: %s", path.c_str(), kept.name.c_str(), aside.reason.c_str(),
                aside.why.c_str());
    };
    if (!stepRuns(FileStep::rename, path) || ::rename(temp.path.c_str(), path.c_str()) != 0) {
        const int error = errno;
        if (!putBack(kept, path)) movedAside();  // it stays there
        errno = error;
        return failed(temp, cannotOpen);
    }
    ::close(temp.fd);
    syncFolder(folderOf(path));
    if (!kept.name.empty()) movedAside();
    return written(kept.name);
}

// Whether `target`, where a link in the save folder at path leads, is one of
// the save folder's backup names: a write never lands there.
bool isBackupOfTheFolder(const std::string& path, const std::string& target) {
    struct stat folder {}, targetFolder {};
    return isBackupName(hw::fileName(target)) && ::stat(folderOf(path).c_str(), &folder) == 0 &&
           ::stat(folderOf(target).c_str(), &targetFolder) == 0 && sameFile(folder, targetFolder);
}

// How a temporary file that a write cut short left behind is told from one
// being written: a writer holds the lock of its temporary file from its first
// byte until the file is in place; a writer of an earlier version took none,
// and its files count as left behind once nobody has touched them for a while.
enum class Leftover { none, locked, aged };

// Removes from folder the temporary files left behind, of the names kindOf
// tells (a Leftover from a name). Returns how many.
template <typename KindOf>
int removeLeftovers(const std::string& folder, const KindOf& kindOf) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const Leftover kind = kindOf(std::string_view(entry->d_name));
        if (kind == Leftover::none) continue;
        int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        // Taken without waiting: a locked file is being written right now.
        const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                           S_ISREG(held.st_mode) &&
                           ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                           sameFile(held, named) && (kind == Leftover::locked || now - held.st_mtime > kOldTemporaryAge);
        if (stale && ::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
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
    int removed = removeLeftovers(folder, [](std::string_view name) {
        if (isGameFileName(madeFor(name, kTemporarySuffix, false))) return Leftover::locked;
        if (isGameFileName(madeFor(name, kOldTemporaryMark, true))) return Leftover::aged;
        return Leftover::none;
    });
    // A write through a link leaves its temporary file beside the file the
    // link leads to: only those of that file are looked at there.
    for (const std::string_view file : hw::kSaveFolderFiles) {
        const std::string path = folder + "/" + std::string(file);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
        const Landing landing = landingOf(path);
        const std::string_view target = hw::fileName(landing.path);
        if (landing.error || target.empty()) continue;
        removed += removeLeftovers(folderOf(landing.path), [&](std::string_view name) {
            return madeFor(name, kExclusiveTemporaryMark, true) == target ? Leftover::locked : Leftover::none;
        });
    }
    return removed;
}

Timestamp lastModified(const char* path) {
    struct stat st {};
    if (!path || ::stat(path, &st) != 0) return {};
    return {static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

void setWriteHook(WriteHook hook) { gWriteHook = hook; }
void setFailureHook(FailureHook hook) { gFailureHook = hook; }
FailureHook failureHook() { return gFailureHook; }

}  // namespace velmo::files

extern "C" hw::FileResult velmoReadFile(const char* path) {
    using velmo::files::ioError, velmo::files::success;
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

    struct stat st {};
    const bool exists = ::lstat(p.c_str(), &st) == 0;
    if (!exists || !hw::isSaveFolderFile(p)) {
        // Only the save folder's own files are written through a link: a
        // write touches nothing outside the folder but the file one of them
        // leads to. Under another name (a backup's) the link is as good as a
        // file that is there: the game takes the next free name.
        if (exists && S_ISLNK(st.st_mode))
            return ioError(cannotOpen + " (a symbolic link: only the save folder's own files are written through one)",
                           EEXIST);
        return writeInPlace(p, bytes, {});
    }
    if (!S_ISLNK(st.st_mode)) {
        // Read whole, as the game reads it: a file that opens but fails on
        // the way through could not be kept by the game either.
        const WholeRead read = readWhole(p, hw::readLimit(p));
        if (read.refusal.empty()) return writeInPlace(p, bytes, {});
        return writeInPlace(p, bytes, {std::string(kUnreadable), whyUnreadable(read)});
    }
    // A link: written through to a plain file the game can read, or to none
    // yet. One that stands for what the game cannot keep (a loop of links, a
    // link to what cannot be read or to one of the folder's backup names) is
    // itself kept aside, and a plain file takes its place: nothing outside
    // the folder changes. One into a folder that is not there is refused: the
    // place may come back.
    const Landing landing = landingOf(p);
    if (landing.error == ELOOP)
        return writeInPlace(p, bytes, {std::string(kUnreadable), whyUnreadable(readWhole(p, hw::readLimit(p)))});
    if (landing.error)
        return ioError(cannotOpen + " (a link that cannot be resolved: " + landing.path + ")", landing.error);
    if (isBackupOfTheFolder(p, landing.path))
        return writeInPlace(p, bytes, {"it is a link to one of the backup names", landing.path});
    struct stat target {};
    if (::lstat(landing.path.c_str(), &target) != 0) return writeThroughLink(p, landing.path, bytes);
    const WholeRead read = readWhole(landing.path, hw::readLimit(p));
    if (!read.refusal.empty())
        return writeInPlace(p, bytes, {"it is a link to what cannot be read", whyUnreadable(read)});
    return writeThroughLink(p, landing.path, bytes);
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
