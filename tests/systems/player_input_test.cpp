// The player input system: the gameplay copy of the game keys, held still
// through camera freezes and silenced by input locks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "systems/playerinput.h"
#include "tests/support/game_input_host.h"
#include "wendle/gameinput.h"

namespace input_game_test {
namespace {

using namespace systems::playerinput;
using drune::systems::camera::freezeTimer;
using gameinput::gkJump;

class PlayerInputTest : public GameInputTest {
public:
    // One game frame: the game keys, then the system pass.
    void gameFrame() {
        frame();
        drune::systems::updateSystems();
    }
};

TEST_F(PlayerInputTest, OpeningSetsOrderAndFlagsAndClearsLocksAndSets) {
    inputLock = 4;
    mpInputLocks[1] = 2;
    gameinput::controls[0].playKeysNow = gameinput::controls[1].frozenKeys = 0xFF;
    openPlayerInputSys();
    ASSERT_NE(playerInputSys, nullptr);
    EXPECT_EQ(drune::systems::head, playerInputSys);
    EXPECT_EQ(playerInputSys->order, 90);
    EXPECT_EQ(playerInputSys->flags, drune::systems::sfSuspendable);
    EXPECT_STREQ(playerInputSys->procs->getName(), "playerInputSys");
    EXPECT_EQ(inputLock, 0);
    EXPECT_EQ(mpInputLocks[1], 0);
    EXPECT_EQ(gameinput::controls[0].playKeysNow, 0u);
    EXPECT_EQ(gameinput::controls[1].frozenKeys, 0u);
}

struct FreezeCase {
    const char* name;
    int pressFrame;    // Z held from this frame
    int releaseFrame;  // ... to this one
    // per frame from 0: expected kIsDown, kHit, kReleased as "dhr" letters
    std::vector<std::string> expect;
};

TEST_F(PlayerInputTest, KeysDuringAFreezeArriveOnTheFirstFrameAfterIt) {
    // A freeze of 10 frames runs in frames 0..9 (the camera counts it down).
    const FreezeCase cases[] = {
        {"pressed and released inside the freeze", 2, 5,
         {"", "", "", "", "", "", "", "", "", "", "dh", "r", ""}},
        {"held through the freeze shows no new hit (the frozen frame keeps its own)", -1, 12,
         {"dh", "dh", "dh", "dh", "dh", "dh", "dh", "dh", "dh", "dh", "d", "d", "r"}},
        {"pressed in the last frozen frame", 9, 99, {"", "", "", "", "", "", "", "", "", "", "dh", "d", "d"}},
        {"pressed after the freeze", 11, 99, {"", "", "", "", "", "", "", "", "", "", "", "dh", "d"}},
    };
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        openPlayerInputSys();
        if (c.pressFrame < 0) {
            holdKeyboard({'z'});
            gameFrame();
            ASSERT_TRUE(kHit(gkJump, 0));
        }
        for (int f = 0; f < static_cast<int>(c.expect.size()); ++f) {
            freezeTimer = f < 10 ? 10 - f : 0;
            if (f == c.pressFrame) holdKeyboard({'z'});
            if (f == c.releaseFrame) holdKeyboard({});
            drune::systems::pause();  // what a freeze does to the pausable systems
            gameFrame();
            drune::systems::unpause();
            std::string got;
            if (kIsDown(gkJump, 0)) got += 'd';
            if (kHit(gkJump, 0)) got += 'h';
            if (kReleased(gkJump, 0)) got += 'r';
            EXPECT_EQ(got, c.expect[static_cast<size_t>(f)]) << "frame " << f;
        }
    }
}

TEST_F(PlayerInputTest, LocksSilenceTheQueriesWithoutStoppingTheKeys) {
    openPlayerInputSys();
    // Global lock while Z goes down; lifted while it is still held.
    inputLock = 1;
    holdKeyboard({'z'});
    gameFrame();
    EXPECT_FALSE(kHit(gkJump, 0));
    EXPECT_FALSE(kIsDown(gkJump, 0));
    EXPECT_TRUE(mpInputLocked(0));
    EXPECT_TRUE(mpInputLocked(1));
    inputLock = 0;
    gameFrame();
    EXPECT_FALSE(kHit(gkJump, 0));
    EXPECT_TRUE(kIsDown(gkJump, 0));

    // Locking player 1 leaves player 0 alone.
    mpInputLocks[1] = 1;
    holdKeyboard({'x', 'g'});  // player 0's and player 1's shoot
    gameFrame();
    EXPECT_TRUE(kHit(gameinput::gkShoot, 0));
    EXPECT_TRUE(kReleased(gkJump, 0));
    EXPECT_FALSE(kHit(gameinput::gkShoot, 1));
    EXPECT_FALSE(mpInputLocked(0));
    EXPECT_TRUE(mpInputLocked(1));
    mpInputLocks[1] = 0;
    EXPECT_TRUE(kIsDown(gameinput::gkShoot, 1));
}

TEST_F(PlayerInputTest, AnUnbalancedReleaseDoesNotLeaveANegativeLock) {
    openPlayerInputSys();
    ++inputLock;
    --inputLock;
    --inputLock;
    EXPECT_FALSE(mpInputLocked(0));
    gameFrame();
    EXPECT_EQ(inputLock, 0);
    ++inputLock;
    EXPECT_TRUE(mpInputLocked(0)) << "the next raise locks again";
}

TEST_F(PlayerInputTest, AClosedSystemLeavesTheGameplaySetsStanding) {
    openPlayerInputSys();
    holdKeyboard({'z'});
    gameFrame();
    ASSERT_TRUE(kHit(gkJump, 0));
    inputLock = 3;
    playerInputSys->procs->close(playerInputSys);
    EXPECT_EQ(playerInputSys, nullptr);
    holdKeyboard({});
    gameFrame();
    gameFrame();
    inputLock = 0;
    EXPECT_TRUE(kIsDown(gkJump, 0)) << "still the last gameplay frame";
    EXPECT_TRUE(kHit(gkJump, 0));
    EXPECT_EQ(drune::systems::head, nullptr) << "the system list dropped the record";
    openPlayerInputSys();  // the next scene opens it again
    EXPECT_FALSE(kIsDown(gkJump, 0));
    EXPECT_EQ(inputLock, 0);
}

}  // namespace
}  // namespace input_game_test
