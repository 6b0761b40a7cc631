// The game module loader against probe modules.
#include "velmo/loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "velmo/fatal.h"

namespace {

// Reduces a load attempt to one string so tests can compare it directly. A load that succeeds
// gives "(loaded)" and leaves the module loaded; exceptions other than velmo::Fatal pass through.
std::string fatalText(const std::string& path) {
    try {
        velmo::loader::loadKorriGame(path);
    } catch (const velmo::Fatal& e) {
        return e.what();
    }
    return "(loaded)";
}

TEST(Loader, MissingFileGivesTheSystemText) {
    const std::string path = "/nonexistent/folder/module.so";
    // The test makes the same failing call itself to learn this system's wording. dlerror has to
    // follow at once, because a later dl call could replace the message.
    dlopen(path.c_str(), RTLD_NOW);
    const std::string systemText = dlerror();
    EXPECT_EQ(fatalText(path), "Failed to load " + path + ": " + systemText);
    EXPECT_FALSE(velmo::loader::isLoaded());
}

TEST(Loader, MissingEntryPointIsNamedAndNothingStaysLoaded) {
    EXPECT_EQ(fatalText(PROBE_NO_LCD_SIZE), "could not find symbol: korriAppGetLcdSize");
    EXPECT_FALSE(velmo::loader::isLoaded());
    // RTLD_NOLOAD never loads anything: it returns a handle only if the module is already
    // resident, so null means no reference was left behind.
    EXPECT_EQ(dlopen(PROBE_NO_LCD_SIZE, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(Loader, UnloadReallyUnloadsTheModule) {
    velmo::loader::loadKorriGame(PROBE_GAME);
    const auto& e = velmo::loader::entryPoints();
    EXPECT_NE(e.init, nullptr);
    EXPECT_NE(e.update, nullptr);
    EXPECT_NE(e.handleIrq, nullptr);
    ASSERT_NE(e.getLcdSize, nullptr);
    EXPECT_EQ(e.getLcdSize().width, 320);
    EXPECT_EQ(e.getLcdSize().height, 180);

    // The refused second load must not keep an extra reference, or the single unload below would
    // leave the module resident.
    EXPECT_THROW(velmo::loader::loadKorriGame(PROBE_GAME), velmo::Fatal) << "loading twice is a failed check";

    velmo::loader::unloadKorriGame();
    EXPECT_FALSE(velmo::loader::isLoaded());
    EXPECT_EQ(velmo::loader::entryPoints().init, nullptr);
    EXPECT_EQ(dlopen(PROBE_GAME, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module is gone from the process";

    // A fresh load after the unload shows the loader can be reused; the last unload leaves it
    // empty for later tests.
    velmo::loader::loadKorriGame(PROBE_GAME);
    EXPECT_TRUE(velmo::loader::isLoaded());
    velmo::loader::unloadKorriGame();
}

}  // namespace

namespace {

// The shipped game module must not pin itself in memory either (unique
// symbols, thread-local destructors, exit procedures), or a soft reset would
// keep its old state.
TEST(Loader, GameModuleReallyUnloads) {
    const std::string path = std::string(WENDLE_DIST_DIR) + "/libwendle.so";
    velmo::loader::loadKorriGame(path);
    velmo::loader::unloadKorriGame();
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
