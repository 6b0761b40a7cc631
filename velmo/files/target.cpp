/*
 * Fills a Target from the path alone; record stays empty unless the file name passes
 * isGameFileName, and then enter() records nothing.
 */
#include "velmo/files/target.h"

#include "abi/velmo_abi.h"
#include "velmo/files/paths.h"

namespace velmo::files {

Target targetOf(const std::string& path) {
    Target target;
    target.path = path;
    target.saveFolderFile = hw::isSaveFolderFile(path);
    if (isGameFileName(hw::fileName(path))) target.record = folderOf(path);
    target.readLimit = hw::readLimit(path);
    return target;
}

}  // namespace velmo::files
