/*
 * Keeps a running count of live heap blocks and their bytes for the whole executable. The C entry
 * points and the operators new and delete all end in taken() and given(), which adjust two shared
 * atomic counters, and held() reads them. The operators call the real allocator directly, so a
 * block is not counted a second time by the malloc wrapper.
 */
#include "heap_count.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The real allocator behind the linker's --wrap (see CMakeLists.txt).
extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void __real_free(void* block);
}

namespace {

std::atomic<int64_t> gBlocks{0};
std::atomic<int64_t> gBytes{0};

void taken(void* block) {
    if (!block) return;
    gBlocks.fetch_add(1, std::memory_order_relaxed);
    // The usable size is what the allocator really set aside; given() asks for the same figure, so
    // a block's bytes cancel out exactly.
    gBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
}

void given(void* block) {
    if (!block) return;
    gBlocks.fetch_sub(1, std::memory_order_relaxed);
    gBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
}

void* allocate(size_t size) {
    // A size of 0 becomes 1 because operator new must return a non-null pointer, while malloc(0)
    // may return null.
    void* block = __real_malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    taken(block);
    return block;
}

void* allocateAligned(size_t size, std::align_val_t align) {
    const size_t a = static_cast<size_t>(align);
    // Rounds the size up to a multiple of the alignment: 20 bytes at alignment 16 give 35 / 16 *
    // 16 = 32.
    void* block = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!block) throw std::bad_alloc();
    taken(block);
    return block;
}

void release(void* block) {
    // Counted before the free, as the block's size can't be asked for once it is gone.
    given(block);
    __real_free(block);
}

}  // namespace

extern "C" {

void* __wrap_malloc(size_t size) {
    void* block = __real_malloc(size);
    taken(block);
    return block;
}

void* __wrap_calloc(size_t count, size_t size) {
    void* block = __real_calloc(count, size);
    taken(block);
    return block;
}

void* __wrap_realloc(void* block, size_t size) {
    // Read up front, because a successful realloc may already have released the old block. Growing
    // from 24 usable bytes to 104 takes off 24 and adds 104, leaving the block count unchanged.
    const int64_t before = block ? static_cast<int64_t>(malloc_usable_size(block)) : 0;
    void* moved = __real_realloc(block, size);
    if (!moved && size != 0) return nullptr;  // the old block stays, still counted
    if (block) {
        gBlocks.fetch_sub(1, std::memory_order_relaxed);
        gBytes.fetch_sub(before, std::memory_order_relaxed);
    }
    // A null result for size 0 adds nothing here, so only the removal of the old block counts.
    taken(moved);
    return moved;
}

void __wrap_free(void* block) { release(block); }

}  // extern "C"

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void* operator new(size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return allocateAligned(size, align); }

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, size_t) noexcept { release(block); }
void operator delete[](void* block, size_t) noexcept { release(block); }
// Memory from aligned_alloc is given back with plain free, so the aligned forms need no path of
// their own.
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }

namespace test::heap {

Held held() { return {gBlocks.load(std::memory_order_relaxed), gBytes.load(std::memory_order_relaxed)}; }

}  // namespace test::heap
