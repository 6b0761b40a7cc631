// File and environment services: results, texts, and saves that survive a kill.
#include "velmo/files.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <map>
#include <random>
#include <set>
#include <vector>
#include <thread>

#include "file_services.h"
#include "ordinary_user.h"
#include "temp_files.h"
#include "velmo/shared_string.h"

namespace fs = std::filesystem;
using test::namesIn;
using test::readWholeFile;
using test::TempDir;
using test::writeWholeFile;

namespace {

using namespace filetest;

TEST(FileServices, ReadResults) {
    TempDir dir;
    const std::string bytes("line\r\nwith\0zero", 15);
    writeWholeFile(dir.path + "/data.bin", bytes);
    writeWholeFile(dir.path + "/empty", "");
    fs::create_directory(dir.path + "/folder");
    fs::create_symlink(dir.path + "/loop", dir.path + "/loop");
    // Nothing is read but a regular file: a FIFO nobody writes would hold
    // the read for ever (the unblocker only keeps it from holding the test),
    // a device may never end (a FIFO fed without end stands for one).
    const test::FifoUnblocker fifo({dir.path + "/fifo"});
    const test::FifoUnblocker endless({dir.path + "/endless"}, true);
    const auto notRegular = [&](const std::string& name) {
        return "IOError: cannot open: " + dir.path + "/" + name + " (not a regular file)";
    };
    struct Case {
        std::string path;
        Outcome expected;
    } cases[] = {
        {dir.path + "/data.bin", {true, bytes}},
        {dir.path + "/empty", {true, ""}},
        {dir.path + "/missing", {false, "IOError: cannot open: " + dir.path + "/missing", ENOENT}},
        {dir.path + "/folder", {false, "IOError: cannot open: " + dir.path + "/folder", EISDIR}},
        {dir.path + "/loop", {false, "IOError: cannot open: " + dir.path + "/loop", ELOOP}},
        {dir.path + "/fifo", {false, notRegular("fifo")}},
        {dir.path + "/endless", {false, notRegular("endless")}},
    };
    for (const auto& c : cases) {
        Outcome o = take(velmoReadFile(c.path.c_str()));
        EXPECT_EQ(o.ok, c.expected.ok) << c.path;
        EXPECT_EQ(o.text, c.expected.text) << c.path;
        EXPECT_EQ(o.error, c.expected.error) << c.path;
    }
}

// A file of the save folder is refused when it is larger than a file of its
// kind may be, without being read: its bytes would otherwise all land in
// memory. The limit goes by the name, wherever the file is.
TEST(FileServices, ReadsAreRefusedPastTheLimitOfTheFilesKind) {
    TempDir dir;
    const auto sized = [&](const std::string& name, int64_t size) {
        const std::string path = dir.path + "/" + name;
        writeWholeFile(path, "");
        fs::resize_file(path, static_cast<uintmax_t>(size));  // sparse: no disk taken
        return path;
    };
    const int64_t kib = 1024, gib = kib * kib * kib;
    struct Case {
        std::string name;
        int64_t size;
        int64_t limit;  // 0: read whole
    } cases[] = {
        {"wendle.sav", 17968, 0},
        {"wendle.sav", 17000, 0},  // short: read, the game says what is missing
        {"wendle.sav", 17969, 0},  // long: read, the game keeps what is whole
        {"wendle.sav", 64 * kib, 0},  // the handheld's whole save memory
        {"wendle.sav", 64 * kib + 1, 64 * kib},
        {"wendle.sav", gib, 64 * kib},
        {"options.ini", 256 * kib, 0},
        {"options.ini", 256 * kib + 1, 256 * kib},
        {"options.ini", gib, 256 * kib},
        {"gameinput.ini", 256 * kib, 0},
        {"gameinput.ini", gib, 256 * kib},
        {"wendle.sav.bak", 20000, 0},  // not the save image: the general ceiling
        {"notes.txt", 16 * kib * kib, 0},
        {"notes.txt", gib, 16 * kib * kib},
    };
    for (const Case& c : cases) {
        const std::string path = sized(c.name, c.size);
        const Outcome o = take(velmoReadFile(path.c_str()));
        SCOPED_TRACE(c.name + " of " + std::to_string(c.size) + " bytes");
        if (c.limit == 0) {
            EXPECT_TRUE(o.ok);
            EXPECT_EQ(o.text.size(), static_cast<size_t>(c.size));
        } else {
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.text, "IOError: too large to read: " + path + " (more than " + std::to_string(c.limit) + " bytes)");
            EXPECT_EQ(o.error, 0) << "the runner's own refusal, not the system's";
        }
        EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(c.size)) << "a read leaves the file alone";
        fs::remove(path);
    }

    // A file that gives more than its size says (the system's own files of
    // several MiB that say 0 bytes; one that grows as it is read) is cut off
    // one byte past its limit: here one empty when it is opened that grows
    // by 64 KiB before each read, fed to four times its limit.
    {
        static std::string growing;
        static uintmax_t fed;
        growing = dir.path + "/options.ini";
        fed = 0;
        writeWholeFile(growing, "");
        velmo::files::setFailureHook([](FileStep step, const char* path) {
            constexpr size_t kPiece = 64 * 1024, kFedTo = 4 * 256 * 1024;
            if (step == FileStep::read && path == growing && fed < kFedTo) {
                std::ofstream(growing, std::ios::binary | std::ios::app) << std::string(kPiece, 'x');
                fed += kPiece;
            }
            return 0;
        });
        const Outcome endless = take(velmoReadFile(growing.c_str()));
        velmo::files::setFailureHook(nullptr);
        EXPECT_FALSE(endless.ok) << "read whole: " << endless.text.size() << " bytes of the " << fed << " fed";
        if (!endless.ok) {
            EXPECT_EQ(endless.text, "IOError: too large to read: " + growing + " (more than 262144 bytes)");
        }
    }
}

TEST(FileServices, WriteResults) {
    TempDir dir;
    fs::create_directory(dir.path + "/folder");
    struct Case {
        std::string path;
        std::string bytes;
        Outcome expected;
        Failures failures = {};  // met at the system's steps
    } cases[] = {
        {dir.path + "/new.txt", "hello\n", {true, ""}},
        {dir.path + "/empty.txt", "", {true, ""}},
        {dir.path + "/zero.bin", std::string("a\0b", 3), {true, ""}},
        {dir.path + "/nofolder/x.txt", "x", {false, "IOError: cannot open: " + dir.path + "/nofolder/x.txt"}},
        {dir.path + "/folder", "x", {false, "IOError: cannot open: " + dir.path + "/folder"}},
        // Unwritable whoever runs the test: below a plain file, and in a
        // read-only file system (made so where the file would be made).
        {dir.path + "/new.txt/x", "x", {false, "IOError: cannot open: " + dir.path + "/new.txt/x"}},
        {dir.path + "/read-only.txt", "x", {false, "IOError: cannot open: " + dir.path + "/read-only.txt"},
         {{FileStep::create, EROFS}}},
    };
    for (const auto& c : cases) {
        const Injected injected(c.failures);
        Outcome o = write(c.path, c.bytes);
        EXPECT_EQ(o.ok, c.expected.ok) << c.path;
        EXPECT_EQ(o.text, c.expected.text) << c.path;
        if (c.expected.ok) {
            EXPECT_EQ(readWholeFile(c.path), c.bytes) << c.path;
        }
    }
    EXPECT_FALSE(fs::exists(dir.path + "/nofolder")) << "folders are not created";
    EXPECT_TRUE(fs::is_directory(dir.path + "/folder"));
    // Nothing but the written files: no temporary files left behind.
    EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"empty.txt", "folder", "new.txt", "zero.bin"}));
}

TEST(FileServices, OverwriteReplacesContentsAndKeepsMode) {
    TempDir dir;
    const std::string path = dir.path + "/save.bin";
    writeWholeFile(path, "a much longer old content");
    ::chmod(path.c_str(), 0640);
    EXPECT_TRUE(write(path, "new").ok);
    EXPECT_EQ(readWholeFile(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FileServices, UnwritablePlacesAreRefusedAndLeftAlone) {
    TempDir dir;
    test::asOrdinaryUser({dir.path}, [&] {
        const std::string readOnly = dir.path + "/readonly.txt";
        writeWholeFile(readOnly, "old");
        ::chmod(readOnly.c_str(), 0444);
        Outcome o = write(readOnly, "new");
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.text, "IOError: cannot open: " + readOnly);
        EXPECT_EQ(readWholeFile(readOnly), "old");

        const std::string locked = dir.path + "/locked";
        fs::create_directory(locked);
        ::chmod(locked.c_str(), 0555);
        o = write(locked + "/x.txt", "new");
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.text, "IOError: cannot open: " + locked + "/x.txt");
        EXPECT_TRUE(fs::is_empty(locked));
    });
}

// A failed write gives the texts the game has always had and the system's
// reason beside them, whichever step failed, down to the last one a write's
// error can come from (the sync to the disk; the close, where NFS reports a
// write): the file it was to replace stays as it was and nothing is left
// behind, whether it is written in place or through a link of the save
// folder.
TEST(FileServices, FailedWritesSayTheSystemsReason) {
    const struct {
        const char* what;
        FileStep step;
        int error;
        bool cannotOpen;  // else "cannot write string to file"
    } cases[] = {
        {"read-only file system", FileStep::create, EROFS, true},
        {"permission denied", FileStep::create, EACCES, true},
        {"disk full while writing", FileStep::write, ENOSPC, false},
        {"quota reached while writing", FileStep::write, EDQUOT, false},
        {"disk full as it syncs", FileStep::fsync, ENOSPC, false},
        {"an I/O error as it syncs", FileStep::fsync, EIO, false},
        {"an I/O error as it closes", FileStep::close, EIO, false},
        {"quota reached as it closes", FileStep::close, EDQUOT, false},
        {"read-only when put in place", FileStep::rename, EROFS, true},
    };
    for (const bool throughALink : {false, true}) {
        SCOPED_TRACE(throughALink ? "through a link" : "in place");
        TempDir dir, synced;
        const std::string path = dir.path + "/options.ini";
        const std::string lands = throughALink ? synced.path + "/options.ini" : path;
        if (throughALink) fs::create_symlink(lands, path);
        const auto before = test::folderState(dir.path);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            for (const bool existed : {true, false}) {
                if (existed) writeWholeFile(lands, "language=en\n");
                Injected injected({{c.step, c.error}});
                const Outcome o = write(path, std::string(100000, 'n'));
                EXPECT_FALSE(o.ok);
                EXPECT_EQ(o.text, c.cannotOpen ? "IOError: cannot open: " + path : "IOError: cannot write string to file");
                EXPECT_EQ(o.error, c.error);
                if (existed) {
                    EXPECT_EQ(readWholeFile(lands), "language=en\n");
                    EXPECT_EQ(namesIn(fs::path(lands).parent_path()), (std::set<std::string>{"options.ini"}));
                    fs::remove(lands);
                }
                EXPECT_EQ(test::folderState(dir.path), before);
                EXPECT_TRUE(fs::is_empty(synced.path));
            }
        }
    }

    TempDir dir;
    // Failures the system makes itself carry their reason as well.
    writeWholeFile(dir.path + "/plain", "x");
    fs::create_directory(dir.path + "/folder");
    const struct {
        std::string path;
        int error;
    } real[] = {
        {dir.path + "/missing/options.ini", ENOENT},
        {dir.path + "/plain/options.ini", ENOTDIR},
        {dir.path + "/folder", EISDIR},
    };
    for (const auto& c : real) {
        const Outcome o = write(c.path, "x");
        EXPECT_EQ(o.text, "IOError: cannot open: " + c.path);
        EXPECT_EQ(o.error, c.error) << c.path;
    }
    EXPECT_EQ(take(velmoReadFile((dir.path + "/plain").c_str())).error, 0) << "no reason after a success";
}

// A file of the save folder that is a symbolic link (into a synced folder,
// say) is written through: the file it leads to, over a chain of links,
// relative or absolute, gets the bytes, its temporary file beside it; the
// links stay. A link to a file not there yet makes it in the folder it names.
// A link that leads nowhere a file can be put is refused and nothing is made.
TEST(FileServices, LinksAreWrittenThrough) {
    TempDir saves, synced;
    const std::string target = synced.path + "/wendle.sav";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name in saves, where it leads
        std::string lands;                                        // the file written, "" when refused
    } cases[] = {
        {"absolute", {{"wendle.sav", target}}, target},
        {"relative, over a chain", {{"wendle.sav", "chain"}, {"chain", "../" + fs::path(synced.path).filename().string() + "/wendle.sav"}}, target},
        {"to a file not there yet", {{"options.ini", synced.path + "/new.ini"}}, synced.path + "/new.ini"},
        {"into a folder not there", {{"gameinput.ini", synced.path + "/gone/gameinput.ini"}}, ""},
    };
    writeWholeFile(target, "old");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, to] : c.links) fs::create_symlink(to, saves.path + "/" + name);
        const std::string path = saves.path + "/" + c.links.front().first;
        const auto linksBefore = test::folderState(saves.path);
        const auto syncedBefore = namesIn(synced.path);
        const Outcome o = write(path, "through the link");
        EXPECT_EQ(test::folderState(saves.path), linksBefore) << "the links stay";
        if (c.lands.empty()) {
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.text, "IOError: cannot open: " + path + " (a link that cannot be resolved: " + synced.path +
                                  "/gone/gameinput.ini)");
            EXPECT_EQ(o.error, ENOENT);
            EXPECT_EQ(namesIn(synced.path), syncedBefore);
        } else {
            EXPECT_TRUE(o.ok) << o.text;
            EXPECT_EQ(readWholeFile(c.lands), "through the link");
            auto expected = syncedBefore;
            expected.insert(fs::path(c.lands).filename());
            EXPECT_EQ(namesIn(synced.path), expected) << "no temporary file left";
            writeWholeFile(target, "old");
        }
        for (const auto& [name, to] : c.links) fs::remove(saves.path + "/" + name);
    }
}

// A folder that takes no writes is told as such, not as a missing file: the
// reason the log gives is the one the system gave the create, whatever came
// after it (the clean-up of a leftover that is not there).
TEST(FileServices, AFolderThatTakesNoWritesIsToldWithItsOwnReason) {
    TempDir dir;
    writeWholeFile(dir.path + "/wendle.sav", "the player's save");
    test::asOrdinaryUser({dir.path}, [&] {
        ::chmod(dir.path.c_str(), 0555);
        for (const char* name : {"wendle.sav", "options.ini", "notes.txt"}) {
            SCOPED_TRACE(name);
            const std::string path = dir.path + "/" + name;
            const Outcome o = write(path, "a save");
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.text, "IOError: cannot open: " + path);
            EXPECT_EQ(o.error, EACCES) << std::strerror(o.error);
        }
        ::chmod(dir.path.c_str(), 0755);
    });
    EXPECT_EQ(test::folderState(dir.path), (std::map<std::string, std::string>{{"wendle.sav", "the player's save"}}));
}

// Where the file system grants no locks at all (NFS without its lock
// service), saves still land, in place and through a link: the temporary
// file goes unlocked, the folder is not held, and nothing made for a lock
// stays behind (a temporary file, the folder hold's file). What a kill
// leaves the next start still removes.
TEST(FileServices, WhereNoLockCanBeHadSavesStillLandAndLeaveNothingBehind) {
    for (const int error : {ENOLCK, EOPNOTSUPP}) {
        for (const bool throughALink : {false, true}) {
            SCOPED_TRACE(std::string(std::strerror(error)) + (throughALink ? ", through a link" : ", in place"));
            TempDir saves, synced;
            const std::string path = saves.path + "/wendle.sav";
            const std::string lands = throughALink ? synced.path + "/wendle.sav" : path;
            writeWholeFile(lands, "the player's save");
            if (throughALink) fs::create_symlink(lands, path);
            const Failures noLocks{{FileStep::lock, error}};
            {
                Injected injected(noLocks);
                EXPECT_EQ(velmo::files::holdFolder(saves.path), velmo::files::FolderHold::failed);
                EXPECT_EQ(errno, error);
                EXPECT_FALSE(fs::exists(saves.path + "/" + std::string(velmo::files::kFolderHold)));
                const Outcome o = write(path, "the new save");
                EXPECT_TRUE(o.ok) << o.text;
            }
            EXPECT_EQ(readWholeFile(lands), "the new save");
            EXPECT_EQ(namesIn(fs::path(lands).parent_path()), (std::set<std::string>{"wendle.sav"}));
            EXPECT_EQ(namesIn(saves.path), (std::set<std::string>{"wendle.sav"}));
            const auto savesAfter = test::folderState(saves.path);

            writeKilledAt(path, "a save killed before its rename", noLocks, FileStep::rename);
            Injected injected(noLocks);
            EXPECT_EQ(velmo::files::removeStaleTemporaries(saves.path), 1);
            EXPECT_EQ(test::folderState(saves.path), savesAfter);
            EXPECT_EQ(namesIn(fs::path(lands).parent_path()), (std::set<std::string>{"wendle.sav"}));
            EXPECT_EQ(readWholeFile(lands), "the new save");
            velmo::files::releaseFolder();
        }
    }
}

// The steps of every write, as the failure hook hears them, in order.
std::vector<FileStep> gSteps;
int noteStep(FileStep step, const char*) {
    gSteps.push_back(step);
    return 0;
}

// A save brings its folder's entries to the disk once the new file is in
// its place, and only then takes it out of the record, whichever way it is
// put there: in place by a rename, through a link, by the exchange with a
// folder in its place, or where there is no exchange, after the folder moved
// aside. A failed folder sync, or record that cannot be written, is logged;
// the save lands.
TEST(FileServices, ASaveSyncsItsFolderOnceTheNewFileIsInPlace) {
    const struct {
        const char* what;
        bool link;
        bool folderInTheWay;
        int exchange;  // the error the exchange meets, if any
    } cases[] = {
        {"in place", false, false, 0},
        {"through a link", true, false, 0},
        {"exchanged with a folder", false, true, 0},
        {"moved first, where there is no exchange", false, true, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir saves, synced;
        const std::string path = saves.path + "/wendle.sav";
        if (c.link) fs::create_symlink(synced.path + "/wendle.sav", path);
        if (c.folderInTheWay) fs::create_directory(path);
        ASSERT_EQ(velmo::files::holdFolder(saves.path), velmo::files::FolderHold::held);
        gSteps.clear();
        static int exchangeError;
        exchangeError = c.exchange;
        velmo::files::setFailureHook([](FileStep step, const char* p) {
            noteStep(step, p);
            return step == FileStep::exchangeAside ? exchangeError : 0;
        });
        const Outcome o = write(path, "the new save");
        velmo::files::setFailureHook(nullptr);
        velmo::files::releaseFolder();
        ASSERT_TRUE(o.ok) << o.text;
        const FileStep placing = c.folderInTheWay && !c.exchange ? FileStep::exchangeAside : FileStep::rename;
        const auto placed = std::find(gSteps.rbegin(), gSteps.rend(), placing);
        ASSERT_NE(placed, gSteps.rend());
        const auto synced_ = std::find(gSteps.rbegin(), placed, FileStep::syncFolder);
        ASSERT_NE(synced_, placed) << "the folder synced after the new file is in place";
        EXPECT_NE(std::find(gSteps.rbegin(), synced_, FileStep::record), synced_)
            << "and only then taken out of the record";
    }

    TempDir dir;
    const std::string path = dir.path + "/wendle.sav";
    {
        Injected injected({{FileStep::syncFolder, EIO}, {FileStep::record, ENOSPC}});
        LogCapture log;
        const Outcome o = write(path, "the new save");
        EXPECT_TRUE(o.ok) << o.text;
        const std::string record = dir.path + "/" + std::string(velmo::files::kUnfinishedWrites);
        EXPECT_EQ(gLogged, (std::vector<std::string>{
                               "Could not enter " + path + ".tmp in " + record + " (" + std::strerror(ENOSPC) +
                                   "): a kill during this write would leave it behind",
                               "Could not bring the folder " + dir.path + " to the disk after writing " + path + " (" +
                                   std::strerror(EIO) + "): a power cut may yet lose it"}));
    }
    EXPECT_EQ(test::folderState(dir.path), (std::map<std::string, std::string>{{"wendle.sav", "the new save"}}));
}

// A kill at each step of a save in turn, whatever the step (the record's
// entry made before the temporary file, each lock taken, the sync to the
// disk, the rename, the folder's sync, the entry taken out), in place and
// through a link: the next start finds the old save or the new one whole,
// and nothing else of the writer's in either folder.
TEST(FileServices, AKillAtEachStepOfASaveInTurnLeavesOneWholeSaveAndNothingElse) {
    for (const bool throughALink : {false, true}) {
        SCOPED_TRACE(throughALink ? "through a link" : "in place");
        TempDir saves, synced;
        const std::string path = saves.path + "/wendle.sav";
        const std::string lands = throughALink ? synced.path + "/wendle.sav" : path;
        writeWholeFile(lands, "the old save");
        if (throughALink) fs::create_symlink(lands, path);
        int steps = 0;
        for (int kill = 1;; ++kill) {
            SCOPED_TRACE("killed at step " + std::to_string(kill));
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                static int left;
                left = kill;
                velmo::files::setFailureHook([](FileStep, const char*) {
                    if (--left == 0) ::raise(SIGKILL);
                    return 0;
                });
                write(path, "the new save");
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            velmo::files::removeStaleTemporaries(saves.path);
            const std::string now = readWholeFile(lands);
            EXPECT_TRUE(now == "the old save" || now == "the new save") << now;
            EXPECT_EQ(namesIn(saves.path), (std::set<std::string>{"wendle.sav"}));
            EXPECT_EQ(namesIn(fs::path(lands).parent_path()), (std::set<std::string>{"wendle.sav"}));
            writeWholeFile(lands, "the old save");
            if (WIFEXITED(status)) break;
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            steps = kill;
        }
        EXPECT_GE(steps, 10) << "every step of the save was cut";
    }
}

// A file at the writer's temporary name that is also a file elsewhere (a
// hard link a sync tool or a copied folder made) is not cut and written
// through: its name in the folder goes, and the file elsewhere stays whole.
TEST(FileServices, ATemporaryNameThatIsAlsoAFileElsewhereIsNotWrittenThrough) {
    TempDir saves, elsewhere;
    writeWholeFile(elsewhere.path + "/thesis.odt", "a player's thesis");
    fs::create_hard_link(elsewhere.path + "/thesis.odt", saves.path + "/wendle.sav.tmp");
    const auto before = test::folderState(elsewhere.path);
    const Outcome o = write(saves.path + "/wendle.sav", "the new save");
    EXPECT_TRUE(o.ok) << o.text;
    EXPECT_EQ(test::folderState(elsewhere.path), before);
    EXPECT_EQ(test::folderState(saves.path), (std::map<std::string, std::string>{{"wendle.sav", "the new save"}}));
}

void killSelf(const char*) { ::raise(SIGKILL); }

TEST(FileServices, KillBetweenWriteAndRenameKeepsTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.path + "/save.bin";
    const std::string old(10000, 'o');
    writeWholeFile(path, old);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        velmo::files::setWriteHook(killSelf);
        hw::SharedString s = velmo::makeSharedString(std::string(20000, 'n'));
        velmoWriteFile(path.c_str(), &s);
        ::_exit(0);  // not reached: the hook kills the process
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(readWholeFile(path), old);
    // The next save still succeeds beside the orphaned temporary file.
    EXPECT_TRUE(write(path, "after").ok);
    EXPECT_EQ(readWholeFile(path), "after");
}

// A child that saves the same file over and over, each time one of two
// contents, until it is killed.
pid_t startSaving(const std::string& path, const std::string& a, const std::string& b) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (unsigned n = 0;; ++n) {
            hw::SharedString s = velmo::makeSharedString(n % 2 ? a : b);
            velmoWriteFile(path.c_str(), &s);
            velmo::freeSharedString(s);
        }
    }
    return pid;
}

TEST(FileServices, KillsAtRandomMomentsOfASaveLeaveOneWholeFileAndNoStrayOne) {
    TempDir dir;
    const std::string path = dir.path + "/wendle.sav";
    const std::string a(17968, 'a'), b(17968, 'b');
    writeWholeFile(path, a);
    std::mt19937 random(50);
    std::uniform_int_distribution<int> delay(0, 1500);  // microseconds
    for (int kill = 0; kill < 150; ++kill) {
        const pid_t child = startSaving(path, a, b);
        ASSERT_GE(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = readWholeFile(path);
        ASSERT_TRUE(now == a || now == b) << "a torn save after kill " << kill << ": " << now.size() << " bytes";
        // At most the one temporary file of this save, never a new name per kill.
        for (const std::string& name : namesIn(dir.path))
            ASSERT_TRUE(name == "wendle.sav" || name == "wendle.sav.tmp" || name == velmo::files::kUnfinishedWrites)
                << name;
    }
    // The next start sweeps the leftover, and saves go on as before.
    velmo::files::removeStaleTemporaries(dir.path);
    EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"wendle.sav"}));
    EXPECT_TRUE(write(path, "after").ok);
    EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"wendle.sav"}));
}

TEST(FileServices, TwoWritersOfOneFileTakeTurns) {
    TempDir dir;
    const std::string path = dir.path + "/options.ini";
    const std::string a(50000, 'a'), b(70000, 'b');
    const pid_t first = startSaving(path, a, b);
    const pid_t second = startSaving(path, b, a);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // The first save lands when it lands (each one syncs to the disk, slow on
    // a busy machine); from then on the file is always there and whole.
    bool landed = false;
    for (int wait = 0; wait < 6000 && !landed; ++wait) {
        landed = fs::exists(path);
        if (!landed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(landed) << "no save landed in a minute";
    for (int look = 0; look < 200; ++look) {
        ASSERT_TRUE(fs::exists(path)) << "the file went missing after a save had landed";
        const std::string now = readWholeFile(path);
        ASSERT_TRUE(now == a || now == b) << now.size() << " bytes";
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ::kill(first, SIGKILL);
    ::kill(second, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ::waitpid(second, nullptr, 0);
    ASSERT_TRUE(fs::exists(path)) << "the file went missing";
    const std::string last = readWholeFile(path);
    EXPECT_TRUE(last == a || last == b) << last.size() << " bytes";
}

TEST(FileServices, FileExists) {
    TempDir dir;
    writeWholeFile(dir.path + "/f", "");
    fs::create_directory(dir.path + "/d");
    fs::create_symlink(dir.path + "/loop", dir.path + "/loop");
    EXPECT_TRUE(velmoFileExists((dir.path + "/f").c_str()));
    EXPECT_FALSE(velmoFileExists((dir.path + "/d").c_str()));
    EXPECT_FALSE(velmoFileExists((dir.path + "/missing").c_str()));
    EXPECT_FALSE(velmoFileExists((dir.path + "/f/under-a-file").c_str()));
    // Behind a loop of links whether it is there cannot be told: not missing.
    EXPECT_TRUE(velmoFileExists((dir.path + "/loop/wendle.sav").c_str()));
    // Nor behind a folder that may not be searched (permission bits bind
    // only an ordinary user: the superuser searches any).
    fs::create_directory(dir.path + "/locked");
    test::asOrdinaryUser({dir.path}, [&] {
        fs::permissions(dir.path + "/locked", fs::perms::none);
        EXPECT_TRUE(velmoFileExists((dir.path + "/locked/wendle.sav").c_str()));
        fs::permissions(dir.path + "/locked", fs::perms::owner_all);
    });
}

TEST(FileServices, GetEnv) {
    ::setenv("VELMO_TEST_VARIABLE", "some value", 1);
    ::unsetenv("VELMO_TEST_UNSET");
    hw::SharedString set = velmoGetEnv("VELMO_TEST_VARIABLE");
    hw::SharedString unset = velmoGetEnv("VELMO_TEST_UNSET");
    EXPECT_EQ(velmo::view(set), "some value");
    EXPECT_EQ(unset.length, 0);
    velmo::freeSharedString(set);
    velmo::freeSharedString(unset);
}

TEST(FileServices, LastModified) {
    TempDir dir;
    const std::string file = dir.path + "/f";
    const std::string folder = dir.path + "/d";
    writeWholeFile(file, "");
    fs::create_directory(folder);
    const timespec fileTime[2] = {{1000, 0}, {1'600'000'000, 123}};
    const timespec folderTime[2] = {{1000, 0}, {1'500'000'000, 456}};
    ::utimensat(AT_FDCWD, file.c_str(), fileTime, 0);
    ::utimensat(AT_FDCWD, folder.c_str(), folderTime, 0);
    EXPECT_EQ(velmo::files::lastModified(file.c_str()), (velmo::files::Timestamp{1'600'000'000, 123}));
    EXPECT_EQ(velmo::files::lastModified(folder.c_str()), (velmo::files::Timestamp{1'500'000'000, 456}));
    EXPECT_EQ(velmo::files::lastModified((dir.path + "/none").c_str()), (velmo::files::Timestamp{0, 0}));
}

}  // namespace
