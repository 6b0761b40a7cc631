// The runner's per-frame emulation: interrupt order, register hand-over,
// horizontal-blank DMA, the LCD size setter and the register defaults.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "renderer/scanline_renderer.h"
#include "velmo/fatal.h"
#include "velmo/video/video.h"

namespace {

// vidDraw takes a plain C function, which cannot capture, so handleIrq forwards to this. The
// lambdas stored here refer to locals of the test body, which is why TearDown clears it.
std::function<void(int32_t)> gIrq;
extern "C" void handleIrq(int32_t index) {
    // Calling an empty std::function throws, so a frame drawn without a handler has to drop its
    // interrupts here.
    if (gIrq) gIrq(index);
}

class FrameEmulation : public ::testing::Test {
protected:
    void SetUp() override {
        // The LCD size outlives the fixture: the LcdSize test leaves it at 512 by 256, while the
        // output buffer below has room for just 320 * 180 pixels.
        velmo::video::setLcdSize(320, 180);
        velmo::video::gbaInit(*block);
        output.assign(320 * 180, 0);
        // The pitch is in bytes, 320 * 4 = 1280, and comes back as an outputStride of 320 pixels.
        // Later draws write through this pointer without being given it again, so the vector must
        // not be resized after this call.
        velmo::video::vidStart(*block, 320 * 4, output.data());
    }
    void TearDown() override { gIrq = nullptr; }

    void draw() { velmo::video::vidDraw(*block, handleIrq); }
    uint16_t& reg(uint32_t offset) { return block->reg16(offset); }
    // Looks up what a line was drawn with, not what the register holds now. Offsets count bytes
    // and the entries are 16 bits wide, so offset 0x10 is entry 8.
    uint16_t drawnWith(int line, uint32_t offset) {
        return velmo::video::renderer().lineHistory[line].registers[offset / 2];
    }

    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();
    std::vector<uint32_t> output;
};

TEST_F(FrameEmulation, RegisterDefaultsAndAWhiteStart) {
    EXPECT_EQ(reg(hw::reg::KEYINPUT), 0xFFFF);
    EXPECT_EQ(reg(hw::reg::BG2PA), 0x100);
    EXPECT_EQ(reg(hw::reg::BG3PD), 0x100);
    EXPECT_EQ(reg(hw::reg::BG2PB), 0);
    // SetUp filled the buffer with zeros, so the white pixel was written by vidStart, before a
    // frame was drawn.
    EXPECT_EQ(output[0], 0x00FFFFFFu);
    EXPECT_EQ(velmo::video::renderer().outputStride, 320);
    // 180 visible lines plus 68 more; the same 68 turns a height of 256 into 324 in the LcdSize
    // test.
    EXPECT_EQ(ruvo::videoTotalLines, 248);
}

TEST_F(FrameEmulation, InterruptsComeInFrameOrder) {
    std::vector<std::string> events;
    reg(hw::reg::DISPSTAT) = 3 << 8;  // line match before line 3
    gIrq = [&](int32_t i) {
        const int line = reg(hw::reg::VCOUNT);
        // Bit 0 of DISPSTAT is the vertical-blank flag. "v1" records that it was set during the
        // handler, and the check after the draw that it was cleared again.
        if (i == hw::irqVBlank) events.push_back("v" + std::to_string(reg(hw::reg::DISPSTAT) & 1));
        if (i == hw::irqVCount) events.push_back("m" + std::to_string(line));
        if (i == hw::irqHBlank && line < 4) events.push_back("h" + std::to_string(line));
    };
    draw();
    const std::vector<std::string> want = {"v1", "h0", "h1", "h2", "m3", "h3"};
    EXPECT_EQ(events, want);
    EXPECT_EQ(reg(hw::reg::DISPSTAT) & 1, 0);
    EXPECT_EQ(reg(hw::reg::VCOUNT), 179);
}

TEST_F(FrameEmulation, LineMatchSettings) {
    struct Case {
        int setting;
        int raisedBefore;  // -1: never
    };
    // The drawn lines are 0 to 179, so 180 and 255 match none of them and raised keeps its -1.
    for (const Case c : {Case{0, 0}, Case{179, 179}, Case{180, -1}, Case{255, -1}}) {
        int raised = -1, count = 0;
        bool vblankSeen = false, beforeVblank = false;
        gIrq = [&](int32_t i) {
            if (i == hw::irqVBlank) {
                vblankSeen = true;
                reg(hw::reg::DISPSTAT) = static_cast<uint16_t>(c.setting << 8);
            }
            if (i == hw::irqVCount) {
                raised = reg(hw::reg::VCOUNT);
                ++count;
                beforeVblank = !vblankSeen;
            }
        };
        draw();
        EXPECT_EQ(raised, c.raisedBefore) << "setting " << c.setting;
        EXPECT_LE(count, 1);
        EXPECT_FALSE(beforeVblank);
    }
}

TEST_F(FrameEmulation, HandlerWritesTakeEffectOnTheNextDrawnLine) {
    reg(hw::reg::DISPSTAT) = 50 << 8;
    gIrq = [&](int32_t i) {
        if (i == hw::irqVBlank) reg(hw::reg::BG1HOFS) = 1;
        if (i == hw::irqVCount) reg(hw::reg::BG1HOFS) = 2;
        if (i == hw::irqHBlank && reg(hw::reg::VCOUNT) == 99) reg(hw::reg::BG1VOFS) = 7;
    };
    draw();
    EXPECT_EQ(drawnWith(49, hw::reg::BG1HOFS), 1);
    EXPECT_EQ(drawnWith(50, hw::reg::BG1HOFS), 2);
    EXPECT_EQ(drawnWith(99, hw::reg::BG1VOFS), 0);
    EXPECT_EQ(drawnWith(100, hw::reg::BG1VOFS), 7);
}

TEST_F(FrameEmulation, PaletteIsHandedOverOnceBeforeLineZero) {
    gIrq = [&](int32_t i) {
        // Colours have five bits each with red lowest: 0x001F is full red and comes out as
        // 0x0000FF, 0x03E0 is full green and comes out as 0x00FF00.
        if (i == hw::irqVBlank) block->bgPalMem[0] = 0x001F;
        if (i == hw::irqHBlank && reg(hw::reg::VCOUNT) == 10) block->bgPalMem[0] = 0x03E0;
    };
    draw();
    EXPECT_EQ(output[0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(output[320 * 100] & 0xFFFFFF, 0x0000FFu) << "palette writes during the lines wait for the next frame";
    gIrq = nullptr;
    draw();
    EXPECT_EQ(output[0] & 0xFFFFFF, 0x00FF00u);
}

TEST_F(FrameEmulation, DmaScrollTableMovesLineKByEntryKMinus1) {
    static uint16_t table[256];
    for (int k = 0; k < 256; ++k) table[k] = static_cast<uint16_t>(1000 + k);
    gIrq = [&](int32_t i) {
        if (i != hw::irqVBlank) return;
        reg(hw::reg::BG0HOFS) = 77;
        hw::DmaChannel& ch = block->dma(3);
        ch.source = reinterpret_cast<uint64_t>(table);
        ch.destination = reinterpret_cast<uint64_t>(&reg(hw::reg::BG0HOFS));
        ch.count = 1;
        // Enabled (0x8000), started by horizontal blank (2 << 12), destination fixed (2 << 5), so
        // that each line's entry lands in the same scroll register.
        ch.control = 0x8000 | (2 << 12) | (2 << 5);
    };
    draw();
    EXPECT_EQ(drawnWith(0, hw::reg::BG0HOFS), 77);
    for (int k = 1; k < 180; ++k) ASSERT_EQ(drawnWith(k, hw::reg::BG0HOFS), (1000 + k - 1) & 0x1FF) << "line " << k;
    EXPECT_EQ(block->dma(3).source, reinterpret_cast<uint64_t>(table + 180));
    EXPECT_EQ(block->dma(3).control, 0x8000 | (2 << 12) | (2 << 5)) << "the channel stays enabled";
}

struct DmaCase {
    const char* what;
    uint16_t control;
    uint16_t count;
    // The step covers a whole transfer, not one unit: two 16-bit units move the address by 4.
    int64_t sourceStep;  // per line, in bytes
    int64_t destStep;
    bool copies;
};

TEST_F(FrameEmulation, DmaModes) {
    const DmaCase cases[] = {
        {"count 0 copies nothing", 0x8000 | (2 << 12), 0, 0, 0, false},
        {"16-bit, both incrementing", 0x8000 | (2 << 12), 2, 4, 4, true},
        {"32-bit steps by 4", 0x8000 | (2 << 12) | 0x400, 1, 4, 4, true},
        {"destination decrements", 0x8000 | (2 << 12) | (1 << 5), 1, 2, -2, true},
        {"increment-and-reload acts as increment", 0x8000 | (2 << 12) | (3 << 5), 1, 2, 2, true},
        {"fixed source", 0x8000 | (2 << 12) | (2 << 7), 1, 0, 2, true},
        {"not enabled", (2 << 12), 1, 0, 0, false},
        {"not horizontal blank", 0x8000 | (1 << 12), 1, 0, 0, false},
    };
    static uint16_t source[4096];
    static uint16_t dest[4096];
    for (const auto& c : cases) {
        // Values start at 1, so a zero in dest means that nothing was copied.
        for (int i = 0; i < 4096; ++i) source[i] = static_cast<uint16_t>(i + 1);
        std::fill(std::begin(dest), std::end(dest), 0);
        hw::DmaChannel& ch = block->dma(3);
        // Both addresses start well inside their arrays, which leaves room for the decrementing
        // case.
        ch.source = reinterpret_cast<uint64_t>(source + 1024);
        ch.destination = reinterpret_cast<uint64_t>(dest + 2048);
        ch.count = c.count;
        ch.control = c.control;
        velmo::video::dmaTransfer(*block);
        // The second call shows that the channel keeps its advanced addresses: a decrementing
        // destination ends at 2 * -2 = -4 bytes. The unsigned difference wraps, and the cast turns
        // it back into -4.
        velmo::video::dmaTransfer(*block);
        EXPECT_EQ(static_cast<int64_t>(ch.source - reinterpret_cast<uint64_t>(source + 1024)), 2 * c.sourceStep)
            << c.what;
        EXPECT_EQ(static_cast<int64_t>(ch.destination - reinterpret_cast<uint64_t>(dest + 2048)), 2 * c.destStep)
            << c.what;
        EXPECT_EQ(dest[2048] != 0, c.copies) << c.what;
        EXPECT_EQ(ch.control, c.control) << c.what;
        EXPECT_EQ(ch.count, c.count) << c.what;
    }
    block->dma(3) = {};
}

TEST_F(FrameEmulation, OnlyChannel3IsServiced) {
    static uint16_t value = 0x1234;
    hw::DmaChannel& ch = block->dma(2);
    ch.source = reinterpret_cast<uint64_t>(&value);
    ch.destination = reinterpret_cast<uint64_t>(&reg(hw::reg::BG0HOFS));
    ch.count = 1;
    // The same enable and timing bits that make channel 3 copy. A serviced channel 2 would have
    // put 0x1234 into the scroll register, which otherwise stays 0.
    ch.control = 0x8000 | (2 << 12);
    draw();
    EXPECT_EQ(reg(hw::reg::BG0HOFS), 0);
    ch = {};
}

TEST(LcdSize, ChecksTheMaximaThenTheRange) {
    EXPECT_THROW(velmo::video::setLcdSize(513, 100), velmo::Fatal);
    EXPECT_THROW(velmo::video::setLcdSize(320, 257), velmo::Fatal);
    // The low 32 bits of this value are all zero, so a check made after narrowing to 32 bits would
    // see 0 instead of a huge negative width.
    EXPECT_THROW(velmo::video::setLcdSize(int64_t{-1} << 40, 100), velmo::Fatal);
    velmo::video::setLcdSize(512, 256);
    EXPECT_EQ(velmo::video::lcdWidth(), 512);
    EXPECT_EQ(velmo::video::lcdHeight(), 256);
    EXPECT_EQ(ruvo::videoTotalLines, 324);
}

}  // namespace
