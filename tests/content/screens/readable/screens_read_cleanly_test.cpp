// Every screen a player reads reads cleanly: no text's ink touches another
// text, an icon, a badge or a border it does not belong to, none leaves its
// panel or is cut, and no word is broken across lines (readable.h says how
// each is measured). Each test walks its screens through the real game
// module in one language (the tests run once per language) and names every
// fault as a player would see it: the screen, the language, the texts,
// where; the screen's picture with the faults framed goes to the
// golden-failures folder (fixture.h).
//
// The screens are read with the saves of three places of the story (the
// prison, the station, the council's level: the debug menu's positions) and
// with a full save at the longest numbers a player meets. A screen is one
// line of a test; a screen let off a rule says why beside it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "read_only_folder.h"
#include "tests/content/screens/readable/fixture.h"
#include "tests/content/screens/readable/probe_words.h"
#include "tests/content/screens/readable/readable.h"

namespace {

using readable::Allowance;

// The story's positions whose saves the screens are read with (the debug
// menu's names): the prison, the station and the council's level.
constexpr const char* kPrison = "LunarPen";
constexpr const char* kStation = "Ech TrainStation";
constexpr const char* kCouncil = "Ech Upper Last";

// A save to read with: a story position, and whether it is filled to the
// longest numbers (every item, friend, track and game, the top scores).
struct Save {
    const char* position;
    bool full;
    const char* name;
};
constexpr Save kSaves[] = {
    {kPrison, false, "prison"},
    {kStation, false, "station"},
    {kCouncil, false, "council"},
    {kCouncil, true, "full"},
};

// The app kinds of the handheld menu.
enum App : int { kFriendCards = 1, kItems = 2, kTasks = 3, kSweeper = 4, kMedia = 5, kRoomMap = 6, kScores = 7,
                 kInstaller = 8, kSettings = 9 };
// The languages in the order the settings app's language row steps through
// them.
constexpr int kSettingsOrder[8] = {0, 1, 7, 2, 5, 3, 4, 6};

// What every handheld screen lets pass: the app picker's icons stand on its
// bar and the selected one, drawn larger, in front of its neighbours; its
// key hints stand on the bar's ends. The stat box's key hint stands on its
// icon's corner. The side tabs of the apps that leaf through cards (score
// cards, friend cards) are built of pieces, each arrow in front of its tab.
const std::vector<Allowance> kHandheld = {
    {Allowance::spriteOverSprite, readable::ePicker,
     "the picker's icons stand on its bar, the selected one in front of its neighbours", 0, readable::ePicker},
    {Allowance::spriteOverSprite, readable::eKeyIcons, "the picker's key hints stand on its bar's ends", 0,
     readable::ePicker},
    readable::kStatboxHint,
};
// The apps that leaf through cards (score cards, friend cards): their side
// tabs.
const std::vector<Allowance> kCardsApp = kHandheld + std::vector<Allowance>{
    {Allowance::spriteOverSprite, readable::eSideTabs, "each side tab's arrow stands on its tab", 0,
     readable::eSideTabs}};

// The items' pointer stands over the selected item's icon and the one under
// it.
const std::vector<Allowance> kItemsGrid = kHandheld + std::vector<Allowance>{
    {Allowance::spriteOverSprite, readable::eItemsPointer,
     "the pointer stands over the selected item and the one under it", 0, readable::eItemIcons}};
// A done task's stamp stands on its icon and its tick on the stamp; a task's
// progress bar is built of 8 x 8 pieces that overlap at their ends. The
// pieces overlap in the bars of the tasks under way at the prison, the
// station and the council's level, in every language; with the full save's
// tasks (as after a language switch) only in Chinese and Arabic.
const std::vector<Allowance> kTaskRows = kHandheld + std::vector<Allowance>{
    {Allowance::spriteOverSprite, readable::eTaskStamps, "a done task's stamp stands on its icon", 0,
     readable::eTaskIcons},
    {Allowance::spriteOverSprite, readable::eTaskStamps, "a done task's tick stands on its stamp", 0,
     readable::eTaskStamps},
    {Allowance::spriteOverSprite, readable::eTaskBars, "a task's progress bar is built of pieces that overlap", 8,
     readable::eTaskBars, readable::kEveryLanguage, {"prison-tasks", "station-tasks", "council-tasks"}},
    {Allowance::spriteOverSprite, readable::eTaskBars,
     "a task's progress bar is built of pieces that overlap (the full save's tasks, in Chinese and Arabic)", 8,
     readable::eTaskBars, readable::kZh | readable::kAr, {"full-tasks", "from-ar-tasks", "from-en-tasks",
                                                          "from-ja-tasks"}}};
// The sweeper's pointer stands over the board's cells.
const std::vector<Allowance> kSweeperBoard = kHandheld + std::vector<Allowance>{
    {Allowance::spriteOverSprite, readable::eSweeperPointer, "the pointer stands over the board's cells", 0,
     readable::eSweeperCells}};
// The media player's selection bar frames the selected row's plate round the
// track's name; its end cap overlaps its last piece and the row cursor
// stands on the cap; the playing row's marker stands over its row icon
// (with the full save's tracks, a track played).
const std::vector<Allowance> kMediaPlayer = kHandheld + std::vector<Allowance>{
    {Allowance::frame, readable::eTrackBar, "the selection bar frames the selected track's name"},
    {Allowance::spriteOverSprite, readable::eTrackBar, "the selection bar's cap overlaps its last piece", 0,
     readable::eTrackBar},
    {Allowance::spriteOverSprite, readable::eTrackCursor, "the row cursor stands on the selection bar's cap", 0,
     readable::eTrackBar},
    {Allowance::spriteOverSprite, readable::eTrackMarker, "the playing row's marker stands over its row icon", 0,
     readable::eTrackIcons, readable::kEveryLanguage, {"full-tracks-playing"}}};
// The room map's icons stand where their things are in the rooms (the
// prison's, the station's), over each other where those are together (at
// the station).
const std::vector<Allowance> kRoomMapIcons = kHandheld + std::vector<Allowance>{
    {Allowance::spriteOverSprite, readable::eRoomMapIcons, "the map's icons stand where their things are in the rooms",
     0, readable::eRoomMapRooms, readable::kEveryLanguage, {"prison-roommap", "station-roommap"}},
    {Allowance::spriteOverSprite, readable::eRoomMapIcons, "the map's icons of things together stand over each other",
     0, readable::eRoomMapIcons, readable::kEveryLanguage, {"station-roommap"}}};
// The installer with its present opened: the confetti's pieces (16 x 16)
// fall over each other and over everything above the bar, the present's
// quarters, lid and ribbon are one picture over the confetti.
const std::vector<Allowance> kPresentOpened = kHandheld + std::vector<Allowance>{
    {Allowance::spriteOverSprite, readable::eConfetti, "the confetti's pieces fall over each other", 16,
     readable::eConfetti},
    {Allowance::spriteOverSprite, readable::ePresent,
     "the opened present's quarters, lid and ribbon are one picture over the confetti", 0, readable::eConfetti}};

class ScreensReadCleanly : public readable::ReadingFixture {
protected:
    ScreensReadCleanly() { screenPrefix_ = "-"; }

    int word(readable::Word w) { return probe_.word(w); }

    // The save's story position played from its save point, in the language
    // (the test's, unless told).
    void start(const Save& save, int in = -1) {
        screenPrefix_ = std::string(save.name) + "-";
        ASSERT_TRUE(probe_.story(save.position)) << "no story position " << save.position;
        if (save.full) probe_.fill();
        probe_.language(in < 0 ? language() : in);
        ASSERT_TRUE(until([&] { return word(readable::wLevel) == 1; }, 1200))
            << save.position << " did not open: " << shot("stuck");
        wait(30);
    }

    // The handheld menu opened as the pause key opens it. (A press the level
    // is not ready for yet does nothing: press again.)
    void openMenu() {
        for (int i = 0; i < 5 && word(readable::wMenu) != 1; ++i) {
            press(SDLK_RETURN, 0);
            until([&] { return word(readable::wMenu) == 1; }, 90);
        }
    }
    // The handheld menu opened on the app; false when the save has no such
    // app (or has it still to install).
    bool openApp(int kind) {
        if (probe_.app(kind) != 1) return false;
        openMenu();
        const bool in = until([&] { return word(readable::wApp) == kind && word(readable::wAppSettled) == 1; });
        EXPECT_TRUE(in) << "app " << kind << " did not come in: " << shot("stuck");
        wait(20);  // cursors and knobs glide into place
        return in;
    }
    void closeMenu() {
        for (int i = 0; i < 5 && word(readable::wLevel) != 1; ++i) {
            press(SDLK_RETURN);
            until([&] { return word(readable::wLevel) == 1; }, 120);
        }
        ASSERT_EQ(word(readable::wLevel), 1) << "the menu did not close: " << shot("stuck");
    }

    // Reads every place of the app's list from its first (an app may keep
    // its place from an earlier opening), `step` places at a time with the
    // key, and the last.
    void walk(const std::string& what, int32_t key, int step, const std::vector<Allowance>& allowances,
              readable::Word settled = readable::wAppSettled) {
        const int32_t back = key == SDLK_DOWN ? SDLK_UP : SDLK_LEFT;
        while (word(readable::wPage) > 0) {
            const int before = word(readable::wPage);
            press(back, 0);
            if (!until([&] { return word(readable::wPage) != before; }, 60)) break;
        }
        if (!until([&] { return word(settled) == 1; })) ADD_FAILURE() << shot("stuck");
        wait(20);
        const int count = word(readable::wPages);
        int at = word(readable::wPage);
        read(what + "-" + std::to_string(at), allowances);
        while (at + 1 < count) {
            const int target = std::min(at + step, count - 1);
            while (word(readable::wPage) < target) {
                const int before = word(readable::wPage);
                press(key, 0);
                if (!until([&] { return word(readable::wPage) != before; }, 60)) {
                    ADD_FAILURE() << what << " does not go on past " << before << " of " << count << ": "
                                  << shot("stuck");
                    return;
                }
            }
            ASSERT_TRUE(until([&] { return word(settled) == 1; })) << shot("stuck");
            wait(20);
            at = word(readable::wPage);
            read(what + "-" + std::to_string(at), allowances);
        }
    }


    // The app on screen read as it stands, page by page where it has pages
    // (its list from its first place): the tasks three rows at a time, every
    // item selected with its picture, name and description, every
    // minigame's and every friend's card, the media player's tracks five
    // rows at a time, the settings row by row; the sweeper with its best
    // time, the room map, and the installer with its present waiting.
    void readApp(int kind) {
        switch (kind) {
            case kTasks: walk("tasks", SDLK_DOWN, 3, kTaskRows); break;
            case kItems: walk("items", SDLK_RIGHT, 1, kItemsGrid); break;
            case kScores: walk("scores", SDLK_RIGHT, 1, kCardsApp); break;
            case kFriendCards: walk("friends", SDLK_RIGHT, 1, kCardsApp); break;
            case kMedia: walk("tracks", SDLK_DOWN, 5, kMediaPlayer); break;
            case kSettings: walk("settings", SDLK_DOWN, 1, kHandheld); break;
            case kSweeper: read("sweeper-best", kSweeperBoard); break;
            case kRoomMap: read("roommap", kRoomMapIcons); break;
            case kInstaller: read("installer-waiting", kHandheld); break;
            default: ADD_FAILURE() << "no way to read app " << kind; break;
        }
    }

    // The app read page by page (readApp) with each save whose picker lists
    // it, then `then` before the menu closes.
    void readWithEverySave(int kind, const std::function<void()>& then = {}) {
        for (const Save& save : kSaves) {
            start(save);
            if (!openApp(kind)) continue;
            readApp(kind);
            if (then) then();
            closeMenu();
        }
    }

    // The language switched in the settings app on screen as a player
    // switches it: the language row, then Left or Right (the shorter way
    // round the languages' order) until the language is `to`.
    void switchLanguage(int to) {
        while (word(readable::wPage) > 0) {
            const int before = word(readable::wPage);
            press(SDLK_UP, 0);
            if (!until([&] { return word(readable::wPage) != before; }, 60)) break;
        }
        ASSERT_EQ(word(readable::wPage), 0) << "the settings did not reach the language row: " << shot("stuck");
        const auto at = [](int l) { return std::find(std::begin(kSettingsOrder), std::end(kSettingsOrder), l) -
                                           std::begin(kSettingsOrder); };
        const long right = (at(to) - at(word(readable::wLanguage)) + 8) % 8;
        const int32_t key = right <= 4 ? SDLK_RIGHT : SDLK_LEFT;
        while (word(readable::wLanguage) != to) {
            const int before = word(readable::wLanguage);
            press(key, 0);
            ASSERT_TRUE(until([&] { return word(readable::wLanguage) != before; }, 60))
                << "the language row did not change: " << shot("stuck");
        }
        wait(20);
    }

    // The next app of the picker, to the right, come in; false at the end of
    // the picker.
    bool nextApp() {
        const int before = word(readable::wApp);
        press(SDLK_s, 0);
        if (!until([&] { return word(readable::wApp) != before; }, 120)) return false;
        const bool in = until([&] { return word(readable::wAppSettled) == 1; });
        EXPECT_TRUE(in) << "app " << word(readable::wApp) << " did not come in: " << shot("stuck");
        wait(20);  // cursors and knobs glide into place
        return in;
    }
};

// The apps one by one with each save, page by page.
TEST_P(ScreensReadCleanly, HandheldTasks) {
    readWithEverySave(kTasks);
}

TEST_P(ScreensReadCleanly, HandheldItems) {
    readWithEverySave(kItems);
}

TEST_P(ScreensReadCleanly, HandheldScoreCards) {
    readWithEverySave(kScores);
}

TEST_P(ScreensReadCleanly, HandheldFriendCards) {
    readWithEverySave(kFriendCards);
}

// The handheld menu after the language is switched in the settings app, as
// a player switches it: the menu opened in another language on the
// settings, the language row stepped with the keys to the test's language,
// then every app of the picker in turn, reached with the picker's key, read
// page by page (readApp); one app waits in its installer. The switches:
// from Arabic to every language written left to right, from English and
// from Japanese to Arabic, from English to Japanese.
TEST_P(ScreensReadCleanly, HandheldAfterSwitch) {
    constexpr int kEnglish = 0, kJapanese = 3, kArabic = 6;
    const std::vector<int> from = language() == kArabic     ? std::vector{kEnglish, kJapanese}
                                  : language() == kJapanese ? std::vector{kArabic, kEnglish}
                                                            : std::vector{kArabic};
    for (const int before : from) {
        start(kSaves[3], before);
        screenPrefix_ = std::string("from-") + readable::kLanguages[before] + "-";
        probe_.show(readable::showInstaller, kScores, 0);
        if (!openApp(kSettings)) continue;
        switchLanguage(language());
        if (HasFatalFailure()) return;
        readApp(kSettings);
        while (nextApp()) readApp(word(readable::wApp));
        closeMenu();
    }
}

// The sweeper: each of its messages (a best time, a first game's, the mines
// remaining, a lost game's, a won game's, a new record's), a flag put down,
// the board clearing.
TEST_P(ScreensReadCleanly, HandheldSweeper) {
    const std::vector<Allowance>& sweeper = kSweeperBoard;
    const auto game = [&](int step, int best) {
        press(SDLK_z, 30);
        probe_.show(readable::showSweeper, step, best);
        press(step == readable::kSweeperOnMine ? SDLK_z : SDLK_UP, 30);
    };
    const auto clear = [&] {
        press(SDLK_BACKSPACE, 60);
    };
    for (const Save& save : kSaves) {
        start(save);
        if (!openApp(kSweeper)) continue;
        read("sweeper-best", sweeper);
        press(SDLK_z, 30);
        read("sweeper-begun", sweeper);
        press(SDLK_RIGHT, 2);
        press(SDLK_DOWN, 2);
        press(SDLK_x, 12);
        read("sweeper-flag", sweeper);
        press(SDLK_BACKSPACE, 8);
        read("sweeper-clearing", sweeper);
        wait(60);
        probe_.show(readable::showSweeper, readable::kSweeperFresh, 0);
        wait(2);
        read("sweeper-first", sweeper);
        game(readable::kSweeperOnMine, 0);
        read("sweeper-lost", sweeper);
        clear();
        game(readable::kSweeperCleared, 0);
        read("sweeper-won", sweeper);
        clear();
        game(readable::kSweeperCleared, 3599);
        read("sweeper-record", sweeper);
        closeMenu();
    }
}

// The media player's tracks, and one playing.
TEST_P(ScreensReadCleanly, HandheldMediaPlayer) {
    readWithEverySave(kMedia, [&] {
        press(SDLK_z, 8);
        read("tracks-playing", kMediaPlayer);
    });
}

// The room map of the level the save stands in.
TEST_P(ScreensReadCleanly, HandheldRoomMap) {
    readWithEverySave(kRoomMap);
}

TEST_P(ScreensReadCleanly, HandheldSettings) {
    readWithEverySave(kSettings);
}

// The line that says the settings were not saved, as a player meets it on a
// save folder that takes no writes: under the rows a quiet second after an
// option changed, and when the controls close.
TEST_P(ScreensReadCleanly, HandheldSettingsNotSaved) {
    start(kSaves[0]);
    ASSERT_TRUE(openApp(kSettings));
    test::ReadOnlyFolder readOnly;
    while (word(readable::wPage) != 1) {  // the flashing row
        const int before = word(readable::wPage);
        press(before < 1 ? SDLK_DOWN : SDLK_UP, 0);
        ASSERT_TRUE(until([&] { return word(readable::wPage) != before; }, 60)) << shot("stuck");
    }
    press(SDLK_LEFT, 0);
    ASSERT_TRUE(until([&] { return word(readable::wSettingsNotSaved) == 1; }, 180)) << shot("stuck");
    wait(4);
    read("settings-not-saved", kHandheld);
    while (word(readable::wPage) != 3) {  // CONTROLS
        const int before = word(readable::wPage);
        press(SDLK_DOWN, 0);
        ASSERT_TRUE(until([&] { return word(readable::wPage) != before; }, 60)) << shot("stuck");
    }
    press(SDLK_z, 0);
    ASSERT_TRUE(until([&] { return word(readable::wControlsUp) == 1; })) << shot("stuck");
    press(SDLK_RIGHT, 0);  // the rumble switched: closed with nothing changed, the controls write nothing
    press(SDLK_x, 0);
    ASSERT_TRUE(until([&] { return word(readable::wSettingsNotSaved) == 1; }, 300)) << shot("stuck");
    wait(4);
    read("settings-controls-not-saved", kHandheld);
}

// The installer of every app the handheld can be given: the present
// waiting, then the app's name on its bar once it has opened.
TEST_P(ScreensReadCleanly, HandheldInstaller) {
    start(kSaves[3]);
    for (int kind = 1; kind < word(readable::wAppKinds); ++kind) {
        if (kind == kInstaller) continue;
        probe_.show(readable::showInstaller, kind, 0);
        if (probe_.app(kind) != 2) {
            ADD_FAILURE() << "the full save's picker does not list app " << kind << " to install";
            continue;
        }
        openMenu();
        ASSERT_TRUE(until([&] { return word(readable::wInstallerStep) == 1; })) << shot("stuck");
        wait(20);
        read("installer-" + std::to_string(kind) + "-waiting", kHandheld);
        press(SDLK_z, 0);
        ASSERT_TRUE(until([&] { return word(readable::wInstallerStep) == 5; }, 600)) << shot("stuck");
        wait(10);
        read("installer-" + std::to_string(kind) + "-installed", kPresentOpened);
        press(SDLK_z, 0);
        ASSERT_TRUE(until([&] { return word(readable::wApp) == kind && word(readable::wAppSettled) == 1; }))
            << shot("stuck");
        closeMenu();
    }
}

// The item popup of every item, at the full save's counts.
TEST_P(ScreensReadCleanly, PopupItems) {
    start(kSaves[3]);
    for (int kind = 0; kind < word(readable::wItemKinds); ++kind) {
        if (!popUp(readable::showItem, kind, 0)) continue;
        read("item-" + std::to_string(kind), {});
        dismiss();
    }
}

// Every friend's card as the story brings it, the newest with its banner,
// and a friend met again (the count's strip without the banner).
TEST_P(ScreensReadCleanly, PopupFriends) {
    const std::vector<Allowance> banner = {
        {Allowance::textOffPanel, readable::eRainbowBanner, "the rainbow banner floats over the level above the card"}};
    start(kSaves[3]);
    for (int f = 0; f < word(readable::wFriends); ++f) {
        if (!popUp(readable::showFriend, f, 1)) continue;
        read("friend-new-" + std::to_string(f), banner);
        dismiss();
    }
    if (popUp(readable::showFriend, 0, 0)) read("friend-again", {});
}

// Every minigame's score card, as it is and with a new best.
TEST_P(ScreensReadCleanly, PopupScorecards) {
    const std::vector<Allowance> banner = {
        {Allowance::textOffPanel, readable::eRainbowBanner, "the rainbow banner floats over the level above the card"}};
    start(kSaves[3]);
    for (int game = 0; game < word(readable::wMinigames); ++game)
        for (const int best : {0, 1}) {
            if (!popUp(readable::showScorecard, game, best)) continue;
            read("scorecard-" + std::to_string(game) + (best ? "-best" : ""), banner);
            dismiss();
        }
}

// The popup of every app the handheld is given.
TEST_P(ScreensReadCleanly, PopupNewApps) {
    start(kSaves[3]);
    for (int kind = 1; kind < word(readable::wAppKinds); ++kind) {
        if (!popUp(readable::showNewApp, kind, 0)) continue;
        read("newapp-" + std::to_string(kind), {});
        dismiss();
    }
}

// Every help message. A key held stands over the lower edge of its HOLD
// tag; the helper robot beside the popup glides in over whatever of the
// level's sprites stands there (no element of the level's own: it may be
// any).
TEST_P(ScreensReadCleanly, PopupHelp) {
    const std::vector<Allowance> help = {
        {Allowance::spriteOverSprite, readable::eKeyIcons, "a held key stands over the lower edge of its HOLD tag", 0,
         readable::eHoldTag},
        {Allowance::spriteOverSprite, readable::eHelper, "the helper robot glides in over the level's sprites", 0,
         readable::kOverAny}};
    start(kSaves[3]);
    for (int message = 0; message < word(readable::wHelpRecords); ++message) {
        if (!popUp(readable::showHelp, message, 0)) continue;
        read("help-" + std::to_string(message), help);
        dismiss();
    }
}

// The palette picker at every palette (each one's name), the controls
// window row by row.
TEST_P(ScreensReadCleanly, PopupLists) {
    start(kSaves[3]);
    if (popUp(readable::showPalettePicker, 0, 0)) {
        walk("palette", SDLK_RIGHT, 1, {}, readable::wOverlaySettled);
        dismiss();
    }
    if (popUp(readable::showControls, 0, 0)) {
        walk("controls", SDLK_DOWN, 1, {}, readable::wOverlaySettled);
        dismiss();
    }
}

// What the station's level lets pass under a popup, a box or a toast read
// there: the player's character in front of the ship (with the first save),
// the talk arrow over it (with the last).
const Allowance kStationPlayer = {Allowance::spriteOverSprite, readable::ePlayerCharacter,
                                  "the player's character and its shield stand in front of the ship", 0,
                                  readable::eShip};
const Allowance kStationArrow = {Allowance::spriteOverSprite, readable::eTalkArrow,
                                 "the talk arrow stands over the ship it points at", 0, readable::eShip};
const std::vector<Allowance> kStationLevel = {kStationPlayer, kStationArrow};

// The missions list mission by mission, before any is cleared and with
// every one cleared. Its cursor frames the selected mission's plate clear
// of the name, the badges their counts clear of their rims.
TEST_P(ScreensReadCleanly, PopupMissions) {
    const std::vector<Allowance> missions = readable::kMissionBadges + std::vector<Allowance>{kStationArrow};
    for (const Save& save : {kSaves[1], kSaves[3]}) {
        start(save);
        if (!popUp(readable::showMissions, 0, 0)) continue;
        walk("missions", SDLK_DOWN, 1, missions, readable::wOverlaySettled);
        dismiss();
    }
}

// The world map's location panel at every location.
TEST_P(ScreensReadCleanly, PopupNavPanel) {
    start(kSaves[3]);
    for (int location = 1; location < word(readable::wLocations); ++location)
        if (popUp(readable::showNavPanel, location, 0)) read("navpanel-" + std::to_string(location), {});
}

// Every toast the game sends, on the counter at the top of the level: its
// text inside its plate, clear of the icon.
TEST_P(ScreensReadCleanly, Toasts) {
    start(kSaves[1]);
    for (int t = 0; t < word(readable::wToasts); ++t) {
        probe_.show(readable::showToast, t, 0);
        until([&] { return word(readable::wToast) == 0; }, 60);  // the one before leaves
        if (!until([&] { return word(readable::wToast) == 1; })) {
            ADD_FAILURE() << "toast " << t << " did not come in: " << shot("stuck");
            continue;
        }
        wait(10);
        read("toast-" + std::to_string(t), kStationLevel);
    }
}

// The dialogue box at the station (the price in shards the text writes,
// before and after the payment, a place's name in its colours) and numbers
// the game formats, at their longest.
TEST_P(ScreensReadCleanly, DialogueBox) {
    start(kSaves[1]);
    for (int line = 0; line < word(readable::wLines); ++line) {
        if (!popUp(readable::showLine, line, 0)) continue;
        read("line-" + std::to_string(line), {kStationPlayer});
        dismiss();
    }
}

// Not read: the pause popup of the second character's missions draws no
// text (a sign in the corner over the greyed picture); the two-player pause
// is left out (front_end_test.cpp says why).

INSTANTIATE_TEST_SUITE_P(, ScreensReadCleanly, testing::Range(0, 8), readable::languageName);

}  // namespace
