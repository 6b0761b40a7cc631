// Saves through the runner's own file services: a process killed between
// writing the new image and putting it in place leaves the previous file
// whole and loadable.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "fake_host.h"
#include "gameinput.h"
#include "gameinput_file.h"
#include "save_support.h"
#include "savedata.h"
#include "velmo/files.h"
#include "temp_files.h"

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
            ASSERT_TRUE(gameFiles.count(name) || name.ends_with(".tmp")) << name;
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

// A file of the save folder that the game cannot read, each as a player's
// machine can have it: a folder or a loop of links in the image's place, a
// file far larger than its kind may be (sparse: no disk is taken), or a FIFO
// that nothing writes to (which the start does not wait on). The start keeps
// the player's settings and writes nothing; the game's writes after it leave
// that file as it was, since no backup of it can be made, and the log names
// the cause.
TEST(RunnerSaveWrite, AFileThatCannotBeReadKeepsTheSettingsAndIsNeverWrittenOver) {
    namespace fs = std::filesystem;
    const auto huge = [](const std::string& path) {
        test::writeWholeFile(path, "");
        fs::resize_file(path, uintmax_t{1} << 30);
    };
    const auto fifo = [](const std::string&) {};  // made by the unblocker below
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
        EXPECT_EQ(test::folderState(files.dir.string()), before) << "the start wrote nothing";

        // The player plays on: a save, a change of options, of bindings.
        savedata::check();
        savedata::activeSavFileIndex = 0;
        savedata::load();
        EXPECT_EQ(savedata::sav.shards, name == "wendle.sav" ? 0u : 77u);
        savedata::save();
        savedata::opts.musicVolume = 55;
        savedata::saveOptions();
        gameinput::saveGameInputConfig();
        const auto after = test::folderState(files.dir.string());
        EXPECT_EQ(after.at(name), before.at(name)) << "the file at fault stays as it was";
        std::error_code unreadable;
        const std::string refusal = fs::is_directory(path, unreadable)
                                        ? "Failed to write " + path + ": IOError: cannot open: " + path + " (Is a directory)"
                                        : "Not overwriting " + path + ": it could not be backed up.";
        EXPECT_TRUE(files.logged(refusal)) << testing::PrintToString(files.logs);
        for (const std::string other : {"wendle.sav", "options.ini", "gameinput.ini"}) {
            if (other == name) continue;
            EXPECT_NE(after.at(other), before.at(other)) << other << " is written as always";
        }
        EXPECT_FALSE(after.count(name + ".bak"));
        EXPECT_EQ(after.size(), before.size()) << "nothing else is left in the folder";
    }
}

}  // namespace
