// A fixed pool of N records with two singly linked index lists in one byte
// array: the active list (head in entry N) and the free list (head in entry
// N + 1). Entry N doubles as "the position before the first record", so one
// unlink or insert rule serves the head and the middle of the active list.
// Records are marked dead by their owner and reclaimed in one pass later.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace drune::lib::pools {

inline constexpr int8_t kActiveEnd = static_cast<int8_t>(0x81);
inline constexpr int8_t kFreeEnd = static_cast<int8_t>(0x82);

template <class T, int N>
struct Pool {
    static_assert(N > 0 && N <= 125, "indices and the two heads must fit a signed byte");
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr int kCapacity = N;
    static constexpr int kActiveHead = N;
    static constexpr int kFreeHead = N + 1;

    // The start state: all slots zero and free in index order, the active
    // list empty.
    static constexpr std::array<int8_t, N + 2> startLinks() {
        std::array<int8_t, N + 2> links{};
        for (int i = 0; i < N; ++i) links[i] = static_cast<int8_t>(i + 1);
        links[N - 1] = kFreeEnd;
        links[kActiveHead] = kActiveEnd;
        links[kFreeHead] = 0;
        return links;
    }

    T slots[N] = {};
    std::array<int8_t, N + 2> next = startLinks();
    bool deletePending = false;
    int64_t count = 0;

    bool operator==(const Pool&) const = default;

    void reset() { *this = Pool{}; }

    int index(const T* slot) const { return static_cast<int>(slot - slots); }

    // Takes the head of the free list (not yet on the active list), or -1.
    int take() {
        const int8_t i = next[kFreeHead];
        if (i == kFreeEnd) return -1;
        ++count;
        next[kFreeHead] = next[i];
        return i;
    }

    // Links slot i after `prev` (kActiveHead for the front).
    void insertAfter(int prev, int i) {
        next[i] = next[prev];
        next[prev] = static_cast<int8_t>(i);
    }

    // Moves every dead slot of the active list to the front of the free list.
    template <class IsDead>
    void reclaim(IsDead isDead) {
        if (!deletePending) return;
        int prev = kActiveHead;
        for (int8_t i = next[kActiveHead]; i != kActiveEnd;) {
            const int8_t after = next[i];
            if (isDead(slots[i])) {
                next[prev] = after;
                next[i] = next[kFreeHead];
                next[kFreeHead] = i;
                --count;
            } else {
                prev = i;
            }
            i = after;
        }
        deletePending = false;
    }
};

}  // namespace drune::lib::pools
