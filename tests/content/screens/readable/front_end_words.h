// What the reading check's probe does and answers for the screens outside
// the handheld menu (probe/front_end_probe.cpp): readableFront(what, a, b)
// puts the game somewhere, readableFrontWord(w) says what stands there.
#pragma once

namespace readable::front {

// The scenes readableFront(enter, scene, argument) goes to, and the scene
// word's answers.
enum Scene : int {
    sNone = 0,          // another scene, or one still coming in
    sTitle = 1,
    sLangSelect = 2,
    sLicences = 3,
    sMap = 4,           // argument: the location the cursor starts on
    sMissionResults = 5,  // argument: the mission
    sRhythm = 6,        // argument: the song
    sBurger = 7,        // argument: the level (2 endless)
    sFishing = 8,
    sShooterTitle = 9,  // argument: 1 in the hidden mode
    sShooter = 10,
    sPrisonDay = 11,    // argument: the day
    sSlicing = 12,      // the slicing game's level, a game begun
    sLevel = 13,        // any other level
    sSaveFolderInUse = 14,  // the page of a second copy of the game
    sAccessory = 15,    // the accessory screen; argument: 1 when it finds the adapter
    sRudodirResults = 16,  // the second character's results; argument: the frog apples found
    sStoryKeptAside = 17,  // the page of a save file at start, at its longest names; argument: 0 kept aside,
                           // 1 left as it is (the folder takes no writes), 2 left (too many backups)
};

enum Action : int {
    // Every save file written (three story files, the two-player file) and
    // the title shown again to read them.
    saves = 1,
    // On the title's cards: every file at its longest (the widest place
    // name in the language, 99:59:59 played, every friend, 100 per cent;
    // every mission and pawstar).
    longest = 2,
    enter = 3,
    // The minigame on screen at a score (Score below).
    score = 4,
    // The scorecard as a minigame ends: a its kind, at its longest score,
    // b a new best.
    resultCard = 5,
    // The fishing game: a fish of kind a landed, b its first catch.
    landFish = 6,
    // The world map's cursor on location a, the panel pointed at it.
    mapCursor = 7,
    // The slicing game's clock run down to its last second.
    lastSecond = 8,
    // The slicing game begun (as its switch begins it).
    beginSlicing = 9,
    // A notice of the files raised where the game stands, as a save that
    // did not land raises it: a 0 the settings not saved, 1 the language.
    fileNotice = 10,
};

// The scores the score bars are read at: none yet, in the middle of a rank,
// the longest number below the top, the top itself.
enum Score : int { scoreNone = 0, scoreMiddle = 1, scoreLongest = 2, scoreTop = 3 };

enum Word : int {
    scene = 0,          // Scene (sNone while a transition or scene change runs)
    titleStep = 1,      // TitleStep
    titleTab = 2,       // the selected save file's tab (titleTabs of them)
    menuRow = 3,        // the title's selected row
    menuRows = 4,
    menuSettled = 5,    // the title's menu faded in, scrolled and its cursor in place
    missionRow = 6,     // the missions list's selected mission
    resultsState = 7,   // the two-player results' state, -1 without them
    mapSettled = 8,     // the world map navigates, its cursor and panel at rest
    licencesScroll = 9,   // pixels
    licencesBottom = 10,  // the scroll's end, pixels
    playing = 11,       // the minigame on screen has come in and plays (the shooter's title: at rest)
    fishing = 12,       // the fishing game's state, -1 without it
    dayCard = 14,       // the prison day's card is up and at rest
    titleTabs = 16,
    optionControls = 17,  // the options' selected row opens the controls page
    fishingAtRest = 18,   // the fishing game waits for a cast: no card, banner, label or script left
    missions = 19,        // the two-player missions
    fishKinds = 20,       // the kinds of fish
    pageShown = 21,       // a message page is up, faded in and waiting (the save folder's, the accessory's
                          // result, the save file kept aside)
    resultsWaiting = 22,  // the second character's results are open and wait for a key
    mapCursorX = 23,      // the middle of the world map's cursor on the screen
    mapCursorY = 24,
    mapShipX = 25,        // the middle of the world map's ship on the screen
    mapShipY = 26,
};

// The answers the tests wait for: the results' panel shown
// (resultsState), a landed fish's card shown (fishing).
inline constexpr int kResultsShown = 6;
inline constexpr int kFishShown = 7;

// The cards' kinds (resultCard): the fishing game, the rhythm exams' first
// two (their special songs two further on), the burger stand's level (its
// endless level one further), the shooter.
enum Card : int { kFishingCard = 1, kRhythmWoofer = 2, kRhythmTweeter = 3, kBurger = 6, kShooter = 8 };

// The texts a front-end screen means to show (readableMeant): the title's
// lines of what could not be done.
enum MeantText : int { mEraseFailed = 0, mSettingsNotSaved = 1, mLanguageNotSaved = 2 };

// Where the title stands.
enum TitleStep : int { tOther = 0, tPressStart = 1, tMenu = 2, tOptions = 3, tMissions = 4 };

}  // namespace readable::front
