#include "velmo/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "velmo/shared_string.h"

namespace velmo::files {
namespace {

WriteHook gWriteHook = nullptr;

hw::FileResult ioError(const std::string& message) {
    hw::FileResult r{};
    r.ok = 0;
    r.text = makeSharedString("IOError: " + message);
    return r;
}

hw::FileResult success(std::string_view bytes) {
    hw::FileResult r{};
    r.ok = 1;
    r.text = makeSharedString(bytes);
    return r;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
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
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A leftover we may not write (say, from another user): replace it.
            if (attempt == 0 && (errno == EACCES || errno == ELOOP) && ::unlink(temp.c_str()) == 0) continue;
            return -1;
        }
        int locked;
        do locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat held {}, named {};
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::lstat(temp.c_str(), &named) == 0 &&
            sameFile(held, named) && S_ISREG(held.st_mode)) {
            if (::ftruncate(fd, 0) == 0) return fd;
            ::close(fd);
            return -1;
        }
        ::close(fd);
    }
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

}  // namespace

std::string temporaryPath(const std::string& path) { return path + std::string(kTemporarySuffix); }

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

}  // namespace velmo::files

using velmo::files::ioError;
using velmo::files::success;

extern "C" hw::FileResult velmoReadFile(const char* path) {
    const std::string p = path ? path : "";
    struct stat st {};
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ioError("cannot open: " + p);
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return ioError("cannot open: " + p);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ioError("cannot read from file");
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return success(bytes);
}

extern "C" hw::FileResult velmoWriteFile(const char* path, const hw::SharedString* data) {
    using namespace velmo::files;
    const std::string p = path ? path : "";
    const std::string_view bytes = data ? velmo::view(*data) : std::string_view{};

    // Refuse what a plain create-and-truncate would refuse: folders and
    // existing files we may not write.
    struct stat st {};
    const bool exists = ::stat(p.c_str(), &st) == 0;
    if (p.empty() || (exists && (S_ISDIR(st.st_mode) || ::access(p.c_str(), W_OK) != 0)))
        return ioError("cannot open: " + p);

    // One fixed temporary name per file: a write cut short by a kill leaves
    // at most that one file, which the next write reuses and the start-up
    // sweep removes.
    const std::string temp = temporaryPath(p);
    int fd = openLockedTemporary(temp);
    if (fd < 0) return ioError("cannot open: " + p);
    ::fchmod(fd, exists ? (st.st_mode & 07777) : creationMode());

    // The lock goes with the descriptor, which stays open until the file is
    // in place (or removed).
    const auto fail = [&](const std::string& message) {
        ::unlink(temp.c_str());
        ::close(fd);
        return ioError(message);
    };
    if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0)
        return fail("cannot write string to file");
    if (gWriteHook) gWriteHook(temp.c_str());
    if (::rename(temp.c_str(), p.c_str()) != 0) return fail("cannot open: " + p);
    ::close(fd);
    syncFolder(folderOf(p));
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
