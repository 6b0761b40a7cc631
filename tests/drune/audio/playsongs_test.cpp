// The real game module in the runner's loader and mixer plays every song the
// build made, in both music styles: each request fades the old song out and
// starts the new one, the new file reaches the mixer and sounds, looping songs
// keep playing, crossfades end with the incoming song in place, and nothing
// in the log reports a failure.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "module_symbol.h"
#include "game_folder.h"
#include "tests/harness/harness.h"
#include "velmo/audio/mixer.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/loader.h"

namespace {

namespace fs = std::filesystem;
namespace mix = velmo::audio;

constexpr int kTitleSong = 101;
// From full level, a fade at speed 5 reaches 0 at its 52nd step, where the
// switch happens and the new song starts at the target level.
constexpr int kFadeSteps = 52;
constexpr int kListenFrames = 30;

// ---- the song table, read from the music content ----

struct Variant {
    std::string path;  // relative to the working folder, e.g. "modules/xm/zero.xm"
    int start = 0;
    bool loop = true;
    bool operator==(const Variant&) const = default;
};

struct Song {
    int number = 0;
    std::string name;
    std::array<Variant, 2> style;  // style 1 falls back to style 0 where it has no file
};

std::string musicPath(const std::string& file) {
    return (file.ends_with(".ogg") ? "modules/hq/" : "modules/xm/") + file;
}

std::vector<Song> readSongTable() {
    std::ifstream in(WENDLE_SOURCE_DIR "/content/music/songs.txt");
    std::vector<Song> songs;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::string part[3];
        std::istringstream fields(line);
        for (auto& p : part) std::getline(fields, p, '|');
        Song song;
        std::istringstream(part[0]) >> song.number >> song.name;
        std::string file, mode;
        std::istringstream modules(part[1]);
        modules >> file >> song.style[0].start >> mode;
        song.style[0].path = musicPath(file);
        song.style[0].loop = mode == "loop";
        std::istringstream records(part[2]);
        records >> file >> mode;
        if (file == "-") {
            song.style[1] = song.style[0];
        } else {
            song.style[1].path = musicPath(file);
            song.style[1].loop = mode == "loop";
        }
        songs.push_back(song);
    }
    return songs;
}

// True when the build made every music file, not only the test fixtures.
bool fullMusicBuild() {
    std::ifstream in(WENDLE_BINARY_DIR "/music/manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line == "full 1") return true;
    }
    return false;
}

// ---- the log, as SDL hands it out ----

std::mutex logLock;
std::vector<std::string> logLines;

void SDLCALL captureLog(void*, int, SDL_LogPriority, const char* message) {
    std::lock_guard guard(logLock);
    logLines.emplace_back(message);
}

bool reportsFailure(std::string line) {
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"error", "fail", "can't", "cannot", "unable", "missing", "refused", "invalid", "panic"}) {
        if (line.find(word) != std::string::npos) return true;
    }
    return false;
}

// ---- the game module's song requests and state ----

struct SongControls {
    void (*playSong)(uint8_t, int32_t, int32_t) = nullptr;
    void (*crossfadeToSong)(uint8_t, int32_t, int32_t, float) = nullptr;
    int32_t (*fadeLevel)() = nullptr;
    bool (*crossfading)() = nullptr;
    uint8_t (*currentMusic)() = nullptr;
    bool (*playing)() = nullptr;
    float (*songTime)() = nullptr;
    const int32_t* musicStyleId = nullptr;
};

template <typename T>
void bind(T& to, const char* name) {
    to = reinterpret_cast<T>(
        test::findModuleSymbol(reinterpret_cast<const void*>(velmo::loader::entryPoints().init), name));
    ASSERT_NE(to, nullptr) << name;
}

// ---- one run of the game ----

class PlaySongs : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        folder_ = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder_->writeSavedOptions(style(), musicVolume());

        {
            std::lock_guard guard(logLock);
            logLines.clear();
        }
        SDL_LogGetOutputFunction(&oldLog_, &oldLogData_);
        SDL_LogSetOutputFunction(captureLog, nullptr);
        mix::resetMixer(mix::theMixer());

        session_ = std::make_unique<harness::Session>(WENDLE_DIST_DIR "/libwendle.so");
        bind(game_.playSong, "_ZN5drune5audio8playSongENS0_5MusicEii");
        bind(game_.crossfadeToSong, "_ZN5drune5audio15crossfadeToSongENS0_5MusicEiif");
        bind(game_.fadeLevel, "_ZN5drune5audio13songFadeLevelEv");
        bind(game_.crossfading, "_ZN5drune5audio11crossfadingEv");
        bind(game_.currentMusic, "_ZN5drune5audio15getCurrentMusicEv");
        bind(game_.playing, "_ZN5drune5audio13isPlayingSongEv");
        bind(game_.songTime, "_ZN5drune5audio11getSongTimeEv");
        bind(game_.musicStyleId, "_ZN5drune5audio12musicStyleIdE");
    }

    void TearDown() override {
        session_.reset();
        mix::closeMixer();
        SDL_LogSetOutputFunction(oldLog_, oldLogData_);
        folder_.reset();
    }

    int style() const { return GetParam(); }
    virtual int musicVolume() const { return 100; }

    // One game frame, the runner's mixer step after it, and one frame's worth
    // of audio mixed; the loudest sample goes into peak_.
    // Recordings load on a thread of their own; the step waits for them, as
    // a runner whose loads keep up with the frames would see them.
    void frame() {
        session_->run(1);
        waitForLoads();
        mix::updateMixer();
        std::array<float, mix::kChunkFrames * mix::kChannels> out{};
        mix::fillAudio(mix::theMixer(), out.data(), static_cast<int>(sizeof out));
        for (float s : out) {
            peak_ = std::max(peak_, std::fabs(s));
            squares_ += static_cast<double>(s) * s;
        }
        values_ += out.size();
    }

    static void waitForLoads() {
        const auto& loading = mix::theMixer().loadingSources;
        for (int ms = 0; ms < 10000; ++ms) {
            if (std::none_of(loading.begin(), loading.end(), [](const mix::SourceObj* s) { return s->loading.load() != 0; }))
                return;
            SDL_Delay(1);
        }
        ADD_FAILURE() << "a recording is still loading after ten seconds";
    }

    // Frames until the song is current at full level with no crossfade
    // running; the number of frames it took, or -1 after `limit`.
    int framesUntilSettled(int song, int limit) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (game_.currentMusic() == song && game_.fadeLevel() == 256 && !game_.crossfading()) return n;
        }
        return -1;
    }

    struct FileSources {
        int sounding = 0;  // in the mixer, playing and not done
        int done = 0;
    };
    static FileSources fileSources() {
        mix::Mixer& m = mix::theMixer();
        std::lock_guard guard(m.lock);
        FileSources count;
        for (const mix::SourceObj* s : m.sources) {
            if (s->kind == mix::SourceKind::Wav || s->destroyed) continue;
            if (s->done.load())
                ++count.done;
            else if (s->playing)
                ++count.sounding;
        }
        return count;
    }

    std::vector<const Song*> songsWithFiles() const {
        std::vector<const Song*> found;
        for (const Song& song : table_) {
            if (song.number != 0 && fs::exists(song.style[static_cast<size_t>(style())].path)) found.push_back(&song);
        }
        return found;
    }

    const Variant& variant(int number) const { return table_.at(static_cast<size_t>(number)).style[static_cast<size_t>(style())]; }

    std::vector<std::string> failureLines() const {
        std::lock_guard guard(logLock);
        std::vector<std::string> bad;
        for (const auto& line : logLines) {
            if (reportsFailure(line)) bad.push_back(line);
        }
        return bad;
    }
    bool logged(const std::string& text) const {
        std::lock_guard guard(logLock);
        return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l == text; });
    }

    const std::vector<Song> table_ = readSongTable();
    SongControls game_;
    std::unique_ptr<harness::Session> session_;
    float peak_ = 0;
    double squares_ = 0;  // of every value mixed, for the level
    size_t values_ = 0;

private:
    std::unique_ptr<test::GameFolder> folder_;
    SDL_LogOutputFunction oldLog_ = nullptr;
    void* oldLogData_ = nullptr;
};

TEST_P(PlaySongs, TheTitleSongSoundsAtBoot) {
    ASSERT_EQ(table_.size(), 165u);
    ASSERT_TRUE(fs::exists(variant(kTitleSong).path)) << "the build made no title song";
    EXPECT_NE(framesUntilSettled(kTitleSong, 10), -1) << "current song " << int(game_.currentMusic());
    EXPECT_EQ(*game_.musicStyleId, style()) << "the options' music style was not applied";
    peak_ = 0;
    for (int i = 0; i < kListenFrames; ++i) frame();
    EXPECT_TRUE(game_.playing());
    EXPECT_EQ(fileSources().sounding, 1);
    EXPECT_EQ(fileSources().done, 0);
    EXPECT_GT(peak_, 0.01f) << "the title is silent";
    EXPECT_EQ(failureLines(), std::vector<std::string>{});
}

TEST_P(PlaySongs, EverySongFadesInPlaysAndSounds) {
    const auto songs = songsWithFiles();
    ASSERT_GE(songs.size(), 5u);
    // With the full music every song has a file in either style.
    if (fullMusicBuild()) {
        EXPECT_EQ(songs.size(), 164u);
    }
    RecordProperty("songs", static_cast<int>(songs.size()));
    ASSERT_NE(framesUntilSettled(kTitleSong, 10), -1);
    int current = kTitleSong;
    for (const Song* song : songs) {
        SCOPED_TRACE(song->name + " from " + variant(song->number).path);
        const Variant& v = variant(song->number);
        const bool sameFile = v == variant(current);
        game_.playSong(static_cast<uint8_t>(song->number), 5, 256);
        const int took = framesUntilSettled(song->number, kFadeSteps + 8);
        // The same file, start and loop flag go on without a break; another
        // fades the old song out first.
        EXPECT_EQ(took, sameFile ? 1 : kFadeSteps);
        current = song->number;
        if (took < 0) continue;

        peak_ = 0;
        frame();
        frame();
        EXPECT_TRUE(game_.playing()) << "the song ended at once";
        EXPECT_EQ(fileSources().done, 0);
        for (int i = 2; i < kListenFrames; ++i) frame();
        if (v.loop) {
            EXPECT_TRUE(game_.playing()) << "a looping song ended";
            EXPECT_EQ(fileSources().sounding, 1) << "the old song's source is still in the mixer";
        }
        if (!v.path.ends_with("nothing.xm")) {
            EXPECT_GT(peak_, 0.01f) << "silent";
        }
        // Old sources are freed, not piling up.
        EXPECT_LE(mix::theMixer().liveCount, 3);
    }

    game_.playSong(0, 5, 256);
    for (int i = 0; i <= kFadeSteps + 1; ++i) frame();
    EXPECT_FALSE(game_.playing());
    EXPECT_EQ(fileSources().sounding, 0);
    EXPECT_EQ(failureLines(), std::vector<std::string>{});
}

TEST_P(PlaySongs, CrossfadesEndWithTheIncomingSong) {
    // Looping songs on files of their own, taken in table order.
    std::vector<const Song*> chain;
    for (const Song* song : songsWithFiles()) {
        const Variant& v = variant(song->number);
        if (!v.loop || v.path.ends_with("nothing.xm")) continue;
        if (std::any_of(chain.begin(), chain.end(), [&](const Song* s) { return variant(s->number) == v; })) continue;
        chain.push_back(song);
        if (chain.size() == 4) break;
    }
    ASSERT_GE(chain.size(), 3u);
    ASSERT_NE(framesUntilSettled(kTitleSong, 10), -1);
    for (int i = 0; i < 20; ++i) frame();

    for (const Song* song : chain) {
        SCOPED_TRACE(song->name);
        game_.crossfadeToSong(static_cast<uint8_t>(song->number), 5, 256, game_.songTime());
        EXPECT_TRUE(logged("Crossfade requested: " + song->name));
        // The incoming song sounds beside the outgoing one from the frame
        // after the one that opened it until the switch.
        int both = 0;
        int took = -1;
        for (int n = 1; n <= kFadeSteps + 8 && took < 0; ++n) {
            frame();
            if (fileSources().sounding == 2) ++both;
            if (game_.currentMusic() == song->number && game_.fadeLevel() == 256 && !game_.crossfading()) took = n;
        }
        EXPECT_EQ(took, kFadeSteps);
        EXPECT_GE(both, kFadeSteps - 2) << "both songs sound during a crossfade";
        for (int i = 0; i < 10; ++i) frame();
        EXPECT_TRUE(game_.playing());
        EXPECT_EQ(fileSources().sounding, 1);
        EXPECT_EQ(fileSources().done, 0);
    }
    EXPECT_EQ(failureLines(), std::vector<std::string>{});
}

// At the default options (music volume 70) the title plays at the level its
// files are mastered to, without a clipped sample.
class TitleLevel : public PlaySongs {
    int musicVolume() const override { return 70; }
};

TEST_P(TitleLevel, TheTitleIsMasteredLoudAndUnclippedAtTheDefaultVolume) {
    ASSERT_NE(framesUntilSettled(kTitleSong, 10), -1);
    peak_ = 0;
    squares_ = 0;
    values_ = 0;
    for (int i = 0; i < 8 * 60; ++i) frame();  // eight seconds
    const double rms = 10.0 * std::log10(squares_ / static_cast<double>(values_));
    // The recordings are limited and soft-clipped to one loudness (about
    // -20.8 dBFS here); a module, its loudest rows tamed and its kick
    // saturated, can only be as loud as its peaks allow (about -23.4).
    EXPECT_GT(rms, style() == 1 ? -21.0 : -23.8) << "dBFS";
    EXPECT_LT(rms, -19.0) << "dBFS";
    EXPECT_LT(peak_, 1.0f);
    RecordProperty("title_rms_dbfs", std::to_string(rms));
    RecordProperty("title_peak_dbfs", std::to_string(20.0 * std::log10(peak_)));
}

INSTANTIATE_TEST_SUITE_P(MusicStyles, TitleLevel, testing::Values(0, 1),
                         [](const auto& p) { return p.param == 0 ? std::string("Modules") : std::string("Recordings"); });

INSTANTIATE_TEST_SUITE_P(MusicStyles, PlaySongs, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& styleInfo) {
                             return styleInfo.param == 0 ? std::string("Modules") : std::string("Recordings");
                         });

}  // namespace
