/*
 * Turns the block behind korriMem() into typed pointers, and tests whether a range lies within it.
 */
#include "korri/block.h"

#include <cstdlib>

#include "korri/platform.h"

uint8_t* korriGetRegBase() { return korriMem()->ioRegisters; }
uint16_t* korriGetBgPalMem() { return korriMem()->bgPalMem; }
uint8_t* korriGetTileMem() { return korriMem()->vram; }
uint16_t* korriGetSeMem() { return reinterpret_cast<uint16_t*>(korriMem()->vram + 0x30000); }

void korriReqSoftReset() { korriMem()->softResetRequest = 1; }

void korriPanic(const char* message, const char* detail) {
    hw::SharedHardwareBlock* mem = korriMem();
    // With no block set, or no panic service in it, the message is dropped and the process still
    // ends.
    if (mem && mem->services.panic) mem->services.panic(message, detail);
    std::_Exit(1);
}

namespace korri {
bool inBlock(const void* p, uint64_t bytes) {
    const auto* base = reinterpret_cast<const uint8_t*>(korriMem());
    const auto* q = static_cast<const uint8_t*>(p);
    if (!base || q < base) return false;
    const uint64_t offset = static_cast<uint64_t>(q - base);
    // Subtracting from the size, rather than adding bytes to offset, keeps a huge bytes from
    // wrapping round to a small sum.
    return offset <= sizeof(hw::SharedHardwareBlock) && bytes <= sizeof(hw::SharedHardwareBlock) - offset;
}
}  // namespace korri

namespace korri::memory {
bool slowGamePak() { return false; }
}  // namespace korri::memory
