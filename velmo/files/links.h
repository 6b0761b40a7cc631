// Symbolic links in the save folder: where a write through one lands.
#pragma once

#include <string>

namespace velmo::files {

// Where a write to a path lands: the path itself or, when it is a symbolic
// link, the file at the end of its links, which may not be there yet. A
// link that leads nowhere a file can be put (a loop, a folder that is not
// there) has no landing: `error` says why.
struct Landing {
    std::string path;
    int error = 0;
};
Landing landingOf(const std::string& path);

// Whether `target`, where a link in the save folder at path leads, is one of
// that folder's backup names (hw::backupPath of one of its files).
bool isBackupOfTheFolder(const std::string& path, const std::string& target);

}  // namespace velmo::files
