// The room map app: the current level drawn one pixel per 16-pixel cell,
// each cell in its room's colour once the room has been discovered, with
// icons for the player and the level's map icons. The map is made of
// magnified sprites from a wrap-around ring of 5 x 3 chunks of 16 x 16
// pixels, repainted a column or a row at a time as it scrolls; a level
// without a map shows moving static and "No Signal". Two line-match
// interrupts keep the map's sprites out of the screen below the app window.
//
// It follows the apps' contract (apps.h).
#pragma once

#include <cstdint>
#include <memory>

#include "drune/labels.h"
#include "korri/kit/oam.h"
#include "scenes/pda/appwindow.h"
#include "scenes/pda/pdacommon.h"
#include "systems/leveldata.h"

namespace scenes::pda::app_roommap {

inline constexpr int kChunkColumns = 5, kChunkRows = 3, kChunks = kChunkColumns * kChunkRows;
inline constexpr int kRingWidth = 16 * kChunkColumns, kRingHeight = 16 * kChunkRows;  // cells
inline constexpr int kMaxIcons = 64;
inline constexpr int kHideLine = 130, kShowLine = 133;

struct MapIcon {
    uint64_t tile = 0;
    int32_t x = 0, y = 0;  // level pixels
    bool operator==(const MapIcon&) const = default;
};

// The app's record, made by show and dropped by close.
struct RoomMapVars {
    uint8_t hiding = 0;
    uint8_t phase = 0;
    uint8_t iconsPending = 0;
    uint64_t nextTile = 0;
    int32_t levelId = 0;
    const systems::levels::LevelData* level = nullptr;
    uint64_t widthMask = 0, heightMask = 0;
    uint32_t discovered = 0;
    uint64_t originX = 0, originY = 0;  // map cells, read through the masks
    uint64_t paintedX = 0, paintedY = 0;
    pdacommon::PdaSlide slide = {};
    int32_t velocityX = 0, velocityY = 0;    // 1/256 cell a frame
    int32_t remainderX = 0, remainderY = 0;  // 1/256 cell
    uint16_t chunks[kChunks] = {};
    MapIcon icons[kMaxIcons] = {};
    int iconCount = 0;
    OBJ_ATTR prepared[kMaxIcons] = {};
    int preparedCount = 0;
    drune::labels::Label label = {};
    int64_t cycleFrame = 0;
    appwindow::AppSprite iconSprite = {};
    int chunkBank = 0;
};

struct State {
    std::unique_ptr<RoomMapVars> vars;
    // The sprite entries the chunks and icons took this frame (-1: none).
    int64_t chunkSpriteStart = -1;
    int64_t chunkSpriteEnd = -1;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& vars = state.vars;
inline constexpr auto& chunkSpriteStart = state.chunkSpriteStart;
inline constexpr auto& chunkSpriteEnd = state.chunkSpriteEnd;

void show(uint8_t style);
void hide(uint8_t style);
void close();
void update();
void draw();

// One step of a scroll speed (1/256 cell a frame): toward the held
// direction by 64 up to 256, or 64 toward rest when neither is held.
int32_t stepVelocity(int32_t v, bool less, bool more);
// The colour map cell (x, y) shows: its room's once the room is discovered,
// else the dark of the unknown (the view never shows what lies behind the menu).
inline constexpr uint8_t kUnknownColour = 10;
uint8_t cellColour(const systems::levels::LevelData& level, uint32_t discovered, uint64_t x, uint64_t y);

void moduleInit();

}  // namespace scenes::pda::app_roommap
