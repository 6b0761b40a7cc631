// The friend card: a card with the friend's animated portrait, a picture,
// the card number, name, description and life goal.
//
// Story mode (overlay kind okFriendPopup, through showFriendPopup): the
// card drops in from the top with a strip below it counting the friends
// made, and the newest friend's card carries a "New friend!" banner in
// turning rainbow colours; the player sends it up again.
//
// Browse mode: the handheld's friend cards app drives it directly (open,
// show, hide, close, update, draw) to leaf through every friend made, with
// side panels and arrows at the screen's edges. Holding Left or Right leafs
// faster the longer it is held.
#pragma once

#include <cstdint>

#include "drune/animdata.h"
#include "korri/kit/oam.h"

namespace systems::overlay::friendpopup {

using Proc = void (*)();

enum PopupState : uint8_t {
    psIdle = 0,
    psClearing = 1,
    psFinding = 2,
    psStrip = 3,
    psLoadCard = 4,
    psWriteCard = 5,
    psArriving = 6,
    psMoving = 7,
    psWaiting = 8,
    psLeaving = 9,
    psDone = 10,
};

enum Movement : uint8_t {
    mvNone = 0,
    mvDropIn = 1,
    mvLiftOut = 2,
    mvInFromRight = 3,
    mvOutToLeft = 4,
    mvInFromLeft = 5,
    mvOutToRight = 6,
};

enum PendingAction : uint8_t {
    paFinish = 0,
    paNone = 1,
    paNext = 2,
    paPrevious = 3,
    paFirst = 4,
    paLast = 5,
};

inline constexpr int64_t kCardX = 40;
inline constexpr int64_t kCardHiddenY = -104;
inline constexpr int64_t kStripHidden = 188;
inline constexpr int64_t kStripShown = 112;
inline constexpr int64_t kPanelHidden = -16;
inline constexpr int kStoryFirstTile = 348;
inline constexpr int kBrowseFirstTile = 304;

// A sprite of the card: its attribute words (position in the draw), tiles
// and palette bank; the graphic whose palette it took.
struct CardSprite {
    OBJ_ATTR obj = {};
    int tile = -1;
    int bank = -1;
    uint16_t graphic = 0;
    int frame = -1;  // the frame in its tiles, -1 none yet
    bool operator==(const CardSprite&) const = default;
};

// The open popup (from open to close).
struct Popup {
    bool hideRequest = false;
    bool browseMode = false;
    bool storyMode = false;
    bool splitHandlerInstalled = false;
    bool splitApplied = false;  // a story card draws through the split layout
    const drune::anims::AnimData* portraitAnim = nullptr;
    int64_t portraitTimer = 0, portraitFrame = 0;
    const drune::anims::AnimData* pictureAnim = nullptr;
    int64_t pictureTimer = 0, pictureFrame = 0;
    CardSprite portrait = {};
    CardSprite picture = {};
    CardSprite extra = {};
    int32_t extraX = 0, extraY = 0;
    bool cardSpritesLoaded = false;
    bool cardSpritesShown = false;
    // The browse panels: a bar on each side with its arrow.
    OBJ_ATTR panel[10] = {};
    int panelBank = -1;
    int panelTiles[3] = {-1, -1, -1};  // arrow, ends, middle
    bool panelLoaded = false;
    int64_t panelOffset = kPanelHidden;
    bool rainbowTilesInUse = false;
    bool excluded = false;  // the banks are kept out of fades
    int64_t cardX = kCardX;
    int64_t cardYOffset = kCardHiddenY;
    int64_t dropSpeed = 0;
    int64_t stripTop = kStripHidden;
    int64_t scrollSteps = 0;  // negative: steps to the left in a row
    bool operator==(const Popup&) const = default;
};

struct State {
    uint8_t popupState = psIdle;
    uint8_t movement = mvNone;
    int16_t slideIndex = 0;
    uint8_t pendingAction = paNone;
    int16_t friendOrd = -1;  // -1: the first friend made
    int16_t unlockedFriendIndex = 0;
    int64_t newestFriendOrd = -1;
    int cardFirstTile = kBrowseFirstTile;
    int nextTile = kBrowseFirstTile;
    uint8_t friendCardStatIrqOverride = 0;  // 1: an area visual owns the line handler
    uint32_t frameCounter = 0;
    Proc onComplete = nullptr;
    bool exists = false;
    Popup popup = {};
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& friendOrd = state.friendOrd;
inline constexpr auto& unlockedFriendIndex = state.unlockedFriendIndex;
inline constexpr auto& newestFriendOrd = state.newestFriendOrd;
inline constexpr auto& friendCardStatIrqOverride = state.friendCardStatIrqOverride;

void open(bool storyMode, bool browseMode);
void show(Proc completion);
// The friend to show; with the flag it is the newest friend. A card on its
// way or up starts again from its first step.
void setFriend(uint8_t friendId, bool newFriend);
// Sends the card up as if dismissed.
void hide();
// Gives everything back, then runs a completion still pending.
void close();
void update();
void draw();
// True while the popup exists and draws through the split layout: with its
// own line handler, or through the handler of the area visual that set
// friendCardStatIrqOverride (which then runs the split layout's handler).
bool getFriendCardStatIrqApplied();

void moduleInit();

}  // namespace systems::overlay::friendpopup
