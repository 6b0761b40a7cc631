// The real game module in the real runner, in a window on a virtual X
// display: from a level, the switch to the world map shows the map on the
// level's planet; the keyboard's Left moves the cursor to the neighbour and
// the confirm key travels there, landing in that location's level.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "game_folder.h"
#include "module_symbol.h"
#include "runner_passes.h"
#include "velmo/block.h"
#include "velmo/loader.h"
#include "velmo/runner.h"
#include "velmo/storefront.h"

namespace {

const std::string kGame = std::string(WENDLE_DIST_DIR) + "/libwendle.so";
constexpr int kJungle = 37;   // location 4's level
constexpr int kOutpost = 34;  // location 1's level, left of the jungle
constexpr size_t kKnownLocations = 44, kUnlockedLocations = 48;  // in the save record

hw::SharedHardwareBlock& block() { return velmo::sharedBlock(); }

using runnertest::runFrames;
using runnertest::runUntil;
using runnertest::tap;

TEST(NavigatorInTheRunner, FromALevelTheMapShowsAndATravelLandsInTheChosenLevel) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    std::memset(&block(), 0, sizeof(hw::SharedHardwareBlock));
    velmo::storefront::bind(STOREFRONT_STAND_IN);
    velmo::runner::startUp({"file", kGame});
    runFrames(10);

    auto symbol = [](const char* name) {
        return test::findModuleSymbol(reinterpret_cast<const void*>(velmo::loader::entryPoints().init), name);
    };
    auto resetSave = reinterpret_cast<void (*)(bool)>(symbol("_ZN8savedata5resetEb"));
    auto goToLevel = reinterpret_cast<void (*)(int32_t)>(symbol("_Z9goToLeveli"));
    auto goToNavigator = reinterpret_cast<void (*)()>(symbol("_Z13goToNavigatorv"));
    auto* save = static_cast<uint8_t*>(symbol("_ZN8savedata5stateE"));  // the working record comes first
    const void* const* currentScene = static_cast<const void* const*>(symbol("_ZN5drune6scenes5stateE"));
    const void* navigator = symbol("_ZN6scenes9navigator9NavigatorE");
    const auto* levels = static_cast<const void* const*>(symbol("_ZN6output6scenes15scenesByLevelIdE"));
    ASSERT_TRUE(resetSave && goToLevel && goToNavigator && save && currentScene && navigator && levels);

    resetSave(false);
    goToLevel(kJungle);
    runFrames(90);
    ASSERT_EQ(*currentScene, levels[kJungle]);
    // The jungle and the outpost beside it known and reachable.
    for (size_t at : {kKnownLocations, kUnlockedLocations}) {
        uint32_t bits;
        std::memcpy(&bits, save + at, 4);
        bits |= 1u << 1 | 1u << 4;
        std::memcpy(save + at, &bits, 4);
    }

    goToNavigator();
    runFrames(60);
    ASSERT_EQ(*currentScene, navigator);
    tap(SDLK_LEFT);
    runFrames(10);
    tap(SDLK_z);  // player one's confirm key
    EXPECT_TRUE(runUntil([&] { return *currentScene == levels[kOutpost]; }, 900));
    runFrames(30);
    EXPECT_EQ(*currentScene, levels[kOutpost]);

    velmo::runner::shutDown();
    velmo::storefront::unbind();
}

}  // namespace
