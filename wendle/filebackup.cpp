#include "filebackup.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "toasts.h"

namespace filebackup {

namespace {

// Empty, or zero throughout: nothing worth a backup.
bool holdsNothing(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == 0; });
}

enum class Copy {
    kept,        // made now, or the same bytes already held under a backup name
    noNameFree,  // every backup name is taken, by other bytes or by what cannot be read
    failed,      // a free name could not be written: the folder takes nothing
};

// A copy made or found: how, and under which name.
struct Copied {
    Copy copy;
    std::string name;  // kept: where the bytes are
};

// The backup names of path as they stand: the first that holds `bytes`, when
// they are given (empty when none does), and the names before it that
// nothing is at. The runner answers no for a folder (and a link that leads
// nowhere), so those count as free here; a write to them is refused.
struct Backups {
    std::string same;
    std::vector<std::string> free;
};

Backups lookAt(const std::string& path, const std::string* bytes) {
    Backups backups;
    for (int n = 0; n < hw::kBackupNames; ++n) {
        std::string name = hw::backupPath(path, n);
        if (!korri::platform::fileExists(name.c_str())) {
            backups.free.push_back(std::move(name));
            continue;
        }
        if (!bytes) continue;
        const auto held = korri::platform::readFile(name.c_str());
        if (held.ok && held.text == *bytes) {
            backups.same = std::move(name);
            break;
        }
    }
    return backups;
}

// Keeps the bytes beside the file under the first free of its backup names,
// unless one of them already holds the same bytes. A name taken by anything
// is never written. A copy counts as made once it is read back whole from
// its name.
Copied copyAside(const std::string& path, const std::string& bytes) {
    const Backups backups = lookAt(path, &bytes);
    if (!backups.same.empty()) {
        korri::log("Not backing up " + path + " again: " + backups.same + " holds the same bytes.");
        return {Copy::kept, backups.same};
    }
    for (const std::string& target : backups.free) {
        const auto written = korri::platform::writeFile(target.c_str(), bytes);
        if (written.ok) {
            const auto back = korri::platform::readFile(target.c_str());
            if (back.ok && back.text == bytes) {
                korri::log("Backed up " + path + " to " + target);
                return {Copy::kept, target};
            }
            korri::log("Failed to back up " + path + " to " + target + ": it does not read back as written");
            return {Copy::failed, {}};
        }
        korri::log("Failed to back up " + path + " to " + target + ": " + written.failure());
        // Taken after all (a folder, a link, or a file made meanwhile): the
        // next name. Any other failure of a free name means the folder takes
        // nothing (read only, or full).
        if (written.error != EEXIST && written.error != EISDIR) return {Copy::failed, {}};
    }
    return {Copy::noNameFree, {}};
}

enum class Backup {
    made,           // kept (copied now, or already held): the file may be written over
    byTheWriter,    // still unreadable: the writer keeps it aside as the new file takes its place
    none,           // nothing worth keeping there (gone, or holding nothing)
    noNameFree,
    failed,
};

// keptAs: made, the name the bytes are under.
Backup makeBackup(KeptFile& file, std::string& keptAs) {
    const auto copied = [&](Copied c) {
        keptAs = std::move(c.name);
        return c.copy == Copy::kept ? Backup::made : c.copy == Copy::noNameFree ? Backup::noNameFree : Backup::failed;
    };
    if (file.due == KeptFile::Due::fromBytes) return copied(copyAside(file.path, file.bytes));
    if (!korri::platform::fileExists(file.path.c_str())) return Backup::none;
    auto read = korri::platform::readFile(file.path.c_str());
    if (!read.ok) return Backup::byTheWriter;
    if (holdsNothing(read.text)) return Backup::none;
    return copied(copyAside(file.path, read.text));
}

}  // namespace

void reset(KeptFile& file, std::string path) {
    file.path = std::move(path);
    file.due = KeptFile::Due::none;
    file.bytes.clear();
    file.bytes.shrink_to_fit();
}

korri::platform::FileText read(KeptFile& file) {
    korri::platform::FileText read = korri::platform::readFile(file.path.c_str());
    if (!read.ok && korri::platform::fileExists(file.path.c_str())) file.due = KeptFile::Due::reread;
    return read;
}

void keepBytes(KeptFile& file, std::string bytes) {
    if (holdsNothing(bytes)) return;  // nothing to keep, and an older backup stays
    file.due = KeptFile::Due::fromBytes;
    file.bytes = std::move(bytes);
}

Kept keepNow(KeptFile& file) {
    if (file.due != KeptFile::Due::fromBytes) return {};
    const Copied copied = copyAside(file.path, file.bytes);
    switch (copied.copy) {
        case Copy::kept:
            reset(file, std::move(file.path));
            return {Kept::Fate::keptAs, copied.name};
        case Copy::noNameFree:
            korri::log("No backup name of " + file.path + " is free (all " + std::to_string(hw::kBackupNames) +
                       " are taken): it is left as it is for now.");
            return {Kept::Fate::tooManyBackups, {}};
        case Copy::failed:
            break;
    }
    return {Kept::Fate::noWrites, {}};
}

Kept keptByWrite(const korri::platform::FileText& written) {
    if (written.ok) return written.text.empty() ? Kept{} : Kept{Kept::Fate::keptAs, written.text};
    return {written.error == EEXIST ? Kept::Fate::tooManyBackups : Kept::Fate::noWrites, {}};
}

bool mayOverwrite(KeptFile& file, std::string* keptAs) {
    if (file.due == KeptFile::Due::none) return true;
    std::string name;
    const Backup backup = makeBackup(file, name);
    if (keptAs) *keptAs = std::move(name);
    switch (backup) {
        case Backup::made:
        case Backup::none:
            reset(file, std::move(file.path));
            return true;
        case Backup::byTheWriter:
            return true;  // due until a write lands: a refused one leaves it to be kept still
        case Backup::noNameFree:
            // Backups alone never stop the game saving: the player is told
            // that this file goes without a copy.
            korri::log("No backup name of " + file.path + " is free (all " + std::to_string(hw::kBackupNames) +
                       " are taken): it is written over without a copy.");
            toasts::showNoBackupToast();
            return true;
        case Backup::failed:
            break;
    }
    korri::log("Not overwriting " + file.path + ": it could not be backed up.");
    return false;
}

void written(KeptFile& file) {
    if (file.due != KeptFile::Due::none) reset(file, std::move(file.path));
}

}  // namespace filebackup
