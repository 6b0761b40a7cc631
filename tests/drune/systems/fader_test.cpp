/*
 * Steps a fade value between 0, the plain picture, and 256, the full fade colour, and checks what
 * the palette copiers write to palette memory. Requests such as fadeOut, fadeIn and darkenBgs set
 * a target that the value approaches with each update, while setFade moves the value at once. A
 * copier then reads the 768 buffered colours and writes them out, so the pixel tests fill the
 * buffer, set the fade and call the copier directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drune/systems/fader.h"
#include "engine_fixture.h"
#include "korri/kit/pal_manager.h"
#include "main.h"

namespace {

using namespace drune::systems::fader;
using korri::kit::pal_manager::colorBuf;

// Packs five bits a channel with red lowest, so each channel must lie within 0..31.
constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }

class Fader : public camtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        openFaderSys();
    }
    uint16_t* palette() { return host.mem().bgPalMem; }  // 768 colours from block + 0x400
};

TEST_F(Fader, BootFadesInOverElevenFramesAndInstallsItsCopier) {
    EXPECT_EQ(customPaletteCopier, &flushPalsWithFade);
    std::vector<int32_t> values;
    // The value starts at 256 and falls by 25 an update. The last step from 6 is cut to 0 instead
    // of passing it, which also lets this loop end.
    while (fadeValue != fadeTarget) {
        updateSystems();
        values.push_back(fadeValue);
    }
    EXPECT_EQ(values, (std::vector<int32_t>{231, 206, 181, 156, 131, 106, 81, 56, 31, 6, 0}));
}

TEST_F(Fader, FadeOutThenInReversesFromWhereItStands) {
    setFade(0);
    fadeOut(16, 0x7FFF, false);
    EXPECT_EQ(fadeColor, 0x7FFF);
    updateSystems(3);
    EXPECT_EQ(fadeValue, 48);
    // Fading in starts from 48, not from full, and keeps the white it was fading towards, so the
    // picture does not jump when the direction changes.
    fadeIn(16, false);
    EXPECT_EQ(fadeColor, 0x7FFF);
    updateSystems();
    EXPECT_EQ(fadeValue, 32);
    updateSystems(2);
    EXPECT_EQ(fadeValue, 0);
    EXPECT_TRUE(fadeComplete());
}

TEST_F(Fader, LockedColourSurvivesFadeOutAndDarkening) {
    fadeOut(25, rgb(31, 0, 0), false);
    lockFadeColor = true;
    darkenBgs(128, 8);
    EXPECT_EQ(fadeColor, rgb(31, 0, 0));
    fadeOut(25, rgb(0, 0, 31), false);
    EXPECT_EQ(fadeColor, rgb(31, 0, 0));
    lockFadeColor = false;
    darkenBgs(128, 8);
    // Once unlocked, darkening always goes to black, and it also turns the exclusions on.
    EXPECT_EQ(fadeColor, 0);
    EXPECT_TRUE(allowExclusions);
    EXPECT_EQ(fadeTarget, 128);
}

TEST_F(Fader, FadeCopierMovesEveryChannelTowardsTheFadeColour) {
    struct Case {
        int32_t value;
        uint16_t toward;
        uint16_t in, out;
    };
    // The fade value counts in steps of 8, giving 0..32 parts. At 128 that is 16 of 32: towards
    // white, 10 becomes 10 + 21 * 16 / 32 = 20.5, cut to 20.
    const Case cases[] = {
        {256, 0, rgb(31, 31, 31), 0},                        // all black
        {8, 0, rgb(31, 31, 31), rgb(30, 30, 30)},            // alpha 1
        {128, 0, rgb(10, 20, 30), rgb(5, 10, 15)},           // half-way to black
        {128, 0x7FFF, rgb(10, 20, 30), rgb(20, 25, 30)},     // half-way to white
        {0, 0x7FFF, rgb(10, 20, 30), rgb(10, 20, 30)},       // unchanged
        {256, rgb(0, 31, 0), rgb(31, 0, 31), rgb(0, 31, 0)},  // all the fade colour
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 768; ++i) colorBuf[i] = c.in;
        fadeOut(25, c.toward, false);
        // Set after fadeOut, which supplies the colour; the copier then uses this exact value
        // because no update runs in between.
        setFade(c.value);
        flushPalsWithFade();
        // Samples the first and last colour and both sides of 256, where the sprite palettes
        // begin.
        for (int i : {0, 255, 256, 767}) EXPECT_EQ(palette()[i], c.out) << "value " << c.value << " colour " << i;
    }
}

TEST_F(Fader, DarkeningLeavesTheExcludedBanksBright) {
    for (int i = 0; i < 768; ++i) colorBuf[i] = rgb(20, 20, 20);
    // Bit n stands for bank n of 16 colours, so bit 16 keeps colours 256 to 271.
    fadeExclusions = uint64_t{1} << 16 | uint64_t{1} << 3;  // sprite bank 0 and background bank 3
    darkenBgs(256, 256);
    updateSystems();
    flushPalsWithFade();
    for (int i = 0; i < 768; ++i) {
        const int bank = i / 16;
        EXPECT_EQ(palette()[i], bank == 16 || bank == 3 ? rgb(20, 20, 20) : 0) << i;
    }
    // Without exclusions allowed, the same set is faded like the rest.
    fadeOut(25, 0, false);
    setFade(256);
    flushPalsWithFade();
    // The exclusion bits are still set here, but a plain fadeOut does not honour them.
    EXPECT_EQ(palette()[256], 0);
}

TEST_F(Fader, GreyscaleAndPinkCopiersIgnoreTheFade) {
    struct Case {
        void (*copier)();
        uint16_t in, out;
    };
    const Case cases[] = {
        {flushPalsGreyscale, rgb(31, 31, 31), rgb(23, 23, 23)},
        {flushPalsGreyscale, rgb(10, 20, 30), rgb(15, 15, 15)},
        {flushPalsPink1, rgb(0, 25, 3), rgb(31, 31, 31)},
        {flushPalsPink1, rgb(5, 4, 0), rgb(31, 14, 31)},
        {flushPalsPink2, rgb(31, 31, 31), rgb(31, 31, 31)},
        {flushPalsPink2, rgb(0, 0, 0), rgb(12, 5, 12)},
        {flushPalsPink2, rgb(20, 10, 5), rgb(31, 15, 17)},
    };
    // A full fade would replace every colour with the fade colour, so any other result shows that
    // these copiers do not read it.
    setFade(256);
    for (const Case& c : cases) {
        for (int i = 0; i < 768; ++i) colorBuf[i] = c.in;
        c.copier();
        for (int i : {0, 300, 767}) EXPECT_EQ(palette()[i], c.out) << i;
    }
    // Greyscale keeps the excluded banks when exclusions are allowed.
    colorBuf[16] = rgb(31, 0, 0);
    // The value 2 is bit 1, which stands for bank 1, colours 16 to 31.
    fadeExclusions = 2;
    allowExclusions = true;
    flushPalsGreyscale();
    EXPECT_EQ(palette()[16], rgb(31, 0, 0));
}

}  // namespace
