// The words the reading check's probe answers through readableWord.
#pragma once

namespace readable {

enum Word : int {
    wLevel = 0,       // a level scene stands, no transition or scene change under way
    wMenu = 1,        // the handheld menu is open and ready, an app on screen
    wApp = 2,         // the app on screen (pda::PdaAppKind), -1 outside the menu
    wAppSettled = 3,  // the app has come in and is at rest
    wOverlay = 4,     // the current overlay kind
    wOverlaySettled = 5,  // the current overlay has come in and waits
    wToast = 6,           // the shard counter shows a toast, at rest
    wPage = 7,            // where the app on screen (or else the popup) stands in
                          // what it lists (its first row, item, card ...), -1
                          // when it lists nothing
    wPages = 8,           // how many places it has
    wInstallerStep = 9,   // the installer's step, 0 outside it
    // How many there are of what a popup shows (its show's first argument).
    wItemKinds = 10,
    wFriends = 11,
    wLocations = 12,      // location 0 is none
    wMinigames = 13,
    wAppKinds = 14,       // app kind 0 is none
    wHelpRecords = 15,
    wLines = 16,          // the dialogue lines showLine says
    wToasts = 17,         // the toasts showToast sends
    // The first tile of each on-screen key icon's sprite entry: this word
    // the first entry's, the next kKeyIcons - 1 words the others'.
    wKeyIconTiles = 18,
    // The first tile of the handheld menu's corner label ("DaviVU", three
    // 16 x 16 sprites side by side), -1 outside the menu.
    wCornerLabelTile = 23,
    wLanguage = 24,
    wSettingsNotSaved = 25,  // the settings app stands with its line that the settings were not saved
    wControlsUp = 26,        // the controls popup waits for the player (over the level or in the menu)
    wDialogueLines = 27,     // the dialogue lines the characters say (the string check's)
    wDialogueLine = 28,      // the text id of the dialogue line standing whole in the box, waiting; -1 none
};
inline constexpr int kKeyIcons = 5;
inline constexpr int kCornerLabelTiles = 12;

// What readableShow puts up: a popup of the overlay (its arguments a, b as
// its show procedure takes them), a toast (a: which of the probe's toasts,
// wToasts of them), or a line of the dialogue box (a: which of the probe's
// lines, wLines of them).
enum Show : int {
    showItem = 1,         // a: pickup kind
    showFriend = 2,       // a: friend ordinal, b: a new friend
    showNavPanel = 3,     // a: location
    showScorecard = 4,    // a: minigame, b: a new best
    showPalettePicker = 5,
    showNewApp = 6,       // a: app kind
    showControls = 7,
    showMissions = 8,
    showHelp = 9,         // a: help message
    showToast = 10,
    showLine = 11,
    showInstaller = 12,   // a: app kind, granted but not installed yet (the
                          // menu's next opening on it shows its installer)
    showSweeper = 13,     // a: kSweeperFresh, kSweeperOnMine or kSweeperCleared
                          // (b: the best time before it)
};
// The sweeper's game as showSweeper sets it: a player who has never won; the
// cursor on a mine of the game begun (the next press loses); every safe cell
// of the game begun revealed (the next frame wins).
enum SweeperStep : int { kSweeperFresh = 0, kSweeperOnMine = 1, kSweeperCleared = 2 };
// What readablePlant puts into its planted screen: nothing, or a fault of
// one of the reading check's rules.
enum Plant : int {
    kPlantNone = 0,
    kPlantTextOverText = 1,       // a text written over another
    kPlantTextsTouch = 2,         // a text right under another, their ink touching
    kPlantLinesTouch = 3,         // a text whose two lines touch
    kPlantTextUnderSprite = 4,    // a sprite over a text
    kPlantSpritesOnOneRow = 5,    // an icon over another's last row
    kPlantHiddenWhole = 6,        // a text wholly under the panel's layer
    kPlantOffPanel = 7,           // a text over the panel's border onto the backdrop
    kPlantCut = 8,                // a text past its surface's edge
    kPlantBrokenWord = 9,         // a word the margin breaks
    kPlantIconOnBorder = 10,      // a line's key icon over the panel's border
    kPlantKeyIconOffScreen = 11,  // a key icon past the screen's right edge
    kPlantCornerLabelCovered = 12,  // the corner label under the panel's layer
    kPlantArabicLeftToRight = 13,   // an Arabic word written left to right
    kPlantLatinRightToLeft = 14,    // an English word written right to left
    kPlantArabicUnjoinedLeftToRight = 15,  // Arabic words of letters that join no neighbour, written left to right
    kPlantNumberTurned = 16,        // an Arabic line turned whole for a left-to-right writer, its number's digits too
    kPlantInkHidden = 17,           // a text half under a window that hides its layer
    kPlantSignOffScreen = 18,       // a key icon's sign past the screen's left edge
    kPlantCornerLabelOffScreen = 19,  // the corner label past the screen's right edge
    kPlantUnreadable = 20,          // a text in two fonts: the check cannot read it back
    // The allowances' filter: the faults of four kinds of allowance, each
    // twice, once by the element an allowance names (ePlantedAllowed) and
    // once by its neighbour: a text off the panel ("FREE", "EDGE"), a text
    // in two fonts ("Mine fonts", "Next fonts"), a text half under a window
    // ("Half A", "Half B"), a sprite over the icon (the allowed
    // one from (196, 106), its neighbour from (212, 106)); and the allowed
    // sprite over the icon's badge too (from (196, 90)), not the element it
    // may cover.
    kPlantAllowances = 21,
    kPlantLacking = 22,             // a text with a character its font has no glyph for
    // Not a fault: a text written in the panel's colour on the backdrop, the
    // panel drawn again over it and the text's first letters written there
    // anew in the same frame (a window's picture reloaded under new texts):
    // the new text's art is the panel's, though the old text's ink matches
    // it. Reads cleanly only while the ledger looks at the surfaces before
    // each write.
    kPlantArtReloaded = 23,
};
// What readableDialogue(what, a, b) puts up: the dialogue lines from place a
// (in the string check's order) on, b of them, each waiting for the advance
// key; or a line with a plant (a: DialoguePlant).
enum DialogueStep : int { kDialogueSay = 1, kDialoguePlant = 2 };
enum DialoguePlant : int {
    kDialoguePlantNone = 0,
    kDialogueLeftToRight = 1,   // an Arabic line whose letters join none ("Ah...") laid down left to right
    kDialogueNumberTurned = 2,  // an Arabic line's row with a number turned whole for a left-to-right writer
    kDialogueCut = 3,           // a line whose rows do not fit the box (the first line's rows twice)
    kDialogueIconOverLetter = 4,  // the jump key's line with its icon moved onto the letter before its room
    kDialogueAdvanceOverRow = 5,  // a line with a long second row, the advance key's icon standing in that
                                  // row's far end (where the box had it before)
};
// The elements of the screens that an allowance names (readableElement
// answers where each lies in video memory now; nothing when it is not up).
enum Element : int {
    // The handheld menu.
    eKeyIcons = 0,         // the key icons (every screen's, the controls popup's sets)
    ePicker = 1,           // the app picker: its icons, the selected one's, its bar's ends and strip
    eStatboxIcon = 2,      // the stat box's icon
    eSideTabs = 3,         // the side tabs of the apps that leaf through cards: their pieces and arrows
    eItemsPointer = 4,     // the items' pointer
    eTaskStamps = 5,       // a done task's stamp and its tick
    eTaskBars = 6,         // the tasks' progress bars (8 x 8 pieces)
    eSweeperPointer = 7,   // the sweeper's pointer
    eTrackBar = 8,         // the media player's selection bar: its pieces and its end cap
    eTrackCursor = 9,      // the media player's row cursor
    eTrackMarker = 10,     // the playing row's marker
    eRoomMapIcons = 11,    // the room map's icons
    eConfetti = 12,        // the installer's confetti
    ePresent = 13,         // the installer's present: its quarters, lid and ribbon
    // The overlay.
    eRainbowBanner = 14,   // the rainbow banner's text (the new friend's, the new best's)
    eHoldTag = 15,         // the help popup's HOLD tags
    eHelper = 16,          // the help popup's helper robot
    eMissionBadges = 17,   // the missions list's badges, the cursor over the selected one, the pawstars
    // Over a level.
    ePlayerCharacter = 18, // the player's character and the shield round it
    eShip = 19,            // the player's ship standing in a level
    eTalkArrow = 20,       // the talk arrow over what the player can talk to
    // The front end.
    eTitleTab = 21,        // the title's selected tab and its mark
    eTitleCard = 22,       // the save file's card
    eTitleCardIcons = 23,  // the card's icons down its left side
    eTitleFigures = 24,    // the figures the title draws: the file's character, a mission's two players
    eTitleMenu = 25,       // the title's menu rows (the options' too) and the erase question
    eMissionSidePanel = 26,  // the missions list's side panel with the players' pads
    eLicences = 27,        // the licences' lines
    eFishingPrompt = 28,   // the fishing game's cast prompt
    eNiceCatch = 29,       // the fishing game's nice-catch label
    eFishPicture = 30,     // the caught fish's picture on its card
    eResultsPawstars = 31, // the two-player results' pawstars
    eMapCursor = 32,       // the world map's cursor
    eMapShip = 33,         // the world map's ship
    eMapPlaces = 34,       // the world map's planets and the city
    eRhythmPerformers = 35,  // the rhythm exams' performers, built of parts
    eBurgerPaws = 36,      // the burger stand's chef's paws
    eBurgerFood = 37,      // the burger stand's food, the buns' and the fillings' parts
    eShooterCaption = 38,  // the shooter title's caption under its logo (the hidden mode's)
    eShooterShip = 39,     // the shooter's ship and the pieces it throws off at a roll
    eSlicingPlayer = 40,   // the slicing game's player and the puffs of his blade
    eMessagePage = 41,     // a message page's heading and lines
    eRudodirPanel = 42,    // the second character's results panel's rows
    eVersion = 43,         // the version under that panel
    eShooterLogoStrip = 44,  // the strip under the shooter title's logo
    eTitleNotice = 45,     // the title's line of what could not be done (an erase, the settings)
    // The reading check's planted screen (kPlantAllowances).
    ePlantedAllowed = 46,  // what its allowances name: a sprite and three texts
    ePlantedIcon = 47,     // its icon
    eTitleOptionsFading = 48,  // the title's option rows not wholly inside the list's band (fading out)
    eLicencesAtTheEdge = 49,   // the licences' line across the screen's bottom edge
    // What the sprites the screens let stand over others stand on.
    eItemIcons = 50,       // the items' icons in their cells
    eTaskIcons = 51,       // the tasks' icons
    eSweeperCells = 52,    // the sweeper's board cells
    eTrackIcons = 53,      // the media player's row icons
    eRoomMapRooms = 54,    // the room map's rooms (its chunks of the map)
    eFishCard = 55,        // the fishing game's card: its body's and edge's cells
    eShooterRings = 56,    // the shooter's rings
    eSlicingVegetables = 57,  // the slicing game's vegetables
    eLanguageNotice = 58,  // the language select's line under the rows (the choice not saved)
    kElements = 59,
};

inline constexpr int kCaptureToast = -1;
inline constexpr int kToastFrames = 100000;

}  // namespace readable
