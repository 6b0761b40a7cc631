// The start-up sweep: what writes cut short left behind, as the save folder's
// record names it, removed, or put in place. The record is a file in the
// folder like any other, which a sync tool, a copied folder or a damaged disk
// can bring: a line is obeyed only when it names what the writer can have
// made, and no other line is.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"
#include "velmo/files.h"
#include "velmo/files/keep_aside.h"
#include "velmo/files/links.h"
#include "velmo/files/locks.h"
#include "velmo/files/paths.h"
#include "velmo/files/record.h"
#include "velmo/files/temporaries.h"

namespace velmo::files {
namespace {

// A line of the record, as the writer makes it (record.h).
struct Entry {
    std::string temp;    // the temporary file
    std::string file;    // the file it was to become
    std::string keptAs;  // a whole temporary: the backup name of what stood at the file
    ino_t whole = 0;     // a whole temporary: its file number, 0 for any other
    off_t size = 0;      // and its size
};

// Where the folder's own files lead now, through their links: the folders
// and names a fresh temporary file of a write through one of them can have.
struct LinkEnd {
    struct stat folder {};
    std::string name;
};
std::vector<LinkEnd> linkEndsOf(const std::string& folder) {
    std::vector<LinkEnd> ends;
    for (const std::string_view file : hw::kSaveFolderFiles) {
        const Landing landing = landingOf(folder + "/" + std::string(file));
        LinkEnd end;
        if (landing.error || landing.hops.empty() || ::stat(folderOf(landing.path).c_str(), &end.folder) != 0) continue;
        end.name = std::string(hw::fileName(landing.path));
        ends.push_back(std::move(end));
    }
    return ends;
}

// A name of the folder itself: no '/', not "." nor "..".
bool isBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// An absolute path with no empty, "." or ".." part.
bool isPlainAbsolute(std::string_view path) {
    if (!path.starts_with('/')) return false;
    for (size_t at = 1;;) {
        const size_t end = std::min(path.find('/', at), path.size());
        const std::string_view part = path.substr(at, end - at);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == path.size()) return true;
        at = end + 1;
    }
}

// Digits alone, as a number.
bool isNumber(std::string_view text, unsigned long long& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

std::optional<Entry> fixedEntry(const std::string& folder, std::string_view name) {
    const std::string_view file = fixedTemporaryOf(name);
    if (!isBareName(name) || file.empty()) return {};
    return Entry{folder + "/" + std::string(name), folder + "/" + std::string(file), {}, 0};
}

// The line, when it names what the writer can have made: the fixed temporary
// file of one of the folder's files, in the folder; the fresh one of a write
// through a link, where one of the folder's files leads now; the fixed one,
// whole, with the backup name of the same file. Nothing else.
std::optional<Entry> accepted(const std::string& folder, const std::string& line, const std::vector<LinkEnd>& ends) {
    if (line.find('\0') != std::string::npos) return {};
    if (line.starts_with('/')) {
        const std::string_view stem = freshTemporaryOf(hw::fileName(line));
        if (!isPlainAbsolute(line) || stem.empty()) return {};
        struct stat lineFolder {};
        if (::stat(folderOf(line).c_str(), &lineFolder) != 0) return {};
        for (const LinkEnd& end : ends)
            if (end.name == stem && sameFile(end.folder, lineFolder))
                return Entry{line, folderOf(line) + "/" + std::string(stem), {}, 0};
        return {};
    }
    const size_t space = line.find(' ');
    if (space == std::string::npos) return fixedEntry(folder, line);
    std::optional<Entry> entry = fixedEntry(folder, std::string_view(line).substr(0, space));
    const size_t second = line.find(' ', space + 1);
    const size_t third = second == std::string::npos ? second : line.find(' ', second + 1);
    if (!entry || third == std::string::npos) return {};
    const std::string keptAs = line.substr(space + 1, second - space - 1);
    const std::string file(hw::fileName(entry->file));
    bool backup = false;
    for (int n = 0; n < hw::kBackupNames && !backup; ++n) backup = keptAs == hw::backupPath(file, n);
    unsigned long long whole = 0, size = 0;
    if (!backup || !isNumber(std::string_view(line).substr(second + 1, third - second - 1), whole) ||
        !isNumber(std::string_view(line).substr(third + 1), size) || whole == 0)
        return {};
    entry->keptAs = folder + "/" + keptAs;
    entry->whole = static_cast<ino_t>(whole);
    entry->size = static_cast<off_t>(size);
    return entry;
}

// The line as the log shows it: its bytes, all but printable ones escaped.
std::string shown(const std::string& line) {
    std::string text;
    for (const unsigned char c : line) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            text += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        }
    }
    return text;
}

enum class Left {
    removed,  // a write cut short left it: removed now
    busy,     // a write holds it, or it cannot be told: its entry stays
    gone,     // nothing of the writer's is there: its entry goes
};

// Opens the temporary file at temp and takes its lock when no write holds it
// (read-write, without following a link or waiting on a FIFO: NFS grants the
// exclusive lock that tells a file left behind from one being written only
// on a file opened for writing). Where the file system grants no locks, no
// other copy of the game can be told from none: it is taken as left behind.
int leftBehind(const std::string& temp, Left& left) {
    const int fd = ::open(temp.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    left = Left::gone;
    if (fd < 0) return -1;
    if (!lockExclusive(fd, temp, false) && !noLocksHere(errno)) {
        ::close(fd);
        left = Left::busy;
        return -1;
    }
    if (!stillNamed(fd, temp)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes the temporary file at temp when no write holds it.
Left removeLeftover(const std::string& temp) {
    Left left;
    const int fd = leftBehind(temp, left);
    if (fd < 0) return left;
    const bool removed = ::unlink(temp.c_str()) == 0;
    ::close(fd);
    return removed ? Left::removed : Left::gone;
}

bool isThere(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Whether the file at path is the whole temporary file the entry knows.
bool isTheWholeOne(const std::string& path, const Entry& entry) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_ino == entry.whole &&
           st.st_size == entry.size;
}

// A write cut short while a whole new file was taking its file's place, what
// stood there going to its backup name: where the file's name is left
// without either, the whole new file is put in place, or else what stood
// there comes back; where the new file went under the backup name and was
// not yet exchanged with what stands there, the exchange is done. Either
// way the file's name holds the newest whole file, and no copy of it stays
// under a backup name. Busy when a write holds the temporary file.
Left finish(const Entry& entry) {
    Left left;
    const int fd = leftBehind(entry.temp, left);
    if (left == Left::busy) return left;
    const auto told = [&](const std::string& line) {
        SDL_Log("%s", line.c_str());
        syncFolder(folderOf(entry.file), entry.file);
    };
    const std::string newInPlace = "Put the whole new " + entry.file +
                                   " of a write cut short in its place (what stood there is kept as " + entry.keptAs + ")";
    if (!isThere(entry.file)) {
        if (fd >= 0 && isTheWholeOne(entry.temp, entry) &&
            renameToFree(entry.temp, entry.file, FileStep::rename, entry.file))
            told(newInPlace);
        else if (isThere(entry.keptAs) && renameToFree(entry.keptAs, entry.file, FileStep::moveBack, entry.file))
            told("Brought " + entry.keptAs + " back to " + entry.file + ": a write cut short had moved it aside");
    } else if (isTheWholeOne(entry.keptAs, entry) && !isTheWholeOne(entry.file, entry) &&
               ::renameat2(AT_FDCWD, entry.keptAs.c_str(), AT_FDCWD, entry.file.c_str(), RENAME_EXCHANGE) == 0) {
        told(newInPlace);
    }
    if (fd >= 0) ::close(fd);
    return Left::gone;
}

}  // namespace

int removeStaleTemporaries(const std::string& folder) {
    std::map<std::string, int> removedFrom;
    const std::string record = recordOf(folder);
    goThroughRecord(folder, [&](const Lines& lines) {
        const std::vector<LinkEnd> ends = linkEndsOf(folder);
        std::vector<std::pair<std::string, Entry>> entries;
        for (const std::string& line : lines) {
            if (std::optional<Entry> entry = accepted(folder, line, ends))
                entries.emplace_back(line, std::move(*entry));
            else
                SDL_Log("Dropped a line of %s that names no temporary file of the game's: \"%s\"", record.c_str(),
                        shown(line).c_str());
        }
        // The whole ones first, what they put in place being no leftover;
        // the last entered first, which has the backup name a write cut
        // short used (the earlier ones had their names taken).
        Lines staying;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->second.whole && finish(it->second) == Left::busy) staying.push_back(it->first);
        for (const auto& [line, entry] : entries) {
            if (entry.whole) continue;
            const Left left = removeLeftover(entry.temp);
            if (left == Left::removed) ++removedFrom[folderOf(entry.temp)];
            if (left == Left::busy) staying.push_back(line);
        }
        return staying;
    });
    int removed = 0;
    for (const auto& [from, count] : removedFrom) {
        SDL_Log("Removed %d unfinished temporary file(s) from %s", count, from.c_str());
        removed += count;
    }
    return removed;
}

}  // namespace velmo::files
