// Saves through the runner's own file services: a process killed between
// writing the new image and putting it in place leaves the previous file
// whole and loadable.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fake_host.h"
#include "gameinput.h"
#include "gameinput_file.h"
#include "save_support.h"
#include "korri/input.h"
#include "ordinary_user.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "temp_files.h"
#include "toasts.h"
#include "velmo/files.h"

namespace {

// The fake host on a temporary save folder, with the runner's own file
// services.
struct RunnerFiles : test::FakeHost {
    RunnerFiles() : FakeHost(test::HostFiles::inTempFolder) {
        auto& s = mem().services;
        s.readFile = velmoReadFile;
        s.writeFile = velmoWriteFile;
        s.fileExists = velmoFileExists;
        s.getEnv = velmoGetEnv;
        install();
    }
};

constexpr int32_t kStorySavePoint = 339;  // the outpost's, where a new game starts

uint32_t loadedShards(int file) {
    savetest::bootOptions();
    savedata::check();
    savedata::activeSavFileIndex = file;
    savedata::load();
    return savedata::lastSlot[file] == savedata::kEmptySlot ? 0 : savedata::sav.shards;
}

TEST(RunnerSaveWrite, KilledBeforeTheNewImageIsInPlaceKeepsThePreviousSave) {
    RunnerFiles files;
    savetest::bootOptions();
    savedata::activeSavFileIndex = 1;
    savedata::reset(false);
    savedata::sav.shards = 100;
    ASSERT_TRUE(savedata::save());

    for (int saves : {1, 2, 3}) {  // the kill lands in the first, second or third write
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static int left;
            left = saves;
            velmo::files::setWriteHook([](const char*) {
                if (--left == 0) ::_exit(9);
            });
            savetest::bootOptions();
            savedata::check();
            savedata::activeSavFileIndex = 1;
            savedata::load();
            for (uint32_t n = 1;; ++n) {
                savedata::sav.shards = 100 + n;
                savedata::save();
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        EXPECT_EQ(loadedShards(1), 100u + saves - 1) << "the last save that was put in place";
        EXPECT_EQ(savedata::lastSlot[0], savedata::kEmptySlot);
        // The game goes on saving from there.
        savedata::sav.shards = 100;
        ASSERT_TRUE(savedata::save());
        ASSERT_EQ(loadedShards(1), 100u);
    }
}

// A player's image cut off inside file 4's second bank, with valid options.
std::string cutImage() {
    std::string image(17968, '\0');
    savedata::moduleInit();
    savedata::resetOptions();
    savedata::opts.crc = savetest::referenceCrc(reinterpret_cast<const uint8_t*>(&savedata::opts) + 4, 544);
    image.replace(128, 548, std::string(reinterpret_cast<const char*>(&savedata::opts), 548));
    for (int f = 0; f < 5; ++f) {
        savetest::putBank(image, f, 0, savetest::validBank(1, 10 * f));
        savetest::putBank(image, f, 1, savetest::validBank(2, 10 * f + 1));
    }
    return image.substr(0, 17000);
}

// Starts the game and saves over and over, as a player saving at checkpoints.
[[noreturn]] void playAndSave() {
    savetest::bootOptions();
    savedata::check();
    savedata::activeSavFileIndex = 0;
    savedata::load();
    for (uint32_t n = 1;; ++n) {
        savedata::sav.shards = n;
        savedata::save();
    }
}

TEST(RunnerSaveWrite, KillsAtRandomMomentsNeverLoseThePlayersBytesNorLeaveStrayFiles) {
    RunnerFiles files;
    const std::string original = cutImage();
    files.write("wendle.sav", original);
    const std::string folder = files.dir.string();
    const std::set<std::string> gameFiles{"wendle.sav", "wendle.sav.bak", "options.ini"};

    std::mt19937 random(51);
    std::uniform_int_distribution<int> delay(0, 4000);  // microseconds into the run
    for (int kill = 0; kill < 120; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            velmo::files::removeStaleTemporaries(folder);  // the runner's start
            playAndSave();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const bool untouched = files.read("wendle.sav") == original;
        ASSERT_TRUE(untouched || files.read("wendle.sav.bak") == original) << "after kill " << kill;
        for (const std::string& name : test::namesIn(folder))
            ASSERT_TRUE(gameFiles.count(name) || name.ends_with(".tmp") || name == velmo::files::kUnfinishedWrites)
                << name;
    }

    velmo::files::removeStaleTemporaries(folder);
    savetest::bootOptions();
    savedata::check();
    savedata::activeSavFileIndex = 2;
    savedata::load();
    ASSERT_TRUE(savedata::save());
    EXPECT_EQ(files.read("wendle.sav.bak"), original);
    for (const std::string& name : test::namesIn(folder)) EXPECT_TRUE(gameFiles.count(name)) << name;
    for (int f = 1; f < 5; ++f) {
        savedata::activeSavFileIndex = f;
        savedata::load();
        EXPECT_EQ(savedata::sav.shards, f == 4 ? 40u : 10u * f + 1) << f;
    }
}

// The story's save, as a script makes it at a save point: the saving toast,
// the save point, the save.
void storySave() { scripts::steps::saveAtLevelPoint(kStorySavePoint); }

// What the folder holds, as its owner can see it: the file at `unreadable`
// (if any), which has no read permission, is read with the permission given
// back for the moment.
std::map<std::string, std::string> ownersView(const std::string& folder, const std::string& unreadable) {
    struct stat st {};
    const bool there = !unreadable.empty() && ::lstat(unreadable.c_str(), &st) == 0;
    if (there) ::chmod(unreadable.c_str(), 0600);
    auto state = test::folderState(folder);
    if (there) ::chmod(unreadable.c_str(), st.st_mode & 07777);
    return state;
}

// A file of the save folder that the game cannot read, each as a player's
// machine can have it: a folder or a loop of links in the image's place, a
// file far larger than its kind may be (sparse: no disk is taken), a FIFO
// that nothing writes to (which the start does not wait on), or a file
// without read permission (the superuser reads any: that case runs as an
// ordinary user). The start keeps the player's settings, and the log names
// the cause; it keeps an image at fault aside at once (the image it starts
// from in its place) and writes nothing for the other files. The game's
// next writes (a story save, a change of options, of bindings) are written,
// and the file at fault is beside the new one, whole, as "<name>.bak".
TEST(RunnerSaveWrite, AFileThatCannotBeReadKeepsTheSettingsAndIsKeptBesideTheNextSave) {
    namespace fs = std::filesystem;
    const auto huge = [](const std::string& path) {
        test::writeWholeFile(path, "");
        fs::resize_file(path, uintmax_t{1} << 30);
    };
    const auto fifo = [](const std::string&) {};  // made by the unblocker below
    const auto unreadable = [](const std::string& path) {
        test::writeWholeFile(path, savetest::playersImage());
        ::chmod(path.c_str(), 0);
    };
    const struct {
        const char* what;
        const char* name;  // the file at fault
        void (*make)(const std::string& path);
        std::string logged;  // what the start logs, after the file's path
    } cases[] = {
        {"a folder as the image", "wendle.sav", [](const std::string& p) { fs::create_directory(p); },
         ": IOError: cannot open: {} (Is a directory)"},
        {"a loop of links as the image", "wendle.sav", [](const std::string& p) { fs::create_symlink(p, p); },
         ": IOError: cannot open: {} (Too many levels of symbolic links)"},
        {"an image of 1 GiB", "wendle.sav", huge, ": IOError: too large to read: {} (more than 65536 bytes)"},
        {"an image without read permission", "wendle.sav", unreadable, ": IOError: cannot open: {} (Permission denied)"},
        {"an options file of 1 GiB", "options.ini", huge, ": IOError: too large to read: {} (more than 262144 bytes)"},
        {"a bindings file of 1 GiB", "gameinput.ini", huge,
         ": IOError: too large to read: {} (more than 262144 bytes)"},
        {"a FIFO as the image", "wendle.sav", fifo, ": IOError: cannot open: {} (not a regular file)"},
        {"a FIFO as the options file", "options.ini", fifo, ": IOError: cannot open: {} (not a regular file)"},
        {"a FIFO as the bindings file", "gameinput.ini", fifo, ": IOError: cannot open: {} (not a regular file)"},
    };
    const std::string prefix[] = {"Failed to read ", "Failed to load ", "Failed to load gameinput.ini"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFiles files;
        files.write("wendle.sav", savetest::playersImage());
        files.write("options.ini", savetest::kPlayersOptionsText);
        files.write("gameinput.ini", "[Player 1]\nJump=kX btnB btnNone\n");
        const std::string path = files.path(c.name).string();
        fs::remove(path);
        c.make(path);
        std::optional<test::FifoUnblocker> unblocker;
        if (c.make == fifo) unblocker.emplace(std::vector<std::string>{path});
        const auto before = test::folderState(files.dir.string());

        const auto play = [&] {
            savetest::bootOptions();
            gameinput::moduleInit();
            gameinput::loadGameInputConfig();
            EXPECT_EQ(savedata::opts.flashing, 0);
            EXPECT_EQ(savedata::opts.musicVolume, 30);
            EXPECT_EQ(savedata::opts.soundVolume, 40);
            const std::string name = c.name;
            const std::string& lead = name == "wendle.sav" ? prefix[0] : name == "options.ini" ? prefix[1] : prefix[2];
            std::string line = c.logged;
            line.replace(line.find("{}"), 2, path);
            EXPECT_TRUE(files.logged(lead + (name == "gameinput.ini" ? "" : path) + line))
                << testing::PrintToString(files.logs);
            if (name == "wendle.sav") {
                // The image is kept aside at start, the one the game starts
                // from in its place.
                auto started = ownersView(files.dir.string(), c.make == unreadable ? path + ".bak" : "");
                EXPECT_EQ(started[name + ".bak"], before.at(name)) << "the file at fault, whole, beside the new one";
                EXPECT_EQ(started.size(), before.size() + 1);
            } else {
                EXPECT_EQ(ownersView(files.dir.string(), c.make == unreadable ? path : ""), before)
                    << "the start wrote nothing";
            }
            files.clearLog();

            // The player plays on: a story save, a change of options, of bindings.
            savedata::check();
            savedata::activeSavFileIndex = 0;
            savedata::load();
            EXPECT_EQ(savedata::sav.shards, name == "wendle.sav" ? 0u : 77u);
            savedata::sav.shards = 500;
            toasts::moduleInit();
            storySave();
            savedata::opts.musicVolume = 55;
            EXPECT_TRUE(savedata::saveOptions());
            gameinput::saveGameInputConfig();
            EXPECT_FALSE(files.loggedContaining("Not overwriting")) << testing::PrintToString(files.logs);
            EXPECT_FALSE(files.loggedContaining("Failed to")) << "nothing failed after the start";
            toasts::Toast shown{};
            ASSERT_TRUE(toasts::takeToast(&shown));
            EXPECT_STREQ(shown.text, "Saving...");
            EXPECT_FALSE(toasts::hasScheduledToast()) << "and nothing more";

            auto after = ownersView(files.dir.string(), c.make == unreadable ? path + ".bak" : "");
            EXPECT_EQ(after[name + ".bak"], before.at(name)) << "the file at fault, whole, beside the new one";
            for (const std::string written : {"wendle.sav", "options.ini", "gameinput.ini"})
                EXPECT_NE(after[written], before.at(written)) << written << " is written";
            after.erase(name + ".bak");
            EXPECT_EQ(after.size(), before.size()) << "nothing else is left in the folder";

            // The next start reads what the game wrote.
            savetest::bootOptions();
            EXPECT_EQ(savedata::opts.musicVolume, 55);
            EXPECT_EQ(loadedShards(0), 500u);
        };
        // Permission bits do not bind the superuser, who reads that image as any other.
        if (c.make == unreadable)
            test::asOrdinaryUser({files.dir.string()}, play);
        else
            play();
    }
}

// An image of an odd size beside older backups, which are never written
// over: a file of that name (one the player may write, or a read-only one,
// which binds only an ordinary user: that case runs as one), a folder of that
// name. Its copy goes to the first free "wendle.sav.bak.N", the older
// backups stay, and the story save is written.
TEST(RunnerSaveWrite, AnImageIsCopiedBesideOlderBackupsNeverOverThem) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::vector<std::string> folders;  // backup names taken by folders
        const char* olderBackup;           // a file at "wendle.sav.bak", if any
        bool readOnlyBak;
        const char* copy;  // where the copy goes
    } cases[] = {
        {"a folder as the backup", {"wendle.sav.bak"}, nullptr, false, "wendle.sav.bak.1"},
        {"folders as the first two backups", {"wendle.sav.bak", "wendle.sav.bak.1"}, nullptr, false, "wendle.sav.bak.2"},
        {"an older backup", {}, "an older backup", false, "wendle.sav.bak.1"},
        {"a read-only backup", {}, "an older backup", true, "wendle.sav.bak.1"},
        {"an older backup and a folder after it", {"wendle.sav.bak.1"}, "an older backup", false, "wendle.sav.bak.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFiles files;
        const std::string odd = savetest::playersImage() + "extra";
        files.write("wendle.sav", odd);
        files.write("options.ini", savetest::kPlayersOptionsText);
        for (const std::string& folder : c.folders) fs::create_directory(files.path(folder));
        if (c.olderBackup) files.write("wendle.sav.bak", c.olderBackup);
        if (c.readOnlyBak) ::chmod(files.path("wendle.sav.bak").c_str(), 0444);
        const auto before = test::folderState(files.dir.string());
        const auto play = [&] {
            savetest::bootOptions();
            savedata::check();
            savedata::activeSavFileIndex = 0;
            savedata::load();
            EXPECT_EQ(savedata::sav.shards, 77u);
            savedata::sav.shards = 501;
            toasts::moduleInit();
            storySave();
            const std::string sav = files.path("wendle.sav").string();
            EXPECT_TRUE(files.logged("Backed up " + sav + " to " + files.path(c.copy).string()))
                << testing::PrintToString(files.logs);
            EXPECT_EQ(files.read(c.copy), odd);
            auto after = test::folderState(files.dir.string());
            after.erase(c.copy);
            after.erase("wendle.sav");
            auto others = before;
            others.erase("wendle.sav");
            EXPECT_EQ(after, others) << "older backups stay";
            EXPECT_EQ(loadedShards(0), 501u);
        };
        // The superuser writes past a read-only file.
        if (c.readOnlyBak)
            test::asOrdinaryUser({files.dir.string()}, play);
        else
            play();
    }
}

// A start and a story save on file 0, as a player makes them.
void startAndSave(uint32_t shards) {
    savetest::bootOptions();
    savedata::check();
    savedata::activeSavFileIndex = 0;
    savedata::load();
    savedata::sav.shards = shards;
    toasts::moduleInit();
    storySave();
}

// The texts of the toasts waiting, oldest first.
std::vector<std::string> toastsShown() {
    std::vector<std::string> texts;
    toasts::Toast shown{};
    while (toasts::takeToast(&shown)) texts.emplace_back(shown.text);
    return texts;
}

// A player's image that grew past what the game reads (77,968 bytes, the
// story in its first 17,968) is moved aside whole by the first save, to
// "wendle.sav.bak". An odd image that comes later (an older copy, cut short,
// that a sync brings back) is copied to the next free name at its save: the
// file moved aside stays as it was.
TEST(RunnerSaveWrite, AFileMovedAsideOutlivesTheNextOddFilesBackup) {
    RunnerFiles files;
    const std::string grown = savetest::playersImage() + std::string(60000, 'z');
    ASSERT_EQ(grown.size(), 77968u);
    const std::string cut = cutImage();
    files.write("wendle.sav", grown);
    files.write("options.ini", savetest::kPlayersOptionsText);
    const std::string sav = files.path("wendle.sav").string();

    startAndSave(503);
    EXPECT_EQ(files.read("wendle.sav.bak"), grown) << "moved aside by the writer";
    EXPECT_EQ(loadedShards(0), 503u);

    files.write("wendle.sav", cut);
    files.clearLog();
    startAndSave(504);
    EXPECT_TRUE(files.logged("Backed up " + sav + " to " + sav + ".bak.1")) << testing::PrintToString(files.logs);
    EXPECT_EQ(files.read("wendle.sav.bak.1"), cut);
    EXPECT_EQ(files.read("wendle.sav.bak"), grown) << "the file moved aside outlives the next backup";
    EXPECT_EQ(toastsShown(), std::vector<std::string>{"Saving..."});
    EXPECT_EQ(loadedShards(0), 504u);
    EXPECT_EQ(test::namesIn(files.dir.string()),
              (std::set<std::string>{"wendle.sav", "wendle.sav.bak", "wendle.sav.bak.1", "options.ini"}));
}

// The runner's writer refuses to create one path, with the errno given.
struct CreateRefused {
    static inline std::string path;
    static inline int error;
    static int hook(velmo::files::FileStep step, const char* p) {
        return step == velmo::files::FileStep::create && p == path ? error : 0;
    }
};

// An odd image left in place (its own save refused: a read-only image, say)
// through twenty starts, each of which saves: its bytes are kept once, under
// the first free backup name, and each later start finds them there and
// makes no copy. What held "wendle.sav.bak" before stays.
TEST(RunnerSaveWrite, TwentyStartsWithTheSameOddImageKeepOneCopy) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        void (*make)(const std::string& path);  // what holds "wendle.sav.bak"
    } cases[] = {
        {"an older backup", [](const std::string& p) { test::writeWholeFile(p, "an older backup"); }},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFiles files;
        const std::string odd = cutImage();
        files.write("wendle.sav", odd);
        files.write("options.ini", savetest::kPlayersOptionsText);
        c.make(files.path("wendle.sav.bak").string());
        const std::string sav = files.path("wendle.sav").string();
        const auto before = test::folderState(files.dir.string());
        CreateRefused::path = sav;
        CreateRefused::error = EACCES;
        velmo::files::setFailureHook(CreateRefused::hook);
        for (int start = 0; start < 20; ++start) {
            files.clearLog();
            startAndSave(600 + start);
            EXPECT_TRUE(files.logged("Failed to write " + sav + ": IOError: cannot open: " + sav + " (Permission denied)"))
                << "start " << start;
            const std::string kept = start == 0 ? "Backed up " + sav + " to " + sav + ".bak.1"
                                                : "Not backing up " + sav + " again: " + sav + ".bak.1 holds the same bytes.";
            EXPECT_TRUE(files.logged(kept)) << "start " << start << ": " << testing::PrintToString(files.logs);
        }
        velmo::files::setFailureHook(nullptr);
        auto after = test::folderState(files.dir.string());
        EXPECT_EQ(after["wendle.sav.bak.1"], odd);
        after.erase("wendle.sav.bak.1");
        EXPECT_EQ(after, before) << "one copy, and what was there before stays";
    }
}

// Every one of the 100 backup names taken (by a file of other bytes, a
// folder, a link, a name the writer answers is taken), and an odd image: the
// save goes on and writes over it without a copy, the log names the file and
// says so, and the player is told after the saving toast. No name is
// written. When one of the names holds the same bytes, the file is kept
// already: nothing more is said.

TEST(RunnerSaveWrite, WhenEveryBackupNameIsTakenTheSaveGoesOnAndThePlayerIsTold) {
    namespace fs = std::filesystem;
    test::TempDir elsewhere;
    const std::string linked = elsewhere.path + "/a synced file";
    test::writeWholeFile(linked, "a file elsewhere");
    const struct {
        const char* what;
        bool mixed;      // names 0 to 2: a folder, a link to a file elsewhere, a name the writer refuses
        int sameBytes;   // the name that already holds the image's bytes, or -1
    } cases[] = {
        {"files of other bytes", false, -1},
        {"folders, links and files", true, -1},
        {"one name holding the same bytes", false, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFiles files;
        const std::string odd = cutImage();
        files.write("wendle.sav", odd);
        files.write("options.ini", savetest::kPlayersOptionsText);
        const std::string sav = files.path("wendle.sav").string();
        for (int n = 0; n < hw::kBackupNames; ++n) {
            const std::string name = hw::backupPath(sav, n);
            if (c.mixed && n == 0)
                fs::create_directory(name);
            else if (c.mixed && n == 1)
                fs::create_symlink(linked, name);
            else if (!(c.mixed && n == 2))
                test::writeWholeFile(name, n == c.sameBytes ? odd : "backup " + std::to_string(n));
        }
        CreateRefused::path = hw::backupPath(sav, 2);
        CreateRefused::error = EEXIST;
        if (c.mixed) velmo::files::setFailureHook(CreateRefused::hook);
        const auto before = test::folderState(files.dir.string());

        startAndSave(700);
        velmo::files::setFailureHook(nullptr);
        EXPECT_EQ(loadedShards(0), 700u) << "the save is written";
        const std::string writtenOver = "No backup name of " + sav +
                                        " is free (all 100 are taken): it is written over without a copy.";
        if (c.sameBytes < 0) {
            EXPECT_TRUE(files.logged(writtenOver)) << testing::PrintToString(files.logs);
            EXPECT_EQ(toastsShown(), (std::vector<std::string>{"Saving...", "Too many backups: none made."}));
        } else {
            EXPECT_TRUE(files.logged("Not backing up " + sav + " again: " + hw::backupPath(sav, c.sameBytes) +
                                     " holds the same bytes."))
                << testing::PrintToString(files.logs);
            EXPECT_FALSE(files.loggedContaining("No backup name"));
            EXPECT_EQ(toastsShown(), std::vector<std::string>{"Saving..."});
        }
        EXPECT_FALSE(files.loggedContaining("Not overwriting"));
        auto after = test::folderState(files.dir.string());
        EXPECT_NE(after["wendle.sav"], before.at("wendle.sav"));
        after.erase("wendle.sav");
        auto others = before;
        others.erase("wendle.sav");
        EXPECT_EQ(after, others) << "no backup name is written";
        EXPECT_EQ(test::readWholeFile(linked), "a file elsewhere");

        // The next save writes the game's own image: nothing more is said.
        files.clearLog();
        savedata::sav.shards = 701;
        toasts::moduleInit();
        storySave();
        EXPECT_EQ(toastsShown(), std::vector<std::string>{"Saving..."});
        EXPECT_FALSE(files.loggedContaining("backup")) << testing::PrintToString(files.logs);
        EXPECT_EQ(loadedShards(0), 701u);
    }
}

// The save folder's files as symbolic links into another folder (a synced
// one, say): the game's writes go through them, and the links stay. A link
// whose folder is gone is refused and the player told; the next save, once
// the folder is back, goes through again.
TEST(RunnerSaveWrite, LinkedFilesAreWrittenThroughAndTheLinksStay) {
    namespace fs = std::filesystem;
    RunnerFiles files;
    test::TempDir synced;
    const std::string names[] = {"wendle.sav", "options.ini", "gameinput.ini"};
    files.write("wendle.sav", savetest::playersImage());
    files.write("options.ini", savetest::kPlayersOptionsText);
    files.write("gameinput.ini", "[Player 1]\nJump=kX btnB btnNone\n");
    for (const std::string& name : names) {
        fs::rename(files.path(name), synced.path + "/" + name);
        fs::create_symlink(synced.path + "/" + name, files.path(name));
    }
    const auto links = test::folderState(files.dir.string());
    savetest::bootOptions();
    gameinput::moduleInit();
    gameinput::loadGameInputConfig();
    EXPECT_EQ(savedata::opts.musicVolume, 30) << "read through the link";
    savedata::check();
    savedata::activeSavFileIndex = 0;
    savedata::load();
    savedata::sav.shards = 502;
    toasts::moduleInit();
    storySave();
    savedata::opts.musicVolume = 56;
    EXPECT_TRUE(savedata::saveOptions());
    gameinput::controls[0].bindings[gameinput::gkJump].keycode = korri::input::getKeycodeByName("kV");
    gameinput::saveGameInputConfig();
    EXPECT_EQ(test::folderState(files.dir.string()), links) << "the links stay, nothing beside them";
    EXPECT_EQ(test::namesIn(synced.path), (std::set<std::string>{names[0], names[1], names[2]}));
    EXPECT_NE(test::readWholeFile(synced.path + "/options.ini").find("musicVolume=56\n"), std::string::npos);
    EXPECT_NE(test::readWholeFile(synced.path + "/gameinput.ini").find("Jump=kV "), std::string::npos);
    EXPECT_EQ(loadedShards(0), 502u);

    // The synced folder gone (unmounted, say): refused, logged, told.
    const std::string away = synced.path + ".away";
    fs::rename(synced.path, away);
    toasts::moduleInit();
    savedata::sav.shards = 503;
    storySave();
    const std::string sav = files.path("wendle.sav").string();
    EXPECT_TRUE(files.logged("Failed to write " + sav + ": IOError: cannot open: " + sav +
                             " (a link that cannot be resolved: " + synced.path + "/wendle.sav) (No such file or directory)"))
        << testing::PrintToString(files.logs);
    toasts::Toast shown[2];
    ASSERT_TRUE(toasts::takeToast(&shown[0]) && toasts::takeToast(&shown[1]));
    EXPECT_STREQ(shown[1].text, "Could not save.");
    EXPECT_EQ(test::folderState(files.dir.string()), links);

    fs::rename(away, synced.path);
    savedata::sav.shards = 504;
    storySave();
    EXPECT_EQ(loadedShards(0), 504u) << "the next save goes through";
    EXPECT_EQ(test::folderState(files.dir.string()), links);
}

// The image a link the game cannot keep as it is: one to the folder's own
// "wendle.sav.bak" (a player trying an old backup), one to a file outside the
// folder too large for the game to read. The story save lands: a plain file
// takes the link's place, the link itself is kept under a free backup name,
// still leading where it led, and what it led to is as it was: the odd bytes
// are still in ".bak", and a log line that says a backup holds them is true.
TEST(RunnerSaveWrite, ALinkTheGameCannotKeepIsKeptAsideAndTheSaveLands) {
    namespace fs = std::filesystem;
    test::TempDir outside;
    const struct {
        const char* what;
        bool toTheBackup;  // else to a file outside, too large to read
    } cases[] = {{"a link to the image's own backup", true}, {"a link to a file too large, outside", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFiles files;
        const std::string odd = cutImage();
        const std::string target =
            c.toTheBackup ? files.path("wendle.sav.bak").string() : outside.path + "/a player's large file";
        test::writeWholeFile(target, c.toTheBackup ? odd : std::string(70000, 'x'));
        fs::create_symlink(target, files.path("wendle.sav"));
        files.write("options.ini", savetest::kPlayersOptionsText);
        const auto outsideBefore = test::folderState(outside.path);

        startAndSave(505);
        EXPECT_EQ(toastsShown(), std::vector<std::string>{"Saving..."}) << "the save lands, and nothing more is said";
        EXPECT_FALSE(fs::is_symlink(files.path("wendle.sav"))) << "a plain file in the link's place";
        EXPECT_EQ(loadedShards(0), 505u);
        if (c.toTheBackup) {
            EXPECT_TRUE(files.read("wendle.sav.bak") == odd) << "the odd bytes are still in the backup";
        }
        EXPECT_EQ(test::folderState(outside.path), outsideBefore) << "nothing outside the folder changes";

        std::vector<std::string> links;
        for (const auto& [name, what] : test::folderState(files.dir.string()))
            if (what.starts_with("link to ")) links.push_back(name + ": " + what);
        ASSERT_EQ(links.size(), 1u) << testing::PrintToString(links);
        EXPECT_TRUE(links.front().starts_with("wendle.sav.bak")) << links.front();
        EXPECT_TRUE(links.front().ends_with(": link to " + target)) << links.front();

        // What the game's log says is kept is there.
        const std::string sav = files.path("wendle.sav").string();
        const std::string again = "Not backing up " + sav + " again: ";
        for (const std::string& line : files.logs) {
            if (!line.starts_with(again)) continue;
            const std::string kept = line.substr(again.size(), line.find(" holds the same bytes.") - again.size());
            EXPECT_TRUE(test::readWholeFile(kept) == odd) << line;
        }
    }
}

// The runner's writer fails one step of every write of the save folder, with
// the errno given, as the system would.
struct StepFailing {
    static inline velmo::files::FileStep step;
    static inline int error;
    static int hook(velmo::files::FileStep s, const char*) { return s == step ? error : 0; }
};

// A save whose bytes do not reach the disk (the sync fails: an I/O error, a
// full disk on a file system that allots late; or the close reports it, as
// NFS may) is refused and the player told; the previous save is whole, and
// the next save lands.
TEST(RunnerSaveWrite, ASaveWhoseBytesDoNotReachTheDiskIsRefused) {
    const struct {
        velmo::files::FileStep step;
        int error;
        const char* why;
    } cases[] = {
        {velmo::files::FileStep::fsync, EIO, "IOError: cannot write string to file (Input/output error)"},
        {velmo::files::FileStep::close, ENOSPC, "IOError: cannot write string to file (No space left on device)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RunnerFiles files;
        startAndSave(506);
        const std::string saved = files.read("wendle.sav");
        toastsShown();
        StepFailing::step = c.step;
        StepFailing::error = c.error;
        velmo::files::setFailureHook(StepFailing::hook);
        files.clearLog();
        startAndSave(507);
        velmo::files::setFailureHook(nullptr);
        const std::string sav = files.path("wendle.sav").string();
        EXPECT_TRUE(files.logged("Failed to write " + sav + ": " + c.why)) << testing::PrintToString(files.logs);
        EXPECT_EQ(toastsShown(), (std::vector<std::string>{"Saving...", "Could not save."}));
        EXPECT_TRUE(files.read("wendle.sav") == saved) << "the previous save, whole";
        EXPECT_EQ(test::namesIn(files.dir.string()), (std::set<std::string>{"wendle.sav", "options.ini"}));
        startAndSave(508);
        EXPECT_EQ(loadedShards(0), 508u);
    }
}

}  // namespace

// A file in the image's place that the game cannot read (larger than an
// image may be), with every one of its 100 backup names taken: the writer
// refuses every save rather than destroy it, and the player is told why,
// after the saving toast and the save that did not land: too many backups.
// Nothing in the folder changes.
TEST(RunnerSaveWrite, AnUnreadableImageWithEveryBackupNameTakenIsToldAsTooManyBackups) {
    RunnerFiles files;
    const std::string large(70000, 'L');
    files.write("wendle.sav", large);
    files.write("options.ini", savetest::kPlayersOptionsText);
    const std::string sav = files.path("wendle.sav").string();
    for (int n = 0; n < hw::kBackupNames; ++n) test::writeWholeFile(hw::backupPath(sav, n), "backup " + std::to_string(n));
    const auto before = test::folderState(files.dir.string());

    for (uint32_t shards : {800u, 801u}) {  // every save, not the first alone
        startAndSave(shards);
        EXPECT_EQ(toastsShown(), (std::vector<std::string>{"Saving...", "Could not save.", "Too many backups: none made."}));
    }
    EXPECT_EQ(test::folderState(files.dir.string()), before);
}
