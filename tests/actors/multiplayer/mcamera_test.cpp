// The two players' camera points and weights: the shared screen between
// them, a player handing its say over, looking only on a floor, the glide
// after a teleport, the camera polyline and the wrap decided by the player
// nearer the screen.
#include <gtest/gtest.h>

#include <cstdint>

#include "actors/multiplayer/mcamera.h"
#include "actors/multiplayer/mplayer.h"
#include "drune/systems/camera.h"
#include "systems/player.h"
#include "tests/actors/multiplayer/two_player_fixture.h"
#include "tests/support/world_map.h"

namespace {

using namespace twoplayertest;
using drune::types::Vec2f;
using worldtest::px;
namespace cam = drune::systems::camera;

class MCameraTest : public TwoPlayerTest {
protected:
    // The shared camera's point, whole pixels.
    static Vec2f shared() { return player::state.camPos; }
    static int32_t wholePixel(int64_t v) { return static_cast<int32_t>((v >> 8) << 8); }
    static Vec2f meanOfBoth() {
        const int64_t w0 = rec(0).camWeight / 4, w1 = rec(1).camWeight / 4;
        const int64_t x = (int64_t{rec(0).camFinalPos.x} * w0 + int64_t{rec(1).camFinalPos.x} * w1) / (w0 + w1);
        const int64_t y = (int64_t{rec(0).camFinalPos.y} * w0 + int64_t{rec(1).camFinalPos.y} * w1) / (w0 + w1);
        return {wholePixel(x), wholePixel(y)};
    }
};

// A player keeps its full say (1024, weight 512) unless it hands it over:
// waiting submerged in a geyser's pool, out of a leaf race, or while the
// other rides a leaf and it does not. The influence moves 16 a frame, so it
// is gone after 64 frames and back after 64 more; the weight follows the
// eased curve (halfway: 256).
TEST_F(MCameraTest, AHandOverTakesTheInfluenceAwayInSixtyFourFrames) {
    open(100, 300, 192);
    struct Case {
        const char* what;
        void (*handOver)(bool on);
        bool keeps;
    };
    const Case cases[] = {
        {"standing", [](bool) {}, true},
        {"submerged, not waiting", [](bool on) { rec(0).mode = on ? player::pmSubmerged : player::pmNormal; }, true},
        {"submerged and waiting",
         [](bool on) {
             rec(0).mode = on ? player::pmSubmerged : player::pmNormal;
             rec(0).polyWait = on;
         },
         false},
        {"died in a leaf race", [](bool on) { rec(0).diedInLeafRace = on; }, false},
        {"the other rides a leaf", [](bool on) { rec(1).mode = on ? player::pmRidingLeaf : player::pmNormal; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec(0).camInfluence = 1024;
        c.handOver(true);
        for (int f = 1; f <= 64; ++f) {
            mp::updateCameraInfluence(rec(0));
            if (f == 32) {
                EXPECT_EQ(rec(0).camWeight, c.keeps ? 512 : 256);
            }
        }
        EXPECT_EQ(rec(0).camInfluence, c.keeps ? 1024 : 0);
        EXPECT_EQ(rec(0).camWeight, c.keeps ? 512 : 0);
        c.handOver(false);
        for (int f = 0; f < 64; ++f) mp::updateCameraInfluence(rec(0));
        EXPECT_EQ(rec(0).camInfluence, 1024);
        EXPECT_EQ(rec(0).camWeight, 512);
    }
}

// Far apart the screen centres between them; with one handed over it
// follows the other alone; with both handed over it stays where it was
// while they move.
TEST_F(MCameraTest, TheScreenFollowsBothOrTheOneWhoKeepsItsWeight) {
    open(60, 460, 192);
    settle();
    EXPECT_EQ(shared(), meanOfBoth());
    EXPECT_LT(rec(0).camFinalPos.x, shared().x);
    EXPECT_GT(rec(1).camFinalPos.x, shared().x);
    EXPECT_NEAR(shared().x, (rec(0).camFinalPos.x + rec(1).camFinalPos.x) / 2, 256);

    rec(0).diedInLeafRace = true;
    frames(32);
    EXPECT_EQ(shared(), meanOfBoth());
    EXPECT_GT(shared().x - rec(0).camFinalPos.x, (rec(1).camFinalPos.x - rec(0).camFinalPos.x) / 2);
    frames(32);
    EXPECT_EQ(rec(0).camWeight, 0);
    EXPECT_EQ(shared(), (Vec2f{wholePixel(rec(1).camFinalPos.x), wholePixel(rec(1).camFinalPos.y)}));

    rec(1).diedInLeafRace = true;
    frames(64);
    ASSERT_EQ(rec(1).camWeight, 0);
    const Vec2f held = shared();
    frames(20, kRight, kLeft);
    EXPECT_EQ(shared(), held);
}

// Look held on a floor leads the point 3072 a frame toward the aim's look
// target; off the floor it is the running look-ahead (half the speed, no
// vertical part).
TEST_F(MCameraTest, LookingLeadsTheCameraOnlyOnAFloor) {
    struct Case {
        int64_t feet;  // 192: standing; 60: falling
        uint32_t keys;
        Vec2f slide;
    };
    const Case cases[] = {
        {192, kLook, {3072, 0}},
        {192, kLook | kUp, {0, -3072}},
        {192, kLook | kDown | kRight, {3072, 3072}},
        {60, kLook | kUp, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "feet " << c.feet << ", keys " << c.keys);
        if (c.feet != 192) map.fill(0, 0, 31, 15, 0);
        open(100, 300, c.feet);
        if (c.feet == 192) settle();
        rec(1).camSlide = {};
        frame(0, c.keys);
        EXPECT_EQ(rec(1).camSlide, c.slide);
        nextCase();
    }
    // Running in the air: half the speed a frame.
    map.fill(0, 0, 31, 15, 0);
    open(100, 300, 60);
    frames(3, 0, kLook | kRight);
    EXPECT_EQ(rec(1).camSlide, (Vec2f{(64 + 128 + 192) / 2, 0}));
}

// After a teleport the camera point glides an eighth of the way a frame,
// at most 16 pixels across and 8 up or down, and stops gliding when close.
TEST_F(MCameraTest, ATeleportGlidesAnEighthAtMostSixteenByEightPixels) {
    open(100, 300, 192);
    settle();
    struct Case {
        Vec2f away;  // camPos less the target
        Vec2f step;
    };
    const Case cases[] = {
        {{px(-200), px(-100)}, {4096, 2048}},
        {{px(40), px(24)}, {-px(5), -px(3)}},
        {{px(-8), 0}, {px(1), 0}},
    };
    for (const Case& c : cases) {
        mp::positionCamera(rec(0));
        const Vec2f target = rec(0).camTargetPos;
        rec(0).camPos = {target.x + c.away.x, target.y + c.away.y};
        rec(0).teleportLerp = true;
        mp::positionCamera(rec(0));
        EXPECT_EQ(rec(0).camTargetPos, target);
        EXPECT_EQ(rec(0).camPos, (Vec2f{target.x + c.away.x + c.step.x, target.y + c.away.y + c.step.y}));
        EXPECT_EQ(rec(0).camFinalPos.x, rec(0).camPos.x);
        EXPECT_TRUE(rec(0).teleportLerp);
    }
    rec(0).camPos = {rec(0).camTargetPos.x + 100, rec(0).camTargetPos.y + 100};
    mp::positionCamera(rec(0));
    EXPECT_FALSE(rec(0).teleportLerp);
}

// Along a polyline the camera moves 5 pixels a frame; a segment of no
// length counts as travelled at once, also the last one.
TEST_F(MCameraTest, APolylineSegmentWithoutLengthIsPassedAtOnce) {
    const systems::levels::Polypoint points[] = {{107, 180}, {107, 180}, {207, 180}};
    const systems::levels::Polyline lines[] = {{points, 3}, {points, 1}};
    map.level.polylines = lines;
    map.level.polylineCount = 2;
    open(100, 300, 192);
    settle();
    rec(0).body.x = px(100);
    rec(0).body.y = px(180) - 27 * 128;  // body centre (107, 180): the first point
    mp::initCamPoly(rec(0), 0);
    EXPECT_EQ(rec(0).polyOffset, (Vec2f{0, 0}));
    mp::cameraFollowPolyline(rec(0));  // onto point 0
    EXPECT_EQ(rec(0).polyTargetIndex, 1);
    EXPECT_EQ(rec(0).polyProgress, 0);
    mp::cameraFollowPolyline(rec(0));  // the empty segment 0 -> 1
    EXPECT_EQ(rec(0).polyTargetIndex, 2);
    EXPECT_EQ(rec(0).polyProgress, 0);
    mp::cameraFollowPolyline(rec(0));  // 100 pixels: 819 of 16384 a frame
    EXPECT_EQ(rec(0).polyProgress, 819);
    EXPECT_EQ(rec(0).camTargetPos, (Vec2f{px(107) + 100 * 256 * 819 / 16384, px(180)}));

    mp::initCamPoly(rec(0), 1);
    for (int f = 0; f < 200 && !mp::finishedFollowingPolyline(rec(0)); ++f) mp::cameraFollowPolyline(rec(0));
    EXPECT_EQ(rec(0).polyProgress, 16384);
    EXPECT_TRUE(mp::finishedFollowingPolyline(rec(0)));
}

// In a wrapping level only the player nearer the screen's centre wraps the
// world: the farther one may stand outside 0..W; when the nearer crosses,
// both players, their camera points, the effects and the actors shift.
TEST_F(MCameraTest, TheWorldWrapsOnlyWhenTheNearerPlayerCrosses) {
    open(100, 300, 192);
    settle();
    const int32_t w = px(32 * 16);
    cam::cameraCenter = {100, 180};
    rec(0).body.x = px(100);
    rec(1).body.x = w + px(20);  // beyond the right edge, far from the screen
    const int32_t far = rec(1).body.x;
    mp::wrapAtLevelBounds(rec(1));
    mp::wrapAtLevelBounds(rec(0));
    EXPECT_EQ(rec(1).body.x, far);
    EXPECT_EQ(rec(0).body.x, px(100));

    cam::cameraCenter = {510, 180};
    rec(1).body.x = w + px(2);  // now the nearer one, just across
    rec(0).camFinalPos.x = px(107);
    const Vec2f cam0 = rec(0).camPos, fin1 = rec(1).camFinalPos, dist1 = rec(1).distancePos;
    const int32_t wrapBefore = cam::cameraAccumulatedWrap.x;
    systems::actors::Actor* a = systems::actors::createImpl(&twoplayertest::kStillActor, {px(400), px(100)}, 0);
    ASSERT_NE(a, nullptr);
    mp::wrapAtLevelBounds(rec(0));
    EXPECT_EQ(rec(1).body.x, w + px(2));
    mp::wrapAtLevelBounds(rec(1));
    EXPECT_EQ(rec(1).body.x, px(2));
    EXPECT_EQ(rec(0).body.x, px(100) - w);
    EXPECT_EQ(rec(0).camPos.x, cam0.x - w);
    EXPECT_EQ(rec(0).camFinalPos.x, px(107) - w);
    EXPECT_EQ(rec(1).camFinalPos.x, fin1.x - w);
    EXPECT_EQ(rec(1).distancePos.x, dist1.x - w);
    EXPECT_EQ(cam::cameraAccumulatedWrap.x, wrapBefore + 512);
    EXPECT_EQ(a->body.x, px(400) - w);
}

}  // namespace
