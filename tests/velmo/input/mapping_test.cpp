// The fixed tables that map keyboard keys, pad buttons and sticks onto the
// handheld's keys, and the conversions between the pad enumerations and SDL's.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "velmo/input/codes.h"
#include "velmo/input/input.h"
#include "velmo/input/keys.h"

namespace {

using namespace velmo::input;

// Drives the input module with hand-made SDL events and pad states and compares the key masks and
// converted codes with tables of expected values. The keyboard tests work on state the module
// keeps between calls: a press or release changes the current key set, and updateKeys rolls it
// into the previous set once a frame, so where a test puts that call decides what it sees. The pad
// tests need no such state, as applyPadToKeys gets the previous and present pad in one struct and
// the key mask as an argument, and returns the new mask. The conversion tests check single calls,
// out-of-range values included.
SDL_KeyboardEvent keyEvent(int32_t sdlKey, bool down) {
    SDL_KeyboardEvent event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.keysym.sym = sdlKey;
    return event;
}

void press(int32_t sdlKey) { pressKey(keyEvent(sdlKey, true)); }
void release(int32_t sdlKey) { releaseKey(keyEvent(sdlKey, false)); }
// KEYINPUT is active low, so a held key reads 0: no key gives 0xFFFF, A alone 0xFFFE. The cast
// drops the upper bits that the complement sets in the promoted int.
uint16_t keyinput() { return static_cast<uint16_t>(~handheldKeys()); }

class KeyboardTest : public ::testing::Test {
protected:
    // The key sets outlive a test. Without this, the Alt and Return that
    // AltReturnStillPressesStart leaves down would still be held in the next test.
    void TearDown() override { shutdownInput(); }
};

struct KeyCase {
    int32_t sdlKey;
    int bit;  // KEYINPUT bit, -1 when the key drives none
};

TEST_F(KeyboardTest, EachMappedKeyClearsItsKeyinputBitWhileHeld) {
    const KeyCase cases[] = {
        {0x7A, 0},        {0x78, 1},        {0x08, 2},        {0x0D, 3}, {0x4000004F, 4}, {0x40000050, 5},
        {0x40000052, 6},  {0x40000051, 7},  {0x73, 8},        {0x61, 9}, {0x71, -1} /* q */,
        {0x400000E2, -1} /* left alt */,    {0x20, -1} /* space */,
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.sdlKey);
        press(c.sdlKey);
        // Bit 3, for example, gives ~0x0008 = 0xFFF7. The sign is tested first because a shift by
        // -1 is undefined.
        uint16_t expected = c.bit < 0 ? 0xFFFF : static_cast<uint16_t>(~(1u << c.bit));
        EXPECT_EQ(keyinput(), expected);
        EXPECT_TRUE(keyHeld(c.sdlKey));
        // Without this roll the press and release would fall in one frame, and the key would still
        // read as held after the release.
        updateKeys();  // held over a frame
        release(c.sdlKey);
        EXPECT_EQ(keyinput(), 0xFFFF);
        EXPECT_FALSE(keyHeld(c.sdlKey));
    }
}

TEST_F(KeyboardTest, KeysCombineAndOnlyTheReleasedOneClears) {
    press(0x7A);          // A
    press(0x40000052);    // Up
    press(0x61);          // L
    // Bits 0, 6 and 9 are down, 0x0241, so the register reads 0xFDBE; once Up is released it reads
    // 0xFDFE.
    EXPECT_EQ(keyinput(), static_cast<uint16_t>(~(hw::keyA | hw::keyUp | hw::keyL)));
    updateKeys();
    release(0x40000052);
    EXPECT_EQ(keyinput(), static_cast<uint16_t>(~(hw::keyA | hw::keyL)));
    EXPECT_EQ(keyinput() & 0xFC00, 0xFC00) << "bits 10..15 always read 1";
}

TEST_F(KeyboardTest, PreviousSetRollsOnlyWhenUpdated) {
    press(0x7A);
    EXPECT_TRUE(velmoKeyIsDown(0x7A));
    EXPECT_FALSE(velmoKeyWasDown(0x7A));
    // Just pressed means in the current set and not yet in the previous one, so it stays true
    // until the next roll, however often it is asked.
    EXPECT_TRUE(keyJustPressed(0x7A));

    press(0x7A);  // a key repeat changes nothing
    updateKeys();
    EXPECT_TRUE(velmoKeyWasDown(0x7A));
    EXPECT_FALSE(keyJustPressed(0x7A));

    release(0x7A);  // one release undoes any number of repeats
    EXPECT_FALSE(velmoKeyIsDown(0x7A));
    EXPECT_TRUE(velmoKeyWasDown(0x7A)) << "the previous set waits for the next roll";
    updateKeys();
    EXPECT_FALSE(velmoKeyWasDown(0x7A));
}

TEST_F(KeyboardTest, ATapBetweenTwoFramesReadsAsPressedForOneFrame) {
    updateKeys();
    press(0x7A);  // A, pressed and released before the game's next frame
    // The key is not in the previous set yet, so its release is held back until the next
    // updateKeys; otherwise the game would never see the tap.
    release(0x7A);
    press(0x71);  // q: no handheld key
    release(0x71);
    EXPECT_EQ(keyinput(), static_cast<uint16_t>(~hw::keyA)) << "the frame after the tap";
    EXPECT_TRUE(velmoKeyIsDown(0x7A));
    EXPECT_TRUE(velmoKeyIsDown(0x71));
    EXPECT_TRUE(keyJustPressed(0x7A));

    // This roll puts the tapped keys in the previous set and lets the held-back releases take
    // effect, which is why A is no longer down but was down.
    updateKeys();  // the frame after that sees the release
    EXPECT_EQ(keyinput(), 0xFFFF);
    EXPECT_FALSE(velmoKeyIsDown(0x7A));
    EXPECT_TRUE(velmoKeyWasDown(0x7A));
    EXPECT_FALSE(velmoKeyIsDown(0x71));

    updateKeys();
    EXPECT_FALSE(velmoKeyWasDown(0x7A));

    // A tap of F11 toggles fullscreen like a press.
    press(0x40000044);
    release(0x40000044);
    EXPECT_TRUE(fullscreenHotKey());

    // A key that stays held is not affected: released after a frame, it reads
    // as released at once.
    press(0x78);
    updateKeys();
    release(0x78);
    EXPECT_EQ(keyinput() & hw::keyB, hw::keyB);
}

// Keys in heldBefore are in both the previous and the current set when the hot key is asked for;
// those in pressedAfter are in the current set only, so they alone count as fresh presses.
struct HotKeyCase {
    const char* name;
    std::initializer_list<int32_t> heldBefore;  // held across the last roll
    std::initializer_list<int32_t> pressedAfter;
    bool toggles;
};

TEST_F(KeyboardTest, FullscreenHotKeys) {
    constexpr int32_t Return = 0x0D, Return2 = 0x4000009E, F11 = 0x40000044;
    constexpr int32_t LAlt = 0x400000E2, RAlt = 0x400000E6;
    // F11 and Return2 toggle on their own fresh press. Return needs a fresh press too, with either
    // Alt down, whether Alt came earlier or in the same frame; a fresh Alt over a held Return does
    // nothing.
    const HotKeyCase cases[] = {
        {"left alt + return", {LAlt}, {Return}, true},
        {"right alt + return", {RAlt}, {Return}, true},
        {"alt pressed with return", {}, {LAlt, Return}, true},
        {"return alone", {}, {Return}, false},
        {"return held before alt", {Return}, {LAlt}, false},
        {"return2", {}, {Return2}, true},
        {"f11", {}, {F11}, true},
        {"f11 held", {F11}, {}, false},
        {"alt alone", {}, {LAlt}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t k : c.heldBefore) press(k);
        updateKeys();
        for (int32_t k : c.pressedAfter) press(k);
        EXPECT_EQ(fullscreenHotKey(), c.toggles);
        // Clears the keys between rows. Otherwise Return from the first row would still be held in
        // the second, its press would not be fresh, and the row would fail.
        shutdownInput();
    }
}

// The hot key does not swallow Return: the handheld still sees Start, and Alt adds no key of its
// own.
TEST_F(KeyboardTest, AltReturnStillPressesStart) {
    press(0x400000E2);
    updateKeys();
    press(0x0D);
    EXPECT_TRUE(fullscreenHotKey());
    EXPECT_EQ(keyinput(), static_cast<uint16_t>(~hw::keyStart));
}

// --- Pad 0 onto the handheld keys --------------------------------------------

hw::Gamepad padWith(uint32_t prevButtons, uint32_t buttons) {
    // The axes stay at zero in both states, so the stick crosses nothing and only the buttons can
    // change the mask.
    hw::Gamepad pad{};
    pad.prevButtons = prevButtons;
    pad.buttons = buttons;
    return pad;
}

// A button's number is its bit position in the pad's button words, so it must lie in 0..31.
constexpr uint32_t bit(int button) { return uint32_t{1} << button; }

TEST(PadToKeys, MappedButtonsAreEdges) {
    struct Case {
        int button;
        uint16_t key;  // 0: drives nothing
    };
    const Case cases[] = {
        {hw::btnA, hw::keyA},         {hw::btnB, hw::keyB},          {hw::btnUp, hw::keyUp},
        {hw::btnDown, hw::keyDown},   {hw::btnLeft, hw::keyLeft},    {hw::btnRight, hw::keyRight},
        {hw::btnBack, hw::keySelect}, {hw::btnStart, hw::keyStart},  {hw::btnLeftShoulder, hw::keyL},
        {hw::btnRightShoulder, hw::keyR}, {hw::btnX, 0},             {hw::btnY, 0},
        {hw::btnGuide, 0},            {hw::btnLeftTrigger, 0},       {hw::btnUiA, 0},
        {hw::btnLeftStickLeft, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button);
        EXPECT_EQ(applyPadToKeys(padWith(0, bit(c.button)), 0), c.key) << "press";
        EXPECT_EQ(applyPadToKeys(padWith(bit(c.button), bit(c.button)), 0), 0) << "held: no edge";
        // All ten keys start held, and only the button's own may go: releasing A leaves 0x3FE,
        // while an unmapped button leaves 0x3FF.
        EXPECT_EQ(applyPadToKeys(padWith(bit(c.button), 0), 0x3FF), 0x3FF & ~c.key) << "release";
    }
}

TEST(PadToKeys, ReleaseClearsAKeyTheKeyboardAlsoHolds) {
    // The keyboard holds A; the pad's A goes up: the latest edge wins.
    EXPECT_EQ(applyPadToKeys(padWith(bit(hw::btnA), 0), hw::keyA | hw::keyB), hw::keyB);
}

// The mask before is passed in and the mask after is expected back. Negative y is up, positive y
// is down.
struct StickCase {
    const char* name;
    float prevX, prevY, x, y;
    uint16_t before, after;
};

TEST(PadToKeys, LeftStickSetsOnLeavingAndClearsOnReturning) {
    const uint16_t L = hw::keyLeft, R = hw::keyRight, U = hw::keyUp, D = hw::keyDown;
    // An axis acts only when it crosses the 0.34 limit: going out sets the key of that side,
    // coming in clears both keys of that axis. A jump from -1 to 1 is outside at both ends, so
    // Left stays as it was. Each axis is judged alone: with x back at 0.1 and y unmoved, L | R | U
    // becomes U.
    const StickCase cases[] = {
        {"right out", 0.0f, 0.0f, 0.5f, 0.0f, 0, R},
        {"left out", 0.0f, 0.0f, -1.0f, 0.0f, 0, L},
        {"up out", 0.0f, 0.0f, 0.0f, -0.35f, 0, U},
        {"down out", 0.0f, 0.0f, 0.0f, 0.9f, 0, D},
        {"just inside the dead zone", 0.0f, 0.0f, 0.3399f, -0.3399f, 0, 0},
        {"0.34 in float lies just past 0.34 in double", 0.0f, 0.0f, 0.34f, -0.34f, 0, R | U},
        {"held out: no change", 0.8f, 0.0f, 0.9f, 0.0f, 0, 0},
        {"full left to full right", -1.0f, 0.0f, 1.0f, 0.0f, L, L},
        {"back to centre clears both sides", 0.9f, 0.0f, 0.1f, 0.0f, L | R | U, U},
        {"diagonal, only x crossed", 0.0f, 0.2f, 0.6f, 0.3f, 0, R},
        {"diagonal, y crosses later", 0.6f, 0.3f, 0.7f, 0.5f, R, R | D},
        {"both return", -0.6f, -0.6f, 0.0f, 0.0f, L | U | hw::keyA, hw::keyA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hw::Gamepad pad{};
        pad.prevAxes[hw::axisLeftX] = c.prevX;
        pad.prevAxes[hw::axisLeftY] = c.prevY;
        pad.axes[hw::axisLeftX] = c.x;
        pad.axes[hw::axisLeftY] = c.y;
        EXPECT_EQ(applyPadToKeys(pad, c.before), c.after);
    }
}

TEST(PadToKeys, RightStickDrivesNothing) {
    hw::Gamepad pad{};
    pad.axes[hw::axisRightX] = 1.0f;
    pad.axes[hw::axisRightY] = -1.0f;
    EXPECT_EQ(applyPadToKeys(pad, 0), 0);
}

// --- Conversions ----------------------------------------------------------------

TEST(PadCodes, ControllerTypesAndLayouts) {
    struct Case {
        int sdlType;
        uint8_t type;
        bool nintendo;
    };
    // Numbers outside the known SDL types, here -1 and 14, give 0, while SDL types 6, 8, 9 and 10
    // share type 1.
    const Case cases[] = {
        {-1, 0, false}, {0, 0, false},  {1, 2, false},  {2, 3, false},  {3, 4, false},
        {4, 5, false},  {5, 7, true},   {6, 1, false},  {7, 6, false},  {8, 1, false},
        {9, 1, false},  {10, 1, false}, {11, 8, true},  {12, 9, true},  {13, 10, true},
        {14, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SDL type " << c.sdlType);
        EXPECT_EQ(toControllerType(c.sdlType), c.type);
        // The layout check takes the converted type, not SDL's number: SDL 5 becomes 7, which has
        // the Nintendo layout, while SDL 7 becomes 6, which has not.
        EXPECT_EQ(hasNintendoLayout(toControllerType(c.sdlType)), c.nintendo);
    }
    // Names are looked up by SDL's number, unlike the layout check: 5 is the Switch Pro here,
    // though its converted type is 7. An unknown number gives an empty string, not null, which
    // EXPECT_STREQ tells apart.
    EXPECT_STREQ(controllerTypeName(5), "CONTROLLER_TYPE_NINTENDO_SWITCH_PRO");
    EXPECT_STREQ(controllerTypeName(7), "CONTROLLER_TYPE_PS5");
    EXPECT_STREQ(controllerTypeName(8), "");
    EXPECT_STREQ(controllerTypeName(-1), "");
}

TEST(PadCodes, ButtonsToSdl) {
    struct Case {
        int button;
        int positional;  // SDL button without and with the Nintendo layout
        int nintendo;
    };
    // Only the Ui buttons depend on the layout, which swaps A with B and X with Y; btnA stays 0
    // either way. Button 21 is the last with an SDL counterpart.
    const Case cases[] = {
        {hw::btnNone, -1, -1},        {hw::btnA, 0, 0},          {hw::btnMisc1, 15, 15},
        {hw::btnStart, 6, 6},         {hw::btnUiA, 0, 1},        {hw::btnUiB, 1, 0},
        {hw::btnUiX, 2, 3},           {hw::btnUiY, 3, 2},        {21, 20, 20},
        {22, -1, -1},                 {-5, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button);
        EXPECT_EQ(toSdlButton(c.button, false), c.positional);
        EXPECT_EQ(toSdlButton(c.button, true), c.nintendo);
    }
}

TEST(PadCodes, SdlToButtonsAndAxes) {
    EXPECT_EQ(toKorriButton(0), hw::btnA);
    EXPECT_EQ(toKorriButton(15), hw::btnMisc1);
    // The two directions are not full inverses: button 21 converts to SDL 20, but SDL numbers from
    // 16 on have no button here.
    EXPECT_EQ(toKorriButton(16), hw::btnNone);
    // Cut to an unsigned byte, -1 becomes 255, which is out of range, whereas 256 below becomes 0
    // and so reads as A.
    EXPECT_EQ(toKorriButton(-1), hw::btnNone);
    EXPECT_EQ(toKorriButton(256), hw::btnA) << "taken as an unsigned byte";
    EXPECT_EQ(toKorriAxis(0), hw::axisLeftX);
    EXPECT_EQ(toKorriAxis(5), hw::axisRightTrigger);
    EXPECT_EQ(toKorriAxis(6), hw::axisNone);
    EXPECT_EQ(toKorriAxis(-1), hw::axisNone);
    EXPECT_EQ(toSdlAxis(hw::axisNone), -1);
    EXPECT_EQ(toSdlAxis(hw::axisLeftX), 0);
    EXPECT_EQ(toSdlAxis(hw::axisRightTrigger), 5);
    EXPECT_EQ(toSdlAxis(7), -1);
}

TEST(PadCodes, AxisNormalisation) {
    EXPECT_EQ(normaliseAxis(-32768), -1.0f);
    EXPECT_EQ(normaliseAxis(32767), 1.0f);
    // The 65536 raw values spread evenly over -1..1, as in (v + 32768) / 65535 * 2 - 1, so both
    // ends are exact and no raw value lands on 0: a raw 0 gives 65536 / 65535 - 1, about
    // 0.0000153. Code that reads an axis should not compare it with 0 to find the centre.
    EXPECT_NEAR(normaliseAxis(0), 0.0000153f, 1e-7f) << "a centred axis is not quite 0";
    EXPECT_NEAR(normaliseAxis(16384), 0.50002f, 1e-5f);
    EXPECT_NEAR(normaliseAxis(-16384), -0.49999f, 1e-5f);
}

}  // namespace
