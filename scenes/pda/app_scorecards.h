// The scorecards app: the handheld menu's app for leafing through the
// scorecards of the minigames the player has played, one card at a time
// (the scorecard in handheld mode), with a tab at each screen edge whose
// arrow shows whether a card lies further that way. Holding Left or Right
// sends the card out sideways and brings the neighbour in from the other
// side; the stat box counts the minigames played.
//
// It follows the apps' contract (apps.h).
#pragma once

#include <cstdint>
#include <memory>

#include "korri/kit/oam.h"

namespace scenes::pda::app_scorecards {

inline constexpr int kMaxCards = 9;

enum AppState : uint8_t { asStart = 0, asBrowsing = 1, asClosing = 2 };

// Side tab sprites: left top end, left middle, left arrow, left bottom end,
// then the same four on the right.
enum TabEntry : uint8_t {
    teLeftTop, teLeftMiddle, teLeftArrow, teLeftBottom, teRightTop, teRightMiddle, teRightArrow, teRightBottom,
};

// The app's record, made by show and dropped by close.
struct ScorecardAppVars {
    bool panelSpritesAllocated = false;
    int32_t paletteBank = 0;
    int32_t arrowTiles = 0;   // 4 tiles: frame 0, then frame 1
    int32_t tabEndTiles = 0;  // 4 tiles: upper half the top end, lower half the bottom end
    int32_t tabMiddleTiles = 0;
    OBJ_ATTR entries[8] = {};
    int64_t panelOffset = 0;  // -16 hidden, 0 shown
    uint8_t state = asStart;
    bool closed = false;
    uint8_t played[kMaxCards] = {};
    int64_t count = 0;
    int64_t index = 0;
};

struct State {
    std::unique_ptr<ScorecardAppVars> scorecardAppVars;
    uint8_t currentTransitionDirection = 0;
    uint8_t currentCardMinigame = 0;  // outlives the app: the next opening starts there
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& scorecardAppVars = state.scorecardAppVars;
inline constexpr auto& currentTransitionDirection = state.currentTransitionDirection;
inline constexpr auto& currentCardMinigame = state.currentCardMinigame;

void show(uint8_t style);
void hide(uint8_t style);
void close();
void update();
void draw();

void populateMinigameList();
void nextCard();
void onClosed();
void allocPanelSprites();
void freePanelSprites();
void loadPanelSpriteTiles();
void redrawPanelSpriteTiles();
void updatePanelSpritePositions();

// The stat box's total: the six minigames always counted, and each special
// variant (kinds 4, 5, 7) once played.
int64_t minigameTotal();

void moduleInit();

}  // namespace scenes::pda::app_scorecards
