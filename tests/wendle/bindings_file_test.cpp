// The key bindings file: the exact text written, the reading rules with their
// log lines, and reading arbitrary bytes safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drune/systems/rumbler_players.h"
#include "korri/inifile.h"
#include "korri/input.h"
#include "korri/private/sdl/appcommon.h"
#include "tests/support/game_input_host.h"
#include "wendle/gameinput.h"
#include "wendle/gameinput_file.h"
#include "wendle/gameinput_icons.h"

namespace input_game_test {
namespace {

using namespace gameinput;
using namespace std::string_literals;

// The doubled slash is part of the key: the host's files are looked up by the exact path text.
const std::string kPath = "saves/test//gameinput.ini";

// A binding line holds the key, the button and the fallback button, in that order. An unbound
// place is written as kUnknown or btnNone instead of being left out. Later tests build their files
// by replacing pieces of this text, so a change here must keep those pieces findable.
const char* const kDefaultFile =
    "[Player 1]\n"
    "Rumble=true\n"
    "Up=kUp btnLeftStickUp btnUp\n"
    "Down=kDown btnLeftStickDown btnDown\n"
    "Left=kLeft btnLeftStickLeft btnLeft\n"
    "Right=kRight btnLeftStickRight btnRight\n"
    "Jump=kZ btnB btnNone\n"
    "Shoot=kX btnA btnNone\n"
    "Look=kA btnLeftShoulder btnLeftTrigger\n"
    "Charge=kS btnRightShoulder btnRightTrigger\n"
    "Pause=kReturn btnStart btnNone\n"
    "WeaponSwitch=kBackspace btnBack btnNone\n"
    "Abort=kEscape btnBack btnNone\n"
    "Bark=kB btnY btnNone\n"
    "Confirm=kZ btnUiA btnNone\n"
    "Cancel=kX btnUiB btnNone\n"
    "BurgerLeftHandMoveLeft=kZ btnLeftStickLeft btnLeft\n"
    "BurgerLeftHandMoveRight=kX btnLeftStickRight btnRight\n"
    "BurgerRightHandMoveLeft=kLeft btnRightStickLeft btnNone\n"
    "BurgerRightHandMoveRight=kRight btnRightStickRight btnNone\n"
    "RadialObsidian=k1 btnRightStickUp btnNone\n"
    "RadialTeleport=k2 btnNone btnNone\n"
    "RadialShrink=k3 btnRightStickDown btnNone\n"
    "RadialDrill=k4 btnNone btnNone\n"
    "[Player 2]\n"
    "Rumble=true\n"
    "Up=kI btnUp btnLeftStickUp\n"
    "Down=kK btnDown btnLeftStickDown\n"
    "Left=kJ btnLeft btnLeftStickLeft\n"
    "Right=kL btnRight btnLeftStickRight\n"
    "Jump=kF btnB btnNone\n"
    "Shoot=kG btnA btnNone\n"
    "Look=kR btnLeftShoulder btnLeftTrigger\n"
    "Charge=kT btnRightShoulder btnRightTrigger\n"
    "Pause=kHash btnStart btnNone\n"
    "WeaponSwitch=kRightBracket btnBack btnNone\n"
    "Abort=kEscape btnBack btnNone\n"
    "Bark=kH btnY btnNone\n"
    "Confirm=kF btnUiA btnNone\n"
    "Cancel=kG btnUiB btnNone\n"
    "BurgerLeftHandMoveLeft=kUnknown btnNone btnNone\n"
    "BurgerLeftHandMoveRight=kUnknown btnNone btnNone\n"
    "BurgerRightHandMoveLeft=kUnknown btnNone btnNone\n"
    "BurgerRightHandMoveRight=kUnknown btnNone btnNone\n"
    "RadialObsidian=kUnknown btnRightStickUp btnNone\n"
    "RadialTeleport=kUnknown btnRightStickLeft btnNone\n"
    "RadialShrink=kUnknown btnRightStickDown btnNone\n"
    "RadialDrill=kUnknown btnRightStickRight btnNone\n";

class BindingsFileTest : public GameInputTest {
public:
    // Loads `text` as the file and answers the log lines after "loading ...".
    std::vector<std::string> load(const std::string& text) {
        // The text replaces the whole file, and the log is emptied so that only lines of this load
        // are returned.
        host.files[kPath] = text;
        host.logs.clear();
        loadGameInputConfig();
        EXPECT_FALSE(host.logs.empty());
        // Without this return an empty log would make begin() + 1 run past the end.
        if (host.logs.empty()) return {};
        EXPECT_EQ(host.logs[0], "loading " + kPath);
        return {host.logs.begin() + 1, host.logs.end()};
    }
};

// Two bindings are the same only if the key and both buttons agree.
bool sameBinding(const GameKeyBinding& a, const GameKeyBinding& b) {
    return a.keycode == b.keycode && a.button == b.button && a.fallback == b.fallback;
}

// --- Writing ----------------------------------------------------------------------

TEST_F(BindingsFileTest, DefaultsAreWrittenInTheFileFormatExactly) {
    saveGameInputConfig();
    EXPECT_EQ(host.files[kPath], kDefaultFile);
    EXPECT_TRUE(logged("Wrote " + kPath));
}

TEST_F(BindingsFileTest, GamepadSectionsComeFirstInTheOrderTheModelsWereSeen) {
    // Plugging in a pad and running a frame is what adds its model to the list, with the icon set
    // for its type.
    plug(0, "ffff0000ffff0000ffff0000ffff0000", 5);  // a PS4 pad: icon set 3
    slots.emplace_back();                             // slot 1 without a pad: the empty uid
    frame();
    // Adds a second model to the list directly, with no pad behind it, to show that the order of
    // the list is the order in the file.
    gamepadInfos.emplace_back("0123abcd", 7);
    // Player indexes start at 0 while the sections start at 1, so index 1 shows up under [Player
    // 2].
    setRumbleEnabled(false, 1);
    saveGameInputConfig();
    const std::string text = host.files[kPath];
    // The expected start runs on into [Player 1], which proves that no other section lies between
    // the pads and the players.
    const std::string head =
        "[Gamepad ffff0000ffff0000ffff0000ffff0000]\nIcons=3\n[Gamepad 0123abcd]\nIcons=7\n[Player 1]\nRumble=true\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("[Player 2]\nRumble=false\nUp=kI btnUp btnLeftStickUp\n"), std::string::npos);
    EXPECT_EQ(text.find("[Gamepad ]"), std::string::npos) << "the empty uid is not written";
}

TEST_F(BindingsFileTest, AFailedWriteIsLoggedAndChangesNothing) {
    // Replaces the host's write service with one that always fails. The error text is static
    // because the result points to it after the call has returned.
    host.mem().services.writeFile = [](const char*, const hw::SharedString*) {
        static const test::LiteralString error("disk full");
        hw::FileResult r{};
        r.ok = 0;
        r.text = error.get();
        return r;
    };
    const PlayerControls before = controls[0];
    saveGameInputConfig();
    EXPECT_TRUE(logged("Failed to save " + kPath + ": disk full"));
    EXPECT_FALSE(logged("Wrote " + kPath));
    // A failed save must leave the bindings in memory as they were, so that the player can go on
    // and save again.
    for (uint32_t g = 0; g < gkCount; ++g) EXPECT_TRUE(sameBinding(controls[0].bindings[g], before.bindings[g]));
}

TEST_F(BindingsFileTest, WhatIsSavedReadsBackTheSame) {
    PlayerControls& p0 = controls[0];
    PlayerControls& p1 = controls[1];
    p0.bindings[gkJump] = {'q', hw::btnX, hw::btnLeftTrigger};
    p0.bindings[gkBark].keycode = 0;  // unbound
    // A key code made from a scancode rather than a character, to show that such keys have a name
    // that reads back too.
    p1.bindings[gkRadialDrill] = {korri::input::kScancodeBit | 181, hw::btnMisc1, hw::btnUiY};
    p1.bindings[gkUp].keycode = 0;
    setRumbleEnabled(false, 0);
    gamepadInfos = {{"aaaa", 1}, {"bbbb", 6}};
    saveGameInputConfig();
    // Copies, since the next SetUp puts the live controls back to the defaults.
    const PlayerControls saved[2] = {p0, p1};
    const auto savedInfos = gamepadInfos;

    // Taken before SetUp as well, so the text is still at hand whatever the reset does to the
    // host's files.
    const std::string text = host.files[kPath];
    SetUp();  // the next run starts from the defaults
    // Checks that the reset really undid the changes. Otherwise the comparison below could pass
    // without the file having been read.
    ASSERT_EQ(controls[0].bindings[gkBark].keycode, 'b');
    ASSERT_TRUE(getRumbleEnabled(0));
    EXPECT_EQ(load(text), std::vector<std::string>{}) << "an unbound key reads back without a message";
    for (int p = 0; p < 2; ++p)
        for (uint32_t g = 0; g < gkCount; ++g)
            EXPECT_TRUE(sameBinding(controls[p].bindings[g], saved[p].bindings[g])) << p << " " << g;
    EXPECT_FALSE(getRumbleEnabled(0));
    EXPECT_TRUE(getRumbleEnabled(1));
    EXPECT_EQ(gamepadInfos, savedInfos);
    // Saving what was just read must give the same text byte for byte, so that repeated starts and
    // saves never drift.
    saveGameInputConfig();
    EXPECT_EQ(host.files[kPath], text);
}

// --- Reading ----------------------------------------------------------------------

struct Change {
    // One binding that a case expects to differ from the defaults. Parts left null must keep their
    // default value.
    int player;
    GameKey key;
    const char* keyName;     // null: unchanged
    const char* button;      // null: unchanged
    const char* fallback;    // null: unchanged
};

struct LoadCase {
    const char* name;
    std::string text;
    // The exact lines expected after the loading line, in order. An empty list means that the file
    // must be read without a message.
    std::vector<std::string> logs;
    std::vector<Change> changes;
    // One bit per player, bit 0 for player 0. The default 3 is both on, and 1 is what remains once
    // player 2's rumble is switched off.
    uint8_t rumble = 3;
};

// Searches the game's own button names. An unknown name fails the test and answers btnNone, so a
// typing error in a case does not pass unnoticed.
hw::GamepadButton buttonNamed(const char* name) {
    for (int b = 0; b < hw::btnCount; ++b)
        if (korri::private_::sdl::appcommon::toString(b) == name) return static_cast<hw::GamepadButton>(b);
    ADD_FAILURE() << "no button " << name;
    return hw::btnNone;
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST_F(BindingsFileTest, ReadingRulesAndTheirLogLines) {
    // Sections count players from 1, log lines from 0. In the bare value with commas, kQ is the
    // value and the comma ends it, so btnX and btnY become keys of their own, which no game key
    // matches. In quotes the comma only separates pieces. The case with a zero byte needs the s
    // suffix, as a plain literal would end there. Pieces repeated 20000 times make about 100 KB
    // and still give one message.
    const LoadCase cases[] = {
        {"pairs without a section", "Up=kQ btnA btnB\n", {}, {}},
        {"players 0 and 3 do not exist", "[Player 3]\nUp=kQ\n[Player 0]\nUp=kQ\n", {}, {}},
        {"a section name without a space", "[Player1]\nUp=kQ\n[Other 1]\nUp=kQ\n", {}, {}},
        {"quoted value with a comma", "[player 2]\nweapon_switch=\"kQ, btnX\"\n", {},
         {{1, gkWeaponSwitch, "kQ", "btnX", nullptr}}},
        {"bare value: the comma ends it", "[player 2]\nweapon_switch=kQ, btnX, btnY\n",
         {"Invalid enum value: gkbtnx", "Invalid enum value: gkbtny"},
         {{1, gkWeaponSwitch, "kQ", nullptr, nullptr}}},
        {"too many inputs", "[Player 1]\nUp=kUp btnUp btnLeftStickUp btnA\n",
         {"Player 0 gkUp: too many inputs mapped"},
         {{0, gkUp, "kUp", "btnUp", "btnLeftStickUp"}}},
        {"further pieces are logged once", "[Player 2]\nDown=kK btnA btnB btnX btnY\n",
         {"Player 1 gkDown: too many inputs mapped"},
         {{1, gkDown, "kK", "btnA", "btnB"}}},
        {"a 100 KB line logs each problem once", "[Player 2]\nDown=kK btnA btnB" + repeated(" btnX", 20000) + "\n",
         {"Player 1 gkDown: too many inputs mapped"},
         {{1, gkDown, "kK", "btnA", "btnB"}}},
        {"a zero byte in a value is logged escaped", "[Player 1]\nJump=kQ\nShoot=\"k\0W btnA\"\nBark=\"kE\x1b[2J btnY\"\n"s,
         {"Unknown keyboard key: k\\x00W", "Unknown keyboard key: kE\\x1b[2J"},
         {{0, gkJump, "kQ", nullptr, nullptr}, {0, gkShoot, nullptr, "btnA", nullptr},
          {0, gkBark, nullptr, "btnY", nullptr}}},
        {"kUnknown reads as no key", "[Player 1]\nJump=kUnknown btnB btnNone\n", {},
         {{0, gkJump, "kUnknown", "btnB", "btnNone"}}},
        {"an unknown key keeps the old one, the buttons still apply", "[Player 1]\nJump=kNoSuchKey btnX\n",
         {"Unknown keyboard key: kNoSuchKey"},
         {{0, gkJump, nullptr, "btnX", nullptr}}},
        {"names ignore case and underscores, a button's first letter is exact",
         "[PLAYER 1]\nSHOOT=KX btn_left_STICK_up BTNa\nradial_DRILL=k4 btnY\n",
         {"Invalid enum value: BTNa"},
         {{0, gkShoot, "kX", "btnLeftStickUp", nullptr}, {0, gkRadialDrill, "k4", "btnY", nullptr}}},
        {"an unknown game key", "[Player 1]\nFly=kF\nJump=kQ\n", {"Invalid enum value: gkfly"},
         {{0, gkJump, "kQ", nullptr, nullptr}}},
        {"fewer pieces keep the rest", "[Player 2]\nLook=kP\nCharge=\n", {},
         {{1, gkLook, "kP", nullptr, nullptr}}},
        {"rumble words", "[Player 2]\nRUMBLE=O_f_f\n[Player 1]\nRumble=maybe\n",
         {"cannot interpret as a bool: maybe"}, {}, 1},
        {"a player number that is no number", "[Player one]\nUp=kQ\n[Player 2]\nUp=kQ\n",
         {"invalid integer: one"}, {{1, gkUp, "kQ", nullptr, nullptr}}},
        {"a syntax error stops reading and is logged with its line, what came before applies",
         "[Player 1]\nJump=kQ\n=oops\nShoot=kW\n", {"Error in " + kPath + " at line 3: expected key"},
         {{0, gkJump, "kQ", nullptr, nullptr}}},
        {"an unclosed string is a syntax error", "[Player 1]\nJump=kQ\n\nShoot=\"kW\nBark=kE\n",
         {"Error in " + kPath + " at line 4: bad value"}, {{0, gkJump, "kQ", nullptr, nullptr}}},
        {"comments, CR and CR LF line ends, colons, string forms",
         "; top\r\n[Player 1] # the first player\r\nJump : \"kQ\\tbtnX\"\r\nShoot=\"kW\" ; tail\rBark=r\"kE\\\"\n"
         "Look=\"\"\"kR \"btnY\" \"\"\"\n\t  Charge  =  kT   \n",
         {"Unknown keyboard key: kE\\", "Invalid enum value: \"btnY\""},
         {{0, gkJump, "kQ", "btnX", nullptr}, {0, gkShoot, "kW", nullptr, nullptr},
          {0, gkBark, nullptr, nullptr, nullptr}, {0, gkLook, "kR", nullptr, nullptr},
          {0, gkCharge, "kT", nullptr, nullptr}}},
        {"a section named twice is merged, a key given twice keeps its last value",
         "[Player 1]\nJump=kQ\n[Player 2]\nJump=kW\n[Player 1]\nJump=kE\nShoot=kR\n", {},
         {{0, gkJump, "kE", nullptr, nullptr}, {1, gkJump, "kW", nullptr, nullptr},
          {0, gkShoot, "kR", nullptr, nullptr}}},
        {"quoted section names", "[\"Player 1\"]\nJump=kQ\n", {}, {{0, gkJump, "kQ", nullptr, nullptr}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the defaults, so a binding changed by one file cannot show up in
        // the next.
        SetUp();
        // The expectation is the defaults plus the listed changes, taken after SetUp has restored
        // them.
        PlayerControls expected[2] = {controls[0], controls[1]};
        for (const Change& ch : c.changes) {
            GameKeyBinding& b = expected[ch.player].bindings[ch.key];
            if (ch.keyName) b.keycode = korri::input::getKeycodeByName(ch.keyName);
            if (ch.button) b.button = buttonNamed(ch.button);
            if (ch.fallback) b.fallback = buttonNamed(ch.fallback);
        }
        EXPECT_EQ(load(c.text), c.logs);
        // Every binding of both players is compared, not only the listed ones, so a value stored
        // under the wrong key or player is found.
        for (int p = 0; p < 2; ++p)
            for (uint32_t g = 0; g < gkCount; ++g)
                EXPECT_TRUE(sameBinding(controls[p].bindings[g], expected[p].bindings[g]))
                    << "player " << p << " " << gameinput::toString(static_cast<GameKey>(g));
        EXPECT_EQ(drune::systems::rumbler::enabledRumblePlayerIds, c.rumble);
        // No file in the list has a gamepad section, so no entry may appear.
        EXPECT_TRUE(gamepadInfos.empty());
    }
}

TEST_F(BindingsFileTest, GamepadSectionsStoreIconSets) {
    const std::vector<std::string> logs = load(
        "[Gamepad abc]\nIcons=260\n"
        "[Gamepad def]\nicons=3\nother=1\n"
        "[gamepad Ghi]\nIcons=x\n"
        "[Gamepad jkl]\nIcons=9\n"
        "[Gamepad neg]\nIcons=-1\n");
    EXPECT_EQ(logs, (std::vector<std::string>{"invalid integer: x", "Invalid icon set: 9", "Invalid icon set: -1"}));
    // 260 is stored as 4, its low byte (260 - 256). The entries with 9, -1 and x are refused and
    // leave no model behind, and the unknown pair in the second section is passed over without a
    // message.
    const decltype(gamepadInfos) expected = {{"abc", 4}, {"def", 3}};
    EXPECT_EQ(gamepadInfos, expected);

    // A set out of range is left to the model's default once the pad shows up.
    plug(0, "jkl", 5);
    frame();
    EXPECT_EQ(getIconset(0), 3);
    // A model not plugged in is kept and written back.
    saveGameInputConfig();
    // The 53 characters are two sections of 22 each and the 9 of the next header. They show both
    // models written with their sets, followed by the pad that was just plugged in.
    EXPECT_EQ(host.files[kPath].substr(0, 53), "[Gamepad abc]\nIcons=4\n[Gamepad def]\nIcons=3\n[Gamepad ");
}

// A file whose reading stopped at a syntax error holds bindings the game did
// not read (here player 2's rumble switch and jump key, after a stray
// character on line 9): it is backed up whole before the first save of the
// controls writes over it, once; a file read to its end is not.
TEST_F(BindingsFileTest, AFileWhoseReadingStoppedIsBackedUpBeforeItIsWrittenOver) {
    std::string text = kDefaultFile;
    text.replace(text.find("Look=kA btnLeftShoulder btnLeftTrigger\n"), 0, "}\n");  // the new line 9
    // 22 is the length of the searched text: 10 for the header, 1 for the line end and 11 for the
    // pair.
    text.replace(text.find("[Player 2]\nRumble=true"), 22, "[Player 2]\nRumble=false");
    text.replace(text.find("Jump=kF"), 7, "Jump=kV");
    const std::vector<std::string> logs = load(text);
    ASSERT_FALSE(logs.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the reason after the line number open.
    EXPECT_EQ(logs[0].rfind("Error in " + kPath + " at line 9: ", 0), 0u) << logs[0];
    // The file says false here. The switch is still on because reading stopped before that line
    // was reached.
    EXPECT_TRUE(getRumbleEnabled(1)) << "what follows the error is not read";

    controls[0].bindings[gkJump].keycode = korri::input::getKeycodeByName("kC");
    saveGameInputConfig();
    // The backup is the text as it was loaded, including the stray character and the lines that
    // were never read.
    EXPECT_EQ(host.files[kPath + ".bak"], text);
    EXPECT_TRUE(logged("Backed up " + kPath + " to " + kPath + ".bak"));
    EXPECT_NE(host.files[kPath].find("Jump=kC btnB btnNone"), std::string::npos);
    saveGameInputConfig();
    // The host lists writes by bare file name. Two saves have run by now, and a second backup
    // would have replaced the player's text with the game's own.
    EXPECT_EQ(std::count(host.writes.begin(), host.writes.end(), "gameinput.ini.bak"), 1) << "one backup per start";

    // Read to its end: written over without a backup.
    host.files.erase(kPath + ".bak");
    // The file now holds what the game wrote, so this load reaches the end and clears the need for
    // a backup.
    load(host.files[kPath]);
    saveGameInputConfig();
    EXPECT_FALSE(host.files.count(kPath + ".bak"));
}

// A file with a key or a value the reading refuses (each logged) is not what
// the game writes back: it is backed up whole before the first save of the
// controls writes over it, as a file whose reading stopped is; one read
// whole is not.
TEST_F(BindingsFileTest, AFileWithAKeyOrValueRefusedIsBackedUpBeforeItIsWrittenOver) {
    // Builds a variant of the default file by replacing the first place where the line occurs,
    // which for lines both players share is player 1's. The text must occur, as replace throws
    // when the position is not found.
    const auto with = [](const std::string& line, const std::string& instead) {
        std::string text = kDefaultFile;
        text.replace(text.find(line), line.size(), instead);
        return text;
    };
    const struct {
        const char* name;
        std::string text;
        // Whether a backup is expected: true where the reading refused something, false where it
        // took every line.
        bool kept;
    } cases[] = {
        {"a rumble switch refused", with("[Player 2]\nRumble=true", "[Player 2]\nRumble = maybe"), true},
        {"an unknown key name", with("[Player 1]\n", "[Player 1]\nFly=kF\n"), true},
        {"an unknown keyboard key", with("Jump=kZ", "Jump=kNoSuchKey"), true},
        {"a button refused", with("Jump=kZ btnB", "Jump=kZ btnWing"), true},
        {"too many inputs", with("Jump=kZ btnB btnNone", "Jump=kZ btnB btnNone btnA"), true},
        {"an icon set refused", "[Gamepad abc]\nIcons=9\n" + std::string(kDefaultFile), true},
        {"every line read", with("Jump=kZ", "Jump=kV"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Removed so that a backup found after the save can only come from this case.
        host.files.erase(kPath + ".bak");
        load(c.text);
        // Changes a binding that none of the files touches, so the same line can be looked for
        // after each save.
        controls[0].bindings[gkShoot].keycode = korri::input::getKeycodeByName("kC");
        ASSERT_TRUE(saveGameInputConfig());
        // Shows that the file was really written over, which is the situation the backup is for.
        EXPECT_NE(host.files[kPath].find("Shoot=kC btnA btnNone"), std::string::npos);
        if (c.kept) {
            EXPECT_EQ(host.files[kPath + ".bak"], c.text);
        } else {
            EXPECT_FALSE(host.files.count(kPath + ".bak"));
        }
    }
}

// A file that an editor saved with a byte order mark before its first line
// reads as it would without one: the bindings apply, nothing is logged and
// nothing needs a backup.
TEST_F(BindingsFileTest, AByteOrderMarkIsSkipped) {
    // The changed key makes sure that the file was read: with the default text, a load that did
    // nothing would pass as well.
    std::string text = kDefaultFile;
    text.replace(text.find("Jump=kZ"), 7, "Jump=kV");
    EXPECT_EQ(load("\xEF\xBB\xBF" + text), std::vector<std::string>{});
    EXPECT_EQ(controls[0].bindings[gkJump].keycode, korri::input::getKeycodeByName("kV"));
    saveGameInputConfig();
    // The mark is not written back; the saved file is the text without its three leading bytes.
    EXPECT_EQ(host.files[kPath], text);
    EXPECT_FALSE(host.files.count(kPath + ".bak"));
}

TEST_F(BindingsFileTest, AMissingFileKeepsTheDefaults) {
    host.files.erase(kPath);
    loadGameInputConfig();
    // The whole log is compared: a missing file is announced as a normal first start, with no
    // error line beside it.
    EXPECT_EQ(host.logs, (std::vector<std::string>{"loading " + kPath,
                                                   "gameinput.ini is not there yet: the default bindings are used."}));
    // Saving afterwards creates the file, with the same text as a save from untouched defaults.
    saveGameInputConfig();
    EXPECT_EQ(host.files[kPath], kDefaultFile);
}

// --- Arbitrary input -------------------------------------------------------------

std::vector<std::string> corpus() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(WENDLE_SOURCE_DIR "/tests/wendle/corpus")) {
        // Binary mode keeps line ends and odd bytes exactly as they are stored, on any platform.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files.push_back(text.str());
    }
    return files;
}

// xorshift: the same mutations on every run.
struct Rng {
    // The start value must not be zero, because xorshift never leaves zero.
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
};

std::string mutate(std::string text, Rng& rng) {
    // Characters that mean something to the reader, so that half of the edits hit its syntax
    // rather than plain text. The final "0" is a literal of its own, since it would otherwise be
    // read as part of the \xff escape.
    static const char kTokens[] = "[]=:,;#\"r\\\r\n\t \x80\xff" "0";
    // Between one and eight edits, each made on the result of the one before.
    const int edits = 1 + static_cast<int>(rng.next() % 8);
    for (int i = 0; i < edits; ++i) {
        // The position may equal the size, so that text can also be added at the very end.
        // Overwriting and erasing therefore check that a character is there.
        const size_t at = text.empty() ? 0 : rng.next() % (text.size() + 1);
        // The terminating zero of the table is left out by the - 1; zero bytes can still come from
        // the random half.
        const char c = (rng.next() & 1) ? kTokens[rng.next() % (sizeof kTokens - 1)]
                                        : static_cast<char>(rng.next() & 0xFF);
        switch (rng.next() % 4) {
            case 0: text.insert(at, 1, c); break;
            case 1: if (at < text.size()) text[at] = c; break;
            case 2: if (at < text.size()) text.erase(at, 1 + rng.next() % 8); break;
            // Cuts the text off at the position, as in a file that was only partly written.
            default: text = text.substr(0, at); break;
        }
    }
    return text;
}

TEST_F(BindingsFileTest, CorpusAndMutationsReadWithoutHarm) {
    const std::vector<std::string> files = corpus();
    // An empty or nearly empty folder would make the loops below pass without testing much.
    ASSERT_GE(files.size(), 4u);
    Rng rng;
    for (const std::string& file : files) {
        // The file is read once as it is; the checks below apply to its changed copies.
        applyGameInputConfig(file);
        for (int i = 0; i < 300; ++i) {
            // Starting from the defaults keeps bindings left by one mutation out of the next.
            SetUp();
            applyGameInputConfig(mutate(file, rng));
            for (const PlayerControls& pc : controls)
                for (const GameKeyBinding& b : pc.bindings) {
                    // Whatever the bytes were, both buttons must stay below the count, since out
                    // of range values would name no button.
                    ASSERT_LT(b.button, hw::btnCount);
                    ASSERT_LT(b.fallback, hw::btnCount);
                }
            for (const auto& info : gamepadInfos) ASSERT_LT(info.second, kIconsetCount);
            // Whatever was read is written in a form that reads back the same.
            const std::string text = gameInputConfigText();
            // Reading the written text on top of the same state must change nothing, so the state
            // is copied first and compared afterwards.
            const PlayerControls before[2] = {controls[0], controls[1]};
            applyGameInputConfig(text);
            for (int p = 0; p < 2; ++p)
                for (uint32_t g = 0; g < gkCount; ++g)
                    ASSERT_TRUE(sameBinding(controls[p].bindings[g], before[p].bindings[g]));
            // The text must be stable as well: writing, reading and writing again gives the same
            // bytes.
            ASSERT_EQ(gameInputConfigText(), text);
        }
    }
}

TEST(IniFile, WrittenDocumentsReadBackTheSame) {
    Rng rng;
    for (int round = 0; round < 300; ++round) {
        korri::inifile::Document doc;
        const int sections = static_cast<int>(rng.next() % 4);
        for (int s = 0; s < sections; ++s) {
            // The number makes each section name unique, as equal names would be merged into one
            // section. The spaces and the quote mark make it a name that cannot be written bare.
            korri::inifile::Section& sec = doc.section("s" + std::to_string(s) + std::string(rng.next() % 3, ' ') + "\"x");
            const int pairs = static_cast<int>(rng.next() % 4);
            for (int p = 0; p < pairs; ++p) {
                std::string value;
                const int length = static_cast<int>(rng.next() % 12);
                // Any byte may occur in a value, including zero, line ends and quotes, so the
                // writer has to quote or escape where needed.
                for (int i = 0; i < length; ++i) value.push_back(static_cast<char>(rng.next() & 0xFF));
                korri::inifile::set(sec, "k " + std::to_string(p), value);
            }
        }
        const std::string text = korri::inifile::write(doc);
        const korri::inifile::Document back = korri::inifile::parse(text);
        // The sizes are asserted before the loops, which index both documents by the counts of the
        // first.
        ASSERT_EQ(back.sections.size(), doc.sections.size()) << text;
        for (size_t s = 0; s < doc.sections.size(); ++s) {
            ASSERT_EQ(back.sections[s].name, doc.sections[s].name);
            ASSERT_EQ(back.sections[s].pairs.size(), doc.sections[s].pairs.size()) << text;
            for (size_t p = 0; p < doc.sections[s].pairs.size(); ++p) {
                EXPECT_EQ(back.sections[s].pairs[p].key, doc.sections[s].pairs[p].key);
                EXPECT_EQ(back.sections[s].pairs[p].value, doc.sections[s].pairs[p].value) << text;
            }
        }
    }
}

TEST(IniFile, TopLevelPairsAndTheFirstErrorInBothSyntaxes) {
    using korri::inifile::Pairs;
    using korri::inifile::Syntax;
    struct Case {
        const char* name;
        std::string text;
        Syntax syntax;
        Pairs topLevel;
        // Line of the first error, counted from 1; 0 together with an empty text means that the
        // whole input was read.
        int errorLine;
        std::string error;
    };
    const Case cases[] = {
        {"words: separators, lists, repeats kept", "a=1\nb: 2, c\na=3 ; note\n[S]\nk=v\n", Syntax::words,
         {{"a", "1"}, {"b", "2"}, {"c", ""}, {"a", "3"}}, 0, ""},
        {"free text: no '=' is an error", "a=1\nb: 2, c\n[S]\nk=v\n", Syntax::freeText, {{"a", "1"}}, 2,
         "expected key=value"},
        {"free text: values run to the line end", "x=+3 ; note\r\ny = \"q\" # c\rz=r\"raw\"\n", Syntax::freeText,
         {{"x", "+3 ; note"}, {"y", "q"}, {"z", "r\"raw\""}}, 0, ""},
        {"words: a non-word value stops reading", "ok=1\r\nx=+3\n", Syntax::words, {{"ok", "1"}}, 2, "bad value"},
        {"free text: a byte order mark is skipped", "\xEF\xBB\xBFk=v\n", Syntax::freeText, {{"k", "v"}}, 0, ""},
        {"words: a byte order mark is skipped", "\xEF\xBB\xBFk=v\n", Syntax::words, {{"k", "v"}}, 0, ""},
        {"words: a mark past the start is part of the key", "k=v\n\xEF\xBB\xBFx=y\n", Syntax::words,
         {{"k", "v"}, {"\xEF\xBB\xBFx", "y"}}, 0, ""},
        {"lines counted across a triple-quoted key", "k=v\n\"\"\"two\nlines\"\"\"=1\n=x\n", Syntax::words,
         {{"k", "v"}, {"two\nlines", "1"}}, 4, "expected key"},
        {"free text: empty section name", "[]\nk=v\n[open\n", Syntax::freeText, {}, 3,
         "unterminated section header"},
        {"free text: text after a quoted value", "k=\"v\" w\n", Syntax::freeText, {}, 1, "unterminated quoted value"},
    };
    for (const Case& c : cases) {
        const korri::inifile::Document doc = korri::inifile::parse(c.text, c.syntax);
        EXPECT_EQ(doc.topLevel, c.topLevel) << c.name;
        EXPECT_EQ(doc.errorLine, c.errorLine) << c.name;
        EXPECT_EQ(doc.error, c.error) << c.name;
    }
    // Pairs under a section header stay out of the top level; the free-text
    // empty name is a section of its own.
    const auto free = korri::inifile::parse("[]\nk=v\n", Syntax::freeText);
    // Asserted, not just expected, because the next two lines access the first section.
    ASSERT_EQ(free.sections.size(), 1u);
    EXPECT_EQ(free.sections[0].name, "");
    EXPECT_EQ(free.sections[0].pairs, (Pairs{{"k", "v"}}));
}

TEST(IniFile, PlainNamesAndValuesAreWrittenBare) {
    korri::inifile::Document doc;
    // A space inside a name does not call for quotes.
    korri::inifile::set(doc.section("Gamepad 0a1b"), "Icons", "3");
    // The semicolon would begin a comment, so this name is quoted. The path stays bare: slashes,
    // backslash, dots and the two bytes of a non-ASCII letter all pass as word characters.
    korri::inifile::set(doc.section("odd;name"), "path", "a/b\\c-d.e_f \xC3\xA9");
    // Asking for the same section name again adds to the existing section, so the output has one
    // header for all four pairs. Quotes inside a value lead to the triple-quoted form.
    korri::inifile::set(doc.section("odd;name"), "q", "say \"hi\" now");
    // A value that ends in a quote cannot use the triple form, as its last quote would run into
    // the closing three. It is written in plain quotes with escapes.
    korri::inifile::set(doc.section("odd;name"), "end", "say \"hi\"");
    // The line end is escaped as \n, which keeps the pair on one line of the file.
    korri::inifile::set(doc.section("odd;name"), "nl", "two\nlines");
    EXPECT_EQ(korri::inifile::write(doc),
              "[Gamepad 0a1b]\nIcons=3\n[\"odd;name\"]\npath=a/b\\c-d.e_f \xC3\xA9\nq=\"\"\"say \"hi\" now\"\"\"\nend=\"say \\\"hi\\\"\"\nnl=\"two\\nlines\"\n");
}

}  // namespace
}  // namespace input_game_test
