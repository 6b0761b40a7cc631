#include "drune/lib/lcoro.h"

#include <sys/mman.h>
#include <unistd.h>

#include <boost/context/detail/fcontext.hpp>
#include <new>
#include <stdexcept>

#include "korri/modules.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define WENDLE_ASAN_FIBERS 1
#endif

namespace drune::lib::lcoro {

namespace ctx = boost::context::detail;

namespace {

// Thrown from jield() into a body that is being released; caught at the entry.
struct Unwind {};

Coro gMain;
Coro* gCur = &gMain;

size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

void startSwitch([[maybe_unused]] Coro& from, [[maybe_unused]] const Coro& to, [[maybe_unused]] bool fromEnds) {
#ifdef WENDLE_ASAN_FIBERS
    __sanitizer_start_switch_fiber(fromEnds ? nullptr : &from.fakeStack, to.stackBottom, to.stackSize);
#endif
}

void finishSwitch([[maybe_unused]] Coro& self, [[maybe_unused]] Coro* from) {
#ifdef WENDLE_ASAN_FIBERS
    const void* bottom = nullptr;
    size_t size = 0;
    __sanitizer_finish_switch_fiber(self.fakeStack, &bottom, &size);
    // The first switch away from the thread's own stack tells its bounds.
    if (from && !from->stackBottom) {
        from->stackBottom = bottom;
        from->stackSize = size;
    }
#endif
}

void freeStack(Coro& coro) {
    if (coro.mapping) munmap(coro.mapping, coro.mappingSize);
    coro.mapping = nullptr;
    coro.mappingSize = 0;
    coro.stackBottom = nullptr;
    coro.stackSize = 0;
    coro.context = nullptr;
}

[[noreturn]] void entry(ctx::transfer_t t) {
    Coro& self = *static_cast<Coro*>(t.data);
    self.caller->context = t.fctx;
    finishSwitch(self, self.caller);
    try {
        // A body released before its first resume is dropped without running.
        if (!self.cancelling) self.proc(self);
    } catch (const Unwind&) {
    } catch (...) {
        self.error = std::current_exception();
    }
    self.state = csEnded;
    startSwitch(self, *self.caller, true);
    ctx::jump_fcontext(self.caller->context, nullptr);
    __builtin_unreachable();
}

void allocateStack(Coro& coro) {
    const size_t page = pageSize();
    const size_t usable = (kStackSize + page - 1) / page * page;
    const size_t total = usable + page;
    void* mem = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mem == MAP_FAILED) throw std::bad_alloc();
    if (mprotect(mem, page, PROT_NONE) != 0) {  // guard page below the stack
        munmap(mem, total);
        throw std::bad_alloc();
    }
    coro.mapping = mem;
    coro.mappingSize = total;
    coro.stackBottom = static_cast<uint8_t*>(mem) + page;
    coro.stackSize = usable;
}

}  // namespace

// Runs when the module is unloaded (a soft reset or the end): a body still
// suspended is unwound first, so that what its locals own is freed, and only
// then is its stack unmapped.
Coro::~Coro() {
    if (state == csSuspended && context && this != gCur) {
        try {
            release(*this);
        } catch (...) {
        }
    }
    if (mapping) munmap(mapping, mappingSize);
}

void init(Coro& coro, CoroProc proc, void*, size_t) {
    if (coro.state == csRunning || coro.state == csWaiting)
        throw std::logic_error("cannot restart a coroutine that is running");
    release(coro);
    allocateStack(coro);
    coro.proc = proc;
    coro.error = nullptr;
    coro.cancelling = false;
    coro.caller = nullptr;
    void* top = static_cast<uint8_t*>(coro.mapping) + coro.mappingSize;
    coro.context = ctx::make_fcontext(top, coro.stackSize, entry);
    coro.state = csSuspended;
}

void resume(Coro& coro) {
    if (coro.state != csSuspended || !coro.context) return;
    Coro& caller = *gCur;
    coro.caller = &caller;
    gCur = &coro;
    caller.state = csWaiting;
    coro.state = csRunning;
    startSwitch(caller, coro, false);
    ctx::transfer_t t = ctx::jump_fcontext(coro.context, &coro);
    finishSwitch(caller, nullptr);
    gCur = &caller;
    caller.state = csRunning;
    if (coro.state == csEnded) {
        freeStack(coro);
    } else {
        coro.context = t.fctx;
    }
    if (coro.error) {
        std::exception_ptr e = coro.error;
        coro.error = nullptr;
        std::rethrow_exception(e);
    }
}

void jield() {
    Coro& self = *gCur;
    if (&self == &gMain || !self.caller) return;  // the thread itself has no resumer
    if (self.state == csRunning) self.state = csSuspended;
    startSwitch(self, *self.caller, false);
    ctx::transfer_t t = ctx::jump_fcontext(self.caller->context, nullptr);
    self.caller->context = t.fctx;
    finishSwitch(self, nullptr);
    if (self.cancelling) throw Unwind{};
}

void release(Coro& coro) {
    // Its stack is in use: the body itself, or one that resumed the caller.
    if (coro.state == csRunning || coro.state == csWaiting)
        throw std::logic_error("cannot release a coroutine that is running");
    if (coro.state == csSuspended && coro.context) {
        coro.cancelling = true;
        try {
            resume(coro);
        } catch (...) {
            // A body that fails while unwinding is still gone.
        }
        coro.cancelling = false;
    }
    freeStack(coro);
    coro.state = csEnded;
}

Coro& current() { return *gCur; }

void moduleInit() {
    gMain.state = csRunning;
    gCur = &gMain;
}
WENDLE_MODULE(230, drune_lib_lcoro, moduleInit)

}  // namespace drune::lib::lcoro
