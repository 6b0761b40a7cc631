// The host audio services as the game calls them: through the service table
// of the shared block, with the runner's mixer driven by its callback body.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio_test_support.h"
#include "test_module.h"
#include "velmo/audio/mixer.h"
#include "velmo/fatal.h"
#include "velmo/services.h"

namespace audiotest {
namespace {

// The tests share the mixer behind theMixer(), so SetUp resets it and TearDown closes it to keep
// one test's sources out of the next. The ramp gives each frame its own value, so a rendered
// sample shows both which frame was read and with what gain.
struct Services : ::testing::Test {
    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();
    const hw::HostServiceTable* svc = nullptr;
    std::vector<float> blob;
    hw::SampleInfo ramp{};  // value k / 10000 at frame k, 10,000 frames

    void SetUp() override {
        resetMixer(theMixer());  // what opening does, without a device
        velmo::fillServiceTable(*block);
        svc = &block->services;
        for (int k = 0; k < 10000; ++k) blob.push_back(static_cast<float>(k) / 10000.0f);
        ramp = effectInfo(0, 10000);
        // Handed over after the loop, because push_back may move the vector's storage while it
        // grows.
        svc->setSampleData(blob.data());
    }
    void TearDown() override { velmo::audio::closeMixer(); }

    // One game step: the game's calls, then the runner's housekeeping.
    template <typename Calls>
    void step(Calls calls) {
        calls();
        // Source changes that a test goes on to render are made inside a step, with this call
        // between them and the next callback. Group volumes are set outside a step and still act
        // on the next callback.
        velmo::audio::updateMixer();
    }
    static std::vector<float> callback(int frames) { return render(theMixer(), frames); }
    static float frameValue(int k) { return static_cast<float>(k) / 10000.0f; }

    // Panning 0 sends the whole signal to the left at full gain, so the left channel equals the
    // ramp itself. A source left at the centre gives 0.5 of it on the left, which is where that
    // factor in other tests comes from.
    hw::SourceHandle startLeft() {
        hw::SourceHandle s = svc->createSourceFromSample(&ramp);
        svc->setSourcePanning(s, 0.0f);
        svc->playSource(s);
        return s;
    }
};

TEST_F(Services, SampleSourceStartsInGroupOneAndFollowsGroups) {
    hw::SourceHandle s = nullptr;
    step([&] { s = svc->createSourceFromSample(&ramp); });
    EXPECT_FLOAT_EQ(leftAt(callback(10), 5), frameValue(5) * 0.5f);  // centre, full gain

    svc->setAudioGroupVolume(1, 0.0f);
    EXPECT_EQ(leftAt(callback(10), 5), 0.0f);

    step([&] { svc->setSourceGroup(s, 3); });
    svc->setAudioGroupVolume(3, 0.5f);
    // A muted group does not hold its sources back: the two earlier callbacks used frames 0 to 19,
    // the second of them silently, so index 5 is now frame 25. Centre 0.5 times group volume 0.5
    // gives 0.25.
    EXPECT_FLOAT_EQ(leftAt(callback(10), 5), frameValue(25) * 0.25f);
}

TEST_F(Services, VolumePanningAndRate) {
    hw::SourceHandle s = nullptr;
    step([&] {
        s = startLeft();
        svc->setSourceVolume(s, 0.5f);
        svc->setSourceRate(s, 2.0f);
    });
    const auto out = callback(100);
    for (int i : {0, 1, 37, 99}) {
        // At rate 2 each output frame moves two frames on, so index 37 reads frame 74: 0.0074 *
        // 0.5 = 0.0037.
        EXPECT_FLOAT_EQ(leftAt(out, static_cast<size_t>(i)), frameValue(2 * i) * 0.5f);
        EXPECT_EQ(rightAt(out, static_cast<size_t>(i)), 0.0f);
    }
    step([&] { svc->setSourcePanning(s, 0.75f); });
    const auto panned = callback(1);
    // The 100 frames at rate 2 left the source at frame 200. Panning 0.75 splits the volume of 0.5
    // into 0.25 * 0.5 = 0.125 left and 0.75 * 0.5 = 0.375 right, in full from the first frame
    // after the change.
    EXPECT_FLOAT_EQ(leftAt(panned, 0), frameValue(200) * 0.125f);
    EXPECT_FLOAT_EQ(rightAt(panned, 0), frameValue(200) * 0.375f);
}

TEST_F(Services, PauseKeepsThePositionAndPlayContinues) {
    hw::SourceHandle s = nullptr;
    step([&] { s = startLeft(); });
    callback(100);
    step([&] { svc->pauseSource(s); });
    EXPECT_EQ(leftAt(callback(100), 50), 0.0f);
    step([&] { svc->playSource(s); });
    // Frames 0 to 99 were played before the pause and the silent callback used none, so playing
    // goes on at frame 100.
    EXPECT_FLOAT_EQ(leftAt(callback(10), 0), frameValue(100));
    EXPECT_FALSE(svc->sourceDone(s));
}

TEST_F(Services, EndedEffectSetBackSoundsAgainButStaysDone) {
    const hw::SampleInfo shortEffect = effectInfo(0, 200);
    hw::SourceHandle s = nullptr;
    step([&] { s = svc->createSourceFromSample(&shortEffect); });
    // 735 frames run well past the 200 of the effect, so it ends within this callback.
    callback(735);
    EXPECT_TRUE(svc->sourceDone(s));
    // Index 1 and not 0, since the ramp is zero at frame 0 and a restarted effect would look
    // silent there.
    EXPECT_EQ(leftAt(callback(10), 1), 0.0f);
    step([&] {
        svc->setSourcePosition(s, 12345);  // the value is not used: back to the start
        svc->playSource(s);
    });
    const auto again = callback(10);
    EXPECT_FLOAT_EQ(leftAt(again, 3), frameValue(3) * 0.5f);
    // Done is not taken back by a new position and a play call: the source is heard again from
    // frame 3's value above and still reports done.
    EXPECT_TRUE(svc->sourceDone(s));
}

TEST_F(Services, TimeIsSetFromTheOutputRateAndReadBack) {
    hw::SourceHandle s = nullptr;
    step([&] {
        s = startLeft();
        svc->setSourceTime(s, 0.1f);  // 4,410 frames in
    });
    const auto out = callback(735);
    EXPECT_FLOAT_EQ(leftAt(out, 0), frameValue(4410));
    // The time read back includes what was rendered since: 4,410 + 735 = 5,145 frames, about
    // 0.1167 seconds.
    EXPECT_FLOAT_EQ(svc->getSourceTime(s), (4410.0f + 735.0f) / 44100.0f);
    step([&] { svc->setSourceTime(s, -3.0f); });  // kept inside the effect
    EXPECT_FLOAT_EQ(leftAt(callback(2), 1), frameValue(1));
}

TEST_F(Services, CancelFadesAnEffectAndDestroyFreesIt) {
    // The effect loops over its whole length, so it cannot end by running out and only the cancel
    // can make it done.
    const hw::SampleInfo looping = loopingInfo(0, 10000, 0, 10000);
    hw::SourceHandle s = nullptr;
    step([&] { s = svc->createSourceFromSample(&looping); });
    callback(100);
    step([&] { svc->cancelSource(s); });
    callback(300);
    // The fade takes time: the source is not yet done 300 frames after the cancel, but is by 600.
    EXPECT_FALSE(svc->sourceDone(s));
    callback(300);
    EXPECT_TRUE(svc->sourceDone(s));

    // Destroying takes three stages in this order: the call with its update, a callback that
    // retires the source, and a second update that lowers the live count. The count is therefore
    // unchanged until the last one.
    const int64_t live = theMixer().liveCount;
    step([&] { svc->destroySource(s); });
    callback(10);
    EXPECT_EQ(theMixer().liveCount, live);  // retired by the audio thread only
    velmo::audio::updateMixer();
    EXPECT_EQ(theMixer().liveCount, live - 1);
}

TEST_F(Services, GroupsOutsideZeroToSevenAreIndexErrors) {
    hw::SourceHandle s = svc->createSourceFromSample(&ramp);
    // -1 and 8 are the nearest values outside the range, one on each side. The error comes from
    // the call itself, with no update or callback needed.
    for (int32_t group : {-1, 8, 1000}) {
        EXPECT_THROW(svc->setAudioGroupVolume(group, 1.0f), velmo::Fatal) << group;
        EXPECT_THROW(svc->setSourceGroup(s, group), velmo::Fatal) << group;
    }
}

TEST_F(Services, FileExtensionsChooseThePlayerExactlyAsWritten) {
    const std::pair<const char*, const char*> refused[] = {
        {"modules/hq/jingle.wav", "Loading .wav from filesystem is unsupported."},
        {"modules/hq/song.OGG", "Unsupported file extension for modules/hq/song.OGG"},
        {"modules/xm/song.XM", "Unsupported file extension for modules/xm/song.XM"},
        {"modules/hq/song.mp3", "Unsupported file extension for modules/hq/song.mp3"},
        {"modules/hq/song", "Unsupported file extension for modules/hq/song"},
    };
    for (const auto& [path, text] : refused) {
        try {
            svc->createSourceFromFile(path, false);
            ADD_FAILURE() << path << " was accepted";
        } catch (const velmo::Fatal& e) {
            // Looks for the text inside the message, so the error may carry more around it.
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    }
    // A refused file must not leave a source behind in the mixer.
    EXPECT_EQ(theMixer().liveCount, 0);
}

// Global because SDL takes a plain function pointer, which cannot capture a local vector.
std::vector<std::string> gLogLines;
void captureLog(void*, int, SDL_LogPriority, const char* message) { gLogLines.emplace_back(message); }

TEST_F(Services, MissingMusicFilesAreLoggedAndGiveSourcesThatAreDoneAtOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"./modules/xm//missing.xm", "Failed to load module modules/xm/missing.xm: cannot open (No such file or directory)"},
        {"modules/hq/missing.ogg", "Failed to open vorbis file modules/hq/missing.ogg (missing or unreadable)"},
        {"modules/xm/missing.it", "Failed to load module modules/xm/missing.it: cannot open (No such file or directory)"},
    };
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    // SDL's log output is set for the whole process, so the former function and its data are kept
    // and put back after the loop.
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction(captureLog, nullptr);
    for (const auto& [path, line] : cases) {
        SCOPED_TRACE(path);
        gLogLines.clear();
        hw::SourceHandle s = nullptr;
        step([&] {
            s = svc->createSourceFromFile(path, true);
            svc->playSource(s);
            svc->setSourceVolume(s, 1.0f);
        });
        ASSERT_NE(s, nullptr);
        // Exactly one line is expected, although the source is also played and given a volume. The
        // first case shows that the path is tidied before use: "./" and the doubled slash are gone
        // from the message.
        EXPECT_EQ(gLogLines, std::vector<std::string>{line});
        EXPECT_TRUE(svc->sourceDone(s));
        const auto out = callback(735);
        EXPECT_EQ(leftAt(out, 100), 0.0f);
        step([&] { svc->destroySource(s); });
        // The destroyed source needs this callback and the update after it before it leaves the
        // live count, which must be zero after the loop.
        callback(10);
        velmo::audio::updateMixer();
    }
    SDL_LogSetOutputFunction(previous, previousData);
    EXPECT_EQ(theMixer().liveCount, 0);
}

TEST_F(Services, ModuleFileSourceStartsInGroupZeroAndReportsItsPosition) {
    const std::string path = tempPath("services.mod");
    writeTestModule(path, 3);
    hw::SourceHandle s = nullptr;
    step([&] {
        s = svc->createSourceFromFile(path.c_str(), true);
        svc->playSource(s);
    });
    // With group 1 silent the module must still be heard, and with group 0 silent it must not,
    // which together place it in group 0.
    svc->setAudioGroupVolume(1, 0.0f);
    auto loud = [](const std::vector<float>& out) {
        float peak = 0.0f;
        for (float v : out) peak = std::max(peak, std::abs(v));
        return peak;
    };
    EXPECT_GT(loud(callback(735)), 0.01f);
    svc->setAudioGroupVolume(0, 0.0f);
    EXPECT_EQ(loud(callback(735)), 0.0f);

    // For a module the position is an order number, and 2 is the last of the three orders written.
    // The 735 frames rendered next last about 16.7 ms, less than the 40 ms of an order, so the
    // position is still 2. Group 0 is silent here, yet the module plays on.
    step([&] { svc->setSourcePosition(s, 2); });
    callback(735);
    EXPECT_EQ(svc->getSourcePosition(s), 2);
    EXPECT_GT(svc->getSourceTime(s), 0.0f);
}

}  // namespace
}  // namespace audiotest
