// The scorecard: the card that shows how a minigame went. The minigame's
// title and icon, the rank letter in the rank's colours, a judgement word
// with a sticker of the player, the score line and, after a new best, a
// "New High Score!" banner in turning rainbow colours.
//
// The overlay system runs it as okScorecard (showScorecardPopup): the card
// rises from the bottom, ducks the music, plays the rank's jingle and grants
// the minigame's top-rank achievement; player one's confirm or cancel sends
// it down, and its completion then runs once. The scorecards app opens it in
// handheld mode, where it ignores keys, plays nothing and grants nothing,
// and moves the cards sideways with hide and show.
#pragma once

#include <cstdint>

#include "drune/labels.h"
#include "drune/types.h"
#include "korri/kit/oam.h"

namespace systems::overlay::scorecard {

using Proc = void (*)();

enum PopupState : uint8_t {
    psOpened = 0,    // colour cycle only
    psBuilding = 1,  // the card is built this frame
    psReady = 2,     // fade exclusions, layer 0 on
    psMovingIn = 3,
    psShown = 4,
    psMovingOut = 5,
    psGone = 6,      // exclusions off, layer 0 and window 1 off, completion run
};

// A direction names a motion. show starts the card on the side it comes
// from (leftwards: right, rightwards: left, upwards: bottom, downwards:
// top); hide sends it to the side it goes to.
enum Direction : uint8_t { dirLeftwards = 0, dirRightwards = 1, dirUpwards = 2, dirDownwards = 3 };

inline constexpr int kMinigameKindCount = 9;

// The card: columns kCardLeft to kCardRight - 1 of its picture (the
// popup's x is the picture's column 0).
inline constexpr int kCardLeft = 16, kCardRight = 240;

// Card positions, 24.8; off to a side, the card's edge just past the
// screen's (320 pixels wide).
inline constexpr drune::types::Vec2i centeredPos{40 * 256, 10 * 256};
inline constexpr drune::types::Vec2i offscreenRightPos{(320 - kCardLeft) * 256, 10 * 256};
inline constexpr drune::types::Vec2i offscreenLeftPos{-kCardRight * 256, 10 * 256};
inline constexpr drune::types::Vec2i offscreenBottomPos{40 * 256, 180 * 256};
inline constexpr drune::types::Vec2i offscreenTopPos{40 * 256, -80 * 256};

// Frame of the 32 x 32 icon sheet per minigame kind.
inline constexpr uint8_t minigameIconFrame[kMinigameKindCount] = {1, 0, 4, 3, 4, 3, 2, 2, 5};

struct State {
    uint8_t popupState = psOpened;
    drune::types::Vec2i popupPos = {};
    drune::types::Vec2i popupPosTarget = {};
    uint8_t popupMinigame = 0;
    bool customScoreMode = false;
    int64_t customScore = 0;  // the shooter's 256ths pass 32 bits
    bool isHighScore = false;
    bool pdaMode = false;
    Proc onComplete = nullptr;
    int32_t rainbowObjPal = -1;  // sprite bank of the rainbow colours, -1 while not held
    uint8_t rainbowCycleTimer = 0;
    drune::labels::Label labelJudgement = {};
    OBJ_ATTR objIcon = {};
    OBJ_ATTR objSticker = {};
    int32_t stickerPal = -1;  // the sticker's own sprite bank
    bool held = false;        // tiles, banks and the label are taken
    bool excluded = false;    // the card's banks are kept out of fades
    int32_t rank = 0;         // of the card being shown
    char scoreText[48] = {};
    bool operator==(const State&) const = default;
};
extern State state;

void open(bool pdaMode);
void show(uint8_t minigame, uint8_t direction, Proc callback, bool customScoreMode, int64_t customScore,
          bool isHighScore);
void hide(uint8_t direction);
void setCallback(Proc callback);
bool isShowing();
void update();
void draw();
// Gives everything back. A card that has not left yet first does what
// leaving does: its exclusions and display bits go, its completion runs once.
void close();

// The rank 0..13 of a minigame kind as the card shows it (a kind above 8: 0),
// from the custom score or the save record.
int rankOf(uint8_t minigame, bool customScoreMode, int64_t customScore);
// The score line of a kind in the current language.
void formatScore(char* out, std::size_t capacity, uint8_t minigame, bool customScoreMode, int64_t customScore);
// The storefront achievement of a kind's top ranks, null for kinds 0 and 1.
const char* achievementOf(uint8_t minigame);

void moduleInit();

}  // namespace systems::overlay::scorecard
