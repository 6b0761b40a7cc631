// The real game module in the real runner, in a window on a virtual X
// display: the carnival reached from the title's CREDITS, its credits
// finished, fades to black and the game restarts from its beginning.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "game_folder.h"
#include "module_symbol.h"
#include "runner_passes.h"
#include "systems/credits.h"
#include "temp_files.h"
#include "velmo/block.h"
#include "velmo/loader.h"
#include "velmo/runner.h"
#include "velmo/storefront.h"

namespace {

namespace fs = std::filesystem;

const std::string kGame = std::string(WENDLE_DIST_DIR) + "/libwendle.so";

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

TEST(CarnivalInTheRunner, AfterTheCreditsItFadesAndTheGameStartsAgain) {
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
    auto toCredits = reinterpret_cast<void (*)()>(symbol("_Z22goToCreditsViaMainMenuv"));
    auto* credits = static_cast<systems::credits::State*>(symbol("_ZN7systems7credits5stateE"));
    ASSERT_NE(toCredits, nullptr);
    ASSERT_NE(credits, nullptr);
    toCredits();
    ASSERT_TRUE(runUntil([credits] { return credits->creditsSys != nullptr; }));
    runFrames(30);
    EXPECT_EQ(count(logText(), "loading saves/default/gameinput.ini"), boots) << "still the carnival";
    // The credit lines are done: the carnival takes it from here.
    credits->creditsSys->finished = 1;
    EXPECT_TRUE(runUntil([boots] { return count(logText(), "loading saves/default/gameinput.ini") > boots; }, 3000))
        << "the game restarted:\n"
        << logText();

    velmo::runner::shutDown();
    velmo::storefront::unbind();
}

}  // namespace
