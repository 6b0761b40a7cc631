// Saves through the runner's own file services: a process killed between
// writing the new image and putting it in place leaves the previous file
// whole and loadable.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "fake_host.h"
#include "save_support.h"
#include "savedata.h"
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

}  // namespace
