// Temporary files that writes cut short leave behind, the start-up sweep that
// removes them, and the folder hold.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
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

// The temporary file of a write through a link is beside the file the link
// leads to, among files that are not the game's: it takes a fresh name, never
// one that is there (a player's "wendle.sav.tmp", a link or a FIFO of that
// name), and what a kill leaves of it the next start removes.
TEST(FileServices, AWriteThroughALinkTakesAFreshTemporaryAndTheNextStartSweepsWhatAKillLeft) {
    const struct {
        const char* what;
        void (*make)(const std::string& path);
    } foreign[] = {
        {"a player's file", [](const std::string& p) { writeWholeFile(p, "a player's notes"); }},
        {"a link", [](const std::string& p) { fs::create_symlink("notes.txt", p); }},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
    };
    for (const auto& c : foreign) {
        SCOPED_TRACE(c.what);
        TempDir saves, synced;
        const std::string path = saves.path + "/wendle.sav";
        const std::string target = synced.path + "/wendle.sav";
        writeWholeFile(target, "old");
        writeWholeFile(synced.path + "/notes.txt", "a player's notes");
        c.make(target + ".tmp");
        fs::create_symlink(target, path);
        auto expected = test::folderState(synced.path);

        ASSERT_TRUE(write(path, "the new save").ok);
        expected["wendle.sav"] = "the new save";
        EXPECT_EQ(test::folderState(synced.path), expected);

        // Killed once its temporary file is whole, before it is put in place.
        writeKilledAt(path, "the next save", {}, FileStep::rename);
        EXPECT_EQ(namesIn(synced.path).size(), expected.size() + 1) << "the killed write's temporary file";
        EXPECT_EQ(velmo::files::removeStaleTemporaries(saves.path), 1);
        EXPECT_EQ(test::folderState(synced.path), expected);
        EXPECT_EQ(test::folderState(saves.path), (std::map<std::string, std::string>{{"wendle.sav", "link to " + target}}));
    }
}

// A write of path in a child process, stopped once its new file is whole in
// its temporary file (locked, and entered in the record), before it is put
// in place; it ends with the object.
struct WriteUnderWay {
    pid_t pid = -1;
    explicit WriteUnderWay(const std::string& path) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        pid = ::fork();
        if (pid == 0) {
            static int signal;
            signal = ends[1];
            velmo::files::setWriteHook([](const char*) {
                const char whole = 'w';
                if (::write(signal, &whole, 1) != 1) ::_exit(1);
                for (;;) ::pause();
            });
            write(path, "a save being written");
            ::_exit(0);
        }
        ::close(ends[1]);
        char whole = 0;
        EXPECT_EQ(::read(ends[0], &whole, 1), 1) << "the write never came to its rename";
        ::close(ends[0]);
    }
    ~WriteUnderWay() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    WriteUnderWay(const WriteUnderWay&) = delete;
    WriteUnderWay& operator=(const WriteUnderWay&) = delete;
};

void age(const std::string& path, time_t seconds) {
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The sweep removes what writes cut short by a kill left, at any step, as
// the save folder's record names them, and what no write holds: a write
// under way keeps its file until it ends. Nothing else goes, however it is
// named and however old: a player's files of like names, an earlier
// version's temporaries (which cannot be told from a player's), the
// writer's own name made by someone else. The log names the folder.
TEST(FileServices, StartUpSweepRemovesOnlyAbandonedTemporaryFiles) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return dir.path + "/" + name; };
    writeWholeFile(at("wendle.sav"), "the player's save");
    writeKilledAt(at("wendle.sav"), "a save killed before its rename", {}, FileStep::rename);
    writeKilledAt(at("options.ini.bak.12"), std::string(100000, 'o'), {}, FileStep::write);
    writeKilledAt(at("gameinput.ini"), "bindings killed before they reached the disk", {}, FileStep::fsync);
    const std::set<std::string> leftByKills{"wendle.sav.tmp", "options.ini.bak.12.tmp", "gameinput.ini.tmp"};
    for (const std::string& name : leftByKills) ASSERT_TRUE(fs::exists(at(name))) << name;
    const std::string players[] = {
        "wendle.sav.tmp-backup",   // a player's, of the old temporary form
        "options.ini.tmp-before",
        "wendle.sav.tmp-Ab12Cd",   // an earlier version's, or a player's: it cannot be told
        "wendle.sav.bak.tmp",      // the writer's own name, made by someone else
        "wendle.sav.tmp.Ab12Cd",
        "notes.tmp",
        ".syncthing.wendle.sav.tmp",
        "notes.txt.tmp",
    };
    for (const std::string& name : players) {
        writeWholeFile(at(name), "a player's file");
        age(at(name), 3600);
    }
    auto expected = test::folderState(dir.path);
    for (const std::string& name : leftByKills) expected.erase(name);
    expected.erase(std::string(velmo::files::kUnfinishedWrites));

    {
        WriteUnderWay writing(at("options.ini"));
        LogCapture log;
        EXPECT_EQ(velmo::files::removeStaleTemporaries(dir.path), 3);
        EXPECT_EQ(gLogged, std::vector<std::string>{"Removed 3 unfinished temporary file(s) from " + dir.path});
        auto now = test::folderState(dir.path);
        EXPECT_EQ(now.at("options.ini.tmp"), "a save being written") << "a write under way keeps its file";
        EXPECT_TRUE(now.count(std::string(velmo::files::kUnfinishedWrites))) << "and its entry";
        now.erase("options.ini.tmp");
        now.erase(std::string(velmo::files::kUnfinishedWrites));
        EXPECT_EQ(now, expected);
    }
    // Once it is cut short too, the next start removes it, and the record.
    EXPECT_EQ(velmo::files::removeStaleTemporaries(dir.path), 1);
    EXPECT_EQ(test::folderState(dir.path), expected);
    EXPECT_EQ(velmo::files::removeStaleTemporaries(dir.path), 0);
    EXPECT_EQ(velmo::files::removeStaleTemporaries(dir.path + "/missing"), 0);

    // A record that names anything but a temporary file of the writer (it
    // was damaged, or written by hand) removes nothing, here or elsewhere.
    TempDir elsewhere;
    writeWholeFile(elsewhere.path + "/hostname", "a file of the system's");
    const auto elsewhereBefore = test::folderState(elsewhere.path);
    writeWholeFile(at(std::string(velmo::files::kUnfinishedWrites)),
                   "wendle.sav\nnotes.tmp\n" + at("wendle.sav.tmp-backup") + "\n" + elsewhere.path + "/hostname\n");
    EXPECT_EQ(velmo::files::removeStaleTemporaries(dir.path), 0);
    EXPECT_EQ(test::folderState(dir.path), expected);
    EXPECT_EQ(test::folderState(elsewhere.path), elsewhereBefore);
}

// Where a file of the save folder is a link, a write through it leaves its
// temporary file beside the file it leads to, entered in the save folder's
// record: the sweep removes that one, and logs the folder it is in; a
// player's files there of like names stay.
TEST(FileServices, TheStartUpSweepLooksBesideWhatTheFolderFilesLinksLeadTo) {
    TempDir saves, synced;
    const auto at = [&](const std::string& name) { return synced.path + "/" + name; };
    writeWholeFile(at("real.sav"), "the player's save");
    fs::create_symlink(at("real.sav"), saves.path + "/wendle.sav");
    fs::create_symlink("options.ini", saves.path + "/options.ini");  // a loop: it leads nowhere
    fs::create_symlink(at("gone/gameinput.ini"), saves.path + "/gameinput.ini");
    for (const char* name : {"real.sav.tmp.backup", "real.sav.tmp.Ab12Cd", "real.sav.tmp", "notes.txt.tmp.Ab12Cd"}) {
        writeWholeFile(at(name), "a player's file");
        age(at(name), 3600);
    }
    const auto expected = test::folderState(synced.path);
    writeKilledAt(saves.path + "/wendle.sav", "a save killed before its rename", {}, FileStep::rename);
    EXPECT_EQ(namesIn(synced.path).size(), expected.size() + 1) << "the killed write's temporary file";

    LogCapture log;
    EXPECT_EQ(velmo::files::removeStaleTemporaries(saves.path), 1);
    EXPECT_EQ(gLogged, std::vector<std::string>{"Removed 1 unfinished temporary file(s) from " + synced.path});
    EXPECT_EQ(test::folderState(synced.path), expected);
    EXPECT_EQ(namesIn(saves.path), (std::set<std::string>{"wendle.sav", "options.ini", "gameinput.ini"}));
}

// The record is the player's folder's like any file in it: one that is a
// name of a file elsewhere too (a hard link) is not written through, but
// moved aside whole, and a record of the game's own is made.
TEST(FileServices, ARecordThatIsAlsoAFileElsewhereIsMovedAsideNotWritten) {
    TempDir saves, elsewhere;
    const std::string record = saves.path + "/" + std::string(velmo::files::kUnfinishedWrites);
    writeWholeFile(elsewhere.path + "/notes.txt", "a player's notes\n");
    fs::create_hard_link(elsewhere.path + "/notes.txt", record);
    const auto before = test::folderState(elsewhere.path);
    writeKilledAt(saves.path + "/wendle.sav", "a save killed before its rename", {}, FileStep::rename);
    EXPECT_EQ(test::folderState(elsewhere.path), before);
    EXPECT_EQ(readWholeFile(record + ".bak"), "a player's notes\n");
    EXPECT_EQ(readWholeFile(record), "wendle.sav.tmp\n");
    EXPECT_EQ(velmo::files::removeStaleTemporaries(saves.path), 1);
    EXPECT_EQ(namesIn(saves.path), (std::set<std::string>{".unfinished-writes.bak"}));
}

// On NFS an exclusive lock is granted only on a file opened for writing, and
// never on a folder (EBADF): made so here, at the lowest layer. The sweep
// still tells a file left behind from one being written and removes it, the
// folder hold takes a file of its own in the folder, and a second holder
// finds it in use until the first ends.
int lockAsNfsDoes(FileStep step, const char* path) {
    if (step != FileStep::lock) return 0;
    struct stat wanted {};
    if (::stat(path, &wanted) != 0) return EBADF;
    // The descriptors this process holds on the file (handed out lowest
    // first: the test holds a handful), and how each was opened.
    for (int fd = 0; fd < 1024; ++fd) {
        struct stat st {};
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fstat(fd, &st) != 0 || st.st_dev != wanted.st_dev || st.st_ino != wanted.st_ino) continue;
        if ((flags & O_ACCMODE) != O_RDONLY) return 0;
    }
    return EBADF;
}

TEST(FileServices, OnNfsTheSweepRemovesWhatAKillLeftAndTheFolderHoldHoldsAFileOfItsOwn) {
    using velmo::files::FolderHold;
    TempDir dir;
    const std::string save = dir.path + "/wendle.sav";
    writeWholeFile(save, "the player's save");
    velmo::files::setFailureHook(lockAsNfsDoes);
    {
        const int readOnly = ::open(save.c_str(), O_RDONLY);
        EXPECT_EQ(lockAsNfsDoes(FileStep::lock, save.c_str()), EBADF) << "as NFS refuses it";
        ::close(readOnly);
    }
    writeKilledAt(save, "a save killed before its rename", {}, FileStep::rename);
    velmo::files::setFailureHook(lockAsNfsDoes);
    EXPECT_EQ(velmo::files::removeStaleTemporaries(dir.path), 1);

    test::FolderHolder first(dir.path);
    ASSERT_TRUE(first.holds);
    EXPECT_TRUE(fs::exists(dir.path + "/" + std::string(velmo::files::kFolderHold)));
    EXPECT_EQ(velmo::files::holdFolder(dir.path), FolderHold::inUse);
    EXPECT_FALSE(write(save, "the second copy's save").ok);
    first.kill();
    EXPECT_EQ(velmo::files::holdFolder(dir.path), FolderHold::held);
    EXPECT_TRUE(write(save, "the next start's save").ok);
    EXPECT_FALSE(test::FolderHolder(dir.path).holds) << "held by this process now";
    velmo::files::releaseFolder();
    velmo::files::setFailureHook(nullptr);
    EXPECT_EQ(test::folderState(dir.path), (std::map<std::string, std::string>{{"wendle.sav", "the next start's save"}}));
}

// One process at a time holds a folder: the next finds it in use and may not
// write there (elsewhere it may), until the holder ends, however it ends: a
// holder killed leaves nothing behind that blocks the next one, and the
// folder holds nothing but what was written into it.
TEST(FileServices, OneProcessAtATimeHoldsAFolderAndAKilledHolderBlocksNothing) {
    using velmo::files::FolderHold;
    TempDir dir, elsewhere;
    const std::string save = dir.path + "/wendle.sav";
    writeWholeFile(save, "the first copy's save");
    test::FolderHolder first(dir.path);
    ASSERT_TRUE(first.holds);

    EXPECT_EQ(velmo::files::holdFolder(dir.path), FolderHold::inUse);
    const Outcome refused = write(save, "the second copy's older save");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.text, "IOError: cannot open: " + save + " (the folder is in use by another copy of the game)");
    EXPECT_EQ(refused.error, 0) << "the runner's own refusal";
    EXPECT_FALSE(write(dir.path + "/options.ini", "x").ok);
    EXPECT_EQ(readWholeFile(save), "the first copy's save");
    EXPECT_TRUE(write(elsewhere.path + "/wendle.sav", "x").ok);
    EXPECT_TRUE(take(velmoReadFile(save.c_str())).ok) << "reading is never refused";

    first.kill();
    EXPECT_EQ(velmo::files::holdFolder(dir.path), FolderHold::held);
    EXPECT_TRUE(write(save, "the next start's save").ok);
    EXPECT_EQ(readWholeFile(save), "the next start's save");
    test::FolderHolder second(dir.path);
    EXPECT_FALSE(second.holds) << "held by this process now";
    velmo::files::releaseFolder();
    test::FolderHolder after(dir.path);
    EXPECT_TRUE(after.holds);
    EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"wendle.sav"}));
}

}  // namespace
