// Each two-player player's frame on a small map of the test's own, driven by
// that player's own game keys: the jet jump and the hop, cutting a rise,
// the fall's cap, looking, the cells that hide the
// sprite, the debug air jumps, holding the weapon-switch key; the sprite's
// place, blinking and fade; the bark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "actors/multiplayer/mplayer.h"
#include "actors/multiplayer/mplayer_frame.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "game_test.h"
#include "scripts/multiplayerscripts.h"
#include "systems/cutscene.h"
#include "gameinput.h"
#include "korri/kit/obj_pal_banks.h"
#include "systems/actors.h"
#include "systems/barkfx.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "tests/support/two_players.h"
#include "tests/support/world_map.h"
#include "tests/actors/multiplayer/two_player_fixture.h"

namespace {

namespace mp = actors::multiplayer::mplayer;
namespace player = systems::player;
namespace world = systems::world;
using namespace twoplayertest;
using worldtest::px;

class MPlayerFrameTest : public twoplayertest::TwoPlayerTest {};

// Each player's keys move that player alone, with the single player's rules.
TEST_F(MPlayerFrameTest, EachPlayerRunsOnItsOwnKeys) {
    open(100, 200, 192);
    settle();
    const int32_t x0 = rec(0).body.x, x1 = rec(1).body.x;
    frames(20, 0, kLeft);
    EXPECT_EQ(rec(0).body.x, x0);
    EXPECT_EQ(rec(1).vel.x, -512);
    EXPECT_LT(rec(1).body.x, x1);
    EXPECT_TRUE(rec(1).hflip);
    EXPECT_EQ(rec(1).animKind, player::akRun);
    EXPECT_FALSE(rec(0).hflip);
    // The sprite's flip bit follows the facing.
    EXPECT_TRUE(rec(1).obj.attr1 & (1u << 12));
}

// From standing and after walking off a ledge: the jet jump any time while
// a jump is left, the hop only in the 5 frames after leaving the floor.
TEST_F(MPlayerFrameTest, JetJumpAnyTimeHopOnlyInTheCoyoteFrames) {
    struct Case {
        uint8_t set;
        int airFrames;  // frames off the ledge before the press
        bool jumps;
        int32_t speed;
    };
    // The press comes on air frame airFrames + 1; the hop's window is air frames 1 to 4.
    const Case cases[] = {
        {player::psAll, 1, true, -1203},   {player::psAll, 25, true, -1203}, {player::psNoJet, 0, true, -755},
        {player::psNoJet, 3, true, -755}, {player::psNoJet, 4, false, 0},   {player::psNoJetOrShield, 12, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "set " << int(c.set) << ", " << c.airFrames << " frames off the ledge");
        map.fill(0, 12, 31, 15, 0).fill(0, 12, 10, 15, 1);  // a ledge ending at x = 176
        open(40, 168, 192, player::psAll, c.set);
        settle();
        int off = 0;
        for (int f = 0; f < 40 && off < c.airFrames; ++f) {
            frame(0, kRight);
            if (!rec(1).onFloor) ++off;
        }
        ASSERT_EQ(off, c.airFrames);
        const int32_t before = rec(1).vel.y;
        frame(0, kRight | kJump);
        EXPECT_EQ(rec(1).vel.y, c.jumps ? c.speed + 51 : std::min(before + 51, 1792));
        EXPECT_TRUE(rec(0).onFloor);
        nextCase();
    }
}

// Letting go of Jump while rising halves the speed each release frame; a
// jump buffered before the landing and let go on it halves at once.
TEST_F(MPlayerFrameTest, ReleasingJumpHalvesTheRise) {
    open(100, 200, 192);
    settle();
    const uint32_t keys[] = {kJump, 0, kJump, 0};
    const int32_t want[] = {-1203 + 51, -1152 / 2 + 51, -525 + 51, -474 / 2 + 51};
    for (int k = 0; k < 4; ++k) {
        frame(keys[k]);
        EXPECT_EQ(rec(0).vel.y, want[k]) << "frame " << k;
    }
    // A jump pressed on the landing frame (the jump left in the air spent)
    // fires on the next frame, when the key is already up: -1203, halved
    // to -601, and gravity: -550.
    int landing = -1;
    for (int pass = 0; pass < 2; ++pass) {
        nextCase();
        open(100, 200, 170);
        rec(0).canJump = false;
        for (int f = 0; f < 40; ++f) {
            if (pass == 1 && f == landing) {
                frame(kJump);
                frame();
                break;
            }
            frame();
            if (pass == 0 && rec(0).onFloor) {
                landing = f;
                break;
            }
        }
        ASSERT_GE(landing, 0);
    }
    EXPECT_EQ(rec(0).vel.y, -550);
}

// A cell kind of the world's table with every flag of `with` and none of `without`.
int cellKindWith(uint32_t with, uint32_t without) {
    for (int k = 1; k < 256; ++k) {
        const uint32_t f = world::cellFlags[k];
        if ((f & with) == with && !(f & without)) return k;
    }
    return -1;
}

// Landing with one foot over a slope's top cell (a tilt of 1): moving
// downhill the player keeps 256 into the slope; uphill, without moving or
// on flat ground the fall ends at 0.
TEST_F(MPlayerFrameTest, ASlopeLandingKeepsItsSpeedOnlyDownhill) {
    const uint32_t shapes = world::cfSteepSlope | world::cfContinuation | world::cfCeilingSlope | world::cfHillTop |
                            world::cfSlopeWall;
    // Rising to the right ("plain") and falling to the right (mirrored).
    const int rising = cellKindWith(world::cfSolid | world::cfSlope, shapes | world::cfMirrored);
    const int falling = cellKindWith(world::cfSolid | world::cfSlope | world::cfMirrored, shapes);
    ASSERT_GT(rising, 0);
    ASSERT_GT(falling, 0);
    struct Case {
        const char* name;
        int kind;
        uint32_t keys;
        int32_t velY;
    };
    const Case cases[] = {
        {"falling slope, running right", falling, kRight, 256},
        {"falling slope, running left", falling, kLeft, 0},
        {"rising slope, running left", rising, kLeft, 256},
        {"rising slope, running right", rising, kRight, 0},
        {"falling slope, standing", falling, 0, 0},
        {"flat, running right", 1, kRight, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The floor's cell 10 is the slope's top cell; the player's centre
        // on its left edge puts one foot's probe over it, the other over flat.
        map.fill(0, 12, 31, 15, 1).set(10, 12, static_cast<uint8_t>(c.kind));
        open(40, 160, 192);
        settle();
        rec(1).body.x = px(160 - 7);
        rec(1).body.y = px(192 - 27);  // falling onto the floor's top
        rec(1).vel = {0, 400};
        rec(1).onFloor = rec(1).wasOnFloor = false;
        frame(0, c.keys);
        EXPECT_TRUE(rec(1).onFloor);
        EXPECT_EQ(rec(1).vel.y, c.velY);
        nextCase();
    }
}

// A fall never goes faster than 1792 a frame.
TEST_F(MPlayerFrameTest, FallSpeedIsCapped) {
    map.fill(0, 0, 31, 15, 0);
    open(100, 200, 40);
    for (int k = 1; k <= 45; ++k) {
        frame();
        ASSERT_EQ(rec(0).vel.y, std::min(51 * k, 1792)) << "frame " << k;
        ASSERT_EQ(rec(1).vel.y, rec(0).vel.y);
    }
}

// Look held on the floor turns the player without moving it; in the air it
// does nothing special.
TEST_F(MPlayerFrameTest, LookTurnsInPlaceOnTheFloor) {
    open(100, 200, 192);
    settle();
    const int32_t x = rec(1).body.x;
    frames(10, 0, kLook | kLeft);
    EXPECT_TRUE(rec(1).hflip);
    EXPECT_EQ(rec(1).body.x, x);
    EXPECT_EQ(rec(1).vel.x, 0);
    frames(3, 0, kLook | kRight);
    EXPECT_FALSE(rec(1).hflip);
    EXPECT_EQ(rec(1).body.x, x);
    nextCase();
    map.fill(0, 0, 31, 15, 0);
    open(100, 200, 60);
    frames(4, 0, kLook | kLeft);
    EXPECT_EQ(rec(1).vel.x, -256);
}

// A cell of kind 123 puts the sprite behind the background while the body
// overlaps it; leaving it brings the sprite's priority back.
TEST_F(MPlayerFrameTest, AForegroundCellHidesTheSpriteWhileOverlapped) {
    map.fill(8, 10, 8, 11, 123);  // cells 128..143 across, rows 160..191
    open(100, 200, 192);
    settle();
    auto priority = [](int i) { return rec(i).obj.attr2 >> 11 & 3; };
    EXPECT_EQ(priority(0), 2u);
    int inside = 0, after = 0;
    for (int f = 0; f < 40; ++f) {
        frame(kRight);
        const int64_t left = rec(0).body.x >> 8, right = left + rec(0).body.w;
        const bool over = right >= 128 && left <= 143;
        if (over) inside += priority(0) == 3;
        if (!over && left > 150) after += priority(0) == 2;
    }
    EXPECT_GT(inside, 3);
    EXPECT_GT(after, 0);
    EXPECT_EQ(priority(1), 2u);
}

// With the world's god mode a player jumps again in mid-air on every frame.
TEST_F(MPlayerFrameTest, GodModeGivesAirJumps) {
    map.fill(0, 0, 31, 15, 0);
    open(100, 200, 100);
    world::state.godMode = true;
    frames(10);
    for (int k = 0; k < 3; ++k) {
        frame(kJump);
        EXPECT_EQ(rec(0).vel.y, -1203 + 51) << "air jump " << k;
        frame();
    }
}

// Holding the weapon-switch key: the fade at frame 30, the return to the
// ship after 120 frames for that player alone; letting go at 100 fades back.
TEST_F(MPlayerFrameTest, HoldingWeaponSwitchSendsThatPlayerBack) {
    open(100, 200, 192);
    settle();
    frames(29, 0, kSwitch);
    EXPECT_EQ(rec(1).fadeTarget, 0);
    frame(0, kSwitch);
    EXPECT_EQ(rec(1).fadeTarget, 128);
    EXPECT_EQ(rec(1).fadeSpeed, 8);
    EXPECT_EQ(rec(0).fadeTarget, 0);
    frames(70, 0, kSwitch);
    EXPECT_EQ(rec(1).returnToShipTimer, 100);
    frame();
    EXPECT_EQ(rec(1).returnToShipTimer, 0);
    EXPECT_EQ(rec(1).fadeTarget, 0);
    EXPECT_EQ(rec(1).fadeSpeed, 16);
    EXPECT_FALSE(systems::cutscene::scriptInProgress());

    frames(40);
    frames(119, 0, kSwitch);
    EXPECT_FALSE(systems::cutscene::scriptInProgress());
    frame(0, kSwitch);
    EXPECT_EQ(systems::cutscene::currentScript.proc, &scripts::multiplayerscripts::MpTeleportToShip);
    EXPECT_EQ(mp::state.teleportToShipPlayerId, 1);
    EXPECT_EQ(rec(1).returnToShipTimer, 0);
    EXPECT_EQ(rec(0).returnToShipTimer, 0);
}

// ---------------------------------------------------------------- drawing

// The sprite is left out on blinking frames, off screen beyond the margin
// of 48 pixels, and in its fade palette while a fade is on.
TEST_F(MPlayerFrameTest, DrawnUnlessBlinkingHiddenOrOffScreen) {
    open(100, 200, 192);
    settle();
    EXPECT_TRUE(rec(0).wasRendered && rec(0).wasOnscreen);
    struct Case {
        int64_t invuln, flash;
        bool shown;
    };
    const Case cases[] = {{0, 5, true}, {10, 3, false}, {10, 2, true}, {10, -1, true}, {10, 0, true}};
    for (const Case& c : cases) {
        rec(0).invulnTimer = c.invuln;
        rec(0).invulnFlashTimer = c.flash;
        mp::frame::draw(rec(0));
        EXPECT_EQ(rec(0).wasRendered, c.shown) << c.invuln << " " << c.flash;
        EXPECT_TRUE(rec(0).wasOnscreen);
    }
    rec(0).invulnTimer = 0;
    const drune::types::Vec2i at = rec(0).playerScreenPos;
    for (int dx : {-48 - at.x, 335 - at.x}) {
        rec(0).body.x += px(dx);
        mp::frame::draw(rec(0));
        EXPECT_TRUE(rec(0).wasOnscreen) << dx;
        rec(0).body.x += dx < 0 ? -256 : 256;
        mp::frame::draw(rec(0));
        EXPECT_FALSE(rec(0).wasOnscreen) << dx;
        EXPECT_FALSE(rec(0).wasRendered) << dx;
        rec(0).body.x -= px(dx) + (dx < 0 ? -256 : 256);
    }
    rec(0).flags |= player::pfHidden;
    mp::frame::draw(rec(0));
    EXPECT_FALSE(rec(0).wasOnscreen);
}

// A fade borrows a free sprite palette bank and gives it back at 0; with
// none free there is no flash.
TEST_F(MPlayerFrameTest, TheFadeNeedsAFreeBank) {
    open(100, 200, 192);
    settle();
    rec(1).fadeColor = 0x7FFF;
    rec(1).fadeAlpha = rec(1).fadeTarget = 256;
    frame();
    ASSERT_NE(rec(1).fadePalId, mp::kNoFadePal);
    const uint16_t bank = rec(1).fadePalId;
    EXPECT_EQ(korri::kit::pal_manager::objPals[bank], 1);
    rec(1).fadeTarget = 0;
    rec(1).fadeSpeed = 64;
    frames(4);
    EXPECT_EQ(rec(1).fadeAlpha, 0);
    EXPECT_EQ(rec(1).fadePalId, mp::kNoFadePal);
    EXPECT_EQ(korri::kit::pal_manager::objPals[bank], 0);

    // Every bank taken: the sprite keeps its own colours.
    for (auto& b : korri::kit::pal_manager::objPals) b = 1;
    rec(0).fadeAlpha = rec(0).fadeTarget = 256;
    frame();
    EXPECT_EQ(rec(0).fadePalId, mp::kNoFadePal);
    EXPECT_TRUE(rec(0).wasRendered);
}

// A bark at most every 30 frames per player, each player's own.
TEST_F(MPlayerFrameTest, BarksAreAtLeastThirtyFramesApart) {
    open(100, 200, 192);
    settle();
    auto barks = [] {
        int n = 0;
        for (const auto& b : systems::barkfx::barkfxSys->bubbles) n += b.active;
        return n;
    };
    int barked = 0;
    int first = -1, second = -1;
    for (int f = 0; f < 45; ++f) {
        frame(0, f % 2 ? 0 : kBark);  // pressed every other frame
        const int n = barks();
        if (n > barked) (first < 0 ? first : second) = f;
        barked = n;
    }
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_GE(second - first, 30);
    EXPECT_LE(second - first, 31);
    EXPECT_EQ(systems::barkfx::barkfxSys->bubbles[0].player, 1);
}

}  // namespace
