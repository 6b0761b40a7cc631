// The controls popup: its rows, the bindings it changes (group swaps, the
// chain across the players, one stick for the movement keys), icon sets,
// rumble, reset, the gamepad hand-over, the bindings file and its life cycle
// as an overlay.
#include <string>
#include <vector>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/systems/rumbler.h"
#include "drune/translations/translations.h"
#include "gameinput_file.h"
#include "gameinput_icons.h"
#include "input_fixture.h"
#include "korri/tte/writer.h"
#include "systems/overlay/controlspopup.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/world.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include <cstring>

namespace overlaytest {
namespace {

namespace cp = systems::overlay::controlspopup;
using gameinput::GameKey;

// Keys are SDL keycodes: Return and Escape have their ASCII control codes, and a letter key has
// the code of its lower-case character, so key('z') is 122.
constexpr int32_t kReturn = 13, kEscape = 27;
constexpr int32_t key(char c) { return static_cast<int32_t>(c); }

// The popup takes a plain function as its completion, so the count has to live outside the
// fixture. SetUp clears it, as it would otherwise carry over from the test before.
int gCompletions = 0;
void completed() { ++gCompletions; }

class ControlsPopup : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        gCompletions = 0;
        ov::state.pausingDisabled = true;  // as on the title: the pause key opens nothing here
    }
    // Through the overlay system, for player one (as the title opens it), or
    // for another player as the settings app does.
    void openFor(int player = 0) {
        // The overlay call opens the popup for player one and makes it the current overlay. For
        // another player it is then reopened on top of that, with the completion handed over
        // again.
        ov::showControlsPopup(completed);
        if (player != 0) {
            cp::open(player);
            cp::show(completed);
        }
        // The slide-in takes 12 idle frames, so 40 leave room to spare. The fatal assertion leaves
        // just this helper: after a failure the calling test still goes on.
        for (int i = 0; i < 40 && cp::popupState != cp::psActive; ++i) idle();
        ASSERT_EQ(cp::popupState, cp::psActive);
    }
    // The cursor counts screen rows and the offset counts list rows scrolled past: with 18 rows,
    // cursor 5 and offset 12 mean row 17, the last.
    static int64_t row() { return cp::scrollOffset + cp::cursorIndex; }
    void goToRow(int64_t target) {
        // At most one of the two loops does anything. The longest list has 19 rows, so 40 taps
        // reach any row, and a target that can't be reached ends in the assertion instead of an
        // endless loop.
        for (int i = 0; i < 40 && row() < target; ++i) tapHandheld(hw::keyDown);
        for (int i = 0; i < 40 && row() > target; ++i) tapHandheld(hw::keyUp);
        ASSERT_EQ(row(), target);
    }
    void goToKeyRow(GameKey g) {
        // The index of a game key's row differs with the player and with two-player input, so the
        // row is looked up by what it holds. The popup must be open, since the rows are read from
        // its state.
        for (int64_t i = 0; i < cp::state.rowCount; ++i)
            if (cp::rowKind(cp::state.controlRows[i]) == cp::rkKey && cp::rowKey(cp::state.controlRows[i]) == g)
                return goToRow(i);
        FAIL() << "no row for game key " << g;
    }
    // Returns a reference into the live bindings, so a copy is needed to compare with an earlier
    // state.
    static gameinput::GameKeyBinding& binding(int player, GameKey g) {
        return gameinput::controls[player].bindings[g];
    }
    // Return on the key row, then the new key.
    void rebindKey(GameKey g, int32_t newKey) {
        // Confirming with the keyboard makes the popup wait for a key. Confirming with a pad
        // button makes it wait for a button instead, so the device used here decides which half of
        // the binding changes.
        goToKeyRow(g);
        tap(kReturn);
        ASSERT_EQ(cp::popupState, cp::psWaitingForKey);
        tap(newKey);
        ASSERT_EQ(cp::popupState, cp::psActive);
    }
    bool fileWritten() const { return host.files.count(gameinput::filePath) != 0; }
    // Gives an empty string when nothing was written, so failure messages can print it without a
    // check first.
    std::string file() const { return fileWritten() ? host.files.at(gameinput::filePath) : std::string(); }
    int countLogged(const std::string& line) const {
        return static_cast<int>(std::count(host.logs.begin(), host.logs.end(), line));
    }
};

// ---------------------------------------------------------------- rows

TEST_F(ControlsPopup, RowsAndScrollRangeFollowThePlayerAndTwoPlayerInput) {
    struct Case {
        int player;
        bool twoPlayerInput;
        int rows;
        int scrollRange;
        uint16_t topBg, bottomBg;
    };
    namespace bgs = korri::backgrounds;
    // Two-player input adds one row at the top, and player two has four rows fewer than player
    // one. Six rows fit the screen, so the scroll range is the row count less six: 18 gives 12 and
    // 15 gives 9.
    const Case cases[] = {
        {0, false, 18, 12, bgs::bgControlsPopupTop, bgs::bgControlsPopupBottom},
        {1, false, 14, 8, bgs::bgControlsPopupTop, bgs::bgControlsPopupBottom},
        {0, true, 19, 13, bgs::bgControlsPopupTopTwoPlayer, bgs::bgControlsPopupBottom},
        {1, true, 15, 9, bgs::bgControlsPopupTopTwoPlayer, bgs::bgControlsPopupBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << (c.twoPlayerInput ? " with" : " without")
                                        << " two-player input");
        // Closes the popup left open by the previous round, so that the next one starts from the
        // top with its own rows.
        ov::setOverlayImpl(ov::okNone);
        // Set before opening, as the player row at the top belongs to the list made for this
        // opening.
        gameinput::multiplayerInput = c.twoPlayerInput;
        openFor(c.player);
        EXPECT_EQ(cp::state.rowCount, c.rows);
        EXPECT_EQ(cp::timesToScroll, c.scrollRange);
        EXPECT_EQ(cp::rowKind(cp::state.controlRows[0]), c.twoPlayerInput ? cp::rkPlayer : cp::rkRumble);
        EXPECT_EQ(cp::rowKind(cp::state.controlRows[c.rows - 1]), cp::rkReset);
        const bool burger = std::any_of(cp::state.controlRows, cp::state.controlRows + c.rows, [](uint16_t r) {
            return cp::rowKind(r) == cp::rkKey && cp::rowKey(r) == gameinput::gkBurgerLeftHandMoveLeft;
        });
        EXPECT_EQ(burger, c.player == 0);
        EXPECT_EQ(cp::getBg(), c.topBg);
        // Down all the way: the cursor stops on the last screen row, the list at its end.
        for (int i = 0; i < c.rows + 4; ++i) tapHandheld(hw::keyDown);
        EXPECT_EQ(cp::cursorIndex, 5);
        EXPECT_EQ(cp::scrollOffset, c.scrollRange);
        EXPECT_EQ(cp::getBg(), c.bottomBg);
        // Going up first moves the cursor within the screen and leaves the list where it is; the
        // offset would change only once the cursor is at the top.
        tapHandheld(hw::keyUp);
        EXPECT_EQ(cp::cursorIndex, 4);
        EXPECT_EQ(cp::scrollOffset, c.scrollRange);
    }
    gameinput::multiplayerInput = false;
}

TEST_F(ControlsPopup, TheMiddleBackgroundsFollowTheScroll) {
    openFor(0);
    goToRow(5);  // cursor on the last screen row
    std::vector<uint16_t> seen = {cp::getBg()};
    // From the last screen row each Down scrolls the list by one and leaves the cursor alone, so
    // the four backgrounds seen belong to offsets 0 to 3.
    for (int i = 0; i < 3; ++i) {
        tapHandheld(hw::keyDown);
        seen.push_back(cp::getBg());
    }
    namespace bgs = korri::backgrounds;
    EXPECT_EQ(seen, (std::vector<uint16_t>{bgs::bgControlsPopupTop, bgs::bgControlsPopupIcons,
                                           bgs::bgControlsPopupKeys, bgs::bgControlsPopupKeys}));
}

// ---------------------------------------------------------------- bindings

TEST_F(ControlsPopup, AKeyTakenInsideAGroupIsSwappedAndConfirmAndCancelFollow) {
    struct Case {
        const char* name;
        GameKey row;
        int32_t newKey;
        std::vector<std::pair<GameKey, int32_t>> expected;  // player one's keys afterwards
    };
    using namespace gameinput;
    // The loser of a swap receives the taker's old key. Jump moving from z to x leaves shoot with
    // z; look moving from a to z leaves jump with a, though confirm keeps z because it is not in
    // look's group.
    const Case cases[] = {
        {"jump takes shoot's key", gkJump, key('x'),
         {{gkJump, key('x')}, {gkShoot, key('z')}, {gkConfirm, key('x')}, {gkCancel, key('z')}}},
        {"shoot takes a free key", gkShoot, key('c'),
         {{gkShoot, key('c')}, {gkCancel, key('c')}, {gkJump, key('z')}, {gkConfirm, key('z')}}},
        {"look takes jump's key, confirm stays", gkLook, key('z'),
         {{gkLook, key('z')}, {gkJump, key('a')}, {gkConfirm, key('z')}}},
        // Pause is in the play keys and in the burger group: both give way.
        {"pause takes a burger hand's key", gkPause, key('z'),
         {{gkPause, key('z')}, {gkJump, kReturn}, {gkBurgerLeftHandMoveLeft, kReturn}, {gkConfirm, key('z')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bindings are global and outlive the popup, so both players are put back to their
        // starting controls before each case.
        for (int p = 0; p < kPlayers; ++p) controls[p] = startControls[p];
        ov::setOverlayImpl(ov::okNone);
        openFor(0);
        rebindKey(c.row, c.newKey);
        // Just the listed keys are compared, so a case names the ones that should change and those
        // that must visibly stay.
        for (auto [g, k] : c.expected) EXPECT_EQ(binding(0, g).keycode, k) << toString(g);
        EXPECT_EQ(controls[1].bindings[gkJump], startControls[1].bindings[gkJump]) << "player two keeps its keys";
    }
}

TEST_F(ControlsPopup, AButtonTakenInsideAGroupIsSwappedAndTheFallbacksFollow) {
    using namespace gameinput;
    plug(0, "pad0");
    openFor(0);
    goToKeyRow(gkLook);
    tapButton(0, hw::btnUiA);  // player one's confirm button
    // The pad's confirm leads to waiting for a button. Look starts on the left shoulder, so taking
    // the right one from charge must leave charge with the left.
    ASSERT_EQ(cp::popupState, cp::psWaitingForButton);
    tapButton(0, hw::btnRightShoulder);  // charge's button
    EXPECT_EQ(binding(0, gkLook).button, hw::btnRightShoulder);
    EXPECT_EQ(binding(0, gkCharge).button, hw::btnLeftShoulder);
    // The fallbacks are worked out again: each trigger backs its own shoulder.
    PlayerControls expected = controls[0];
    // Working the fallbacks out again on a copy must change nothing. Had the swap left an old
    // fallback behind, the copy would differ from the live bindings.
    calculateFallbacks(expected);
    EXPECT_EQ(controls[0], expected);
    EXPECT_EQ(controls[1].bindings[gkCharge].button, hw::btnRightShoulder) << "player two keeps its buttons";
}

TEST_F(ControlsPopup, AStickDirectionTakesAllFourMovementKeysToThatStick) {
    using namespace gameinput;
    using hw::GamepadButton;
    struct Case {
        const char* name;
        bool startOnRightStick;
        GameKey row;
        GamepadButton pressed;
        GamepadButton up, down, left, right;
    };
    // One stick direction pulls the other three along. When right is given the stick's left, left
    // takes the stick's right, so the two stay distinct, while up and down keep their natural
    // directions. A d-pad button changes its own row and nothing else.
    const Case cases[] = {
        {"right stick up on up", false, gkUp, hw::btnRightStickUp, hw::btnRightStickUp, hw::btnRightStickDown,
         hw::btnRightStickLeft, hw::btnRightStickRight},
        {"right stick left on right", false, gkRight, hw::btnRightStickLeft, hw::btnRightStickUp,
         hw::btnRightStickDown, hw::btnRightStickRight, hw::btnRightStickLeft},
        {"left stick down on down, back from the right stick", true, gkDown, hw::btnLeftStickDown,
         hw::btnLeftStickUp, hw::btnLeftStickDown, hw::btnLeftStickLeft, hw::btnLeftStickRight},
        {"the d-pad leaves the others", false, gkDown, hw::btnDown, hw::btnLeftStickUp, hw::btnDown,
         hw::btnLeftStickLeft, hw::btnLeftStickRight},
    };
    plug(0, "pad0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls[0] = startControls[0];
        // The right stick's directions come four places after the left stick's in the button list
        // and in the same order, so adding 4 moves a binding to the other stick. It holds only for
        // bindings that start on the left stick.
        if (c.startOnRightStick)
            for (GameKey g : {gkUp, gkDown, gkLeft, gkRight})
                controls[0].bindings[g].button = static_cast<GamepadButton>(controls[0].bindings[g].button + 4);
        ov::setOverlayImpl(ov::okNone);
        openFor(0);
        goToKeyRow(c.row);
        tapButton(0, hw::btnUiA);
        ASSERT_EQ(cp::popupState, cp::psWaitingForButton);
        tapButton(0, c.pressed);
        EXPECT_EQ(binding(0, gkUp).button, c.up);
        EXPECT_EQ(binding(0, gkDown).button, c.down);
        EXPECT_EQ(binding(0, gkLeft).button, c.left);
        EXPECT_EQ(binding(0, gkRight).button, c.right);
    }
}

TEST_F(ControlsPopup, AKeyTakenFromTheOtherPlayerHandsThemTheOldKeyAndLogsTheChain) {
    using namespace gameinput;
    // Player two's jump and confirm are 'f'; player one's jump and confirm 'z'.
    cp::bindKey(0, gkJump, key('f'), 0);
    EXPECT_EQ(binding(0, gkJump).keycode, key('f'));
    EXPECT_EQ(binding(1, gkJump).keycode, key('z'));
    EXPECT_EQ(binding(1, gkConfirm).keycode, key('z')) << "every key of theirs on 'f' moved";
    // Each step hands the loser's key back and may meet another holder: jump takes f, their jump
    // gets z, which our confirm still holds, so confirm gets f, and so on. The chain ends when the
    // burger hand gets f and nobody on the other side holds it. The last argument is the depth.
    const std::vector<std::string> chain = {
        "bindKey(0, gkJump, kF, 0) -> bindKey(1, gkJump, kZ, 1)",
        "bindKey(1, gkJump, kZ, 1) -> bindKey(0, gkConfirm, kF, 2)",
        "bindKey(0, gkConfirm, kF, 2) -> bindKey(1, gkConfirm, kZ, 3)",
        "bindKey(1, gkConfirm, kZ, 3) -> bindKey(0, gkBurgerLeftHandMoveLeft, kF, 4)",
    };
    std::vector<std::string> arrows;
    // Other lines may be logged as well, so the ones with an arrow are picked out before the order
    // is compared.
    for (const std::string& l : host.logs)
        if (l.find(") -> bindKey(") != std::string::npos) arrows.push_back(l);
    EXPECT_EQ(arrows, chain);
    EXPECT_EQ(countLogged("Bailed."), 0);
}

TEST_F(ControlsPopup, AChainAcrossThePlayersStopsAfterTenSteps) {
    using namespace gameinput;
    // Two keys of each player share one key, so each step undoes the last.
    for (GameKey g : {gkUp, gkDown}) {
        controls[0].bindings[g].keycode = key('a');
        controls[1].bindings[g].keycode = key('b');
    }
    // Called directly with depth 0, without opening the popup: the bindings alone decide how far
    // the chain runs.
    cp::bindKey(0, gkUp, key('b'), 0);
    std::vector<std::string> arrows;
    for (const std::string& l : host.logs)
        if (l.find(") -> bindKey(") != std::string::npos) arrows.push_back(l);
    // One line a step, depths 0 to 10, then the refusal, and nothing after it.
    ASSERT_EQ(arrows.size(), 11u);
    EXPECT_EQ(arrows[0], "bindKey(0, gkUp, kB, 0) -> bindKey(1, gkUp, kA, 1)");
    // The number before the arrow is the depth of the calling step, so line d must carry depth d,
    // from 0 up to 10.
    for (size_t d = 0; d < arrows.size(); ++d)
        EXPECT_NE(arrows[d].find(", " + std::to_string(d) + ") -> bindKey("), std::string::npos) << arrows[d];
    EXPECT_EQ(countLogged("Bailed."), 1);
    EXPECT_EQ(host.logs.back(), "Bailed.");
    // Every key of both players shared: it still ends at once.
    host.logs.clear();
    for (int g = 0; g < static_cast<int>(gkCount); ++g) {
        controls[0].bindings[g].keycode = key('a');
        controls[1].bindings[g].keycode = key('b');
    }
    cp::bindKey(0, gkJump, key('b'), 0);
    EXPECT_EQ(countLogged("Bailed."), 1);
    // The log was cleared before this call, so its size counts the whole chain: eleven steps and
    // the one refusal. Branching into several chains would give more.
    EXPECT_EQ(host.logs.size(), 12u);
}

TEST_F(ControlsPopup, WaitingEndsWithTheAbortKeyAndAPressDoesNothingElseThatFrame) {
    using namespace gameinput;
    openFor(0);
    goToKeyRow(gkBark);
    tap(kReturn);
    ASSERT_EQ(cp::popupState, cp::psWaitingForKey);
    // Escape ends the waiting and is not taken as the new key, so the row keeps b and the popup
    // stays open.
    tap(kEscape);
    EXPECT_EQ(cp::popupState, cp::psActive);
    EXPECT_EQ(binding(0, gkBark).keycode, key('b'));
    // The new key is player one's jump key: the press binds and nothing jumps.
    tap(kReturn);
    // A single step rather than a tap, because the keys must be checked in the very frame of the
    // press. After the release a tap adds, they would be zero in any case.
    step({key('z')});
    EXPECT_EQ(binding(0, gkBark).keycode, key('z'));
    EXPECT_EQ(controls[0].keysNow, 0u);
    EXPECT_EQ(cp::popupState, cp::psActive);
}

TEST_F(ControlsPopup, ResetPutsThePlayersDefaultsBack) {
    using namespace gameinput;
    plug(0, "pad0");
    openFor(0);
    rebindKey(gkBark, key('q'));
    // The key was changed through the popup and this button directly, so the reset has to restore
    // both halves of the bindings. Reset is the last row whatever the row count.
    cp::bindButton(0, gkLook, hw::btnX);
    goToRow(cp::state.rowCount - 1);
    tapButton(0, hw::btnUiA);
    for (int g = 0; g < static_cast<int>(gkCount); ++g)
        EXPECT_EQ(controls[0].bindings[g], startControls[0].bindings[g]) << toString(static_cast<GameKey>(g));
}

// ---------------------------------------------------------------- the option rows

TEST_F(ControlsPopup, TheIconSetWrapsBothWays) {
    openFor(0);
    goToRow(1);
    ASSERT_EQ(cp::rowKind(cp::state.controlRows[1]), cp::rkIcons);
    // Starts from the last set, so one step right must wrap to 0 and one step left from there must
    // wrap back to 7. The second step left shows an ordinary move to 6.
    gameinput::setIconset(7, 0);
    tapHandheld(hw::keyRight);
    EXPECT_EQ(gameinput::getIconset(0), 0);
    tapHandheld(hw::keyLeft);
    EXPECT_EQ(gameinput::getIconset(0), 7);
    tapHandheld(hw::keyLeft);
    EXPECT_EQ(gameinput::getIconset(0), 6);
    // The icons drawn are those of the set chosen.
    const auto& sheet = korri::graphics::staticGfxData[gameinput::iconsetGraphics[6]];
    // The low eleven bits of attr2 are the sprite's tile number. The comparison then covers 96
    // tiles of 32 bytes, 3072 bytes in all, against the first frame of set 6.
    const int tile = static_cast<int>(cp::state.templates.controllerIconsObj.attr2 & 0x7FF);
    EXPECT_EQ(std::memcmp(korri::kit::obj_tile_manager::objTileMem(tile), korri::graphics::frameWords(sheet, 0),
                          96 * 32),
              0);
}

TEST_F(ControlsPopup, RumbleFlipsAndTestsOnTheWayOn) {
    openFor(0);
    ASSERT_EQ(cp::rowKind(cp::state.controlRows[0]), cp::rkRumble);
    ASSERT_TRUE(gameinput::getRumbleEnabled(0));
    // Left and right both flip the setting, so the direction doesn't matter: right turns it off
    // here and left turns it on again.
    tapHandheld(hw::keyRight);
    EXPECT_FALSE(gameinput::getRumbleEnabled(0));
    tapHandheld(hw::keyLeft);
    EXPECT_TRUE(gameinput::getRumbleEnabled(0));
    EXPECT_TRUE(drune::systems::rumbler::getRumbleMultiplayer()) << "both players feel rumbles while it is up";
}

TEST_F(ControlsPopup, TheRumbleSeparatorFollowsTheLanguage) {
    struct Case {
        uint8_t language;
        const char* separator;
    };
    // The Chinese line takes the colon its own texts use ("语言：简体中文").
    const std::string language = drune::translations::getText(txtOptLanguage, 4);
    // Builds the colon's two-byte UTF-8 form. The shift binds tighter than the or, so the upper
    // bits go into the first byte and the low six into the second; a glyph numbered 0x100 would
    // give C4 80.
    const std::string chineseColon = {static_cast<char>(0xC0 | kGlyphFullWidthColon >> 6),
                                      static_cast<char>(0x80 | (kGlyphFullWidthColon & 0x3F))};
    ASSERT_NE(language.find(chineseColon), std::string::npos);
    // The table below keeps a pointer into this string, so it has to be a named variable that
    // lives as long as the table, not a temporary.
    const std::string chinese = chineseColon + " ";
    const Case cases[] = {{0, ": "}, {1, " : "}, {2, ": "}, {3, ": "}, {4, chinese.c_str()}, {5, ": "}, {6, ": "}, {7, ": "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        // The formatter is not told the language and takes its separator from the current one, so
        // this must be set even though both texts are fetched by an explicit language.
        setLanguage(c.language);
        const char* label = drune::translations::getText(txtOptRumble, c.language);
        const char* value = drune::translations::getText(txtOn, c.language);
        char line[128];
        systems::overlay::overlaycommon::formatOptionLine(line, sizeof line, label, value);
        EXPECT_EQ(std::string(line), std::string(label) + c.separator + value);
    }
}

// Every row's words fit its row in each language: the key names beside the
// icons, the option rows, the word shown while waiting and the heading.
TEST_F(ControlsPopup, EveryRowTextFitsItsRowInEveryLanguage) {
    TTC measuring;
    // With the margin this far out no line is wrapped while being measured. A wrapped text would
    // report a smaller width and pass although it is too long for its row.
    measuring.marginRight = 0x7FFF;
    tte_set_context(&measuring);
    auto width = [](const TFont& font, const char* text) {
        tte_set_font(&font);
        return static_cast<int>(tte_get_text_size(text).x);
    };
    for (uint8_t l = 0; l < 8; ++l) {
        SCOPED_TRACE(static_cast<int>(l));
        setLanguage(l);
        auto text = [l](uint16_t id) { return drune::translations::getText(id, l); };
        // The labels are found by adding the game key to the first label's id, so the texts must
        // stay in the order of the game keys. A label has 192 - 57 = 135 pixels.
        for (int g = gameinput::gkUp; g <= static_cast<int>(gameinput::gkBurgerRightHandMoveRight); ++g)
            EXPECT_LE(width(DialogueFont, text(static_cast<uint16_t>(txtControlsUp + g))), 192 - 57) << g;
        for (uint16_t id : {txtControlsPlayer1, txtControlsPlayer2, txtControlsReset})
            EXPECT_LE(width(DialogueFont, text(id)), 192 - 2 * 14) << id;
        EXPECT_LE(width(DialogueFont, text(txtControlsIcons)), 192 - 98);
        for (uint16_t value : {txtOn, txtOff}) {
            char line[128];
            systems::overlay::overlaycommon::formatOptionLine(line, sizeof line, text(txtOptRumble), text(value));
            EXPECT_LE(width(DialogueFont, line), 192 - 2 * 14) << line;
        }
        EXPECT_LE(width(SmallFont, text(txtControlsPress)), 46);
        // The heading's two lines (the text ends with a line break).
        std::string heading = text(txtControlsTitle);
        while (!heading.empty() && heading.back() == '\n') heading.pop_back();
        tte_set_font(&SmallFont);
        const POINT16 title = tte_get_text_size(heading.c_str());
        // The trailing line breaks are removed first, as they would add to the height. The heading
        // may be 87 pixels wide, or 67 in language 6, and 15 pixels high.
        EXPECT_LE(title.x, 140 - 54 + 1 - (l == 6 ? 20 : 0));
        EXPECT_LE(title.y, 30 - 16 + 1);
    }
    setLanguage(0);
}

// ---------------------------------------------------------------- life cycle and file

TEST_F(ControlsPopup, ItSlidesInAndOutAndCompletesOnce) {
    ov::showControlsPopup(completed);
    EXPECT_EQ(cp::popupState, cp::psStarting);
    std::vector<int64_t> ys;
    // Records the height after each frame until the popup is active. It rests at -144 for two
    // frames, moves by 16 as far as -16 and then takes two steps of 8; the limit of 14 leaves two
    // frames spare.
    for (int i = 0; i < 14 && cp::popupState != cp::psActive; ++i) {
        idle();
        ys.push_back(cp::state.popupY);
    }
    EXPECT_EQ(ys, (std::vector<int64_t>{-144, -144, -128, -112, -96, -80, -64, -48, -32, -16, -8, 0}));
    EXPECT_TRUE(cp::isActive());
    tap(kEscape);
    EXPECT_TRUE(cp::isHiding());
    for (int i = 0; i < 12 && cp::popupState != cp::psClosed; ++i) idle();
    EXPECT_EQ(cp::state.popupY, -144);
    EXPECT_FALSE(cp::isActive());
    // The completion has run by the time the slide-out is over. Removing the overlay afterwards
    // must not run it a second time.
    EXPECT_EQ(gCompletions, 1);
    ov::setOverlayImpl(ov::okNone);
    EXPECT_EQ(gCompletions, 1);
}

TEST_F(ControlsPopup, LeavingWritesTheBindingsFileWhichReadsBackTheSame) {
    using namespace gameinput;
    plug(0, "0123abcd");
    openFor(0);
    rebindKey(gkShoot, key('c'));
    cp::bindButton(0, gkBark, hw::btnX);
    const PlayerControls edited[2] = {controls[0], controls[1]};
    EXPECT_FALSE(fileWritten());
    // Cancel follows shoot, which was just moved to c, so the same key now leaves the popup.
    tap(key('c'));  // player one's cancel key now
    EXPECT_TRUE(cp::isHiding());
    // The file is already there while the popup is still sliding out, not just once it has closed.
    ASSERT_TRUE(fileWritten());
    // Without putting the starting bindings back, the comparison would pass even if reading the
    // file did nothing.
    for (int p = 0; p < kPlayers; ++p) controls[p] = startControls[p];
    applyGameInputConfig(file());
    for (int p = 0; p < kPlayers; ++p)
        for (int g = 0; g < static_cast<int>(gkCount); ++g)
            EXPECT_EQ(controls[p].bindings[g], edited[p].bindings[g]) << p << " " << toString(static_cast<GameKey>(g));
}

TEST_F(ControlsPopup, SwitchingTheOverlayAwayWritesTheFileOnlyAfterAChange) {
    using namespace gameinput;
    openFor(0);
    ov::setOverlayImpl(ov::okNone);
    EXPECT_FALSE(fileWritten()) << "nothing changed";
    EXPECT_EQ(gCompletions, 1) << "the completion runs all the same";

    openFor(0);
    rebindKey(gkBark, key('q'));
    // Another overlay replaces the popup at once, without the slide-out, and the changes must
    // still reach the file and the completion still run.
    ov::setOverlayImpl(ov::okDialogue);
    ASSERT_TRUE(fileWritten());
    EXPECT_NE(file().find("Bark=kQ "), std::string::npos) << file();
    EXPECT_EQ(gCompletions, 2);
    EXPECT_FALSE(drune::systems::rumbler::getRumbleMultiplayer());
}

TEST_F(ControlsPopup, ClosingGivesEverySpriteTileAndPaletteBack) {
    // Copies taken before opening serve as the baseline. For the palettes just the number of users
    // of each id is compared, while tiles and banks are compared as a whole.
    const auto tilesBefore = korri::kit::obj_tile_manager::state;
    const auto palettesBefore = korri::graphics::palUsageState;
    const auto banksBefore = korri::kit::pal_manager::banksState;
    openFor(0);
    goToKeyRow(gameinput::gkJump);
    tap(kReturn);  // the label is rendered too
    // The popup is closed while it still waits for a key, so the waiting label's tiles have to be
    // given back along with the rest.
    ov::setOverlayImpl(ov::okNone);
    EXPECT_EQ(korri::kit::obj_tile_manager::state, tilesBefore);
    for (size_t i = 0; i < korri::graphics::paletteIdCount; ++i)
        EXPECT_EQ(korri::graphics::palUsers(korri::graphics::palUsages[i]),
                  korri::graphics::palUsers(palettesBefore.palUsages[i]))
            << "palette id " << i;
    EXPECT_EQ(korri::kit::pal_manager::banksState, banksBefore);
}

// ---------------------------------------------------------------- hand-over

TEST_F(ControlsPopup, APressOnAnotherPadHandsItToThePlayerBeingConfigured) {
    struct Case {
        const char* name;
        int configuring;
        int pads;
        int pressedOn;
        bool p0KeyboardOnlyBefore;
        // expected
        std::vector<std::pair<int, int>> swaps;
        bool p0KeyboardOnlyAfter;
        hw::GamepadButton pressed;
    };
    // Player one needs no swap: any pad's press ends keyboard-only play and releases the pins.
    // Player two gets the pressed pad by a swap of slots, so {1, 2} brings the third pad to slot
    // 1. With a single pad nothing is swapped and player one goes over to the keyboard alone.
    const Case cases[] = {
        {"player one, second pad", 0, 2, 1, true, {}, false, hw::btnX},
        {"player two, first pad", 1, 2, 0, false, {{1, 0}}, false, hw::btnDown},
        {"player two, third pad", 1, 3, 2, false, {{1, 2}}, false, hw::btnDown},
        {"player two, the only pad", 1, 1, 0, false, {}, true, hw::btnDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ov::setOverlayImpl(ov::okNone);
        slots.clear();
        swaps.clear();
        for (int p = 0; p < c.pads; ++p) plug(p, "pad" + std::to_string(p)).record.pinned = 1;
        keyboardOnly[0] = c.p0KeyboardOnlyBefore;
        openFor(c.configuring);
        const int64_t cursor = cp::cursorIndex;
        // A button is a bit position, so the mask is 1 shifted by it. Down would also move the
        // menu cursor, which makes the cursor check below tell whether the press was used twice.
        step({}, {{c.pressedOn, 1u << c.pressed}});
        EXPECT_EQ(swaps, c.swaps);
        EXPECT_EQ(keyboardOnly[0], c.p0KeyboardOnlyAfter);
        EXPECT_EQ(cp::cursorIndex, cursor) << "the press moves no cursor";
        if (c.configuring == 0) {
            EXPECT_EQ(padIn(0)->pinned, 0);
            EXPECT_EQ(padIn(c.pressedOn)->pinned, 0);
        } else if (c.pads > 1) {
            // Slot 1 now holds the pad that was pressed, so both checks look there and not in the
            // slot where the press was made.
            EXPECT_EQ(padIn(1)->buttons, 0u) << "the handed-over pad's press is used up";
            EXPECT_EQ(std::string(padIn(1)->uid.payload->data, 4), "pad" + std::to_string(c.pressedOn));
        }
        // A frame without input releases the button before the next case plugs its pads in.
        idle();
    }
}

TEST_F(ControlsPopup, NoHandOverInATwoPlayerLevelOrFromTheConfiguredPad) {
    plug(0, "pad0").record.pinned = 1;
    plug(1, "pad1").record.pinned = 1;
    openFor(1);
    // Slot 1 already serves player two, so a press on it has nothing to hand over.
    step({}, {{1, 1u << hw::btnX}});  // player two's own pad
    EXPECT_TRUE(swaps.empty());
    ov::setOverlayImpl(ov::okNone);
    systems::world::state.mpMode = true;
    openFor(0);
    // Outside a two-player level this press would release both pins, as the pinned checks in the
    // hand-over cases show. Here the pins must stay at 1.
    step({}, {{1, 1u << hw::btnX}});
    EXPECT_TRUE(swaps.empty());
    EXPECT_EQ(padIn(0)->pinned, 1);
    EXPECT_EQ(padIn(1)->pinned, 1);
    EXPECT_EQ(cp::state.popupY, 10) << "a two-player level shows it lower";
    // The level mode is global, so it is cleared again for the tests that follow.
    systems::world::state.mpMode = false;
}

}  // namespace
}  // namespace overlaytest
