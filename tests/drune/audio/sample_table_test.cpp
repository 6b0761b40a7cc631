// The sound effects as built: the table covers the blob without gaps, keeps
// the rates, channel counts and looping records the game and the runner
// rely on, and every effect is a sound of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "drune/audio/samples.h"

namespace {

using drune::audio::kSampleValueCount;
using drune::audio::kSfxCount;
using drune::audio::sampleInfos;

// SampleInfo counts start and end in single values, so both are divided by the channel count:
// 86396 stereo values make 43198 frames.
uint32_t frames(const hw::SampleInfo& s) { return (s.end - s.start) / s.channels; }

TEST(SampleTable, RecordsCoverTheBlobInNumberOrder) {
    uint32_t expectedStart = 0;
    for (int n = 0; n < kSfxCount; ++n) {
        const hw::SampleInfo& s = sampleInfos[n];
        // Each record has to begin exactly where the one before it ended, so either a gap or an
        // overlap fails here.
        EXPECT_EQ(s.start, expectedStart) << n;
        EXPECT_GT(s.end, s.start) << n;
        // A partial last frame would make frames() round down and hide the stray value.
        EXPECT_EQ((s.end - s.start) % s.channels, 0u) << n;
        expectedStart = s.end;
    }
    // After the loop this holds the end of the last record, so values left over at the end of the
    // blob fail too.
    EXPECT_EQ(expectedStart, kSampleValueCount);
}

TEST(SampleTable, RatesChannelsAndLengths) {
    std::map<uint32_t, int> rates;
    std::map<int, int> channels;
    for (int n = 0; n < kSfxCount; ++n) {
        const hw::SampleInfo& s = sampleInfos[n];
        ++rates[s.sampleRate];
        ++channels[s.channels];
        const double seconds = static_cast<double>(frames(s)) / s.sampleRate;
        EXPECT_GE(seconds, 0.069) << n;
        EXPECT_LE(seconds, 7.7) << n;
        // The pad bytes are ORed together, so one nonzero byte is enough to fail.
        EXPECT_EQ(s.pad0_[0] | s.pad0_[1] | s.pad1_[0] | s.pad1_[1] | s.pad1_[2], 0) << n;
    }
    // Both maps add up to 172 records (2 + 163 + 7 and 59 + 113), so adding or removing an effect
    // means updating both.
    EXPECT_EQ(rates, (std::map<uint32_t, int>{{44092, 2}, {44100, 163}, {48000, 7}}));
    EXPECT_EQ(channels, (std::map<int, int>{{1, 59}, {2, 113}}));
    for (int n = 0; n < 4; ++n) EXPECT_EQ(sampleInfos[n].sampleRate, 48000u) << n;
}

TEST(SampleTable, FourEffectsLoopOnTheirLastFrame) {
    struct Loop {
        int sfx;
        uint16_t channels;
        // Lengths and loop points are in frames, not values. In each row loopEnd is frames - 1,
        // the index of the last frame.
        uint32_t rate, frames, loopStart, loopEnd;
    };
    const Loop loops[] = {
        {51, 2, 44100, 43198, 22349, 43197},
        {53, 2, 44100, 49228, 28379, 49227},
        {55, 2, 44092, 80021, 15187, 80020},
        {85, 2, 44100, 129723, 0, 129722},
    };
    std::set<int> looping;
    for (const Loop& l : loops) {
        SCOPED_TRACE(l.sfx);
        const hw::SampleInfo& s = sampleInfos[l.sfx];
        EXPECT_EQ(s.loopMode, 1);
        EXPECT_EQ(s.channels, l.channels);
        EXPECT_EQ(s.sampleRate, l.rate);
        EXPECT_EQ(frames(s), l.frames);
        EXPECT_EQ(s.loopStart, l.loopStart);
        EXPECT_EQ(s.loopEnd, l.loopEnd);
        // Remembered so that the pass below can require every other record to have no loop mode
        // and zero loop points.
        looping.insert(l.sfx);
    }
    for (int n = 0; n < kSfxCount; ++n) {
        if (looping.count(n)) continue;
        EXPECT_EQ(sampleInfos[n].loopMode, 0) << n;
        EXPECT_EQ(sampleInfos[n].loopStart, 0u) << n;
        EXPECT_EQ(sampleInfos[n].loopEnd, 0u) << n;
    }
}

// Peak level, and the largest of the last values of each channel.
struct Shape {
    float peak = 0;
    float last = 0;
};

Shape shapeOf(int n) {
    const hw::SampleInfo& s = sampleInfos[n];
    Shape shape;
    for (uint32_t i = s.start; i < s.end; ++i) shape.peak = std::max(shape.peak, std::fabs(korriSampleData[i]));
    // Channels are interleaved, so the last frame is the final s.channels values, read backwards
    // from s.end - 1.
    for (uint32_t c = 0; c < s.channels; ++c) shape.last = std::max(shape.last, std::fabs(korriSampleData[s.end - 1 - c]));
    return shape;
}

TEST(SampleTable, EveryEffectIsAudibleInRangeAndEndsQuietly) {
    for (int n = 0; n < kSfxCount; ++n) {
        const Shape shape = shapeOf(n);
        EXPECT_GT(shape.peak, 0.3f) << n;
        EXPECT_LE(shape.peak, 1.0f) << n;
        // Effects that loop are exempt: playback goes back from their last frame to the loop
        // start, so they need not fade to near zero.
        if (sampleInfos[n].loopMode != 1) { EXPECT_LT(shape.last, 0.02f) << n; }
    }
}

TEST(SampleTable, EffectsDifferFromEachOther) {
    // No two effects of the same length and layout hold the same values.
    for (int a = 0; a < kSfxCount; ++a) {
        // Starting at a + 1 compares each pair once and never an effect with itself.
        for (int b = a + 1; b < kSfxCount; ++b) {
            const hw::SampleInfo& x = sampleInfos[a];
            const hw::SampleInfo& y = sampleInfos[b];
            // Only value counts are compared, so a mono and a stereo record with equal counts are
            // checked as well. Equal counts also keep std::equal, which takes its length from x,
            // inside y's record.
            if (x.end - x.start != y.end - y.start) continue;
            EXPECT_FALSE(std::equal(korriSampleData + x.start, korriSampleData + x.end, korriSampleData + y.start))
                << a << " and " << b;
        }
    }
    // The menu move is a short blip, the explosion rolls on.
    EXPECT_GT(frames(sampleInfos[59]), 4 * frames(sampleInfos[47]));
}

}  // namespace
