// A quiet in-memory host for the fuzz targets: files by path, a log that
// keeps nothing, and the save folder "fuzz".
#pragma once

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

extern "C" inline hw::FileResult readFile(const char* path) {
    hw::FileResult r{};
    const auto it = files().find(path);
    r.ok = it != files().end();
    r.text = velmo::makeSharedString(r.ok ? std::string_view(it->second) : std::string_view("cannot open"));
    return r;
}

// As the runner's writer: a file of the save folder too large to be read is
// moved aside to the first free of its backup names, never written over.
extern "C" inline hw::FileResult writeFile(const char* path, const hw::SharedString* data) {
    const auto old = files().find(path);
    if (old != files().end() && hw::isSaveFolderFile(path) &&
        old->second.size() > static_cast<size_t>(hw::readLimit(path))) {
        for (int n = 0; n < hw::kBackupNames; ++n) {
            if (files().count(hw::backupPath(path, n))) continue;
            files()[hw::backupPath(path, n)] = std::move(old->second);
            break;
        }
    }
    files()[path] = std::string(velmo::view(*data));
    hw::FileResult r{};
    r.ok = 1;
    r.text = velmo::makeSharedString("");
    return r;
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
