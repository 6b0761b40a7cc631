// The real game module in the real runner, in a window on a virtual X
// display: the first start, the storefront's language and the soft reset by
// the key combination.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "module_symbol.h"
#include "runner_passes.h"
#include "velmo/block.h"
#include "velmo/loader.h"
#include "velmo/runner.h"
#include "velmo/storefront.h"

namespace fs = std::filesystem;

namespace {

using runnertest::key;
using runnertest::runFrames;
using runnertest::runUntil;

// A key held for three frames, then let go for three.
void tap(SDL_Keycode code) { runnertest::tap(code, 3); }

const std::string kGame = std::string(WENDLE_DIST_DIR) + "/libwendle.so";

class GameInRunner : public testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("wendle-boot-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::current_path(folder_);  // log file and save folder land here
    }
    void TearDown() override {
        if (started_) velmo::runner::shutDown();
        velmo::storefront::unbind();
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    void start(const char* storefront, const char* language = nullptr) {
        std::memset(&block(), 0, sizeof(hw::SharedHardwareBlock));  // as at process start
        velmo::storefront::bind(storefront);
        if (language) {  // the test double's own control, in the instance the bridge loaded
            void* handle = dlopen(storefront, RTLD_NOW | RTLD_NOLOAD);
            ASSERT_NE(handle, nullptr);
            auto setLanguage = reinterpret_cast<void (*)(const char*)>(dlsym(handle, "doubleSetLanguage"));
            ASSERT_NE(setLanguage, nullptr);
            setLanguage(language);
            dlclose(handle);
        }
        velmo::runner::startUp({"file", kGame});
        started_ = true;
    }
    static hw::SharedHardwareBlock& block() { return velmo::sharedBlock(); }
    // The log so far (one file in the working folder, written line by line).
    std::string log() const { return runnertest::log(); }
    static size_t count(const std::string& text, const std::string& line) {
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }
    // The bytes of a file the game wrote somewhere in the save folders.
    std::string savedFile(const char* name) const {
        for (const auto& e : fs::recursive_directory_iterator(folder_)) {
            if (e.path().filename() != name) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        }
        return {};
    }
    // A variable or procedure of the loaded module that it does not export.
    template <typename T>
    static void bind(T& to, const char* name) {
        to = reinterpret_cast<T>(
            test::findModuleSymbol(reinterpret_cast<const void*>(velmo::loader::entryPoints().init), name));
        ASSERT_NE(to, nullptr) << name;
    }

    fs::path folder_;
    bool started_ = false;

private:
    fs::path previous_;
};

// A first start: the language select (its rows on background 0 over the
// pattern on background 3), a language chosen with Return, then the title;
// NEW GAME there takes off and reaches the new game's first scene.
TEST_F(GameInRunner, FirstStartChoosesALanguageThenANewGameBegins) {
    start(STOREFRONT_STAND_IN);
    EXPECT_EQ(block().reg16(hw::reg::WAITCNT), 0x4014);
    EXPECT_NE(log().find("Unknown language ''\n"), std::string::npos) << log();
    runFrames(30);
    EXPECT_EQ(log().find("Normal title screen."), std::string::npos);
    EXPECT_EQ(block().reg16(hw::reg::DISPCNT) & 0x0900, 0x0900);
    tap(SDLK_DOWN);
    tap(SDLK_RETURN);  // FRANÇAIS
    EXPECT_TRUE(runUntil([this] { return log().find("Normal title screen.") != std::string::npos; })) << log();
    EXPECT_EQ(savedFile("options.ini").substr(0, 12), "language=fr\n");

    const void* const* currentScene = nullptr;
    const void* firstScene = nullptr;
    bind(currentScene, "_ZN5drune6scenes5stateE");
    bind(firstScene, "_ZN6scenes22cutscene_ie_noproblems23Cutscene_IE_No_ProblemsE");
    runFrames(80);  // the fade-in
    tap(SDLK_RETURN);
    runFrames(90);  // the view rises, the menu fades in
    tap(SDLK_z);  // NEW GAME
    EXPECT_TRUE(runUntil([&] { return *currentScene == firstScene; }, 3000)) << log();
    EXPECT_NE(log().find("Slot 0"), std::string::npos);
}

// QUIT on the title's menu ends the runner's loop.
TEST_F(GameInRunner, QuitEndsTheProgram) {
    start(STOREFRONT_DOUBLE, "english");
    runFrames(80);
    tap(SDLK_RETURN);
    runFrames(90);
    tap(SDLK_DOWN);  // OPTIONS
    tap(SDLK_DOWN);  // QUIT (ERASE is off for an empty file)
    tap(SDLK_z);
    EXPECT_TRUE(runUntil([] { return !velmo::runner::running(); }, 600));
}

TEST_F(GameInRunner, StorefrontLanguageGoesStraightToTheTitle) {
    start(STOREFRONT_DOUBLE, "german");
    EXPECT_EQ(log().find("Unknown language"), std::string::npos) << log();
    EXPECT_TRUE(runUntil([this] { return log().find("Normal title screen.") != std::string::npos; })) << log();
    // The language was mapped and the options saved in "options.ini" alone:
    // the image comes with the first save of the game.
    EXPECT_EQ(savedFile("wendle.sav"), "");
    EXPECT_EQ(savedFile("options.ini").substr(0, 12), "language=de\n");
}

// The game is on the title, where the keys of the combination choose
// nothing: each boot shows it once, and nothing the first boot did with the
// keys (say, choose a language) changes what the second one shows, however
// many frames a busy machine runs between the presses.
TEST_F(GameInRunner, SoftResetByTheKeyCombinationReloadsAndBootsAgain) {
    start(STOREFRONT_DOUBLE, "english");
    const auto boots = [this] { return count(log(), "Normal title screen."); };
    ASSERT_TRUE(runUntil([&] { return boots() == 1; })) << log();
    key(SDLK_z, true);  // A first: the combination comes from another key set
    runFrames(2);
    for (SDL_Keycode k : {SDLK_x, SDLK_BACKSPACE, SDLK_RETURN}) key(k, true);
    EXPECT_TRUE(runUntil([&] { return boots() == 2; })) << log();
    EXPECT_EQ(block().reg16(hw::reg::WAITCNT), 0x4014);
    // Still holding all four after the reload does not reset again.
    runFrames(5);
    EXPECT_EQ(boots(), 2u);
    for (SDL_Keycode k : {SDLK_z, SDLK_x, SDLK_BACKSPACE, SDLK_RETURN}) key(k, false);
    runFrames(1);
}

// A machine without a working sound device or accelerated renderer still
// plays: the runner logs why, once, and goes on silent or drawing in software.
// Each case forces the failure whatever the machine has (a device name that
// does not exist, a sound server socket that is not there).
TEST_F(GameInRunner, WithoutSoundDeviceOrAcceleratedRendererTheGameStillPlays) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> env;
        const char* line;
    } cases[] = {
        {"ALSA without a device",
         {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "wendle-no-such-device"}},
         "Failed to open audio: ALSA: Couldn't open audio device: "},
        {"PulseAudio without a server",
         {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", "unix:/nonexistent/wendle-pulse"}},
         "Audio failed to start: "},
        {"SDL's dummy video driver", {{"SDL_VIDEODRIVER", "dummy"}}, "No accelerated renderer ("},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path here = folder_ / std::to_string(++run);  // a log of its own
        fs::create_directories(here);
        fs::current_path(here);
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        for (const auto& [name, value] : c.env) {
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, value, 1);
        }
        start(STOREFRONT_DOUBLE, "english");
        EXPECT_TRUE(runUntil([this] { return log().find("Normal title screen.") != std::string::npos; })) << log();
        const uint64_t frame = block().inputFrame;
        tap(SDLK_RETURN);  // the view rises to the menu
        runFrames(60);
        EXPECT_GE(block().inputFrame, frame + 60);
        EXPECT_EQ(count(log(), c.line), 1u) << log();
        velmo::runner::shutDown();
        velmo::storefront::unbind();
        started_ = false;
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
}

}  // namespace
