// Accessors of the shared hardware block and the two services that end or
// restart the game.
#pragma once

#include <cstdint>

#include "abi/velmo_abi.h"
#include "korri/platform.h"

uint8_t* korriGetRegBase();     // I/O registers (block + 0)
uint16_t* korriGetBgPalMem();   // background palette (block + 0x400)
uint8_t* korriGetTileMem();     // video memory (block + 0xA00)
uint16_t* korriGetSeMem();      // screen blocks (block + 0x30A00)
// Asks the runner to reload the module before its next step.
void korriReqSoftReset();
// Hands the message to the runner's panic service, which logs it and ends
// the program. Never returns: should the service come back, the process ends.
[[noreturn]] void korriPanic(const char* message, const char* detail);

namespace korri {
// The 16-bit register word at a byte offset of the I/O area.
inline uint16_t& reg16(uint32_t offset) { return korriMem()->reg16(offset); }
// True when [p, p + bytes) lies inside the shared block.
bool inBlock(const void* p, uint64_t bytes);
}  // namespace korri

namespace korri::memory {
bool slowGamePak();  // always false on this platform
}
