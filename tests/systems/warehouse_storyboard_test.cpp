// Plestro's warehouse through the headless harness: its 19 creatures
// counted when the player comes in, killed five at a time, the last one
// starting the clearing script. Golden pictures of the warehouse before,
// while the first creatures fall, and at the clearing script's start.
#include <gtest/gtest.h>

#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kKilled = 0x300, kRemaining = 0x302, kCleared = 0x304, kSaved = 0x306;

class WarehouseStoryboard : public ::testing::Test {
protected:
    uint16_t word(uint32_t at) { return session.block().reg16(at); }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }
    // Select pressed for a frame (key steps count the session's frames).
    void select() {
        const int at = session.framesRun();
        session.run(2, {{at, hw::keySelect}, {at + 1, 0}});
    }

    test::GameFolder folder{WENDLE_DIST_DIR};
    harness::Session session{PROBE_MODULE};
};

TEST_F(WarehouseStoryboard, NineteenCreaturesKilledStartTheClearing) {
    session.run(90);
    EXPECT_EQ(word(kRemaining), 19);
    EXPECT_EQ(word(kKilled), 0);
    golden("warehouse_inside");
    select();
    session.run(12);
    EXPECT_EQ(word(kKilled), 5);
    EXPECT_EQ(word(kRemaining), 14);
    EXPECT_EQ(word(kSaved), 5);
    golden("warehouse_first_kills");
    for (int i = 0; i < 2; ++i) {
        select();
        session.run(30);
    }
    EXPECT_EQ(word(kRemaining), 4);
    EXPECT_EQ(word(kCleared), 0);
    select();
    session.run(1);
    EXPECT_EQ(word(kRemaining), 0);
    EXPECT_EQ(word(kCleared), 1);
    EXPECT_EQ(word(kSaved), 19);
    golden("warehouse_cleared");
}

}  // namespace
