// A quiet in-memory host for the fuzz targets: files by path, a log that
// keeps nothing, and the save folder "fuzz". Its file services answer as the
// runner's do where the game can tell: a file larger than the read limit of
// its name is refused unread, with the runner's text and no system reason,
// and a file of the save folder that cannot be read is moved aside to the
// first free of its backup names when it is written over, never over a name
// that is taken.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "abi/velmo_abi.h"
#include "korri/platform.h"
#include "velmo/shared_string.h"

namespace fuzzhost {

inline std::map<std::string, std::string>& files() {
    static std::map<std::string, std::string> f;
    return f;
}

extern "C" inline void quietLog(const char*, ...) {}

inline hw::FileResult refused(const std::string& message, int error) {
    hw::FileResult r{};
    r.ok = 0;
    r.error = error;
    r.text = velmo::makeSharedString("IOError: " + message);
    return r;
}

inline hw::FileResult done(std::string_view bytes) {
    hw::FileResult r{};
    r.ok = 1;
    r.text = velmo::makeSharedString(bytes);
    return r;
}

// Why the runner's read service refuses the file at path; empty when it reads it.
inline std::string refusal(const std::string& path, int& error) {
    error = 0;
    const auto it = files().find(path);
    if (it == files().end()) {
        error = ENOENT;
        return "cannot open: " + path;
    }
    const int64_t limit = hw::readLimit(path);
    if (it->second.size() > static_cast<size_t>(limit))
        return "too large to read: " + path + " (more than " + std::to_string(limit) + " bytes)";
    return {};
}

extern "C" inline hw::FileResult readFile(const char* path) {
    int error = 0;
    const std::string why = refusal(path, error);
    return why.empty() ? done(files()[path]) : refused(why, error);
}

extern "C" inline hw::FileResult writeFile(const char* path, const hw::SharedString* data) {
    const std::string p = path;
    int error = 0;
    if (files().count(p) && hw::isSaveFolderFile(p) && !refusal(p, error).empty()) {
        int n = 0;
        while (n < hw::kBackupNames && files().count(hw::backupPath(p, n))) ++n;
        if (n == hw::kBackupNames) return refused("cannot open: " + p + " (it could not be read, nor moved aside)", EEXIST);
        files()[hw::backupPath(p, n)] = std::move(files()[p]);
    }
    files()[p] = std::string(velmo::view(*data));
    return done({});
}

extern "C" inline bool fileExists(const char* path) { return files().count(path) != 0; }
extern "C" inline hw::SharedString saveDir() { return velmo::makeSharedString("fuzz"); }

// Installs the host once; every input starts with no files.
inline void install() {
    static hw::SharedHardwareBlock* block = [] {
        auto* b = static_cast<hw::SharedHardwareBlock*>(std::calloc(1, sizeof(hw::SharedHardwareBlock)));
        b->services.log = quietLog;
        b->services.readFile = readFile;
        b->services.writeFile = writeFile;
        b->services.fileExists = fileExists;
        b->services.getSaveDir = saveDir;
        return b;
    }();
    korriSetMem(block);
    files().clear();
}

}  // namespace fuzzhost
