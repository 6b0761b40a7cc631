// Tracker modules through libxmp: gain, ending, looping, position.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "test_module.h"

namespace audiotest {
namespace {

struct Modules : ::testing::Test {
    Mixer mixer;
    std::string path = tempPath("test.mod");

    void SetUp() override { writeTestModule(path, 3); }

    SourceObj* start(bool loop) {
        SourceObj* s = createFileSource(mixer, path, loop);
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
    for (int i = 0; i < callbacks; ++i) chunks.insert(chunks.end(), {735, 289});
    auto expected = referenceModuleMix(path, chunks, 0.5f * 0.8f, false);
    ASSERT_LT(expected.size(), out.size()) << "the test module should end within the render";
    expected.resize(out.size(), 0.0f);
    float peak = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_FLOAT_EQ(out[i], expected[i]) << "value " << i;
        peak = std::max(peak, std::abs(out[i]));
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_TRUE(s->done.load());
}

TEST_F(Modules, ModuleMixedBeforeItIsPlayedEndsInItsFirstChunk) {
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
    render(mixer, 735);
    queueCommand(mixer, CommandKind::PlaySource, s);
    render(mixer, 735);
    EXPECT_EQ(s->position.load(), 0);
    EXPECT_LT(s->time.load(), timeAtTwo);
}

TEST_F(Modules, RateSetsTheTempoFactorAndRefusesZero) {
    SourceObj* s = start(true);
    queueCommand(mixer, CommandKind::SetSourceRate, s, 2.0f);
    queueCommand(mixer, CommandKind::SetSourceRate, s, 0.0f);
    render(mixer, 735);
    EXPECT_EQ(s->rate, 2.0f);
    EXPECT_FALSE(s->done.load());
}

}  // namespace
}  // namespace audiotest
