// The handheld keys: the shoulder-key hold, the menu key repeater, the
// keyboard key names and the direct pad and keyboard queries.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "korri/input.h"
#include "korri/private/sdl/appcommon.h"
#include "tests/support/game_input_host.h"

namespace input_game_test {
namespace {

using namespace korri::input;

// Bits of the ten-key mask, 1 meaning held. The KEYINPUT register uses the opposite sense, 0 for
// held.
constexpr uint16_t kA = 1 << 0, kRight = 1 << 4, kUp = 1 << 6, kR = 1 << 8, kL = 1 << 9;

using HandheldKeysTest = GameInputTest;

// --- Shoulder hold ---------------------------------------------------------------

struct ShoulderCase {
    const char* name;
    uint16_t key;
    std::vector<int> pressed;  // per frame, 1 = physically held
    std::vector<int> reads;    // per frame, 1 = read as held
    // Frames in the whole case on which hit() was true.
    int hits;
};

// A tap on frame 0 reads as held on frames 0 to 3. Pressing again on frame 2, inside that hold,
// starts the count anew: the key reads as held up to frame 5, and since it never read as up there
// is no second hit. Once it has read as up, as on frame 4 of the fifth case, the next press does
// hit again.
TEST_F(HandheldKeysTest, ReleasedShoulderKeysReadAsHeldForThreeMoreFrames) {
    const ShoulderCase cases[] = {
        {"L tapped", kL, {1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0}, 1},
        {"R tapped", kR, {1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0}, 1},
        {"L held three frames", kL, {1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 0}, 1},
        {"L pressed again inside the hold", kL, {1, 0, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 0, 0}, 1},
        {"L pressed again after it", kL, {1, 0, 0, 0, 0, 1, 0}, {1, 1, 1, 1, 0, 1, 1}, 2},
        {"A is not held over", kA, {1, 0, 0}, {1, 0, 0}, 1},
    };
    for (const ShoulderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from fresh key state, so a hold left running by the case before cannot
        // leak in.
        moduleInit();
        int hits = 0;
        for (size_t f = 0; f < c.pressed.size(); ++f) {
            holdHandheld(c.pressed[f] ? c.key : 0);
            readKeys();
            EXPECT_EQ(held(c.key), c.reads[f] == 1) << "frame " << f;
            if (hit(c.key)) ++hits;
        }
        EXPECT_EQ(hits, c.hits);
    }
}

// Each read moves the current state to the previous one, and the press and release queries compare
// the two.
TEST_F(HandheldKeysTest, ReadKeysRollsTheStatesAndIgnoresBitsAboveTheTenKeys) {
    holdHandheld(kA | kUp);
    readKeys();
    // The mask also clears the six bits above the keys. As 0 means held, they would show up as
    // extra keys in keyCurrState if readKeys did not drop them.
    host.mem().reg16(hw::reg::KEYINPUT) = static_cast<uint16_t>(~kUp & 0x3FF);  // upper bits read as held
    readKeys();
    EXPECT_EQ(keyPrevState, kA | kUp);
    EXPECT_EQ(keyCurrState, kUp);
    // A was down in the first read and up in the second. Up was down in both, so it is held but
    // not a new hit.
    EXPECT_TRUE(released(kA));
    EXPECT_FALSE(hit(kUp));
}

// --- Key repeater --------------------------------------------------------------

struct RepeatCase {
    const char* name;
    // The positional values used below are repeated, mask, timer, delay and interval.
    KeyRepeater start;
    std::map<int, uint16_t> changes;   // frame -> keys held from then on
    int frames;
    std::map<int, uint16_t> repeats;   // frame -> repeated (0 elsewhere)
};

// A change among the masked keys reports the held keys at once and loads the delay; each expiry
// after that reports masked keys only and loads the interval. In the directions case A joins on
// frame 3 without restarting anything, so Right repeats on 15, 20 and 25. Up on frame 27 is a
// masked change: A is included there, but is missing again at 27 + 15 = 42.
TEST_F(HandheldKeysTest, RepeaterSchedule) {
    const RepeatCase cases[] = {
        {"defaults: press, then 20 frames, then every 10",
         KeyRepeater{},
         {{0, kRight}},
         45,
         {{0, kRight}, {20, kRight}, {30, kRight}, {40, kRight}}},
        {"the timer runs while nothing is held; a press restarts it",
         KeyRepeater{},
         {{25, kRight}},
         50,
         {{25, kRight}, {45, kRight}}},
        {"directions only: A takes no part, a direction change repeats all held keys",
         KeyRepeater{0, 0x0F0, 15, 15, 5},
         {{0, kRight}, {3, kRight | kA}, {27, kRight | kA | kUp}},
         45,
         {{0, kRight}, {15, kRight}, {20, kRight}, {25, kRight}, {27, kRight | kA | kUp}, {42, kRight | kUp}}},
        {"delay 0: the change frame expires at once, masked keys only",
         KeyRepeater{0, 0x0F0, 20, 0, 10},
         {{0, kRight | kA}},
         21,
         {{0, kRight}, {10, kRight}, {20, kRight}}},
        {"mask 0: nothing repeats", KeyRepeater{0, 0, 20, 20, 10}, {{0, kRight}}, 30, {}},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        moduleInit();
        // Set after moduleInit, so that the case's own timing is what the frames run with.
        keyRepeater = c.start;
        uint16_t keys = 0;
        for (int f = 0; f < c.frames; ++f) {
            // The map lists only the frames where the keys change; in between the last set stays
            // held.
            if (auto it = c.changes.find(f); it != c.changes.end()) keys = it->second;
            holdHandheld(keys);
            readKeys();
            // Must follow readKeys, as the repeater works on the states that call has just rolled.
            updateRepeater();
            auto it = c.repeats.find(f);
            // A frame without an entry must report 0, so a repeat that is early, late or extra
            // fails as well.
            EXPECT_EQ(keyRepeater.repeated, it == c.repeats.end() ? 0 : it->second) << "frame " << f;
        }
    }
}

TEST_F(HandheldKeysTest, RepeaterTimerWrapsAndIsUntouchedWithoutAMask) {
    // No key is held, so nothing reloads the timer: it steps from 0 to 255, and the wrap itself
    // does not count as an expiry.
    keyRepeater = KeyRepeater{0, 0x3FF, 0, 20, 10};
    readKeys();
    updateRepeater();
    EXPECT_EQ(keyRepeater.timer, 255);  // 8-bit wrap, no expiry
    // With an empty mask even the new press of A leaves the timer at 7.
    keyRepeater = KeyRepeater{0, 0, 7, 20, 10};
    holdHandheld(kA);
    readKeys();
    updateRepeater();
    EXPECT_EQ(keyRepeater.timer, 7);
    EXPECT_EQ(keyRepeater.repeated, 0);
}

// --- Key names ----------------------------------------------------------------

TEST(KeyNames, CodesAndNamesOfEveryBlock) {
    // Characters use their ASCII code, letters the lower-case one. Other keys are 0x40000000 plus
    // the SDL scancode, so kUp is 0x40000000 + 82.
    const struct {
        Keycode code;
        const char* name;
    } rows[] = {
        {0, "kUnknown"},
        {8, "kBackspace"},
        {34, "kQuoteDbl"},
        {48, "k0"},
        {57, "k9"},
        {64, "kAt"},
        {91, "kLeftBracket"},
        {96, "kBackquote"},
        {97, "kA"},
        {122, "kZ"},
        {127, "kDelete"},
        {0x40000000 + 57, "kCapsLock"},
        {0x40000000 + 58, "kF1"},
        {0x40000000 + 69, "kF12"},
        {0x40000000 + 75, "kPageup"},
        {0x40000000 + 78, "kPagedown"},
        {0x40000000 + 82, "kUp"},
        {0x40000000 + 89, "kKp1"},
        {0x40000000 + 98, "kKp0"},
        {0x40000000 + 104, "kF13"},
        {0x40000000 + 115, "kF24"},
        {0x40000000 + 134, "kKpEqualsAs400"},
        {0x40000000 + 181, "kCurrencysUbUnit"},
        {0x40000000 + 202, "kKpDblverticalBar"},
        {0x40000000 + 224, "kLCtrl"},
        {0x40000000 + 231, "kRGui"},
        {0x40000000 + 257, "kMode"},
        {0x40000000 + 286, "kAudioFastforward"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(getNameByKeycode(row.code), row.name);
        EXPECT_EQ(toString(row.code), row.name);
        // 0 is also the answer for a name that is not found, so a reverse lookup of kUnknown could
        // not tell the two apart.
        if (row.code != 0) {
            EXPECT_EQ(getKeycodeByName(row.name), row.code) << row.name;
        }
    }
}

// Sets drop duplicates, so 240 entries in both show that no code or name occurs twice. The round
// trip in upper and lower case shows that the lookup ignores case while the table keeps the
// mixed-case spelling.
TEST(KeyNames, TheTableHas240DistinctRowsAndEveryNameRoundTripsInAnyCase) {
    std::set<Keycode> codes;
    std::set<std::string> names;
    for (const KeyName& row : nameByKeycode) {
        codes.insert(row.code);
        names.insert(row.name);
        std::string upper = row.name, lower = row.name;
        // The cast to unsigned char is required: toupper and tolower are undefined for negative
        // values other than EOF.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(getKeycodeByName(upper), row.code) << upper;
        EXPECT_EQ(getKeycodeByName(lower), row.code) << lower;
        EXPECT_EQ(getNameByKeycode(row.code), row.name);
    }
    EXPECT_EQ(codes.size(), 240u);
    EXPECT_EQ(names.size(), 240u);
    EXPECT_EQ(keycodeByName.size(), 240u);
}

TEST(KeyNames, UnknownCodesAndNames) {
    // 0x40000052 is 0x40000000 + 82, the code of kUp.
    EXPECT_EQ(getKeycodeByName("KUP"), 0x40000052);
    EXPECT_EQ(getKeycodeByName("kUnknown"), 0);
    // Only case is forgiven. A missing k, an extra letter or a trailing space makes the name
    // unknown.
    for (const char* name : {"", "k", "kUpp", "Up", "kF25", "kUp "}) EXPECT_EQ(getKeycodeByName(name), 0) << name;
    // These codes have no row in the table: 65 is a capital A, while the kA row has 97.
    for (Keycode code : {1, 65, 128, 0x40000000, 0x40000000 + 76, 0x40000000 + 287, -1})
        EXPECT_EQ(getNameByKeycode(code), "kUnknown") << code;
}

TEST(ButtonNames, ValueNamesAndOutOfRange) {
    using korri::private_::sdl::appcommon::toString;
    EXPECT_EQ(toString(hw::btnNone), "btnNone");
    EXPECT_EQ(toString(hw::btnMisc1), "btnMisc1");
    EXPECT_EQ(toString(hw::btnLeftStickUp), "btnLeftStickUp");
    EXPECT_EQ(toString(hw::btnRightTrigger), "btnRightTrigger");
    EXPECT_EQ(toString(hw::btnUiY), "btnUiY");
    // A value outside the names gives an empty string, unlike key codes, which fall back to
    // "kUnknown".
    EXPECT_EQ(toString(31), "");
    EXPECT_EQ(toString(-1), "");
}

// --- Direct queries -------------------------------------------------------------

TEST_F(HandheldKeysTest, ButtonHitAndKbHitAreNewPressesOnly) {
    // The presses count at once, before any frame() call, because the frame before had nothing
    // held.
    plug(0, "pad");
    holdButtons(0, bit(hw::btnA));
    holdKeyboard({'z'});
    EXPECT_TRUE(buttonHit(hw::btnA, 0));
    EXPECT_FALSE(buttonHit(hw::btnB, 0));
    EXPECT_FALSE(buttonHit(hw::btnA, 1)) << "no pad in slot 1";
    EXPECT_TRUE(kbHit('z'));
    EXPECT_FALSE(kbHit('x'));
    // After this step the earlier frame holds the same button and key, so neither is a new press
    // any more.
    frame();  // both are held into the next frame
    EXPECT_FALSE(buttonHit(hw::btnA, 0));
    EXPECT_FALSE(kbHit('z'));
}

}  // namespace
}  // namespace input_game_test
