// The minesweeper app: a game on a board of 14 x 6 cells with 10 mines,
// played with the handheld keys: the first reveal is always safe and opens
// an empty region, empty regions flood open, a number whose flags are all
// placed opens its other neighbours (chording), flags may outnumber the
// mines. A face reacts, a timer counts the seconds; wins (at most 999) and
// the best time are saved, with a storefront stat and two achievements.
// The board outlives the app, so a game in progress goes on when the app is
// shown again.
//
// It follows the apps' contract (apps.h).
#pragma once

#include <cstdint>
#include <memory>

#include "drune/anims.h"
#include "scenes/pda/appwindow.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/widget_timer.h"

namespace scenes::pda::app_minesweeper {

inline constexpr int kWidth = 14, kHeight = 6, kCells = kWidth * kHeight, kMines = 10;
inline constexpr int kSafeCells = kCells - kMines;  // 74
inline constexpr int kStackSize = 88;
inline constexpr uint16_t kMaxWins = 999;

// Cell bits; the neighbouring mines in bits 4-7.
inline constexpr uint8_t cbMine = 1, cbRevealed = 2, cbFlagged = 4, cbMark = 8;
inline constexpr int neighbours(uint8_t cell) { return cell >> 4; }

enum GameState : uint8_t { gsNotStarted = 0, gsPlaying = 1, gsLost = 2, gsWon = 3, gsClearing = 4 };

// Cell images, in the order of the image set.
enum CellImage : uint8_t { ciCovered, ciFlag, ciMine, ciHitMine, ciWrongFlag, ciOne };
inline constexpr int kHidden = -1;

struct Board {
    uint8_t cells[kCells] = {};
    uint8_t state = gsNotStarted;
    uint8_t newRecord = 0;
    uint16_t elapsedFrames = 0;
    int32_t cursorX = 6, cursorY = 2;
    int64_t flagsPlaced = 0;
    int64_t cellsRevealed = 0;
    bool operator==(const Board&) const = default;
};

// The app's record, made by show and dropped by close.
struct MinesweeperVars {
    uint8_t hiding = 0;
    uint8_t phase = 0;
    uint64_t nextTile = 0;
    pdacommon::PdaSlide slide = {};
    appwindow::AppSprite cellImages = {}, cursor = {}, face = {};
    drune::anims::AnimState faceAnim = {};
    uint16_t faceAnimId = 0;
    int32_t cursorPosX = 0, cursorPosY = 0;  // 24.8
    widget_timer::Timer timer = {};
    int64_t postGameDelay = 0;
    int64_t clearingColumn = 0, clearingFrames = 0;
    char message[64] = {};
    uint8_t pressed = 0;
    int32_t pressedLeft = 0, pressedRight = 0, pressedTop = 0, pressedBottom = 0;
    uint8_t messageChanged = 0;
    appwindow::KeyIcon keys[2] = {};
    int keyCount = 0;
};

struct State {
    std::unique_ptr<MinesweeperVars> vars;
    Board board = {};
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& vars = state.vars;
inline constexpr auto& board = state.board;

void show(uint8_t style);
void hide(uint8_t style);
void close();
void update();
void draw();

// ---- the game on a board (the shared random generator places the mines)

// Clears the board and places the mines away from (cx, cy): state playing.
void startGame(Board& b, int cx, int cy);
// Reveals the cell (a mine loses, an empty region floods open); true when it
// lost. The app's win and loss follow from the board's state and counts.
bool reveal(Board& b, int x, int y);
// Opens the neighbours of a revealed number whose flags match it; true when
// it lost (the flags it passed by show as wrong).
bool chord(Board& b, int x, int y);
void toggleFlag(Board& b, int x, int y);
// Back to a board not started, cursor in the middle.
void resetBoard(Board& b);
// The image a cell shows (kHidden: the window's revealed look).
int cellImage(uint8_t cell, bool pressed);

// The game's end: counts, best time, storefront reports and jingles.
void lose(Board& b);
void win(Board& b, uint16_t seconds);

void moduleInit();

}  // namespace scenes::pda::app_minesweeper
