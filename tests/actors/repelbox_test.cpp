#include "actors/repelbox.h"

#include <gtest/gtest.h>

#include "prop_fixture.h"
#include "systems/multiplayer.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace proptest {
namespace {

using actors::repelbox::RepelBoxImpl;
using drune::types::Body;
namespace mp = systems::multiplayer;

constexpr uint16_t kKind = 125;

int gGuardCalls = 0;
bool gAllowed = true;
bool guard() {
    ++gGuardCalls;
    return gAllowed;
}

class RepelBoxTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        gGuardCalls = 0;
        gAllowed = true;
    }
};

// Every overlap pushes the player out along the axis of smaller overlap,
// away from the box's centre; a tie goes vertically, a centre on the box's
// centre line goes left or up; touching edges leave it be. The push is the
// body's alone: the speed is left as it was.
TEST_F(RepelBoxTest, APlayerOverlappingTheBoxIsPushedStraightOut) {
    struct Case {
        const char* what;
        int32_t w, h;          // the box, centred on (200, 100)
        int32_t px0, py0;      // the player's 14 x 27 body's top-left, pixels
        int32_t dx, dy;        // its move
    };
    const Case cases[] = {
        {"3 px in from the left, 10 from above", 32, 32, 173, 67, -3, 0},
        {"3 px in from the right", 32, 32, 213, 67, 3, 0},
        {"10 px in from the left, 3 from below", 32, 32, 180, 113, 0, 3},
        {"a tie: 5 and 5", 32, 32, 175, 62, 0, -5},
        {"centred across: pushed left", 32, 32, 193, 87, -23, 0},
        {"centred along a wide box: pushed up", 80, 17, 193, 87, 0, -22},
        {"touching the left edge", 32, 32, 170, 90, 0, 0},
        {"touching the top", 32, 32, 190, 57, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartModules();
        entities.clear();
        replaced.clear();
        add(kKind, 200, 100, static_cast<uint32_t>(c.w) | static_cast<uint32_t>(c.h) << 16);
        open(40);
        Actor* box = actorOf(0);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->body, (Body{px(200 - c.w / 2), px(100 - c.h / 2), c.w, c.h}));
        EXPECT_EQ(box->layer, 40);
        player::state.body.x = px(c.px0);
        player::state.body.y = px(c.py0);
        player::state.vel = {100, 200};
        RepelBoxImpl.update(box);
        EXPECT_EQ(player::state.body.x, px(c.px0 + c.dx));
        EXPECT_EQ(player::state.body.y, px(c.py0 + c.dy));
        EXPECT_EQ(player::state.vel, (drune::types::Vec2f{100, 200}));
    }
}

// In two-player play both players are pushed out in the same frame.
TEST_F(RepelBoxTest, TwoPlayersArePushedOutInTheSameFrame) {
    add(kKind, 200, 100, 32 | 32u << 16);
    open(40, true);
    const Body box = actorOf(0)->body;  // the level may have made it on another repeat of the map
    tp::rec(0).body = {box.x - px(11), box.y - px(17), 14, 27};  // 3 px in from the left
    tp::rec(1).body = {box.x + px(29), box.y - px(17), 14, 27};  // 3 px in from the right
    frame();
    EXPECT_EQ(tp::rec(0).body.x, box.x - px(14));
    EXPECT_EQ(tp::rec(1).body.x, box.x + px(32));
}

// The entity's guard decides whether the box spawns.
TEST_F(RepelBoxTest, ItsGuardDecidesWhetherItSpawns) {
    gAllowed = false;
    add(kKind, 200, 100, 32 | 32u << 16, proc(guard));
    add(kKind, 230, 100, 32 | 32u << 16);
    open(40);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_GT(gGuardCalls, 0);
    EXPECT_NE(actorOf(1), nullptr) << "no guard: it spawns";
}

}  // namespace
}  // namespace proptest
