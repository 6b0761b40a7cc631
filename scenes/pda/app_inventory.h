// The inventory app: the handheld menu's paged grid of the items the player
// holds, twenty to a page, with the selected item's picture, name and
// description (with a count) beside it and a marker on items that are used
// up, equipped or taken away. After an item popup the menu opens here on
// the received item (autoShowPickup). While the player's things are
// confiscated in prison only the items the player keeps are listed.
//
// It follows the apps' contract (apps.h).
#pragma once

#include <cstdint>
#include <memory>

#include "drune/labels.h"
#include "scenes/pda/appwindow.h"
#include "scenes/pda/pdacommon.h"

namespace scenes::pda::app_inventory {

inline constexpr int kSlots = 20;
inline constexpr uint16_t kNoPickup = 65535;

// Slot flags.
inline constexpr uint8_t sfShown = 1, sfImagePending = 2, sfUsed = 8, sfEquip = 16, sfTaken = 32;
// Status of the selected item.
inline constexpr int64_t kNoStatus = -1, kStatusUsed = 1, kStatusEquip = 2, kStatusTaken = 3;

struct Slot {
    int tile = -1;           // 8 tiles
    uint8_t kind = 0;
    uint8_t flags = 0;
    uint16_t paletteOf = 0;  // graphic whose palette the slot holds, 0 none
    int bank = 0;
};

// Where the window stands (pixels) for a slot's icon.
struct Point {
    int x, y;
};
inline constexpr Point iconPositions[kSlots] = {
    {39, 43}, {55, 43}, {71, 43}, {87, 43}, {103, 43}, {119, 43}, {39, 59}, {55, 59}, {71, 59}, {87, 59},
    {103, 59}, {119, 59}, {39, 75}, {55, 75}, {71, 75}, {87, 75}, {39, 91}, {55, 91}, {71, 91}, {87, 91},
};

// The most key icons a description shows.
inline constexpr int kMaxKeys = 4;

// The app's record, made by show and dropped by close.
struct InventoryVars {
    uint8_t hiding = 0;
    uint8_t phase = 0;
    uint64_t nextTile = 0;
    pdacommon::PdaSlide slide = {};
    Slot slots[kSlots] = {};
    int64_t status = kNoStatus;
    drune::labels::Label statusLabel = {};
    appwindow::AppSprite markers = {};
    appwindow::AppSprite cursor = {};
    appwindow::AppSprite knob = {};
    int32_t cursorX = 0, cursorY = 0;  // 24.8, gliding toward the slot
    bool knobShown = false;
    int64_t page = 0;    // first entry shown, a multiple of 20
    int64_t cursorSlot = 0;  // slot 0..19
    uint8_t confiscationList[128] = {};
    int64_t confiscationLength = 0;
    uint16_t window = 0;  // the window's picture
    appwindow::KeyIcon keys[kMaxKeys] = {};
    int keyCount = 0;
};

struct State {
    std::unique_ptr<InventoryVars> vars;
    uint16_t autoShowPickup = kNoPickup;  // the item popup's received kind
    bool picDirty = false;                // the picture and texts are drawn again at the next draw
    uint16_t picTid = 0;                  // first tile of the picture in character block 2
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& vars = state.vars;
inline constexpr auto& autoShowPickup = state.autoShowPickup;
inline constexpr auto& picDirty = state.picDirty;
inline constexpr auto& picTid = state.picTid;

void show(uint8_t style);
void hide(uint8_t style);
void close();
void update();
void draw();

// The list shown: the inventory, or the kept items while in prison.
const uint8_t* list();
int64_t listLength();
// Whether the kind is kept when the player's things are confiscated.
bool keptInPrison(uint8_t kind);
// Flags of a listed kind (shown, image pending, and used, equip or taken).
uint8_t slotFlags(uint8_t kind);
// The cursor step of the navigation table: from slot c in a direction
// (0 left, 1 right, 2 up, 3 down), before the page change and clamping.
int64_t step(int64_t c, int direction);
// The count in the description of the selected entry.
int64_t countOf(int64_t index);

void moduleInit();

}  // namespace scenes::pda::app_inventory
