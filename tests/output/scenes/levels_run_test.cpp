// The real game module in the runner's loader, frame emulation and mixer:
// every level scene opens on its level data and runs a second with nothing
// in the log that reports a failure, and entering a level plays its song.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game_folder.h"
#include "module_symbol.h"
#include "tests/harness/harness.h"
#include "velmo/audio/mixer.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/loader.h"

namespace {

namespace mix = velmo::audio;

constexpr int kLevels = 67;
constexpr int kFishing = 19;  // hands over to the fishing game at once
constexpr int kCouncil = 10;  // the first arrival of a run hands over to the view over the cliff
constexpr int kFramesPerLevel = 60;
constexpr int kFadeSteps = 52;  // a fade at speed 5 from full level

std::mutex logLock;
std::vector<std::string> logLines;

void SDLCALL captureLog(void*, int, SDL_LogPriority, const char* message) {
    std::lock_guard guard(logLock);
    logLines.emplace_back(message);
}

// A music file the build did not make: the test build makes a few fixtures,
// the play build all of them (the runner says so and plays nothing).
bool aboutMusicNotMade(const std::string& line) {
    for (const char* folder : {"modules/xm/", "modules/hq/"}) {
        const size_t at = line.find(folder);
        if (at == std::string::npos) continue;
        const size_t end = line.find_first_of(": ", at);
        return !std::filesystem::exists(line.substr(at, end == std::string::npos ? end : end - at));
    }
    return false;
}

bool reportsFailure(std::string line) {
    if (aboutMusicNotMade(line)) return false;
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"error", "fail", "can't", "cannot", "unable", "missing", "refused", "invalid", "panic",
                             "not one of", "ran out", "no spawner", "ignoring"}) {
        if (line.find(word) != std::string::npos) return true;
    }
    return false;
}

// What the test reads and calls in the loaded module.
struct Game {
    void (*goToLevel)(int32_t) = nullptr;
    const void* const* scenesByLevelId = nullptr;
    const void* fishingGame = nullptr;
    const void* cliffView = nullptr;
    const void* const* currentScene = nullptr;  // the first field of the scene engine's state
    uint8_t (*currentMusic)() = nullptr;
    int32_t (*fadeLevel)() = nullptr;
    bool (*crossfading)() = nullptr;
    bool (*playing)() = nullptr;
};

template <typename T>
void bind(T& to, const char* name) {
    to = reinterpret_cast<T>(
        test::findModuleSymbol(reinterpret_cast<const void*>(velmo::loader::entryPoints().init), name));
    ASSERT_NE(to, nullptr) << name;
}

class LevelsInTheRunner : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder_->writeSavedOptions(0);
        {
            std::lock_guard guard(logLock);
            logLines.clear();
        }
        SDL_LogGetOutputFunction(&oldLog_, &oldLogData_);
        SDL_LogSetOutputFunction(captureLog, nullptr);
        mix::resetMixer(mix::theMixer());
        session_ = std::make_unique<harness::Session>(WENDLE_DIST_DIR "/libwendle.so");
        bind(game_.goToLevel, "_Z9goToLeveli");
        bind(game_.scenesByLevelId, "_ZN6output6scenes15scenesByLevelIdE");
        bind(game_.fishingGame, "_ZN6scenes12fishing_game11FishingGameE");
        bind(game_.cliffView, "_ZN6scenes20cutscene_ie_maxcliff20Cutscene_IE_MaxcliffE");
        bind(game_.currentScene, "_ZN5drune6scenes5stateE");
        bind(game_.currentMusic, "_ZN5drune5audio15getCurrentMusicEv");
        bind(game_.fadeLevel, "_ZN5drune5audio13songFadeLevelEv");
        bind(game_.crossfading, "_ZN5drune5audio11crossfadingEv");
        bind(game_.playing, "_ZN5drune5audio13isPlayingSongEv");
        session_->run(10);  // the title
    }

    void TearDown() override {
        session_.reset();
        mix::closeMixer();
        SDL_LogSetOutputFunction(oldLog_, oldLogData_);
        folder_.reset();
    }

    // One frame of the game and the runner's mixer; the loudest sample goes
    // into peak_.
    void frame() {
        session_->run(1);
        mix::updateMixer();
        std::array<float, mix::kChunkFrames * mix::kChannels> out{};
        mix::fillAudio(mix::theMixer(), out.data(), static_cast<int>(sizeof out));
        for (float s : out) peak_ = std::max(peak_, std::fabs(s));
    }

    static int soundingFiles() {
        mix::Mixer& m = mix::theMixer();
        std::lock_guard guard(m.lock);
        int n = 0;
        for (const mix::SourceObj* s : m.sources)
            n += s->kind != mix::SourceKind::Wav && !s->destroyed && !s->done.load() && s->playing;
        return n;
    }

    static std::vector<std::string> takeFailureLines() {
        std::lock_guard guard(logLock);
        std::vector<std::string> bad;
        for (const auto& line : logLines)
            if (reportsFailure(line)) bad.push_back(line);
        logLines.clear();
        return bad;
    }

    Game game_;
    std::unique_ptr<harness::Session> session_;
    float peak_ = 0;

private:
    std::unique_ptr<test::GameFolder> folder_;
    SDL_LogOutputFunction oldLog_ = nullptr;
    void* oldLogData_ = nullptr;
};

TEST_F(LevelsInTheRunner, EveryLevelOpensAndRunsASecondWithNoFailureInTheLog) {
    ASSERT_TRUE(takeFailureLines().empty());
    for (int id = 0; id < kLevels; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        game_.goToLevel(id);
        session_->run(1);
        EXPECT_EQ(*game_.currentScene, game_.scenesByLevelId[id]);
        session_->run(kFramesPerLevel - 1);
        EXPECT_EQ(*game_.currentScene, id == kFishing   ? game_.fishingGame
                                       : id == kCouncil ? game_.cliffView
                                                        : game_.scenesByLevelId[id]);
        EXPECT_EQ(takeFailureLines(), std::vector<std::string>{});
    }
}

TEST_F(LevelsInTheRunner, EnteringALevelPlaysItsSong) {
    constexpr int kJungle = 37;  // the jungle hub's song (8) with every ability
    constexpr uint8_t kJungleHub = 8;
    constexpr int kDavosDen = 48;  // no song (the true core has none either, but its start sets off the ending)
    const auto settle = [&](uint8_t song) {
        for (int n = 1; n <= kFadeSteps + 10; ++n) {
            frame();
            if (game_.currentMusic() == song && game_.fadeLevel() == 256 && !game_.crossfading()) return n;
        }
        return -1;
    };

    game_.goToLevel(kJungle);
    EXPECT_GT(settle(kJungleHub), 0) << "song " << int(game_.currentMusic());
    peak_ = 0;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(game_.playing());
    EXPECT_EQ(soundingFiles(), 1);
    EXPECT_GT(peak_, 0.01f) << "the jungle is silent";

    // A level without a song fades the music out.
    game_.goToLevel(kDavosDen);
    for (int i = 0; i <= kFadeSteps + 2; ++i) frame();
    EXPECT_FALSE(game_.playing());
    EXPECT_EQ(soundingFiles(), 0);

    // And back: the hub plays again.
    game_.goToLevel(kJungle);
    EXPECT_GT(settle(kJungleHub), 0);
    EXPECT_TRUE(game_.playing());
    EXPECT_EQ(takeFailureLines(), std::vector<std::string>{});
}

}  // namespace
