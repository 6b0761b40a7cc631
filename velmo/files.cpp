#include "velmo/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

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

}  // namespace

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

    std::string temp = p + ".tmp-XXXXXX";
    std::vector<char> templ(temp.begin(), temp.end());
    templ.push_back('\0');
    int fd = ::mkstemp(templ.data());
    if (fd < 0) return ioError("cannot open: " + p);
    temp = templ.data();
    ::fchmod(fd, exists ? (st.st_mode & 07777) : creationMode());

    if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return ioError("cannot write string to file");
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return ioError("cannot write string to file");
    }
    if (gWriteHook) gWriteHook(temp.c_str());
    if (::rename(temp.c_str(), p.c_str()) != 0) {
        ::unlink(temp.c_str());
        return ioError("cannot open: " + p);
    }
    syncFolder(folderOf(p));
    return success({});
}

extern "C" bool velmoFileExists(const char* path) {
    struct stat st {};
    return path && ::stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

extern "C" hw::SharedString velmoGetEnv(const char* name) {
    const char* value = name ? std::getenv(name) : nullptr;
    return velmo::makeSharedString(value ? value : "");
}
