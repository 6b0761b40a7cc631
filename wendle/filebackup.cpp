#include "filebackup.h"

#include <utility>

namespace filebackup {

namespace {

bool makeBackup(KeptFile& file) {
    std::string bytes;
    if (file.due == KeptFile::Due::reread) {
        if (!korri::platform::fileExists(file.path.c_str())) return true;  // gone: nothing to keep
        auto read = korri::platform::readFile(file.path.c_str());
        if (!read.ok) {
            korri::log("Failed to back up " + file.path + ": " + read.failure());
            return false;
        }
        bytes = std::move(read.text);
    } else {
        bytes = file.bytes;
    }
    const std::string target = file.path + ".bak";
    auto written = korri::platform::writeFile(target.c_str(), bytes);
    if (!written.ok) {
        korri::log("Failed to back up " + file.path + " to " + target + ": " + written.failure());
        return false;
    }
    korri::log("Backed up " + file.path + " to " + target);
    return true;
}

}  // namespace

void reset(KeptFile& file, std::string path) {
    file.path = std::move(path);
    file.due = KeptFile::Due::none;
    file.bytes.clear();
    file.bytes.shrink_to_fit();
}

korri::platform::FileText read(KeptFile& file) {
    korri::platform::FileText read = korri::platform::readFile(file.path.c_str());
    if (!read.ok && korri::platform::fileExists(file.path.c_str())) file.due = KeptFile::Due::reread;
    return read;
}

void keepBytes(KeptFile& file, std::string bytes) {
    if (bytes.empty()) return;  // nothing to keep, and an older backup stays
    file.due = KeptFile::Due::fromBytes;
    file.bytes = std::move(bytes);
}

bool mayOverwrite(KeptFile& file) {
    if (file.due == KeptFile::Due::none) return true;
    if (!makeBackup(file)) {
        korri::log("Not overwriting " + file.path + ": it could not be backed up.");
        return false;
    }
    reset(file, std::move(file.path));
    return true;
}

}  // namespace filebackup
