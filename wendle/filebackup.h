// Files of the save folder that the game rewrites whole ("wendle.sav",
// "options.ini", "gameinput.ini").
//
// A file that is there but that the game could not take as it found it (it
// is cut short or a little too long, it holds damage the game drops, or its
// reading stopped at a syntax error) is copied beside itself before the game
// first writes over it, under the first free of its backup names: path +
// ".bak", ".bak.1", ".bak.2" ... (hw::backupPath). A backup never replaces
// another: a name taken by anything (a file, a folder, a link; the writer
// answers EEXIST or EISDIR for the last two) is passed for the next. The
// same bytes are not kept twice: when one of the names already holds them,
// the file is taken as kept and no copy is made, so an odd file left in
// place adds no copy at each start. Bytes that hold nothing (none, or zero
// throughout) are not copied at all.
//
// When every name is taken and none holds these bytes, the file is written
// over without a copy: the log says so and the player is told (a toast);
// backups alone never stop the game saving. When a free name cannot be
// written (the folder is read only or full), no copy can be made anywhere:
// the file is left alone and the write is refused, so the game never
// destroys bytes it could have kept.
//
// A file that cannot be read at all is not copied: the runner's writer moves
// it aside whole, under the first free of the same names
// (hw::isSaveFolderFile).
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

// What became of a file the game could not take as it found it once the
// game tried to keep it: the name its bytes are under now, beside it, or why
// nothing could be kept there (the file is then left as it is).
struct Kept {
    enum class Fate : uint8_t {
        notDue,          // nothing was to be kept
        keptAs,          // `name` holds it: copied, moved or linked there, or found there already
        noWrites,        // the folder takes no writes (read only, full, no permission)
        tooManyBackups,  // every one of its backup names is taken by something else
    };
    Fate fate = Fate::notDue;
    std::string name;  // keptAs: the path it is under
    bool operator==(const Kept&) const = default;
};

// Makes the copy of the bytes due (keepBytes) now, under the first free of
// the file's backup names, read back from there; or finds them already under
// one. Kept, the file is due nothing more; otherwise it stays due and the
// next write tries again. A file due no copy of its bytes is notDue.
Kept keepNow(KeptFile& file);

// What a write of the file says became of what stood in its place: the
// writer keeps a file it cannot read aside itself and answers where (an
// empty text when it kept nothing); it refuses with EEXIST when every backup
// name is taken, with the system's reason when the folder takes no writes.
Kept keptByWrite(const korri::platform::FileText& written);

// Makes the backup that is due, if any, and says whether the file may now be
// written over. True when the bytes are kept (copied now, or already held
// under one of the backup names), when the file still cannot be read (the
// runner's writer keeps it aside itself) and when every backup name is taken
// ("No backup name of <path> is free ...: it is written over without a
// copy." is logged and the toast shown). False when a free name cannot be
// written; then "Not overwriting <path>: it could not be backed up." is
// logged and the caller leaves the file alone. What is not kept yet stays
// due until a write of the file lands (written): the next call tries again.
// keptAs (optional): the name the bytes are under when they were kept by
// this call, else empty.
bool mayOverwrite(KeptFile& file, std::string* keptAs = nullptr);
// A write of the file landed: nothing of the old one is due any more.
void written(KeptFile& file);

}  // namespace filebackup
