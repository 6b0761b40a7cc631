// A quiet in-memory host for the fuzz targets: files by path, a log that
// keeps nothing, and the save folder "fuzz". Its file services follow the
// runner's own rule for files in memory (tests/support/memory_files.h): a file
// larger than the read limit of its name is refused unread, with the
// runner's text and no system reason, and a file of the save folder that
// cannot be read is kept under the first free of its backup names when it is
// written over (the write answering with that name), never over a name that
// is taken: with every name taken the write is refused, EEXIST.
#pragma once

#include <cstdlib>
#include <map>
#include <string>

#include "abi/velmo_abi.h"
#include "korri/platform.h"
#include "tests/support/memory_files.h"
#include "velmo/shared_string.h"

namespace fuzzhost {

inline std::map<std::string, std::string>& files() {
    static std::map<std::string, std::string> f;
    return f;
}

extern "C" inline void quietLog(const char*, ...) {}

extern "C" inline hw::FileResult readFile(const char* path) { return test::memoryRead(files(), path); }

extern "C" inline hw::FileResult writeFile(const char* path, const hw::SharedString* data) {
    return test::memoryWrite(files(), path, velmo::view(*data));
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
