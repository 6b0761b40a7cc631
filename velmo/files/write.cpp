// The write service: a whole file replaced in one step, through a link of the
// save folder or in place, what cannot be written over kept aside.
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "velmo/files.h"
#include "velmo/files/folder_hold.h"
#include "velmo/files/hooks.h"
#include "velmo/files/keep_aside.h"
#include "velmo/files/links.h"
#include "velmo/files/paths.h"
#include "velmo/files/read.h"
#include "velmo/files/results.h"
#include "velmo/files/target.h"
#include "velmo/files/temporaries.h"
#include "velmo/shared_string.h"

namespace velmo::files {
namespace {

// A write that failed: its temporary file removed, the reason kept.
hw::FileResult failed(Temporary& temp, const std::string& message) {
    const int error = errno;
    dropTemporary(temp);
    return ioError(message, error);
}

// A write of a file of the save folder that is a symbolic link to a plain
// file the game can read, or to none yet: the file it leads to (`lands`)
// gets the bytes and the link stays. That file may be anywhere, among
// anyone's files, so nothing is touched there but it, and the temporary file
// beside it takes a name nothing else held.
hw::FileResult writeThroughLink(const Target& target, const std::string& lands, std::string_view bytes) {
    struct stat st {};
    const bool exists = ::lstat(lands.c_str(), &st) == 0;
    if (exists && ::access(lands.c_str(), W_OK) != 0) return ioError(cannotOpen(target.path), errno);
    Temporary temp;
    if (!makeFreshTemporary(temp, target, lands)) return ioError(cannotOpen(target.path), errno);
    if (!fillTemporary(temp, bytes, exists ? (st.st_mode & 07777) : creationMode(), target))
        return failed(temp, std::string(kCannotWrite));
    // Over the file read before; where there was none, over nothing that has
    // come since.
    const bool placed = exists ? stepRuns(FileStep::rename, target.path) && ::rename(temp.path.c_str(), lands.c_str()) == 0
                               : renameToFree(temp.path, lands, FileStep::rename, target.path);
    if (!placed) return failed(temp, cannotOpen(target.path));
    syncFolder(folderOf(lands), target.path);
    temporaryPlaced(temp);
    return written({});
}

// A write of the file at the target's path itself. What stands in the place
// of a file of the save folder and cannot be written over (`aside` says why)
// is kept whole under a backup name: the game could not keep what it holds.
hw::FileResult writeInPlace(const Target& target, std::string_view bytes, const Aside& aside) {
    const std::string& path = target.path;
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    // A file in the way that is not kept aside is replaced where it stands,
    // the new one taking its mode: refuse what a plain create-and-truncate
    // would refuse, a folder and an existing file we may not write.
    const bool replaced = exists && aside.reason.empty();
    if (replaced && S_ISDIR(st.st_mode)) return ioError(cannotOpen(path), EISDIR);
    if (replaced && ::access(path.c_str(), W_OK) != 0) return ioError(cannotOpen(path), errno);

    Temporary temp;
    if (!makeFixedTemporary(temp, target)) return ioError(cannotOpen(path), errno);
    if (!fillTemporary(temp, bytes, replaced ? (st.st_mode & 07777) : creationMode(), target))
        return failed(temp, std::string(kCannotWrite));
    // Only once the new file is whole is the old one kept aside: a write
    // that fails before leaves it as it was.
    Kept kept;
    if (!aside.reason.empty()) {
        kept = keepAside(path, st, temp.path, [&](const std::string& name) { enterWholeTemporary(temp, name); });
        if (kept.name.empty()) {
            const int error = errno;
            dropTemporary(temp);
            if (error != EEXIST) return notKeptAside(path, aside, error);
            SDL_Log("Not writing over %s, as %s and every one of its backup names is taken: %s", path.c_str(),
                    aside.reason.c_str(), aside.why.c_str());
            return everyBackupNameTaken(path, aside);
        }
    }
    const auto movedAside = [&] {
        SDL_Log("Moved %s aside to %s, as %s: %s", path.c_str(), kept.name.c_str(), aside.reason.c_str(),
                aside.why.c_str());
    };
    const bool inPlace = kept.how == Kept::How::exchanged ||
                         (stepRuns(FileStep::rename, path) && ::rename(temp.path.c_str(), path.c_str()) == 0);
    if (!inPlace) {
        const int error = errno;
        if (!putBack(kept, path)) movedAside();  // it stays there
        errno = error;
        return failed(temp, cannotOpen(path));
    }
    syncFolder(folderOf(path), path);
    temporaryPlaced(temp);
    if (!kept.name.empty()) movedAside();
    return written(kept.name);
}

// A write of a file of the save folder that is a symbolic link: written
// through to a plain file the game can read, or to none yet. One that stands
// for what the game cannot keep (a loop of links, a link to what cannot be
// read or, anywhere on its way, to one of the folder's backup names) is
// itself kept aside, and a plain file takes its place: nothing outside the
// folder changes. One into a folder that is not there is refused: the place
// may come back.
hw::FileResult writeLink(const Target& target, std::string_view bytes) {
    const Landing landing = landingOf(target.path);
    if (landing.error == ELOOP)
        return writeInPlace(target, bytes,
                            {std::string(kUnreadable), whyUnreadable(readWhole(target.path, target.readLimit))});
    if (landing.error)
        return ioError(cannotOpen(target.path) + " (a link that cannot be resolved: " + landing.path + ")",
                       landing.error);
    // Not the end alone: a link on the way that is a backup name stands for
    // what that backup keeps.
    if (const std::string backup = backupOnTheWay(target.path, landing); !backup.empty())
        return writeInPlace(target, bytes, {"it is a link to one of the backup names", backup});
    struct stat lands {};
    if (::lstat(landing.path.c_str(), &lands) != 0) return writeThroughLink(target, landing.path, bytes);
    const WholeRead read = readWhole(landing.path, target.readLimit);
    if (!read.refusal.empty())
        return writeInPlace(target, bytes, {"it is a link to what cannot be read", whyUnreadable(read)});
    return writeThroughLink(target, landing.path, bytes);
}

}  // namespace
}  // namespace velmo::files

extern "C" hw::FileResult velmoWriteFile(const char* path, const hw::SharedString* data) {
    using namespace velmo::files;
    const Target target = targetOf(path ? path : "");
    const std::string& p = target.path;
    const std::string_view bytes = data ? velmo::view(*data) : std::string_view{};

    if (p.empty()) return ioError(cannotOpen(p), ENOENT);
    if (inFolderInUse(p)) return ioError(cannotOpen(p) + " (the folder is in use by another copy of the game)", 0);

    struct stat st {};
    const bool exists = ::lstat(p.c_str(), &st) == 0;
    if (!exists || !target.saveFolderFile) {
        // Only the save folder's own files are written through a link: a
        // write touches nothing outside the folder but the file one of them
        // leads to. Under another name (a backup's) the link is as good as a
        // file that is there: the game takes the next free name.
        if (exists && S_ISLNK(st.st_mode))
            return ioError(cannotOpen(p) + " (a symbolic link: only the save folder's own files are written through one)",
                           EEXIST);
        return writeInPlace(target, bytes, {});
    }
    if (S_ISLNK(st.st_mode)) return writeLink(target, bytes);
    // Read whole, as the game reads it: a file that opens but fails on the
    // way through could not be kept by the game either.
    const WholeRead read = readWhole(p, target.readLimit);
    if (read.refusal.empty()) return writeInPlace(target, bytes, {});
    return writeInPlace(target, bytes, {std::string(kUnreadable), whyUnreadable(read)});
}
