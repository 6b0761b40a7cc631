// Where a save image the game could not use as it found it is kept.
#include <cerrno>
#include <string>

#include "filebackup.h"
#include "korri/platform.h"
#include "savedata_image.h"
#include "savedata_internal.h"

namespace savedata {

namespace {

// Something stands at the path: a file, or anything else the runner would
// not write over or move a file onto (a folder, which its file check does not
// count as a file).
bool taken(const std::string& path) {
    if (korri::platform::fileExists(path.c_str())) return true;
    const korri::platform::FileText read = korri::platform::readFile(path.c_str());
    return read.ok || read.error == EISDIR;
}

}  // namespace

std::string imageKeptAs() {
    using detail::ImageState;
    const filebackup::KeptFile& image = detail::imageFile();
    const bool copied = detail::imageState() == ImageState::read && image.due == filebackup::KeptFile::Due::fromBytes;
    if (!copied && detail::imageState() != ImageState::unreadable) return {};
    if (copied) {
        for (int n = 0; n < hw::kBackupNames; ++n) {
            const std::string name = hw::backupPath(image.path, n);
            const korri::platform::FileText read = korri::platform::readFile(name.c_str());
            if (read.ok && read.text == image.bytes) return name;
        }
    }
    for (int n = 0; n < hw::kBackupNames; ++n) {
        std::string name = hw::backupPath(image.path, n);
        if (!taken(name)) return name;
    }
    return image.path;
}

}  // namespace savedata
