// Every screen outside the handheld menu reads cleanly (readable.h says how
// each is measured): the title with its save files' cards, its menus and
// every options page, and the lines that say what could not be done there,
// the language select, the licences, the missions list, the two-player
// results, the world map's panel over every place, the minigames' score bars
// and their cards as a game ends, the prison's day card, the pages built on
// the message page (the save folder in use, the accessory screen's result,
// the save file kept aside) and the second character's mission results.
// Each test reads its screens through the real game module in one
// language (the tests run once per language), at the longest numbers a
// player meets, and names every fault as a player would see it; the
// screen's picture with the faults framed goes to the golden-failures folder
// (fixture.h).
//
// Left out: the debug menu (a developer's page behind a key sequence, in
// English only, never shown to a player); the two-player pause (the
// handheld's settings app over the darkened level: its rows are read by
// HandheldSettings, the pause itself is pictured by PauseGolden, its stat
// box is not read yet).
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "read_only_folder.h"
#include "tests/content/screens/readable/fixture.h"
#include "tests/content/screens/readable/front_end_words.h"
#include "tests/content/screens/readable/probe_words.h"
#include "tests/content/screens/readable/readable.h"
#include "tests/content/screens/readable/screen.h"

namespace {

namespace front = readable::front;
using readable::Allowance;

// The save file's card: the selected tab stands on the card's top edge, and
// the card's icons down its left side and the file's character at its lower
// right stand on the card.
const std::vector<Allowance> kTitle = {
    {Allowance::spriteOverSprite, readable::eTitleTab, "the selected tab stands on the card's top edge", 0,
     readable::eTitleCard},
    {Allowance::spriteOverSprite, readable::eTitleCardIcons, "the card's icons (the heart, the cup) stand on the card",
     0, readable::eTitleCard},
    {Allowance::spriteOverSprite, readable::eTitleFigures, "the file's character stands on the card", 0,
     readable::eTitleCard},
};
// Texts that stand on no panel by design: the title's menus, the licences,
// the new best's banner, the fishing game's prompts.
// The menu's rows stand off the card's panel with the erase question up (in
// every language), beside the third file's card (in French, Spanish,
// Japanese and Portuguese, whose rows reach off it there) and the fourth's
// (in Spanish and Portuguese), and with the line of what could not be done
// under them: the settings' (in French, Spanish, Japanese, Chinese and
// Portuguese), the language's (in English, Japanese, Chinese and German).
const std::vector<Allowance> kTitleMenu =
    kTitle + std::vector<Allowance>{
                 {Allowance::textOffPanel, readable::eTitleMenu,
                  "the menu's rows and the erase question stand on the sky, no panel behind them",
                  0, -1, readable::kEveryLanguage, {"title-erase"}},
                 {Allowance::textOffPanel, readable::eTitleMenu,
                  "the menu's rows stand on the sky beside the third file's card, no panel behind them",
                  0, -1, readable::kFr | readable::kEs | readable::kJa | readable::kPt, {"title-tab2"}},
                 {Allowance::textOffPanel, readable::eTitleMenu,
                  "the menu's rows stand on the sky beside the fourth file's card, no panel behind them",
                  0, -1, readable::kEs | readable::kPt, {"title-tab3"}},
                 {Allowance::textOffPanel, readable::eTitleMenu,
                  "the menu's rows stand on the sky over the settings' line of what could not be done, no panel behind them",
                  0, -1, readable::kFr | readable::kEs | readable::kJa | readable::kZh | readable::kPt,
                  {"title-settings-not-saved"}},
                 {Allowance::textOffPanel, readable::eTitleMenu,
                  "the menu's rows stand on the sky over the language's line of what could not be done, no panel behind them",
                  0, -1, readable::kEn | readable::kJa | readable::kZh | readable::kDe, {"title-language-not-saved"}}};
const std::vector<Allowance> kTitleOptions =
    kTitle + std::vector<Allowance>{
                 {Allowance::textOffPanel, readable::eTitleMenu,
                  "the option rows stand on the sky (their band, and the rows fading at its ends), no panel behind them"},
                 {Allowance::inkHidden, readable::eTitleOptionsFading,
                  "the rows over and under the list's band fade out as the list scrolls"}};
const std::vector<Allowance> kLicences = {
    {Allowance::textOffPanel, readable::eLicences, "the licences' lines stand on the backdrop, no panel behind them"},
    {Allowance::inkHidden, readable::eLicencesAtTheEdge, "the line at the screen's bottom edge scrolls out under it"}};
const std::vector<Allowance> kNewBest = {
    {Allowance::textOffPanel, readable::eRainbowBanner, "the new best's banner floats over the level above the card"}};
// The fishing game's prompts stand in their outlines over the scene.
const std::vector<Allowance> kFishing = {
    {Allowance::textOffPanel, readable::eFishingPrompt, "the cast prompt stands over the pier's wall in its outline"},
    {Allowance::textOffPanel, readable::eNiceCatch, "the nice-catch label stands on the sky in its outline"},
};
// The caught fish's picture stands in the card's window, over the window's
// cells.
const std::vector<Allowance> kFishCard =
    kFishing + std::vector<Allowance>{
                   {Allowance::spriteOverSprite, readable::eFishPicture, "the fish's picture stands in the card's window",
                    0, readable::eFishCard}};

class ScreensReadCleanly : public readable::ReadingFixture {
protected:
    void SetUp() override {
        ReadingFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(probe_.front && probe_.frontWord) << "the probe's front-end functions are missing";
        probe_.language(language());
    }

    int word(front::Word w) { return probe_.frontWord(w); }
    // A text the screen means to show, in the test's language, held by the
    // element.
    readable::Meant meant(front::MeantText which, int element, const std::string& what) {
        char text[512] = {};
        if (!probe_.meant || probe_.meant(which, text, sizeof text) < 0)
            ADD_FAILURE() << "the probe has no text " << which << " for " << what;
        return {element, text, what};
    }
    void act(front::Action what, int a = 0, int b = 0) {
        ASSERT_EQ(probe_.front(what, a, b), 1) << "the probe could not do " << what;
    }
    // The scene entered and come in.
    void enter(front::Scene scene, int argument = 0) {
        act(front::enter, scene, argument);
        ASSERT_TRUE(until([&] { return word(front::scene) == scene; }, 900))
            << "scene " << scene << " did not come in: " << shot("stuck");
    }

    // Where the front end stands, for a step that did not get where it went.
    std::string where() {
        std::string out = "scene " + std::to_string(word(front::scene)) + ", title step " +
                          std::to_string(word(front::titleStep)) + ", row " + std::to_string(word(front::menuRow)) +
                          " of " + std::to_string(word(front::menuRows)) + ", settled " +
                          std::to_string(word(front::menuSettled));
        return out + "; " + shot("stuck");
    }
    // Presses the key until the word reads the value (at most `limit` presses).
    bool pressUntil(int32_t key, front::Word w, int value, int limit = 20) {
        for (int n = 0; n < limit && word(w) != value; ++n) press(key, 3);
        return word(w) == value;
    }

    // The title with the save files at their longest, its menu up.
    void titleMenu() {
        act(front::saves);
        ASSERT_TRUE(until([&] { return word(front::titleStep) == front::tPressStart; }, 900)) << where();
        act(front::longest);
        press(SDLK_RETURN);
        ASSERT_TRUE(until([&] { return word(front::titleStep) == front::tMenu && word(front::menuSettled); }))
            << where();
        wait(10);
    }
    void settle() {
        if (!until([&] { return word(front::menuSettled) == 1; }, 240)) ADD_FAILURE() << where();
        wait(4);
    }
    // The probe's own overlay at rest (a popup, a card).
    bool overlaySettled(int limit = 600) {
        return until([&] { return probe_.word(readable::wOverlaySettled) == 1; }, limit);
    }
    // The minigame in the scene come in and playing.
    // (A game that greets the player first is answered with the confirm key.)
    void play(front::Scene scene, int argument = 0) {
        enter(scene, argument);
        if (scene == front::sSlicing) act(front::beginSlicing);
        for (int n = 0; n < 20 && !until([&] { return word(front::playing) == 1; }, 60); ++n) press(SDLK_z, 2);
        ASSERT_EQ(word(front::playing), 1) << "the game did not begin: " << where();
        wait(90);  // prompts and bars glide into place
    }
    // The minigame's score bar read at every score, then the card of its
    // kind as the game ends (at its longest score, a new best and not).
    void scores(const std::string& what, const std::vector<Allowance>& allowances = {}) {
        for (const auto& [at, name] : {std::pair{front::scoreNone, "none"}, std::pair{front::scoreMiddle, "middle"},
                                       std::pair{front::scoreLongest, "longest"}, std::pair{front::scoreTop, "top"}}) {
            act(front::score, at);
            wait(6);
            read(what + "-score-" + name, allowances);
        }
    }
    void resultCards(const std::string& what, int kind, const std::vector<Allowance>& allowances = {}) {
        for (const bool best : {false, true}) {
            act(front::resultCard, kind, best);
            if (!overlaySettled()) {
                ADD_FAILURE() << what << "'s card did not come up: " << where();
                return;
            }
            wait(20);
            read(what + "-card" + (best ? "-best" : ""), best ? allowances + kNewBest : allowances);
            press(SDLK_z, 2);
            until([&] { return probe_.word(readable::wOverlaySettled) != 1; }, 120);
            wait(30);
        }
    }
};

// The title: each save file's tab with its card and the menu beside it, the
// erase question, every row of the options (the list scrolls) and the
// controls page they open.
TEST_P(ScreensReadCleanly, Title) {
    titleMenu();
    for (int tab = 0; tab < word(front::titleTabs); ++tab) {
        ASSERT_TRUE(pressUntil(SDLK_RIGHT, front::titleTab, tab)) << where();
        wait(20);
        read("title-tab" + std::to_string(tab), kTitleMenu);
    }
    ASSERT_TRUE(pressUntil(SDLK_LEFT, front::titleTab, 0)) << where();
    wait(10);
    // ERASE (the third row), then its question.
    ASSERT_TRUE(pressUntil(SDLK_DOWN, front::menuRow, 2)) << where();
    press(SDLK_z, 2);
    settle();
    read("title-erase", kTitleMenu);
    press(SDLK_x, 2);
    settle();
    // OPTIONS, row by row to the last.
    ASSERT_TRUE(pressUntil(SDLK_DOWN, front::menuRow, 1)) << where();
    press(SDLK_z, 2);
    ASSERT_TRUE(until([&] { return word(front::titleStep) == front::tOptions; })) << where();
    settle();
    const int rows = word(front::menuRows);
    int controls = -1;
    for (int row = 0; row < rows; ++row) {
        ASSERT_TRUE(pressUntil(SDLK_DOWN, front::menuRow, row)) << where();
        settle();
        read("title-options-" + std::to_string(row), kTitleOptions);
        if (word(front::optionControls) == 1) controls = row;
    }
    // The controls page (the popup with the stat box beside it).
    ASSERT_GE(controls, 0) << "no controls row";
    ASSERT_TRUE(pressUntil(SDLK_UP, front::menuRow, controls)) << where();
    press(SDLK_z, 2);
    ASSERT_TRUE(overlaySettled()) << "the controls did not come up: " << where();
    wait(20);
    read("title-controls", kTitle + std::vector<Allowance>{readable::kStatboxHint});
}

// The lines that say what could not be done, as a player meets them on a
// save folder that takes no writes (refused at the runner's lowest file
// layer): the erase not done, over the main menu; the settings not saved,
// over the main menu as the options close and under the options as the
// controls close.
TEST_P(ScreensReadCleanly, TitleNotices) {
    const auto line = [&](front::MeantText which) {
        return std::vector<readable::Meant>{meant(which, readable::eTitleNotice, "the title's line of what could not be done")};
    };
    titleMenu();
    test::ReadOnlyFolder readOnly;
    // ERASE, then YES.
    ASSERT_TRUE(pressUntil(SDLK_DOWN, front::menuRow, 2)) << where();
    press(SDLK_z, 2);
    settle();
    ASSERT_TRUE(pressUntil(SDLK_DOWN, front::menuRow, 1)) << where();
    press(SDLK_z, 2);
    settle();
    read("title-not-erased", kTitleMenu, line(front::mEraseFailed));
    // OPTIONS, the flashing changed, and back.
    ASSERT_TRUE(pressUntil(SDLK_DOWN, front::menuRow, 1)) << where();
    press(SDLK_z, 2);
    ASSERT_TRUE(until([&] { return word(front::titleStep) == front::tOptions; })) << where();
    settle();
    ASSERT_TRUE(pressUntil(SDLK_DOWN, front::menuRow, 1)) << where();
    press(SDLK_LEFT, 2);
    press(SDLK_x, 2);
    ASSERT_TRUE(until([&] { return word(front::titleStep) == front::tMenu; })) << where();
    settle();
    read("title-settings-not-saved", kTitleMenu, line(front::mSettingsNotSaved));
    // The language not saved (the storefront's, at a first start), told on
    // the title as it comes to its menu.
    press(SDLK_DOWN, 2);
    act(front::fileNotice, 1);
    settle();
    read("title-language-not-saved", kTitleMenu, line(front::mLanguageNotSaved));
    // OPTIONS, CONTROLS, and back to the options.
    ASSERT_TRUE(pressUntil(SDLK_DOWN, front::menuRow, 1)) << where();
    press(SDLK_z, 2);
    ASSERT_TRUE(until([&] { return word(front::titleStep) == front::tOptions; })) << where();
    settle();
    for (int row = 0; row < word(front::menuRows) && word(front::optionControls) != 1; ++row) {
        ASSERT_TRUE(pressUntil(SDLK_DOWN, front::menuRow, row)) << where();
        settle();
    }
    ASSERT_EQ(word(front::optionControls), 1) << where();
    press(SDLK_z, 2);
    ASSERT_TRUE(overlaySettled()) << "the controls did not come up: " << where();
    wait(20);
    press(SDLK_RIGHT, 2);  // the rumble switched
    press(SDLK_x, 2);
    ASSERT_TRUE(until([&] { return word(front::titleStep) == front::tOptions; })) << where();
    settle();
    read("title-options-controls-not-saved", kTitleOptions, line(front::mSettingsNotSaved));
}

// The two-player tab's missions list, mission by mission: its badges, and
// the mission's two players on their pads in the panel at its left.
const std::vector<Allowance> kMissionPlayers = readable::kMissionBadges + std::vector<Allowance>{
    {Allowance::spriteOverSprite, readable::eTitleFigures, "the mission's two players stand on their pads", 0,
     readable::eMissionSidePanel}};
// The two-player tab's missions list, mission by mission.
TEST_P(ScreensReadCleanly, Missions) {
    titleMenu();
    ASSERT_TRUE(pressUntil(SDLK_RIGHT, front::titleTab, word(front::titleTabs) - 1)) << where();
    wait(10);
    ASSERT_TRUE(pressUntil(SDLK_UP, front::menuRow, 0)) << where();
    press(SDLK_z, 2);
    ASSERT_TRUE(until([&] { return word(front::titleStep) == front::tMissions; }, 300)) << where();
    ASSERT_TRUE(overlaySettled()) << "the missions did not come up: " << where();
    wait(20);
    for (int m = 0; m < word(front::missions); ++m) {
        ASSERT_TRUE(pressUntil(SDLK_DOWN, front::missionRow, m)) << where();
        wait(20);
        read("missions-" + std::to_string(m), kMissionPlayers);
    }
}

// The two-player results of every mission, their panel at rest.
TEST_P(ScreensReadCleanly, MissionResults) {
    for (int m = 0; m < word(front::missions); ++m) {
        enter(front::sMissionResults, m);
        ASSERT_TRUE(until([&] { return word(front::resultsState) == front::kResultsShown; }, 1500)) << where();
        wait(60);
        read("results-" + std::to_string(m),
             {{Allowance::spriteOverSprite, readable::eResultsPawstars,
               "the pawstars stand in a row, each over the one before", 0, readable::eResultsPawstars}});
    }
}

// The language select and the licences, from their top to their end.
TEST_P(ScreensReadCleanly, LanguageAndLicences) {
    enter(front::sLangSelect);
    wait(60);
    read("languages");
    {
        // The language chosen on a save folder that takes no writes: the
        // line under the rows says so, in that language.
        constexpr int kRowOf[8] = {0, 1, 3, 5, 6, 4, 7, 2};  // the rows in the menus' order of the languages
        test::ReadOnlyFolder readOnly;
        for (int row = 0; row < kRowOf[language()]; ++row) press(SDLK_DOWN, 4);
        press(SDLK_z, 10);
        // Read with the pattern behind the rows where the first read had it
        // (it scrolls a pixel a frame and repeats every 256).
        wait(256 - (5 * kRowOf[language()] + 11));
        read("languages-not-saved", {},
             {meant(front::mLanguageNotSaved, readable::eLanguageNotice,
                    "the language select's line that the choice was not saved")});
    }
    enter(front::sLicences);
    wait(30);
    const int bottom = word(front::licencesBottom);
    for (int at = 0; at < bottom; at += 120) {
        session_->key(SDLK_DOWN, true);
        until([&] { return word(front::licencesScroll) >= at; }, 900);
        session_->key(SDLK_DOWN, false);
        wait(4);
        read("licences-" + std::to_string(word(front::licencesScroll)), kLicences);
    }
}

// The world map's panel over every place. Its cursor's corners and arrows
// frame the planet it points at (the cursor's own square, 48 pixels round
// its middle); the ship flies over the planets on its way to it.
TEST_P(ScreensReadCleanly, WorldMap) {
    enter(front::sMap, 1);
    for (int location = 1; location < probe_.word(readable::wLocations); ++location) {
        act(front::mapCursor, location);
        wait(2);
        if (!until([&] { return word(front::mapSettled) == 1; }, 300)) {
            ADD_FAILURE() << "the map did not settle on " << location << ": " << where();
            continue;
        }
        wait(30);
        read("map-" + std::to_string(location),
             {{Allowance::spriteOverSprite, readable::eMapCursor, "the cursor frames the planet it points at", 0,
               readable::eMapPlaces},
              {Allowance::spriteOverSprite, readable::eMapShip, "the ship flies over the planets on its way", 0,
               readable::eMapPlaces}});
    }
    // A notice of the files on the map's counter (one carried from the level
    // the ship left, or raised here).
    act(front::fileNotice, 0);
    wait(40);
    read("map-notice");
}

// The rhythm exams' score bar. The stage's performers are built of parts:
// the microphone's jointed arm, the dancer on his drum.
TEST_P(ScreensReadCleanly, Rhythm) {
    play(front::sRhythm, 0);
    scores("rhythm", {{Allowance::spriteOverSprite, readable::eRhythmPerformers, "the performers are built of parts",
                       0, readable::eRhythmPerformers}});
}

// The burger stand: a level's score bar and the endless level's. The chef's
// paws hold the buns.
TEST_P(ScreensReadCleanly, Burger) {
    const std::vector<Allowance> paws = {
        {Allowance::spriteOverSprite, readable::eBurgerFood, "the chef's paws hold the buns", 0, readable::eBurgerPaws}};
    play(front::sBurger, 0);
    scores("burger", paws);
    play(front::sBurger, 2);
    scores("burger-endless", paws);
}

// The arcade shooter: its title with the best score and the shards, in the
// hidden mode too (its caption and sticker in), its score bar.
TEST_P(ScreensReadCleanly, Shooter) {
    for (const bool hidden : {true, false}) {
        // (No key here: the confirm key would start a run.)
        enter(front::sShooterTitle, hidden);
        ASSERT_TRUE(until([&] { return word(front::playing) == 1; })) << where();
        if (hidden)
            read("shooter-title-hidden",
                 {{Allowance::spriteOverSprite, readable::eShooterCaption,
                   "the hidden mode's caption tucks its top under the logo's strip (the Arabic one reaches it)", 0,
                   readable::eShooterLogoStrip, readable::languageBit(readable::kArabic)}});
        else
            read("shooter-title");
    }
    play(front::sShooter);
    scores("shooter", {{Allowance::spriteOverSprite, readable::eShooterShip, "the ship flies through the rings", 0,
                        readable::eShooterRings},
                       {Allowance::spriteOverSprite, readable::eShooterShip,
                        "the pieces the ship throws off at a roll fly over it", 0, readable::eShooterShip}});
}

// Fishing: the game waiting for a cast, every fish's card as it is landed
// (a first catch and a later one).
TEST_P(ScreensReadCleanly, Fishing) {
    play(front::sFishing);
    read("fishing", kFishing);
    for (int kind = 0; kind < word(front::fishKinds); ++kind) {
        for (const bool first : {true, false}) {
            act(front::landFish, kind, first);
            if (!until([&] { return word(front::fishing) == front::kFishShown; }, 300)) {
                ADD_FAILURE() << "fish " << kind << " was not shown: " << where();
                continue;
            }
            wait(120);
            read("fish-" + std::to_string(kind) + (first ? "-first" : ""), kFishCard);
            // The card closed and the fisher's word on a new kind read through, as before any cast.
            if (!until([&] {
                    if (word(front::fishingAtRest) != 1) press(SDLK_z, 8);
                    return word(front::fishingAtRest) == 1;
                }, 300))
                ADD_FAILURE() << "the fishing game did not come back after fish " << kind << ": " << shot("stuck");
        }
    }
}

// The cards a minigame ends with, each at its longest score, a new best and
// not, over the level the game returns to (the prison).
TEST_P(ScreensReadCleanly, ResultCards) {
    ASSERT_TRUE(probe_.story("LunarPen"));
    probe_.language(language());
    ASSERT_TRUE(until([&] { return probe_.word(readable::wLevel) == 1; }, 1200)) << where();
    wait(30);
    resultCards("fishing", front::kFishingCard);
    resultCards("rhythm-woofer", front::kRhythmWoofer);
    resultCards("rhythm-tweeter", front::kRhythmTweeter);
    resultCards("rhythm-woofer-special", front::kRhythmWoofer + 2);
    resultCards("rhythm-tweeter-special", front::kRhythmTweeter + 2);
    resultCards("burger", front::kBurger);
    resultCards("burger-endless", front::kBurger + 1);
    resultCards("shooter", front::kShooter);
}

// The slicing game: its score and clock, at the last second. The player's
// bubble and blade are drawn over him.
TEST_P(ScreensReadCleanly, Slicing) {
    const std::vector<Allowance> player = {
        {Allowance::spriteOverSprite, readable::eSlicingPlayer, "the puffs of the player's blade are drawn over him", 0,
         readable::eSlicingPlayer},
        {Allowance::spriteOverSprite, readable::eSlicingPlayer, "the player stands over the vegetables he slices", 0,
         readable::eSlicingVegetables}};
    play(front::sSlicing);
    scores("slicing", player);
    act(front::lastSecond);
    wait(4);
    read("slicing-last-second", player);
}

// The prison's day card, the first day and the longest number of days.
TEST_P(ScreensReadCleanly, PrisonDay) {
    for (const int day : {1, 9, 99}) {
        enter(front::sPrisonDay, day);
        ASSERT_TRUE(until([&] { return word(front::dayCard) == 1; }, 300)) << where();
        wait(20);
        read("prison-day-" + std::to_string(day));
    }
}

// The pages built on the message page: the save folder in use (a second
// copy of the game), the accessory screen's result with the adapter found
// and not, the save file at start kept aside (at its longest names) and
// left as it is (the folder takes no writes; too many backups). (No key
// here: confirming the save folder's page ends the program.)
TEST_P(ScreensReadCleanly, MessagePages) {
    const std::vector<Allowance> pattern = {
        {Allowance::textOffPanel, readable::eMessagePage, "the heading and lines stand on the moving pattern, no panel"}};
    const auto page = [&](front::Scene scene, int argument, const std::string& what) {
        enter(scene, argument);
        ASSERT_TRUE(until([&] { return word(front::pageShown) == 1; }, 600)) << where();
        wait(10);
        read(what, pattern);
    };
    // (The page of the save file is told what to say before it comes in: it
    // comes each time from another page.)
    page(front::sStoryKeptAside, 1, "save-file-left-no-writes");
    page(front::sSaveFolderInUse, 0, "save-folder-in-use");
    page(front::sStoryKeptAside, 2, "save-file-left-too-many-backups");
    page(front::sAccessory, 1, "accessory-found");
    page(front::sStoryKeptAside, 0, "save-file-kept-aside");
    page(front::sAccessory, 0, "accessory-not-found");
}

// The second character's mission results in the longest time the panel
// shows, with some frog apples and with all of them (the dancing one). The
// panel (from (8, 50) to (136, 114)) is translucent over the drifting
// pattern; the version stands on the pattern under it.
TEST_P(ScreensReadCleanly, RudodirResults) {
    for (const int apples : {5, 8}) {
        enter(front::sRudodirResults, apples);
        ASSERT_TRUE(until([&] { return word(front::resultsWaiting) == 1; }, 600)) << where();
        wait(10);
        read("rudodir-results-" + std::to_string(apples),
             {{Allowance::textOffPanel, readable::eRudodirPanel,
               "the panel is translucent: the pattern shows through its rows"},
              {Allowance::textOffPanel, readable::eVersion, "the version stands on the pattern under the panel"}});
    }
}

INSTANTIATE_TEST_SUITE_P(, ScreensReadCleanly, testing::Range(0, 8), readable::languageName);

}  // namespace
