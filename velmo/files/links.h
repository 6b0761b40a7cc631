// Symbolic links in the save folder: where a write through one lands.
#pragma once

#include <string>
#include <vector>

namespace velmo::files {

// Where a write to a path lands: the path itself or, when it is a symbolic
// link, the file at the end of its links, which may not be there yet. A
// link that leads nowhere a file can be put (a loop, a folder that is not
// there) has no landing: `error` says why.
struct Landing {
    std::string path;
    int error = 0;
    std::vector<std::string> hops;  // every place a link led to on the way, in order; the last is `path`
};
Landing landingOf(const std::string& path);

// The first place on the way of the link at path (a file of the save folder)
// that is one of that folder's backup names (hw::backupPath of one of its
// files), whether a link itself or the end; empty when none is.
std::string backupOnTheWay(const std::string& path, const Landing& landing);

}  // namespace velmo::files
