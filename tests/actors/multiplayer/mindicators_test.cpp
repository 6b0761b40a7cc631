// The off-screen badges of two-player play: where a badge shows and where
// its back points, the countdown while both players are out of view, its
// digits and blanks, both deaths at its end, and a submerged player's badge.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/multiplayer/mplayer.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "korri/kit/oam.h"
#include "systems/offscreenindicators.h"
#include "systems/player.h"
#include "tests/actors/multiplayer/two_player_fixture.h"
#include "tests/support/two_players.h"

namespace {

namespace oi = systems::offscreenindicators;
namespace player = systems::player;
using namespace twoplayertest;
using worldtest::px;

// Both players held where the test puts them; the camera settled on them.
class MIndicatorsTest : public TwoPlayerTest {
protected:
    void SetUp() override {
        TwoPlayerTest::SetUp();
        testsupport::two_players::reset();
        map = worldtest::Map{128, 64};
        map.fill(0, 60, 127, 63, 1);
    }
    void openHeld() {
        open(400, 440, 60 * 16);
        settle();
        testsupport::two_players::holdStill();
        frames(90);
        ASSERT_TRUE(oi::state.offscreenIndicatorsSys);
    }
    static drune::types::Vec2i cam() { return drune::systems::camera::cameraOffset; }
    // Player i's body centre at screen pixel (sx, sy).
    static void putOnScreen(int i, int32_t sx, int32_t sy) {
        rec(i).body.x = px(cam().x + sx) - rec(i).body.w / 2 * 256;
        rec(i).body.y = px(cam().y + sy) - rec(i).body.h / 2 * 256;
    }
    static const oi::OffscreenIndicator& badge(int i) { return oi::state.indicators[i]; }
    // One frame; the sprites drawn with player i's back tiles and front tiles.
    static int drawnBadgeSprites(int i) {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        int n = 0;
        for (int64_t k = drune::objs::objNum; k < drune::objs::kObjCount; ++k) {
            const uint32_t tile = korri::kit::oamMem()[k].attr2 & 0x7FF;
            n += tile == (badge(i).backAttr2 & 0x7FF) || tile == (badge(i).frontAttr2 & 0x7FF);
        }
        drune::objs::oamUpdate();
        return n;
    }
};

// The badge shows once the centre is more than 20 px outside the safe
// rectangle (20 px in from each edge), clamped onto it.
TEST_F(MIndicatorsTest, ABadgeShowsMoreThan20PixelsOutsideTheSafeRectangle) {
    struct Case {
        const char* name;
        int32_t sx, sy;
        bool shows;
        int32_t badgeX, badgeY;
    };
    const Case cases[] = {
        {"on screen", 200, 90, false, 200, 90},
        {"20 px right of the rectangle", 320, 90, false, 300, 90},
        {"21 px right of it", 321, 90, true, 300, 90},
        {"far above", 100, -300, true, 100, 20},
        {"off a corner", -40, 240, true, 20, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openHeld());
        putOnScreen(1, c.sx, c.sy);
        const int sprites = drawnBadgeSprites(1);
        EXPECT_EQ(badge(1).visible, c.shows);
        EXPECT_EQ(badge(1).x, c.badgeX * 256);
        EXPECT_EQ(badge(1).y, c.badgeY * 256);
        EXPECT_EQ(sprites, c.shows ? 2 : 0) << "back and front";
        EXPECT_FALSE(badge(0).visible);
        nextCase();
    }
}

// The back's frame from the way to the player from the screen's centre
// (angles of 0x10000 a turn, 0 straight up), mirrored on the left.
TEST_F(MIndicatorsTest, TheBackPointsTheWayToThePlayer) {
    struct Case {
        const char* name;
        int32_t dx, dy;
        int64_t frame;
        bool mirrored;
    };
    const Case cases[] = {
        {"straight up", 0, -200, 0, false},
        {"up and right", 200, -200, 1, false},
        {"right", 200, 0, 2, false},
        {"down and right", 200, 200, 3, false},
        {"straight down", 0, 200, 4, true},
        {"down and left", -200, 200, 3, true},
        {"left", -200, 0, 2, true},
        {"up and left", -200, -200, 1, true},
        {"nearly straight up, right", 20, -200, 0, false},
        {"just above right", 200, -20, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool mirrored = !c.mirrored;
        EXPECT_EQ(oi::directionFrame(c.dx, c.dy, &mirrored), c.frame);
        EXPECT_EQ(mirrored, c.mirrored);
    }
    // Through the system: right below the camera's centre.
    ASSERT_NO_FATAL_FAILURE(openHeld());
    putOnScreen(0, 160, 400);
    EXPECT_EQ(drawnBadgeSprites(0), 2);
    EXPECT_EQ(badge(0).directionFrame, 4);
    EXPECT_TRUE(badge(0).backAttr1 & (1u << 12)) << "mirrored";
}

// Out together for 180 frames (the first frame only sees them go), then
// one comes back: the countdown starts afresh once that is seen, and no
// digit ever showed.
TEST_F(MIndicatorsTest, OnePlayerBackInViewResetsTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(openHeld());
    putOnScreen(0, -200, 90);
    putOnScreen(1, 600, 90);
    for (int f = 1; f <= 180; ++f) {
        frame();
        ASSERT_EQ(oi::frontFrame(false, oi::state.countdownTimer), 0) << f;
    }
    EXPECT_EQ(oi::state.countdownTimer, oi::kCountdown - 179);
    putOnScreen(1, 160, 90);
    frame();
    EXPECT_EQ(oi::frontFrame(false, oi::state.countdownTimer), 0);
    frame();
    EXPECT_EQ(oi::state.countdownTimer, oi::kCountdown);
    EXPECT_FALSE(badge(1).visible);
}

// Both out: the face until 600 frames are left, then a digit a second
// from 9 down to 0, each second's first 19 frames blank; at the end both
// die. The first frame out only sees them go.
TEST_F(MIndicatorsTest, BothOutCountDownAndBothDie) {
    ASSERT_NO_FATAL_FAILURE(openHeld());
    putOnScreen(0, -200, 90);
    putOnScreen(1, 600, 90);
    std::vector<int64_t> shown;  // the front frames in the order shown, runs merged
    std::vector<int> lengths;    // and how many frames each run lasted
    int diedAt = -1;
    for (int f = 1; f <= 800; ++f) {
        frame();
        if (rec(0).mode == player::pmDead && rec(1).mode == player::pmDead) {
            diedAt = f;
            break;
        }
        const int64_t front = oi::frontFrame(false, oi::state.countdownTimer);
        if (shown.empty() || shown.back() != front) {
            shown.push_back(front);
            lengths.push_back(0);
        }
        ++lengths.back();
    }
    EXPECT_EQ(diedAt, static_cast<int>(oi::kCountdown) + 1);
    // The face down to 600 left (181 frames), then per second 19 blank
    // frames and 41 of its digit; the 0's last frame is the deaths'.
    std::vector<int64_t> frames = {0};
    std::vector<int> runs = {181};
    for (int digit = 9; digit >= 0; --digit) {
        frames.push_back(oi::kBlankFrame);
        runs.push_back(19);
        frames.push_back(11 - digit);
        runs.push_back(digit == 0 ? 40 : 41);
    }
    EXPECT_EQ(shown, frames);
    EXPECT_EQ(lengths, runs);
    EXPECT_EQ(rec(0).deathKind, player::dkPlain);
    EXPECT_EQ(rec(1).deathKind, player::dkPlain);
    EXPECT_EQ(oi::frontFrame(true, 300), oi::kDeadFrame);
}

// A submerged player's badge is not drawn, yet the player still counts as
// out of view.
TEST_F(MIndicatorsTest, ASubmergedPlayersBadgeIsHiddenButCounts) {
    ASSERT_NO_FATAL_FAILURE(openHeld());
    putOnScreen(0, -200, 90);
    putOnScreen(1, 600, 90);
    rec(1).mode = player::pmSubmerged;
    EXPECT_EQ(drawnBadgeSprites(1), 0);
    EXPECT_EQ(drawnBadgeSprites(0), 2);
    EXPECT_TRUE(badge(1).visible);
    EXPECT_EQ(oi::state.countdownTimer, oi::kCountdown - 1) << "both out since the first frame";
}

}  // namespace
