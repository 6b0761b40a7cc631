// In-process audio tests: the game's audio module on the fake block, with a
// frame split the way the game's update splits it.
#pragma once

#include <gtest/gtest.h>

#include "drune/audio.h"
#include "fake_audio.h"
#include "fake_host.h"

namespace sfxtest {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.install();
        drune::audio::moduleInit();
        drune::audio::musicStyleId = 0;
    }
    void TearDown() override {
        drune::audio::moduleInit();
        drune::audio::musicStyleId = 0;
    }
    // The end of one game update after the scene has run: the audio step,
    // then (after the vertical-blank wait) the sweep.
    void endFrame() {
        drune::audio::updateAudio();
        drune::audio::clearInactiveSoundInstances();
    }

    test::FakeHost host;
    FakeAudio audio{host};
};

// The song volume the audio step sends: (((v × level) >> 8) × duck) >> 8, / 256.
inline float songVolume(int v, int level, int duck = 256) {
    return static_cast<float>((((v * level) >> 8) * duck) >> 8) / 256.0f;
}

}  // namespace sfxtest
