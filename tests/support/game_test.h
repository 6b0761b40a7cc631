// The fixture for tests that drive the game's code in-process: a fake host,
// and every module's initialiser run from the module's own generated list
// (the same start-up korriCoreMain does), before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "fake_host.h"
#include "korri/modules.h"

namespace test {

class GameTest : public testing::Test {
protected:
    void SetUp() override {
        host.install();
        korri::modules::runAll();
    }
    // Starts every module afresh again, so that nothing the test opened
    // (systems, scripts, actors) is left for the next one.
    void TearDown() override { korri::modules::runAll(); }
    // The same in the middle of a test, between the cases of a table.
    static void restartModules() { korri::modules::runAll(); }

    FakeHost host;
};

}  // namespace test
