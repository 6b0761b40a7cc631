// The world: the live collision map of the current level and every question
// asked of it (which cells a rectangle or point touches, how far a body may
// move, how a slope or conveyor carries it, how a body stuck in solid cells
// gets out), and the level-wide state the world system keeps (level and
// planet, frame counter, switch groups, talk arrows).
//
// The map repeats both ways: every cell lookup masks the cell coordinates
// with the map size, so any position, also a negative one, reads a cell, and
// a cell's hitbox is placed where it was asked for (on that repeat of the map).
//
// Units: Fixed is 24.8 (pixel * 256); a Body is its top-left corner in Fixed
// and its size in whole pixels; a PixelRect is in whole pixels with right
// and bottom exclusive. Shifts of negative values round toward minus infinity.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "systems/cellflags.h"
#include "systems/leveldata.h"

namespace systems::world {

using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using Fixed = int32_t;
using levels::LevelData;

struct PixelRect {
    int64_t left, top, right, bottom;
};

// A conveyor's effect on a body standing on it: push -2..2 (positive is
// rightward; callers scale it into their speeds) and a downward press kind
// 0..2 (callers add kind * 256 to their vertical move on sloped belts).
struct ConveyorPush {
    int32_t push;
    int32_t kind;
};

// What a walk along one pixel column met: the flags seen and the row where
// it stopped.
struct ColumnHit {
    CellFlags flags;
    int64_t y;
};

// One player's interaction marker above the thing it can interact with.
struct TalkArrow {
    int64_t playerIndex = 0;
    drune::anims::AnimState anim = {};
    OBJ_ATTR obj = {};          // attr2 holds the tile, priority 1 and the palette bank
    bool holding = false;       // the player holds the interact button
    int64_t holdCounter = 0;    // frames held; runs back down after a release
    int64_t holdTextTile = -1;  // first sprite tile of the "hold" label, -1 when it has none
    bool holdTextShown = false;
    bool operator==(const TalkArrow&) const = default;
};

inline constexpr int kMaxArrows = 2;
// Switch group 15 reverses the mode-1 conveyors.
inline constexpr int kConveyorSwitchGroup = 15;

struct State {
    // The live map: width * height kinds, row-major with a row stride of width.
    CellKind cells[levels::kMaxCells] = {};
    int64_t width = 1;  // in cells, a power of two
    int64_t height = 1;
    int64_t xMask = 0;  // width - 1
    int64_t yMask = 0;
    int64_t xShift = 0;  // log2(width)
    int64_t yShift = 0;
    int64_t xMaskPx = 15;  // width * 16 - 1
    int64_t yMaskPx = 15;
    const LevelData* level = nullptr;  // its cells are the level as stored, never edited
    uint8_t conveyorMode = 0;          // 0 none, 1 flag 0x40000, 2 flag 0x200000

    // Level state.
    drune::systems::System* worldSys = nullptr;
    int32_t currentLevelId = 0;
    uint8_t currentPlanet = 0;
    bool mpMode = false;
    int64_t globalTimer = 0;   // +1 each world update, across levels
    uint32_t switchNext = 0;   // written during a frame
    uint32_t switchCurr = 0;   // read by everybody; = switchNext at each world update
    bool willSetShipSpawnPoint = false;
    bool willSaveOnArrival = false;
    bool godMode = false;
    bool quickBossFights = false;
    TalkArrow arrows[kMaxArrows] = {};
    int64_t arrowCount = 0;
    bool operator==(const State&) const = default;
};
extern State state;

// ---- the collision map

// Puts a level's stored cells into the live map and sets the size, masks
// and shifts. The size must be powers of two with at most 16,384 cells
// (openWorldSys checks it).
void loadCells(const LevelData* level);
// Whether a size fits the live map.
bool fitsLiveMap(int64_t width, int64_t height);

inline CellKind cellAt(int64_t cx, int64_t cy) { return state.cells[((cy & state.yMask) << state.xShift) + (cx & state.xMask)]; }
inline CellKind& cellRef(int64_t cx, int64_t cy) { return state.cells[((cy & state.yMask) << state.xShift) + (cx & state.xMask)]; }
inline CellFlags flagsAt(int64_t cx, int64_t cy) { return cellFlags[cellAt(cx, cy)]; }
// The cell under a Fixed point.
inline CellKind cellAtPoint(int64_t x, int64_t y) { return cellAt(x >> 12, y >> 12); }
inline CellFlags flagsAtPoint(int64_t x, int64_t y) { return cellFlags[cellAtPoint(x, y)]; }

// The solid part of a cell of `kind` placed at cell (cx, cy), as seen from
// pixel column probeX (slopes depend on it). Empty when bottom <= top.
PixelRect getCellHitbox(int64_t cx, int64_t cy, int64_t probeX, CellKind kind);

// ---- collision and movement

// Flags of every cell whose hitbox overlaps the body.
CellFlags collide(const Body& body);
// The first reflecting cell whose hitbox the body overlaps, cells taken
// column by column and each column from the top; false when none.
bool firstReflector(const Body& body, Vec2i& cell);
// Flags of the cell under a pixel point when the point is inside its hitbox.
CellFlags collidePoint(Vec2i point);
// Whether a pixel point lies inside the solid part of a cell that can be
// stood on (solid or one-way).
bool groundAt(int64_t x, int64_t y);
CellFlags collidePointFixed(Vec2f point);
// Flags met by the body moved vertically by dy; one-way cells count only
// for a downward move that starts above them.
CellFlags collideY(const Body& body, Fixed dy);
// Moves the body horizontally by dx: up ledges of 1 or 2 pixels, along
// floor and ceiling slopes, and up to a wall pixel by pixel (keeping the
// sub-pixel part). Returns the flags met.
CellFlags moveX(Body& body, Fixed dx, CellFlags mask);
// Moves the body vertically by dy, up to a blocking cell pixel by pixel.
CellFlags moveY(Body& body, Fixed dy, CellFlags mask);
// Pushes a body out of the solid cells it overlaps, the way with the most
// room; undoes the move (dx, dy) when no way has room.
void unstick(Body& body, Fixed dx, Fixed dy);
// Walks pixel column x from y0 to y1 and stops at the first cell whose
// flags meet the mask: at its top walking down, its bottom walking up.
// Without a stop the row is the larger end.
ColumnHit intersectWorldVertical(int64_t x, int64_t y0, int64_t y1, CellFlags mask);

// ---- rectangles of cells (left >> 4 .. (right - 1) >> 4, likewise rows)

CellFlags getRectCellFlags(const PixelRect& rect);
// The same over the level's stored cells, without the edits.
CellFlags getOriginalRectCellFlags(const PixelRect& rect);
void applyCells(const PixelRect& rect, CellKind kind);
// Gives the covered live cells their stored kinds back.
void restoreCells(const PixelRect& rect);

// ---- conveyors

// From the flags of the cells under the left and the right foot.
ConveyorPush getConveyorVel(CellFlags left, CellFlags right);
// From the row under the body's bottom edge moved by yOffset (mode 1 only).
ConveyorPush getConveyorVel(const Body& body, Fixed yOffset);
bool conveyorsAreReversed();

// Brings a position on another repeat of the map to the repeat nearest the
// reference.
void moveToCorrectUniverse(Vec2f& pos, Vec2f ref);

// ---- switch groups: write switchNext, read switchCurr

inline bool switchIsOn(int group) { return (state.switchCurr >> (group & 31) & 1) != 0; }
inline void setSwitch(int group, bool on) {
    const uint32_t bit = 1u << (group & 31);
    state.switchNext = on ? state.switchNext | bit : state.switchNext & ~bit;
}

// ---- the world system

// Opens the world for a level: its map, level state and talk arrows (two in
// two-player mode). A level that is missing or whose size does not fit the
// live map ends the game through the panic service, naming the level.
void openWorldSys(int32_t levelId, bool twoPlayer);
// The same for a level record that is not in levelList (a test level), with
// the level id its state reports.
void openWorldSys(const LevelData* level, int32_t levelId, bool twoPlayer);
bool isMultiplayerMode();
// Restores one persistent switch group from the save record, as the spawner
// asks for each on-off switch entity.
void loadSwitchState(uint32_t spawnParam);
// Called by every level scene with its arrival point (0: none): records the
// ship's point and saves on arrival when the world map asked for it.
void trySetShipSpawnPoint(uint32_t point);

// A player's talk arrow (an index past the last uses the last arrow); none
// while the world is closed. The player sets `holding` while the interact
// button is held; the world update counts holdCounter.
TalkArrow* arrowFor(int64_t player);
// Puts the player's arrow, and its label when shown, into this frame's
// sprites at a screen position.
void drawArrow(Vec2i screenPos, int64_t player);
void showArrowHoldText(int64_t player);
void hideArrowHoldText(int64_t player);
// The "hold" label's graphic by language id.
extern const uint16_t holdTextGraphics[8];

// Whether a position lies outside the spawner's far bounds widened by the
// margin (pixels); crates and followers use a margin of 24.
bool canDespawn(Vec2f pos, int64_t margin);
bool canDespawnManually(Vec2f pos);

void moduleInit();

}  // namespace systems::world

// The engine's name for opening the world.
void openWorldSys(int32_t levelId, bool twoPlayer);
