// Video register decoding: what each write stores and decodes, the line
// history it keeps, and the report for an address that is no register.
#include <string>

#include "tests/renderer/renderer_fixture.h"

namespace {

// Sends register writes through the fixture and compares the places a value lands: the return
// value, registerFile, the lineHistory entry of nextLine, and the fields decoded from it in
// backgrounds, window0 and the blend state. StoreCase and EdgeCase hold the rows of the two
// parametrised tests; the others work on RendererTest directly. Registers are 16 bits wide, so a
// byte address is halved to index registerFile. The order of writes counts, because window edges
// and reference points are decoded against what earlier writes left behind.
struct StoreCase {
    uint32_t address;
    uint16_t value;
    uint16_t stored;
};

class StoredValue : public RendererTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoredValue, IsReturnedAndKeptInTheRegisterFile) {
    const StoreCase c = GetParam();
    // The call returns the stored value, not the written one: 0x0345 to 0x1E comes back as 0x0145,
    // its low nine bits.
    EXPECT_EQ(write(c.address, c.value), c.stored);
    EXPECT_EQ(r->registerFile[c.address / 2], c.stored);
    EXPECT_EQ(r->lineHistory[r->nextLine].registers[c.address / 2], c.stored);
}

// Several rows set bits that the register does not keep. WINOUT's 0xC0C1 loses the top two bits of
// each byte and becomes 0x0001, and BLDY's 0x1F is 31, which is stored as 16.
INSTANTIATE_TEST_SUITE_P(Registers, StoredValue,
                         ::testing::Values(StoreCase{0x00, 0x1F4F, 0x1F47},   // DISPCNT loses bit 3
                                           StoreCase{0x08, 0x2000, 0x0000},   // BG0CNT loses bit 13
                                           StoreCase{0x0A, 0xE3C5, 0xC3C5},   // BG1CNT likewise
                                           StoreCase{0x0C, 0x2000, 0x2000},   // BG2CNT keeps it
                                           StoreCase{0x10, 0xFFFF, 0x01FF},   // scroll: 9 bits
                                           StoreCase{0x1E, 0x0345, 0x0145},
                                           StoreCase{0x50, 0xFFFF, 0x3F3F},   // WININ
                                           StoreCase{0x52, 0xC0C1, 0x0001},   // WINOUT
                                           StoreCase{0x56, 0xFFFF, 0x3FFF},   // BLDCNT
                                           StoreCase{0x58, 0x1F1F, 0x1F1F},   // BLDALPHA stores as written
                                           StoreCase{0x5A, 0x001F, 16},       // BLDY stores the clamped level
                                           StoreCase{0x5A, 0x0009, 9},
                                           StoreCase{0x54, 0xABCD, 0xABCD},   // MOSAIC
                                           StoreCase{0x22, 0x8001, 0x8001}));

TEST_F(RendererTest, BlendWeightsAndBrightnessAreClampedTo16) {
    write(0x58, 0x1F1F);
    // Each byte of 0x1F1F holds 31, so both weights are cut to 16, even though the register itself
    // keeps 0x1F1F.
    EXPECT_EQ(r->blendWeightA, 16);
    EXPECT_EQ(r->blendWeightB, 16);
    write(0x58, 0x0C03);
    // 0x0C03 splits into 3 in the low byte for A and 12 in the high byte for B; both are within
    // the limit and pass unchanged.
    EXPECT_EQ(r->blendWeightA, 3);
    EXPECT_EQ(r->blendWeightB, 12);
    write(0x5A, 0x1F);
    EXPECT_EQ(r->brightnessLevel, 16);
}

TEST_F(RendererTest, BackgroundControlDecodesEveryField) {
    // priority 2, tile block 3, mosaic, 8-bit, screen block 21, wrap, size 3
    write(0x0C, 2 | (3 << 2) | (1 << 6) | (1 << 7) | (21 << 8) | (1 << 13) | (3 << 14));
    const auto& bg = r->backgrounds[2];
    EXPECT_EQ(bg.priority, 2);
    // Tile block 3 lies at 3 * 0x8000 = 0x18000.
    EXPECT_EQ(bg.tileBase, 0x18000u);
    EXPECT_EQ(bg.mosaic, 1);
    EXPECT_EQ(bg.eightBit, 1);
    EXPECT_EQ(bg.mapBase, 0x30000u + 21 * 0x800);
    EXPECT_EQ(bg.wraps, 1);
    EXPECT_EQ(bg.sizeCode, 3);
    // No map row is numbered -1, so a row cached before the write cannot be mistaken for one of
    // the new map.
    EXPECT_EQ(bg.mapRowCached, -1);
    // The same bit 13 that made background 2 wrap is dropped for background 0, so it must not
    // reach the decoded field either.
    write(0x08, 0x2000);
    EXPECT_EQ(r->backgrounds[0].wraps, 0);
}

TEST_F(RendererTest, ReferencePointHalvesSignExtendFrom28Bits) {
    // 0x0800 in the high half sets bit 27, the sign bit of a 28-bit number, so 0x08000000 extends
    // to 0xF8000000. The later write of the low half must keep both the high half and the sign.
    write(0x2A, 0x0800);  // high half first
    write(0x28, 0x0000);
    EXPECT_EQ(static_cast<uint32_t>(r->backgrounds[2].refX), 0xF8000000u);
    // Writing a reference point also reloads the running position curX, without waiting for a new
    // frame.
    EXPECT_EQ(r->backgrounds[2].curX, r->backgrounds[2].refX);

    write(0x3C, 0xFF00);  // low half, then a high half of 0: not negative
    write(0x3E, 0x0000);
    // Bit 15 of the low half is no sign bit: 0x0000FF00 stays 65280.
    EXPECT_EQ(r->backgrounds[3].refY, 0xFF00);

    // The halves join to 0x0FFFFF00; with bit 27 set, 2^28 is subtracted, which leaves -0x100.
    write(0x2C, 0xFF00);  // -256 as two halves
    write(0x2E, 0x0FFF);
    EXPECT_EQ(r->backgrounds[2].refY, -256);
}

struct EdgeCase {
    const char* what;
    // Applied in this order, since a start edge is judged together with the end edge in force.
    std::vector<std::pair<uint32_t, uint16_t>> writes;
    uint16_t xStart, xEnd, yStart, yEnd;
};

class WindowEdges : public RendererTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(WindowEdges, AreClampedToTheScreen) {
    const EdgeCase& c = GetParam();
    // With the right edge at 400, cut to 320, a left edge of 330 becomes 0, while 300 is kept. A
    // left edge of 300 with a right edge of 20 also stays, because that pair describes a window
    // that wraps.
    for (const auto& [a, v] : c.writes) write(a, v);
    EXPECT_EQ(r->window0.xStart, c.xStart) << c.what;
    EXPECT_EQ(r->window0.xEnd, c.xEnd) << c.what;
    EXPECT_EQ(r->window0.yStart, c.yStart) << c.what;
    EXPECT_EQ(r->window0.yEnd, c.yEnd) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Registers, WindowEdges,
    ::testing::Values(EdgeCase{"right edge beyond the screen", {{0x42, 400}}, 0, 320, 0, 0},
                      EdgeCase{"left edge beyond, after a clamped right", {{0x42, 400}, {0x40, 330}}, 0, 320, 0, 0},
                      EdgeCase{"left edge inside", {{0x42, 400}, {0x40, 300}}, 300, 320, 0, 0},
                      EdgeCase{"left edge beyond the screen before any right edge", {{0x40, 350}, {0x42, 400}}, 0, 320, 0, 0},
                      EdgeCase{"bottom edge beyond the screen", {{0x4A, 200}}, 0, 0, 0, 180},
                      EdgeCase{"top edge beyond, after a clamped bottom", {{0x4A, 200}, {0x48, 190}}, 0, 0, 0, 180},
                      EdgeCase{"wrapped edges stay as written", {{0x40, 300}, {0x42, 20}, {0x48, 170}, {0x4A, 10}},
                               300, 20, 170, 10}),
    [](const auto& param) { return std::to_string(param.index); });

TEST_F(RendererTest, BlendControlSetsTargetsAndMarksTheEffectPaletteOnChange) {
    // Cleared first, so that a true flag below can only come from the write.
    r->effectPalettesDirty = false;
    // Bits 0, 4 and 5 pick first targets, bits 9, 12 and 13 second targets, and bits 6 and 7 hold
    // the effect, here 2.
    write(0x56, 0x0001 | 0x0010 | 0x0020 | (2 << 6) | 0x0200 | 0x1000 | 0x2000);
    EXPECT_EQ(r->backgrounds[0].firstTarget, 1);
    EXPECT_EQ(r->backgrounds[1].secondTarget, 1);
    EXPECT_EQ(r->objFirstTarget, 1);
    EXPECT_EQ(r->backdropFirstTarget, 1);
    EXPECT_EQ(r->objSecondTarget, 1);
    EXPECT_EQ(r->backdropSecondTarget, 1);
    EXPECT_EQ(r->blendEffect, 2);
    EXPECT_TRUE(r->effectPalettesDirty);
    r->effectPalettesDirty = false;
    // This write also drops every target, so the flag follows the effect number and not the
    // register as a whole.
    write(0x56, 2 << 6);  // same effect: the palette stays
    EXPECT_FALSE(r->effectPalettesDirty);
    // A new brightness level changes the effect colours too, even with the effect number
    // untouched.
    write(0x5A, 5);
    EXPECT_TRUE(r->effectPalettesDirty);
}

TEST_F(RendererTest, LineHistoryMarksALineOnlyWhenAValueChanges) {
    frame({{0x10, 5}});
    EXPECT_FALSE(ruvo::lineIsDirty(r.get(), 0));
    write(0x10, 5);  // same value as line 0 was drawn with
    EXPECT_FALSE(ruvo::lineIsDirty(r.get(), 0));
    EXPECT_EQ(r->lineHistory[0].registers[0x10 / 2], 5);
    write(0x10, 6);
    write(0x10, 7);  // the second value of a line is the one kept
    EXPECT_TRUE(ruvo::lineIsDirty(r.get(), 0));
    EXPECT_EQ(r->lineHistory[0].registers[0x10 / 2], 7);
}

TEST_F(RendererTest, InvalidRegisterIsReportedAndDrawingGoesOn) {
    colour(0, 0x001F);
    // With no layer enabled the whole line shows palette entry 0, here full red.
    write(0x00, 0);
    ::testing::internal::CaptureStdout();
    // An address past the register file still hands its value back unchanged.
    EXPECT_EQ(write(0x3FF, 0x1234), 0x1234u);
    write(0x04, 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "GBA Video: Invalid video register: 0x3FF\nGBA Video: Invalid video register: 0x004\n");
    EXPECT_EQ(r->registerFile[0x04 / 2], 1);  // the tail still runs below 0x60
    draw(0);
    EXPECT_EQ(pixel(0, 0), 0x0000FFu);
}

TEST_F(RendererTest, AnOddAddressFillsTheSlotButDecodesNothing) {
    write(0x02, 1);
    write(0x10, 0x20);
    ::testing::internal::CaptureStdout();
    // 0x03 / 2 and 0x02 / 2 are both slot 1, so the stored value becomes 0 while greenSwap keeps
    // the 1 decoded earlier.
    write(0x03, 0);  // green swap's slot, not green swap
    write(0x11, 0x33);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(r->greenSwap);
    EXPECT_EQ(r->backgrounds[0].scrollX, 0x20);
    EXPECT_EQ(r->registerFile[0x02 / 2], 0);
    EXPECT_EQ(r->registerFile[0x10 / 2], 0x33);
    // The registers written again with their earlier values store those values.
    EXPECT_EQ(write(0x02, 1), 1u);
    // The decoded scroll is already 0x20 but the slot holds 0x33, so the write must not be skipped
    // as unchanged.
    EXPECT_EQ(write(0x10, 0x20), 0x20u);
    EXPECT_EQ(r->registerFile[0x02 / 2], 1);
    EXPECT_EQ(r->registerFile[0x10 / 2], 0x20);
    EXPECT_EQ(r->lineHistory[r->nextLine].registers[0x10 / 2], 0x20);
}

TEST_F(RendererTest, EnablingABackgroundBeforeLineZeroShowsItOnLineZero) {
    // The enable state reaches 4 within the write itself, with no line drawn in between.
    r->nextLine = 0;
    write(0x00, 0x0100);
    EXPECT_EQ(r->backgrounds[0].enableState, 4);
}

}  // namespace
