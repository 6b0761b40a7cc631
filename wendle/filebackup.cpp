#include "filebackup.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace filebackup {

namespace {

// Empty, or zero throughout: nothing worth a backup.
bool holdsNothing(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == 0; });
}

// Writes the bytes beside the file: over its ".bak" when that can be
// written, else into the first of its other backup names that is free.
bool copyAside(const std::string& path, const std::string& bytes) {
    for (int n = 0; n < hw::kBackupNames; ++n) {
        const std::string target = hw::backupPath(path, n);
        if (n > 0 && korri::platform::fileExists(target.c_str())) continue;  // an older backup: kept
        const auto written = korri::platform::writeFile(target.c_str(), bytes);
        if (written.ok) {
            korri::log("Backed up " + path + " to " + target);
            return true;
        }
        korri::log("Failed to back up " + path + " to " + target + ": " + written.failure());
        // A folder of that name is passed over; a free name that cannot be
        // written means the folder takes nothing (read only, or full).
        if (n > 0 && written.error != EISDIR) return false;
    }
    return false;
}

bool makeBackup(KeptFile& file) {
    if (file.due == KeptFile::Due::fromBytes) return copyAside(file.path, file.bytes);
    if (!korri::platform::fileExists(file.path.c_str())) return true;  // gone: nothing to keep
    auto read = korri::platform::readFile(file.path.c_str());
    // Still unreadable: the runner's writer moves it aside whole before the
    // new file takes its place.
    if (!read.ok || holdsNothing(read.text)) return true;
    return copyAside(file.path, read.text);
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
    if (holdsNothing(bytes)) return;  // nothing to keep, and an older backup stays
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
