// A save the save folder refuses, as the player meets it: on a small level
// the player walks onto a checkpoint while the folder is read only (the
// refusal made at the runner's lowest file layer, with the errno the system
// gives: the superuser, who runs these tests on some machines, writes past
// permissions). The saving toast comes, then the toast that the game could
// not save, in the player's language, and the log says why. Once the folder
// takes writes again, the next checkpoint saves, and says nothing more.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_folder.h"
#include "read_only_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"
#include "velmo/files.h"

namespace {

// Right held from frame 30: onto the first checkpoint (about frame 95), on
// to the second (about frame 360).
const std::vector<harness::KeyStep> kWalk = {{0, 0}, {30, hw::keyRight}};
constexpr int kWritableFrom = 300;  // between the two
constexpr int kFrames = 520;

// SAVE_REFUSED_DUMP=<folder> keeps every frame, as <language>_f<frame>.png.
const struct {
    int language;
    const char* code;
    std::vector<storyboard::Shot> shots;
} kRuns[] = {
    {0, "en",
     {{110, "save_refused_en_saving"}, {200, "save_refused_en_could_not_save"}, {kFrames - 1, "save_refused_en_next_save"}}},
    {3, "ja", {{200, "save_refused_ja_could_not_save"}}},
    {6, "ar", {{200, "save_refused_ar_could_not_save"}}},
};

TEST(SaveRefusedStoryboard, ACheckpointOnAReadOnlyFolderSaysItCouldNotSave) {
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.code);
        test::GameFolder folder(WENDLE_DIST_DIR);
        folder.writeSavedOptions(1, 100, run.language);
        storyboard::Log log;
        velmo::files::setFailureHook(test::ReadOnlyFolder::refuse);
        size_t compared = 0;
        {
            harness::Session session(PROBE_MODULE);
            const std::string dumpPrefix = std::string(run.code) + "_f";
            session.run(kFrames, kWalk, [&](int frame) {
                compared += static_cast<size_t>(
                    storyboard::takeShots(session.picture(), frame, run.shots, "SAVE_REFUSED_DUMP", dumpPrefix.c_str()));
                if (frame == kWritableFrom) {
                    EXPECT_TRUE(folder.readSaveFile(0).empty()) << "the first checkpoint's save was refused";
                    velmo::files::setFailureHook(nullptr);
                }
            });
        }
        velmo::files::setFailureHook(nullptr);
        EXPECT_EQ(compared, run.shots.size()) << "every shot was taken";
        const std::string sav = "saves/default/wendle.sav";
        const std::string refused = "Failed to write " + sav + ": IOError: cannot open: " + sav + " (Read-only file system)";
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [&](const storyboard::Log::Line& l) { return l.text == refused; }),
                  1);
        EXPECT_EQ(folder.readSaveFile(0).size(), 1728u) << "the second checkpoint's save";
    }
}

}  // namespace
