// In-process audio tests: the game's modules on the fake block
// (test::GameTest) with recorded audio, and a frame split the way the game's
// update splits it.
#pragma once

#include <gtest/gtest.h>

#include "drune/audio.h"
#include "fake_audio.h"
#include "game_test.h"

namespace sfxtest {

class AudioTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        drune::audio::musicStyleId = 0;
    }
    void TearDown() override {
        GameTest::TearDown();
        drune::audio::musicStyleId = 0;
    }
    // The end of one game update after the scene has run: the audio step,
    // then (after the vertical-blank wait) the sweep.
    void endFrame() {
        drune::audio::updateAudio();
        drune::audio::clearInactiveSoundInstances();
    }

    FakeAudio audio{host};
};

// The song volume the audio step sends: (((v × level) >> 8) × duck) >> 8, / 256.
inline float songVolume(int v, int level, int duck = 256) {
    return static_cast<float>((((v * level) >> 8) * duck) >> 8) / 256.0f;
}

}  // namespace sfxtest
