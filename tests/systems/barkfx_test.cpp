/*
 * Drives the bark effects through the real sound and sprite code, with a fake audio backend that
 * records the calls it gets. A bark starts one sound, its rate and sample picked by the random
 * generator and its pan by the bubble's place, and puts an animated bubble in one of ten slots.
 * The tests replay the same random draws to predict the sound, and count used tiles to show that
 * bubbles take and give back their graphics.
 */
#include "systems/barkfx.h"

#include <gtest/gtest.h>

#include "drune/audio/samples.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "effects_fixture.h"
#include "fake_audio.h"
#include "korri/utils.h"

namespace {

using namespace fxtest;
namespace bark = systems::barkfx;
using drune::types::Vec2i;

class Barks : public EffectsTest {
protected:
    // The system opens with palette bank 3 for player 0 and 7 for player 1, which the attr2 checks
    // below rely on. Calls recorded while opening are dropped, so a test sees just its own barks.
    void SetUp() override {
        EffectsTest::SetUp();
        openBarkfxSys(3, 7);
        audio.take();
    }
    // The repeat guard of sound effects lets the same bark through again.
    static void nextFrame() {
        drune::audio::countDownSoundCooldown();
        drune::audio::countDownSoundCooldown();
    }
    // The one effect the last bark started: its sample, rate and panning
    // (1.0 and 0.5 when not set).
    struct Played {
        const hw::SampleInfo* sample = nullptr;
        float rate = 1.0f;
        float pan = 0.5f;
    };
    // Taking the calls empties the record, so this works once per bark. Sources are numbered from
    // 1, hence the index minus one.
    Played played() {
        Played p;
        for (const sfxtest::Call& c : audio.take()) {
            if (c.what == "createSample") p.sample = audio.sampleInfos[static_cast<size_t>(c.source - 1)];
            if (c.what == "rate") p.rate = c.value;
            if (c.what == "pan") p.pan = c.value;
        }
        return p;
    }
    sfxtest::FakeAudio audio{host};
};

TEST_F(Barks, PitchAndSoundFollowTheDrawsWithinTheirRanges) {
    for (uint32_t seed = 1; seed < 2000; seed += 37) {
        for (uint8_t player : {0, 1}) {
            for (uint8_t high : {0, 1}) {
                korri::utils::prngState = seed;
                bark::addBark({144, 60}, player, high);
                // Replays the generator from the same seed. The order matters: the first draw sets
                // the rate, the second picks the sound by its bit 14.
                Draws r{seed};
                const uint32_t r1 = r.raw() & 0x7FFF;
                // Rates are in 1024ths: the largest draw, 32767, adds 103 to 1433, giving 1536 or
                // exactly 1.5; the low range ends at 921 + 205 = 1126, about 1.1.
                const int32_t rate = high ? 1433 + static_cast<int32_t>((r1 * 104) >> 15)
                                          : 921 + static_cast<int32_t>((r1 * 206) >> 15);
                const int sound = bark::sfxBark[player][(r.raw() >> 14) & 1];
                const Played p = played();
                EXPECT_EQ(p.sample, &drune::audio::sampleInfos[sound]) << seed;
                EXPECT_FLOAT_EQ(p.rate, static_cast<float>(rate) / 1024.0f) << seed;
                if (high) {
                    EXPECT_GE(p.rate, 1.399f);
                    EXPECT_LE(p.rate, 1.5f);
                } else {
                    EXPECT_GE(p.rate, 0.899f);
                    EXPECT_LE(p.rate, 1.1f);
                }
                nextFrame();
            }
        }
    }
}

TEST_F(Barks, APanFromTheBubblesPlaceOnScreen) {
    drune::systems::camera::cameraOffset = {1000, 0};
    const struct {
        int32_t x;  // bubble's left edge on screen
        // The values fit the centre of the 32-pixel bubble across a 320-pixel screen, cut to
        // 256ths and clamped: at x = 0, 16 * 256 / 320 = 12.8 gives 12.
        float pan;
    } cases[] = {{-40, 0.0f}, {-16, 0.0f}, {0, 12 / 256.0f}, {144, 0.5f}, {304, 1.0f}, {330, 1.0f}};
    for (const auto& c : cases) {
        bark::addBark({1000 + c.x, 60}, 0, 0);
        EXPECT_FLOAT_EQ(played().pan, c.pan) << c.x;
        nextFrame();
    }
}

TEST_F(Barks, TheEleventhBarkRestartsTheOldestBubble) {
    for (int i = 0; i < 10; ++i) {
        bark::addBark({20 * i, 50}, static_cast<uint8_t>(i & 1), 0);
        nextFrame();
    }
    bark::BarkfxSys& s = *bark::barkfxSys;
    // Moves the animations on, so that frame 0 below shows a restart.
    update(3);
    const int tiles = usedTiles();
    EXPECT_EQ(tiles, 10 * 16);
    const uint32_t tile = s.bubbles[0].attr2 & 0x7FF;
    bark::addBark({300, 100}, 1, 1);
    EXPECT_EQ(s.next, 1);
    EXPECT_EQ(s.bubbles[0].pos, (Vec2i{300, 100}));
    EXPECT_EQ(s.bubbles[0].player, 1);
    EXPECT_EQ(s.bubbles[0].anim.frame, 0);
    EXPECT_EQ(s.bubbles[0].attr2, tile | 7u << 16 | 2u << 11);  // player 2's bank
    EXPECT_EQ(usedTiles(), tiles);
    int active = 0;
    for (const bark::Bubble& b : s.bubbles) active += b.active;
    EXPECT_EQ(active, 10);
}

TEST_F(Barks, ABubbleIsDrawnAtItsPlaceAndGoesWithItsAnimation) {
    drune::systems::camera::cameraOffset = {10, 5};
    bark::addBark({60, 40}, 0, 0);
    const bark::Bubble& b = bark::barkfxSys->bubbles[0];
    // Compares the bits above the tile number, which may be any value.
    EXPECT_EQ(b.attr2, (b.attr2 & 0x7FF) | 3u << 16 | 2u << 11);  // player 1's bank
    drune::systems::drawSystems();
    // Sprite entries are handed out from the top down, so one drawn bubble leaves 255 as the last
    // used.
    ASSERT_EQ(drune::objs::objNum, 255);
    EXPECT_EQ(entryX(entry(255)), 50);
    EXPECT_EQ(entryY(entry(255)), 35);
    EXPECT_EQ(entry(255).attr1 & 0xC000, 0x8000u);  // 32 x 32
    drune::objs::oamUpdate();
    // 9 entries: 2, 2, 2, 2, 6, 2, 2, 2, 2 (plus one update each) after a first timer of 3.
    const int life = 3 + 3 + 3 + 3 + 7 + 3 + 3 + 3 + 3;
    frame(life - 1);
    EXPECT_TRUE(b.active);
    frame();
    EXPECT_FALSE(b.active);
    EXPECT_EQ(usedTiles(), 0);
}

TEST_F(Barks, ClosingEndsTheBubbles) {
    bark::addBark({60, 40}, 0, 0);
    drune::systems::closeLocalSystems();
    EXPECT_EQ(bark::barkfxSys, nullptr);
    EXPECT_EQ(usedTiles(), 0);
    bark::addBark({60, 40}, 0, 0);  // closed: nothing, no sound
    EXPECT_EQ(usedTiles(), 0);
}

}  // namespace
