/*
 * Answers questions about paths, some from their text alone and some by asking the system, and
 * syncs a folder after a file is put in it. isGameFileName builds on isBackupName, which compares
 * a name with those hw::backupPath makes.
 */
#include "velmo/files/paths.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "abi/velmo_abi.h"
#include "velmo/files/hooks.h"

namespace velmo::files {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

mode_t creationMode() {
    // The mask can be read only by setting another, so it is put back at once; a mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const std::string& folder, const std::string& file) {
    const int fd = stepRuns(FileStep::syncFolder, file) ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    int synced = fd < 0 ? -1 : 0;
    if (fd >= 0) {
        do synced = ::fsync(fd);
        while (synced != 0 && errno == EINTR);
    }
    // Kept before close, which may change errno.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (synced != 0 && error != EINVAL && error != ENOTSUP)
        SDL_Log("Could not bring the folder %s to the disk after writing %s (%s): a power cut may yet lose it",
                folder.c_str(), file.c_str(), std::strerror(error));
}

std::string absolute(const std::string& path) {
    if (path.starts_with('/')) return path;
    char here[PATH_MAX];
    // Without a working folder to name, the path comes back still relative.
    if (!::getcwd(here, sizeof here)) return path;
    return std::string(here) + "/" + path;
}

bool isBackupName(std::string_view name) {
    for (const std::string_view file : hw::kSaveFolderFiles) {
        // Backup names are built only for a file whose name begins this one.
        if (!name.starts_with(file)) continue;
        for (int n = 0; n < hw::kBackupNames; ++n)
            if (name == hw::backupPath(file, n)) return true;
    }
    return false;
}

bool isGameFileName(std::string_view name) {
    // The slash test keeps out paths into other folders.
    return !name.empty() && name.find('/') == std::string_view::npos &&
           (hw::isSaveFolderFile(name) || isBackupName(name));
}

}  // namespace velmo::files
