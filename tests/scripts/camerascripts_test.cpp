// The camera scripts through their starters in a level: the displacement
// each stores (for the player, or for both players of a two-player level),
// the camera's aim moving at once, and a script that runs left alone.
#include <gtest/gtest.h>

#include <string>

#include "story_test.h"
#include "systems/multiplayer.h"
#include "systems/world.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace {

namespace player = systems::player;
namespace mp = systems::multiplayer;
using drune::types::Vec2f;

// The level point where SetUp puts the player; the tests take their first displacement and aim
// from there.
constexpr int32_t kShipPoint = 341;

// One row of the table: the script's name without the "run" that run() puts in front, and the
// displacement expected after it.
struct Stored {
    const char* name;
    // 256 units make a pixel, so 2048 is 8 px and CamN7's -15360 is 60 px up.
    int32_t dx, dy;  // 24.8
};
// n steps of 8 px (2048) north (up, negative y), south, west (left), east;
// CamN7 is 60 px.
constexpr Stored kStored[36] = {
    {"CamReset", 0, 0},           {"CamN1", 0, -2048},          {"CamN2", 0, -4096},
    {"CamN3", 0, -6144},          {"CamN4", 0, -8192},          {"CamN5", 0, -10240},
    {"CamN6", 0, -12288},         {"CamN7", 0, -15360},         {"CamS1", 0, 2048},
    {"CamS2", 0, 4096},           {"CamS3", 0, 6144},           {"CamS4", 0, 8192},
    {"CamW1", -2048, 0},          {"CamW2", -4096, 0},          {"CamW3", -6144, 0},
    {"CamW4", -8192, 0},          {"CamE1", 2048, 0},           {"CamE2", 4096, 0},
    {"CamE3", 6144, 0},           {"CamE4", 8192, 0},           {"CamSW1", -2048, 2048},
    {"CamSW2", -4096, 4096},      {"CamSW3", -6144, 6144},      {"CamSW4", -8192, 8192},
    {"CamSE1", 2048, 2048},       {"CamSE2", 4096, 4096},       {"CamSE3", 6144, 6144},
    {"CamSE4", 8192, 8192},       {"CamNW1", -2048, -2048},     {"CamNW2", -4096, -4096},
    {"CamNW3", -6144, -6144},     {"CamNW4", -8192, -8192},     {"CamNE1", 2048, -2048},
    {"CamNE2", 4096, -4096},      {"CamNE3", 6144, -6144},      {"CamNE4", 8192, -8192},
};

class CameraScripts : public test::StoryTest {
protected:
    // The base class sets up first, then the level is entered, so each test begins with the player
    // standing in a level.
    void SetUp() override {
        StoryTest::SetUp();
        enterLevelPoint(kShipPoint);
    }
    // The joined string is a temporary that lives until start() returns, so its pointer holds for
    // the call and no longer.
    static void run(const char* script) { start(("run" + std::string(script)).c_str()); }
};

TEST_F(CameraScripts, EachStoresItsDisplacementAndAsksForTheCamera) {
    for (const Stored& s : kStored) {
        SCOPED_TRACE(s.name);
        // Cleared for each script, or the flag left by the one before would pass the check below.
        player::state.forceCamUpdate = false;
        run(s.name);
        EXPECT_EQ(player::state.camCenterDisplacement, (Vec2f{s.dx, s.dy}));
        EXPECT_TRUE(player::state.forceCamUpdate);
        EXPECT_FALSE(scriptRunning()) << "no script on the coroutine";
    }
}

TEST_F(CameraScripts, InATwoPlayerLevelBothPlayersTakeTheSameDisplacement) {
    // Set by hand and set back at the end. The checks in between are EXPECTs, which do not leave
    // the test early, so the last line is reached.
    systems::world::state.mpMode = true;
    const Vec2f before = player::state.camCenterDisplacement;
    for (const Stored& s : kStored) {
        SCOPED_TRACE(s.name);
        tp::rec(0).forceCamUpdate = tp::rec(1).forceCamUpdate = false;
        run(s.name);
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(tp::rec(p).camCenterDisplacement, (Vec2f{s.dx, s.dy}));
            EXPECT_TRUE(tp::rec(p).forceCamUpdate);
        }
    }
    EXPECT_EQ(player::state.camCenterDisplacement, before);  // the single player's is not the records'
    systems::world::state.mpMode = false;
}

TEST_F(CameraScripts, TheAimMovesAtOnceAndARunningScriptIsLeftAlone) {
    for (const auto& [script, up] : {std::pair{"CamN7", 60}, std::pair{"CamN6", 48}}) {
        // Back to no displacement first, so that home is measured from the same place for both
        // scripts and not from CamN7's aim.
        run("CamReset");
        frame();
        const int32_t home = player::state.camTargetPos.y;
        run(script);
        frame();
        // y grows downwards, so home minus the new aim is positive for a move up: CamN7 gives 60 *
        // 256 = 15360.
        EXPECT_EQ(home - player::state.camTargetPos.y, up * 256) << script;
    }
    // A static needs no capture in the script's lambda. It keeps its value between runs of the
    // test, hence the assignment after it.
    static bool goesOn;
    goesOn = false;
    systems::cutscene::startScript([](drune::lib::lcoro::Coro&) {
        scripts::steps::wait(5);
        goesOn = true;
    });
    run("CamE2");
    EXPECT_EQ(player::state.camCenterDisplacement, (Vec2f{4096, 0}));
    // One frame more than the script's wait of 5, so it has had time to go on.
    frames(6);
    EXPECT_TRUE(goesOn);
}

}  // namespace
