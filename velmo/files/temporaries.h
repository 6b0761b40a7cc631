// The temporary file of a write: made beside the file it is for, locked from
// before its first byte until it is in place or removed (so that neither a
// second writer of the same file nor the start-up sweep touches a file being
// written), entered in the save folder's record of unfinished writes for as
// long, filled and brought to the disk, then put in place by the writer.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace velmo::files {

struct Temporary {
    std::string path;
    int fd = -1;         // carries the lock
    std::string record;  // the folder whose record it is entered in; empty when none
};

// Makes the temporary file of a write of `file` (the path the game gave):
// "<file>.tmp" (temporaryPath), the same name every time, so that a write cut
// short by a kill leaves at most that one file, which the next write reuses.
// False with errno set.
bool makeFixedTemporary(Temporary& temp, const std::string& file);
// Makes the temporary file of a write of `file` that lands on `target`
// elsewhere (through a link), beside it, among files that are not the game's:
// under a fresh name that nothing held before, "<target>.tmp.XXXXXX".
bool makeFreshTemporary(Temporary& temp, const std::string& file, const std::string& target);

// Fills the temporary file with the new bytes, to the disk, with the given
// mode. False with errno set: the write's last error, whichever step gave it.
bool fillTemporary(const Temporary& temp, std::string_view bytes, mode_t mode, const std::string& file);

// The temporary file is in place (renamed): its lock is let go and its
// entry taken out.
void temporaryPlaced(Temporary& temp);
// Removes the temporary file of a write that does not go on; errno is kept.
void dropTemporary(Temporary& temp);

// Whether a file name is of the form the writer gives its temporary files:
// "<a file of the save folder or one of its backup names>.tmp", or
// "<any name>.tmp.XXXXXX" (six letters or digits).
bool isTemporaryName(std::string_view name);

}  // namespace velmo::files
