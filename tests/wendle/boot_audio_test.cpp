// The game's frame drives the audio module: boot hands over the samples, each
// update runs the audio step and then the sweep.
#include <gtest/gtest.h>

#include "drune/audio.h"
#include "drune/systems.h"
#include "fake_audio.h"
#include "game_test.h"
#include "wendle/main.h"

extern "C" void korriAppUpdate();

namespace sfxtest {
namespace {

class BootAudio : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        wendle::boot();
        sampleCalls = audio.sampleDataCalls;
        sampleData = audio.sampleData;
        korriAppUpdate();  // the first scene starts
        audio.calls.clear();
    }
    FakeAudio audio{host};
    int sampleCalls = 0;
    const float* sampleData = nullptr;
};

TEST_F(BootAudio, BootHandsOverTheSamplesAndEachUpdateSweeps) {
    EXPECT_EQ(sampleCalls, 1);
    EXPECT_EQ(sampleData, korriSampleData);

    const drune::audio::SoundInstance inst = drune::audio::playSound(130);
    EXPECT_EQ(drune::audio::playSound(130), 0u);
    korriAppUpdate();
    EXPECT_EQ(drune::audio::playSound(130), 0u);  // still guarded in the next frame
    audio.finish(audio.sourceCount());
    korriAppUpdate();
    EXPECT_FALSE(drune::audio::active(inst));
    EXPECT_EQ(audio.only("destroy"), (std::vector<Call>{{"destroy", audio.sourceCount()}}));
    EXPECT_TRUE(audio.only("cancel").empty());
    EXPECT_NE(drune::audio::playSound(130), 0u);
}

}  // namespace
}  // namespace sfxtest
