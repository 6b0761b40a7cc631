// A shared string record that the game reads but never frees (its capacity
// carries the literal bit), over storage this object owns.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "abi/velmo_abi.h"

namespace test {

class LiteralString {
public:
    explicit LiteralString(std::string_view text = {})
        : storage_(sizeof(int64_t) + text.size() + 1), length_(static_cast<int64_t>(text.size())) {
        const int64_t capacity = hw::kStringLiteralBit | length_;
        std::memcpy(storage_.data(), &capacity, sizeof capacity);
        if (!text.empty()) std::memcpy(storage_.data() + sizeof capacity, text.data(), text.size());
    }

    // Stays valid while this object lives (moving it keeps the storage).
    hw::SharedString get() const {
        return {length_, reinterpret_cast<hw::SharedStringPayload*>(const_cast<char*>(storage_.data()))};
    }

private:
    std::vector<char> storage_;  // capacity, bytes, NUL
    int64_t length_;
};

}  // namespace test
