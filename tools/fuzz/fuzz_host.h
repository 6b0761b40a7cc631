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

extern "C" inline hw::FileResult writeFile(const char* path, const hw::SharedString* data) {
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
