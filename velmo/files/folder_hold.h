// The folder hold (files.h, holdFolder), as the writer asks about it.
#pragma once

#include <string>

namespace velmo::files {

// Whether the file at path would be written into the folder another process
// holds.
bool inFolderInUse(const std::string& path);

// Whether this process holds the folder that path is in.
bool holdsFolderOf(const std::string& path);

}  // namespace velmo::files
