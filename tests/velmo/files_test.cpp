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

#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "folder_holder.h"
#include "ordinary_user.h"
#include "temp_files.h"
#include "velmo/shared_string.h"

namespace fs = std::filesystem;
using test::namesIn;
using test::readWholeFile;
using test::TempDir;
using test::writeWholeFile;

namespace {

// Takes a result apart and frees its text.
struct Outcome {
    bool ok;
    std::string text;
    int error = 0;  // the system's reason for a failure
};
Outcome take(hw::FileResult r) {
    Outcome o{r.ok != 0, std::string(velmo::view(r.text)), r.error};
    EXPECT_NE(r.text.payload, nullptr);
    EXPECT_EQ(r.text.payload->data[r.text.length], '\0');
    velmo::freeSharedString(r.text);
    return o;
}

Outcome write(const std::string& path, const std::string& bytes) {
    hw::SharedString s = velmo::makeSharedString(bytes);
    Outcome o = take(velmoWriteFile(path.c_str(), &s));
    velmo::freeSharedString(s);
    return o;
}

TEST(FileServices, ReadResults) {
    TempDir dir;
    const std::string bytes("line\r\nwith\0zero", 15);
    writeWholeFile(dir.path + "/data.bin", bytes);
    writeWholeFile(dir.path + "/empty", "");
    fs::create_directory(dir.path + "/folder");
    fs::create_symlink(dir.path + "/loop", dir.path + "/loop");
    // Nothing is read but a regular file: a FIFO nobody writes would hold
    // the read for ever (the unblocker only keeps it from holding the test),
    // a device may never end.
    const test::FifoUnblocker fifo({dir.path + "/fifo"});
    fs::create_symlink("/dev/zero", dir.path + "/device");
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
        {dir.path + "/device", {false, notRegular("device")}},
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
    // several MiB that say 0 bytes) is cut off one byte past its limit.
    if (fs::exists("/proc/kallsyms")) {
        fs::create_symlink("/proc/kallsyms", dir.path + "/options.ini");
        const Outcome endless = take(velmoReadFile((dir.path + "/options.ini").c_str()));
        EXPECT_FALSE(endless.ok);
        EXPECT_EQ(endless.text, "IOError: too large to read: " + dir.path + "/options.ini (more than 262144 bytes)");
    }
}

TEST(FileServices, WriteResults) {
    TempDir dir;
    fs::create_directory(dir.path + "/folder");
    struct Case {
        std::string path;
        std::string bytes;
        Outcome expected;
    } cases[] = {
        {dir.path + "/new.txt", "hello\n", {true, ""}},
        {dir.path + "/empty.txt", "", {true, ""}},
        {dir.path + "/zero.bin", std::string("a\0b", 3), {true, ""}},
        {dir.path + "/nofolder/x.txt", "x", {false, "IOError: cannot open: " + dir.path + "/nofolder/x.txt"}},
        {dir.path + "/folder", "x", {false, "IOError: cannot open: " + dir.path + "/folder"}},
        // Unwritable whoever runs the test: below a plain file, and in a read-only file system.
        {dir.path + "/new.txt/x", "x", {false, "IOError: cannot open: " + dir.path + "/new.txt/x"}},
        {"/proc/velmo-test.txt", "x", {false, "IOError: cannot open: /proc/velmo-test.txt"}},
    };
    for (const auto& c : cases) {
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
// reason beside them; the file it was to replace stays as it was and nothing
// is left behind. The read-only folder and the full disk are made at the
// lowest layer, the system calls, with the errno a real one gives (the
// superuser, who runs some of these tests, writes past permissions and no
// small full disk can be mounted without privileges).
//
// For the scope of one of these, every write and read meets the failures
// given, by step, and its process is killed at killAt (before that step's
// call) when it comes to it.
using velmo::files::FileStep;
using Failures = std::vector<std::pair<FileStep, int>>;
struct Injected {
    explicit Injected(Failures given, std::optional<FileStep> killAt = {}) {
        failures = std::move(given);
        kill = killAt;
        velmo::files::setFailureHook(hook);
    }
    ~Injected() {
        velmo::files::setFailureHook(nullptr);
        failures.clear();
        kill.reset();
    }
    Injected(const Injected&) = delete;
    Injected& operator=(const Injected&) = delete;

    static inline Failures failures;
    static inline std::optional<FileStep> kill;
    static int hook(FileStep step, const char*) {
        if (kill == step) ::raise(SIGKILL);
        for (const auto& [failing, error] : failures)
            if (failing == step) return error;
        return 0;
    }
};

TEST(FileServices, FailedWritesSayTheSystemsReason) {
    TempDir dir;
    const std::string path = dir.path + "/options.ini";
    const std::string cannotOpen = "IOError: cannot open: " + path;
    const struct {
        const char* what;
        FileStep step;
        int error;
        std::string text;
    } cases[] = {
        {"read-only file system", FileStep::create, EROFS, cannotOpen},
        {"permission denied", FileStep::create, EACCES, cannotOpen},
        {"disk full while writing", FileStep::write, ENOSPC, "IOError: cannot write string to file"},
        {"quota reached while writing", FileStep::write, EDQUOT, "IOError: cannot write string to file"},
        {"read-only when put in place", FileStep::rename, EROFS, cannotOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool existed : {true, false}) {
            if (existed) writeWholeFile(path, "language=en\n");
            Injected injected({{c.step, c.error}});
            const Outcome o = write(path, std::string(100000, 'n'));
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.text, c.text);
            EXPECT_EQ(o.error, c.error);
            if (existed) {
                EXPECT_EQ(readWholeFile(path), "language=en\n");
                EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"options.ini"}));
                fs::remove(path);
            } else {
                EXPECT_TRUE(fs::is_empty(dir.path));
            }
        }
    }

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

std::vector<std::string> gLogged;
void captureLog(void*, int, SDL_LogPriority, const char* message) { gLogged.emplace_back(message); }

// The runner's log lines of a scope.
struct LogCapture {
    LogCapture() {
        gLogged.clear();
        SDL_LogSetOutputFunction(captureLog, nullptr);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(nullptr, nullptr); }
};

void huge(const std::string& path) {
    writeWholeFile(path, "");
    fs::resize_file(path, uintmax_t{1} << 30);  // sparse: no disk taken
}

// Which file stands at path (links not followed), to tell it from another
// that holds the same bytes; 0 when there is none.
ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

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
// and one whose new file cannot be put in place puts it back there.
TEST(FileServices, AFailedWriteMovesNothingAside) {
    const struct {
        const char* what;
        bool folder;  // else a file whose read fails
        FileStep step;
        int error;
    } cases[] = {
        {"a folder, a read-only folder", true, FileStep::create, EROFS},
        {"a folder, a full disk", true, FileStep::write, ENOSPC},
        {"a folder, not put in place", true, FileStep::rename, EROFS},
        {"a file, not put in place", false, FileStep::rename, EROFS},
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
        Injected injected({{c.step, c.error}, {FileStep::read, EIO}});
        const Outcome o = write(path, "the new save");
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(test::folderState(dir.path), before);
        EXPECT_EQ(inodeOf(path), old);
    }
}

// Writes bytes to path in a child process, which meets the failures given
// and is killed at killAt; returns once it is dead.
void writeKilledAt(const std::string& path, const std::string& bytes, const Failures& failures, FileStep killAt) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Injected injected(failures, killAt);
        hw::SharedString s = velmo::makeSharedString(bytes);
        velmoWriteFile(path.c_str(), &s);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write never came to that step";
}

// What stands where a file of the save folder is to be written and cannot be
// read stays whole wherever a kill cuts the write. A file is linked to its
// backup name and the new one replaces it in one step: its own name holds it
// until then. A folder, or a file where no link can be made, moves to its
// backup name before the new file comes: a kill between leaves the name
// empty, the new file in its temporary (which the next start removes) and the
// old one whole under its backup name. The next start finds it whole, and the
// next write keeps it under one backup name, not a second.
TEST(FileServices, KillsAtEachStepOfKeepingAFileAsideLeaveItWholeAndTheNextWriteKeepsItOnce) {
    const std::string old = "the player's bytes";
    const Failures unreadable{{FileStep::read, EIO}};
    const Failures unlinkable{{FileStep::read, EIO}, {FileStep::linkAside, EPERM}};
    const struct {
        const char* what;
        bool folder;
        Failures failures;  // met by the killed write; the next one meets them too, but for the rename's
        FileStep killAt;
        bool nameMayBeEmpty;
    } cases[] = {
        {"a file, before its link", false, unreadable, FileStep::linkAside, false},
        {"a file, between its link and the rename", false, unreadable, FileStep::rename, false},
        {"a file, before its link is undone", false, {{FileStep::read, EIO}, {FileStep::rename, EROFS}},
         FileStep::moveBack, false},
        {"a file that cannot be linked, before its move", false, unlinkable, FileStep::renameAside, false},
        {"a file that cannot be linked, between its move and the rename", false, unlinkable, FileStep::rename, true},
        {"a folder, before its move", true, {}, FileStep::renameAside, false},
        {"a folder, between its move and the rename", true, {}, FileStep::rename, true},
        {"a folder, before it is moved back", true, {{FileStep::rename, EROFS}}, FileStep::moveBack, true},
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
        writeKilledAt(path, "the new save", c.failures, c.killAt);

        // The next start: the sweep, as the storefront runs it, then the reads.
        velmo::files::removeStaleTemporaries(dir.path);
        for (const std::string& name : namesIn(dir.path))
            EXPECT_TRUE(name == "wendle.sav" || name == "wendle.sav.bak") << name;
        if (!c.nameMayBeEmpty) {
            EXPECT_EQ(inodeOf(path), oldFile) << "its name holds it still";
        }
        const std::string kept = inodeOf(path) == oldFile ? path : backup;
        EXPECT_EQ(inodeOf(kept), oldFile) << "kept whole";
        EXPECT_EQ(readWholeFile(c.folder ? kept + "/inside" : kept), old);
        if (!c.folder && !c.nameMayBeEmpty) {
            const Outcome read = take(velmoReadFile(path.c_str()));
            EXPECT_TRUE(read.ok && read.text == old) << read.text;
        }

        Failures again;
        for (const auto& failure : c.failures)
            if (failure.first != FileStep::rename) again.push_back(failure);
        {
            Injected injected(again);
            const Outcome o = write(path, "the new save");
            ASSERT_TRUE(o.ok) << o.text;
            // Where it is kept, when it was still in the way: linked by the
            // killed write already, or now.
            EXPECT_EQ(o.text, c.nameMayBeEmpty ? "" : backup) << "the write answers with the name it is under";
        }
        EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"wendle.sav", "wendle.sav.bak"}));
        EXPECT_EQ(readWholeFile(path), "the new save");
        EXPECT_EQ(inodeOf(backup), oldFile);
        struct stat st {};
        ASSERT_EQ(::lstat(backup.c_str(), &st), 0);
        EXPECT_TRUE(c.folder || st.st_nlink == 1) << "under one name, not two";
    }
}

// Where the file system has no rename that replaces nothing (NFS and many
// FUSE mounts answer EINVAL, old kernels ENOSYS), what cannot be read is kept
// aside still, over no older backup, not even an empty folder: a folder is
// renamed while this process holds the save folder, and refused when it does
// not; a file takes a link and leaves its name. A file made where a link
// leads, where there was none, is linked there too.
TEST(FileServices, WithoutARenameThatReplacesNothingWhatCannotBeReadIsStillKeptAside) {
    const struct {
        const char* what;
        bool folder;
        bool held;  // the save folder held by this process, as the runner holds it
        Failures failures;
        bool kept;
    } cases[] = {
        {"a folder, EINVAL", true, true, {{FileStep::renameAside, EINVAL}}, true},
        {"a folder, ENOSYS", true, true, {{FileStep::renameAside, ENOSYS}}, true},
        {"a file whose first link fails", false, true,
         {{FileStep::read, EIO}, {FileStep::linkAside, EPERM}, {FileStep::renameAside, EINVAL}}, true},
        {"a folder, EINVAL, the save folder not held", true, false, {{FileStep::renameAside, EINVAL}}, false},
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
            ASSERT_TRUE(name == "wendle.sav" || name == "wendle.sav.tmp") << name;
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

TEST(FileServices, StartUpSweepRemovesOnlyAbandonedTemporaryFiles) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return dir.path + "/" + name; };
    const auto age = [&](const std::string& name, time_t seconds) {
        const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ::utimensat(AT_FDCWD, at(name).c_str(), times, AT_SYMLINK_NOFOLLOW);
    };
    struct Case {
        const char* name;
        time_t age;  // seconds since it was last written
        bool removed;
    } cases[] = {
        {"wendle.sav.tmp", 0, true},              // a write of this version, cut short
        {"options.ini.tmp", 0, false},            // being written (locked below)
        {"wendle.sav.tmp-Ab12Cd", 3600, true},    // an earlier version's, long abandoned
        {"options.ini.tmp-x9Y8z7", 2, false},     // an earlier version's, maybe still being written
        {"wendle.sav", 0, false},
        {"notes.txt", 3600, false},
        {"wendle.sav.tmp-abc", 3600, false},      // not a name the writer makes
        {"wendle.sav.tmp-ab_c.d", 3600, false},
        {".tmp", 3600, false},
        {"wendle.sav.bak.tmp", 0, true},             // of a backup copy the game writes
        {"options.ini.bak.12.tmp", 0, true},
        {"gameinput.ini.bak.tmp-Ab12Cd", 3600, true},
        {"notes.tmp", 3600, false},                  // a player's
        {".syncthing.wendle.sav.tmp", 3600, false},  // a sync tool's
        {"notes.txt.tmp", 3600, false},
        {"notes.txt.tmp-Ab12Cd", 3600, false},
        {"wendle.sav.tmp.Ab12Cd", 3600, false},      // a fresh name: only beside where a link leads
    };
    for (const Case& c : cases) {
        writeWholeFile(at(c.name), "x");
        age(c.name, c.age);
    }
    fs::create_directory(at("folder.tmp"));
    fs::create_symlink(at("notes.txt"), at("link.tmp"));
    const int writing = ::open(at("options.ini.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    const int removed = velmo::files::removeStaleTemporaries(dir.path);
    ::close(writing);

    std::set<std::string> expected{"folder.tmp", "link.tmp"};
    for (const Case& c : cases)
        if (!c.removed) expected.insert(c.name);
    EXPECT_EQ(namesIn(dir.path), expected);
    EXPECT_EQ(removed, 5);
    EXPECT_EQ(velmo::files::removeStaleTemporaries(dir.path + "/missing"), 0);
}

// Where a file of the save folder is a link, the sweep looks beside the file
// it leads to as well, for the temporaries that writes through the link left
// there ("<file>.tmp.XXXXXX") and no write holds, and for nothing else.
TEST(FileServices, TheStartUpSweepLooksBesideWhatTheFolderFilesLinksLeadTo) {
    TempDir saves, synced;
    const auto at = [&](const std::string& name) { return synced.path + "/" + name; };
    fs::create_symlink(at("real.sav"), saves.path + "/wendle.sav");
    fs::create_symlink("options.ini", saves.path + "/options.ini");  // a loop: it leads nowhere
    fs::create_symlink(at("gone/gameinput.ini"), saves.path + "/gameinput.ini");
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"real.sav", false},
        {"real.sav.tmp.Ab12Cd", true},   // a write through the link, cut short
        {"real.sav.tmp.Zz99zz", false},  // being written (locked below)
        {"real.sav.tmp", false},         // not a name the writer makes there
        {"real.sav.tmp.abc", false},
        {"real.sav.tmp-Ab12Cd", false},
        {"notes.txt.tmp.Ab12Cd", false},  // not of the file the link leads to
    };
    for (const auto& c : cases) writeWholeFile(at(c.name), "x");
    const int writing = ::open(at("real.sav.tmp.Zz99zz").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    EXPECT_EQ(velmo::files::removeStaleTemporaries(saves.path), 1);
    ::close(writing);

    std::set<std::string> expected;
    for (const auto& c : cases)
        if (!c.removed) expected.insert(c.name);
    EXPECT_EQ(namesIn(synced.path), expected);
    EXPECT_EQ(namesIn(saves.path), (std::set<std::string>{"wendle.sav", "options.ini", "gameinput.ini"}));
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
