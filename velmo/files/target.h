// What a write is for, worked out once from the path the game gave and passed
// down to each of its steps.
#pragma once

#include <cstdint>
#include <string>

namespace velmo::files {

struct Target {
    std::string path;             // as the game gave it; the failure hook is told this
    bool saveFolderFile = false;  // one of hw::kSaveFolderFiles: written through its link, kept aside
    std::string record;           // the folder whose record its temporary files go in (a file of the
                                  // save folder or a backup name); empty for any other file
    int64_t readLimit = 0;        // hw::readLimit of its name
};
Target targetOf(const std::string& path);

}  // namespace velmo::files
