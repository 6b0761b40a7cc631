// The page at start that tells what became of a save file the game could not
// use as it found it, through the real runner and game, each case as a
// player's folder has it: the name on the page is where the file's bytes
// are on disk afterwards, and where nothing could be kept the page says the
// file is left as it is, and it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "module_symbol.h"
#include "runner_passes.h"
#include "save_support.h"
#include "scenes/storykeptaside.h"
#include "temp_files.h"
#include "velmo/block.h"
#include "velmo/files.h"
#include "velmo/loader.h"
#include "velmo/runner.h"
#include "velmo/storefront.h"

namespace {

namespace fs = std::filesystem;
using Fate = filebackup::Kept::Fate;
using velmo::files::FileStep;

const std::string kFolder = "saves/default";
const std::string kSav = kFolder + "/wendle.sav";

// A fresh working folder for the runner's log and "saves", removed afterwards.
struct TempWorkingFolder {
    fs::path previous = fs::current_path();
    test::TempDir dir;
    TempWorkingFolder() { fs::current_path(dir.path); }
    ~TempWorkingFolder() { fs::current_path(previous); }
};

// Every write of the run refused where it creates its file, as a folder that
// takes no writes refuses it.
int readOnlyFolder(FileStep step, const char*) { return step == FileStep::create ? EROFS : 0; }

// A file the game cannot read: larger than a save image may be.
const std::string kLarge(70000, 'L');
// An image a byte too long: read, and to be kept as found.
std::string oddImage() { return savetest::playersImage() + "z"; }

struct Case {
    const char* what;
    std::function<void(const std::string& outside)> make;  // the folder as the player has it
    std::string found;  // the bytes the game found at wendle.sav
    bool readOnly;
    Fate fate;
    const char* keptAs;  // the name the page gives (keptAs), in the save folder
};

TEST(RunnerKeptAside, ThePageSaysWhereTheFileIsOnDisk) {
    const Case cases[] = {
        {"a link to an unreadable 70,000-byte file outside the folder",
         [](const std::string& outside) {
             test::writeWholeFile(outside, kLarge);
             fs::create_symlink(outside, kSav);
         },
         kLarge, false, Fate::keptAs, "wendle.sav.bak"},
        {"every backup name taken, an odd image",
         [](const std::string&) {
             test::writeWholeFile(kSav, oddImage());
             for (int n = 0; n < hw::kBackupNames; ++n)
                 test::writeWholeFile(hw::backupPath(kSav, n), "backup " + std::to_string(n));
         },
         oddImage(), false, Fate::tooManyBackups, nullptr},
        {"every backup name taken, an unreadable image",
         [](const std::string&) {
             test::writeWholeFile(kSav, kLarge);
             for (int n = 0; n < hw::kBackupNames; ++n)
                 test::writeWholeFile(hw::backupPath(kSav, n), "backup " + std::to_string(n));
         },
         kLarge, false, Fate::tooManyBackups, nullptr},
        {"a dangling link at wendle.sav.bak, an odd image",
         [](const std::string&) {
             test::writeWholeFile(kSav, oddImage());
             fs::create_symlink("gone", kSav + ".bak");
         },
         oddImage(), false, Fate::keptAs, "wendle.sav.bak.1"},
        {"a dangling link at wendle.sav.bak, an unreadable image",
         [](const std::string&) {
             test::writeWholeFile(kSav, kLarge);
             fs::create_symlink("gone", kSav + ".bak");
         },
         kLarge, false, Fate::keptAs, "wendle.sav.bak.1"},
        {"a folder that takes no writes, an odd image", [](const std::string&) { test::writeWholeFile(kSav, oddImage()); },
         oddImage(), true, Fate::noWrites, nullptr},
        {"a folder that takes no writes, an unreadable image",
         [](const std::string&) { test::writeWholeFile(kSav, kLarge); }, kLarge, true, Fate::noWrites, nullptr},
        // The unreadable image linked to its backup name, the new one not yet
        // in its place.
        {"killed between the link aside and the rename",
         [](const std::string&) {
             test::writeWholeFile(kSav, kLarge);
             fs::create_hard_link(kSav, kSav + ".bak");
         },
         kLarge, false, Fate::keptAs, "wendle.sav.bak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkingFolder working;
        test::TempDir elsewhere;
        const std::string outside = elsewhere.path + "/a synced save";
        fs::create_directories(kFolder);
        test::writeWholeFile(kFolder + "/options.ini", savetest::kPlayersOptionsText);
        c.make(outside);
        const auto before = test::folderState(kFolder);
        if (c.readOnly) velmo::files::setFailureHook(readOnlyFolder);

        std::memset(&velmo::sharedBlock(), 0, sizeof(hw::SharedHardwareBlock));  // as at process start
        velmo::storefront::bind(STOREFRONT_STAND_IN);
        velmo::runner::startUp({"file", WENDLE_DIST_DIR "/libwendle.so"});
        const auto told = [] { return runnertest::log().find("(the player is told).\n") != std::string::npos; };
        ASSERT_TRUE(runnertest::runUntil(told)) << runnertest::log();
        const auto* page = static_cast<const scenes::storykeptaside::State*>(test::findModuleSymbol(
            reinterpret_cast<const void*>(velmo::loader::entryPoints().init), "_ZN6scenes14storykeptaside5stateE"));
        ASSERT_NE(page, nullptr);
        const filebackup::Kept kept = page->kept;
        EXPECT_EQ(page->file, kSav);
        EXPECT_EQ(static_cast<int>(kept.fate), static_cast<int>(c.fate)) << kept.name;
        velmo::runner::shutDown();
        velmo::storefront::unbind();
        velmo::files::setFailureHook(nullptr);

        if (c.fate == Fate::keptAs) {
            EXPECT_EQ(kept.name, kFolder + "/" + c.keptAs);
            EXPECT_EQ(test::readWholeFile(kept.name), c.found) << "the file as found, under the page's name";
            if (c.found == kLarge) {
                EXPECT_NE(test::readWholeFile(kSav), c.found) << "the image the game starts from in its place";
            } else {
                EXPECT_EQ(test::readWholeFile(kSav), c.found) << "a copy: the file stays until the game saves";
            }
            const std::string name(hw::fileName(kept.name));
            auto after = test::folderState(kFolder);
            auto others = before;
            for (const std::string& changed : {name, std::string("wendle.sav")}) {
                after.erase(changed);
                others.erase(changed);
            }
            EXPECT_EQ(after, others) << "nothing else in the folder changes";
        } else {
            EXPECT_EQ(kept.name, "");
            EXPECT_EQ(test::folderState(kFolder), before) << "the file is left as it is, and nothing is kept";
        }
        if (fs::exists(outside)) {
            EXPECT_EQ(test::readWholeFile(outside), kLarge) << "nothing outside the folder changes";
        }
    }
}

}  // namespace
