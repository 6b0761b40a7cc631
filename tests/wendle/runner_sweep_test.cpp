// The record of unfinished writes as the real runner and game find it at
// start: a file of the save folder that a sync tool, a copied folder or a
// damaged disk can bring. Each case is a folder as a player's machine can
// have it, with files of the player's beside it and in another folder of
// the test's; after the start, every one of them is as it was but what a
// write of the game's can have left, and the log says what became of each
// line it did not obey, and of a record that is no file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runner_passes.h"
#include "save_support.h"
#include "temp_files.h"
#include "velmo/block.h"
#include "velmo/files.h"
#include "velmo/runner.h"
#include "velmo/shared_string.h"
#include "velmo/storefront.h"

namespace {

namespace fs = std::filesystem;

const std::string kFolder = "saves/default";
const std::string kRecord = kFolder + "/.unfinished-writes";

// A fresh working folder for the runner's log and "saves", removed afterwards;
// "outside" in it stands for another folder of the player's.
struct TempWorkingFolder {
    fs::path previous = fs::current_path();
    test::TempDir dir;
    std::string outside;
    TempWorkingFolder() {
        fs::current_path(dir.path);
        fs::create_directories(kFolder);
        fs::create_directory("outside");
        outside = fs::canonical("outside").string();
    }
    ~TempWorkingFolder() { fs::current_path(previous); }
};

// The runner started as at process start, until the title; then ended.
void startToTheTitle() {
    std::memset(&velmo::sharedBlock(), 0, sizeof(hw::SharedHardwareBlock));
    velmo::storefront::bind(STOREFRONT_STAND_IN);
    velmo::runner::startUp({"file", WENDLE_DIST_DIR "/libwendle.so"});
    EXPECT_TRUE(runnertest::runUntil(
        [] { return runnertest::log().find("Normal title screen.") != std::string::npos; }))
        << runnertest::log();
    velmo::runner::shutDown();
    velmo::storefront::unbind();
}

std::string dropped(const std::string& shown) {
    return "Dropped a line of " + kRecord + " that names no temporary file of the game's: \"" + shown + "\"";
}

using namespace std::string_literals;

// The settings a link to the other folder, and beside what it leads to a
// file of the fresh temporary form holding `beside`.
void settingsLinkedTo(const std::string& outside, const std::string& beside) {
    fs::remove(kFolder + "/options.ini");
    fs::create_symlink(outside + "/options.ini", kFolder + "/options.ini");
    test::writeWholeFile(outside + "/options.ini", savetest::kPlayersOptionsText);
    test::writeWholeFile(outside + "/options.ini.tmp.Ab12Cd", beside);
}

// Lines the writer cannot have made, each naming a file of the player's
// that a sweep which trusted it would remove: none goes, and each line is
// logged as dropped. Beside them, what writes cut short did leave (in the
// folder, and beside the file a link of the folder leads to) is removed.
TEST(RunnerSweep, ARecordLineIsObeyedOnlyWhereItNamesWhatAWriteOfTheGamesLeft) {
    struct Case {
        const char* what;
        std::function<void(const std::string& outside)> make;  // the player's files
        std::function<std::string(const std::string& outside)> line;
        std::string shown;  // as the log shows the line ("{}" stands for the other folder); empty: obeyed
        std::vector<std::string> removed;  // what the line names, gone after the start
    };
    const Case cases[] = {
        {"a way out of the folder",
         [](const std::string& o) { test::writeWholeFile(o + "/o.tmp.abc123", "a player's file"); },
         [](const std::string&) { return "../../outside/o.tmp.abc123"s; }, "../../outside/o.tmp.abc123", {}},
        {"an absolute path elsewhere",
         [](const std::string& o) { test::writeWholeFile(o + "/report.tmp.abc123", "a player's report"); },
         [](const std::string& o) { return o + "/report.tmp.abc123"; }, "{}/report.tmp.abc123", {}},
        {"the fresh form where no file of the folder leads",
         [](const std::string& o) { test::writeWholeFile(o + "/wendle.sav.tmp.abc123", "a player's file"); },
         [](const std::string& o) { return o + "/wendle.sav.tmp.abc123"; }, "{}/wendle.sav.tmp.abc123", {}},
        {"the fixed form through a link in the folder to another folder",
         [](const std::string& o) {
             test::writeWholeFile(o + "/wendle.sav.tmp", "a player's file");
             fs::create_directory_symlink(o, kFolder + "/lnk");
         },
         [](const std::string&) { return "lnk/wendle.sav.tmp"s; }, "lnk/wendle.sav.tmp", {}},
        {"a dot-dot on the way to where a link leads",
         [](const std::string& o) { settingsLinkedTo(o, "a player's file"); },
         [](const std::string& o) { return o + "/../outside/options.ini.tmp.Ab12Cd"; },
         "{}/../outside/options.ini.tmp.Ab12Cd", {}},
        {"a NUL before a name of the story's", [](const std::string&) {},
         [](const std::string&) { return "wendle.sav\0/x.tmp.abc123"s; }, "wendle.sav\\x00/x.tmp.abc123", {}},
        {"a NUL before a name of the settings'", [](const std::string&) {},
         [](const std::string&) { return "options.ini\0/x.tmp.abc123"s; }, "options.ini\\x00/x.tmp.abc123", {}},
        {"a NUL before any name",
         [](const std::string&) { test::writeWholeFile(kFolder + "/thesis.odt", "a player's thesis"); },
         [](const std::string&) { return "thesis.odt\0/x.tmp.abc123"s; }, "thesis.odt\\x00/x.tmp.abc123", {}},
        {"the fixed form of no file of the folder's",
         [](const std::string&) { test::writeWholeFile(kFolder + "/notes.txt.tmp", "a player's notes"); },
         [](const std::string&) { return "notes.txt.tmp"s; }, "notes.txt.tmp", {}},
        // What the writer did leave.
        {"the fixed temporary file of the story",
         [](const std::string&) { test::writeWholeFile(kFolder + "/wendle.sav.tmp", "a save cut short"); },
         [](const std::string&) { return "wendle.sav.tmp"s; }, "", {kFolder + "/wendle.sav.tmp"}},
        {"a fresh temporary file beside where the settings' link leads",
         [](const std::string& o) { settingsLinkedTo(o, "settings cut short"); },
         [](const std::string& o) { return o + "/options.ini.tmp.Ab12Cd"; }, "", {"outside/options.ini.tmp.Ab12Cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkingFolder working;
        test::writeWholeFile(kFolder + "/wendle.sav", savetest::playersImage());
        test::writeWholeFile(kFolder + "/options.ini", savetest::kPlayersOptionsText);
        c.make(working.outside);
        test::writeWholeFile(kRecord, c.line(working.outside) + "\n");
        auto folder = test::folderState(kFolder);
        auto outside = test::folderState("outside");
        folder.erase(".unfinished-writes");
        for (const std::string& gone : c.removed) {
            ASSERT_TRUE(fs::exists(gone)) << gone;
            (gone.starts_with("outside/") ? outside : folder).erase(fs::path(gone).filename().string());
        }

        startToTheTitle();
        EXPECT_EQ(test::folderState(kFolder), folder) << "the record gone, and what its line names if the game's";
        EXPECT_EQ(test::folderState("outside"), outside);
        const std::string log = runnertest::log();
        if (c.shown.empty()) {
            EXPECT_EQ(log.find("Dropped a line"), std::string::npos) << log;
        } else {
            std::string shown = c.shown;
            if (const size_t at = shown.find("{}"); at != std::string::npos) shown.replace(at, 2, working.outside);
            EXPECT_NE(log.find(dropped(shown) + "\n"), std::string::npos) << log;
        }
    }
}

// A save through a link, killed once its new file is whole and before it is
// put in place: what the record is for.
void saveKilledBeforeItsRename(const std::string& path) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        velmo::files::setWriteHook([](const char*) { ::raise(SIGKILL); });
        hw::SharedString bytes = velmo::makeSharedString(savetest::playersImage());
        velmoWriteFile(path.c_str(), &bytes);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
}

// What stands at the record's name and is no record the game can use (a
// folder, a FIFO, a file of 1 GiB) is moved aside whole, not read and not
// removed, and logged; a new record is kept from then on, so what the next
// write cut short leaves beside where a link leads is removed at the start
// after.
TEST(RunnerSweep, ARecordThatIsNoFileIsMovedAsideAndLaterWritesAreRecordedAgain) {
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        std::string why;  // after "cannot open: <record>" or in full ("{}" stands for the record)
    } cases[] = {
        {"a folder",
         [](const std::string& p) {
             fs::create_directory(p);
             test::writeWholeFile(p + "/inside", "a player's file");
         },
         "cannot open: {} (not a regular file)"},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "cannot open: {} (not a regular file)"},
        {"a file of 1 GiB",
         [](const std::string& p) {
             test::writeWholeFile(p, "");
             fs::resize_file(p, uintmax_t{1} << 30);  // sparse: no disk taken
         },
         "too large to read: {} (more than 16777216 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkingFolder working;
        test::writeWholeFile(kFolder + "/wendle.sav", savetest::playersImage());
        test::writeWholeFile(kFolder + "/options.ini", savetest::kPlayersOptionsText);
        const std::string lands = working.outside + "/wendle.sav";
        test::writeWholeFile(lands, savetest::playersImage());
        fs::remove(kFolder + "/wendle.sav");
        fs::create_symlink(lands, kFolder + "/wendle.sav");
        c.make(kRecord);
        auto expected = test::folderState(kFolder);
        expected[".unfinished-writes.bak"] = expected.at(".unfinished-writes");
        expected.erase(".unfinished-writes");
        const auto outside = test::folderState("outside");

        startToTheTitle();
        EXPECT_EQ(test::folderState(kFolder), expected);
        EXPECT_EQ(test::folderState("outside"), outside);
        std::string why = c.why;
        why.replace(why.find("{}"), 2, kRecord);
        EXPECT_NE(runnertest::log().find("Moved " + kRecord + " aside to " + kRecord +
                                         ".bak, as it is no record of unfinished writes: " + why + "\n"),
                  std::string::npos)
            << runnertest::log();

        saveKilledBeforeItsRename(kFolder + "/wendle.sav");
        EXPECT_EQ(test::namesIn("outside").size(), 2u) << "the killed save's temporary file";
        EXPECT_EQ(velmo::files::removeStaleTemporaries(kFolder), 1);
        EXPECT_EQ(test::folderState("outside"), outside);
        EXPECT_EQ(test::folderState(kFolder), expected);
    }
}

}  // namespace
