/*
 * Computes the CRC-32 a byte at a time from a table built at compile time, and copies bytes in
 * ascending order.
 */
#include "drune/saveutils.h"

#include <array>

namespace {
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // Entry 128 shifts down to 1 in seven steps, and the eighth makes it 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();
}  // namespace

namespace drune::saveutils {
void copyBytes(void* dst, const void* src, int64_t n) {
    auto* d = static_cast<uint8_t*>(dst);
    const auto* s = static_cast<const uint8_t*>(src);
    for (int64_t i = 0; i < n; ++i) d[i] = s[i];
}
}  // namespace drune::saveutils

uint32_t calculateChecksum(const void* data, int64_t length) {
    if (length < 1) return 0;
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t c = 0xFFFFFFFFu;
    // The low byte picks the entry that stands for eight single-bit steps.
    for (int64_t i = 0; i < length; ++i) c = kCrcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}
