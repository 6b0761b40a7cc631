// Game keys: default bindings and fallbacks, key and button presses, menu
// keys, the disconnect check, two-player input and rumble switches.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "drune/systems/rumbler_players.h"
#include "korri/input.h"
#include "korri/private/sdl/appcommon.h"
#include "tests/support/game_input_host.h"
#include "wendle/gameinput.h"

namespace input_game_test {
namespace {

using namespace gameinput;
using korri::input::getKeycodeByName;
using korri::input::getNameByKeycode;
using korri::private_::sdl::appcommon::toString;

using GameKeysTest = GameInputTest;

// Key codes are plain integers. Printable keys use their character, which is why the cases below
// can hold 'z' or '#' directly.
constexpr int32_t kEscape = 27;
constexpr uint16_t kHandheldA = 1;

// Builds the bit set that keysNow, keysBefore and repeatMask are compared with, one bit per game
// key. The order of the list does not matter, and naming a key twice changes nothing.
uint32_t keys(std::initializer_list<GameKey> list) {
    uint32_t set = 0;
    for (GameKey g : list) set |= bit(g);
    return set;
}

// --- Defaults ---------------------------------------------------------------------

struct DefaultRow {
    // Expected bindings are kept as names rather than codes, so a failed row prints something
    // readable. The p0 fields belong to controls[0], the p1 fields to controls[1].
    GameKey key;
    const char* p0Key;
    const char* p0Button;
    const char* p0Fallback;
    const char* p1Key;
    const char* p1Button;
    const char* p1Fallback;
};

TEST_F(GameKeysTest, DefaultBindingsWithTheFallbacksComputedAtStart) {
    const DefaultRow rows[] = {
        {gkUp, "kUp", "btnLeftStickUp", "btnUp", "kI", "btnUp", "btnLeftStickUp"},
        {gkDown, "kDown", "btnLeftStickDown", "btnDown", "kK", "btnDown", "btnLeftStickDown"},
        {gkLeft, "kLeft", "btnLeftStickLeft", "btnLeft", "kJ", "btnLeft", "btnLeftStickLeft"},
        {gkRight, "kRight", "btnLeftStickRight", "btnRight", "kL", "btnRight", "btnLeftStickRight"},
        {gkJump, "kZ", "btnB", "btnNone", "kF", "btnB", "btnNone"},
        {gkShoot, "kX", "btnA", "btnNone", "kG", "btnA", "btnNone"},
        {gkLook, "kA", "btnLeftShoulder", "btnLeftTrigger", "kR", "btnLeftShoulder", "btnLeftTrigger"},
        {gkCharge, "kS", "btnRightShoulder", "btnRightTrigger", "kT", "btnRightShoulder", "btnRightTrigger"},
        {gkPause, "kReturn", "btnStart", "btnNone", "kHash", "btnStart", "btnNone"},
        {gkWeaponSwitch, "kBackspace", "btnBack", "btnNone", "kRightBracket", "btnBack", "btnNone"},
        {gkAbort, "kEscape", "btnBack", "btnNone", "kEscape", "btnBack", "btnNone"},
        {gkBark, "kB", "btnY", "btnNone", "kH", "btnY", "btnNone"},
        {gkConfirm, "kZ", "btnUiA", "btnNone", "kF", "btnUiA", "btnNone"},
        {gkCancel, "kX", "btnUiB", "btnNone", "kG", "btnUiB", "btnNone"},
        {gkBurgerLeftHandMoveLeft, "kZ", "btnLeftStickLeft", "btnLeft", "kUnknown", "btnNone", "btnNone"},
        {gkBurgerLeftHandMoveRight, "kX", "btnLeftStickRight", "btnRight", "kUnknown", "btnNone", "btnNone"},
        {gkBurgerRightHandMoveLeft, "kLeft", "btnRightStickLeft", "btnNone", "kUnknown", "btnNone", "btnNone"},
        {gkBurgerRightHandMoveRight, "kRight", "btnRightStickRight", "btnNone", "kUnknown", "btnNone", "btnNone"},
        {gkRadialObsidian, "k1", "btnRightStickUp", "btnNone", "kUnknown", "btnRightStickUp", "btnNone"},
        {gkRadialTeleport, "k2", "btnNone", "btnNone", "kUnknown", "btnRightStickLeft", "btnNone"},
        {gkRadialShrink, "k3", "btnRightStickDown", "btnNone", "kUnknown", "btnRightStickDown", "btnNone"},
        {gkRadialDrill, "k4", "btnNone", "btnNone", "kUnknown", "btnRightStickRight", "btnNone"},
    };
    // A game key added without a row here stops the test at once, before the loop could pass with
    // that key unchecked.
    ASSERT_EQ(std::size(rows), size_t{gkCount});
    for (const DefaultRow& r : rows) {
        SCOPED_TRACE(std::string(gameinput::toString(r.key)));
        // The game key itself is the index into bindings, so the rows above may stand in any order
        // as long as each key appears once.
        const GameKeyBinding& b0 = controls[0].bindings[r.key];
        const GameKeyBinding& b1 = controls[1].bindings[r.key];
        EXPECT_EQ(getNameByKeycode(b0.keycode), r.p0Key);
        EXPECT_EQ(toString(b0.button), r.p0Button);
        EXPECT_EQ(toString(b0.fallback), r.p0Fallback);
        EXPECT_EQ(getNameByKeycode(b1.keycode), r.p1Key);
        EXPECT_EQ(toString(b1.button), r.p1Button);
        EXPECT_EQ(toString(b1.fallback), r.p1Fallback);
        // The untouched image keeps every fallback empty.
        EXPECT_EQ(defaultControls[0].bindings[r.key].fallback, hw::btnNone);
    }
    // The start calculation ran on player 1 last.
    using namespace hw;
    // The set holds player 1's primary buttons from the rows before the radials. btnNone is in it
    // because the four burger rows have no button for player 1. Fallbacks such as btnLeftStickUp
    // and radial buttons such as btnRightStickUp are not collected.
    EXPECT_EQ(explicitMappedButtons, bit(btnUp) | bit(btnDown) | bit(btnLeft) | bit(btnRight) | bit(btnB) |
                                         bit(btnA) | bit(btnLeftShoulder) | bit(btnRightShoulder) | bit(btnStart) |
                                         bit(btnBack) | bit(btnY) | bit(btnUiA) | bit(btnUiB) | bit(btnNone));
    EXPECT_EQ(gameinput::toString(gkRadialDrill), "gkRadialDrill");
    EXPECT_EQ(gameinput::toString(gkCount), "");
    EXPECT_EQ(getKeycode(gkPause, 1), getKeycodeByName("kHash"));
    EXPECT_EQ(getButton(gkShoot, 0), hw::btnA);
}

// --- Presses ----------------------------------------------------------------------

struct PressCase {
    const char* name;
    // Every key code held down, for both players together: there is one keyboard, and the bindings
    // decide whose game keys it sets.
    std::set<int32_t> keyboard;
    // pad0 and pad1 are sets of hardware buttons, while player0 and player1 below are sets of game
    // keys. Both are uint32_t, so the compiler will not notice if they are mixed up.
    uint32_t pad0;
    uint32_t pad1;
    uint32_t player0;
    uint32_t player1;
};

TEST_F(GameKeysTest, KeyAndButtonPressesSetTheBoundGameKeys) {
    using namespace hw;
    // One input may set several game keys, because each binding is checked on its own. Z gives
    // player 0 jump, confirm and the left burger hand's move left, so Z and X together set six
    // bits. Escape is bound for both players and sets gkAbort in both.
    const PressCase cases[] = {
        {"Z and X on the keyboard", {'z', 'x'}, 0, 0,
         keys({gkJump, gkShoot, gkConfirm, gkCancel, gkBurgerLeftHandMoveLeft, gkBurgerLeftHandMoveRight}), 0},
        {"Escape is bound for both players", {kEscape}, 0, 0, keys({gkAbort}), keys({gkAbort})},
        {"player 1's keys", {'i', 'f', '#'}, 0, 0, 0, keys({gkUp, gkJump, gkConfirm, gkPause})},
        {"pad 0: B", {}, bit(btnB), 0, keys({gkJump}), 0},
        {"pad 0: the d-pad is the fallback of movement", {}, bit(btnUp) | bit(btnRight), 0,
         keys({gkUp, gkRight, gkBurgerLeftHandMoveRight}), 0},
        {"pad 0: left stick left moves and is a burger key", {}, bit(btnLeftStickLeft), 0,
         keys({gkLeft, gkBurgerLeftHandMoveLeft}), 0},
        {"pad 0: back, the trigger and a radial", {}, bit(btnBack) | bit(btnLeftTrigger) | bit(btnRightStickUp), 0,
         keys({gkWeaponSwitch, gkAbort, gkLook, gkRadialObsidian}), 0},
        {"pad 0: the UI buttons", {}, bit(btnUiA) | bit(btnUiB), 0, keys({gkConfirm, gkCancel}), 0},
        {"pad 1: stick is the fallback, right stick a radial", {}, 0, bit(btnLeftStickUp) | bit(btnRightStickLeft), 0,
         keys({gkUp, gkRadialTeleport})},
        {"a button without a binding", {}, bit(btnGuide) | bit(btnMisc1), bit(btnGuide), 0, 0},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp once per test, so it is called again here to keep pads, held keys
        // and bindings of one case out of the next.
        SetUp();
        plug(0, "p0");
        plug(1, "p1");
        frame();  // the pads' first frame changes the slot list, which clears the keys
        holdKeyboard(c.keyboard);
        holdButtons(0, c.pad0);
        holdButtons(1, c.pad1);
        frame();
        EXPECT_EQ(controls[0].keysNow, c.player0);
        EXPECT_EQ(controls[1].keysNow, c.player1);
        frame();  // held: nothing changes
        EXPECT_EQ(controls[0].keysNow, c.player0);
        // After a second frame with the same input, keysBefore has caught up with keysNow, so the
        // key no longer looks newly pressed.
        EXPECT_EQ(controls[0].keysBefore, c.player0);
        EXPECT_EQ(controls[1].keysNow, c.player1);
    }
}

// Game keys are driven by changes of the input, not by its level: a press sets the bit, a release
// clears it, and a steady input leaves it alone. With two inputs bound to one key, letting go of
// either clears the bit even while the other is held.
TEST_F(GameKeysTest, GameKeysMoveOnlyOnEdgesAndAReleaseWins) {
    plug(0, "p0");
    plug(1, "p1");
    frame();
    // Player 1 holds the d-pad and the stick up, then lets go of the d-pad.
    holdButtons(1, bit(hw::btnUp) | bit(hw::btnLeftStickUp));
    frame();
    EXPECT_TRUE(controls[1].keysNow & bit(gkUp));
    holdButtons(1, bit(hw::btnLeftStickUp));
    frame();
    EXPECT_FALSE(controls[1].keysNow & bit(gkUp)) << "the stick is still held, but the release clears it";
    // A further frame without any change must not bring the key back, although the fallback stick
    // is still held up.
    frame();
    EXPECT_FALSE(controls[1].keysNow & bit(gkUp));
    // The stick has to return to the centre for one frame first. Without that there would be no
    // new press for the next frame to see.
    holdButtons(1, 0);
    frame();
    holdButtons(1, bit(hw::btnLeftStickUp));
    frame();
    EXPECT_TRUE(controls[1].keysNow & bit(gkUp)) << "moving the stick back in sets it again";

    // Z pressed on the keyboard in the frame B is released on pad 0.
    holdButtons(0, bit(hw::btnB));
    frame();
    ASSERT_TRUE(controls[0].keysNow & bit(gkJump));
    holdButtons(0, 0);
    // Z and B are both bound to gkJump for player 0, so this frame has a press and a release for
    // the same key. The release takes priority and the bit ends up clear.
    holdKeyboard({'z'});
    frame();
    EXPECT_FALSE(controls[0].keysNow & bit(gkJump));
}

// Code 0 is not treated as "no key". Rows without a key are stored as kUnknown, which is code 0
// too, so if the runner reports 0 as held, every such row is pressed for both players.
TEST_F(GameKeysTest, AKeyBoundToCodeZeroFollowsTheRunnersSetForZero) {
    controls[0].bindings[gkBark].keycode = 0;
    holdKeyboard({0});
    frame();
    EXPECT_TRUE(controls[0].keysNow & bit(gkBark));
    EXPECT_TRUE(controls[1].keysNow & bit(gkRadialDrill)) << "player 1's keyless rows too";
}

// --- Fallbacks ----------------------------------------------------------------------

TEST_F(GameKeysTest, AmbiguousStickLayoutWarnsAndCountsAsLeftStick) {
    // Player 1 starts with movement on the d-pad. Moving up to the left stick and down to the
    // right stick gives a tie of 1 to 1, which logs the warning and is settled in favour of the
    // left stick. Left and right are still on the d-pad and so get left stick fallbacks.
    PlayerControls& pc = controls[1];
    pc.bindings[gkUp].button = hw::btnLeftStickUp;
    pc.bindings[gkDown].button = hw::btnRightStickDown;
    // The fallbacks were worked out at start from the default bindings. After editing a button,
    // the calculation has to run again before the fallback fields match it.
    calculateFallbacks(pc);
    EXPECT_TRUE(logged("Warning: ambiguous stick layout (1 left, 1 right)"));
    EXPECT_EQ(pc.bindings[gkLeft].fallback, hw::btnLeftStickLeft);
    EXPECT_EQ(pc.bindings[gkRight].fallback, hw::btnLeftStickRight);
}

TEST_F(GameKeysTest, MovementOnTheRightStickMovesTheDpadFallbacksThere) {
    // Two movement keys on the right stick against none on the left make it the movement stick. A
    // direction still on the d-pad, like up, falls back to that stick, and a direction on the
    // stick, like down, falls back to the d-pad.
    PlayerControls& pc = controls[1];
    pc.bindings[gkDown].button = hw::btnRightStickDown;
    pc.bindings[gkLeft].button = hw::btnRightStickLeft;
    EXPECT_TRUE(isMovementOnRightStick(pc));
    calculateFallbacks(pc);
    EXPECT_EQ(pc.bindings[gkUp].fallback, hw::btnRightStickUp);
    EXPECT_EQ(pc.bindings[gkDown].fallback, hw::btnDown);
    EXPECT_EQ(pc.bindings[gkRight].fallback, hw::btnRightStickRight);
    // The right stick's down and left are taken: the radials fall back to the left stick.
    EXPECT_EQ(pc.bindings[gkRadialShrink].button, hw::btnLeftStickDown);
    EXPECT_EQ(pc.bindings[gkRadialTeleport].button, hw::btnLeftStickLeft);
    EXPECT_EQ(pc.bindings[gkRadialObsidian].button, hw::btnRightStickUp) << "fallbacks do not count as taken";
    EXPECT_FALSE(logged("Warning: ambiguous stick layout (0 left, 2 right)"));
}

TEST_F(GameKeysTest, TriggerAndShoulderSwapUnlessTheShoulderIsTaken) {
    // Look is on the left shoulder by default with the trigger as fallback. The test binds the
    // trigger instead and expects the pair to turn round, as long as no other counted row uses the
    // shoulder.
    PlayerControls& pc = controls[0];
    pc.bindings[gkLook].button = hw::btnLeftTrigger;
    calculateFallbacks(pc);
    EXPECT_EQ(pc.bindings[gkLook].fallback, hw::btnLeftShoulder);
    pc.bindings[gkBark].button = hw::btnLeftShoulder;  // row 11 counts
    calculateFallbacks(pc);
    EXPECT_EQ(pc.bindings[gkLook].fallback, hw::btnNone);
    // Freeing the shoulder again shows that each run starts afresh: the btnNone from the previous
    // calculation does not stick, and look gets its shoulder back.
    pc.bindings[gkBark].button = hw::btnY;
    pc.bindings[gkRadialDrill].button = hw::btnLeftShoulder;  // radial rows do not
    pc.bindings[gkRadialDrill].fallback = hw::btnX;
    calculateFallbacks(pc);
    EXPECT_EQ(pc.bindings[gkLook].fallback, hw::btnLeftShoulder);
    EXPECT_EQ(pc.bindings[gkRadialDrill].fallback, hw::btnX) << "radial fallbacks are left as they are";
}

// --- Menu keys -----------------------------------------------------------------------

TEST_F(GameKeysTest, PlayerZeroUsesTheHandheldKeysWhenOneQualifiesElseTheBindings) {
    using korri::input::kiA;
    // Confirm is taken off Z so that the two sources can be told apart. With Z held, a hit on kiA
    // can only come from the handheld keys, and with 'q' held only from the bindings.
    controls[0].bindings[gkConfirm].keycode = 'q';
    // Z: the runner's fixed layout reads it as handheld A.
    holdHandheld(kHandheldA);
    holdKeyboard({'z'});
    frame();
    EXPECT_TRUE(menukeyHit(kiA, 0));
    EXPECT_TRUE(menukeyIsDown(kiA, 0));
    EXPECT_FALSE(controls[0].keysNow & bit(gkConfirm)) << "Z is no longer bound to confirm";
    holdHandheld(0);
    holdKeyboard({});
    frame();
    EXPECT_TRUE(menukeyReleased(kiA, 0));

    // Only the rebound key: no handheld key qualifies, the bindings answer.
    holdKeyboard({'q'});
    frame();
    EXPECT_TRUE(menukeyHit(kiA, 0));
    EXPECT_TRUE(menukeyIsDown(kiA, 0));
    frame();
    EXPECT_FALSE(menukeyHit(kiA, 0));
    holdKeyboard({});
    frame();
    EXPECT_TRUE(menukeyReleased(kiA, 0));

    // A handheld key outside the repeater's mask does not qualify.
    korri::input::keyRepeater.mask = 0x0F0;
    // kHandheldA is 1, and 1 & 0x0F0 is 0, so the handheld key is ignored. The bindings are asked
    // instead and nothing is held there, so there is no hit.
    holdHandheld(kHandheldA);
    frame();
    EXPECT_FALSE(menukeyHit(kiA, 0));
}

TEST_F(GameKeysTest, PlayerOneReadsMenuKeysThroughTheBindingsOnly) {
    using korri::input::kiA;
    using korri::input::kiStart;
    // Handheld keys speak for player 0 alone. The same held A that would count as kiA there must
    // leave player 1 without a hit.
    holdHandheld(kHandheldA);
    frame();
    EXPECT_FALSE(menukeyHit(kiA, 1));
    // For player 1, 'f' is bound to gkConfirm, which answers for kiA, and '#' to gkPause, which
    // answers for kiStart.
    holdKeyboard({'f', '#'});
    frame();
    EXPECT_TRUE(menukeyHit(kiA, 1));
    EXPECT_TRUE(menukeyHit(kiStart, 1));
    EXPECT_TRUE(menukeyIsDown(korri::input::kiA, 1));
}

TEST_F(GameKeysTest, EachPlayerHasAMenuRepeaterOnTheFrameworksTimings) {
    using korri::input::kiRight;
    // The framework's mask is written in handheld keys. Each player's repeatMask must be its
    // translation into game keys, here the four directions, so the same held direction repeats in
    // both systems.
    korri::input::keyRepeater.mask = 0x0F0;
    korri::input::keyRepeater.delay = 15;
    korri::input::keyRepeater.interval = 5;
    std::vector<int> repeatedFrames;
    for (int f = 0; f < 30; ++f) {
        // The key goes down in frame 0 and is never released. The press itself counts as frame 0,
        // the delay gives 0 + 15 = 15, and the interval then gives 20 and 25. The next would be
        // 30, just after the loop ends.
        if (f == 0) holdKeyboard({'l'});  // player 1's right
        frame();
        EXPECT_EQ(controls[1].repeatMask, keys({gkRight, gkLeft, gkUp, gkDown}));
        if (menukeyRepeated(kiRight, 1)) repeatedFrames.push_back(f);
        EXPECT_FALSE(menukeyRepeated(kiRight, 0));
    }
    EXPECT_EQ(repeatedFrames, (std::vector<int>{0, 15, 20, 25}));
}

// --- Disconnects ----------------------------------------------------------------------

TEST_F(GameKeysTest, UnpluggingPlayerZerosPadFlagsOneFrameAndClearsTheKeys) {
    // Plugging a pad in changes the slot list and is logged, but only a pad that goes away raises
    // the disconnect flag.
    plug(0, "aaaa");
    frame();
    EXPECT_TRUE(logged("Prev: @[]\nCurr: @[\"aaaa\"]"));
    EXPECT_FALSE(anyGamepadDisconnectedThisFrame());
    holdKeyboard({'z', 'f'});
    frame();
    // Both sets must hold something before the pad is pulled, or the later check for 0 would prove
    // nothing.
    ASSERT_NE(controls[0].keysNow, 0u);
    ASSERT_NE(controls[1].keysNow, 0u);

    unplug(0);
    frame();
    EXPECT_TRUE(logged("Gamepad 'aaaa' disconnected!"));
    EXPECT_TRUE(logged("Prev: @[\"aaaa\"]\nCurr: @[]"));
    EXPECT_TRUE(anyGamepadDisconnectedThisFrame());
    // The keyboard still holds 'z' and 'f', yet both players lose their keys, player 1 included,
    // although only slot 0 changed.
    EXPECT_EQ(controls[0].keysNow, 0u);
    EXPECT_EQ(controls[1].keysNow, 0u);
    frame();
    EXPECT_FALSE(anyGamepadDisconnectedThisFrame());
}

struct SlotChange {
    const char* name;
    // Pad uids by slot. An empty string stands for a slot that exists but has no pad.
    std::vector<std::string> before;
    std::vector<std::string> after;
    bool multiplayer;
    // The expected answer of anyGamepadDisconnectedThisFrame, kept apart from lines because a loss
    // can be logged without being flagged.
    bool flag;
    std::vector<std::string> lines;  // disconnect lines expected
};

TEST_F(GameKeysTest, WhichSlotChangesCountAsADisconnect) {
    // A pad counts as gone when its uid is no longer found anywhere in the new list, whatever its
    // slot. A swap is therefore no loss, and neither is pulling one of two pads with the same uid.
    // Player 1's pad matters only during two-player input.
    const SlotChange cases[] = {
        {"same model still plugged", {"same", "same"}, {"same"}, false, false, {}},
        {"slots swapped", {"aaaa", "bbbb"}, {"bbbb", "aaaa"}, false, false, {}},
        {"player 1's pad alone", {"aaaa", "bbbb"}, {"aaaa"}, false, false, {}},
        {"player 1's pad in two-player input", {"aaaa", "bbbb"}, {"aaaa"}, true, true,
         {"Gamepad 'bbbb' disconnected!"}},
        {"an empty slot 0 that goes away is logged, not flagged", {"", "bbbb"}, {"bbbb"}, false, false,
         {"Gamepad '' disconnected!"}},
    };
    for (const SlotChange& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (size_t i = 0; i < c.before.size(); ++i)
            if (!c.before[i].empty()) plug(static_cast<int>(i), c.before[i]);
        // Empty entries are not plugged in, so the resize makes sure the list still has a slot 0
        // for them.
        if (c.before[0].empty()) slots.resize(c.before.size());
        // Set directly rather than through beginMultiplayerGameInput, which would also pin a pad.
        // Only the flag matters to the disconnect check.
        multiplayerInput = c.multiplayer;
        frame();
        // The first frame logs its own change of the list. Clearing here leaves just the lines of
        // the change under test.
        host.logs.clear();
        slots.clear();
        for (size_t i = 0; i < c.after.size(); ++i) plug(static_cast<int>(i), c.after[i]);
        // Z is pressed in the very frame the list changes, so the check below shows that even a
        // fresh press is dropped.
        holdKeyboard({'z'});
        frame();
        EXPECT_EQ(anyGamepadDisconnectedThisFrame(), c.flag);
        EXPECT_EQ(controls[0].keysNow, 0u) << "a changed list clears the keys";
        std::vector<std::string> lines;
        for (const std::string& l : host.logs)
            if (l.rfind("Gamepad '", 0) == 0) lines.push_back(l);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(GameKeysTest, UidsListEverySlot) {
    plug(0, "aaaa");
    // A slot without a pad still takes its place in the list with an empty uid, so an index into
    // getUids remains a slot number.
    slots.emplace_back();  // slot 1 without a pad
    plug(2, "cc\"c");
    EXPECT_EQ(getUids(), (std::vector<std::string>{"aaaa", "", "cc\"c"}));
    frame();
    // Quotes inside a uid are escaped in the log, so an odd uid cannot be mistaken for the end of
    // an entry.
    EXPECT_TRUE(logged("Prev: @[]\nCurr: @[\"aaaa\", \"\", \"cc\\\"c\"]"));
}

// --- Two players ----------------------------------------------------------------------

TEST_F(GameKeysTest, TwoPlayerInputPinsPadsAndReleasesThem) {
    plug(0, "aaaa");
    plug(1, "bbbb");
    // Without keyboard-only input, slot 0's pad is pinned at once. Slot 1 stays open until a pad
    // there shows activity.
    beginMultiplayerGameInput(false);
    EXPECT_EQ(padIn(0)->pinned, 1);
    EXPECT_EQ(padIn(1)->pinned, 0);
    host.mem().inputFrame = 40;
    // The claim compares lastActive with the current input frame. 39 against 40 is old activity
    // and does not count, while 40 against 40 below does.
    padIn(1)->lastActive = 39;
    frame();
    EXPECT_EQ(padIn(1)->pinned, 0) << "not active in this poll";
    padIn(1)->lastActive = 40;
    frame();
    EXPECT_EQ(padIn(1)->pinned, 1) << "the second player's pad is claimed";
    endMultiplayerGameInput();
    EXPECT_FALSE(multiplayerInput);
    EXPECT_EQ(padIn(0)->pinned, 0);
    EXPECT_EQ(padIn(1)->pinned, 0);
}

TEST_F(GameKeysTest, KeyboardOnlyTwoPlayerInputReservesSlotZero) {
    plug(0, "aaaa");
    plug(1, "bbbb");
    beginMultiplayerGameInput(true);
    EXPECT_EQ(keyboardOnlyCalls, (std::vector<std::pair<int, bool>>{{0, true}}));
    EXPECT_EQ(padIn(0)->pinned, 0);
    // The pad in slot 0 is made active in the current poll, which would be enough to claim an open
    // slot, so the check below really tests the reservation.
    padIn(0)->lastActive = static_cast<int64_t>(host.mem().inputFrame);
    frame();
    EXPECT_EQ(padIn(0)->pinned, 0) << "a keyboard-only slot is not claimed";
    endMultiplayerGameInput();
    // Ending must hand slot 0 back with a matching false call, or the slot would stay closed to
    // pads after two-player input.
    EXPECT_EQ(keyboardOnlyCalls, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}}));
}

TEST_F(GameKeysTest, RumbleSwitchesAreThePlayersBits) {
    EXPECT_TRUE(getRumbleEnabled(0));
    EXPECT_TRUE(getRumbleEnabled(1));
    setRumbleEnabled(false, 1);
    // Bit 0 is player 0 and bit 1 is player 1. Both start on, so the value goes from 3 to 1 here,
    // and the two calls further down take it to 0 and then to 2.
    EXPECT_EQ(drune::systems::rumbler::enabledRumblePlayerIds, 1);
    EXPECT_FALSE(getRumbleEnabled(1));
    EXPECT_FALSE(getRumbleEnabled(9)) << "player 9 reads bit 1";
    setRumbleEnabled(false, 0);
    setRumbleEnabled(true, 1);
    EXPECT_EQ(drune::systems::rumbler::enabledRumblePlayerIds, 2);
}

}  // namespace
}  // namespace input_game_test
