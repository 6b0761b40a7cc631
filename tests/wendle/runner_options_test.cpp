// The options through the real runner and the real game module, in a window
// on a virtual display: the pixel scale sizes the window, the volumes reach
// the mixer's groups through the curve, and the runner's fullscreen key comes
// back into the options and both files.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <set>
#include <string>

#include "save_support.h"
#include "temp_files.h"
#include "velmo/app.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/block.h"
#include "velmo/runner.h"
#include "velmo/storefront.h"

namespace {

namespace fs = std::filesystem;

// A save image whose options record is valid with the given pixel scale.
std::string imageWithPixelScale(int scale) {
    std::string image(17968, '\0');
    auto* o = reinterpret_cast<uint8_t*>(image.data()) + 128;
    std::memcpy(o + 4, "WdStore1", 8);
    o[14] = 1;
    savetest::put32(o + 16, static_cast<uint32_t>(scale));
    savetest::put32(o + 20, 1);
    savetest::put32(o + 24, 70);
    savetest::put32(o + 28, 70);
    o[34] = 1;
    savetest::put32(o, savetest::referenceCrc(o + 4, 544));
    return image;
}

// A fresh working folder for the runner's "saves", removed afterwards.
struct TempWorkingFolder {
    fs::path previous = fs::current_path();
    test::TempDir dir;
    TempWorkingFolder() { fs::current_path(dir.path); }
    ~TempWorkingFolder() { fs::current_path(previous); }
};

void runPasses(int n) {
    for (int i = 0; i < n; ++i) {
        velmo::runner::runPass();
        SDL_Delay(17);
    }
}

void pushKey(Uint32 type, SDL_Keycode key, SDL_Scancode code) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = code;
    SDL_PushEvent(&event);
}

TEST(RunnerOptions, OptionsReachWindowAndMixerAndTheFullscreenKeyIsSaved) {
    TempWorkingFolder folder;
    fs::create_directories("saves/default");
    test::writeWholeFile("saves/default/wendle.sav", imageWithPixelScale(2));
    test::writeWholeFile("saves/default/options.ini", "pixelScale=4\nlanguage=en\nmusicVolume=50\nsoundVolume=90\n");

    velmo::storefront::bind(STOREFRONT_STAND_IN);
    velmo::RunOptions options;
    options.gamePath = WENDLE_DIST_DIR "/libwendle.so";
    velmo::runner::startUp(options);
    velmo::App& app = velmo::theApp();

    int w = 0, h = 0;
    SDL_GetWindowSize(app.window, &w, &h);
    EXPECT_EQ(w, 320 * 4);
    EXPECT_EQ(h, 180 * 4);
    EXPECT_EQ(velmo::sharedBlock().videoSettings.pixelScale, 4);
    EXPECT_FLOAT_EQ(velmo::audio::theMixer().groupVolumes[0].load(), 0.25f);
    EXPECT_FLOAT_EQ(velmo::audio::theMixer().groupVolumes[1].load(), 0.81f);
    runPasses(5);
    EXPECT_EQ(velmo::sharedBlock().videoSettings.fullscreen, 0);

    pushKey(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11);
    runPasses(3);
    pushKey(SDL_KEYUP, SDLK_F11, SDL_SCANCODE_F11);
    runPasses(3);

    EXPECT_EQ(velmo::sharedBlock().videoSettings.fullscreen, 1);
    EXPECT_TRUE(SDL_GetWindowFlags(app.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    const std::string image = test::readWholeFile("saves/default/wendle.sav");
    ASSERT_EQ(image.size(), 17968u);
    EXPECT_EQ(image[128 + 15], 1);
    EXPECT_EQ(image[128 + 16], 4) << "the text file's scale went into the image";
    const std::string ini = test::readWholeFile("saves/default/options.ini");
    EXPECT_NE(ini.find("fullscreen=true\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("pixelScale=4\n"), std::string::npos) << ini;

    velmo::runner::shutDown();
    velmo::storefront::unbind();
}

// The player's "options.ini" without an image (deleted to start the story
// again, or not brought yet by a sync): the fullscreen key writes the text
// alone, and no image is made until the game saves.
TEST(RunnerOptions, WithoutAnImageTheFullscreenKeyWritesTheTextAlone) {
    TempWorkingFolder folder;
    fs::create_directories("saves/default");
    test::writeWholeFile("saves/default/options.ini", savetest::kPlayersOptionsText);

    velmo::storefront::bind(STOREFRONT_STAND_IN);
    velmo::RunOptions options;
    options.gamePath = WENDLE_DIST_DIR "/libwendle.so";
    velmo::runner::startUp(options);
    runPasses(5);
    pushKey(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11);
    runPasses(3);
    pushKey(SDL_KEYUP, SDLK_F11, SDL_SCANCODE_F11);
    runPasses(3);
    EXPECT_EQ(velmo::sharedBlock().videoSettings.fullscreen, 1);
    velmo::runner::shutDown();
    velmo::storefront::unbind();

    EXPECT_EQ(test::namesIn("saves/default"), std::set<std::string>{"options.ini"});
    const std::string ini = test::readWholeFile("saves/default/options.ini");
    EXPECT_NE(ini.find("fullscreen=true\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("musicVolume=30\n"), std::string::npos) << ini;
}

}  // namespace
