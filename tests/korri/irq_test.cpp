/*
 * Drives the interrupt table through put, del, enable and dispatch, then checks the registers in
 * the fake host's memory and how often a handler ran. The handlers count into gCalls, which SetUp
 * clears after moduleInit. A call needs the low byte of IME, the slot's IE bit and an installed
 * handler together, and the tests take these away one at a time.
 */
#include <gtest/gtest.h>

#include "fake_host.h"
#include "korri/irq.h"

namespace {

int gCalls[korri::irq::iiCount];
template <int N>
void handler() {
    ++gCalls[N];
}

class Irq : public testing::Test {
protected:
    void SetUp() override {
        host.install();
        // Zeroed before moduleInit, so the 0x3FFF read back later must have been written by it.
        host.mem().reg16(hw::reg::IF) = 0;
        korri::irq::moduleInit();
        for (int& c : gCalls) c = 0;
    }
    test::FakeHost host;
    uint16_t& reg(uint32_t off) { return host.mem().reg16(off); }
};

TEST_F(Irq, SetUpClearsEnablesAndAcknowledgesEverything) {
    EXPECT_EQ(reg(hw::reg::IE), 0);
    EXPECT_EQ(reg(hw::reg::IF), 0x3FFF);
    EXPECT_EQ(reg(hw::reg::IME), 1);
}

TEST_F(Irq, DispatchOnlyWhenImeIeAndSlotAllow) {
    struct Case {
        const char* name;
        uint16_t ime;
        bool enabled;
        bool installed;
        int calls;
    };
    const Case cases[] = {
        {"all allow", 1, true, true, 1},
        {"IME off", 0, true, true, 0},
        {"IME as a byte", 0x0100, true, true, 0},  // only the low byte counts
        {"IE clear", 1, false, true, 0},
        {"no handler", 1, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case afresh: the last one expects no call although earlier ones installed
        // slot 1, so this has to empty the table.
        korri::irq::startInterruptManager();
        gCalls[1] = 0;
        if (c.installed) korri::irq::put(1, handler<1>);
        // put sets the IE bit by itself, so the "IE clear" case has to wipe IE after it.
        if (c.enabled)
            korri::irq::enable(1);
        else
            reg(hw::reg::IE) = 0;
        reg(hw::reg::IME) = c.ime;
        korri::irq::dispatch(1);
        EXPECT_EQ(gCalls[1], c.calls);
    }
}

TEST_F(Irq, PutDeleteAndEnableKeepSourceBitsAndImeAsTheyWere) {
    korri::irq::put(0, handler<0>);
    korri::irq::put(2, handler<2>);
    // Slot 0 sets 0x0008 and slot 2 sets 0x0020 in the same register, so the second put must OR
    // its bit in.
    EXPECT_EQ(reg(hw::reg::DISPSTAT), 0x0008 | 0x0020);
    EXPECT_EQ(reg(hw::reg::IE), 0b101);
    korri::irq::put(7, handler<7>);
    korri::irq::put(12, handler<12>);
    EXPECT_EQ(reg(0x128), 0x4000);
    EXPECT_EQ(reg(0x132), 0x4000);
    korri::irq::put(3, handler<3>);  // timers keep their source bit privately
    EXPECT_EQ(korri::irq::privateSourceWord(3), 0x0040);
    EXPECT_EQ(host.mem().dma(0).count, 0);

    // With IME at 0 beforehand, del must put back the value it found and not simply switch IME on.
    reg(hw::reg::IME) = 0;
    korri::irq::del(2);
    EXPECT_EQ(reg(hw::reg::DISPSTAT), 0x0008);
    EXPECT_EQ(reg(hw::reg::IE) & 0b100, 0);
    EXPECT_EQ(reg(hw::reg::IME), 0);

    reg(hw::reg::IME) = 1;
    korri::irq::dispatch(2);
    korri::irq::dispatch(0);
    EXPECT_EQ(gCalls[2], 0);
    EXPECT_EQ(gCalls[0], 1);
}

TEST_F(Irq, EnableWithoutHandlerDispatchesNothingUntilPut) {
    korri::irq::enable(0);
    EXPECT_EQ(reg(hw::reg::IE) & 1, 1);
    korri::irq::dispatch(0);
    EXPECT_EQ(gCalls[0], 0);
    korri::irq::put(0, handler<0>);
    korri::irq::dispatch(0);
    EXPECT_EQ(gCalls[0], 1);
}

TEST_F(Irq, HandlerWaitsForImeAfterInstall) {
    reg(hw::reg::IME) = 0;
    korri::irq::put(1, handler<1>);
    korri::irq::dispatch(1);
    EXPECT_EQ(gCalls[1], 0);
    reg(hw::reg::IME) = 1;
    korri::irq::dispatch(1);
    EXPECT_EQ(gCalls[1], 1);
}

TEST_F(Irq, IndicesOutsideTheTableAreIgnored) {
    // With every slot counting into gCalls[0], an index wrapped or clamped into the table would
    // show up there.
    for (int i = 0; i < korri::irq::iiCount; ++i) korri::irq::put(i, handler<0>);
    korri::irq::dispatch(-1);
    korri::irq::dispatch(14);
    korri::irq::dispatch(1000);
    EXPECT_EQ(gCalls[0], 0);
}

}  // namespace
