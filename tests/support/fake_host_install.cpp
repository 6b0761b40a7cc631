/*
 * Points the game code at the host's block, and on teardown clears that pointer only if it still
 * refers to this block.
 */
#include "fake_host.h"
#include "korri/platform.h"

void test::FakeHost::install() {
    korriSetMem(block.get());
    uninstall_ = [](hw::SharedHardwareBlock* mine) {
        if (korriMem() == mine) korriSetMem(nullptr);
    };
}
