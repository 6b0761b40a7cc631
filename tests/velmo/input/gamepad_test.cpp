// Virtual game controllers through SDL: hot-plug, polling, slot reordering,
// the pad-0 keys, rumble and the gamepad services the game calls.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/velmo/input/gamepad_probe.h"
#include "tests/support/virtual_pads.h"
#include "velmo/input/input.h"

namespace input_test {
namespace {

using velmo::input::handheldKeys;

// The hw::btn constants are bit positions, so they must pass through here before they can be
// compared with a buttons word.
constexpr uint32_t bit(int button) { return uint32_t{1} << button; }
// The key word is active low: a held key is a 0 bit, so held(0) is 0xFFFF, nothing pressed. The
// cast drops the high bits that ~ sets after promotion to int.
constexpr uint16_t held(uint16_t keys) { return static_cast<uint16_t>(~keys); }
// The raw range -32768 to 32767 has no exact middle, so a stick at raw 0 does not normalise to 0.
// In float, 65536 / 65535 rounds to 1 + 2^-16, which leaves 2^-16 here.
constexpr float kCentre = 1.52587890625e-05f;  // (0 + 65536) / 65535 - 1 in float

using GamepadTest = VirtualPadTest;

// --- Adding and removing ------------------------------------------------------

TEST_F(GamepadTest, PadsPresentAtStartAreOpenedOnceAndRecorded) {
    // Attached before start(), so the pad is found by the scan of joysticks already present and
    // not through a hot-plug event.
    VirtualPad& pad = attach(7);
    start();
    EXPECT_TRUE(logged("init joystick 0"));
    EXPECT_TRUE(logged("is controller!"));
    EXPECT_TRUE(logged("Controller added: 0 (joyIndex: 0 name: Test pad)"));
    EXPECT_TRUE(logged(guidOf(pad) + ", CONTROLLER_TYPE_VIRTUAL"));
    ASSERT_EQ(velmoNumGamepads(), 1);

    const hw::Gamepad& record = padAt(0);
    // A GUID is 16 bytes, written as 32 hex digits.
    ASSERT_EQ(record.uid.length, 32);
    EXPECT_EQ(uidAt(0), guidOf(pad));
    EXPECT_EQ(uidAt(0).find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(record.controllerType, 1) << "virtual pads are 'other'";
    EXPECT_EQ(record.nintendoLayout, 0);
    EXPECT_EQ(record.rumble, 1);
    EXPECT_EQ(record.pinned, 0);
    EXPECT_EQ(record.lastActive, 0);
    EXPECT_EQ(record.buttons, 0u);

    // SDL's own added event for the same pad comes in afterwards.
    stepPass();
    EXPECT_EQ(loggedCount("Warning: tried to add the same joystick twice, bailing."), 1);
    EXPECT_EQ(velmoNumGamepads(), 1);
    // Still one added line after the event: the second attempt stopped before it opened or
    // recorded the pad again.
    EXPECT_EQ(loggedCount("Controller added: 0 (joyIndex: 0 name: Test pad)"), 1);
}

TEST_F(GamepadTest, UnpluggingKeepsTheOtherSlotsAndNewPadsFillTheHole) {
    start();
    VirtualPad& a = attach(1);
    VirtualPad& b = attach(2);
    stepPass();
    EXPECT_TRUE(logged("Controller added: 0 (joyIndex: 0 name: Test pad)"));
    EXPECT_TRUE(logged("Controller added: 1 (joyIndex: 1 name: Test pad)"));
    ASSERT_EQ(uidAt(0), guidOf(a));
    ASSERT_EQ(uidAt(1), guidOf(b));

    detach(a);
    stepPass();
    EXPECT_TRUE(logged("Controller removed: 0 (Test pad)"));
    // Slot 0 is now a hole, but the count stays 2 because it spans the list up to its last slot.
    // Closing the gap would change the index of b under the game.
    EXPECT_EQ(velmoNumGamepads(), 2);
    EXPECT_EQ(velmoGetGamepad(0), nullptr);
    EXPECT_EQ(uidAt(1), guidOf(b));

    // The new pad is device 1 but joystick instance 2: removal must go by the
    // instance id, addition by the device index.
    VirtualPad& c = attach(3);
    stepPass();
    // The first number is the joystick instance id and the second the device index. Neither is the
    // slot: this pad goes into slot 0.
    EXPECT_TRUE(logged("Controller added: 2 (joyIndex: 1 name: Test pad)"));
    EXPECT_EQ(uidAt(0), guidOf(c));
    EXPECT_EQ(uidAt(1), guidOf(b));

    // The last pad leaves a dead slot until the next poll with a game step.
    detach(b);
    // A pass without a game step still handles the removal event, but does not trim the list, so
    // the count below is still 2.
    idlePass();
    EXPECT_TRUE(logged("Controller removed: 1 (Test pad)"));
    EXPECT_EQ(velmoNumGamepads(), 2);
    EXPECT_EQ(velmoGetGamepad(1), nullptr);
    stepPass();
    EXPECT_EQ(velmoNumGamepads(), 1);
    EXPECT_EQ(uidAt(0), guidOf(c));
}

TEST_F(GamepadTest, BadHotPlugCallsLogAndChangeNothing) {
    start();
    VirtualPad& pad = attach(1);
    stepPass();
    logLines.clear();
    // An id that no attached pad has, so the lookup must fail without touching the pad in slot 0.
    velmo::input::deleteGamepad(pad.instanceId + 40);
    EXPECT_TRUE(logged("Couldn't delete controller - no controller found with joystick instance ID: " +
                       std::to_string(pad.instanceId + 40)));
    ASSERT_EQ(logLines.size(), 1u);

    velmo::input::addGamepad(9);  // no such device
    ASSERT_EQ(logLines.size(), 2u);
    const std::string prefix = "Failed to open controller 9 (";
    EXPECT_EQ(logLines[1].substr(0, prefix.size()), prefix);
    // The line must be longer than the prefix plus the closing parenthesis, so at least one
    // character of error text lies between them.
    EXPECT_GT(logLines[1].size(), prefix.size() + 1) << "carries SDL's error text";
    EXPECT_EQ(logLines[1].back(), ')');

    EXPECT_EQ(velmoNumGamepads(), 1);
    EXPECT_EQ(uidAt(0), guidOf(pad));
}

// --- Polling --------------------------------------------------------------------

TEST_F(GamepadTest, PadButtonsInSlotZeroDriveKeyinput) {
    struct Case {
        SDL_GameControllerButton button;
        uint32_t buttons;  // bits of the pad record while it is held
        uint16_t key;      // handheld key, 0 for none
    };
    // A face button sets two bits, one for its position and one for its meaning in menus; on this
    // layout the two agree. X, Y, Guide, the stick clicks and Misc1 reach the record but have no
    // handheld key. The paddle row pins that a button without a bit leaves the record empty.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, bit(hw::btnA) | bit(hw::btnUiA), hw::keyA},
        {SDL_CONTROLLER_BUTTON_B, bit(hw::btnB) | bit(hw::btnUiB), hw::keyB},
        {SDL_CONTROLLER_BUTTON_X, bit(hw::btnX) | bit(hw::btnUiX), 0},
        {SDL_CONTROLLER_BUTTON_Y, bit(hw::btnY) | bit(hw::btnUiY), 0},
        {SDL_CONTROLLER_BUTTON_BACK, bit(hw::btnBack), hw::keySelect},
        {SDL_CONTROLLER_BUTTON_GUIDE, bit(hw::btnGuide), 0},
        {SDL_CONTROLLER_BUTTON_START, bit(hw::btnStart), hw::keyStart},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, bit(hw::btnLeftStick), 0},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, bit(hw::btnRightStick), 0},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, bit(hw::btnLeftShoulder), hw::keyL},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, bit(hw::btnRightShoulder), hw::keyR},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, bit(hw::btnUp), hw::keyUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, bit(hw::btnDown), hw::keyDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, bit(hw::btnLeft), hw::keyLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, bit(hw::btnRight), hw::keyRight},
        {SDL_CONTROLLER_BUTTON_MISC1, bit(hw::btnMisc1), 0},
        {SDL_CONTROLLER_BUTTON_PADDLE1, 0, 0},
    };
    start();
    VirtualPad& pad = attach();
    stepPass();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SDL button " << c.button);
        press(pad, c.button);
        EXPECT_EQ(stepPass(), held(c.key));
        EXPECT_EQ(padAt(0).buttons, c.buttons);
        // Each round ends with a poll in which nothing is held, so the previous word is 0 when the
        // next button goes down.
        EXPECT_EQ(padAt(0).prevButtons, 0u);
        EXPECT_EQ(stepPass(), held(c.key)) << "held across polls";
        press(pad, c.button, false);
        EXPECT_EQ(stepPass(), 0xFFFF);
        EXPECT_EQ(padAt(0).buttons, 0u);
        // The previous word is the buttons word of the poll before, so a release shows as a bit
        // set here and clear in buttons.
        EXPECT_EQ(padAt(0).prevButtons, c.buttons);
    }
}

TEST_F(GamepadTest, ReleasingAPadButtonClearsItsKeyWhileTheKeyboardHoldsIt) {
    start();
    VirtualPad& pad = attach();
    stepPass();
    // Z and the pad's A button both drive the handheld A key, so one bit has two sources.
    pushKey('z', true);
    press(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(stepPass(), held(hw::keyA));
    press(pad, SDL_CONTROLLER_BUTTON_A, false);
    // The pad's release clears the shared bit without asking whether the keyboard still holds it.
    // The keyboard's own state is unchanged, as the next check shows.
    EXPECT_EQ(stepPass(), 0xFFFF);
    EXPECT_TRUE(velmo::input::keyHeld('z'));
    // A key repeat of Z sets it again, even in a pass without a game step.
    pushKey('z', true, true);
    EXPECT_EQ(idlePass(), held(hw::keyA));
}

TEST_F(GamepadTest, UnpluggingThePadInSlotZeroReleasesItsKeys) {
    start();
    VirtualPad& first = attach(1);
    VirtualPad& second = attach(2);
    stepPass();
    padAt(0).pinned = 1;  // keeps slot 1 where it is
    press(first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // The left stick pushed fully up gives the handheld Up key, just as the d-pad does.
    setAxis(first, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    press(second, SDL_CONTROLLER_BUTTON_START);
    pushKey('z', true);
    // Right comes from the d-pad, Up from the stick and A from the keyboard; Start on the second
    // pad adds nothing because it is in slot 1.
    ASSERT_EQ(stepPass(), held(hw::keyRight | hw::keyUp | hw::keyA));

    // A pad outside slot 0 leaves the keys alone.
    detach(second);
    EXPECT_EQ(idlePass(), held(hw::keyRight | hw::keyUp | hw::keyA));
    // The pad in slot 0 goes while it holds Right and Up: nothing releases
    // them later, so they go now, and the keyboard's with them, as in a swap.
    detach(first);
    EXPECT_EQ(idlePass(), 0xFFFF);
    // A game step does not bring the keyboard's A back either, although Z is still down: only a
    // key event sets the bit.
    EXPECT_EQ(stepPass(), 0xFFFF);
    pushKey('z', true, true);
    EXPECT_EQ(idlePass(), held(hw::keyA)) << "a repeat of the held key sets it again";
}

TEST_F(GamepadTest, PadsOutsideSlotZeroNeverChangeKeyinput) {
    start();
    attach(1);
    VirtualPad& second = attach(2);
    stepPass();
    padAt(0).pinned = 1;  // the game claims slot 0, so slot 1 stays where it is
    press(second, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(stepPass(), 0xFFFF);
    EXPECT_EQ(uidAt(1), guidOf(second));
    // The record of a pad outside slot 0 is still filled in; only the handheld keys ignore it.
    EXPECT_EQ(padAt(1).buttons, bit(hw::btnStart));
    EXPECT_EQ(padAt(1).lastActive, static_cast<int64_t>(inputFrame));
}

TEST_F(GamepadTest, SticksAndTriggersNormaliseAndSetDirectionButtons) {
    struct Case {
        SDL_GameControllerAxis axis;
        int16_t raw;
        float value;  // normalised, from (2 raw + 65536) / 65535 - 1
        uint32_t buttons;
    };
    // The first four rows close in on the direction threshold of 0.34 from both sides. Raw 11141
    // gives (22282 + 65536) / 65535 - 1 = 0.340017 and presses the direction, while 11140 gives
    // 0.339986 and does not. On the negative side the limit falls between -11142 and -11141, one
    // raw unit further out, because the formula is centred on -0.5.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 11141, 0.34001684f, bit(hw::btnLeftStickRight)},
        {SDL_CONTROLLER_AXIS_LEFTX, 11140, 0.33998632f, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, -11142, -0.34001678f, bit(hw::btnLeftStickLeft)},
        {SDL_CONTROLLER_AXIS_LEFTX, -11141, -0.33998626f, 0},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, -1.0f, bit(hw::btnLeftStickUp)},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, 1.0f, bit(hw::btnLeftStickDown)},
        {SDL_CONTROLLER_AXIS_RIGHTX, -16384, -0.49999237f, bit(hw::btnRightStickLeft)},
        {SDL_CONTROLLER_AXIS_RIGHTX, 16384, 0.50002289f, bit(hw::btnRightStickRight)},
        {SDL_CONTROLLER_AXIS_RIGHTY, -16384, -0.49999237f, bit(hw::btnRightStickUp)},
        {SDL_CONTROLLER_AXIS_RIGHTY, 16384, 0.50002289f, bit(hw::btnRightStickDown)},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 1.0f, bit(hw::btnLeftTrigger)},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 1.0f, bit(hw::btnRightTrigger)},
    };
    start();
    VirtualPad& pad = attach();
    stepPass();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " raw " << c.raw);
        setAxis(pad, c.axis, c.raw);
        stepPass();
        const hw::Gamepad& record = padAt(0);
        // The record's axes are SDL's shifted up by one, since index 0 is the "none" axis, which
        // must stay at 0.
        EXPECT_FLOAT_EQ(record.axes[c.axis + 1], c.value);
        EXPECT_EQ(record.buttons, c.buttons);
        EXPECT_EQ(record.axes[hw::axisNone], 0.0f);
        // A stick rests at raw 0, but a trigger rests at the low end of its raw range. Both must
        // read kCentre afterwards: SDL maps a trigger's range to 0 to 32767 before the value is
        // normalised, so a released trigger does not read -1.
        bool trigger = c.axis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        setAxis(pad, c.axis, trigger ? -32768 : 0);
        stepPass();
        EXPECT_FLOAT_EQ(padAt(0).axes[c.axis + 1], kCentre) << "back at rest";
        EXPECT_EQ(padAt(0).buttons, 0u);
    }
}

TEST_F(GamepadTest, OnlyMovementAwayFromRestCountsAsActivity) {
    start();
    VirtualPad& pad = attach();
    stepPass();
    // A poll stamps lastActive with its frame number when it sees the pad used, so equality means
    // "used in this very poll".
    auto activeNow = [&] { return padAt(0).lastActive == static_cast<int64_t>(inputFrame); };

    struct Step {
        SDL_GameControllerAxis axis;
        int16_t raw;
        bool active;
        const char* why;
    };
    // The steps build on each other, as no axis is reset in between. Raw 4000 is 0.122, inside the
    // rest zone. From 20000 to 20300 the value moves by 600 / 65535 = 0.0092, too little to count;
    // from 20300 to 20700 it moves by 0.0122, which does.
    const Step steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 4000, false, "moved, but within 0.15 of the centre"},
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, true, "moved out: direction button pressed"},
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, false, "held still"},
        {SDL_CONTROLLER_AXIS_LEFTX, 20300, false, "moved by less than 0.01"},
        {SDL_CONTROLLER_AXIS_LEFTX, 20700, true, "moved by more than 0.01"},
        {SDL_CONTROLLER_AXIS_RIGHTY, 8000, true, "second stick out past 0.15"},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, true, "trigger pulled"},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, false, "trigger held steady"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.why);
        setAxis(pad, s.axis, s.raw);
        stepPass();
        EXPECT_EQ(activeNow(), s.active);
    }
    // The right stick is still out at 0.244: past 0.15, so its movement counted as activity, but
    // short of 0.34, so it sets no direction bit.
    EXPECT_EQ(padAt(0).buttons, bit(hw::btnLeftStickRight) | bit(hw::btnLeftTrigger))
        << "held directions stay held without activity";
}

TEST_F(GamepadTest, NintendoLayoutSwapsOnlyTheLabelledButtons) {
    start();
    VirtualPad& pad = attach(kSwitchProProduct, kNintendoVendor);
    stepPass();
    EXPECT_TRUE(logged(guidOf(pad) + ", CONTROLLER_TYPE_NINTENDO_SWITCH_PRO"));
    // The type and the layout both follow from the vendor and product ids given to attach().
    ASSERT_EQ(padAt(0).controllerType, 7);
    ASSERT_EQ(padAt(0).nintendoLayout, 1);

    struct Case {
        SDL_GameControllerButton button;  // by position
        uint32_t buttons;
    };
    // The position bit is the same as on any other pad. Only the menu bits cross over, A with B
    // and X with Y, so that they match the printed labels.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_B, bit(hw::btnB) | bit(hw::btnUiA)},  // right face, labelled A
        {SDL_CONTROLLER_BUTTON_A, bit(hw::btnA) | bit(hw::btnUiB)},
        {SDL_CONTROLLER_BUTTON_X, bit(hw::btnX) | bit(hw::btnUiY)},
        {SDL_CONTROLLER_BUTTON_Y, bit(hw::btnY) | bit(hw::btnUiX)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SDL button " << c.button);
        press(pad, c.button);
        stepPass();
        EXPECT_EQ(padAt(0).buttons, c.buttons);
        press(pad, c.button, false);
        stepPass();
    }

    // The handheld keys follow position: the right face button is B.
    press(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(stepPass(), held(hw::keyB));
    press(pad, SDL_CONTROLLER_BUTTON_B, false);
    stepPass();

    // The game may overwrite the layout; the next poll reads by it.
    padAt(0).nintendoLayout = 0;
    press(pad, SDL_CONTROLLER_BUTTON_B);
    stepPass();
    EXPECT_EQ(padAt(0).buttons, bit(hw::btnB) | bit(hw::btnUiB));
}

// --- Reordering -------------------------------------------------------------------

TEST_F(GamepadTest, APressedPadMovesToTheFrontMostFreeSlot) {
    start();
    VirtualPad& a = attach(1);
    VirtualPad& b = attach(2);
    stepPass();

    // Pad a sits idle and unclaimed in slot 0, so b may take its place.
    press(b, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(stepPass(), 0xFFFF) << "moved pads read as released for a frame";
    EXPECT_EQ(uidAt(0), guidOf(b));
    // The move is a swap: a goes to the slot b came from.
    EXPECT_EQ(uidAt(1), guidOf(a));
    EXPECT_EQ(padAt(0).buttons, 0u);
    EXPECT_EQ(padAt(1).buttons, 0u);
    EXPECT_EQ(padAt(0).lastActive, static_cast<int64_t>(inputFrame)) << "still seen as used in this poll";

    // At the next poll the held button is a new press.
    EXPECT_EQ(stepPass(), held(hw::keyA));
    EXPECT_EQ(padAt(0).buttons, bit(hw::btnA) | bit(hw::btnUiA));
    // The move left no trace of the held button in the record, so the game sees a clean edge from
    // released to pressed.
    EXPECT_EQ(padAt(0).prevButtons, 0u);
}

TEST_F(GamepadTest, PadsPressedTogetherKeepTheirOrder) {
    start();
    VirtualPad& a = attach(1);
    VirtualPad& b = attach(2);
    stepPass();
    press(a, SDL_CONTROLLER_BUTTON_X);
    press(b, SDL_CONTROLLER_BUTTON_X);
    stepPass();
    // The pad in slot 0 is in use itself and keeps its place, which leaves slot 1 as the
    // front-most one for b.
    EXPECT_EQ(uidAt(0), guidOf(a));
    EXPECT_EQ(uidAt(1), guidOf(b));
    // Neither pad moved, so the presses show in this same poll and not one frame later.
    EXPECT_EQ(padAt(0).buttons, bit(hw::btnX) | bit(hw::btnUiX));
    EXPECT_EQ(padAt(1).buttons, bit(hw::btnX) | bit(hw::btnUiX));
}

TEST_F(GamepadTest, EachSlotIsFilledOncePerPoll) {
    start();
    VirtualPad& first = attach(1);
    VirtualPad& second = attach(2);
    VirtualPad& third = attach(3);
    stepPass();
    // The removal and both presses are handled in one pass, so the reordering sees a hole in slot
    // 0 and two active pads behind it.
    detach(first);
    press(second, SDL_CONTROLLER_BUTTON_A);
    press(third, SDL_CONTROLLER_BUTTON_A);
    stepPass();
    // The second pad takes the free slot 0; the slot it left is not offered
    // again in the same poll, so the third stays where it was.
    EXPECT_EQ(uidAt(0), guidOf(second));
    EXPECT_EQ(velmoGetGamepad(1), nullptr);
    EXPECT_EQ(uidAt(2), guidOf(third));
    EXPECT_EQ(padAt(2).buttons, bit(hw::btnA) | bit(hw::btnUiA)) << "not moved, not cleared";
}

TEST_F(GamepadTest, APressedPadSkipsClaimedSlots) {
    start();
    VirtualPad& first = attach(1);
    VirtualPad& second = attach(2);
    VirtualPad& third = attach(3);
    stepPass();
    // Slot 0 is claimed and slot 1 becomes a hole, so slot 1 is the first place the third pad may
    // go.
    padAt(0).pinned = 1;
    detach(second);
    press(third, SDL_CONTROLLER_BUTTON_START);
    stepPass();
    EXPECT_EQ(uidAt(0), guidOf(first));
    EXPECT_EQ(uidAt(1), guidOf(third));
    EXPECT_EQ(velmoNumGamepads(), 2) << "the dead slot moved to the end and was dropped";

    // A claimed pad that shows input stays in its slot, even behind a free one.
    stepPass();  // the moved pad's held button comes back
    padAt(0).pinned = 0;
    padAt(1).pinned = 1;
    // Letting go counts as input too: the stamp below comes from this release. Without the claim
    // the pad would now move to slot 0, where the first pad is idle.
    press(third, SDL_CONTROLLER_BUTTON_START, false);
    stepPass();
    EXPECT_EQ(padAt(1).lastActive, static_cast<int64_t>(inputFrame));
    EXPECT_EQ(uidAt(0), guidOf(first));
    EXPECT_EQ(uidAt(1), guidOf(third));

    // A keyboard-only slot is claimed too.
    padAt(1).pinned = 0;
    // The keyboard entry takes slot 0 and the unclaimed first pad goes to the end of the list; the
    // pads in between are not shifted.
    velmoSetKeyboardOnly(0, true);  // [keyboard, third, first]
    ASSERT_TRUE(velmoIsKeyboardOnly(0));
    stepPass();
    press(third, SDL_CONTROLLER_BUTTON_START);
    stepPass();
    EXPECT_EQ(padAt(1).lastActive, static_cast<int64_t>(inputFrame));
    EXPECT_TRUE(velmoIsKeyboardOnly(0));
    EXPECT_EQ(uidAt(1), guidOf(third));
}

// --- Services -------------------------------------------------------------------

TEST_F(GamepadTest, RumbleStrengthsReachThePadClamped) {
    struct Case {
        float strength;
        Uint16 speed;  // strength x 65535, truncated, clamped
    };
    // Truncation, not rounding: 0.5 * 65535 is 32767.5 and gives 32767, and 0.75 gives 49151 from
    // 49151.25. NaN must end as 0. Neighbouring rows never give the same speed, because SDL does
    // not call the driver again for a rumble equal to the current one, and the loop counts calls.
    const Case cases[] = {
        {1.5f, 65535}, {0.5f, 32767}, {-0.2f, 0}, {0.25f, 16383},
        {1.0f, 65535}, {std::numeric_limits<float>::quiet_NaN(), 0}, {0.75f, 49151},
    };
    start();
    VirtualPad& pad = attach();
    stepPass();
    ASSERT_EQ(padAt(0).rumble, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << c.strength);
        size_t before = pad.rumbles.size();
        velmoApplyRumble(0, c.strength);
        ASSERT_EQ(pad.rumbles.size(), before + 1);
        EXPECT_EQ(pad.rumbles.back().first, c.speed);
        // The low and the high frequency motor get the same speed.
        EXPECT_EQ(pad.rumbles.back().second, c.speed);
    }

    // A pad whose zero-strength request failed when it was opened takes none.
    // (SDL accepts that request from every virtual pad, so the byte is set here.)
    padAt(0).rumble = 0;
    size_t beforeUnsupported = pad.rumbles.size();
    velmoApplyRumble(0, 0.9f);
    EXPECT_EQ(pad.rumbles.size(), beforeUnsupported);

    // Slots without a pad take no rumble.
    velmoSetKeyboardOnly(1, true);
    size_t before = pad.rumbles.size();
    // In turn: a keyboard-only slot, an index just past the end, a negative one and one far
    // outside the list.
    for (int32_t player : {1, 2, -1, 1000}) velmoApplyRumble(player, 0.3f);
    EXPECT_EQ(pad.rumbles.size(), before);
}

TEST_F(GamepadTest, SwapsExchangeSlotsAndImpossibleOnesOnlyLog) {
    start();
    VirtualPad& a = attach(1);
    VirtualPad& b = attach(2);
    stepPass();
    press(a, SDL_CONTROLLER_BUTTON_A);
    press(b, SDL_CONTROLLER_BUTTON_A);
    pushKey('x', true);
    // A comes from pad a in slot 0 and B from the X key. The A button of pad b adds nothing from
    // slot 1.
    ASSERT_EQ(stepPass(), held(hw::keyA | hw::keyB));

    struct Bad {
        int32_t a, b;
        bool logs;
    };
    // Equal indices return without a log line even when no such slot exists, as {5, 5} shows, so
    // that test comes before the range check. With different indices, one bad index on either side
    // is enough for the warning.
    const Bad bad[] = {{0, 2, true}, {2, 0, true}, {-1, 1, true}, {1, -1, true}, {5, 5, false}, {0, 0, false}};
    for (const auto& c : bad) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        logLines.clear();
        velmoSwapGamepads(c.a, c.b);
        EXPECT_EQ(logged("Can't swap gamepads " + std::to_string(c.a) + ", " + std::to_string(c.b)), c.logs);
        EXPECT_EQ(logLines.size(), c.logs ? 1u : 0u);
        EXPECT_EQ(uidAt(0), guidOf(a));
        EXPECT_EQ(uidAt(1), guidOf(b));
        EXPECT_EQ(padAt(0).buttons, bit(hw::btnA) | bit(hw::btnUiA));
        // handheldKeys() has a 1 bit for each held key, the opposite of the word stepPass()
        // returns, so it is compared without held().
        EXPECT_EQ(handheldKeys(), hw::keyA | hw::keyB);
    }

    velmoSwapGamepads(1, 0);
    EXPECT_EQ(uidAt(0), guidOf(b));
    EXPECT_EQ(uidAt(1), guidOf(a));
    EXPECT_EQ(padAt(0).buttons, 0u);
    EXPECT_EQ(padAt(1).buttons, 0u);
    // The last poll saw a fresh press, so its previous word was 0. Had the swap copied the held
    // buttons into it, this would not be 0.
    EXPECT_EQ(padAt(1).prevButtons, 0u) << "the previous word is left alone";
    EXPECT_EQ(handheldKeys(), 0) << "slot 0 took part: keyboard keys dropped too";
    // This A is that of pad b, now in slot 0. B stays away because no new event came from the X
    // key.
    EXPECT_EQ(stepPass(), held(hw::keyA)) << "the held pad button is pressed again";
}

TEST_F(GamepadTest, KeyboardOnlySlots) {
    start();
    velmoSetKeyboardOnly(0, true);
    EXPECT_EQ(velmoNumGamepads(), 1);
    EXPECT_TRUE(velmoIsKeyboardOnly(0));
    // A keyboard-only slot counts as a controller but has no record, so code that walks the slots
    // must expect null here.
    EXPECT_EQ(velmoGetGamepad(0), nullptr);

    // A second request finds slot 0 claimed: warning, and an extra entry at the end.
    velmoSetKeyboardOnly(0, true);
    EXPECT_TRUE(logged("Warning: can't replace controller 0 with a keyboard controller because it's pinned."));
    EXPECT_EQ(velmoNumGamepads(), 2);
    EXPECT_TRUE(velmoIsKeyboardOnly(1));
    logLines.clear();
    velmoSetKeyboardOnly(1, false);
    EXPECT_TRUE(logLines.empty());
    EXPECT_FALSE(velmoIsKeyboardOnly(1));
    // Clearing the flag leaves an empty slot in the list; the call itself does not shorten it.
    EXPECT_EQ(velmoNumGamepads(), 2);
    stepPass();
    EXPECT_EQ(velmoNumGamepads(), 1) << "the freed slot at the end goes at the next poll";

    // After the trim the list holds only slot 0, so all three indices are outside it. They are
    // answered with the same warning as a slot that is not keyboard-only.
    for (int32_t player : {1, 7, -1}) {
        velmoSetKeyboardOnly(player, false);
        EXPECT_TRUE(logged("Warning: " + std::to_string(player) + " is already not keyboard-only."));
    }
    EXPECT_EQ(velmoNumGamepads(), 1);

    logLines.clear();
    // A negative index is ignored without a log line when the flag is set, unlike the clearing
    // calls above.
    velmoSetKeyboardOnly(-1, true);
    EXPECT_EQ(velmoNumGamepads(), 1);
    EXPECT_TRUE(logLines.empty());
    EXPECT_FALSE(velmoIsKeyboardOnly(-1));

    velmoSetKeyboardOnly(0, false);
    stepPass();
    ASSERT_EQ(velmoNumGamepads(), 0);
    // Asking for slot 1 in an empty list also creates slot 0, as an empty slot that is neither a
    // pad nor a keyboard.
    velmoSetKeyboardOnly(1, true);
    EXPECT_EQ(velmoNumGamepads(), 2);
    EXPECT_FALSE(velmoIsKeyboardOnly(0));
    EXPECT_EQ(velmoGetGamepad(0), nullptr);
    EXPECT_TRUE(velmoIsKeyboardOnly(1));
}

TEST_F(GamepadTest, KeyboardOnlyPushesAnUnclaimedPadBack) {
    start();
    VirtualPad& pad = attach();
    stepPass();
    press(pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(stepPass(), held(hw::keyA));

    velmoSetKeyboardOnly(0, true);
    EXPECT_TRUE(velmoIsKeyboardOnly(0));
    // The pad is not dropped: it moves to a new slot at the end, with its buttons cleared as in a
    // swap.
    EXPECT_EQ(uidAt(1), guidOf(pad));
    EXPECT_EQ(padAt(1).buttons, 0u) << "reads as released for a frame";
    EXPECT_EQ(handheldKeys(), 0);
    stepPass();
    EXPECT_EQ(padAt(1).buttons, bit(hw::btnA) | bit(hw::btnUiA));
    EXPECT_EQ(handheldKeys(), 0) << "slot 1 does not drive the handheld keys";
}

TEST_F(GamepadTest, SoftResetUnpinsEveryPadAndDropsPlaceholders) {
    start();
    VirtualPad& a = attach(1);
    VirtualPad& b = attach(2);
    VirtualPad& c = attach(3);
    stepPass();
    // The keyboard entry takes slot 1 and b goes to the end, behind c. The swap on the next line
    // puts b and c back in order, so that the change of order checked below can only come from the
    // reset.
    velmoSetKeyboardOnly(1, true);  // [a, keyboard, c, b]
    velmoSwapGamepads(2, 3);        // [a, keyboard, b, c]
    ASSERT_EQ(uidAt(2), guidOf(b));
    ASSERT_EQ(uidAt(3), guidOf(c));
    for (int slot : {0, 2, 3}) padAt(slot).pinned = 1;

    velmo::input::unpinAllControllers();
    // The placeholder goes at once, without waiting for a poll.
    ASSERT_EQ(velmoNumGamepads(), 3);
    EXPECT_EQ(uidAt(0), guidOf(a));
    // The last pad, c, fills the slot the placeholder had, so the pads behind it do not keep their
    // order: [a, keyboard, b, c] becomes [a, c, b].
    EXPECT_EQ(uidAt(1), guidOf(c));
    EXPECT_EQ(uidAt(2), guidOf(b));
    for (int slot : {0, 1, 2}) {
        EXPECT_EQ(padAt(slot).pinned, 0);
        EXPECT_FALSE(velmoIsKeyboardOnly(slot));
    }
}

TEST_F(GamepadTest, TheListIsCappedAtSixtyFourSlots) {
    start();
    // Each index equals the current length, so each call adds exactly one entry and leaves no
    // empty slots.
    for (int32_t p = 0; p < 64; ++p) velmoSetKeyboardOnly(p, true);
    ASSERT_EQ(velmoNumGamepads(), 64);
    logLines.clear();
    velmoSetKeyboardOnly(64, true);
    // Slot 5 exists but is claimed, so the request would need an extra entry at the end, which a
    // full list cannot give.
    velmoSetKeyboardOnly(5, true);
    velmoSetKeyboardOnly(100000, true);
    EXPECT_TRUE(logged("Warning: can't add a keyboard controller for 64: the controller list is full."));
    EXPECT_TRUE(logged("Warning: can't add a keyboard controller for 5: the controller list is full."));
    EXPECT_EQ(velmoNumGamepads(), 64);

    attach();
    stepPass();
    EXPECT_TRUE(logged("Failed to open controller 0 (the controller list is full)"));
    EXPECT_EQ(velmoNumGamepads(), 64);

    // A freed slot takes the next pad.
    velmoSetKeyboardOnly(5, false);
    // Called directly because SDL's added event for this pad was used up by the refused attempt
    // above; no second one comes.
    velmo::input::addGamepad(0);
    EXPECT_NE(velmoGetGamepad(5), nullptr);
    stepPass();
    // The pad sits in the middle and the last slot is still keyboard-only, so the poll has nothing
    // to trim.
    EXPECT_EQ(velmoNumGamepads(), 64);
}

// --- The record as the game module sees it -------------------------------------

TEST_F(GamepadTest, GameSideProbeReadsTheRecordAtItsDocumentedOffsets) {
    // The probe is a separately loaded module that shares no record type with the runner, so a
    // field that moves in the runner's struct shows up here as a wrong value.
    void* probe = dlopen(GAMEPAD_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(probe, nullptr) << dlerror();
    auto read = reinterpret_cast<ProbeReadFn>(dlsym(probe, "probeRead"));
    auto claim = reinterpret_cast<ProbeClaimFn>(dlsym(probe, "probeClaim"));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(claim, nullptr);

    // All other entries are null. The probe finds getGamepad by its slot number, so moving that
    // member in the table breaks the lookup.
    hw::HostServiceTable services{};
    services.getGamepad = velmoGetGamepad;
    services.numGamepads = velmoNumGamepads;

    start();
    VirtualPad& pad = attach(kSwitchProProduct, kNintendoVendor);
    // This poll records the pad at rest, which is what prevAxes and prevButtons must show after
    // the next one.
    stepPass();
    press(pad, SDL_CONTROLLER_BUTTON_B);
    setAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 11141);
    setAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    setAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    stepPass();

    GamepadProbeReport r{};
    read(&services, 0, &r);
    ASSERT_EQ(r.found, 1);
    EXPECT_EQ(r.uidLength, 32);
    EXPECT_EQ(std::string(r.uid), guidOf(pad));
    EXPECT_EQ(r.controllerType, 7);
    EXPECT_EQ(r.nintendoLayout, 1);
    // The order is none, left X, left Y, right X, right Y, left trigger, right trigger. Only the
    // three axes set above differ from rest.
    const float axes[7] = {0.0f, 0.34001684f, kCentre, kCentre, -1.0f, kCentre, 1.0f};
    for (int k = 0; k < 7; ++k) {
        EXPECT_FLOAT_EQ(r.axes[k], axes[k]) << "axis " << k;
        EXPECT_FLOAT_EQ(r.prevAxes[k], k == 0 ? 0.0f : kCentre) << "axis " << k;
    }
    // B brings the menu bit of A because this pad has the Nintendo layout. The other three bits
    // come from the stick directions and the trigger.
    EXPECT_EQ(r.buttons, bit(hw::btnB) | bit(hw::btnUiA) | bit(hw::btnLeftStickRight) | bit(hw::btnRightStickUp) |
                             bit(hw::btnRightTrigger));
    EXPECT_EQ(r.prevButtons, 0u);
    EXPECT_EQ(r.rumble, 1);
    EXPECT_EQ(r.pinned, 0);
    // Two polls with a game step have run since start(), and the input arrived in the second.
    EXPECT_EQ(r.lastActive, 2);
    EXPECT_EQ(inputFrame, 2u);

    // A claim written at the raw offset is what the runner sees.
    claim(&services, 0, 1);
    // Read back through the runner's own type, so the raw offset and the struct member must be the
    // same byte.
    EXPECT_EQ(padAt(0).pinned, 1);

    // The same report is used again on purpose: found must go from 1 back to 0 for a slot without
    // a pad.
    read(&services, 1, &r);
    EXPECT_EQ(r.found, 0);
    dlclose(probe);
}

}  // namespace
}  // namespace input_test
