#include "velmo/files/keep_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "abi/velmo_abi.h"
#include "velmo/files/folder_hold.h"
#include "velmo/files/backup_names.h"
#include "velmo/files/hooks.h"
#include "velmo/files/paths.h"

namespace velmo::files {
namespace {

// The answers of a file system without the rename that is asked for.
bool notHere(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// A hard link of what stands at path under its first free backup name.
Kept linkAside(const std::string& path) {
    std::string linked = underFirstFreeName(path, [&](const std::string& name) {
        const bool made =
            stepRuns(FileStep::linkAside, path) && ::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), 0) == 0;
        return made ? 0 : errno;
    });
    if (linked.empty()) return {};
    return {std::move(linked), Kept::How::linked};
}

// The new file, at temp, under the first free backup name, then exchanged in
// one step with what stands at path. Where there is no exchange, the new file
// goes back to its temporary name and errno is EINVAL.
Kept exchangeAside(const std::string& path, const std::string& temp, const std::function<void(const std::string&)>& moving) {
    std::string staged = underFirstFreeName(path, [&](const std::string& name) {
        moving(name);
        return renameToFree(temp, name, FileStep::stageAside, path) ? 0 : errno;
    });
    if (staged.empty()) return {};
    if (stepRuns(FileStep::exchangeAside, path) &&
        ::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0)
        return {std::move(staged), Kept::How::exchanged};
    const int error = errno;
    // Its temporary name is the writer's own: nothing else can be there.
    if (stepRuns(FileStep::moveBack, path)) ::rename(staged.c_str(), temp.c_str());
    errno = error;
    return {};
}

// What stands at path moved to its first free backup name.
Kept moveAside(const std::string& path, const std::function<void(const std::string&)>& moving) {
    std::string moved = underFirstFreeName(path, [&](const std::string& name) {
        moving(name);
        return renameToFree(path, name, FileStep::renameAside, path) ? 0 : errno;
    });
    if (moved.empty()) return {};
    return {std::move(moved), Kept::How::moved};
}

}  // namespace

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

Kept keepAside(const std::string& path, const struct stat& st, const std::string& temp,
               const std::function<void(const std::string& name)>& moving) {
    if (!S_ISDIR(st.st_mode)) {
        // What a write cut short has linked already is not linked again: one
        // file, one backup name.
        for (int n = 0; n < hw::kBackupNames; ++n) {
            const std::string name = hw::backupPath(path, n);
            struct stat backup {};
            if (::lstat(name.c_str(), &backup) == 0 && sameFile(backup, st)) return {name, Kept::How::found};
        }
        Kept linked = linkAside(path);
        if (!linked.name.empty() || errno == EEXIST) return linked;
        // No hard link here (FAT, exFAT; a file of another user where the
        // system protects hard links): exchanged instead.
    }
    Kept exchanged = exchangeAside(path, temp, moving);
    if (!exchanged.name.empty() || !notHere(errno)) return exchanged;
    return moveAside(path, moving);
}

bool putBack(const Kept& kept, const std::string& path) {
    switch (kept.how) {
        case Kept::How::linked:
            if (stepRuns(FileStep::moveBack, path)) ::unlink(kept.name.c_str());
            return true;
        case Kept::How::moved:
            return renameToFree(kept.name, path, FileStep::moveBack, path);
        default:
            return true;
    }
}

}  // namespace velmo::files
