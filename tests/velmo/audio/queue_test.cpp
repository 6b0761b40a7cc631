// The command queue: tick stamps, held-back commands, retiring and freeing.
#include <gtest/gtest.h>

#include "audio_test_support.h"

namespace audiotest {
namespace {

struct QueueFixture : ::testing::Test {
    Mixer mixer;
    std::vector<float> blob = std::vector<float>(5000, 1.0f);
    hw::SampleInfo info = effectInfo(0, 5000);

    void SetUp() override { mixer.sampleData.store(blob.data()); }

    SourceObj* startPanned(float pan) {
        SourceObj* s = createSampleSource(mixer, &info);
        queueCommand(mixer, CommandKind::SetSourcePanning, s, pan);
        return s;
    }

    static size_t firstSounding(const std::vector<float>& out, size_t side) {
        for (size_t i = side; i < out.size(); i += 2) {
            if (out[i] != 0.0f) return i / 2;
        }
        return out.size();
    }
};

TEST_F(QueueFixture, StepsInOneBufferTakeEffectInSuccessiveChunks) {
    startPanned(0.0f);  // step 1: left
    updateMixer(mixer);
    startPanned(1.0f);  // step 2: right
    updateMixer(mixer);
    SourceObj* third = createSampleSource(mixer, &info);  // step 3: a chunk the buffer lacks
    updateMixer(mixer);

    const auto out = render(mixer, 1024);
    EXPECT_EQ(firstSounding(out, 0), 0u);
    EXPECT_EQ(firstSounding(out, 1), 735u);
    EXPECT_EQ(mixer.sources.size(), 3u);  // the third was added at the end of the callback
    EXPECT_EQ(third->samplePos, 0.0f);
    EXPECT_EQ(mixer.tick.load(), 0);
}

TEST_F(QueueFixture, TickStampSaturatesAfter255Steps) {
    for (int step = 0; step < 255; ++step) updateMixer(mixer);
    EXPECT_EQ(getTick(mixer), 255);
    updateMixer(mixer);
    EXPECT_EQ(getTick(mixer), -1);
    SourceObj* late = createSampleSource(mixer, &info);
    EXPECT_EQ(mixer.commands.back().tick, 255);
    // A late command waits for the end of the next callback, whatever its
    // length, and sounds from the one after.
    const auto first = render(mixer, 735 * 4, 735 * 4);
    EXPECT_EQ(firstSounding(first, 0), first.size());
    EXPECT_EQ(late->samplePos, 0.0f);
    const auto second = render(mixer, 10);
    EXPECT_EQ(firstSounding(second, 0), 0u);
}

TEST_F(QueueFixture, HeldCommandsLeaveInOrderWithTickZeroOnceLoaded) {
    SourceObj loading;
    loading.kind = SourceKind::Ogg;
    loading.loading.store(1);
    updateMixer(mixer);
    updateMixer(mixer);  // the commands below carry tick 2
    queueCommand(mixer, CommandKind::AddSource, &loading);
    queueCommand(mixer, CommandKind::PlaySource, &loading);
    queueCommand(mixer, CommandKind::SetSourceVolume, &loading, 0.25f);
    EXPECT_TRUE(mixer.commands.empty());
    ASSERT_EQ(mixer.pendingCommands.size(), 3u);

    updateMixer(mixer);  // still loading: nothing moves
    EXPECT_TRUE(mixer.commands.empty());

    loading.loading.store(0);
    // Sent after the load but before the release: it must not overtake the
    // commands that wait.
    queueCommand(mixer, CommandKind::SetSourceGroup, &loading, 3.0f);
    EXPECT_TRUE(mixer.commands.empty());
    updateMixer(mixer);
    EXPECT_TRUE(mixer.pendingCommands.empty());
    const CommandKind order[] = {CommandKind::AddSource, CommandKind::PlaySource, CommandKind::SetSourceVolume,
                                 CommandKind::SetSourceGroup};
    ASSERT_EQ(mixer.commands.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(mixer.commands[i].kind, order[i]);
        EXPECT_EQ(mixer.commands[i].tick, 0);
    }
    // Later commands go straight to the queue again.
    queueCommand(mixer, CommandKind::PauseSource, &loading);
    EXPECT_EQ(mixer.commands.size(), 5u);
    mixer.commands.clear();
}

TEST_F(QueueFixture, DestroyedSourceIsRetiredByTheCallbackAndFreedByTheNextStep) {
    SourceObj* s = createSampleSource(mixer, &info);
    render(mixer, 100);
    EXPECT_FALSE(s->done.load());
    queueCommand(mixer, CommandKind::DestroySource, s);
    EXPECT_EQ(mixer.liveCount, 1);
    render(mixer, 100);
    // Cancelled first, so it reports done; retired, but not freed by the callback.
    EXPECT_TRUE(s->done.load());
    EXPECT_TRUE(mixer.sources.empty());
    ASSERT_EQ(mixer.retired.size(), 1u);
    EXPECT_EQ(mixer.liveCount, 1);
    updateMixer(mixer);
    EXPECT_TRUE(mixer.retired.empty());
    EXPECT_EQ(mixer.liveCount, 0);
}

TEST_F(QueueFixture, ReleasingDropsCommandsAndFreesEverySource) {
    SourceObj* retired = createSampleSource(mixer, &info);
    createSampleSource(mixer, &info);
    render(mixer, 100);
    queueCommand(mixer, CommandKind::DestroySource, retired);
    render(mixer, 100);  // one in sources, one in retired
    createSampleSource(mixer, &info);  // only queued
    mixer.groupVolumes[4].store(0.0f);
    EXPECT_EQ(mixer.liveCount, 3);

    releaseMixer(mixer);
    EXPECT_EQ(mixer.liveCount, 0);
    EXPECT_EQ(mixer.live, nullptr);
    EXPECT_TRUE(mixer.sources.empty());
    EXPECT_TRUE(mixer.retired.empty());
    EXPECT_TRUE(mixer.commands.empty());
    EXPECT_EQ(mixer.tick.load(), 0);
    releaseMixer(mixer);  // twice is harmless
    resetMixer(mixer);
    for (const auto& volume : mixer.groupVolumes) EXPECT_EQ(volume.load(), 1.0f);
    const auto out = render(mixer, 100);
    EXPECT_EQ(firstSounding(out, 0), out.size());
}

}  // namespace
}  // namespace audiotest
