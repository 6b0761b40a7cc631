// Mixing arithmetic of sound effects, driven through the mixer's callback
// body without an audio device.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

#include "audio_test_support.h"

namespace audiotest {
namespace {

// Runs the mixer's callback body through render and compares the interleaved output with values
// worked out by hand or by a second calculation. A test puts its frames in the blob, starts
// effects from records that point into it, queues commands and then renders. Queued commands
// change a source only when a callback runs, so a check on rate, time or sound has to follow a
// render. The mixer sees the blob and the records by address alone, so the Fixture must stay in
// place, unchanged, while it renders.
struct Fixture {
    Mixer mixer;
    std::vector<float> blob;
    std::deque<hw::SampleInfo> infos;  // records must outlive their sources

    explicit Fixture(std::vector<float> data) : blob(std::move(data)) { mixer.sampleData.store(blob.data()); }

    // The address of the new record goes to the source. A deque keeps its elements in place when
    // it grows at the end, so earlier sources keep valid records; a vector could move them.
    SourceObj* start(const hw::SampleInfo& info) { return createSampleSource(mixer, &infos.emplace_back(info)); }
    void send(CommandKind kind, SourceObj* source, float value = 0.0f) { queueCommand(mixer, kind, source, value); }
};

struct PanCase {
    const char* name;
    std::vector<float> data;  // one frame
    uint16_t channels;
    float pan;
    float volume;
    float groupVolume;
    float left;
    float right;
};

TEST(EffectMixing, PanningAndGainFollowTheLinearLaw) {
    // Left is sample x gain x (1 - pan) and right is sample x gain x pan, with gain = volume x
    // group volume. Quarter pan at half volume: 0.8 x 0.5 = 0.4, of which 0.75 goes left (0.3) and
    // 0.25 right (0.1). Stereo uses the same factors on its own two samples, so the centre halves
    // both.
    const PanCase cases[] = {
        {"mono centre adds half to each side", {0.8f}, 1, 0.5f, 1.0f, 1.0f, 0.4f, 0.4f},
        {"mono hard left", {0.8f}, 1, 0.0f, 1.0f, 1.0f, 0.8f, 0.0f},
        {"mono hard right", {0.8f}, 1, 1.0f, 1.0f, 1.0f, 0.0f, 0.8f},
        {"mono quarter pan at half volume", {0.8f}, 1, 0.25f, 0.5f, 1.0f, 0.3f, 0.1f},
        {"group gain times volume", {0.8f}, 1, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f},
        {"stereo keeps its sides", {0.6f, -0.4f}, 2, 0.5f, 1.0f, 1.0f, 0.3f, -0.2f},
        {"stereo hard left drops the right side", {0.6f, -0.4f}, 2, 0.0f, 1.0f, 1.0f, 0.6f, 0.0f},
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> data;
        // One frame repeated 2000 times makes the output independent of the read position, and is
        // long enough for the effect not to end within the 735 frames rendered.
        for (int i = 0; i < 2000; ++i) data.insert(data.end(), c.data.begin(), c.data.end());
        Fixture f(data);
        SourceObj* s = f.start(effectInfo(0, 2000, c.channels));
        f.send(CommandKind::SetSourcePanning, s, c.pan);
        f.send(CommandKind::SetSourceVolume, s, c.volume);
        f.mixer.groupVolumes[1].store(c.groupVolume);
        const auto out = render(f.mixer, 735);
        for (size_t i : {size_t{0}, size_t{734}}) {
            EXPECT_FLOAT_EQ(leftAt(out, i), c.left);
            EXPECT_FLOAT_EQ(rightAt(out, i), c.right);
        }
    }
}

TEST(EffectMixing, LoudSourcesSumUnclipped) {
    Fixture f(std::vector<float>(1000, 0.9f));
    // Hard left keeps each source at its full 0.9, so the sum is 1.8. A clamp at 1.0 anywhere in
    // the mix would show here.
    for (int i = 0; i < 2; ++i) f.send(CommandKind::SetSourcePanning, f.start(effectInfo(0, 1000)), 0.0f);
    const auto out = render(f.mixer, 100);
    EXPECT_FLOAT_EQ(leftAt(out, 50), 1.8f);
}

TEST(EffectMixing, EffectAt48kStepsFasterAndMixesOnlyItsLastFrames) {
    constexpr int frames = 2000;
    std::vector<float> ramp(frames);
    for (int k = 0; k < frames; ++k) ramp[static_cast<size_t>(k)] = static_cast<float>(k);
    Fixture f(ramp);
    SourceObj* s = f.start(effectInfo(0, frames, 1, 48000));
    f.send(CommandKind::SetSourcePanning, s, 0.0f);

    // Expected read positions: float32 steps of 48000/44100 from 0.
    const float step = 48000.0f / 44100.0f * 1.0f;
    std::vector<float> expected;
    float pos = 0.0f;
    bool ended = false;
    int64_t lastFrames = 0;
    // The position is summed in float32, step by step, because the comparison below is exact;
    // multiplying the step by the index would round differently. 735 steps of about 1.088 cover
    // 800 source frames, so the third chunk starts near frame 1600.
    for (int chunk = 0; chunk < 4 && !ended; ++chunk) {
        int64_t toMix = 735;
        const int64_t remaining = frames - static_cast<int64_t>(pos);
        if (remaining < 735) {
            ended = true;
            toMix = std::max<int64_t>(remaining, 0);
            lastFrames = toMix;
        }
        for (int64_t i = 0; i < 735; ++i) {
            if (i < toMix) {
                // The last chunk mixes as many output frames as source frames remain, about 400,
                // yet each one advances by more than a frame. The position passes 1999 after some
                // 367 of them, and the rest repeat the last frame instead of reading past the
                // data.
                expected.push_back(static_cast<float>(std::min<int64_t>(static_cast<int64_t>(pos), frames - 1)));
                pos += step;
            } else {
                expected.push_back(0.0f);
            }
        }
    }
    ASSERT_TRUE(ended);
    // Buffers of exactly 735 frames keep the mixer's chunks equal to those of the loop above.
    // Another split would move the point where the remaining frames are compared with the chunk
    // length.
    const auto out = render(f.mixer, static_cast<int>(expected.size()), 735);
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(leftAt(out, i), expected[i]) << "frame " << i;
    EXPECT_TRUE(s->done.load());
    // The third chunk is the last; it mixes only the frames that were left
    // (about 400 of its 735).
    EXPECT_EQ(expected.size(), 3u * 735u);
    EXPECT_NEAR(lastFrames, 400, 1);
    EXPECT_GT(leftAt(out, 2 * 735 + static_cast<size_t>(lastFrames) - 1), 1500.0f);
    EXPECT_EQ(leftAt(out, 2 * 735 + static_cast<size_t>(lastFrames)), 0.0f);
}

struct LoopCase {
    const char* name;
    uint32_t loopStart;
    uint32_t loopEnd;
    float rate;
};

TEST(EffectMixing, LoopingEffectNeverReadsAtOrBeyondItsLoopEnd) {
    // A step of 3 over the loop 20 to 22 reads 18, 21 and then reaches 24. Taking off the loop
    // length of 2 once gives 22, which is still not below the end, so a single subtraction is not
    // enough for this case.
    const LoopCase cases[] = {
        {"loop within the effect", 20, 60, 1.0f},
        {"loop to the effect's end", 20, 100, 1.0f},
        {"step longer than the loop", 20, 22, 3.0f},
        {"fractional step", 10, 17, 1.37f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Frames of the loop and before it hold k / 1000; frames from the loop
        // end on hold a marker that must never be heard.
        std::vector<float> data(100);
        for (uint32_t k = 0; k < 100; ++k) data[k] = k < c.loopEnd ? static_cast<float>(k) / 1000.0f : 100.0f;
        Fixture f(data);
        SourceObj* s = f.start(loopingInfo(0, 100, c.loopStart, c.loopEnd));
        f.send(CommandKind::SetSourcePanning, s, 0.0f);
        f.send(CommandKind::SetSourceRate, s, c.rate);
        const auto out = render(f.mixer, 3 * 735, 735);
        bool wrapped = false;
        for (size_t i = 0; i < 3 * 735; ++i) {
            ASSERT_LT(leftAt(out, i), 1.0f) << "frame " << i;
            // The data rises up to the loop end, so a drop between neighbouring frames can only be
            // a jump back. It must land at the loop start or later, not in the lead-in before it.
            if (i > 0 && leftAt(out, i) < leftAt(out, i - 1)) {
                wrapped = true;
                EXPECT_GE(leftAt(out, i), static_cast<float>(c.loopStart) / 1000.0f);
            }
        }
        EXPECT_TRUE(wrapped);
        EXPECT_FALSE(s->done.load());
    }
}

TEST(EffectMixing, LoopingEffectContinuesAtLoopStartRightAfterLoopEnd) {
    std::vector<float> data(100);
    for (int k = 0; k < 100; ++k) data[static_cast<size_t>(k)] = static_cast<float>(k);
    Fixture f(data);
    f.send(CommandKind::SetSourcePanning, f.start(loopingInfo(0, 100, 20, 60)), 0.0f);
    const auto out = render(f.mixer, 200);
    // 0..59, then 20..59 again and again.
    for (size_t i = 0; i < 200; ++i) {
        // Frame 59 is the last before the end, frame 60 reads 20 again, frame 99 reads 59 and
        // frame 100 is back at 20.
        const float expected = i < 60 ? static_cast<float>(i) : static_cast<float>(20 + (i - 60) % 40);
        ASSERT_EQ(leftAt(out, i), expected) << "frame " << i;
    }
}

TEST(EffectMixing, SoftCancelFadesOver500FramesWhateverTheChunks) {
    Fixture f(std::vector<float>(100, 1.0f));
    SourceObj* s = f.start(loopingInfo(0, 100, 0, 100));
    f.send(CommandKind::SetSourcePanning, s, 0.0f);
    render(f.mixer, 100, 100);
    f.send(CommandKind::SoftCancelSource, s);

    // The data is 1.0 and panned hard left, so each output sample is the fade gain itself and can
    // be compared exactly.
    const std::vector<float> gains = fadeGains();
    ASSERT_EQ(gains.size(), 500u);  // 500 frames of falling gain, silence from the 501st
    // Buffers of 300 frames: the fade crosses two callbacks.
    const auto first = render(f.mixer, 300, 300);
    EXPECT_FALSE(s->done.load());
    const auto second = render(f.mixer, 300, 300);
    EXPECT_TRUE(s->done.load());
    for (size_t k = 0; k < 600; ++k) {
        const float got = k < 300 ? leftAt(first, k) : leftAt(second, k - 300);
        const float expected = k < gains.size() ? gains[k] : 0.0f;
        ASSERT_EQ(got, expected) << "fade frame " << k;
    }
    // A faded-out effect stays silent when played again.
    f.send(CommandKind::PlaySource, s);
    const auto after = render(f.mixer, 100);
    EXPECT_EQ(leftAt(after, 0), 0.0f);
}

struct RateCase {
    const char* name;
    uint32_t sampleRate;
    float value;
    float rate;  // the rate the value gives, worked out by hand below
};

TEST(EffectMixing, RateSetsTheStepAndRefusesRatesAtOrBelowZero) {
    // At 32,000 Hz or less: c = trunc(1024 x), q = (sr 128 + 985) div 1971,
    // d = (q c) >> 8, rate = 4c / d x.
    const RateCase cases[] = {
        {"high rate takes the value", 44100, 2.0f, 2.0f},
        // c = 1024, q = 2823385 div 1971 = 1432, d = 1432 x 4 = 5728
        {"22,050 Hz goes through the fixed-point step", 22050, 1.0f, 4096.0f / 5728.0f * 1.0f},
        // c = 1536, q = 4096985 div 1971 = 2078, d = 2078 x 6 = 12468
        {"32,000 Hz still fixed-point", 32000, 1.5f, 6144.0f / 12468.0f * 1.5f},
        // c = trunc(716.8) = 716, q = 1412185 div 1971 = 716, d = 512656 >> 8 = 2002
        {"fractions are cut at every stage", 11025, 0.7f, 2864.0f / 2002.0f * 0.7f},
        {"zero is ignored", 44100, 0.0f, 1.0f},
        {"negative is ignored", 22050, -1.0f, 1.0f},
        {"not a number is ignored", 44100, std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The largest step here is 2 frames, or 1470 over the render, so no case comes near the
        // end and the time is not cut off.
        Fixture f(std::vector<float>(20000, 0.5f));
        SourceObj* s = f.start(effectInfo(0, 20000, 1, c.sampleRate));
        f.send(CommandKind::SetSourceRate, s, c.value);
        render(f.mixer, 735);
        EXPECT_FLOAT_EQ(s->rate, c.rate);
        // The position counts frames at the effect's own rate, so dividing by that rate gives
        // seconds. At 44,100 Hz and rate 2 the step is 2, the position 1470 and the time 1470 /
        // 44100, about 0.033 s.
        const float step = static_cast<float>(c.sampleRate) / 44100.0f * c.rate;
        float pos = 0.0f;
        for (int i = 0; i < 735; ++i) pos += step;
        EXPECT_FLOAT_EQ(s->time.load(), pos / static_cast<float>(c.sampleRate));
    }
}

TEST(EffectMixing, RefusedLoopsAndMissingBlobEndTheSource) {
    std::vector<float> data(300, 1.0f);
    Fixture f(data);
    const hw::SampleInfo empty = loopingInfo(0, 100, 40, 40);
    const hw::SampleInfo outside = loopingInfo(0, 100, 40, 101);
    // This loop lies inside the 300 frames of the blob but outside the 100 of the effect, so the
    // limit that counts is the record's length and not the memory behind it.
    const hw::SampleInfo beyond = loopingInfo(0, 100, 200, 300);
    for (const hw::SampleInfo* info : {&empty, &outside, &beyond}) {
        SourceObj* s = f.start(*info);
        f.send(CommandKind::PlaySource, s);  // played anyway: stays silent
        // No callback has run yet: a refused loop ends the source on the calling side.
        EXPECT_TRUE(s->done.load());
    }
    EXPECT_EQ(leftAt(render(f.mixer, 100), 10), 0.0f);

    // With no blob stored, a valid record is of no use, and the source must be done once a
    // callback has tried to mix it.
    Mixer noBlob;
    const hw::SampleInfo info = effectInfo(0, 100);
    SourceObj* s = createSampleSource(noBlob, &info);
    render(noBlob, 100);
    EXPECT_TRUE(s->done.load());
}

}  // namespace
}  // namespace audiotest
