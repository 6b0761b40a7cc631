/*
 * Checks the engine's small helpers against tables of inputs and worked results: checksum and byte
 * copy, frame counts split into time, curves, a stable sort, cheat sequences and box collisions.
 * These take what they need as arguments and need no host. The register and soft reset tests work
 * through a fixture instead: it installs a fake host, and each test fills that host's memory or
 * the global key state, runs the helper and reads the memory back. Positions in the collision
 * tests are in 1/256 pixel, while box sizes are whole pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drune/saveutils.h"
#include "drune/types.h"
#include "drune/utils.h"
#include "fake_host.h"
#include "korri/input.h"

namespace {

using drune::types::Body;
using drune::types::Vec2i;

TEST(Checksum, Crc32) {
    // The standard check value of CRC-32 for these nine digits. Below, a length of zero or less
    // gives 0 whatever the data.
    EXPECT_EQ(calculateChecksum("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(calculateChecksum("a", 1), 0xE8B7BE43u);
    EXPECT_EQ(calculateChecksum("abc", 0), 0u);
    EXPECT_EQ(calculateChecksum("abc", -3), 0u);
    // The 9s mark untouched bytes: the fourth must survive the three-byte copy, and the copy of
    // length 0 must leave the "x" in place.
    uint8_t dst[4] = {9, 9, 9, 9};
    drune::saveutils::copyBytes(dst, "xyz", 3);
    drune::saveutils::copyBytes(dst, "q", 0);
    EXPECT_EQ(std::memcmp(dst, "xyz\x09", 4), 0);
}

// At 60 frames a second, a minute is 3600 frames and an hour 216000; the fields are hours,
// minutes, seconds and milliseconds. Milliseconds round down: 59 frames give 59 * 1000 / 60 = 983.
// Hours stop at 9999 while the smaller fields carry on, so 10001 hours, 5 minutes and 7 frames
// become 9999, 5, 0, 116.
TEST(Time, SplitTime) {
    using drune::utils::SplitTime;
    const std::pair<uint64_t, SplitTime> cases[] = {
        {0, {0, 0, 0, 0}},
        {59, {0, 0, 0, 983}},
        {60, {0, 0, 1, 0}},
        {3600 + 61, {0, 1, 1, 16}},
        {216000 * 2 + 3600 * 59 + 60 * 59 + 30, {2, 59, 59, 500}},
        {216000ull * 10001 + 3600 * 5 + 7, {9999, 5, 0, 116}},
    };
    for (auto [frames, split] : cases) EXPECT_EQ(drune::utils::splitTime(frames), split) << frames;
}

TEST(Curves, EasingAndBezier) {
    const std::pair<float, float> ease[] = {{0.f, 0.f}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1.f, 1.f}};
    for (auto [t, v] : ease) EXPECT_FLOAT_EQ(drune::utils::easeInOutQuad(t), v) << t;

    // The parameter runs from 0 to 256. At 128 the three points weigh 1/4, 1/2 and 1/4, so x = (2
    // * 256 + 512) / 4 = 256 and y = 2 * 512 / 4 = 256.
    const Vec2i p0{0, 0}, p1{256, 512}, p2{512, 0};
    EXPECT_EQ(drune::utils::bezierLerp(p0, p1, p2, 0), p0);
    EXPECT_EQ(drune::utils::bezierLerp(p0, p1, p2, 256), p2);
    EXPECT_EQ(drune::utils::bezierLerp(p0, p1, p2, 128), (Vec2i{256, 256}));
    EXPECT_EQ(drune::utils::bezierLerp({0, 0}, {-10, 0}, {0, 0}, 128), (Vec2i{-5, 0}));  // arithmetic shifts
}

TEST(Sorting, StableInsertionSort) {
    // Sort by the high nibble only; equal keys keep their order.
    uint8_t bytes[] = {0x31, 0x10, 0x32, 0x11, 0x00, 0x33};
    drune::utils::insertionSort(bytes, 6, [](uint8_t a, uint8_t b) { return (a >> 4) - (b >> 4); });
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{0x00, 0x10, 0x11, 0x31, 0x32, 0x33}));
    int64_t longs[] = {5, -1, 3, -1, 0};
    drune::utils::insertionSort(longs, 5, [](int64_t a, int64_t b) { return a > b ? 1 : (a < b ? -1 : 0); });
    EXPECT_EQ(std::vector<int64_t>(longs, longs + 5), (std::vector<int64_t>{-1, -1, 0, 3, 5}));
}

// Kept at file scope because the completion callback captures nothing; it has to be zeroed before
// each case.
int gCompleted = 0;

TEST(Cheats, SequenceMatcher) {
    // Each step is the bit number of a key, whereas the hits passed in are key masks, so a step
    // matches when the mask is exactly that one bit.
    const uint8_t seq[] = {6, 6, 7, 0};  // up, up, down, A
    struct Case {
        std::vector<uint16_t> hits;
        int completed;
        int64_t progress;
    };
    // A wrong key drops progress to 0, or to 1 if it is the first key of the sequence. After up,
    // up, up the result is 1, not 2, although the last two keys would also fit the start.
    // Completing the sequence returns progress to 0, so it can be entered again at once.
    const Case cases[] = {
        {{hw::keyUp, hw::keyUp, hw::keyDown, hw::keyA}, 1, 0},
        {{hw::keyUp, hw::keyUp, hw::keyDown}, 0, 3},
        {{hw::keyUp, hw::keyB}, 0, 0},
        {{hw::keyUp, hw::keyUp, hw::keyUp}, 0, 1},  // a wrong key that starts the sequence again
        {{hw::keyUp, hw::keyUp | hw::keyA}, 0, 0},  // two keys at once are not the step
        {{hw::keyUp, hw::keyUp, hw::keyDown, hw::keyA, hw::keyUp, hw::keyUp, hw::keyDown, hw::keyA}, 2, 0},
    };
    for (const Case& c : cases) {
        gCompleted = 0;
        int64_t progress = 0;
        for (uint16_t h : c.hits) drune::utils::checkCheatCode(seq, 4, h, &progress, [] { ++gCompleted; });
        EXPECT_EQ(gCompleted, c.completed);
        EXPECT_EQ(progress, c.progress);
    }
}

TEST(Collision, SegmentAgainstBox) {
    const Body box{16 * 256, 16 * 256, 16, 16};  // pixels 16..32 on both axes
    auto p = [](int x, int y) { return Vec2i{x * 256, y * 256}; };
    struct Case {
        const char* name;
        Vec2i a, b;
        bool hit;
    };
    // Edges count as part of the box: x = 32 hits and x = 33 misses. The steep segment from (10,
    // 18) to (22, 20) reaches the left edge x = 16 at y = 19, inside the box's 16..32.
    const Case cases[] = {
        {"vertical through", p(20, 0), p(20, 40), true},
        {"vertical on the right edge", p(32, 0), p(32, 40), true},
        {"vertical beside", p(33, 0), p(33, 40), false},
        {"vertical stops short", p(20, 0), p(20, 15), false},
        {"horizontal through", p(0, 20), p(40, 20), true},
        {"horizontal on the top edge", p(0, 16), p(40, 16), true},
        {"horizontal below", p(0, 33), p(40, 33), false},
        {"diagonal through", p(0, 0), p(40, 40), true},
        {"diagonal ending inside the top edge", p(10, 10), p(24, 24), true},
        {"diagonal missing", p(0, 20), p(10, 40), false},
        {"steep crossing the left edge only", p(10, 18), p(22, 20), true},
        {"diagonal from inside to the right", p(24, 20), p(40, 26), true},
        {"reverse diagonal", p(40, 0), p(0, 40), true},
    };
    for (const Case& c : cases) EXPECT_EQ(drune::types::collide(c.a, c.b, box), c.hit) << c.name;

    // Long segments whose 32-bit products would wrap (and miss) still hit.
    EXPECT_TRUE(drune::types::collide(p(0, 0), p(2000, 1990), Body{1000 * 256, 1000 * 256, 64, 64}));
    // At x = 2000 this segment is at y = 2000 * 100 / 3000, about 67, inside the box's 60..92. The
    // next box starts at y = 120, below the segment's lowest point of 100.
    EXPECT_TRUE(drune::types::collide(p(0, 0), p(3000, 100), Body{2000 * 256, 60 * 256, 32, 32}));
    EXPECT_FALSE(drune::types::collide(p(0, 0), p(3000, 100), Body{2000 * 256, 120 * 256, 32, 32}));
}

// The push moves a out of b along the axis with the smaller overlap. With a at (10, 2) the boxes
// overlap by 6 pixels across and 14 down, so a goes 6 pixels right. Equal overlaps, 12 and 12 in
// the first two cases, are resolved vertically.
TEST(Collision, Separation) {
    struct Case {
        Body a, b;
        Vec2i push;
    };
    const Case cases[] = {
        {{4 * 256, 4 * 256, 16, 16}, {0, 0, 16, 16}, {0, 12 * 256}},    // a below b: pushed down
        {{0, 0, 16, 16}, {4 * 256, 4 * 256, 16, 16}, {0, -12 * 256}},   // a above b
        {{10 * 256, 2 * 256, 16, 16}, {0, 0, 16, 16}, {6 * 256, 0}},    // more overlap vertically
        {{-10 * 256, 1 * 256, 16, 16}, {0, 0, 16, 16}, {-6 * 256, 0}},
        {{16 * 256, 0, 16, 16}, {0, 0, 16, 16}, {0, 0}},                // touching is not overlapping
        {{0, 0, 8, 8}, {100 * 256, 0, 8, 8}, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(drune::types::getSeparation(c.a, c.b), c.push);
}

class Registers : public testing::Test {
protected:
    void SetUp() override {
        host.install();
        korri::input::moduleInit();
    }
    test::FakeHost host;
};

TEST_F(Registers, ResetClearsRegistersAndVideoMemoryOnly) {
    hw::SharedHardwareBlock& m = host.mem();
    // Each area gets its own non-zero pattern, so a cleared cell and an untouched one can be told
    // apart: 0xABAB in a register below means that the reset left it alone.
    std::memset(m.ioRegisters, 0xAB, sizeof m.ioRegisters);
    std::memset(m.vram, 0xCD, sizeof m.vram);
    std::memset(m.bgPalMem, 0x11, sizeof m.bgPalMem);
    std::memset(m.oam, 0x22, sizeof m.oam);
    drune::utils::resetRegistersAndVram();
    EXPECT_EQ(m.reg16(hw::reg::DISPCNT), 0);
    EXPECT_EQ(m.reg16(hw::reg::DISPSTAT), 0);
    EXPECT_EQ(m.reg16(hw::reg::VCOUNT), 0xABAB);
    // The four exceptions are the diagonal entries of the two background matrices. They become
    // 0x100, which is 1.0 with eight fraction bits, so that the backgrounds are drawn unscaled
    // instead of collapsing to a zero matrix.
    for (uint32_t off = 0x08; off < 0x5C; off += 2) {
        const bool identity = off == 0x20 || off == 0x26 || off == 0x30 || off == 0x36;
        EXPECT_EQ(m.reg16(off), identity ? 0x100 : 0) << std::hex << off;
    }
    for (uint32_t off = 0xB0; off < 0x110; ++off) EXPECT_EQ(m.ioRegisters[off], 0) << std::hex << off;
    for (uint32_t off : {0x200u, 0x202u, 0x204u, 0x208u, 0x20Au}) EXPECT_EQ(m.reg16(off), 0) << std::hex << off;
    EXPECT_EQ(m.reg16(0x210), 0xABAB);
    EXPECT_EQ(m.reg16(0x212), 0xABAB);
    EXPECT_EQ(m.reg16(0x130), 0xABAB);
    EXPECT_EQ(m.vram[0], 0);
    EXPECT_EQ(m.vram[sizeof m.vram - 1], 0);
    EXPECT_EQ(m.bgPalMem[0], 0x1111);
    EXPECT_EQ(m.oam[0], 0x22);
}

// A reset needs all four keys down now, not all four down before, and at least one key down
// before. Pressing the whole combo from no keys, or keeping it held, therefore requests nothing.
// Further keys held along with it do not matter.
TEST_F(Registers, SoftResetComboIsATransitionFromAnotherKeySet) {
    constexpr uint16_t kCombo = hw::keyA | hw::keyB | hw::keySelect | hw::keyStart;
    struct Case {
        const char* name;
        uint16_t prev, curr;
        bool reset;
    };
    const Case cases[] = {
        {"from three of the four", hw::keyA | hw::keyB | hw::keySelect, kCombo, true},
        {"from another key", hw::keyLeft, kCombo | hw::keyLeft, true},
        {"from no keys", 0, kCombo, false},
        {"still held", kCombo, kCombo, false},
        {"three only", hw::keyA, hw::keyA | hw::keyB | hw::keyStart, false},
    };
    for (const Case& c : cases) {
        // The request flag is cleared for each case, since the first one sets it and would make
        // the later negative cases fail.
        host.mem().softResetRequest = 0;
        korri::input::keyPrevState = c.prev;
        korri::input::keyCurrState = c.curr;
        drune::utils::checkSoftResetKeyCombo();
        EXPECT_EQ(host.mem().softResetRequest, c.reset ? 1 : 0) << c.name;
    }
}

TEST_F(Registers, SoftResetStopsDmaAndDisplay) {
    hw::SharedHardwareBlock& m = host.mem();
    m.reg16(hw::reg::IME) = 1;
    m.reg16(hw::reg::DISPCNT) = 0x1F40;
    // The palette is cleared here, unlike in the plain register reset, which leaves it as it was.
    m.bgPalMem[0] = 0x7FFF;
    for (int ch = 0; ch < 4; ++ch) {
        m.dma(ch).count = 5;
        m.dma(ch).control = 0xA000;
        // The source address is expected to survive: the channels are stopped through count and
        // control alone.
        m.dma(ch).source = 0x1234;
    }
    drune::utils::doSoftReset();
    EXPECT_EQ(m.softResetRequest, 1);
    EXPECT_EQ(m.reg16(hw::reg::IME), 0);
    EXPECT_EQ(m.reg16(hw::reg::DISPCNT), 0);
    EXPECT_EQ(m.bgPalMem[0], 0);
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(m.dma(ch).count, 0);
        EXPECT_EQ(m.dma(ch).control, 0);
        EXPECT_EQ(m.dma(ch).source, 0x1234u);
    }
}

}  // namespace
