// The real game module in the real runner, in a window on a virtual X
// display: in a level, the keyboard's abort key opens the handheld menu on
// its settings; an option changed there and EXIT GAME chosen at once says
// goodbye, and the game restarts from its beginning with the option in both
// option files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game_folder.h"
#include "module_symbol.h"
#include "runner_passes.h"
#include "temp_files.h"
#include "velmo/block.h"
#include "velmo/loader.h"
#include "velmo/runner.h"
#include "velmo/storefront.h"

namespace {

namespace fs = std::filesystem;

const std::string kGame = std::string(WENDLE_DIST_DIR) + "/libwendle.so";
constexpr int kJungle = 37;  // a story level
constexpr size_t kMusicVolumeByte = 128 + 24;  // the options record in the save image

hw::SharedHardwareBlock& block() { return velmo::sharedBlock(); }

std::string logText() {
    for (const auto& e : fs::directory_iterator(fs::current_path())) {
        if (e.path().filename().string().rfind("log-", 0) != 0) continue;
        return test::readWholeFile(e.path().string());
    }
    return {};
}
size_t count(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

using runnertest::runFrames;
using runnertest::runUntil;
using runnertest::tap;

TEST(SettingsInTheRunner, ExitGameSaysGoodbyeAndRestartsWithTheChangeJustMade) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    folder.writeSavedOptions(1, 70);
    std::memset(&block(), 0, sizeof(hw::SharedHardwareBlock));
    velmo::storefront::bind(STOREFRONT_STAND_IN);
    velmo::runner::startUp({"file", kGame});
    runFrames(10);
    const size_t boots = count(logText(), "loading saves/default/gameinput.ini");
    ASSERT_EQ(boots, 1u) << logText();

    auto symbol = [](const char* name) {
        return test::findModuleSymbol(reinterpret_cast<const void*>(velmo::loader::entryPoints().init), name);
    };
    // A new game's record (its handheld has the settings app), then a level.
    auto resetSave = reinterpret_cast<void (*)(bool)>(symbol("_ZN8savedata5resetEb"));
    auto goToLevel = reinterpret_cast<void (*)(int32_t)>(symbol("_Z9goToLeveli"));
    ASSERT_NE(resetSave, nullptr);
    ASSERT_NE(goToLevel, nullptr);
    resetSave(false);
    goToLevel(kJungle);
    runFrames(90);  // the level has faded in

    const void* const* currentScene = static_cast<const void* const*>(symbol("_ZN5drune6scenes5stateE"));
    const void* pda = symbol("_ZN6scenes3pda3PdaE");
    ASSERT_NE(currentScene, nullptr);
    tap(SDLK_ESCAPE);  // player one's abort key: the menu on its settings
    runFrames(60);
    ASSERT_EQ(*currentScene, pda);
    for (int i = 0; i < 7; ++i) tap(SDLK_DOWN);  // MUSIC
    tap(SDLK_LEFT);                              // 65%
    tap(SDLK_DOWN);
    tap(SDLK_DOWN);  // EXIT GAME, well within the quiet second
    tap(SDLK_z);
    EXPECT_TRUE(runUntil([] { return logText().find("Bye!") != std::string::npos; })) << logText();
    EXPECT_TRUE(runUntil([boots] { return count(logText(), "loading saves/default/gameinput.ini") > boots; }))
        << "the game restarted:\n"
        << logText();

    const std::string options = test::readWholeFile("saves/default/options.ini");
    EXPECT_NE(options.find("musicVolume=65\n"), std::string::npos) << options;
    const std::string image = test::readWholeFile("saves/default/wendle.sav");
    ASSERT_GT(image.size(), kMusicVolumeByte);
    EXPECT_EQ(image[kMusicVolumeByte], 65);

    velmo::runner::shutDown();
    velmo::storefront::unbind();
}

}  // namespace
