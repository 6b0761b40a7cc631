// File and environment services of the host service table.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "abi/velmo_abi.h"

namespace velmo::files {

struct Timestamp {
    int64_t seconds = 0;      // since the Unix epoch
    int64_t nanoseconds = 0;
    auto operator<=>(const Timestamp&) const = default;
};

// Modification time of the file or folder at path; the epoch when there is none.
Timestamp lastModified(const char* path);

// Called by writeFile after the new contents are on disk and before they
// replace the old file. Tests use it to interrupt a save at its worst moment.
using WriteHook = void (*)(const char* tempPath);
void setWriteHook(WriteHook hook);

// Tests make one step of a write or a read fail as the system would (or end
// the process there): the hook is asked before the step's system call and
// answers 0 to let it run, or the errno value the call then fails with.
//
// A write makes its temporary file (create), fills it (write), brings it to
// the disk (fsync) and closes the descriptor it wrote through (close; where
// the file system reports a write only then, as NFS may), and puts it in
// place (rename). A read is the read service's, or a write's of the file of
// the save folder it is to replace. What stands in that file's place and
// cannot be read is kept aside in steps of their own: linkAside, the hard
// link to its backup name; where no link can be made, stageAside, the new
// file's rename to that name, and exchangeAside, the exchange of the two
// (where the file system has no exchange, the call fails with EINVAL and the
// writer takes its other way); renameAside, the rename of what is in the way
// to its backup name, on that other way; moveBack, the undoing of any of
// them when the new file cannot be put in place. Every rename to a name that
// must be free replaces nothing; where the file system has no such rename,
// the call fails with EINVAL or ENOSYS.
//
// lock is every exclusive lock the file services take: a temporary file's, the
// record's of unfinished writes, the start-up sweep's of a file left behind,
// the folder hold's. On NFS such a lock is refused (EBADF) on a file not
// opened for writing, and on a folder; where the file system grants no locks
// at all (NFS without its lock service) it is refused with ENOLCK or
// EOPNOTSUPP, and the file services go on without it. record is every write
// of the record of unfinished writes (an entry made, entries taken out), each
// brought to the disk before the write goes on; syncFolder brings a folder's
// entries to the disk once a file is put in place there.
enum class FileStep {
    create,
    write,
    fsync,
    close,
    rename,
    read,
    linkAside,
    stageAside,
    exchangeAside,
    renameAside,
    moveBack,
    lock,
    record,
    syncFolder,
};
using FailureHook = int (*)(FileStep step, const char* path);
void setFailureHook(FailureHook hook);
FailureHook failureHook();  // the one set, if any

// A write of a file in place goes to path + this suffix first and is renamed
// into place; one through a link goes to a fresh name beside the file the
// link leads to, "<that file>.tmp.XXXXXX".
inline constexpr std::string_view kTemporarySuffix = ".tmp";
std::string temporaryPath(const std::string& path);

// The record the save folder holds of its unfinished writes: the temporary
// file of each write of one of its files (hw::kSaveFolderFiles, and their
// backup names) is entered there before it is made, and taken out once it is
// in place or removed. It is there only while a write is under way, or after
// a write was cut short. What stands at its name and is no plain file within
// the read limit is moved aside to its first free backup name, and logged.
inline constexpr std::string_view kUnfinishedWrites = ".unfinished-writes";

// Removes the temporary files that writes into folder cut short (by a kill
// or a crash) left behind and that no write holds, as the folder's record
// names them: only the fixed temporary file of one of the folder's files,
// in the folder, and the fresh one beside the file one of its links leads to
// now. Any other line of the record (a path out of the folder or into a
// sub-folder, anywhere else, one with a NUL in it) is dropped and logged,
// and nothing it names is touched; a file of a like name made by the player,
// a sync tool or an earlier version of the writer stays. Where a write cut
// short left its file's name without the old file, moved to its backup name,
// its whole new file is put in place (or else the old one comes back); where
// its whole new file waits under the backup name for the exchange with what
// stands there, the exchange is made; each is logged. Logs the folder it
// removed from ("Removed <n> unfinished temporary file(s) from <folder>"),
// each folder as it is. Returns how many were removed.
int removeStaleTemporaries(const std::string& folder);

// Holding a folder for this process, so that one process at a time writes
// it: an advisory lock, taken without waiting and kept until released, on
// the folder itself or, where a folder cannot be locked (NFS), on a file of
// the runner's own in it, kFolderHold, opened for writing. The system lets go
// of it when the process ends, however it ends, so a process killed while
// holding it blocks no later one. While another process holds the folder,
// every write into it is refused.
enum class FolderHold {
    held,    // this process holds it
    inUse,   // another process holds it: writes into it are refused
    failed,  // it could not be locked (errno says why): nothing is refused
};
inline constexpr std::string_view kFolderHold = ".folder-hold";
FolderHold holdFolder(const std::string& folder);
// Lets go of the folder held, or forgets the one in use (tests).
void releaseFolder();

}  // namespace velmo::files

// A failed read or write returns the text the file services have always
// given ("IOError: cannot open: <path>", "IOError: cannot write string to
// file") and the system's reason in the result's error field; a refusal of
// the runner's own says why in brackets after the path, with no reason in the
// error field (but where the game acts on it: EEXIST).
extern "C" {
// Refuses a file larger than hw::readLimit of its name without reading more
// than that many bytes of it, and anything but a regular file (a FIFO, a
// device) without waiting on it: "cannot open: <path> (not a regular file)".
hw::FileResult velmoReadFile(const char* path);
// Replaces the file atomically: the old contents stay whole until the new
// ones are complete on disk. Refuses a file in a folder that another process
// holds: "cannot open: <path> (the folder is in use by another copy of the
// game)". A write that succeeds answers with an empty text, or, when it kept
// what stood at the path aside (below), with the name it is now under: the
// path as given and its backup suffix ("saves/default/wendle.sav.bak.1").
//
// A file of the save folder (hw::isSaveFolderFile) that is a symbolic link to
// a plain file the game can read (or to none yet, in a folder that is there)
// is written through: the new file replaces the one it leads to, or is made
// there, and the link stays; nothing else there is touched. One into a
// folder that is not there is refused: "cannot open: <path> (a link that
// cannot be resolved: <where it leads>)". Any other path that is a symbolic
// link is not written through: "cannot open: <path> (a symbolic link: only
// the save folder's own files are written through one)", with EEXIST in the
// error field, for the game to take the next free backup name.
//
// What stands in the place of a file of the save folder and cannot be read (a
// folder, a FIFO, a file too large for its kind or without read permission,
// one whose read fails, a loop of links, a link to any of those) or that is a
// link to one of the save folder's backup names is never written over, nor
// through: a write never lands on a backup name, nor outside the folder on
// what the game cannot read. Once the new file is whole, what stands there (a
// link itself, not what it leads to) is kept under the first free of its
// backup names (hw::backupPath), replacing none of them, and at no moment is
// the file's own name without the one or the other: anything but a folder is
// linked there and the new file takes its place in one step; a folder, or
// what cannot be linked, is exchanged in one step with the new file, which
// goes under that name first. Where the file system has neither (FAT, exFAT;
// NFS for a folder), it is moved there just before the new file takes its
// place: a kill in between leaves no file under the name, and the new one
// whole in its temporary, which the next start puts in place. A write that finds it already
// under one of those names (a write cut short by a kill linked it there)
// keeps it there. This is logged as "Moved <path> aside to <backup>, as
// <reason>: <why>". When every backup name is taken, the write is refused
// with EEXIST ("cannot open: <path> (it could not be read, and every one of
// its backup names is taken)") and logged.
hw::FileResult velmoWriteFile(const char* path, const hw::SharedString* data);
bool velmoFileExists(const char* path);
hw::SharedString velmoGetEnv(const char* name);
}
