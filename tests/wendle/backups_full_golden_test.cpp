// A save over an odd image while every one of its 100 backup names is taken,
// as the player meets it: on a small level the player walks onto a
// checkpoint, and the save image in the folder is one the game cannot take as
// it is (a few bytes too long: an old copy a sync brought back, say). The save
// goes on and writes over it without a copy; the "Saving..." toast is
// followed by one that says there are too many backups, in the player's
// language, and the log names the file. No backup name is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"
#include "game_folder.h"
#include "temp_files.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

// Right held from frame 30: onto the first checkpoint (about frame 95).
const std::vector<harness::KeyStep> kWalk = {{0, 0}, {30, hw::keyRight}};
constexpr int kFrames = 220;

// BACKUPS_FULL_DUMP=<folder> keeps every frame, as <language>_f<frame>.png.
const struct {
    int language;
    const char* code;
    std::vector<storyboard::Shot> shots;
} kRuns[] = {
    {0, "en", {{200, "backups_full_en"}}},
    {3, "ja", {{200, "backups_full_ja"}}},
    {6, "ar", {{200, "backups_full_ar"}}},
};

TEST(BackupsFullStoryboard, ACheckpointOverAnOddImageWithEveryBackupNameTakenSaysSo) {
    const std::string sav = "saves/default/wendle.sav";
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.code);
        test::GameFolder folder(WENDLE_DIST_DIR);
        folder.writeSavedOptions(1, 100, run.language);
        test::writeWholeFile(sav, test::readWholeFile(sav) + "extra");
        for (int n = 0; n < hw::kBackupNames; ++n)
            test::writeWholeFile(hw::backupPath(sav, n), "an older backup " + std::to_string(n));
        const auto before = test::folderState("saves/default");
        storyboard::Log log;
        size_t compared = 0;
        {
            harness::Session session(PROBE_MODULE);
            const std::string dumpPrefix = std::string(run.code) + "_f";
            session.run(kFrames, kWalk, [&](int frame) {
                compared += static_cast<size_t>(
                    storyboard::takeShots(session.picture(), frame, run.shots, "BACKUPS_FULL_DUMP", dumpPrefix.c_str()));
            });
        }
        EXPECT_EQ(compared, run.shots.size()) << "every shot was taken";
        const std::string writtenOver =
            "No backup name of " + sav + " is free (all 100 are taken): it is written over without a copy.";
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [&](const storyboard::Log::Line& l) { return l.text == writtenOver; }),
                  1);
        EXPECT_EQ(folder.readSaveFile(0).size(), 1728u) << "the checkpoint's save";
        auto after = test::folderState("saves/default");
        EXPECT_NE(after["wendle.sav"], before.at("wendle.sav"));
        after.erase("wendle.sav");
        auto others = before;
        others.erase("wendle.sav");
        EXPECT_EQ(after, others) << "no backup name is touched";
    }
}

}  // namespace
