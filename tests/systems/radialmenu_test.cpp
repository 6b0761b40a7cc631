// The radial charge-mode selector, with the second stick of a pad from the
// host's gamepad service double: when the ring may open, which slot a stick
// angle points at (the exact diagonals included), the hyper beam in the slot
// of the selected mode, the spring and the linger after the stick lets go,
// and the toasts of the modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/chargeshot.h"
#include "fake_input.h"
#include "gameinput.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/playerinput.h"
#include "systems/radialmenu.h"
#include "tests/systems/player/player_fixture.h"
#include "toasts.h"

namespace {

namespace rm = systems::radialmenu;
namespace cs = actors::chargeshot;
using playertest::PlayerTest;

constexpr uint16_t kPowerShot = 1u << 0, kWarp = 1u << 1, kShrink = 1u << 2, kDrill = 1u << 3, kHyper = 1u << 4;

class Radial : public PlayerTest {
protected:
    test::FakeInput input;

    void SetUp() override {
        PlayerTest::SetUp();
        input.install(host);
        input.plug(0, "00000000000000000000000000000001");
    }
    // The player with these modes owned and this one selected; the ring
    // opens with the player.
    void start(uint16_t owned, uint8_t selected) {
        savedata::sav.upgradeBits = owned;
        savedata::sav.chargeShotMode = selected;
        open(160, 192);
        settle();
    }
    // One frame with the right stick at (x, y).
    void frameWithStick(float x, float y) {
        hw::Gamepad* pad = input.padIn(0);
        pad->axes[hw::axisRightX] = x;
        pad->axes[hw::axisRightY] = y;
        frame();
    }
    static const toasts::Toast* lastToast() {
        const toasts::ToastQueue& q = toasts::state.toastQueue;
        if (q.count == 0) return nullptr;
        return &q.entries[(q.read + q.count - 1) % toasts::kQueueSize];
    }
};

// The ring needs two choices (owned slots and the hyper beam) and opens on
// a tilt beyond half the stick's reach.
TEST_F(Radial, OpensOnlyWithTwoChoices) {
    struct Case {
        uint16_t owned;
        uint8_t selected;
        float x, y;
        bool opens;
    };
    const Case cases[] = {
        {kPowerShot | kWarp, 0, 1, 0, true},      {kPowerShot, 0, 1, 0, false},
        {kPowerShot | kHyper, 0, 1, 0, true},     {kHyper, 4, 1, 0, false},
        {kDrill | kShrink, 3, 0, 1, true},        {kPowerShot | kWarp, 0, 0.5f, 0, false},
        {kPowerShot | kWarp, 0, 0.3f, -0.45f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << " at " << c.x << ", " << c.y);
        start(c.owned, c.selected);
        frameWithStick(c.x, c.y);
        EXPECT_EQ(rm::radialMenuShown(), c.opens);
        nextCase();
    }
}

void waitForever(drune::lib::lcoro::Coro&) {
    for (;;) systems::cutscene::wait(100);
}

// The ring holds still under an input lock, during a script and while a
// script's hyper beam is selected for one shot.
TEST_F(Radial, HoldsStillWhenLockedScriptedOrForced) {
    struct Case {
        const char* what;
        void (*arrange)();
    };
    const Case cases[] = {
        {"input lock", [] { systems::playerinput::inputLock = 1; }},
        {"script", [] { systems::cutscene::startScript(waitForever); }},
        {"forced hyper beam", [] { cs::prepHyperBeam(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(kPowerShot | kWarp, 0);
        c.arrange();
        const uint8_t before = savedata::sav.chargeShotMode;
        frameWithStick(1, 0);
        EXPECT_FALSE(rm::radialMenuShown());
        EXPECT_EQ(savedata::sav.chargeShotMode, before);
        nextCase();
    }
}

// Each slot owns the quarter turn around its direction; an exact diagonal
// goes to the slot before it clockwise. With all four slots owned the
// pointed slot's mode is selected at once.
TEST_F(Radial, SectorsAndTheExactDiagonals) {
    constexpr float d = 0.70710678f, a = 0.8f, b = 0.6f;
    struct Case {
        const char* what;
        float x, y;
        uint8_t slot;
    };
    const Case cases[] = {
        {"up", 0, -1, rm::slotUp},           {"up-right", d, -d, rm::slotUp},
        {"a little clockwise of up-right", a, -b, rm::slotRight},
        {"right", 1, 0, rm::slotRight},      {"down-right", d, d, rm::slotRight},
        {"a little clockwise of down-right", b, a, rm::slotDown},
        {"down", 0, 1, rm::slotDown},        {"down-left", -d, d, rm::slotDown},
        {"left", -1, 0, rm::slotLeft},       {"up-left", -d, -d, rm::slotLeft},
        {"a little clockwise of up-left", -b, -a, rm::slotUp},
    };
    start(kPowerShot | kWarp | kShrink | kDrill, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frameWithStick(c.x, c.y);
        EXPECT_EQ(rm::state.currentItem, c.slot);
        EXPECT_EQ(savedata::sav.chargeShotMode, c.slot) << "slot n gives mode n";
    }
}

// Player one's ring keys on the keyboard (1 to 4 by default) point the ring
// at the slots of the modes they name, as the stick does; a key held on from
// the frame before points nowhere, and a rebound key is the one that works.
TEST_F(Radial, TheRingKeysPointAtTheirModesSlots) {
    struct Case {
        int32_t key;
        uint8_t slot;
    };
    const Case cases[] = {{'1', rm::slotUp}, {'2', rm::slotRight}, {'3', rm::slotDown}, {'4', rm::slotLeft}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        start(kPowerShot | kWarp | kShrink | kDrill, static_cast<uint8_t>((c.slot + 1) % 4));
        input.hold({c.key});
        frameWithStick(0, 0);
        EXPECT_TRUE(rm::radialMenuShown());
        EXPECT_EQ(rm::state.currentItem, c.slot);
        EXPECT_EQ(savedata::sav.chargeShotMode, c.slot) << "slot n gives mode n";
        input.roll();
        input.hold({});
        nextCase();
    }
    start(kPowerShot | kWarp, 0);
    input.hold({'2'});
    input.roll();
    frameWithStick(0, 0);
    EXPECT_FALSE(rm::radialMenuShown()) << "held since the frame before";
    input.hold({});
    input.roll();
    gameinput::controls[0].bindings[gameinput::gkRadialTeleport].keycode = 'w';
    input.hold({'2'});
    frameWithStick(0, 0);
    EXPECT_FALSE(rm::radialMenuShown()) << "2 is no ring key once the warp bolt's is rebound";
    input.roll();
    input.hold({'w'});
    frameWithStick(0, 0);
    EXPECT_EQ(savedata::sav.chargeShotMode, 1);
}

// The owned hyper beam takes the slot of the mode selected when the ring
// opens: pointing there selects it; the next time the ring opens it holds
// no slot, and that slot gives its own mode again.
TEST_F(Radial, TheHyperBeamTakesTheSelectedModesSlot) {
    start(kPowerShot | kWarp | kShrink | kHyper, 2);
    frameWithStick(0, -1);  // up: the power shot
    EXPECT_EQ(rm::state.hyperbeamIndex, rm::slotDown);
    EXPECT_EQ(savedata::sav.chargeShotMode, 0);
    frameWithStick(0, 1);
    EXPECT_EQ(savedata::sav.chargeShotMode, cs::cmHyperBeam);
    EXPECT_EQ(rm::slotMode(rm::slotDown), cs::cmHyperBeam);
    for (int f = 0; f < rm::kLinger; ++f) frameWithStick(0, 0);
    ASSERT_FALSE(rm::radialMenuShown());
    frameWithStick(1, 0);  // the warp bolt
    EXPECT_EQ(rm::state.hyperbeamIndex, -1);
    EXPECT_EQ(savedata::sav.chargeShotMode, 1);
    frameWithStick(0, 1);
    EXPECT_EQ(savedata::sav.chargeShotMode, 2) << "the down slot is the shrink ray's again";
    // Not owned: the drill's slot changes nothing.
    frameWithStick(-1, 0);
    EXPECT_EQ(savedata::sav.chargeShotMode, 2);
}

// After the stick lets go the ring stays until 12 frames have passed since
// it last pointed; the slots spring outward while the stick holds and for
// two frames more, then fall back in.
TEST_F(Radial, LingersAndSpringsBackAfterRelease) {
    start(kPowerShot | kWarp, 0);
    std::vector<float> bump;
    frameWithStick(1, 0);
    bump.push_back(rm::state.bumpAmount);
    int shown = 0;
    for (int f = 0; f < 20; ++f) {
        frameWithStick(0, 0);
        if (rm::radialMenuShown()) ++shown;
        bump.push_back(rm::state.bumpAmount);
    }
    EXPECT_EQ(shown, 10) << "the timer of 12 counts down on the pointing frame too";
    EXPECT_GT(bump[0], -2.0f) << "opened at -2 and already springing out";
    const auto peak = static_cast<int>(std::max_element(bump.begin(), bump.begin() + shown + 1) - bump.begin());
    EXPECT_GE(peak, 3) << "moving out while the spring pushes";
    for (int f = peak + 1; f <= shown; ++f) EXPECT_LT(bump[f], bump[f - 1]) << "falling back, frame " << f;
    EXPECT_LT(bump[shown], bump[peak] / 2) << "most of the way back when it closes";
}

// The toasts: a mode selected shows its name with its icon, for as long as
// the ring shows, tagged as a weapon mode; opening on the selected mode's
// slot shows that mode, and opening on a slot not owned shows the selected
// one.
TEST_F(Radial, ModeNamesAsToasts) {
    struct Case {
        const char* what;
        uint16_t owned;
        uint8_t selected;
        float x, y;
        const char* text;
        uint8_t icon;
    };
    const Case cases[] = {
        {"another mode", kPowerShot | kWarp, 0, 1, 0, "Warp Bolt", 6},
        {"the selected mode", kPowerShot | kWarp, 1, 1, 0, "Warp Bolt", 6},
        {"a slot not owned", kPowerShot | kWarp, 0, 0, 1, "Power Shot", 4},
        {"the shrink ray", kShrink | kDrill, 3, 0, 1, "Shrink Ray", 7},
        {"the drill", kShrink | kDrill, 2, -1, 0, "Drill Mode", 5},
        {"the hyper beam", kPowerShot | kHyper, 0, 1, 0, "Power Shot", 4},
        {"the hyper beam's slot", kPowerShot | kHyper, 0, 0, -1, "Hyper Beam", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.owned, c.selected);
        toasts::state.toastQueue = {};
        frameWithStick(c.x, c.y);
        const toasts::Toast* t = lastToast();
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->text, c.text);
        EXPECT_EQ(t->icon, c.icon);
        EXPECT_EQ(t->tag, toasts::kTagWeaponMode);
        EXPECT_EQ(t->duration, 999999 & 0xFFFF) << "until the ring closes (the queue keeps 16 bits)";
        nextCase();
    }
}

}  // namespace
