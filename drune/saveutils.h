// Checksums and byte copies of the save files.
#pragma once

#include <cstdint>

namespace drune::saveutils {
void copyBytes(void* dst, const void* src, int64_t n);
}

// CRC-32 (reflected 0xEDB88320, initial 0xFFFFFFFF, final complement);
// 0 for a length below 1.
uint32_t calculateChecksum(const void* data, int64_t length);
