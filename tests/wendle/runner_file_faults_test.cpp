// The real game module in the real runner, with a save folder the player's
// machine has spoiled: a folder, a loop of links or a FIFO in the save
// image's place, an image a byte too long, a file of 1 GiB of any of the
// three kinds, a read-only folder, a full disk. The game reaches the title
// with the player's settings, the log names the cause, and no file of the
// folder is changed but an image at fault, which is kept aside at start;
// none of the large files comes into the runner's memory. And two copies of
// the game on one save folder.
//
// The read-only folder and the full disk are made at the runner's lowest file
// layer, with the errno the system gives: the superuser, who runs these tests
// on some machines, writes past permissions, and no small full disk can be
// mounted without privileges.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "module_symbol.h"
#include "runner_passes.h"
#include "save_support.h"
#include "savedata.h"
#include "scenes/savefolderinuse.h"
#include "temp_files.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/block.h"
#include "velmo/files.h"
#include "velmo/loader.h"
#include "velmo/runner.h"
#include "velmo/storefront.h"

namespace {

namespace fs = std::filesystem;
using velmo::files::FileStep;

// A fresh working folder for the runner's log and "saves", removed afterwards.
struct TempWorkingFolder {
    fs::path previous = fs::current_path();
    test::TempDir dir;
    TempWorkingFolder() { fs::current_path(dir.path); }
    ~TempWorkingFolder() { fs::current_path(previous); }
};

// The failure every write of the run meets at one step, as the system gives it.
struct Injected {
    static inline FileStep step;
    static inline int error;
    static int hook(FileStep s, const char*) { return s == step ? error : 0; }
};

void huge(const std::string& path) {
    test::writeWholeFile(path, "");
    fs::resize_file(path, uintmax_t{1} << 30);  // sparse: no disk taken
}

TEST(RunnerFileFaults, TheTitleComesWithThePlayersSettingsAndNoFileIsChanged) {
    const auto fifo = [](const std::string&) {};  // made by the unblocker below
    const std::string sav = "saves/default/wendle.sav";
    const std::string ini = "saves/default/options.ini";
    const std::string bindings = "saves/default/gameinput.ini";
    // An image the game cannot use as it finds it is told on a page before
    // the title, which the player confirms.
    const std::string told = "The save file " + sav + " could not be used as it was; it is kept as " + sav +
                             ".bak (the player is told).";
    const struct {
        const char* what;
        std::string name;  // the file at fault, if any
        void (*make)(const std::string& path);
        int writeError;  // the failure every write meets, if any
        FileStep step;
        std::vector<std::string> logged;
    } cases[] = {
        {"a folder as the image", sav, [](const std::string& p) { fs::create_directory(p); }, 0, {},
         {"Failed to read " + sav + ": IOError: cannot open: " + sav + " (Is a directory)",
          "The options record in " + sav + " could not be read; the options are taken from " + ini + ".", told}},
        {"a loop of links as the image", sav, [](const std::string& p) { fs::create_symlink("wendle.sav", p); }, 0, {},
         {"Failed to read " + sav + ": IOError: cannot open: " + sav + " (Too many levels of symbolic links)",
          "The options record in " + sav + " could not be read; the options are taken from " + ini + ".", told}},
        {"an image of 1 GiB", sav, huge, 0, {},
         {"Failed to read " + sav + ": IOError: too large to read: " + sav + " (more than 65536 bytes)",
          "The options record in " + sav + " could not be read; the options are taken from " + ini + ".", told}},
        {"a FIFO as the image", sav, fifo, 0, {},
         {"Failed to read " + sav + ": IOError: cannot open: " + sav + " (not a regular file)",
          "The options record in " + sav + " could not be read; the options are taken from " + ini + ".", told}},
        // Read as a shorter one is: what is whole is used.
        {"an image one byte too long", sav,
         [](const std::string& p) { test::writeWholeFile(p, savetest::playersImage() + "z"); }, 0, {},
         {"Size mismatch: sram = 17968, res = 17969", told}},
        {"an options file of 1 GiB", ini, huge, 0, {},
         {"Failed to load " + ini + ": IOError: too large to read: " + ini + " (more than 262144 bytes)"}},
        {"a bindings file of 1 GiB", bindings, huge, 0, {},
         {"Failed to load gameinput.ini: IOError: too large to read: " + bindings + " (more than 262144 bytes)"}},
        // The fullscreen key saves the options: both files are to be written.
        {"a read-only folder", "", nullptr, EROFS, FileStep::create,
         {"Failed to write " + sav + ": IOError: cannot open: " + sav + " (Read-only file system)",
          "Failed to save " + ini + ": IOError: cannot open: " + ini + " (Read-only file system)"}},
        {"a full disk", "", nullptr, ENOSPC, FileStep::write,
         {"Failed to write " + sav + ": IOError: cannot write string to file (No space left on device)",
          "Failed to save " + ini + ": IOError: cannot write string to file (No space left on device)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkingFolder folder;
        fs::create_directories("saves/default");
        test::writeWholeFile(sav, savetest::playersImage());
        test::writeWholeFile(ini, savetest::kPlayersOptionsText);
        test::writeWholeFile(bindings, "[Player 1]\nJump=kX btnB btnNone\n");
        std::optional<test::FifoUnblocker> unblocker;
        if (c.make) {
            fs::remove(c.name);
            c.make(c.name);
            if (c.make == fifo) unblocker.emplace(std::vector<std::string>{c.name});
        }
        const auto before = test::folderState("saves/default");
        if (c.writeError) {
            Injected::step = c.step;
            Injected::error = c.writeError;
            velmo::files::setFailureHook(Injected::hook);
        }

        std::memset(&velmo::sharedBlock(), 0, sizeof(hw::SharedHardwareBlock));  // as at process start
        velmo::storefront::bind(STOREFRONT_STAND_IN);  // no storefront: no language to fall back on
        velmo::runner::startUp({"file", WENDLE_DIST_DIR "/libwendle.so"});
        const auto logged = [](const std::string& line) {
            return [line] { return runnertest::log().find(line) != std::string::npos; };
        };
        const auto titleOrPage = [&] { return logged("Normal title screen.")() || logged(told)(); };
        ASSERT_TRUE(runnertest::runUntil(titleOrPage)) << runnertest::log();
        if (logged(told)()) runnertest::tap(SDLK_z, 3);
        EXPECT_TRUE(runnertest::runUntil(logged("Normal title screen."))) << runnertest::log();
        const auto* state = static_cast<const savedata::SavedataState*>(test::findModuleSymbol(
            reinterpret_cast<const void*>(velmo::loader::entryPoints().init), "_ZN8savedata5stateE"));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->opts.flashing, 0);
        EXPECT_FLOAT_EQ(velmo::audio::theMixer().groupVolumes[0].load(), 0.09f) << "music at 30";
        EXPECT_FLOAT_EQ(velmo::audio::theMixer().groupVolumes[1].load(), 0.16f) << "sounds at 40";
        if (c.writeError) runnertest::tap(SDLK_F11, 3);
        for (const std::string& line : c.logged) EXPECT_NE(runnertest::log().find(line + "\n"), std::string::npos) << line;
        // An image at fault is kept aside at start, as the page said: one the
        // game could read is copied, one it could not has the image the game
        // starts from in its place.
        auto expected = before;
        auto after = test::folderState("saves/default");
        if (c.name == sav) {
            expected["wendle.sav.bak"] = before.at("wendle.sav");
            if (after["wendle.sav"] != before.at("wendle.sav")) {
                EXPECT_EQ(test::readWholeFile(sav).size(), savedata::kFileSize);
                expected.erase("wendle.sav");
                after.erase("wendle.sav");
            }
        }
        EXPECT_EQ(after, expected);

        velmo::runner::shutDown();
        velmo::storefront::unbind();
        velmo::files::setFailureHook(nullptr);
    }
}

// The runner as a player starts it, on SDL's dummy video driver, working in
// `folder` (its log and its "saves" there).
pid_t startVelmo(const fs::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("VELMO_LOG_MODE", "file", 1);
        ::execl(WENDLE_DIST_DIR "/velmo", "velmo", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Whether the runner started in `folder` reached its first screen: the
// title, or the page before it that tells of a save file kept aside; false
// when it ended first (its status then in `status`). The bound only keeps a
// runner that hangs from holding the suite for ever.
bool waitForStart(pid_t runner, const fs::path& folder, int& status) {
    for (int look = 0; look < 18000; ++look) {
        const std::string log = runnertest::log(folder);
        if (log.find("Normal title screen.") != std::string::npos || log.find("(the player is told).") != std::string::npos)
            return true;
        if (::waitpid(runner, &status, WNOHANG) == runner) return false;
        ::usleep(10000);
    }
    return false;
}

// The runner as a player starts it, until its first screen; then ended as
// the system ends it. Its peak memory in MiB.
struct VelmoRun {
    bool start = false;
    int status = -1;
    long peakMiB = -1;
};

VelmoRun runVelmo() {
    VelmoRun run;
    const pid_t child = startVelmo(fs::current_path());
    run.start = waitForStart(child, fs::current_path(), run.status);
    if (!run.start && run.status != -1) return run;
    ::kill(child, SIGTERM);
    struct rusage usage {};
    ::wait4(child, &run.status, 0, &usage);
    run.peakMiB = usage.ru_maxrss / 1024;
    return run;
}

// Files of 1 GiB of each kind beside the game: none comes into memory, the
// first screen comes (the page of the save file kept aside, for the image,
// which the start keeps aside), and the runner ends when asked to.
TEST(RunnerFileFaults, FilesOf1GiBStayOutOfMemory) {
    const struct {
        const char* what;
        std::vector<std::string> huge;
    } cases[] = {
        {"the image and the bindings file", {"wendle.sav", "gameinput.ini"}},
        {"the options file", {"options.ini"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkingFolder folder;
        fs::create_directories("saves/default");
        test::writeWholeFile("saves/default/wendle.sav", savetest::playersImage());
        test::writeWholeFile("saves/default/options.ini", savetest::kPlayersOptionsText);
        for (const std::string& name : c.huge) huge("saves/default/" + name);
        const auto before = test::folderState("saves/default");
        const VelmoRun run = runVelmo();
        EXPECT_TRUE(run.start) << runnertest::log();
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        EXPECT_GT(run.peakMiB, 0);
        EXPECT_LT(run.peakMiB, 200);
        auto expected = before;
        auto after = test::folderState("saves/default");
        if (c.huge.front() == "wendle.sav") {
            expected["wendle.sav.bak"] = before.at("wendle.sav");
            expected.erase("wendle.sav");
            EXPECT_EQ(after["wendle.sav"].size(), savedata::kFileSize) << "the image the game starts from";
            after.erase("wendle.sav");
        }
        EXPECT_EQ(after, expected);
    }
}

// Two copies of the game on one save folder. The first, a runner started as
// a player starts it, holds the folder; the second (this test's own runner)
// finds it in use, says so in its log and on a page of its own, writes
// nothing there (not even when the fullscreen key asks it to save the
// options) and ends when the player confirms. Once the first is killed, the
// next start holds the folder and saves as always: the system let go of the
// lock with the killed process.
TEST(RunnerFileFaults, ASecondCopyWritesNothingToTheSaveFolderAndAKilledFirstBlocksNothing) {
    test::TempDir first;
    fs::create_directories(first.path + "/saves/default");
    test::writeWholeFile(first.path + "/saves/default/wendle.sav", savetest::playersImage());
    test::writeWholeFile(first.path + "/saves/default/options.ini", savetest::kPlayersOptionsText);
    // Ended as the system ends it, whatever becomes of the test.
    struct Killed {
        pid_t pid;
        ~Killed() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } holder{startVelmo(first.path)};
    int status = -1;
    ASSERT_TRUE(waitForStart(holder.pid, first.path, status)) << status << "\n" << runnertest::log(first.path);

    const std::string sav = "saves/default/wendle.sav";
    const auto startHere = [] {
        std::memset(&velmo::sharedBlock(), 0, sizeof(hw::SharedHardwareBlock));  // as at process start
        velmo::storefront::bind(STOREFRONT_STAND_IN);
        velmo::runner::startUp({"file", WENDLE_DIST_DIR "/libwendle.so"});
    };
    const auto stop = [] {
        velmo::runner::shutDown();
        velmo::storefront::unbind();
    };
    {
        TempWorkingFolder second;
        fs::create_directory_symlink(first.path + "/saves", "saves");  // the one save folder
        const auto before = test::folderState("saves/default");
        startHere();
        namespace page = scenes::savefolderinuse;
        const auto* shown = static_cast<const page::State*>(test::findModuleSymbol(
            reinterpret_cast<const void*>(velmo::loader::entryPoints().init), "_ZN6scenes15savefolderinuse5stateE"));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(runnertest::runUntil([&] { return shown->step == page::stShown; })) << runnertest::log();
        EXPECT_NE(runnertest::log().find("The save folder saves/default is in use by another copy of the game: this "
                                         "copy writes nothing to it.\n"),
                  std::string::npos)
            << runnertest::log();
        runnertest::tap(SDLK_F11, 3);  // would save the options
        EXPECT_NE(runnertest::log().find("Failed to write " + sav + ": IOError: cannot open: " + sav +
                                         " (the folder is in use by another copy of the game)\n"),
                  std::string::npos)
            << runnertest::log();
        runnertest::tap(SDLK_z, 3);
        EXPECT_TRUE(runnertest::runUntil([] { return !velmo::runner::running(); }));
        EXPECT_EQ(test::folderState("saves/default"), before);
        stop();
    }
    EXPECT_EQ(::waitpid(holder.pid, &status, WNOHANG), 0) << "the first copy plays on";

    ::kill(holder.pid, SIGKILL);
    ASSERT_EQ(::waitpid(holder.pid, &status, 0), holder.pid);
    holder.pid = -1;
    {
        TempWorkingFolder next;
        fs::create_directory_symlink(first.path + "/saves", "saves");
        const auto before = test::folderState("saves/default");
        startHere();
        EXPECT_TRUE(runnertest::runUntil(
            [] { return runnertest::log().find("Normal title screen.") != std::string::npos; }))
            << runnertest::log();
        EXPECT_EQ(runnertest::log().find("in use"), std::string::npos);
        runnertest::tap(SDLK_F11, 3);
        EXPECT_NE(test::folderState("saves/default").at("options.ini"), before.at("options.ini"));
        EXPECT_NE(test::folderState("saves/default").at("options.ini").find("fullscreen=true\n"), std::string::npos);
        stop();
    }
}

}  // namespace
