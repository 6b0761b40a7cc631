/*
 * Checks the small helpers of the engine and the game with worked numbers: unit copies, lookup
 * tables, affine matrices, register fields, colour fades, random steps, key timing, easing and
 * sprite culling. Tests that need the sine or division table build it first. The Keys fixture runs
 * key input one frame at a time, in the order hold, read, repeat, so its tests can count frames.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fake_host.h"
#include "korri/input.h"
#include "korri/kit/div_lut.h"
#include "korri/kit/sin_lut.h"
#include "korri/math.h"
#include "korri/utils.h"
#include "korri/video.h"
#include "wendle/utils.h"

namespace {

// Counts are in elements, not bytes. The spare last element shows that nothing is written past the
// count, and a count of 0 writes nothing.
TEST(Memory, CopiesAndFillsMoveWholeUnitsOnly) {
    std::vector<uint16_t> d16(4, 0);
    const uint16_t s16[3] = {1, 2, 3};
    korri::utils::memcpy16(d16.data(), s16, 3);
    EXPECT_EQ(d16, (std::vector<uint16_t>{1, 2, 3, 0}));
    korri::utils::memset16(d16.data(), 9, 1);
    EXPECT_EQ(d16, (std::vector<uint16_t>{9, 2, 3, 0}));
    korri::utils::memset16(d16.data(), 9, 0);
    EXPECT_EQ(d16, (std::vector<uint16_t>{9, 2, 3, 0}));

    std::vector<uint32_t> d32(3, 0);
    const uint32_t s32[2] = {0xDEADBEEF, 0x01020304};
    korri::utils::memcpy32(d32.data(), s32, 2);
    EXPECT_EQ(d32, (std::vector<uint32_t>{0xDEADBEEF, 0x01020304, 0}));
    korri::utils::memset32(d32.data() + 1, 5, 2);
    EXPECT_EQ(d32, (std::vector<uint32_t>{0xDEADBEEF, 5, 5}));
}

TEST(Math, SineTableAndFixedText) {
    korri::kit::initSinLut();
    // A turn has 512 entries and 4096 stands for 1.0: entry 64 is 45 degrees, 4096 * 0.7071 =
    // 2896.
    const std::pair<int, int16_t> entries[] = {{0, 0}, {1, 50}, {64, 2896}, {128, 4096}, {256, 0}, {384, -4096}};
    for (auto [i, v] : entries) EXPECT_EQ(sin_lut[i], v) << i;

    korri::kit::initDivLut();
    // Entries are 65536 / n rounded down, so 3 gives 21845.
    EXPECT_EQ(div_lut[1], 0x10000);
    EXPECT_EQ(div_lut[3], 21845);
    EXPECT_EQ(div_lut[256], 256);

    // The text is the value divided by 256, without trailing zeros: 384 / 256 prints as "1.5".
    const std::pair<int32_t, const char*> text[] = {{384, "1.5"}, {256, "1"}, {0, "0"}, {-128, "-0.5"}, {1, "0.00390625"}};
    for (auto [v, s] : text) EXPECT_EQ(korri::math::toString(v), s);
}

// Matrix entries have 8 fraction bits, so 256 is 1.0, and a full turn is 0x10000. At 0x4000, a
// quarter turn, the scale moves from pa and pd to pb and pc with opposite signs.
TEST(Video, AffineMatrices) {
    korri::kit::initSinLut();
    OBJ_AFFINE m{};
    korri::video::setToScaleAndRotationRaw(m, 256, 256, 0);
    EXPECT_EQ((std::vector<int32_t>{m.pa, m.pb, m.pc, m.pd}), (std::vector<int32_t>{256, 0, 0, 256}));
    korri::video::setToScaleAndRotationRaw(m, 256, 256, 0x4000);
    EXPECT_EQ((std::vector<int32_t>{m.pa, m.pb, m.pc, m.pd}), (std::vector<int32_t>{0, -256, 256, 0}));
    korri::video::setToScaleAndRotationRaw(m, 512, 128, 0);
    EXPECT_EQ((std::vector<int32_t>{m.pa, m.pb, m.pc, m.pd}), (std::vector<int32_t>{512, 0, 0, 128}));

    OBJ_AFFINE dst{};
    dst.pa = 100, dst.pb = -7, dst.pc = 33, dst.pd = 250;
    OBJ_AFFINE identity{};
    identity.pa = identity.pd = 256;
    korri::video::premul(dst, identity);
    EXPECT_EQ((std::vector<int32_t>{dst.pa, dst.pb, dst.pc, dst.pd}), (std::vector<int32_t>{100, -7, 33, 250}));
    OBJ_AFFINE twice{};
    twice.pa = twice.pd = 512;
    twice.pb = 256;
    // The products use the values dst had before: pa = 2 * 100 + 33 = 233, pb = 2 * -7 + 250 =
    // 236, and the lower row is just doubled.
    korri::video::premul(dst, twice);  // [2 1; 0 2] x dst
    EXPECT_EQ((std::vector<int32_t>{dst.pa, dst.pb, dst.pc, dst.pd}), (std::vector<int32_t>{233, 236, 66, 500}));
}

TEST(Video, RegisterFieldsKeepTheOtherBits) {
    uint16_t dispcnt = 0xE0C7;
    // 0x35 is cut to 0x15 and placed in bits 8 to 12: 0xE0C7 becomes 0xF5C7.
    korri::video::setLayers(dispcnt, 0x35);  // only five bits count
    EXPECT_EQ(dispcnt, 0xF5C7);
    EXPECT_EQ(korri::video::layers(dispcnt), 0x15);
    uint16_t bldcnt = 0xFFFF;
    // Replaces the low six bits only: 0x41 is cut to 1, and bits 6 and 7 stay set, giving 0xC1 in
    // the low byte. setB does the same from bit 8 up.
    korri::video::setA(bldcnt, 0x41);
    EXPECT_EQ(bldcnt, 0xFFC1);
    korri::video::setB(bldcnt, 0x42);
    EXPECT_EQ(bldcnt, 0xC2C1);
    uint16_t bldy = 3;
    // Here the whole register is replaced; nothing is masked and the old 3 is gone.
    korri::video::setEvy(bldy, 0x1234);
    EXPECT_EQ(bldy, 0x1234);
}

TEST(Video, ColourFade) {
    const uint16_t src[3] = {0x7FFF, 0x0000, 0x001F};
    uint16_t dst[3] = {};
    // The last argument is a weight out of 32, applied to each 5-bit channel: 31 at 16 / 32 gives
    // 15.5, cut to 15. A weight of 32 gives the target colour and 0 the source.
    korri::video::clrFadeFast(src, 0x0000, dst, 3, 16);  // halfway to black
    EXPECT_EQ(dst[0], (15 | 15 << 5 | 15 << 10));
    EXPECT_EQ(dst[1], 0);
    EXPECT_EQ(dst[2], 15);
    korri::video::clrFadeFast(src, 0x7C00, dst, 1, 32);  // all the way to blue
    EXPECT_EQ(dst[0], 0x7C00);
    korri::video::clrFadeFast(src, 0x7C00, dst, 1, 0);
    EXPECT_EQ(dst[0], 0x7FFF);
}

TEST(Random, SeedAndSteps) {
    // Sets a fixed seed, which is what makes the next two steps predictable.
    korri::utils::moduleInit();
    EXPECT_EQ(korri::utils::prngState, 0x75FA524Bu);
    EXPECT_EQ(korri::utils::prngStep(), 0xC9D69FD2u);
    EXPECT_EQ(korri::utils::prngStep(), 0x5FB68A44u);
    // 0 is the only value below 1, whatever the generator yields.
    EXPECT_EQ(korri::utils::randomBelow(1), 0);
}

class Keys : public testing::Test {
protected:
    // The host goes in before the input module is reset, so the module starts with its hardware
    // memory in place.
    void SetUp() override {
        host.install();
        korri::input::moduleInit();
    }
    // Runs one frame's key read and repeater with the given held keys.
    uint16_t frame(uint16_t keys) {
        host.holdKeys(keys);
        korri::input::readKeys();
        korri::input::updateRepeater();
        return korri::input::keyCurrState;
    }
    test::FakeHost host;
};

TEST_F(Keys, ShoulderTapReadsAsFourFramesAndHitsOnce) {
    constexpr uint16_t L = hw::keyL;
    int held = 0, hits = 0;
    // The tap is frame 0. The loop looks at a frame before running the next one with no keys, so
    // it counts the tap and the three frames held over, four in all.
    frame(L);
    for (int i = 0; i < 8; ++i) {
        held += korri::input::held(L);
        hits += korri::input::hit(L);
        frame(0);
    }
    EXPECT_EQ(held, 4);
    EXPECT_EQ(hits, 1);
}

TEST_F(Keys, RepeaterFollowsDelayAndInterval) {
    std::vector<int> repeats;
    for (int f = 0; f < 45; ++f) {
        frame(hw::keyRight);
        if (korri::input::keyRepeater.repeated & hw::keyRight) repeats.push_back(f);
    }
    EXPECT_EQ(repeats, (std::vector<int>{0, 20, 30, 40}));
}

TEST_F(Keys, UnmaskedKeyNeitherRestartsNorRepeats) {
    // A reference to the module's own repeater, so these settings act on the following frames.
    auto& r = korri::input::keyRepeater;
    r.mask = 0x0F0;
    r.timer = r.delay = 15;
    r.interval = 5;
    std::vector<std::pair<int, uint16_t>> seen;
    for (int f = 0; f < 26; ++f) {
        // A joins on frame 3 but lies outside the mask, so the repeats stay at 15, 20 and 25 and
        // leave it out.
        frame(f >= 3 ? hw::keyRight | hw::keyA : hw::keyRight);
        if (r.repeated) seen.emplace_back(f, r.repeated);
    }
    const std::vector<std::pair<int, uint16_t>> expected = {{0, hw::keyRight}, {15, hw::keyRight}, {20, hw::keyRight}, {25, hw::keyRight}};
    EXPECT_EQ(seen, expected);

    frame(hw::keyLeft | hw::keyA);  // a direction changes: every held key
    EXPECT_EQ(r.repeated, hw::keyLeft | hw::keyA);
}

// The change loads a delay of 0, which expires in the same update; the timer is then already set
// to the interval.
TEST_F(Keys, ZeroDelayRepeatsOnTheChangeFrame) {
    auto& r = korri::input::keyRepeater;
    r.delay = 0;
    frame(hw::keyUp);
    EXPECT_EQ(r.repeated, hw::keyUp);
    EXPECT_EQ(r.timer, r.interval);
}

// The first half follows 2 * change * (t / d)^2: at 2 of 10 that is 200 * 0.04 = 8. The second
// half mirrors it, so 8 of 10 gives 100 - 8 = 92.
TEST(GameUtils, InOutQuad) {
    struct Case {
        int32_t start, change, time, duration, result;
    };
    const Case cases[] = {
        {0, 100, 0, 10, 0}, {0, 100, 2, 10, 8}, {0, 100, 5, 10, 50}, {0, 100, 8, 10, 92}, {0, 100, 10, 10, 100}, {50, -100, 3, 10, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utils::inOutQuad(c.start, c.change, c.time, c.duration), c.result) << c.time;
        // The 64-bit version must agree with the 32-bit one.
        EXPECT_EQ(utils::inOutQuad(int64_t{c.start}, int64_t{c.change}, int64_t{c.time}, int64_t{c.duration}), c.result);
    }
}

TEST(GameUtils, CullHidesOffscreenSprites) {
    struct Case {
        int16_t x, y;
        bool hidden;
    };
    // The screen is 320 by 180. A position at or past those limits hides the sprite, and so does a
    // negative one, even -1.
    const Case cases[] = {{0, 0, false}, {319, 179, false}, {320, 0, true}, {0, 180, true}, {-1, 10, true}, {10, -8, true}};
    for (const Case& c : cases) {
        OBJ_ATTR e{};
        // Position y sits in the upper 16 bits. The cast to uint16_t keeps a negative y to 16
        // bits, so -8 is stored as 0xFFF8.
        e.attr0 = (static_cast<uint32_t>(static_cast<uint16_t>(c.y)) << 16) | 0x0100;  // affine mode bits set
        e.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(c.x)) << 16;
        utils::cull(e);
        // Hidden is mode 0x200 exactly. The 0x100 set above has to be cleared, since adding 0x200
        // to it would give 0x300.
        EXPECT_EQ((e.attr0 & 0x300) == 0x200, c.hidden) << c.x << "," << c.y;
        EXPECT_EQ(e.attr0 >> 16, static_cast<uint16_t>(c.y));
    }
}

TEST(GameUtils, RegisterWordsByByteOffset) {
    test::FakeHost host;
    host.install();
    // Offsets count bytes, so 0x210 and 0x212 are neighbouring 16-bit registers.
    utils::setRegister(0x210, 0xBEEF);
    EXPECT_EQ(host.mem().reg16(0x210), 0xBEEF);
    host.mem().reg16(0x212) = 7;
    EXPECT_EQ(utils::getRegister(0x212), 7);
}

}  // namespace
