// The checksum of the save image records: the engine's CRC-32 (reflected
// 0xEDB88320, initial and final complement, as zlib computes it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "drune/saveutils.h"

namespace savedata {

// 0 for an empty range.
inline uint32_t checksum(const void* data, size_t length) {
    return calculateChecksum(data, static_cast<int64_t>(length));
}

}  // namespace savedata
