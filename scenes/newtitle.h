// The title: the animated picture of the hero's parked ship under the clouds,
// a key press that lifts the view into the stars, then the save-file tabs with
// a summary card of the selected file and the menu (continue or new game,
// options, erase, quit). From here a story file starts (the ship's take-off,
// then the file's save point or the first scene of a new game), the options
// are changed, a file is erased, the program ends, or on the two-player tab
// the missions popup starts a two-player mission. After a two-player mission
// the results screen soft-resets the game and the title reopens straight onto
// the missions popup.
//
// The scene's record lives from show to hide. The state machine and the
// actions are in newtitle.cpp, the menus in newtitle_menu.cpp, everything
// drawn in newtitle_look.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "drune/anims.h"
#include "drune/labels.h"
#include "drune/scenes.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "options_record.h"
#include "scenes/pda/widget_statbox.h"

namespace scenes::newtitle {

using drune::types::Vec2i;
using Proc = void (*)();

extern const drune::scenes::SceneObj NewTitle;

enum NewTitleState : uint8_t {
    tsIntro = 0,
    tsWaitFadeIn = 1,
    tsPressStart = 2,
    tsLogoMoving = 3,
    tsMenuFadeIn = 4,
    tsMenu = 5,
    tsGameStartFade = 6,
    tsShipTakeoff = 7,
    tsTakeoffSequence = 8,
    tsFadingOut = 9,
    tsOptionsFadeOut = 10,
    tsOptionsFadeIn = 11,
    tsOptions = 12,
    tsControlsFade = 13,
    tsControls = 14,
    tsMissionsFade = 15,
    tsMissionsSetUp = 16,  // passed through within one update
    tsMissions = 17,
};

// One scrolling layer: it moves along a quadratic curve from where it stood
// through a control point to its target, `speed` 256ths of the way a frame.
struct TitleMover {
    uint64_t bg = 0;  // background layer number
    Vec2i pos{};      // 24.8
    Vec2i target{};
    Vec2i start{};
    Vec2i control{};
    int32_t progress = 256;  // 256: arrived
    int32_t speed = 0;
    bool operator==(const TitleMover&) const = default;
};
enum MoverIndex { kFar = 0, kClouds = 1, kShip = 2 };

// What the card shows of one save file.
struct TitleSaveSummary {
    uint16_t locationText = 0;  // TextId
    int64_t playTime = 0;       // frames
    int64_t friends = 0;
    int64_t percent = 0;
    int64_t playerPalette = 0;
    int64_t secondPalette = 0;
    int64_t frogApples = 0;
    uint8_t playerState = 0;  // ability set 0..4
    int64_t missionsCleared = 0;
    int64_t pawstarsFound = 0;
    bool operator==(const TitleSaveSummary&) const = default;
};

// One menu row: what its keys do, its text and the label that shows it.
struct TitleMenuItem {
    Proc select = nullptr;
    Proc left = nullptr;
    Proc right = nullptr;
    uint16_t textId = 0;
    drune::labels::Label label{};
    char text[64] = {};
    bool disabled = false;
};

inline constexpr int kMenuCapacity = 16;
inline constexpr int kOptionsVisibleRows = 6;

struct TitleMenu {
    TitleMenuItem items[kMenuCapacity] = {};
    int64_t count = 0;
    int64_t top = 0;
    int64_t centreX = 0;
    int64_t selected = 0;
    int64_t scrollRow = 0;
    int64_t maxScroll = 0;
    int32_t scrollOffset = 0;  // 1/1024 pixel
    int64_t bandTop = 0;
    int64_t bandBottom = 180;
    int64_t highlightPal = 0;
    int64_t normalPal = 0;
    OBJ_ATTR cursor{};
    bool cursorShown = false;
    bool cursorSnap = false;
    bool cursorDouble = false;
};

// A figure on the card: an animation of the player sheet copied frame by
// frame into its own tiles.
struct CardFigure {
    drune::anims::AnimState anim{};
    int64_t shownFrame = -1;  // the graphic frame in the tiles
    int64_t animId = -1;
    OBJ_ATTR obj{};
};

enum StarLook : uint8_t { kStarsSemi = 0, kStarsOpaque = 1, kStarsHidden = 2 };

// The list a notice line stands with: none, the main menu (over it), the
// options (under them).
enum NoticeList : uint8_t { kNoticeNone = 0, kNoticeMain = 1, kNoticeOptions = 2 };

// Everything the scene draws holds its tiles and palettes here.
struct TitleLook {
    OBJ_ATTR heroUpper{};
    OBJ_ATTR heroLower{};
    int64_t heroShownFrame = -1;
    OBJ_ATTR logo{};
    uint16_t logoGraphic = 0;
    OBJ_ATTR star{};
    uint8_t stars = kStarsSemi;
    OBJ_ATTR exhaust{};
    OBJ_ATTR exhaustTail{};
    OBJ_ATTR cardFrame{};  // first of three pieces (tiles in a row)
    OBJ_ATTR tab{};
    OBJ_ATTR tabMark{};
    OBJ_ATTR cardIcon{};  // first of three 8 x 8 icons
    int cardBank = 0;
    CardFigure figures[3] = {};
    int figureBanks[2] = {};
    drune::labels::Label cardTitle{}, cardLocation{}, cardTime{}, cardCount{}, cardTotal{}, cardPercent{};
    char titleText[32] = {}, locationText[64] = {}, timeText[24] = {}, countText[12] = {}, totalText[12] = {},
         percentText[12] = {};
    drune::labels::Label eraseLines[3] = {};
    drune::labels::Label notice{};
    bool logoBanksTaken = false;
};

inline constexpr int kCodeCount = 8;

// The scene's record (allocated by show, released by hide).
struct NewTitleVars {
    uint8_t state = tsIntro;
    bool blackout = false;
    bool blackoutOneFrame = false;
    TitleMover movers[3] = {};
    int64_t deduverTimer = 0;
    int64_t deduverFrame = 0;
    Vec2i logoPos{};
    Vec2i logoTarget{};
    int32_t logoBlend = 0;
    int32_t logoBlendTarget = 0;
    int32_t menuFade = 0;
    int32_t menuFadeTarget = 0;
    int64_t frameCounter = 0;
    int64_t takeoffTimer = 0;
    TitleMenu menu{};
    Proc savedPaletteCopier = nullptr;
    int64_t codeProgress[kCodeCount] = {};
    bool hyperbeamUnlocked = false;
    bool debugUnlocked = false;
    Vec2i cardPos{};
    Vec2i cardTarget{};
    int32_t cardShake = 0;       // 24.8 pixels
    int32_t cardShakeDecay = 0;  // 24.8 pixels a frame
    int64_t selectedTab = 0;
    bool eraseMode = false;
    bool refreshCard = false;
    TitleSaveSummary titleSaves[5] = {};
    bool controlsFromOptions = false;
    scenes::pda::widget_statbox::Statbox statbox{};  // kind 2, beside the controls popup
    bool missionReturn = false;
    // A line that tells the player what could not be done (the file was not
    // erased, the settings were not saved), shown with its list until the
    // next key pressed there.
    uint8_t notice = kNoticeNone;
    TitleLook look{};
};

namespace menu {
void languageLeft();
void languageRight();
void soundVolumeLeft();
void soundVolumeRight();
}  // namespace menu

struct State {
    std::unique_ptr<NewTitleVars> vars;
    Proc onFadeOut = nullptr;  // runs when the final fade-out is complete
    // The option rows whose procedures do more than step an option.
    Proc languageLeft = menu::languageLeft;
    Proc languageRight = menu::languageRight;
    Proc soundVolumeLeft = menu::soundVolumeLeft;
    Proc soundVolumeRight = menu::soundVolumeRight;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& vars = state.vars;
inline constexpr auto& onFadeOut = state.onFadeOut;

// Fixed places (24.8 in the scene, pixels here).
inline constexpr Vec2i kLogoHidePos = {96, -64};
inline constexpr Vec2i kLogoShowPos = {96, -2};
inline constexpr Vec2i kCardShowPos = {13, 105};
inline constexpr Vec2i kCardHidePos = {-136, 105};
inline constexpr Vec2i kShipDeduverPos = {216, 24};
inline constexpr Vec2i kShipExhaustOffset = {124, 97};

// Tabs 0, 1, 2 are the story files 0, 1, 2; tab 3 the two-player file 4.
inline constexpr int kTabCount = 4;
inline constexpr int kTwoPlayerTab = 3;
inline constexpr int kTwoPlayerFile = 4;
int tabFile(int64_t tab);
// The save file of the selected tab is empty.
bool selectedFileEmpty();

// The two player figures of the missions popup at two screen positions
// (pixels) and a sprite priority; nothing when the first lies off the screen.
void drawMpTitleDeduvers(Vec2i first, Vec2i second, int priority);
// The figures' palettes from the selected file's colour sets.
void updateMpTitleDeduverPals();
// Two-player input: from the mission return with the keyboard-only word,
// otherwise keyboard-only when the confirming key press came from the keyboard.
void mpBegin(bool fromMissionReturn);

// The key sequences (held with Look): handheld key indices, A and B swapped
// in the twins.
extern const uint8_t hyperbeamCheatCode[9];
extern const uint8_t ferretCheatCode[11];
extern const uint8_t debugCheatCode[11];
extern const uint8_t hyperbeamCheatCodeAlt[9];
extern const uint8_t ferretCheatCodeAlt[11];
extern const uint8_t debugCheatCodeAlt[11];

// Sets or clears the hyperbeam in the save record as the code says.
void applyHyperbeamCode();

void moduleInit();

}  // namespace scenes::newtitle
