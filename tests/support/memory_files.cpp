/*
 * Plays the file services over a map from path to content. memoryWrite first tries the old content
 * through memoryRead, and when that fails inside the save folder it moves the content to a backup
 * name before storing the new bytes.
 */
#include "memory_files.h"

#include <cerrno>
#include <cstring>

#include "velmo/files/backup_names.h"
#include "velmo/files/results.h"
#include "velmo/shared_string.h"

namespace test {

using velmo::files::Aside;
using velmo::files::everyBackupNameTaken;
using velmo::files::ioError;
using velmo::files::success;

hw::FileResult memoryRead(const MemoryFiles& files, const std::string& path, bool fails) {
    const auto it = files.find(path);
    if (it == files.end()) return ioError(velmo::files::cannotOpen(path), ENOENT);
    if (fails) return ioError(std::string(velmo::files::kCannotRead), EIO);
    const int64_t limit = hw::readLimit(path);
    // The limit itself is still allowed; one byte more is refused.
    if (it->second.size() > static_cast<size_t>(limit)) return ioError(velmo::files::tooLarge(path, limit), 0);
    return success(it->second);
}

hw::FileResult memoryWrite(MemoryFiles& files, const std::string& path, std::string_view bytes,
                           const std::function<bool(const std::string&)>& readFails) {
    std::string kept;
    if (hw::isSaveFolderFile(path) && files.count(path)) {
        hw::FileResult read = memoryRead(files, path, readFails && readFails(path));
        const bool unreadable = !read.ok;
        // Copies the failure text, which must happen before read.text is freed below.
        const Aside aside{std::string(velmo::files::kUnreadable), std::string(velmo::view(read.text)) +
                                                        (read.error ? std::string(" (") + std::strerror(read.error) + ")" : "")};
        velmo::freeSharedString(read.text);
        if (unreadable) {
            kept = velmo::files::underFirstFreeName(path, [&](const std::string& name) {
                // EEXIST reports the name as taken; 0 reports that the old content now stands
                // under it.
                if (files.count(name)) return EEXIST;
                files[name] = std::move(files[path]);
                return 0;
            });
            // Returns before the store below, so the old content stays at its path.
            if (kept.empty()) return everyBackupNameTaken(path, aside);
        }
    }
    files[path] = std::string(bytes);
    return velmo::files::written(kept);
}

}  // namespace test
