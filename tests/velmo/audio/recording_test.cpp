// Ogg recordings: loading on their own thread, loop tags, gains and failures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "audio_test_support.h"
#include "test_module.h"
#include "velmo/audio/vorbis_loader.h"

namespace audiotest {
namespace {

// Opens Ogg files that load on a separate thread and checks what the mixer plays, loops, logs and
// frees. The usual path is open, queue commands, waitLoaded, render; commands sent during the load
// are held back and released by the updateMixer call in waitLoaded. Output is compared frame by
// frame with a direct decode of the plain recording, or measured as pitch and level where the
// file's rate or channels differ. The tests on cut and failed files also collect the log lines.
constexpr int64_t kStreamFrames = 110250;

struct Recordings : ::testing::Test {
    Mixer mixer;
    std::vector<float> reference;

    void SetUp() override {
        reference = decodeRecording(fixture("plain.ogg"));
        // The reference is interleaved stereo, two floats a frame: 110250 frames are 2.5 seconds
        // at 44,100 Hz. A failed ASSERT in SetUp keeps the test body from running with a short
        // reference.
        ASSERT_EQ(reference.size(), 2u * kStreamFrames);
    }

    // Creates the recording in the first step after a callback, so that its
    // commands apply in the first chunk whether or not they had to wait.
    SourceObj* open(const std::string& path, bool loop) {
        // A callback of zero frames needs no buffer and brings the tick back to 0. Commands
        // stamped now then carry the same tick as those released after a wait.
        fillAudio(mixer, nullptr, 0);
        return createFileSource(mixer, path, loop);
    }
    // Waits for the loading thread, then runs the step that releases the
    // commands held back for the recording.
    void waitLoaded(SourceObj* s) {
        // The deadline turns a load that hangs into a failed test instead of an endless wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (s->loading.load() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(s->loading.load());
        updateMixer(mixer);
    }
    // Output frame i expected from stream frame `frame`.
    void expectFrame(const std::vector<float>& out, size_t i, int64_t frame, float gain, float tolerance = 0.0f) {
        for (size_t side = 0; side < 2; ++side) {
            // Output frame 1500 taken from stream frame 1000 compares out[3000] and out[3001] with
            // reference[2000] and reference[2001]. With the default tolerance of 0 the values must
            // be equal.
            const float expected = recordingOut(reference[2 * static_cast<size_t>(frame) + side], gain);
            ASSERT_NEAR(out[2 * i + side], expected, tolerance) << "output frame " << i << " from stream frame " << frame;
        }
    }
};

TEST_F(Recordings, DecodedFramesPlayOneForOneWithTheRecordingGain) {
    SourceObj* s = open(fixture("plain.ogg"), false);
    queueCommand(mixer, CommandKind::SetSourceVolume, s, 0.5f);
    queueCommand(mixer, CommandKind::SetSourcePanning, s, 0.0f);  // recordings are not panned
    waitLoaded(s);
    // The extra 2048 frames carry the render past the end, so the silence after it and the done
    // flag can be checked.
    const int frames = static_cast<int>(kStreamFrames) + 2048;
    const auto out = render(mixer, frames);
    for (size_t i = 0; i < static_cast<size_t>(kStreamFrames); ++i) expectFrame(out, i, static_cast<int64_t>(i), 0.5f);
    for (size_t i = kStreamFrames; i < static_cast<size_t>(frames); ++i) ASSERT_EQ(leftAt(out, i), 0.0f);
    EXPECT_TRUE(s->done.load());
    // The time stops at the stream's length, 2.5 seconds, although the render goes on.
    EXPECT_FLOAT_EQ(s->time.load(), static_cast<float>(kStreamFrames) / 44100.0f);
}

// Loop bounds in stream frames; loopEnd is the first frame that is not played.
struct LoopCase {
    const char* file;
    int64_t loopStart;
    int64_t loopEnd;
};

TEST_F(Recordings, LoopingRecordingRepeatsExactlyItsTaggedRange) {
    const LoopCase cases[] = {
        {"loop_len.ogg", 1000, 1500},       // shorter than a chunk: goes round within one
        {"loop_second.ogg", 44100, 88200},  // the second second
        {"plain.ogg", 0, kStreamFrames},    // no tags: the whole stream
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.file);
        SourceObj* s = open(fixture(c.file), true);
        waitLoaded(s);
        EXPECT_EQ(s->loopStart, c.loopStart);
        EXPECT_EQ(s->loopEnd, c.loopEnd);
        const int64_t length = c.loopEnd - c.loopStart;
        // Enough for the first pass, two more rounds and the start of another. For the loop 1000
        // to 1500 that is 1500 + 1000 + 100 = 2600 output frames.
        const int frames = static_cast<int>(c.loopEnd + 2 * length + 100);
        const auto out = render(mixer, frames);
        for (int64_t i = 0; i < frames; ++i) {
            // With the loop 1000 to 1500, output 1499 is stream frame 1499, output 1500 goes back
            // to 1000, and output 2599 is 1000 + 1099 % 500 = 1099.
            const int64_t frame = i < c.loopEnd ? i : c.loopStart + (i - c.loopEnd) % length;
            expectFrame(out, static_cast<size_t>(i), frame, 1.0f);
        }
        EXPECT_FALSE(s->done.load());
        // The looping source would go on sounding under the next case, so it is retired and freed
        // first.
        queueCommand(mixer, CommandKind::DestroySource, s);
        render(mixer, 1);
        updateMixer(mixer);
    }
    EXPECT_EQ(mixer.liveCount, 0);
}

TEST_F(Recordings, RecordingPlayedOnceIgnoresItsLoopTags) {
    SourceObj* s = open(fixture("loop_len.ogg"), false);
    waitLoaded(s);
    // 3000 frames run well past the tagged loop end at 1500, where a jump back to 1000 would show.
    const auto out = render(mixer, 3000);
    for (size_t i = 0; i < 3000; ++i) expectFrame(out, i, static_cast<int64_t>(i), 1.0f);
}

TEST_F(Recordings, TimeSeeksAndClampsPositionRestartsRateChangesNothing) {
    SourceObj* s = open(fixture("plain.ogg"), true);
    queueCommand(mixer, CommandKind::SetSourceTime, s, 1.0f);
    queueCommand(mixer, CommandKind::SetSourceRate, s, 2.0f);
    waitLoaded(s);
    auto out = render(mixer, 735);
    for (size_t i = 0; i < 735; ++i) expectFrame(out, i, 44100 + static_cast<int64_t>(i), 1.0f);
    // The time moves by the 735 frames played, not by twice as many, so the rate of 2 has no
    // effect on it either.
    EXPECT_FLOAT_EQ(s->time.load(), (44100.0f + 735.0f) / 44100.0f);

    // The value is far from any real position on purpose: a recording takes the command as a
    // restart from frame 0, whatever the number.
    queueCommand(mixer, CommandKind::SetSourcePosition, s, 999.0f);
    out = render(mixer, 735);
    for (size_t i = 0; i < 735; ++i) expectFrame(out, i, static_cast<int64_t>(i), 1.0f);

    // 100 seconds would be frame 4,410,000. Clamped to the loop end at 110250, the position wraps
    // to the loop start at once, so frame 0 is heard first.
    queueCommand(mixer, CommandKind::SetSourceTime, s, 100.0f);  // beyond the loop end: clamped to it
    out = render(mixer, 735);
    for (size_t i = 0; i < 735; ++i) expectFrame(out, i, static_cast<int64_t>(i), 1.0f);
}

TEST_F(Recordings, LoadingRecordingIsSkipped) {
    SourceObj fake;
    fake.kind = SourceKind::Ogg;
    fake.loading.store(1);
    // Put into the list directly, without the queue, so that the callback meets a source that is
    // still loading.
    mixer.sources.push_back(&fake);
    const auto out = render(mixer, 735);
    EXPECT_EQ(leftAt(out, 10), 0.0f);
    EXPECT_EQ(fake.vorbisSamplePos, 0);
    EXPECT_EQ(fake.time.load(), 0.0f);
    EXPECT_FALSE(fake.done.load());
    // The fake lives on the stack and was not created by the mixer, so the list must let go of it
    // before it goes out of scope.
    mixer.sources.clear();
}

std::vector<std::string> gLogLines;
void captureLog(void*, int, SDL_LogPriority, const char* message) { gLogLines.emplace_back(message); }

// Captures the log lines of one test.
struct LogCapture {
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    LogCapture() {
        SDL_LogGetOutputFunction(&previous, &previousData);
        SDL_LogSetOutputFunction(captureLog, nullptr);
        gLogLines.clear();
    }
    // Restoring in the destructor also covers a test that returns early from a failed ASSERT.
    ~LogCapture() { SDL_LogSetOutputFunction(previous, previousData); }
};

// Tone frequency from the zero crossings of one side over whole seconds' worth
// of output frames [from, to).
double toneHz(const std::vector<float>& out, size_t side, size_t from, size_t to) {
    int crossings = 0;
    // Starts one frame late because each frame is compared with the one before it. A sample of
    // exactly zero counts as positive, so passing through it is one crossing, not two.
    for (size_t i = from + 1; i < to; ++i)
        if ((out[2 * (i - 1) + side] < 0.0f) != (out[2 * i + side] < 0.0f)) ++crossings;
    // A tone crosses zero twice in a period. At 1,000 Hz, the 35280 frames from 4410 to 39690 last
    // 0.8 s and hold about 1600 crossings: 1600 / 2 / 0.8 = 1000.
    return crossings / 2.0 / (static_cast<double>(to - from) / 44100.0);
}

float peakOf(const std::vector<float>& out, size_t side) {
    float peak = 0.0f;
    for (size_t i = side; i < out.size(); i += 2) peak = std::max(peak, std::abs(out[i]));
    return peak;
}

// The amplitude of a steady tone on one side, from its RMS over [from, to).
float toneLevel(const std::vector<float>& out, size_t side, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(out[2 * i + side]) * out[2 * i + side];
    // A sine of amplitude A has a mean square of A x A / 2, so doubling the mean before the root
    // gives A back: 0.125 becomes 0.5. The range should cover many periods and must not be empty.
    return static_cast<float>(std::sqrt(2.0 * sum / static_cast<double>(to - from)));
}

TEST_F(Recordings, OtherRatesAndMonoPlayAtTheirOwnPitchSpeedAndPan) {
    // One second of 1,000 Hz on the left (the only channel of a mono file)
    // and 1,500 Hz on the right, at amplitude 12000 / 32768.
    const float level = recordingOut(12000.0f / 32768.0f, 1.0f);
    const struct {
        const char* file;
        float pan;
        double rightHz;     // 0: silent
        float rightLevel;   // amplitude on the right
    } cases[] = {
        {"tone_22050_stereo.ogg", 0.5f, 1500.0, recordingOut(8000.0f / 32768.0f, 1.0f)},
        {"tone_44100_mono.ogg", 0.5f, 1000.0, level},  // both sides at full level in the centre
        {"tone_48000_mono.ogg", 0.0f, 0.0, 0.0f},      // hard left
        {"tone_48000_mono.ogg", 0.75f, 1000.0, level},  // towards the right: the left at half level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " at pan " << c.pan);
        SourceObj* s = open(fixture(c.file), false);
        queueCommand(mixer, CommandKind::SetSourcePanning, s, c.pan);
        waitLoaded(s);
        // Longer than the one second each file lasts, so the end falls inside the render whatever
        // the file's rate.
        const auto out = render(mixer, 50000);
        size_t last = 0;  // the last output frame that sounds
        for (size_t i = 0; i < 50000; ++i)
            if (std::abs(leftAt(out, i)) + std::abs(rightAt(out, i)) > 1e-3f) last = i;
        EXPECT_NEAR(static_cast<double>(last), 44100.0, 200.0) << "one second at the output rate";
        EXPECT_TRUE(s->done.load());
        EXPECT_NEAR(s->time.load(), 1.0f, 0.01f);
        // The window leaves out the first and last tenth of a second, so the tone's edges do not
        // disturb the measurement.
        EXPECT_NEAR(toneHz(out, 0, 4410, 39690), 1000.0, 5.0);
        // Mono recordings do not follow the linear law of effects: both sides are at full level in
        // the centre, and only the side away from the pan is turned down. At 0.75 the left gets 2
        // x (1 - 0.75) = 0.5 of the level.
        const float leftLevel = c.pan > 0.5f ? level * 2.0f * (1.0f - c.pan) : level;
        EXPECT_NEAR(toneLevel(out, 0, 4410, 39690), leftLevel, 0.03f * level);
        if (c.rightHz == 0.0) {
            // Exact, because hard left must give the right side nothing at all, not just little.
            EXPECT_EQ(peakOf(out, 1), 0.0f);
        } else {
            EXPECT_NEAR(toneHz(out, 1, 4410, 39690), c.rightHz, 5.0);
            EXPECT_NEAR(toneLevel(out, 1, 4410, 39690), c.rightLevel, 0.03f * level);
        }
        queueCommand(mixer, CommandKind::DestroySource, s);
        render(mixer, 1);
        updateMixer(mixer);
    }
}

TEST_F(Recordings, ACutRecordingPlaysWhatExistsAndSaysSo) {
    LogCapture log;
    const auto cut = [](const std::string& name, double share) {
        std::ifstream in(fixture(name), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string path = tempPath("cut_" + name);
        std::ofstream(path, std::ios::binary) << bytes.substr(0, static_cast<size_t>(bytes.size() * share));
        return path;
    };
    // The whole file is checked first, so that a cut reported below comes from the shortening.
    EXPECT_FALSE(velmo::audio::oggEnd(fixture("plain.ogg")).cut);
    EXPECT_EQ(velmo::audio::oggEnd(fixture("plain.ogg")).lastFrame, kStreamFrames);

    // Played once: the frames that exist, as the whole file has them.
    const std::string plain = cut("plain.ogg", 0.8);
    EXPECT_TRUE(velmo::audio::oggEnd(plain).cut);
    SourceObj* s = open(plain, false);
    waitLoaded(s);
    ASSERT_EQ(gLogLines.size(), 1u);
    const std::string prefix = "Recording " + plain + " is cut short: it plays the ";
    ASSERT_EQ(gLogLines[0].substr(0, prefix.size()), prefix);
    // stoll stops at the first character that is not part of a number, so it picks out the frame
    // count that follows the prefix.
    const int64_t exists = std::stoll(gLogLines[0].substr(prefix.size()));
    // The bounds are wide, 36750 to 88200 frames, because a share of the bytes does not give the
    // same share of the frames.
    EXPECT_GT(exists, kStreamFrames / 3);
    EXPECT_LT(exists, kStreamFrames * 8 / 10);
    auto out = render(mixer, static_cast<int>(kStreamFrames));
    for (int64_t i = 0; i < exists; ++i) expectFrame(out, static_cast<size_t>(i), i, 1.0f);
    EXPECT_TRUE(s->done.load()) << "ended where the file does";

    // Looping, with a loop end in the missing part: the loop ends where the
    // recording does.
    gLogLines.clear();
    const std::string looped = cut("loop_second.ogg", 0.8);
    s = open(looped, true);
    waitLoaded(s);
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_EQ(s->loopStart, 44100);
    // The tagged end at 88200 is gone with the missing part, so the loop end is pulled back to
    // what exists, while the start at 44100 stays as tagged.
    EXPECT_GT(s->loopEnd, 44100);
    EXPECT_LT(s->loopEnd, 88200);
    out = render(mixer, static_cast<int>(s->loopEnd) + 30000);
    EXPECT_FALSE(s->done.load());
    EXPECT_NE(leftAt(out, static_cast<size_t>(s->loopEnd) + 20000), 0.0f) << "still playing the loop";
}

TEST_F(Recordings, FailedLoadIsLoggedEndsTheSourceAndLetsItsCommandsThrough) {
    const std::string damaged = tempPath("damaged.ogg");
    {
        // The block closes the stream, so the whole file is on disk before a loader opens it.
        std::ofstream out(damaged, std::ios::binary);
        out << "OggS but nothing a decoder could use";
    }
    const struct {
        std::string path;
        std::string logged;  // the line the main thread logs
        bool then;           // the line goes on: the decoder's error number and ")"
    } cases[] = {
        {fixture("missing.ogg"), "Failed to open vorbis file " + fixture("missing.ogg") + " (missing or unreadable)",
         false},
        {damaged, "Failed to open vorbis file " + damaged + " (error code ", true},
        {fixture("loop_beyond.ogg"),
         "Bad loop tags in vorbis file " + fixture("loop_beyond.ogg") + ": check failed: loopEnd <= oggLen", false},
        {fixture("loop_empty.ogg"),
         "Bad loop tags in vorbis file " + fixture("loop_empty.ogg") + ": check failed: loopEnd > loopStart", false},
    };
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction(captureLog, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        gLogLines.clear();
        SourceObj* s = open(c.path, true);
        queueCommand(mixer, CommandKind::PlaySource, s);
        queueCommand(mixer, CommandKind::SetSourceVolume, s, 1.0f);
        // The destroy is sent without waiting for the load. If a failed load kept its commands
        // back, the source would not be retired and the live count below would not fall to 0.
        queueCommand(mixer, CommandKind::DestroySource, s);
        waitLoaded(s);
        ASSERT_EQ(gLogLines.size(), 1u);
        if (c.then) {
            EXPECT_EQ(gLogLines[0].substr(0, c.logged.size()), c.logged);
            EXPECT_EQ(gLogLines[0].back(), ')');
        } else {
            EXPECT_EQ(gLogLines[0], c.logged);
        }
        // The source can still be read here, since its destroy runs in the render below and the
        // updateMixer after that frees it. It must not be touched from there on.
        EXPECT_TRUE(s->done.load());
        EXPECT_TRUE(mixer.pendingCommands.empty());
        const auto out = render(mixer, 1024);
        EXPECT_EQ(leftAt(out, 100), 0.0f);
        updateMixer(mixer);
        EXPECT_EQ(mixer.liveCount, 0);
        EXPECT_EQ(gLogLines.size(), 1u) << "logged once";
    }
    SDL_LogSetOutputFunction(previous, previousData);
}

TEST_F(Recordings, ClosingWaitsForLoadsAndFreesEveryRecording) {
    for (int i = 0; i < 4; ++i) {
        // Even rounds open a good file and odd ones a file with bad loop tags, so closing meets
        // loads that succeed as well as loads that fail.
        SourceObj* s = open(fixture(i % 2 == 0 ? "plain.ogg" : "loop_beyond.ogg"), true);
        queueCommand(mixer, CommandKind::PlaySource, s);
    }
    // No waitLoaded comes before this, so a held play command may still be waiting for its load;
    // closing has to drop it and free the source as well.
    releaseMixer(mixer);  // some may still be loading
    EXPECT_EQ(mixer.liveCount, 0);
    EXPECT_TRUE(mixer.pendingCommands.empty());
}

}  // namespace
}  // namespace audiotest
