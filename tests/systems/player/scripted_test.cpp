// Scripts and doors steering the player: runs to a range and forced runs
// under the input lock, turning afterwards, the door animation's lift, the
// teleport's frames, the pat-pat, and holding the switch key to be taken back
// to the ship (and refused where the ship cannot come).
#include <cstring>
#include <functional>

#include "drune/audio/songs.h"
#include "scripts/playerscripts.h"
#include "systems/cutscene.h"
#include "systems/player/scripted.h"
#include "systems/playerpalettes.h"
#include "tests/systems/player/player_fixture.h"
#include "wendle/toasts.h"

namespace playertest {
namespace {

namespace fader = systems::playerpalettes;
using systems::player::scripted;
constexpr uint32_t kReturnKey = key(gameinput::gkWeaponSwitch);

class Scripted : public PlayerTest {
protected:
    void start(int64_t x = 100) {
        open(x, 16 * 12);
        settle();
    }
    static void lock(bool on) { systems::playerinput::inputLock = on ? 1 : 0; }
};

void waitForever(drune::lib::lcoro::Coro&) {
    for (;;) systems::cutscene::wait(100);
}

// Runs under the input lock: a run to a range ends with the body's centre in
// it, then the player turns as asked once standing still; a range already
// reached stops at once; the range is met the short way round the wrap; a
// forced run ends when the lock is let go.
TEST_F(Scripted, RunsToRangesAndStopsWhereTheScriptSays) {
    struct Case {
        const char* what;
        std::function<void()> order;
        int lockedFrames;  // then unlocked
        int frames;
        int64_t left, right;  // where the centre ends
        bool facingLeft;
    };
    const Case cases[] = {
        {"run to a range on the right, then face left",
         [] { systems::player::runTo(200, 210); systems::player::thenFaceLeft(); }, 200, 200, 200, 215, true},
        {"range already reached: stops and faces at once",
         [] { systems::player::runTo(90, 110); systems::player::thenFaceLeft(); }, 3, 3, 100, 100, true},
        {"range over the wrap: runs left round it",
         [] { systems::player::runTo(480, 490); }, 120, 120, 475, 495, true},
        {"forced run ends with the lock",
         [] { systems::player::runRight(); }, 10, 60, 101, 200, false},
        {"turn on the spot", [] { systems::player::turn(); }, 2, 2, 100, 100, true},
        {"face right when already facing right", [] { systems::player::faceRight(); }, 2, 2, 100, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        start();
        lock(true);
        c.order();
        frames(c.lockedFrames);
        lock(false);
        frames(c.frames - c.lockedFrames);
        frames(40);  // coming to a stop
        EXPECT_GE(centreX(), c.left);
        EXPECT_LE(centreX(), c.right);
        EXPECT_EQ(p().hflip, c.facingLeft);
        EXPECT_FALSE(systems::player::isRunning());
    }
}

TEST_F(Scripted, AForcedRunEndsWithTheFirstFrameTheLockIsLetGo) {
    start();
    lock(true);
    systems::player::runLeft();
    frames(20);
    EXPECT_TRUE(systems::player::isRunning());
    EXPECT_LT(p().vel.x, 0);
    lock(false);
    frame();
    EXPECT_EQ(scripted.forceRunInf, 0) << "cleared at the end of the first free frame";
    frame();
    EXPECT_EQ(scripted.forceRun, 0);
}

// Through a door the sprite rises by the animation's offsets plus the extra
// height, which grows by a pixel a frame after the sixth entry; the player is
// hidden at the end and the shield is put away.
TEST_F(Scripted, TheDoorAnimationLiftsThePlayerAndHidesItAtTheEnd) {
    constexpr int32_t kLift[16] = {0, 0, 0, 0, 0, 0, 0, -5, -10, -16, -16, -16, -16, -11, -5, 0};
    start();
    lock(true);
    systems::player::beginEnteringDoor();
    systems::player::playEnterDoor(4);
    int64_t lastExtra = 0;
    int f = 0;
    for (; f < 60 && !(p().flags & player::pfHidden); ++f) {
        const int64_t entry = p().anim.frame;  // the entry the frame's offset is taken from
        frame();
        ASSERT_GE(entry, 0);
        ASSERT_LT(entry, 16);
        EXPECT_EQ(p().drawOffset.y, kLift[entry] - scripted.doorExtraHeight) << "entry " << entry;
        EXPECT_GE(scripted.doorExtraHeight, lastExtra);
        if (entry <= 6) {
            EXPECT_EQ(scripted.doorExtraHeight, 0);
        }
        lastExtra = scripted.doorExtraHeight;
    }
    EXPECT_TRUE(p().flags & player::pfHidden);
    EXPECT_EQ(scripted.doorExtraHeight, 4);
    EXPECT_GT(p().shieldRegenTimer, 0) << "put away on the way in";
}

// A teleport takes 17 of the player's frames before it is back in mode 0
// wherever it starts (after the 6 frames of its hit-stop); the body is moved
// on the fourth, centred 2 pixels below the destination; at the end the gun
// is empty and reloading and the flash is off.
TEST_F(Scripted, ATeleportAlwaysTakesSeventeenFrames) {
    constexpr int kHitStop = 6;
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"standing", [] {}},
        {"running", [] { frames(10, kRight); }},
        {"in the air", [] { frames(8, kJump); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        start();
        c.before();
        const drune::types::Vec2f to = {px(300), px(100)};
        systems::player::teleport(to);
        EXPECT_EQ(fader::state.playerFadeAlpha, 256);
        int f = 0;
        while (p().mode == player::pmTeleporting && f < 40) {
            if (f == kHitStop + 3) {
                EXPECT_NE(p().body.x, to.x - px(7)) << "not moved yet";
            }
            frame();
            ++f;
            if (f == kHitStop + 4) {
                EXPECT_EQ(p().body.x, to.x - px(7));
                EXPECT_EQ(p().body.y, to.y + px(2) - px(13));
            }
        }
        EXPECT_EQ(f, kHitStop + 17);
        EXPECT_EQ(p().ammoCount, 0);
        EXPECT_GT(p().reloadTimer, 0);
        EXPECT_EQ(fader::state.playerFadeAlpha, 0);
        EXPECT_EQ(fader::state.playerFadeTarget, 0);
    }
}

TEST_F(Scripted, APatPatPlaysThroughAndGivesControlBack) {
    start();
    systems::player::beginPatpat();
    EXPECT_TRUE(player::isPatPatting());
    frames(3, kRight);
    EXPECT_EQ(centreX(), 100) << "no running while patting";
    frames(200);
    EXPECT_FALSE(player::isPatPatting());
    frames(10, kRight);
    EXPECT_GT(centreX(), 100);
}

// The ship's teleport script runs.
bool teleporting() {
    return systems::cutscene::scriptInProgress() &&
           systems::cutscene::currentScript.proc == scripts::playerscripts::TeleportToShip;
}

// Holding the switch key: nothing before 30 frames, then the fade to white,
// the jingle at 35, sparkles, and the ship's script past 119 frames; letting
// go early fades back; a script running holds it off.
TEST_F(Scripted, HoldingTheSwitchKeyReturnsToTheShip) {
    start();
    frames(29, kReturnKey);
    EXPECT_EQ(fader::state.playerFadeTarget, 0);
    frame(kReturnKey);
    EXPECT_EQ(fader::state.playerFadeTarget, 128);
    frames(20, kReturnKey);
    EXPECT_GT(fader::state.playerFadeAlpha, 0);
    EXPECT_EQ(drune::audio::currentJingleId, drune::audio::getData(drune::audio::bgmReturnToShip, 0).module);
    frame();
    EXPECT_EQ(fader::state.playerFadeTarget, 0) << "let go: fades back";
    EXPECT_EQ(fader::state.playerFadeSpeed, 16);
    EXPECT_EQ(scripted.returnToShipTimer, 0);
    frames(30);

    frames(119, kReturnKey);
    EXPECT_FALSE(teleporting());
    frame(kReturnKey);
    EXPECT_TRUE(teleporting());
    EXPECT_EQ(scripted.returnToShipTimer, 0);

    systems::cutscene::startScript(waitForever);
    frames(130, kReturnKey);
    EXPECT_EQ(scripted.returnToShipTimer, 0) << "not while a script runs";
    EXPECT_FALSE(teleporting());
}

// Where the ship cannot come, holding the key shows the refusal every 60
// frames and never fades.
TEST_F(Scripted, TheRefusalRepeatsWhileTheKeyIsHeld) {
    struct Case {
        uint8_t mode;
        const char* text;
    };
    for (const Case& c : {Case{2, "Ship unavailable."}, Case{3, "Too deep to teleport."}}) {
        SCOPED_TRACE(c.text);
        nextCase();
        start();
        player::state.returnToShipMode = c.mode;
        frames(59, kReturnKey);
        EXPECT_EQ(toasts::toastQueue.count, 0);
        frame(kReturnKey);
        ASSERT_EQ(toasts::toastQueue.count, 1);
        const toasts::Toast& t = toasts::toastQueue.entries[toasts::toastQueue.read];
        EXPECT_STREQ(t.text, c.text);
        EXPECT_EQ(t.duration, 100);
        EXPECT_EQ(t.tag, toasts::kTagOneOff);
        frames(60, kReturnKey);
        EXPECT_EQ(toasts::toastQueue.count, 2) << "again 60 frames later";
        frames(200, kReturnKey);
        EXPECT_EQ(fader::state.playerFadeAlpha, 0);
        EXPECT_FALSE(teleporting());
    }
}

}  // namespace
}  // namespace playertest
