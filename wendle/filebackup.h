// Files of the save folder that the game rewrites whole ("wendle.sav",
// "options.ini", "gameinput.ini").
//
// A file that is there but that the game could not take as it found it (it
// is cut short or a little too long, it holds damage the game drops, or its
// reading stopped at a syntax error) is copied beside itself before
// the game first writes over it: to its path + ".bak" (one generation), or,
// when that cannot be written, to the first free of path + ".bak.1",
// ".bak.2" ... When no copy can be made (the folder is read only or full),
// the file is left alone and the write is refused: the game never destroys
// bytes it could not keep. Bytes that hold nothing (none, or zero
// throughout) are not copied, so they never replace an older backup. A file
// that cannot be read at all is not copied: the runner's writer moves it
// aside whole (hw::isSaveFolderFile).
#pragma once

#include <cstdint>
#include <string>

#include "korri/platform.h"

namespace filebackup {

struct KeptFile {
    enum class Due : uint8_t {
        none,
        fromBytes,  // back up `bytes`, the file as it was read
        reread,     // the file could not be read: read it again, to back it up if it now can be
    };
    std::string path;
    Due due = Due::none;
    std::string bytes;
};

// Starts over on a path: no backup due.
void reset(KeptFile& file, std::string path);

// Reads the file. When it is there but cannot be read (too large among the
// reasons), a backup becomes due.
korri::platform::FileText read(KeptFile& file);

// The file as read is not what the game will write back: back up these bytes
// (unless they hold nothing).
void keepBytes(KeptFile& file, std::string bytes);

// Makes the backup that is due, if any. False when it cannot be made; then
// "Not overwriting <path>: it could not be backed up." is logged and the
// caller leaves the file alone. The next call tries again.
bool mayOverwrite(KeptFile& file);

}  // namespace filebackup
