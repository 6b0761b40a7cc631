/*
 * Checks the BIOS call replacements against exact values: arithmetic, block copies and fills,
 * run-length unpacking, and the wait, reset and halt calls. The BiosBlock tests install a fake
 * host first, which supplies the shared hardware block and records panics. Buffers are made larger
 * than the expected output in the copy and unpacking tests, so that a write past the end shows up
 * as a changed element.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fake_host.h"
#include "korri/bios.h"
#include "korri/platform.h"

namespace {

// Quotients are cut toward zero and the remainder takes the numerator's sign: -7 / 2 gives -3 with
// -1 left, since -3 * 2 - 1 = -7.
TEST(Bios, DivisionFamily) {
    struct Case {
        int32_t num, den, div, mod;
    };
    const Case cases[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {0, 5, 0, 0}, {INT32_MIN, 1, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num << " / " << c.den);
        EXPECT_EQ(Div(c.num, c.den), c.div);
        // DivArm takes the denominator first, the reverse of Div.
        EXPECT_EQ(DivArm(c.den, c.num), c.div);
        EXPECT_EQ(Mod(c.num, c.den), c.mod);
        EXPECT_EQ(DivSafe(c.num, c.den), c.div);
    }
    // A zero denominator gives the limit on the numerator's side: the lowest int32 for -5, the
    // highest for 9. Zero counts as positive.
    EXPECT_EQ(static_cast<uint32_t>(DivSafe(-5, 0)), 0x80000000u);
    EXPECT_EQ(static_cast<uint32_t>(DivSafe(0, 0)), 0x7FFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(DivSafe(9, 0)), 0x7FFFFFFFu);
}

// Roots are rounded down: 15 gives 3 and 16 gives 4. 4294836225 is 65535 squared, the largest
// square that fits in 32 bits.
TEST(Bios, SquareRoot) {
    const std::pair<uint32_t, uint16_t> cases[] = {
        {0, 0}, {1, 1}, {3, 1}, {4, 2}, {15, 3}, {16, 4}, {1000000, 1000}, {65535, 255}, {4294705156u, 65534}, {4294836225u, 65535},
        // rounded up to 2^32 in single precision; held at the largest root
        {0xFFFFFFFFu, 65535},
    };
    for (auto [value, root] : cases) EXPECT_EQ(Sqrt(value), root) << value;
}

// The tangent has 14 fraction bits and a full turn is 65536: 16384 is 1.0, whose angle is 8192, an
// eighth of a turn.
TEST(Bios, ArcTangents) {
    const std::pair<int16_t, int32_t> tan[] = {{0, 0}, {16384, 8192}, {-16384, -8192}, {8192, 4836}, {32767, 11547}};
    for (auto [t, angle] : tan) EXPECT_EQ(ArcTan(t), angle) << t;
    struct Case {
        int16_t x, y;
        int32_t angle;
    };
    // Angles below the x axis come out negative, yet the half turn at (-1, 0) is +32768, which
    // needs more than 16 bits.
    const Case atan2Cases[] = {
        {1, 0, 0}, {0, 1, 16384}, {-1, 0, 32768}, {0, -1, -16384}, {100, 100, 8192}, {-100, -100, -24576}, {1, -1, -8192},
    };
    for (const Case& c : atan2Cases) EXPECT_EQ(ArcTan2(c.x, c.y), c.angle) << c.x << "," << c.y;
}

class BiosBlock : public testing::Test {
protected:
    void SetUp() override { host.install(); }
    test::FakeHost host;
    uint32_t* words() { return reinterpret_cast<uint32_t*>(host.mem().vram); }
};

TEST_F(BiosBlock, CpuSetCopiesAndFillsExactCounts) {
    uint16_t src16[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint16_t dst16[8] = {};
    // The count is in units, not bytes. Without kCs32 a unit is 16 bits, so 5 copies ten bytes.
    CpuSet(src16, dst16, 5);
    EXPECT_EQ(std::vector<uint16_t>(dst16, dst16 + 8), (std::vector<uint16_t>{1, 2, 3, 4, 5, 0, 0, 0}));

    uint32_t src32[4] = {0xA, 0xB, 0xC, 0xD};
    uint32_t dst32[4] = {};
    // With kCsFill the source stays on its first word, so 0xA is repeated and 0xB is not read into
    // the result.
    CpuSet(src32, dst32, kCs32 | kCsFill | 3);
    EXPECT_EQ(std::vector<uint32_t>(dst32, dst32 + 4), (std::vector<uint32_t>{0xA, 0xA, 0xA, 0}));
}

TEST_F(BiosBlock, CpuFastSetRoundsToEightWordsInsideTheBlockOnly) {
    uint32_t* src = words();
    uint32_t* dst = words() + 64;
    for (int i = 0; i < 16; ++i) src[i] = 100 + i;
    // The destination lies in the hardware block, so 5 words are rounded up to 8; the ninth must
    // stay 0.
    CpuFastSet(src, dst, 5);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dst[i], 100u + i) << i;
    EXPECT_EQ(dst[8], 0u);

    // Outside the block the caller's count is never exceeded.
    std::vector<uint32_t> out(16, 0);
    CpuFastSet(src, out.data(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], 100u + i);
    EXPECT_EQ(out[5], 0u);

    uint32_t value = 0x12345678;
    std::vector<uint32_t> filled(4, 0);
    CpuFastSet(&value, filled.data(), kCsFill | 3);
    EXPECT_EQ(filled, (std::vector<uint32_t>{value, value, value, 0}));
    CpuFastSet(&value, dst + 16, kCsFill | 3);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dst[16 + i], value);

    // A rounded run that would leave the block keeps the exact count.
    auto* end = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(host.block.get()) + sizeof(hw::SharedHardwareBlock)) - 4;
    // `end` is four words before the block's end. Rounding 3 up to 8 would run four words past it,
    // so just three are written.
    CpuFastSet(&value, end, kCsFill | 3);
    EXPECT_EQ(end[2], value);
}

TEST_F(BiosBlock, CpuFastFillWritesCountWords) {
    std::vector<uint32_t> out(4, 0);
    CpuFastFill(7, out.data(), 3);
    EXPECT_EQ(out, (std::vector<uint32_t>{7, 7, 7, 0}));
}

// Bytes 1 to 3 of the header hold the output size, low byte first. A control byte with its top bit
// set repeats the next byte (low seven bits + 3) times, otherwise (value + 1) literal bytes
// follow: 0x82, 9 gives five nines.
TEST(Bios, RunLengthStopsExactlyAtItsSize) {
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"empty", {0x30, 0, 0, 0, 0x85, 0xEE}, {}},
        {"literal", {0x30, 3, 0, 0, 0x02, 1, 2, 3}, {1, 2, 3}},
        {"run", {0x30, 5, 0, 0, 0x82, 9}, {9, 9, 9, 9, 9}},
        {"mixed", {0x30, 6, 0, 0, 0x00, 7, 0x80, 4, 0x01, 5, 6}, {7, 4, 4, 4, 5, 6}},
        {"last run cut", {0x30, 4, 0, 0, 0x00, 1, 0xFF, 2}, {1, 2, 2, 2}},
        {"last literal cut", {0x30, 2, 0, 0, 0x03, 1, 2, 3, 4}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight guard bytes of 0xAA follow the expected output and must survive, even where the
        // last run is longer than the size allows.
        std::vector<uint8_t> out(c.expected.size() + 8, 0xAA);
        RLUnCompVram(c.stream.data(), out.data());
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(c.expected.size())), c.expected);
        for (size_t i = c.expected.size(); i < out.size(); ++i) EXPECT_EQ(out[i], 0xAA) << "wrote past the size at " << i;
    }
    // Sizes span all three header bytes.
    std::vector<uint8_t> big = {0x30, 0x00, 0x00, 0x01};
    // 0xFF is a run of 127 + 3 = 130 bytes. 65536 / 130 is 504, and the extra run brings 505 * 130
    // = 65650, enough to fill the output with the last run cut.
    for (int i = 0; i < 0x10000 / 130 + 1; ++i) big.insert(big.end(), {0xFF, 0x5A});
    std::vector<uint8_t> out(0x10000 + 4, 0);
    RLUnCompWram(big.data(), out.data());
    EXPECT_EQ(out[0xFFFF], 0x5A);
    EXPECT_EQ(out[0x10000], 0);
}

TEST_F(BiosBlock, WaitsSetImeAndResetIsARequest) {
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type.
    for (auto wait : {+[] { VBlankIntrWait(); }, +[] { IntrWait(1, 1); }, +[] { VBlankIntrDelay(2); }}) {
        // Cleared before each wait, so that each call has to set it by itself.
        host.mem().reg16(hw::reg::IME) = 0;
        wait();
        EXPECT_EQ(host.mem().reg16(hw::reg::IME), 1);
    }
    // The call returns after leaving a request in the block; the reset is not carried out here.
    SoftReset();
    EXPECT_EQ(host.mem().softResetRequest, 1);
    EXPECT_EQ(BiosCheckSum(), 0x12345678u);
}

TEST_F(BiosBlock, HaltAndStopPanic) {
    EXPECT_THROW(Halt(), test::PanicCalled);
    EXPECT_THROW(Stop(), test::PanicCalled);
    EXPECT_EQ(host.panics, (std::vector<std::string>{"Halt()", "Stop()"}));
}

}  // namespace
