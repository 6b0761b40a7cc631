#include "velmo/files/keep_aside.h"

#include <cstring>

#include "velmo/shared_string.h"

namespace velmo::files {

hw::FileResult ioError(const std::string& message, int error) {
    hw::FileResult r{};
    r.ok = 0;
    r.error = error;
    r.text = makeSharedString("IOError: " + message);
    return r;
}

hw::FileResult success(std::string_view text) {
    hw::FileResult r{};
    r.ok = 1;
    r.text = makeSharedString(text);
    return r;
}

std::string cannotOpen(const std::string& path) { return "cannot open: " + path; }

std::string tooLarge(const std::string& path, int64_t limit) {
    return "too large to read: " + path + " (more than " + std::to_string(limit) + " bytes)";
}

hw::FileResult everyBackupNameTaken(const std::string& path, const Aside& aside) {
    return ioError(cannotOpen(path) + " (" + aside.reason + ", and every one of its backup names is taken)", EEXIST);
}

hw::FileResult notKeptAside(const std::string& path, const Aside& aside, int error) {
    return ioError(cannotOpen(path) + " (" + aside.reason + ", nor moved aside)", error);
}

hw::FileResult memoryRead(const MemoryFiles& files, const std::string& path, bool fails) {
    const auto it = files.find(path);
    if (it == files.end()) return ioError(cannotOpen(path), ENOENT);
    if (fails) return ioError(std::string(kCannotRead), EIO);
    const int64_t limit = hw::readLimit(path);
    if (it->second.size() > static_cast<size_t>(limit)) return ioError(tooLarge(path, limit), 0);
    return success(it->second);
}

hw::FileResult memoryWrite(MemoryFiles& files, const std::string& path, std::string_view bytes,
                           const std::function<bool(const std::string&)>& readFails) {
    std::string kept;
    if (hw::isSaveFolderFile(path) && files.count(path)) {
        hw::FileResult read = memoryRead(files, path, readFails && readFails(path));
        const bool unreadable = !read.ok;
        const Aside aside{std::string(kUnreadable), std::string(view(read.text)) +
                                                        (read.error ? std::string(" (") + std::strerror(read.error) + ")" : "")};
        freeSharedString(read.text);
        if (unreadable) {
            kept = underFirstFreeName(path, [&](const std::string& name) {
                if (files.count(name)) return EEXIST;
                files[name] = std::move(files[path]);
                return 0;
            });
            if (kept.empty()) return everyBackupNameTaken(path, aside);
        }
    }
    files[path] = std::string(bytes);
    return written(kept);
}

}  // namespace velmo::files
