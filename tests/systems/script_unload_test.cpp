#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <string>

#include "fake_host.h"

namespace {

uint32_t unwound(test::FakeHost& host) {
    uint32_t n;
    std::memcpy(&n, host.mem().vram + sizeof host.mem().vram - 4, sizeof n);
    return n;
}

// A soft reset unloads the module with the current script suspended in a
// wait: its body is unwound before its stack goes, so its locals' heap
// memory is freed. Under the address sanitizer the leak check at exit sees
// the same; here the heap in use must not grow with the resets.
TEST(ScriptsAtUnload, AHundredResetsWithASuspendedScriptLeakNothing) {
    test::FakeHost host;
    const auto cycle = [&] {
        void* module = dlopen(PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        auto init = reinterpret_cast<hw::AppInitFn>(dlsym(module, "korriAppInit"));
        ASSERT_NE(init, nullptr);
        init(host.block.get());
        dlclose(module);
        void* still = dlopen(PROBE_MODULE, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr) << "the module stayed loaded";
        if (still) dlclose(still);
    };
    cycle();  // the first load's one-off allocations (loader, runtime)
    ASSERT_EQ(unwound(host), 1u);
    const size_t inUse = mallinfo2().uordblks;
    for (int i = 0; i < 100; ++i) cycle();
    EXPECT_EQ(unwound(host), 101u);
    const size_t grown = mallinfo2().uordblks > inUse ? mallinfo2().uordblks - inUse : 0;
    EXPECT_LT(grown, 256u * 1024) << "each leaked script would hold 68 KiB";
}

}  // namespace
