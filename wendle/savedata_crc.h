// CRC-32 of the save image records (reflected 0xEDB88320, initial and final
// complement, as zlib computes it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace savedata {

// 0 for an empty range. The engine utilities carry the same checksum; this
// is the one function the save module calls, so it can be pointed there.
uint32_t checksum(const void* data, size_t length);

}  // namespace savedata
