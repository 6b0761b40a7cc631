/*
 * Follows symbolic links one at a time to find the file a write would really reach, keeping each
 * place passed on the way. backupOnTheWay then searches those hops for a backup name in the
 * starting path's own folder, compared by identity, not spelling.
 */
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
    std::vector<std::string> hops;
    // Forty links are followed and a forty-first gives ELOOP, so a loop ends too.
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            // The path itself not there: a new file. A link's file not
            // there: made in its folder, which must be one.
            const int error = errno;
            if (links == 0) return {path, 0, {}};
            struct stat folder {};
            if (error == ENOENT && ::stat(folderOf(at).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode))
                return {at, 0, std::move(hops)};
            return {at, error, std::move(hops)};
        }
        if (!S_ISLNK(st.st_mode)) return {at, 0, std::move(hops)};
        // Some file systems give a link's size as 0, hence the 4096; readlink writes no
        // terminating NUL, so n sets the length.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n < 0) return {at, errno, std::move(hops)};
        target.resize(static_cast<size_t>(n));
        // A relative target counts from the link's own folder: /s/a leading to ../b becomes
        // /s/../b.
        at = target.starts_with('/') ? target : folderOf(at) + "/" + target;
        hops.push_back(at);
    }
    return {path, ELOOP, std::move(hops)};
}

std::string backupOnTheWay(const std::string& path, const Landing& landing) {
    struct stat folder {};
    if (::stat(folderOf(path).c_str(), &folder) != 0) return {};
    for (const std::string& hop : landing.hops) {
        struct stat hopFolder {};
        if (isBackupName(hw::fileName(hop)) && ::stat(folderOf(hop).c_str(), &hopFolder) == 0 &&
            sameFile(folder, hopFolder))
            return hop;
    }
    return {};
}

}  // namespace velmo::files
