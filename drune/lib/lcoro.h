// Script coroutines: straight-line procedures that yield back to whoever
// resumed them. Each runs on a stack of its own (with a guard page below it);
// they only switch stacks on the one game thread, never run concurrently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

namespace drune::lib::lcoro {

enum CoroState : uint8_t { csEnded = 0, csSuspended = 1, csRunning = 2, csWaiting = 3 };

struct Coro;
using CoroProc = void (*)(Coro&);

struct Coro {
    void* context = nullptr;  // saved context while not running; none once ended
    CoroProc proc = nullptr;
    uint8_t state = csEnded;
    Coro* caller = nullptr;
    // Own stack: the mapping (guard page included) and its usable part.
    void* mapping = nullptr;
    size_t mappingSize = 0;
    // Set by release() so that a suspended body unwinds from its yield.
    bool cancelling = false;
    // An exception that ended the body, handed to the resumer.
    std::exception_ptr error;
    // Stack bounds of this context, for the address sanitizer's bookkeeping.
    const void* stackBottom = nullptr;
    size_t stackSize = 0;
    void* fakeStack = nullptr;

    Coro() = default;
    Coro(const Coro&) = delete;
    Coro& operator=(const Coro&) = delete;
    // Unwinds a body that is still suspended, then unmaps its stack.
    ~Coro();
};

inline constexpr size_t kStackSize = 256 * 1024;

// Starts a new body, suspended. `stack` and `stackSize` are accepted for the
// callers' sake; the coroutine always runs on a stack of its own of at least
// kStackSize bytes. A record whose previous body is suspended is released
// first (its body is unwound, so nothing it holds leaks).
void init(Coro& coro, CoroProc proc, void* stack = nullptr, size_t stackSize = 0);
// Runs coro until it yields or ends. An exception that ended the body is
// rethrown here.
void resume(Coro& coro);
// Yields from the running coroutine to its resumer.
void jield();
// Unwinds a suspended body and frees its stack; nothing for an ended one.
void release(Coro& coro);

Coro& current();
void moduleInit();

}  // namespace drune::lib::lcoro
