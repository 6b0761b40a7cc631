#include "velmo/files/links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "abi/velmo_abi.h"
#include "velmo/files/paths.h"

namespace velmo::files {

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

bool isBackupOfTheFolder(const std::string& path, const std::string& target) {
    struct stat folder {}, targetFolder {};
    return isBackupName(hw::fileName(target)) && ::stat(folderOf(path).c_str(), &folder) == 0 &&
           ::stat(folderOf(target).c_str(), &targetFolder) == 0 && sameFile(folder, targetFolder);
}

}  // namespace velmo::files
