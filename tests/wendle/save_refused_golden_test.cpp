// A save the save folder refuses, as the player meets it: on a small level
// the player walks onto a checkpoint while the folder is read only (the
// refusal made at the runner's lowest file layer, with the errno the system
// gives: the superuser, who runs these tests on some machines, writes past
// permissions). The saving toast comes, then the toast that the game could
// not save, in the player's language, and the log says why. Once the folder
// takes writes again, the next checkpoint saves, and says nothing more.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "velmo/files.h"

namespace {

std::vector<std::string> gLogged;
void captureLog(void*, int, SDL_LogPriority, const char* message) { gLogged.emplace_back(message); }

int readOnlyFolder(velmo::files::WriteStep step, const char*) {
    return step == velmo::files::WriteStep::create ? EROFS : 0;
}

// Right held from frame 30: onto the first checkpoint (about frame 95), on
// to the second (about frame 360).
const std::vector<harness::KeyStep> kWalk = {{0, 0}, {30, hw::keyRight}};
constexpr int kWritableFrom = 300;  // between the two
constexpr int kFrames = 520;

struct Shot {
    int frame;
    const char* name;  // after "save_refused_<language>_"
};

const struct {
    int language;
    const char* code;
    std::vector<Shot> shots;
} kRuns[] = {
    {0, "en", {{110, "saving"}, {200, "could_not_save"}, {kFrames - 1, "next_save"}}},
    {3, "ja", {{200, "could_not_save"}}},
    {6, "ar", {{200, "could_not_save"}}},
};

TEST(SaveRefusedStoryboard, ACheckpointOnAReadOnlyFolderSaysItCouldNotSave) {
    const char* dump = std::getenv("SAVE_REFUSED_DUMP");
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.code);
        test::GameFolder folder(WENDLE_DIST_DIR);
        folder.writeSavedOptions(1, 100, run.language);
        gLogged.clear();
        SDL_LogSetOutputFunction(captureLog, nullptr);
        velmo::files::setFailureHook(readOnlyFolder);
        {
            harness::Session session(PROBE_MODULE);
            session.run(kFrames, kWalk, [&](int frame) {
                if (dump)
                    harness::writePng(std::string(dump) + "/" + run.code + "_f" + std::to_string(frame) + ".png",
                                      session.picture());
                for (const Shot& s : run.shots)
                    if (s.frame == frame) {
                        const std::string name = std::string("save_refused_") + run.code + "_" + s.name;
                        const auto r = harness::compareWithGolden(
                            session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png", GOLDEN_FAILURE_DIR, name);
                        EXPECT_TRUE(r.ok) << r.message;
                    }
                if (frame == kWritableFrom) {
                    EXPECT_EQ(folder.readSaveFile(0), "") << "the first checkpoint's save was refused";
                    velmo::files::setFailureHook(nullptr);
                }
            });
        }
        velmo::files::setFailureHook(nullptr);
        SDL_LogSetOutputFunction(nullptr, nullptr);
        const std::string sav = "saves/default/wendle.sav";
        EXPECT_EQ(std::count(gLogged.begin(), gLogged.end(),
                             "Failed to write " + sav + ": IOError: cannot open: " + sav + " (Read-only file system)"),
                  1);
        EXPECT_EQ(folder.readSaveFile(0).size(), 1728u) << "the second checkpoint's save";
    }
}

}  // namespace
