// The drop door under the two players: one alone only makes it wobble, both
// make it open and drop them (their input held until 20 frames after it is
// fully open), and one stepping off before it gives way closes it again.
#include "actors/multiplayer/dropdoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "actors/multiplayer/propgfx.h"
#include "fake_audio.h"
#include "systems/actors.h"
#include "systems/playerinput.h"
#include "tests/actors/multiplayer/two_player_fixture.h"

namespace {

namespace dd = actors::multiplayer::dropdoor;
namespace ids = actors::multiplayer::propgfx;
using namespace twoplayertest;
using systems::actors::Actor;
using systems::actors::dataOf;
using worldtest::px;

constexpr int64_t kShaftFloor = 224;  // where the players land under the door

class DropdoorTest : public TwoPlayerTest {
protected:
    std::unique_ptr<sfxtest::FakeAudio> audio;
    Actor* door = nullptr;

    void SetUp() override {
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        TwoPlayerTest::SetUp();
        map.fill(8, 12, 11, 13, 0);  // the shaft under the door (x 128..191), its floor at row 14
    }
    void TearDown() override {
        TwoPlayerTest::TearDown();
        audio.reset();
    }
    // The players standing at x0 and x1, the door closing the shaft (its top at 192).
    void openOn(int64_t x0, int64_t x1) {
        open(x0, x1, 192);
        door = systems::actors::createImpl(&dd::DropdoorImpl, {px(160), px(207)}, 0);
        frame();  // the players' ride check finds the door; the door counts them next frame
        audio->takeEffects();
    }
    dd::Dropdoor& d() const { return dataOf<dd::Dropdoor>(door); }
    uint16_t anim() const { return actors::prop::animId(d().anim); }
    static int64_t feet(int i) { return (rec(i).body.y >> 8) + rec(i).body.h; }
};

TEST_F(DropdoorTest, OnePlayerAloneOnlyMakesItWobble) {
    openOn(150, 40);
    ASSERT_EQ(rec(0).ride.get(), door);
    EXPECT_EQ(systems::actors::ownVelocityY(door), 0);  // a ride that stands still: the rider's camera stays
    frames(200);
    EXPECT_EQ(d().state, dd::dsClosed);
    EXPECT_EQ(anim(), ids::animDropdoorWobble);
    EXPECT_EQ(feet(0), 192);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    // Stepping off, it settles and rests.
    rec(0).body.x = px(40);
    frames(30);
    EXPECT_EQ(anim(), ids::animDropdoorIdle);
}

TEST_F(DropdoorTest, BothPlayersOnItOpenItAndFallThrough) {
    openOn(145, 175);
    ASSERT_EQ(rec(0).ride.get(), door);
    ASSERT_EQ(rec(1).ride.get(), door);
    frame();
    EXPECT_EQ(d().state, dd::dsOpening);
    EXPECT_EQ(systems::playerinput::inputLock, 1);
    const std::vector<int> opening = audio->takeEffects();
    EXPECT_NE(std::find(opening.begin(), opening.end(), 49), opening.end());
    EXPECT_NE(std::find(opening.begin(), opening.end(), 83), opening.end());

    int open = -1;
    for (int f = 1; f <= 30 && open < 0; ++f) {
        frame();
        if (d().state == dd::dsOpen) open = f;
    }
    ASSERT_GT(open, 0);
    EXPECT_FALSE(door->flags & systems::actors::afRideable);
    // Input comes back 20 frames after it opened fully, it closes 100 frames after.
    frames(19);
    EXPECT_EQ(systems::playerinput::inputLock, 1);
    frame();
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    frames(79);
    EXPECT_EQ(d().state, dd::dsOpen);
    audio->takeEffects();
    frame();
    EXPECT_EQ(d().state, dd::dsClosing);
    const std::vector<int> closing = audio->takeEffects();
    EXPECT_NE(std::find(closing.begin(), closing.end(), 48), closing.end());
    for (int f = 0; f < 40 && d().state != dd::dsClosed; ++f) frame();
    EXPECT_EQ(d().state, dd::dsClosed);
    EXPECT_TRUE(door->flags & systems::actors::afRideable);
    // Both landed on the shaft's floor below.
    settle();
    EXPECT_EQ(feet(0), kShaftFloor);
    EXPECT_EQ(feet(1), kShaftFloor);
}

TEST_F(DropdoorTest, OneSteppingOffBeforeItGivesWayClosesItAndFreesTheInput) {
    openOn(145, 175);
    frame();
    ASSERT_EQ(d().state, dd::dsOpening);
    rec(1).body.x = px(40);  // gone before the opening's third frame
    rec(1).ride = {};
    frames(10);
    EXPECT_EQ(d().state, dd::dsClosed);
    EXPECT_EQ(anim(), ids::animDropdoorWobble);  // the one still on it
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    EXPECT_TRUE(door->flags & systems::actors::afRideable);
    EXPECT_EQ(feet(0), 192);
}

}  // namespace
