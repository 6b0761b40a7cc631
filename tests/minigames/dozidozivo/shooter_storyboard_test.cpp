// The shooter's world as the runner draws it, through the headless harness
// from a probe scene: the floor and the sky from still cameras turned and
// pitched, the rows of posts, gems and rings coming out of the fog as the
// ship flies at them, the ship banking under the direction keys, rolling
// with its cast-off, blinking and exploding into parts. Golden
// pictures along the way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kScene = 0x300, kYaw = 0x302, kPitch = 0x304, kStill = 0x306, kCommand = 0x308,
                   kState = 0x310, kBank = 0x312, kPitchPose = 0x314, kBlinkedOut = 0x316, kShown = 0x318,
                   kHorizon = 0x31A, kHeight = 0x31C;
constexpr uint16_t kRoll = 1, kCrash = 2, kBlink = 3;

class ShooterStoryboard : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->useRunnerInput();
        session->block().reg16(kScene) = 1;
        set(kPitch, 2560);
        run(2);
    }
    void set(uint32_t at, int value) { session->block().reg16(at) = static_cast<uint16_t>(value); }
    int word(uint32_t at) { return static_cast<int16_t>(session->block().reg16(at)); }
    void run(int frames) { session->run(frames); }
    // The keys held (the runner's keyboard, its default bindings) for some frames.
    void hold(std::initializer_list<int32_t> keys, int frames) {
        for (int32_t k : keys) session->key(k, true);
        run(frames);
        for (int32_t k : keys) session->key(k, false);
    }
    void command(uint16_t c) {
        set(kCommand, c);
        run(1);
    }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }

    std::unique_ptr<harness::Session> session;
};

TEST_F(ShooterStoryboard, StillCamerasTurnAndPitchTheFloorAndSky) {
    set(kStill, 1);
    struct View {
        const char* name;
        int yaw, pitch;
        int horizon;
    } views[] = {
        {"shooter_still_ahead", 0, 2560, -1},
        {"shooter_still_turned", 5000, 2560, -1},
        {"shooter_still_looking_down", 0, 9000, 0},      // the floor from the first line
        {"shooter_still_looking_up", -2000, -4000, 180},  // the horizon is off the bottom: sky only
    };
    for (const View& v : views) {
        set(kYaw, v.yaw);
        set(kPitch, v.pitch);
        run(3);
        if (v.horizon == 0) { EXPECT_EQ(word(kHorizon), 0) << v.name; }
        if (v.horizon == 180) { EXPECT_GE(word(kHorizon), 180) << v.name; }
        if (v.horizon < 0) {
            EXPECT_GT(word(kHorizon), 0) << v.name;
            EXPECT_LT(word(kHorizon), 180) << v.name;
        }
        golden(v.name);
    }
}

TEST_F(ShooterStoryboard, RowsComeOutOfTheFogAsTheShipFliesAtThem) {
    EXPECT_EQ(word(kShown), 12);  // four rows within 1800 px: posts, gems, a ring, posts
    run(90);
    golden("shooter_rows_approaching");
    run(60);
    golden("shooter_rows_close");
}

TEST_F(ShooterStoryboard, TheShipBanksClimbsRollsBlinksAndExplodes) {
    hold({SDLK_LEFT, SDLK_UP}, 30);
    EXPECT_EQ(word(kBank), 3);
    EXPECT_EQ(word(kPitchPose), 6);
    golden("shooter_ship_banking_left_climbing");
    hold({SDLK_RIGHT, SDLK_DOWN}, 30);
    EXPECT_EQ(word(kBank), 3);
    EXPECT_EQ(word(kPitchPose), 0);
    EXPECT_EQ(word(kHeight), 0);  // dived to the floor and held there
    golden("shooter_ship_banking_right_diving");
    run(40);
    EXPECT_EQ(word(kBank), 0);
    EXPECT_EQ(word(kPitchPose), 3);

    command(kRoll);
    EXPECT_EQ(word(kState), 1);
    run(5);
    golden("shooter_ship_rolling");
    for (int i = 0; i < 60 && word(kState) == 1; ++i) run(1);
    EXPECT_EQ(word(kState), 0);

    command(kBlink);
    int hidden = 0;
    for (int i = 0; i < 59; ++i) {
        hidden += word(kBlinkedOut);
        run(1);
    }
    EXPECT_EQ(hidden, 30);
    EXPECT_EQ(word(kBlinkedOut), 0);

    command(kCrash);
    EXPECT_EQ(word(kState), 2);
    run(6);
    golden("shooter_ship_exploding");
    run(60);
    golden("shooter_ship_wreck");
}

}  // namespace
