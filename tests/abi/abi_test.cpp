// The contract's layout is pinned by static_asserts in the header; this test
// checks the register accessors address the bytes the game and runner share.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "abi/velmo_abi.h"

TEST(SharedBlock, RegisterAccessorsAddressTheIoArea) {
    auto block = std::make_unique<hw::SharedHardwareBlock>();
    std::memset(block.get(), 0, sizeof(*block));
    block->reg16(hw::reg::KEYINPUT) = 0xFFFF;
    auto* bytes = reinterpret_cast<uint8_t*>(block.get());
    EXPECT_EQ(bytes[0x130], 0xFF);
    EXPECT_EQ(bytes[0x131], 0xFF);
    block->dma(3).control = 0x8000 | (2 << 12);
    EXPECT_EQ(bytes[0x0F8 + 18], 0x00);
    EXPECT_EQ(bytes[0x0F8 + 19], 0xA0);
    block->videoSettings.fullscreen = 1;
    EXPECT_EQ(bytes[hw::kFullscreenOffset], 1);
    block->objPalMem[0] = 0x1234;
    EXPECT_EQ(bytes[0x600], 0x34);
}
