// The writer keeps aside what stands in a save folder file's place and cannot
// be written over: whole, under a backup name, at every step a kill can cut.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "file_services.h"
#include "folder_holder.h"
#include "ordinary_user.h"
#include "temp_files.h"
#include "velmo/files.h"

namespace fs = std::filesystem;
using namespace filetest;
using test::namesIn;
using test::readWholeFile;
using test::TempDir;
using test::writeWholeFile;

namespace {

// What stands where a file of the save folder is to be written and cannot be
// read, as a player's machine can have it, is moved aside whole as the new
// file takes its place: to "<name>.bak", or to the first free "<name>.bak.N"
// beside older backups, which stay. The log names both. Under any other name
// a folder is refused as before.
TEST(FileServices, WhatCannotBeReadIsMovedAsideNotWrittenOver) {
    const struct {
        const char* what;
        const char* name;
        void (*make)(const std::string& path);
        bool needsPermissions;  // made unreadable by permission bits, which the superuser reads past
        std::string why;        // how the log says it could not be read, after the path
    } cases[] = {
        {"a folder", "wendle.sav", [](const std::string& p) { fs::create_directory(p); }, false, " (Is a directory)"},
        {"a FIFO", "options.ini", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, false,
         " (not a regular file)"},
        {"a file of 1 GiB", "wendle.sav", huge, false, ""},
        {"a loop of links", "gameinput.ini", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
         false, " (Too many levels of symbolic links)"},
        {"a file without read permission", "wendle.sav",
         [](const std::string& p) {
             writeWholeFile(p, "the player's bytes");
             ::chmod(p.c_str(), 0200);
         },
         true, " (Permission denied)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int olderBackups : {0, 2}) {
            TempDir dir;
            const std::string path = dir.path + "/" + c.name;
            c.make(path);
            for (int n = 0; n < olderBackups; ++n) writeWholeFile(hw::backupPath(path, n), "backup " + std::to_string(n));
            const auto writeAndLook = [&] {
                const auto before = test::folderState(dir.path);
                const ino_t old = inodeOf(path);
                LogCapture log;
                const Outcome o = write(path, "the new save");
                ASSERT_TRUE(o.ok) << o.text;
                EXPECT_EQ(o.text, hw::backupPath(path, olderBackups)) << "the write says where it is kept";
                EXPECT_EQ(readWholeFile(path), "the new save");
                struct stat st {};
                ASSERT_EQ(::lstat(path.c_str(), &st), 0);
                EXPECT_TRUE(S_ISREG(st.st_mode));
                const mode_t mask = ::umask(0);
                ::umask(mask);
                EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask) << "made as a new file, not with the old one's mode";
                const std::string aside = hw::backupPath(path, olderBackups);
                EXPECT_EQ(inodeOf(aside), old) << "the very file that stood there";
                ASSERT_EQ(::lstat(aside.c_str(), &st), 0);
                EXPECT_TRUE(S_ISDIR(st.st_mode) || st.st_nlink == 1) << "kept under one name";
                auto after = test::folderState(dir.path);
                EXPECT_EQ(after.at(fs::path(aside).filename()), before.at(c.name)) << "kept whole";
                after.erase(fs::path(aside).filename());
                after.erase(c.name);
                auto others = before;
                others.erase(c.name);
                EXPECT_EQ(after, others) << "older backups stay, nothing else is left";
                const std::string why = c.make == huge ? "too large to read: " + path + " (more than " +
                                                             std::to_string(hw::readLimit(path)) + " bytes)"
                                                       : "cannot open: " + path + c.why;
                EXPECT_EQ(gLogged, std::vector<std::string>{"Moved " + path + " aside to " + aside +
                                                            ", as it could not be read: " + why});
            };
            // The superuser reads past permission bits: that case runs as an
            // ordinary user.
            if (c.needsPermissions)
                test::asOrdinaryUser({dir.path}, writeAndLook);
            else
                writeAndLook();
        }
    }
    TempDir dir;
    fs::create_directory(dir.path + "/notes.txt");
    EXPECT_EQ(write(dir.path + "/notes.txt", "x").error, EISDIR) << "not a file of the save folder";
    EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"notes.txt"}));
}

// A file that opens but fails on the way through (a disk error, a synced file
// that will not come down) cannot be kept by the game either: moved aside
// whole, not written over.
TEST(FileServices, AFileWhoseReadFailsIsMovedAsideNotWrittenOver) {
    TempDir dir;
    const std::string path = dir.path + "/wendle.sav";
    writeWholeFile(path, "the player's bytes");
    Injected injected({{FileStep::read, EIO}});
    LogCapture log;
    const Outcome o = write(path, "the new save");
    ASSERT_TRUE(o.ok) << o.text;
    EXPECT_EQ(test::folderState(dir.path), (std::map<std::string, std::string>{
                                                {"wendle.sav", "the new save"}, {"wendle.sav.bak", "the player's bytes"}}));
    EXPECT_EQ(gLogged, std::vector<std::string>{"Moved " + path + " aside to " + path +
                                                ".bak, as it could not be read: cannot read from file (" +
                                                std::strerror(EIO) + ")"});
}

// Only once the new file is whole is the old one moved: a write that fails
// (a read-only folder, a full disk) leaves what stands there in its place,
// and one whose new file cannot be put in place (linked, exchanged, or moved
// where there is no exchange) puts it back there.
TEST(FileServices, AFailedWriteMovesNothingAside) {
    const struct {
        const char* what;
        bool folder;  // else a file whose read fails
        Failures failures;
        int error;
    } cases[] = {
        {"a folder, a read-only folder", true, {{FileStep::create, EROFS}}, EROFS},
        {"a folder, a full disk", true, {{FileStep::write, ENOSPC}}, ENOSPC},
        {"a folder, not exchanged", true, {{FileStep::exchangeAside, EROFS}}, EROFS},
        {"a folder, no exchange, not put in place", true,
         {{FileStep::exchangeAside, EINVAL}, {FileStep::rename, EROFS}}, EROFS},
        {"a file, not put in place", false, {{FileStep::rename, EROFS}}, EROFS},
        {"a file that cannot be linked, not exchanged", false,
         {{FileStep::linkAside, EPERM}, {FileStep::exchangeAside, EIO}}, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.path + "/wendle.sav";
        if (c.folder)
            fs::create_directory(path);
        else
            writeWholeFile(path, "the player's bytes");
        const auto before = test::folderState(dir.path);
        const ino_t old = inodeOf(path);
        Failures failures = c.failures;
        failures.push_back({FileStep::read, EIO});
        Injected injected(failures);
        const Outcome o = write(path, "the new save");
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(test::folderState(dir.path), before);
        EXPECT_EQ(inodeOf(path), old);
    }
}

// What stands where a file of the save folder is to be written and cannot be
// read stays whole wherever a kill cuts the write, and at the next start its
// own name holds a whole file: the old one, or the killed write's new one
// where it was whole and about to take the old one's place. A file is linked
// to its backup name and the new one replaces it in one step: its own name
// holds it until then. A folder, or a file where no link can be made, is
// exchanged in one step with the new file, which goes under the backup name
// first: a kill before the exchange leaves the new bytes there, and the next
// start makes the exchange, so no copy of them stays under a backup name.
// Where there is no exchange either, it moves to its backup name before the
// new file comes: a kill between leaves the name empty and the new file whole
// in its temporary, which the next start puts in its place (and says so).
// The next write keeps the old one under one backup name, not a second, and
// answers with that name.
TEST(FileServices, KillsAtEachStepOfKeepingAFileAsideLeaveItWholeAndTheNextWriteKeepsItOnce) {
    const std::string old = "the player's bytes";
    const std::string killed = "the killed write's save";
    const Failures unreadable{{FileStep::read, EIO}};
    const Failures unlinkable{{FileStep::read, EIO}, {FileStep::linkAside, EPERM}};
    const Failures noExchange{{FileStep::exchangeAside, EINVAL}};
    const Failures unlinkableNoExchange{{FileStep::read, EIO}, {FileStep::linkAside, EPERM}, {FileStep::exchangeAside, EINVAL}};
    const struct {
        const char* what;
        bool folder;
        Failures failures;  // met by the killed write; the next one meets them too, but for the rename's
        FileStep killAt;
        int killAfter;  // the how-manieth time the step comes
        bool killedInPlace;  // the next start puts the killed write's new file in place, the old one under its backup name
    } cases[] = {
        {"a file, before its link", false, unreadable, FileStep::linkAside, 1, false},
        {"a file, between its link and the rename", false, unreadable, FileStep::rename, 1, false},
        {"a file, before its link is undone", false, {{FileStep::read, EIO}, {FileStep::rename, EROFS}},
         FileStep::moveBack, 1, false},
        {"a file that cannot be linked, before the new file goes to the backup name", false, unlinkable,
         FileStep::stageAside, 1, false},
        {"a file that cannot be linked, before the exchange", false, unlinkable, FileStep::exchangeAside, 1, true},
        {"a folder, before the new file goes to the backup name", true, {}, FileStep::stageAside, 1, false},
        {"a folder, before the exchange", true, {}, FileStep::exchangeAside, 1, true},
        {"no exchange: a file that cannot be linked, before the new file goes back", false, unlinkableNoExchange,
         FileStep::moveBack, 1, true},
        {"no exchange: a file that cannot be linked, before its move", false, unlinkableNoExchange,
         FileStep::renameAside, 1, false},
        {"no exchange: a file that cannot be linked, between its move and the rename", false, unlinkableNoExchange,
         FileStep::rename, 1, true},
        {"no exchange: a folder, before its move", true, noExchange, FileStep::renameAside, 1, false},
        {"no exchange: a folder, between its move and the rename", true, noExchange, FileStep::rename, 1, true},
        {"no exchange: a folder, before it is moved back", true, {{FileStep::exchangeAside, EINVAL}, {FileStep::rename, EROFS}},
         FileStep::moveBack, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.path + "/wendle.sav";
        const std::string backup = path + ".bak";
        if (c.folder) {
            fs::create_directory(path);
            writeWholeFile(path + "/inside", old);
        } else {
            writeWholeFile(path, old);
        }
        const ino_t oldFile = inodeOf(path);
        writeKilledAt(path, killed, c.failures, c.killAt, c.killAfter);

        // The next start: the sweep, as the storefront runs it, then the reads.
        {
            LogCapture log;
            velmo::files::removeStaleTemporaries(dir.path);
            const std::string placed = "Put the whole new " + path +
                                       " of a write cut short in its place (what stood there is kept as " + backup + ")";
            EXPECT_EQ(std::count(gLogged.begin(), gLogged.end(), placed), c.killedInPlace ? 1 : 0);
        }
        for (const std::string& name : namesIn(dir.path))
            EXPECT_TRUE(name == "wendle.sav" || name == "wendle.sav.bak") << name;
        const std::string kept = c.killedInPlace ? backup : path;
        EXPECT_EQ(inodeOf(kept), oldFile) << "kept whole";
        EXPECT_EQ(readWholeFile(c.folder ? kept + "/inside" : kept), old);
        const Outcome read = take(velmoReadFile(path.c_str()));
        if (c.killedInPlace) {
            EXPECT_TRUE(read.ok && read.text == killed) << "the killed write's bytes, whole in their place: " << read.text;
        } else if (!c.folder) {
            EXPECT_TRUE(read.ok && read.text == old) << read.text;
        }

        // The next write: the file now in place as it is, or the old one in
        // the way again, kept once.
        Failures again;
        if (!c.killedInPlace)
            for (const auto& failure : c.failures)
                if (failure.first != FileStep::rename) again.push_back(failure);
        {
            Injected injected(again);
            const Outcome o = write(path, "the new save");
            ASSERT_TRUE(o.ok) << o.text;
            // Where it is kept, when it was still in the way: linked by the
            // killed write already, or now.
            EXPECT_EQ(o.text, c.killedInPlace ? "" : backup) << "the write answers with the name it is under";
        }
        EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"wendle.sav", "wendle.sav.bak"}));
        EXPECT_EQ(readWholeFile(path), "the new save");
        EXPECT_EQ(inodeOf(backup), oldFile);
        struct stat st {};
        ASSERT_EQ(::lstat(backup.c_str(), &st), 0);
        EXPECT_TRUE(c.folder || st.st_nlink == 1) << "under one name, not two";
    }
}

// Where the old file moved to its backup name first and the write was cut
// short before its new file took the name, the next start brings the old
// one back when the new file is not there as the record knows it (gone, or
// another file in its place): the name holds a whole file either way.
TEST(FileServices, WhereTheNewFileIsNotThereWholeTheNextStartBringsTheOldOneBack) {
    const struct {
        const char* what;
        void (*spoil)(const std::string& temp);
    } cases[] = {
        {"gone", [](const std::string& temp) { fs::remove(temp); }},
        {"another file in its place",
         [](const std::string& temp) {
             fs::remove(temp);
             writeWholeFile(temp, "not the killed write's");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.path + "/wendle.sav";
        fs::create_directory(path);
        writeWholeFile(path + "/inside", "the player's bytes");
        const ino_t folder = inodeOf(path);
        writeKilledAt(path, "the killed write's save", {{FileStep::exchangeAside, EINVAL}}, FileStep::rename);
        ASSERT_EQ(inodeOf(path), 0u) << "moved aside, the new file not yet in its place";
        c.spoil(path + ".tmp");
        LogCapture log;
        velmo::files::removeStaleTemporaries(dir.path);
        EXPECT_EQ(inodeOf(path), folder);
        EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"wendle.sav"}));
        EXPECT_NE(std::find(gLogged.begin(), gLogged.end(),
                            "Brought " + path + ".bak back to " + path + ": a write cut short had moved it aside"),
                  gLogged.end());
    }
}

// A player's machine that kills the game again and again as it saves, the
// first time just before the exchange of a folder in the story's place:
// that start puts the whole save of the write cut short in place, and no
// pile of copies of the later saves grows under backup names.
TEST(FileServices, KillsJustBeforeAnExchangeLeaveNoPileOfCopies) {
    TempDir dir;
    const std::string path = dir.path + "/wendle.sav";
    fs::create_directory(path);
    writeWholeFile(path + "/inside", "the player's bytes");
    const ino_t folder = inodeOf(path);
    for (int kill = 0; kill < 4; ++kill) {
        SCOPED_TRACE(kill);
        writeKilledAt(path, "save " + std::to_string(kill), {}, kill == 0 ? FileStep::exchangeAside : FileStep::rename);
        velmo::files::removeStaleTemporaries(dir.path);
        EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"wendle.sav", "wendle.sav.bak"}));
        EXPECT_EQ(take(velmoReadFile(path.c_str())).text, "save 0");
        EXPECT_EQ(inodeOf(path + ".bak"), folder);
    }
}

// Where the file system has no rename that replaces nothing (NFS and many
// FUSE mounts answer EINVAL, old kernels ENOSYS), what cannot be read is kept
// aside still, over no older backup, not even an empty folder. Where it has
// an exchange, a folder is exchanged with the new file, linked under a free
// name first. Where it has none either (NFS), a folder is renamed while this
// process holds the save folder, and refused when it does not; a file takes a
// link and leaves its name. A file made where a link leads, where there was
// none, is linked there too.
TEST(FileServices, WithoutARenameThatReplacesNothingWhatCannotBeReadIsStillKeptAside) {
    const auto without = [](int error, bool exchange) {
        Failures failures{{FileStep::stageAside, error}, {FileStep::renameAside, error}};
        if (!exchange) failures.push_back({FileStep::exchangeAside, EINVAL});
        return failures;
    };
    Failures unlinkable = without(EINVAL, false);
    unlinkable.insert(unlinkable.end(), {{FileStep::read, EIO}, {FileStep::linkAside, EPERM}});
    const struct {
        const char* what;
        bool folder;
        bool held;  // the save folder held by this process, as the runner holds it
        Failures failures;
        bool kept;
    } cases[] = {
        {"a folder, EINVAL, an exchange", true, false, without(EINVAL, true), true},
        {"a folder, EINVAL, no exchange", true, true, without(EINVAL, false), true},
        {"a folder, ENOSYS, no exchange", true, true, without(ENOSYS, false), true},
        {"a file whose first link fails, no exchange", false, true, unlinkable, true},
        {"a folder, EINVAL, no exchange, the save folder not held", true, false, without(EINVAL, false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.path + "/wendle.sav";
        if (c.folder) {
            fs::create_directory(path);
            writeWholeFile(path + "/inside", "the player's bytes");
        } else {
            writeWholeFile(path, "the player's bytes");
        }
        fs::create_directory(path + ".bak");  // a plain rename of a folder would replace it
        writeWholeFile(path + ".bak.1", "an older backup");
        const ino_t oldFile = inodeOf(path);
        const auto before = test::folderState(dir.path);
        if (c.held) {
            ASSERT_EQ(velmo::files::holdFolder(dir.path), velmo::files::FolderHold::held);
        }
        Outcome o;
        {
            Injected injected(c.failures);
            o = write(path, "the new save");
        }
        velmo::files::releaseFolder();
        if (c.kept) {
            ASSERT_TRUE(o.ok) << o.text;
            EXPECT_EQ(readWholeFile(path), "the new save");
            EXPECT_EQ(inodeOf(path + ".bak.2"), oldFile);
            EXPECT_TRUE(fs::is_empty(path + ".bak"));
            EXPECT_EQ(readWholeFile(path + ".bak.1"), "an older backup");
            EXPECT_EQ(namesIn(dir.path),
                      (std::set<std::string>{"wendle.sav", "wendle.sav.bak", "wendle.sav.bak.1", "wendle.sav.bak.2"}));
        } else {
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.text, "IOError: cannot open: " + path + " (it could not be read, nor moved aside)");
            EXPECT_EQ(o.error, EINVAL);
            EXPECT_EQ(test::folderState(dir.path), before);
            EXPECT_EQ(inodeOf(path), oldFile);
        }
    }

    TempDir saves, synced;
    fs::create_symlink(synced.path + "/options.ini", saves.path + "/options.ini");
    Injected injected({{FileStep::rename, EINVAL}});
    const Outcome o = write(saves.path + "/options.ini", "language=en\n");
    ASSERT_TRUE(o.ok) << o.text;
    EXPECT_EQ(test::folderState(synced.path), (std::map<std::string, std::string>{{"options.ini", "language=en\n"}}));
}

// What cannot be read and has no free backup name left can be kept nowhere:
// the write is refused, and logged, and nothing changes.
TEST(FileServices, WhatCannotBeReadIsNotWrittenOverWhenEveryBackupNameIsTaken) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a file of 1 GiB");
        TempDir dir;
        const std::string path = dir.path + "/wendle.sav";
        if (folder)
            fs::create_directory(path);
        else
            huge(path);
        for (int n = 0; n < hw::kBackupNames; ++n) writeWholeFile(hw::backupPath(path, n), "backup " + std::to_string(n));
        const auto before = test::folderState(dir.path);
        LogCapture log;
        const Outcome o = write(path, "the new save");
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.text, "IOError: cannot open: " + path + " (it could not be read, and every one of its backup names is taken)");
        EXPECT_EQ(o.error, EEXIST) << "every name it could be kept under exists";
        EXPECT_EQ(test::folderState(dir.path), before);
        const std::string why = folder ? "cannot open: " + path + " (Is a directory)"
                                       : "too large to read: " + path + " (more than 65536 bytes)";
        EXPECT_EQ(gLogged, std::vector<std::string>{"Not writing over " + path +
                                                    ", as it could not be read and every one of its backup names is "
                                                    "taken: " + why});
    }
}

// A file of the save folder that is a link to what the game cannot read,
// outside the folder (the player's Documents folder, a FIFO, a file far too
// large, one without read permission or whose read fails), or to one of the
// folder's own backup names (a player trying an old backup): the link itself
// is kept aside under the first free backup name, still leading where it led,
// and a plain file takes its place; the write answers with where the link is
// kept, the log says so, and nothing outside the folder is moved, renamed or
// written, nor the backup the link led to. Any other name that is a link (a
// backup name, say) is not written through at all: refused with EEXIST, for
// the game to take the next free name.
TEST(FileServices, LinksToWhatCannotBeReadAreKeptAsideAndNothingOutsideChanges) {
    const auto folder = [](const std::string& p) {
        fs::create_directory(p);
        writeWholeFile(p + "/letter.txt", "a player's letter");
    };
    const auto fifo = [](const std::string& p) { ::mkfifo(p.c_str(), 0600); };
    const auto file = [](const std::string& p) { writeWholeFile(p, "a player's file"); };
    const auto unreadable = [](const std::string& p) {
        writeWholeFile(p, "a player's file");
        ::chmod(p.c_str(), 0200);
    };
    const std::string onlyOwnFiles = "a symbolic link: only the save folder's own files are written through one";
    const std::string cannotBeRead = "it is a link to what cannot be read: ";
    const struct {
        const char* what;
        const char* name;  // the link in the save folder
        const char* to;    // what it leads to: outside, or in the save folder when it starts with "="
        void (*make)(const std::string& path);
        Failures failures;
        std::string why;  // kept aside: the log's reason; refused: the text after "cannot open: <path> ("; "{}" stands for where it leads
        int error;        // refused: the error; -1 when kept aside
    } cases[] = {
        {"a link to a folder", "wendle.sav", "Documents", folder, {}, cannotBeRead + "cannot open: {} (Is a directory)",
         -1},
        {"a link to a FIFO", "options.ini", "pipe", fifo, {}, cannotBeRead + "cannot open: {} (not a regular file)", -1},
        {"a link to a file of 1 GiB", "wendle.sav", "big", huge, {},
         cannotBeRead + "too large to read: {} (more than 65536 bytes)", -1},
        {"a link to a file whose read fails", "gameinput.ini", "settings.ini", file, {{FileStep::read, EIO}},
         cannotBeRead + "cannot read from file (Input/output error)", -1},
        {"a link to a file without read permission", "wendle.sav", "private.sav", unreadable, {},
         cannotBeRead + "cannot open: {} (Permission denied)", -1},
        {"a link to its own backup", "wendle.sav", "=wendle.sav.bak", file, {},
         "it is a link to one of the backup names: {}", -1},
        {"a link to another file's backup", "options.ini", "=wendle.sav.bak.3", file, {},
         "it is a link to one of the backup names: {}", -1},
        {"a backup name, a link to a file", "wendle.sav.bak", "notes.txt", file, {}, onlyOwnFiles, EEXIST},
        {"a backup name, a link to nothing", "options.ini.bak.3", "gone", nullptr, {}, onlyOwnFiles, EEXIST},
        {"another name, a link to a file", "notes.txt", "notes.txt", file, {}, onlyOwnFiles, EEXIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir saves, outside;
        const std::string path = saves.path + "/" + c.name;
        const bool inside = c.to[0] == '=';
        const std::string target = inside ? saves.path + "/" + (c.to + 1) : outside.path + "/" + c.to;
        if (c.make) c.make(target);
        fs::create_symlink(target, path);
        std::string why = c.why;
        if (const size_t at = why.find("{}"); at != std::string::npos) why.replace(at, 2, target);
        const auto writeAndLook = [&] {
            const auto savesBefore = test::folderState(saves.path);
            const auto outsideBefore = test::folderState(outside.path);
            Outcome o;
            LogCapture log;
            {
                Injected injected(c.failures);
                o = write(path, "the new save");
            }
            EXPECT_EQ(test::folderState(outside.path), outsideBefore);
            if (c.error >= 0) {
                EXPECT_FALSE(o.ok);
                EXPECT_EQ(o.text, "IOError: cannot open: " + path + " (" + why + ")");
                EXPECT_EQ(o.error, c.error);
                EXPECT_EQ(test::folderState(saves.path), savesBefore);
                return;
            }
            const std::string aside = hw::backupPath(path, inside && c.name == std::string("wendle.sav") ? 1 : 0);
            ASSERT_TRUE(o.ok) << o.text;
            EXPECT_EQ(o.text, aside) << "the write says where the link is kept";
            EXPECT_EQ(gLogged, std::vector<std::string>{"Moved " + path + " aside to " + aside + ", as " + why});
            struct stat st {};
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "a plain file in the link's place";
            EXPECT_EQ(readWholeFile(path), "the new save");
            EXPECT_EQ(fs::read_symlink(aside), target) << "the link kept, leading where it led";
            auto expected = savesBefore;
            expected[fs::path(aside).filename()] = "link to " + target;
            expected[c.name] = "the new save";
            EXPECT_EQ(test::folderState(saves.path), expected) << "what the link led to is as it was";
        };
        // The superuser reads past permission bits: that case runs as an
        // ordinary user.
        if (c.make == unreadable)
            test::asOrdinaryUser({saves.path, outside.path}, writeAndLook);
        else
            writeAndLook();
    }
}

// A link that reaches one of the folder's backup names on its way stands
// for what that backup keeps, wherever the chain ends: a backup the game
// kept aside (a link to a file on a stick) and the story linked to it by the
// player trying it. The save lands in the folder, the story's link is kept
// aside, and the file at the chain's end is as it was.
TEST(FileServices, ALinkThatReachesABackupNameOnItsWayIsKeptAsideNotWrittenThrough) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name in the save folder, where it leads ("~" the other folder)
        std::string backup;                                       // the backup name on the way
    } cases[] = {
        {"the story to its backup, a link elsewhere", {{"wendle.sav", "wendle.sav.bak"}, {"wendle.sav.bak", "~/old.sav"}},
         "wendle.sav.bak"},
        {"over a link of the player's first", {{"wendle.sav", "mine"}, {"mine", "options.ini.bak.2"}, {"options.ini.bak.2", "~/old.sav"}},
         "options.ini.bak.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir saves, stick;
        writeWholeFile(stick.path + "/old.sav", "what the backup keeps");
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to.starts_with("~") ? stick.path + to.substr(1) : to, saves.path + "/" + name);
        const std::string path = saves.path + "/wendle.sav";
        const auto before = test::folderState(saves.path);
        const auto stickBefore = test::folderState(stick.path);
        LogCapture log;
        const Outcome o = write(path, "the new save");
        ASSERT_TRUE(o.ok) << o.text;
        const std::string aside = hw::backupPath(path, c.backup == "wendle.sav.bak" ? 1 : 0);
        EXPECT_EQ(o.text, aside);
        EXPECT_EQ(test::folderState(stick.path), stickBefore) << "what the backup keeps";
        auto expected = before;
        expected["wendle.sav"] = "the new save";
        expected[fs::path(aside).filename()] = before.at("wendle.sav");
        EXPECT_EQ(test::folderState(saves.path), expected);
        EXPECT_EQ(gLogged, std::vector<std::string>{"Moved " + path + " aside to " + aside +
                                                    ", as it is a link to one of the backup names: " + saves.path +
                                                    "/" + c.backup});
    }
}

}  // namespace
