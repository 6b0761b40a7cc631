/*
 * Passes the fake host's block to the linked game code; the host keeps ownership.
 */
#include "fake_host.h"
#include "korri/platform.h"

void test::FakeHost::install() { korriSetMem(block.get()); }
