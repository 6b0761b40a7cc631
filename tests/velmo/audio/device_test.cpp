// The mixer on a real SDL audio device: the disk driver writes every buffer
// the audio thread produces to a file, which the tests then read back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "audio_test_support.h"
#include "test_module.h"
#include "velmo/audio/mixer.h"
#include "velmo/services.h"

namespace audiotest {
namespace {

// Plays sources through the service table on SDL's disk driver and compares the captured float
// samples with computed ones. SetUp names a capture file after the running test and opens the
// mixer; the test makes its service calls, mostly inside step(), and lets game steps run while the
// audio thread produces buffers. stop() closes the mixer before it reads the capture, so questions
// about live handles come before it. TearDown calls stop() when the test has not done so.
struct Device : ::testing::Test {
    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();
    // Points into block, so it is valid only as long as block lives.
    const hw::HostServiceTable* svc = nullptr;
    std::string capturePath;
    std::vector<float> blob;
    bool open = false;

    void SetUp() override {
        velmo::fillServiceTable(*block);
        svc = &block->services;
        capturePath = tempPath(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".raw");
        // The SDL variables have to be in place before openMixer, because SDL looks at them when
        // it starts the driver and opens the device.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capturePath.c_str(), 1);
        // Waits 1 ms between buffers instead of a buffer's playing time, so the capture runs
        // faster than real time.
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        velmo::audio::openMixer();
        open = true;
    }
    void TearDown() override {
        if (open) stop();
    }

    // Stops the device and returns everything it played.
    std::vector<float> stop() {
        velmo::audio::closeMixer();
        // The repeated close must do no harm.
        velmo::audio::closeMixer();  // as at shutdown
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
        // Opening at the end makes tellg give the size in bytes; divided by sizeof(float) it is
        // the number of samples, two for each stereo frame.
        std::ifstream in(capturePath, std::ios::binary | std::ios::ate);
        std::vector<float> out(static_cast<size_t>(in.tellg()) / sizeof(float));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
        return out;
    }

    // One game step: the calls, then a single updateMixer, so everything inside calls belongs to
    // the same step.
    static void step(const std::function<void()>& calls) {
        calls();
        velmo::audio::updateMixer();
    }
    // Runs game steps (without calls) until the condition holds.
    static void stepUntil(const std::function<bool()>& done) {
        // A condition that is not met fails after 20 seconds instead of hanging. The ASSERT leaves
        // only this helper, so the calling test carries on, marked as failed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            velmo::audio::updateMixer();
        }
    }
    static void waitCallbacks(uint64_t n) {
        const uint64_t target = theMixer().callbacks.load() + n;
        // Compares with >= because several callbacks may run between two polls.
        stepUntil([&] { return theMixer().callbacks.load() >= target; });
    }

    // Side 0 is left and 1 is right in the interleaved samples; index 7 on the right is frame 3. A
    // silent side gives the total number of frames.
    static size_t firstSounding(const std::vector<float>& out, size_t side) {
        for (size_t i = side; i < out.size(); i += 2) {
            if (out[i] != 0.0f) return i / 2;
        }
        return out.size() / 2;
    }
    // Sources start with the first chunk of a callback: the start of the
    // buffer in which they first sound.
    static size_t startBuffer(const std::vector<float>& out) {
        // Takes the earlier side, then rounds down to a whole buffer: with buffers of 1,024
        // frames, a first sound at frame 2,050 gives 2,048.
        const size_t first = std::min(firstSounding(out, 0), firstSounding(out, 1));
        return first / kBufferFrames * kBufferFrames;
    }
};

// Panning one source hard left and the other hard right lets each side of the capture show the
// start of one source. The distance of 735 frames is 1/60 second at 44,100 Hz.
TEST_F(Device, EffectsStartedInConsecutiveStepsStart735FramesApart) {
    blob.assign(3000, 0.5f);
    svc->setSampleData(blob.data());
    const hw::SampleInfo info = effectInfo(0, 3000);
    hw::SourceHandle a = nullptr;
    hw::SourceHandle b = nullptr;
    // Both steps happen between two callbacks, so they fall into one buffer.
    SDL_LockAudio();
    step([&] {
        a = svc->createSourceFromSample(&info);
        svc->setSourcePanning(a, 0.0f);
        svc->playSource(a);
    });
    step([&] {
        b = svc->createSourceFromSample(&info);
        svc->setSourcePanning(b, 1.0f);
        svc->playSource(b);
    });
    SDL_UnlockAudio();
    stepUntil([&] { return svc->sourceDone(a) && svc->sourceDone(b); });
    const auto out = stop();
    const size_t left = firstSounding(out, 0);
    const size_t right = firstSounding(out, 1);
    EXPECT_EQ(left % kBufferFrames, 0u);
    EXPECT_EQ(right - left, 735u);
    EXPECT_EQ(leftAt(out, left), 0.5f);
    EXPECT_EQ(rightAt(out, right), 0.5f);
}

TEST_F(Device, MonoEffectAtCentreAddsHalfToEachSide) {
    blob.assign(1000, 0.6f);
    svc->setSampleData(blob.data());
    const hw::SampleInfo info = effectInfo(0, 1000);
    hw::SourceHandle s = nullptr;
    // There is no playSource or panning call: the effect is expected to sound from its creation,
    // and at the centre.
    step([&] { s = svc->createSourceFromSample(&info); });
    stepUntil([&] { return svc->sourceDone(s); });
    const auto out = stop();
    const size_t first = firstSounding(out, 0);
    for (size_t i = first; i < first + 1000; ++i) {
        // The comparison can be exact, since halving a float changes only its exponent: 0.6f / 2
        // is 0.3f to the last bit.
        ASSERT_EQ(leftAt(out, i), 0.3f) << i;
        ASSERT_EQ(rightAt(out, i), 0.3f) << i;
    }
    EXPECT_EQ(leftAt(out, first + 1000), 0.0f);
}

TEST_F(Device, SoftCancelFadesOver500Frames) {
    blob.assign(100, 1.0f);
    svc->setSampleData(blob.data());
    // A looped constant of 1.0 panned hard left makes each left sample equal to the gain, and the
    // source cannot end before it is cancelled.
    const hw::SampleInfo info = loopingInfo(0, 100, 0, 100);
    hw::SourceHandle s = nullptr;
    step([&] {
        s = svc->createSourceFromSample(&info);
        svc->setSourcePanning(s, 0.0f);
    });
    // Lets some output at full gain come first, so that the start of the fade can be found as the
    // first sample that is not 1.0.
    waitCallbacks(3);
    step([&] { svc->cancelSource(s); });
    stepUntil([&] { return svc->sourceDone(s); });
    const auto out = stop();
    size_t i = firstSounding(out, 0);
    while (i < out.size() / 2 && leftAt(out, i) == 1.0f) ++i;
    const std::vector<float> gains = fadeGains();
    // In exact arithmetic the 500th gain would be 0 and drop out, leaving 499; float32 rounding
    // leaves it just above 0, so it counts.
    ASSERT_EQ(gains.size(), 500u);
    for (size_t k = 0; k < gains.size(); ++k) ASSERT_EQ(leftAt(out, i + k), gains[k]) << k;
    EXPECT_EQ(leftAt(out, i + 500), 0.0f);
}

TEST_F(Device, TrackerModuleAtItsGain) {
    const std::string path = tempPath("device.mod");
    writeTestModule(path, 3);
    svc->setAudioGroupVolume(0, 0.8f);
    hw::SourceHandle s = nullptr;
    step([&] {
        s = svc->createSourceFromFile(path.c_str(), false);
        svc->setSourceVolume(s, 0.5f);
        svc->playSource(s);
    });
    stepUntil([&] { return svc->sourceDone(s); });
    const auto out = stop();
    const size_t start = startBuffer(out);
    std::vector<int> chunks;
    // Each pair adds up to 1,024 frames, so the 20 pairs ask the reference for 20,480 frames in
    // chunks of these sizes.
    for (int i = 0; i < 20; ++i) chunks.insert(chunks.end(), {735, 289});
    // The expected gain is source volume times group volume, 0.5 × 0.8 = 0.4.
    const auto expected = referenceModuleMix(path, chunks, 0.5f * 0.8f, false);
    // start counts frames while expected.size() counts samples, hence the factor of 2 on start
    // alone.
    ASSERT_LE(2 * start + expected.size(), out.size());
    for (size_t j = 0; j < expected.size(); ++j) ASSERT_FLOAT_EQ(out[2 * start + j], expected[j]) << j;
    for (size_t j = 2 * start + expected.size(); j < out.size(); ++j) ASSERT_EQ(out[j], 0.0f);
}

TEST_F(Device, RecordingCommandsSentWhileLoadingArriveTogetherAfterTheLoad) {
    const auto reference = decodeRecording(fixture("loop_len.ogg"));
    svc->setAudioGroupVolume(2, 0.5f);
    hw::SourceHandle s = nullptr;
    // No callback runs within the step (should the load be done already).
    SDL_LockAudio();
    step([&] {
        s = svc->createSourceFromFile(fixture("loop_len.ogg").c_str(), true);
        // Play is sent before the volume and the group, so a mixer that applied the commands one
        // by one as it went could let the first frames out at the wrong gain.
        svc->playSource(s);
        svc->setSourceVolume(s, 0.25f);
        svc->setSourceGroup(s, 2);
    });
    SDL_UnlockAudio();
    stepUntil([&] { return !static_cast<SourceObj*>(s)->loading.load(); });
    const uint64_t before = theMixer().callbacks.load();
    // Leaves time for the 4,000 frames compared below; the size check there catches a capture that
    // is too short.
    stepUntil([&] { return theMixer().callbacks.load() > before + 8; });
    const auto out = stop();

    // From its very first frame the recording plays at 0.25 × 0.5, and its
    // 500-frame tagged loop (1,000 to 1,500) repeats exactly.
    const size_t start = startBuffer(out);
    const size_t frames = 4000;
    ASSERT_LE(2 * (start + frames), out.size());
    for (size_t i = 0; i < frames; ++i) {
        // Output frame 1,499 is the last before the jump; 1,500 maps back to 1,000, and 2,100 to
        // 1,000 + 600 % 500 = 1,100.
        const size_t frame = i < 1500 ? i : 1000 + (i - 1500) % 500;
        for (size_t side = 0; side < 2; ++side) {
            ASSERT_EQ(out[2 * (start + i) + side], recordingOut(reference[2 * frame + side], 0.125f)) << "frame " << i;
        }
    }
}

TEST_F(Device, DestroyedSourceIsFreedOnTheMainThreadOnly) {
    blob.assign(100, 0.25f);
    svc->setSampleData(blob.data());
    const hw::SampleInfo info = loopingInfo(0, 100, 0, 100);
    hw::SourceHandle s = nullptr;
    step([&] { s = svc->createSourceFromSample(&info); });
    waitCallbacks(2);
    // Called outside step() on purpose, as the updateMixer there would free the source. For the
    // same reason the wait below sleeps by itself and does not use waitCallbacks.
    svc->destroySource(s);
    const uint64_t target = theMixer().callbacks.load() + 3;
    while (theMixer().callbacks.load() < target) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Several callbacks later, still not freed: only the main thread frees.
    EXPECT_EQ(theMixer().liveCount, 1);
    {
        // The audio thread is still running, so the lists are read under the mixer's lock.
        std::lock_guard guard(theMixer().lock);
        EXPECT_EQ(theMixer().retired.size(), 1u);
        EXPECT_TRUE(theMixer().sources.empty());
    }
    velmo::audio::updateMixer();
    EXPECT_EQ(theMixer().liveCount, 0);
}

TEST_F(Device, ClosingReleasesEverythingAndReopeningStartsAfresh) {
    blob.assign(100, 0.25f);
    svc->setSampleData(blob.data());
    const hw::SampleInfo info = loopingInfo(0, 100, 0, 100);
    const std::string path = tempPath("close.mod");
    writeTestModule(path, 2);
    step([&] {
        svc->playSource(svc->createSourceFromFile(path.c_str(), true));
        svc->createSourceFromSample(&info);
        svc->playSource(svc->createSourceFromFile(fixture("plain.ogg").c_str(), true));
        svc->setAudioGroupVolume(5, 0.0f);
    });
    waitCallbacks(2);
    // Closing right after this step also covers a source whose load may be unfinished.
    step([&] { svc->createSourceFromFile(fixture("loop_second.ogg").c_str(), true); });  // maybe still loading
    velmo::audio::closeMixer();
    velmo::audio::closeMixer();
    EXPECT_EQ(theMixer().liveCount, 0);
    EXPECT_TRUE(theMixer().pendingCommands.empty());

    velmo::audio::openMixer();
    EXPECT_EQ(theMixer().tick.load(), 0);
    // Group 5 was set to 0 before closing, so 1.0 shows that the volumes were reset.
    EXPECT_EQ(theMixer().groupVolumes[5].load(), 1.0f);
    hw::SourceHandle s = nullptr;
    // The same looping sample is used without another setSampleData, so blob must stay unchanged
    // across the reopening.
    step([&] { s = svc->createSourceFromSample(&info); });
    waitCallbacks(2);
    EXPECT_FALSE(svc->sourceDone(s));
    EXPECT_EQ(theMixer().liveCount, 1);
}

}  // namespace
}  // namespace audiotest
