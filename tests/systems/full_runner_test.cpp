// A level needing more spawner records than there are, in the real runner:
// the game stops through the panic service with the spawner's message and
// the runner exits with code 1.
#include <gtest/gtest.h>

#include <string>

#include "process.h"

namespace {

TEST(SpawnerInTheRunner, ALevelBeyondTheRecordsEndsTheGameThroughThePanicService) {
    const std::string velmo = std::string(WENDLE_DIST_DIR) + "/velmo";
    auto r = testing_support::runProcess(velmo, {FULL_PROBE}, {{"VELMO_LOG_MODE", ""}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Panic! spawners(278, 13) `not spawners.isFull` Ran out of spawners!"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Bye!"), std::string::npos);
}

}  // namespace
