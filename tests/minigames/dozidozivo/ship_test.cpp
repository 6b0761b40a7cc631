// The shooter's ship on the fake host: the drift to a stop, the speed
// limits of the direction keys, the height and sideways limits, the pose
// from the velocities, the roll with its cast-off, the blink, the
// explosion after which nothing is drawn, and a ship that finds no tiles or
// palette bank going without.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "drune/objs.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "minigames/dozidozivo/mode7.h"
#include "minigames/dozidozivo/ship.h"
#include "wendle/gameinput.h"

namespace {

namespace m7 = minigames::dozidozivo::mode7;
namespace ship = minigames::dozidozivo::ship;
namespace pm = korri::kit::pal_manager;
using gameinput::GameKey;

// Positions, speeds and heights are in 256ths of a pixel, so px(60) is 15360. Hitboxes are in
// whole pixels.
constexpr int32_t px(int32_t p) { return p * 256; }

// Each test gets a ship 32 px up (0x2000) with its palette bank and tiles taken. A test that
// destroys the ship must init it again, because TearDown destroys it once more.
class Ship : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m7::m7_reset_camera();
        m7::m7_set_rotation(0, 2560);
        // The ship must exist before followCamera, which reads its position.
        ship::init(&s, {0, 0x2000, -px(256)}, korri::graphics::gfxShooterShip);
        followCamera();
    }
    void TearDown() override {
        ship::destroy(&s);
        GameTest::TearDown();
    }
    static void hold(std::initializer_list<GameKey> keys) {
        // Key k is bit k of keysNow. The mask replaces the old one, so hold({}) lets go of
        // everything, and keys stay down until the next call.
        uint32_t bits = 0;
        for (GameKey k : keys) bits |= 1u << k;
        gameinput::controls[0].keysNow = bits;
    }
    // The camera behind and above the ship, as in play.
    void followCamera() {
        // Forward is towards negative z, so the camera sits 256 px behind the ship and 70 px above
        // it (17920 / 256). With the starting z of -px(256) its own z begins at 0.
        m7::camera3d.x = s.obj.x;
        m7::camera3d.z = s.obj.z + 0x10000;
        m7::camera3d.y = s.obj.y + 17920;
        m7::m7_update_camera();
    }
    // The order matters. The camera moves after the ship and before the drawing that depends on
    // it, and oamUpdate comes before draw so that entriesUsed counts this frame's sprites alone.
    void frame() {
        ship::update(&s);
        followCamera();
        drune::objs::oamUpdate();
        ship::draw(&s);
    }
    // Entries are handed out from the top down, so the distance from the total to objNum is the
    // number taken since the last oamUpdate.
    int entriesUsed() const { return static_cast<int>(drune::objs::kObjCount - drune::objs::objNum); }

    ship::LilacShip s;
};

TEST_F(Ship, WithNoKeyItDriftsToAStop) {
    hold({});
    struct Case {
        int32_t vx, vy;
        // Each velocity loses 256 a frame: 2048 / 256 gives 8 frames, and 300 goes to 44 and then
        // to 0, which makes 2 while the -100 beside it is already at rest after the first.
        int frames;
    } cases[] = {{2048, 1536, 8}, {-2048, -1536, 8}, {300, -100, 2}, {-256, 256, 1}};
    for (const Case& c : cases) {
        s.vx = c.vx;
        s.vy = c.vy;
        int frames = 0;
        while ((s.vx != 0 || s.vy != 0) && frames < 100) {
            const int32_t vx = s.vx, vy = s.vy;
            ship::updateControls(&s);
            // The loss is capped at what is left, so the last step lands on 0 and does not swing
            // over to the other sign.
            EXPECT_EQ(std::abs(vx) - std::abs(s.vx), std::min(std::abs(vx), 256));
            EXPECT_EQ(std::abs(vy) - std::abs(s.vy), std::min(std::abs(vy), 256));
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.vx << " " << c.vy;
    }
}

// A key adds 128 a frame up to 2048 sideways and 1536 in height, or 256 while the ship still moves
// the other way. So -2000 would reach -2128 and is held at -2048, while 1000 with left held drops
// to 744.
TEST_F(Ship, TheKeysSpeedItUpToItsLimitsAndTurnItQuickly) {
    struct Case {
        std::initializer_list<GameKey> keys;
        int32_t vx, vy;        // before
        int32_t wantX, wantY;  // after one frame
    } cases[] = {
        {{gameinput::gkLeft}, 0, 0, -128, 0},
        {{gameinput::gkLeft}, -2000, 0, -2048, 0},
        {{gameinput::gkLeft}, -2500, 0, -2372, 0},  // faster than the keys go: slowed to the limit
        {{gameinput::gkLeft}, 1000, 0, 744, 0},     // turning round: twice as quick
        {{gameinput::gkRight}, 0, 0, 128, 0},
        {{gameinput::gkRight}, 2048, 0, 2048, 0},
        {{gameinput::gkRight}, -1000, 0, -744, 0},
        {{gameinput::gkLeft, gameinput::gkRight}, 0, 0, -128, 0},  // left wins
        {{gameinput::gkUp}, 0, 1500, 0, 1536},
        {{gameinput::gkDown}, 0, 0, 0, -128},
        {{gameinput::gkUp, gameinput::gkDown}, 0, 0, 0, 128},  // up wins
    };
    for (const Case& c : cases) {
        hold(c.keys);
        s.vx = c.vx;
        s.vy = c.vy;
        ship::updateControls(&s);
        EXPECT_EQ(s.vx, c.wantX) << c.vx;
        EXPECT_EQ(s.vy, c.wantY) << c.vy;
    }
    s.controlsOn = false;  // a wreck drifts whatever is held
    hold({gameinput::gkLeft, gameinput::gkUp});
    s.vx = 1000;
    s.vy = -1000;
    ship::updateControls(&s);
    EXPECT_EQ(s.vx, 744);
    EXPECT_EQ(s.vy, -744);
}

TEST_F(Ship, TheHeightStaysWithin60PxAndTheSideWithin200PxOnlyWhileFlying) {
    hold({gameinput::gkUp, gameinput::gkRight});
    // Two hundred frames are enough to reach both limits, which the exact checks after the loop
    // rely on.
    for (int i = 0; i < 200; ++i) {
        frame();
        EXPECT_LE(s.obj.y, px(60));
        EXPECT_LE(s.obj.x, px(200));
    }
    EXPECT_EQ(s.obj.y, px(60));
    EXPECT_EQ(s.obj.x, px(200));
    ship::roll(&s);
    bool beyond = false;
    for (int i = 0; i < 20; ++i) {
        frame();
        EXPECT_LE(s.obj.y, px(60));
        // Right is still held during the roll, so one frame past 200 px is enough to show that the
        // side limit is lifted. The height limit holds throughout.
        beyond |= s.obj.x > px(200);
    }
    EXPECT_TRUE(beyond);  // rolling, it may leave the corridor sideways
    // This replaces up and right, so nothing pushes the ship outwards any more when the roll ends
    // and the side limit applies again.
    hold({gameinput::gkDown});
    for (int i = 0; i < 200; ++i) {
        frame();
        EXPECT_GE(s.obj.y, 0);
        EXPECT_LE(s.obj.y, px(60));
    }
    EXPECT_EQ(s.obj.y, 0);
    EXPECT_EQ(s.state, ship::ssFlying);
    EXPECT_EQ(s.obj.x, px(200));  // back in the corridor once flying again
}

TEST_F(Ship, FullSpeedsGiveTheExtremePoses) {
    struct Case {
        std::initializer_list<GameKey> keys;
        int64_t roll, pitch;
        bool flipped;
    } cases[] = {
        {{gameinput::gkLeft, gameinput::gkUp}, 3, 6, false},
        {{gameinput::gkRight, gameinput::gkDown}, 3, 0, true},
        {{}, 0, 3, false},
    };
    // The cases run on from one another. Going from full left to full right takes 8 frames of
    // turning (2048 / 256) and 16 of speeding up (2048 / 128), so 40 frames leave time for the
    // pose to settle.
    for (const Case& c : cases) {
        hold(c.keys);
        for (int i = 0; i < 40; ++i) frame();
        EXPECT_EQ(std::abs(s.vx), c.roll ? 2048 : 0);
        EXPECT_EQ(s.roll, c.roll);
        EXPECT_EQ(s.pitch, c.pitch);
        // Roll is a size from 0 to 3 without a sign. The side shows only in the mirror bit, so
        // left and right share their pictures.
        EXPECT_EQ((s.attr1 & 0x1000) != 0, c.flipped);
        // There are seven pitches to a roll step and the first pose is 10: level flight gives 3 +
        // 0 + 10 = 13, full left and up 6 + 21 + 10 = 37.
        EXPECT_EQ(s.pose, c.pitch + 7 * c.roll + 10);
    }
    // The components step by one a frame toward their goals.
    hold({gameinput::gkLeft});
    // Full speed to the left asks for a roll of 3, but a single update from 0 may only reach 1.
    s.vx = -2048;
    s.roll = 0;
    ship::updateFrame(&s);
    EXPECT_EQ(s.roll, 1);
}

TEST_F(Ship, ARollThrowsOffTheBoostersAndEndsInFlight) {
    s.vz = -s.speed;
    ship::roll(&s);
    EXPECT_EQ(s.state, ship::ssRolling);
    EXPECT_TRUE(s.castOff.active);
    int frames = 0;
    bool flipped = false;
    bool castOffDrawn = false;
    while (s.state == ship::ssRolling && frames < 100) {
        frame();
        castOffDrawn |= entriesUsed() == 3;
        flipped |= (s.attr1 & 0x1000) != 0;
        ++frames;
        // Forward speed is negative, and a roll may raise it to one and a half times the ship's
        // speed at most: 1792 * 384 >> 8 is 2688.
        EXPECT_GE(s.vz, -((s.speed * 384) >> 8));
    }
    EXPECT_EQ(s.state, ship::ssFlying);
    EXPECT_TRUE(flipped);     // the second half is the first mirrored
    EXPECT_GT(frames, 20);
    EXPECT_TRUE(castOffDrawn);  // the ship and the pair of parts
    // The parts outlive the roll, so they need further frames to fall out of view.
    for (int i = 0; i < 120 && s.castOff.active; ++i) frame();
    EXPECT_FALSE(s.castOff.active);  // fallen off the bottom of the screen
}

TEST_F(Ship, ABlinkShowsTwoFramesOnAndTwoOffAndEndsShown) {
    ship::blink(&s, 60);
    std::string seen;
    for (int i = 0; i < 60; ++i) {
        frame();
        seen += s.hiddenNow ? '-' : '#';
    }
    std::string want;
    // The counter drops before it is tested, so the first frame sees 59. Bit 1 hides the ship: 59
    // and 58 are hidden, 57 and 56 shown, 55 and 54 hidden. The last two values, 1 and 0, leave it
    // shown.
    for (int k = 59; k >= 0; --k) want += (k != 0 && (k & 2)) ? '-' : '#';
    EXPECT_EQ(seen, want);
    EXPECT_EQ(seen.substr(0, 6), "--##--");
    EXPECT_EQ(seen.back(), '#');
    frame();
    EXPECT_FALSE(s.hiddenNow);
    EXPECT_EQ(entriesUsed(), 1);
}

TEST_F(Ship, AfterTheExplosionNothingIsDrawn) {
    const int bank = s.bank;
    // A false colour is planted in the ship's bank to prove that die loads the standard colours
    // over it. The offset is in bytes and the palette data in 16-bit colours, hence the halving
    // below.
    pm::colorBuf[pm::kObjPalBase + 16 * bank + 3] = 0x1234;
    ship::die(&s);
    EXPECT_EQ(s.state, ship::ssExploded);
    EXPECT_FALSE(s.controlsOn);
    EXPECT_FALSE(ship::isAffectable(&s));
    EXPECT_EQ(m7::camera3d.shakeAmplitude, 2048);
    EXPECT_EQ(pm::colorBuf[pm::kObjPalBase + 16 * bank + 3], korriGfxPalData[ship::kStandardColoursOffset / 2 + 3]);
    int drawn = 0;
    for (int i = 0; i < 120; ++i) {
        frame();
        // This keeps the number of the last frame that drew something, so the bounds below measure
        // how long the explosion lasts.
        if (entriesUsed() > 0) drawn = i + 1;
    }
    EXPECT_GT(drawn, 10);
    EXPECT_LT(drawn, 60);
    EXPECT_EQ(entriesUsed(), 0);
}

TEST_F(Ship, AShipWithoutABankOrTilesIsNotDrawnAndFreesNothing) {
    ship::destroy(&s);
    // With every bank marked as taken, init finds none and records -1 for the ship and for its
    // cast-off parts.
    for (uint8_t& b : pm::objPals) b = 1;
    ship::init(&s, {0, 0x2000, -px(256)}, korri::graphics::gfxShooterShipHidden);
    EXPECT_EQ(s.bank, -1);
    EXPECT_EQ(s.castOff.bank, -1);
    ship::roll(&s);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(entriesUsed(), 0);
    ship::destroy(&s);
    // A ship that got no bank must not release one: the marks stay, and the count of shared users
    // does not move from 0.
    for (uint8_t b : pm::objPals) EXPECT_EQ(b, 1);
    EXPECT_EQ(pm::banksState.sharedBankUsers, 0);
    // The banks are freed and a whole ship is made again, since TearDown will destroy it.
    for (uint8_t& b : pm::objPals) b = 0;
    ship::init(&s, {0, 0x2000, -px(256)}, korri::graphics::gfxShooterShip);
}

TEST_F(Ship, TheBoxAndTheSpeedFollowThePart) {
    minigames::dozidozivo::math3d::Hitbox3d box;
    s.obj.x = px(100);
    s.obj.y = px(20);
    s.obj.z = px(-300);
    ship::hitbox(&s, &box);
    // The box reaches 30 px to either side of the ship, 10 px above and below, 4 px ahead and 8 px
    // behind.
    EXPECT_EQ(box, (minigames::dozidozivo::math3d::Hitbox3d{70, 30, 130, 10, -304, -292}));
    EXPECT_EQ(s.speed, 1792);
    for (int64_t level : {1, 5, 9}) {
        ship::setLevel(&s, level);
        // Level 1 gives 2048, one step above the 1792 that init sets. Level 9 passes unclamped, so
        // the limits on the level are kept by the run and not by the ship.
        EXPECT_EQ(s.speed, (level + 7) * 256);
    }
}

}  // namespace
