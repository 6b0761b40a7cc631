// Keeping aside, on the disk, what stands in the place of a file of the save
// folder and cannot be written over: under the first free of its backup
// names (the rule of backup_names.h), replacing none of them, and so that at
// no moment, where the file system allows, is the file's own name without
// either it or the new file.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>

#include "velmo/files.h"

namespace velmo::files {

// Gives what stands at `from` the name `to`, which must be free: nothing is
// ever replaced (EEXIST when it is taken). Some file systems have no rename
// that ensures it (NFS and many FUSE mounts answer EINVAL, old kernels
// ENOSYS): there anything but a folder takes a hard link under the new name
// and leaves its old one, which never replaces either, and a folder (or what
// cannot be linked) is renamed while this process holds the folder, once the
// name is seen free. The failure hook answers for `step`, the rename that
// replaces nothing.
bool renameToFree(const std::string& from, const std::string& to, FileStep step, const std::string& hookPath);

// Where what stood in the way of a write is kept, and how it got there.
struct Kept {
    enum class How {
        nothing,    // nothing was kept
        found,      // already under its backup name: a write cut short linked it there
        linked,     // linked there: it still stands in the way, for the new file to replace
        exchanged,  // exchanged with the new file, which is in place already
        moved,      // moved there: the file's own name is free
    };
    std::string name;  // its backup name; empty when it could not be kept (errno says why)
    How how = How::nothing;
};

// Keeps what stands at path (`st`, as lstat saw it) under the first free of
// its backup names, the new file whole in its temporary file at `temp`
// (`moving` is told each backup name before the new file goes there, or what
// stands at path, as the record of unfinished writes is to know):
// anything but a folder is linked there and stays in its place, for the new
// file to replace it in one step; a folder, or what cannot be linked, is
// exchanged with the new file, which goes under that name first; where there
// is no exchange, it is moved there, for the new file to take its free name.
// When every backup name is taken, errno is EEXIST.
Kept keepAside(const std::string& path, const struct stat& st, const std::string& temp,
               const std::function<void(const std::string& name)>& moving);

// Undoes keepAside when the new file could not be put in place. False when
// what was moved aside could not be moved back.
bool putBack(const Kept& kept, const std::string& path);

}  // namespace velmo::files
