// Counts the heap blocks a test executable holds: every block of `new` and
// of the C allocator made by code linked into the test (the game's own code
// in-process, the test's and the support's) and not yet given back. Link the
// `heap_count` library into a test of its own: it replaces the global
// operator new and delete and wraps malloc, calloc, realloc and free for the
// whole executable.
#pragma once

#include <cstdint>

namespace test::heap {

struct Held {
    int64_t blocks = 0;
    int64_t bytes = 0;  // as the allocator rounds them
    bool operator==(const Held&) const = default;
};

// What is held right now.
Held held();

}  // namespace test::heap
