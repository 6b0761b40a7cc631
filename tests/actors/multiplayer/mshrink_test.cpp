// Shrinking a two-player player: the shrink ray's choice of player, the
// shrunk form bound to its player (keys, colours, frames, animation set,
// peas), the intro and outro, growing back where there is room, and the
// time small held while a script runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "actors/dodarov.h"
#include "actors/multiplayer/mdodarov.h"
#include "actors/multiplayer/mplayer.h"
#include "korri/graphics/gfxnames.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "tests/actors/multiplayer/two_player_fixture.h"
#include "tests/support/world_map.h"

namespace {

using namespace twoplayertest;
using drune::types::Body;
using drune::types::Vec2i;
using systems::actors::Actor;
using worldtest::px;
namespace md = actors::multiplayer::mdodarov;
namespace mini = actors::dodarov;

class MShrinkTest : public TwoPlayerTest {
protected:
    static Actor* form(int i) { return rec(i).mdodarov.get(); }
    static mini::Dodarov& figure(int i) { return mini::figureOf(form(i)); }
    static uint32_t bankOf(uint32_t attr2) { return attr2 >> 16 & 31; }
    static int peasOf(int64_t player) {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &mini::MiniBulletImpl && systems::actors::dataOf<mini::MiniBullet>(a).playerIndex == player)
                ++n;
        return n;
    }
    // Frames until player i's form is active (the intro is 4 + 16 frames).
    static void untilActive(int i) {
        for (int f = 0; f < 40 && mp::shrunkFormState(rec(i)) != mini::msPlaying; ++f) frame();
    }
    // A shot's body over both players.
    static Actor* shotOverBoth() {
        Actor* shot = systems::actors::createImpl(&kStillActor, {0, 0}, 0);
        const Body b0 = rec(0).body, b1 = rec(1).body;
        shot->body = {std::min(b0.x, b1.x), std::min(b0.y, b1.y), 200, 40};
        return shot;
    }
};

// The shrink ray shrinks the first player it overlaps that is not its
// shooter, not small already and affectable.
TEST_F(MShrinkTest, TheShrinkRayShrinksTheOtherPlayerOnly) {
    struct Case {
        const char* what;
        int64_t shooter;
        void (*before)();
        int shrunk;  // -1 none
    };
    const Case cases[] = {
        {"player 0's ray over both", 0, [] {}, 1},
        {"player 1's ray over both", 1, [] {}, 0},
        {"a rebound of player 0's ray", -1, [] {}, 0},
        {"the other already small", 0, [] { mp::minimiseInstantly(rec(1)); }, -1},
        {"the other out of reach", 0, [] { rec(1).mode = player::pmTeleporting; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(100, 130, 192);
        settle();
        c.before();
        const bool small0 = static_cast<bool>(rec(0).mdodarov), small1 = static_cast<bool>(rec(1).mdodarov);
        Actor* shot = shotOverBoth();
        EXPECT_EQ(systems::multiplayer::mchargeshotCheckShrinkPlayer(shot, c.shooter), c.shrunk >= 0);
        EXPECT_EQ(static_cast<bool>(rec(0).mdodarov), small0 || c.shrunk == 0);
        EXPECT_EQ(static_cast<bool>(rec(1).mdodarov), small1 || c.shrunk == 1);
        if (c.shrunk >= 0) {
            // White at once, the form in its intro, 420 frames small.
            EXPECT_EQ(mp::shrunkFormState(rec(c.shrunk)), mini::msAppearing);
            EXPECT_EQ(rec(c.shrunk).fadeAlpha, 256);
            EXPECT_EQ(rec(c.shrunk).fadeColor, 0x7FFF);
            EXPECT_EQ(rec(c.shrunk).shrinkTimer, 420);
        }
        nextCase();
    }
}

// Each form is its player's: player 1's the small robot in player 1's
// colour bank (graphic 46's), moved by player 1's keys; player 0's the
// small hero in graphic 45's bank. The full-size sprite shrinks away white
// during the intro and the body becomes the form's.
TEST_F(MShrinkTest, EachFormIsItsPlayersOwn) {
    open(100, 300, 192);
    settle();
    const uint32_t bank0 = bankOf(rec(0).obj.attr2), bank1 = bankOf(rec(1).obj.attr2);
    mp::mplayer_minimise(rec(0));
    mp::mplayer_minimise(rec(1));
    ASSERT_TRUE(form(0) && form(1));
    EXPECT_EQ(md::plr(form(1)), &rec(1));
    EXPECT_EQ(figure(0).sheet, korri::graphics::gfxMiniForm);
    EXPECT_EQ(figure(1).sheet, korri::graphics::gfxMiniRobot);
    EXPECT_EQ(bankOf(figure(0).obj.attr2), bank0);
    EXPECT_EQ(bankOf(figure(1).obj.attr2), bank1);
    EXPECT_NE(figure(0).tile, figure(1).tile);

    int32_t lastScale = 256;
    for (int f = 0; f < 20; ++f) {
        frame();
        EXPECT_LE(rec(1).scale.x, lastScale);
        lastScale = rec(1).scale.x;
    }
    untilActive(1);
    EXPECT_EQ(rec(1).scale, (Vec2i{0, 0}));
    EXPECT_EQ(rec(1).fadeAlpha, 0);
    EXPECT_EQ(rec(1).body.w, 10);
    EXPECT_EQ(rec(1).body.h, 12);

    const int32_t x0 = form(0)->body.x, x1 = form(1)->body.x;
    frames(20, 0, kRight);
    EXPECT_EQ(form(0)->body.x, x0);
    EXPECT_GT(form(1)->body.x, x1);
    EXPECT_EQ(figure(1).vel.x, 384);
    EXPECT_EQ(rec(1).body, form(1)->body);
    frames(20, kLeft, 0);
    EXPECT_LT(form(0)->body.x, x0);
    EXPECT_TRUE(md::facingLeft(form(0)));
}

// Holding Shoot fires a pea every 8 frames, in the facing direction and
// owned by the player; five, then the magazine is empty until one comes
// back.
TEST_F(MShrinkTest, SixShotsGiveFivePeas) {
    open(100, 300, 192);
    settle();
    mp::minimiseInstantly(rec(1));
    frames(2);
    frames(6 * 8, 0, kShoot | kLeft);
    EXPECT_EQ(peasOf(1), 5);
    EXPECT_EQ(peasOf(0), 0);
    EXPECT_EQ(figure(1).ammo, 0);
    frames(16);
    EXPECT_EQ(figure(1).ammo, 1);
}

// Without the jet the form uses its jetless animations.
TEST_F(MShrinkTest, AFormWithoutTheJetUsesTheJetlessAnimations) {
    const struct {
        uint8_t set;
        uint8_t animSet;
    } cases[] = {{player::psAll, 0}, {player::psNoGun, 0}, {player::psNoJet, 1}, {player::psNoShield, 0},
                 {player::psNoJetOrShield, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.set));
        open(100, 300, 192, player::psAll, c.set);
        mp::mplayer_minimise(rec(1));
        EXPECT_EQ(figure(1).animSet, c.animSet);
        nextCase();
    }
}

// Growing back on a floor keeps the feet where they were, in the air the
// body's middle; the outro whitens and grows the sprite back and ends the
// form.
TEST_F(MShrinkTest, GrowingBackKeepsTheFeetOnAFloorAndTheMiddleInTheAir) {
    for (const bool onFloor : {true, false}) {
        SCOPED_TRACE(onFloor ? "on a floor" : "in the air");
        if (!onFloor) map.fill(0, 0, 31, 15, 0);
        open(100, 300, onFloor ? 192 : 100);
        if (onFloor) settle();
        mp::minimiseInstantly(rec(0));
        if (onFloor) frames(10);
        const Body small = rec(0).body;
        rec(0).onFloor = onFloor;
        ASSERT_TRUE(mp::unminimise(rec(0)));
        const Body& b = rec(0).body;
        EXPECT_EQ(b.w, 14);
        EXPECT_EQ(b.h, 27);
        EXPECT_EQ(b.x + b.w * 128, small.x + small.w * 128);
        const int32_t keptRow = onFloor ? 256 : 128;  // the feet, or the middle
        EXPECT_EQ(b.y + b.h * keptRow, small.y + small.h * keptRow);
        EXPECT_EQ(mp::shrunkFormState(rec(0)), mini::msDisappearing);
        EXPECT_EQ(rec(0).fadeAlpha, 256);
        nextCase();
    }
    open(100, 300, 192);
    settle();
    mp::minimiseInstantly(rec(1));
    frames(5);
    rec(1).shrinkTimer = 1;
    frame();
    EXPECT_EQ(mp::shrunkFormState(rec(1)), mini::msDisappearing);
    for (int f = 0; f < 30 && rec(1).mdodarov; ++f) frame();
    EXPECT_FALSE(rec(1).mdodarov);
    EXPECT_EQ(rec(1).scale, (Vec2i{256, 256}));
    EXPECT_EQ(mini::state.dodarovSys, nullptr);
}

// A player that walked while small grows back where it stands: the form's
// outro stays on the player, not where the player was made small.
TEST_F(MShrinkTest, AFormWalkedAwayGrowsBackWhereItStands) {
    open(100, 300, 192);
    settle();
    mp::mplayer_minimise(rec(1));
    untilActive(1);
    ASSERT_EQ(mp::shrunkFormState(rec(1)), mini::msPlaying);
    frames(60, 0, kLeft);
    frames(10);
    const int32_t walked = rec(1).body.x;
    ASSERT_LT(walked, px(300 - 60));
    rec(1).shrinkTimer = 1;
    frame();
    ASSERT_EQ(mp::shrunkFormState(rec(1)), mini::msDisappearing);
    for (int f = 0; f < 30 && rec(1).mdodarov; ++f) {
        const Actor* a = form(1);
        EXPECT_LE(std::abs((a->body.x + a->body.w * 128) - (rec(1).body.x + rec(1).body.w * 128)), 256)
            << "outro frame " << f;
        frame();
    }
    EXPECT_FALSE(rec(1).mdodarov);
}

// A cell of kind 122 where the full body would be keeps the player small;
// it tries again 180 frames later.
TEST_F(MShrinkTest, NoRoomToGrowBackRetriesAfterAtLeastOneHundredEightyFrames) {
    open(100, 300, 192);
    settle();
    mp::minimiseInstantly(rec(0));
    frames(5);
    const Body small = rec(0).body;
    const int64_t cx = (small.x >> 12), cy = ((small.y >> 8) - 8) >> 4;
    map.set(cx, cy, 122).load();
    rec(0).shrinkTimer = 1;
    frame();
    EXPECT_EQ(mp::shrunkFormState(rec(0)), mini::msPlaying);
    EXPECT_EQ(rec(0).body, small);
    EXPECT_EQ(rec(0).shrinkTimer, 180);
    map.set(cx, cy, 0).load();
    frames(179);
    EXPECT_EQ(mp::shrunkFormState(rec(0)), mini::msPlaying);
    frame();
    EXPECT_EQ(mp::shrunkFormState(rec(0)), mini::msDisappearing);
}

// While a script runs the time small never drops below 180: a script that
// starts with 30 frames left ends with 180.
TEST_F(MShrinkTest, AScriptHoldsTheShrunkFormAtOneHundredEighty) {
    open(100, 300, 192);
    settle();
    mp::minimiseInstantly(rec(1));
    rec(1).shrinkTimer = 30;
    systems::cutscene::bools |= systems::cutscene::cbDialogueOpen;
    frames(100);
    EXPECT_EQ(rec(1).shrinkTimer, 180);
    EXPECT_EQ(mp::shrunkFormState(rec(1)), mini::msPlaying);
    systems::cutscene::bools &= ~systems::cutscene::cbDialogueOpen;
    frame();
    EXPECT_EQ(rec(1).shrinkTimer, 179);
}

// The shared shrunk-form system stays open while any form lives, of
// either kind, and closes with the last.
TEST_F(MShrinkTest, TheSharedSystemCountsBothPlayersForms) {
    open(100, 300, 192);
    settle();
    mp::minimiseInstantly(rec(0));
    mp::minimiseInstantly(rec(1));
    ASSERT_NE(mini::state.dodarovSys, nullptr);
    EXPECT_EQ(mini::state.dodarovSys->users, 2);
    systems::actors::destroyActor(form(0));
    frame();
    EXPECT_FALSE(rec(0).mdodarov);
    ASSERT_NE(mini::state.dodarovSys, nullptr);
    EXPECT_EQ(mini::state.dodarovSys->users, 1);
    systems::actors::destroyActor(form(1));
    frame();
    EXPECT_EQ(mini::state.dodarovSys, nullptr);
}

}  // namespace
