// Tracker modules through libxmp: gain, ending, looping, position.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "audio_test_support.h"
#include "test_module.h"

namespace audiotest {
namespace {

// Plays small module files through the mixer and checks the sound, the source's state and the log.
// Each test writes a fresh module in SetUp, opens it with createFileSource, queues commands and
// renders, since commands take effect in a callback. The sound is compared with a reference
// rendering of the same file, while the loading test swaps SDL's log output for a list of lines.
struct Modules : ::testing::Test {
    Mixer mixer;
    std::string path = tempPath("test.mod");

    void SetUp() override { writeTestModule(path, 3); }

    SourceObj* start(bool loop) {
        SourceObj* s = createFileSource(mixer, path, loop);
        // Play is queued straight after creation so that both reach the same chunk; a module that
        // is mixed before it is played ends at once.
        queueCommand(mixer, CommandKind::PlaySource, s);
        return s;
    }
};

TEST_F(Modules, RenderedAt31536AndStretchedByIndexAtTheModuleGain) {
    SourceObj* s = start(false);
    queueCommand(mixer, CommandKind::SetSourceVolume, s, 0.5f);
    queueCommand(mixer, CommandKind::SetSourcePanning, s, 0.0f);  // modules are not panned
    mixer.groupVolumes[0].store(0.8f);
    constexpr int callbacks = 12;
    const auto out = render(mixer, callbacks * 1024);
    std::vector<int> chunks;
    // A callback of 1024 frames is mixed as chunks of 735 and 289. The reference gets the same
    // split, so that both stretch the module over the same lengths.
    for (int i = 0; i < callbacks; ++i) chunks.insert(chunks.end(), {735, 289});
    auto expected = referenceModuleMix(path, chunks, 0.5f * 0.8f, false);
    ASSERT_LT(expected.size(), out.size()) << "the test module should end within the render";
    // Zeros after the module's end make the loop below check that the output falls silent there
    // too.
    expected.resize(out.size(), 0.0f);
    float peak = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_FLOAT_EQ(out[i], expected[i]) << "value " << i;
        peak = std::max(peak, std::abs(out[i]));
    }
    // Without this, two silent buffers would agree and the test would pass.
    EXPECT_GT(peak, 0.05f);
    EXPECT_TRUE(s->done.load());
}

TEST_F(Modules, ModuleMixedBeforeItIsPlayedEndsInItsFirstChunk) {
    // Created to loop but not played: the loop flag does not keep it alive.
    SourceObj* s = createFileSource(mixer, path, true);
    const auto out = render(mixer, 735);
    EXPECT_TRUE(s->done.load());
    EXPECT_EQ(leftAt(out, 100), 0.0f);
}

TEST_F(Modules, LoopingModuleGoesOnPastItsEnd) {
    SourceObj* s = start(true);
    render(mixer, 40 * 735, 735);  // about four times the module's length
    EXPECT_FALSE(s->done.load());
}

TEST_F(Modules, PositionJumpsAndPlayStartsAnew) {
    SourceObj* s = start(true);
    render(mixer, 735);
    queueCommand(mixer, CommandKind::SetSourcePosition, s, 2.0f);
    render(mixer, 735);
    EXPECT_EQ(s->position.load(), 2);
    const float timeAtTwo = s->time.load();
    EXPECT_GT(timeAtTwo, 0.0f);

    queueCommand(mixer, CommandKind::PauseSource, s);
    // The pause gets a callback of its own, so the play that follows meets a paused module. Play
    // then starts from position 0 instead of resuming at 2.
    render(mixer, 735);
    queueCommand(mixer, CommandKind::PlaySource, s);
    render(mixer, 735);
    EXPECT_EQ(s->position.load(), 0);
    EXPECT_LT(s->time.load(), timeAtTwo);
}

TEST_F(Modules, RateSetsTheTempoFactorAndRefusesZero) {
    SourceObj* s = start(true);
    queueCommand(mixer, CommandKind::SetSourceRate, s, 2.0f);
    // Both commands carry the same tick and run in the order sent. The zero comes last and must
    // leave the 2 in place.
    queueCommand(mixer, CommandKind::SetSourceRate, s, 0.0f);
    render(mixer, 735);
    EXPECT_EQ(s->rate, 2.0f);
    EXPECT_FALSE(s->done.load());
}

std::vector<std::string> gLines;
void captureLog(void*, int, SDL_LogPriority, const char* message) { gLines.emplace_back(message); }

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::string fileWith(const std::string& name, const std::string& bytes) {
    const std::string path = tempPath(name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A song the build composed: an extended module with real samples.
const std::string kSong = MUSIC_DIR "/xm/RumblyJungle.xm";

TEST_F(Modules, AModuleThatCannotLoadSaysWhyAndOneCutShortPlaysWhatExists) {
    const std::string song = bytesOf(kSong);
    // An unreadable file gives an empty string. Stopping here also keeps the byte positions and
    // cuts below within the song.
    ASSERT_GT(song.size(), 4000u);
    std::string damaged = song;
    damaged[68] = damaged[69] = '\xff';  // 65,535 channels
    const std::string mod = bytesOf(path);
    const struct {
        std::string path;
        std::string line;  // the log line, "<path>" standing for the path
        bool plays;
    } cases[] = {
        {tempPath("missing.xm"), "Failed to load module <path>: cannot open (No such file or directory)", false},
        {fileWith("empty.xm", ""), "Failed to load module <path>: the file is empty", false},
        {fileWith("random.xm", std::string(3000, 'Z')), "Failed to load module <path>: unknown format", false},
        {fileWith("damaged.xm", damaged), "Failed to load module <path>: damaged", false},
        {fileWith("head.xm", song.substr(0, 100)), "Failed to load module <path>: cut short inside its headers",
         false},
        {fileWith("cut.xm", song.substr(0, song.size() * 9 / 10)),
         "Module <path> is cut short (" + std::to_string(song.size() * 9 / 10) + " of " +
             std::to_string(song.size()) + " bytes): what exists plays",
         true},
        {fileWith("cut.mod", mod.substr(0, mod.size() - 10)),
         "Module <path> is cut short (" + std::to_string(mod.size() - 10) + " of " + std::to_string(mod.size()) +
             " bytes): what exists plays",
         true},
        {kSong, "", true},
    };
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    SDL_LogGetOutputFunction(&previous, &previousData);
    // SDL's log output is shared by the whole process, so the previous one is put back after the
    // loop. The loop uses EXPECT and not ASSERT, so a failed check does not return before that.
    SDL_LogSetOutputFunction(captureLog, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        gLines.clear();
        SourceObj* s = createFileSource(mixer, c.path, false);
        queueCommand(mixer, CommandKind::PlaySource, s);
        std::string line = c.line;
        if (const size_t at = line.find("<path>"); at != std::string::npos) line.replace(at, 6, c.path);
        // The line is there before any render, so loading a module and logging its failure happen
        // inside createFileSource. Comparing whole vectors also catches extra lines.
        EXPECT_EQ(gLines, line.empty() ? std::vector<std::string>{} : std::vector<std::string>{line});
        const auto out = render(mixer, 44100);
        float peak = 0.0f;
        for (float v : out) peak = std::max(peak, std::abs(v));
        // The equality works both ways: a module that plays must be heard, and one that failed
        // must stay silent.
        EXPECT_EQ(peak > 0.01f, c.plays) << peak;
        queueCommand(mixer, CommandKind::DestroySource, s);
        // One frame is enough for a callback to retire the source, and updateMixer then frees it,
        // so the next case is heard alone.
        render(mixer, 1);
        updateMixer(mixer);
    }
    SDL_LogSetOutputFunction(previous, previousData);
}

}  // namespace
}  // namespace audiotest
