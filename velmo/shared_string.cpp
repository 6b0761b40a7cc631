/*
 * Builds, reads and frees strings whose header and bytes share one malloc block.
 */
#include "velmo/shared_string.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace velmo {

// For "abc" the block is the header plus four bytes; length and capacity are both 3, leaving out
// the terminator.
hw::SharedString makeSharedString(std::string_view text) {
    auto* payload = static_cast<hw::SharedStringPayload*>(
        std::malloc(offsetof(hw::SharedStringPayload, data) + text.size() + 1));
    if (!payload) throw std::bad_alloc();
    payload->capacity = static_cast<int64_t>(text.size());
    if (!text.empty()) std::memcpy(payload->data, text.data(), text.size());
    payload->data[text.size()] = '\0';
    return {static_cast<int64_t>(text.size()), payload};
}

// Literals are marked by a bit in capacity, so that field must stay intact.
void freeSharedString(hw::SharedString& s) {
    if (s.payload && !(s.payload->capacity & hw::kStringLiteralBit)) std::free(s.payload);
    s = {0, nullptr};
}

std::string_view view(const hw::SharedString& s) {
    if (!s.payload || s.length <= 0) return {};
    return {s.payload->data, static_cast<size_t>(s.length)};
}

}  // namespace velmo
