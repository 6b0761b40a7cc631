/*
 * Runs the handheld's item grid from a record that exists between show and close. show settles
 * which entry is selected, update then opens the window phase by phase (background first, then
 * slot tiles, palettes and texts) and from phase 4 reads the direction keys, while draw puts
 * nothing before that phase. A move changes page and cursorSlot; a page change refills the slots,
 * and a new selection just sets picDirty, which makes the next draw rebuild the picture and texts.
 * Slot images are deferred in the same way through sfImagePending. In prison the grid shows a
 * filtered copy of the inventory, reached through list and listLength.
 */
#include "scenes/pda/app_inventory.h"

#include <algorithm>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/input.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "pickups.h"
#include "savedata.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/bgpicture.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/player.h"
#include "systems/uibuttons.h"

namespace scenes::pda::app_inventory {

// constinit rules out an initialiser that runs at start-up, so the header's references to these
// fields can be used from other modules' start-up code.
constinit State state;

namespace {

namespace picture = systems::overlay::bgpicture;
namespace tiles = korri::kit::obj_tile_manager;
namespace gfx = korri::graphics;
namespace langs = shared::langs;
using korri::backgrounds::bgPdaInventory;
using korri::backgrounds::bgPdaInventoryScroll;

constexpr int32_t kWindowX = 40, kWindowY = 10;
constexpr int kWidth = 240, kHeight = 128;
// The window's text regions: the heading, the selected item's name and
// description.
constexpr int kTitleRegion = 0, kInfoRegion = 1;
// In the item's region: the name 4 rows down (clear of the cursor over the
// panel's corner from the grid's second row), the description 17; a plain
// line of it 8 rows under the one before, a line with a key's icon in a
// band of 18 rows, its text 5 rows into it (the icon 4 above the text, a
// row into the band), so that the icon keeps a row clear of the lines round it.
constexpr int kNameDown = 4, kDescriptionDown = 17, kLine = 8, kKeyBand = 18, kKeyBandText = 5;
constexpr int kPictureBank = 14;
constexpr int kPictureLastColumn = 25, kPictureRow = 2;
constexpr int kMapRows = 32;
constexpr uint16_t kDisplayBg0 = 0x0100;
constexpr int kIconTiles = 4;
constexpr int kCursorDx = 3, kCursorDy = 11;
// The markers (8 x 8) in a slot's lower right quarter, within the slot.
constexpr int kMarkerDx = 8, kMarkerDy = 8;
// The status word right-aligned in the item's panel, under its top edge,
// its badge (8 x 8) to the word's left.
constexpr int kLabelRight = 230, kLabelTop = 73, kBadgeGap = 2, kBadgeUp = 1, kBadgeSize = 8;
// The kinds a player keeps while the rest is confiscated.
constexpr uint8_t kKeptKinds[] = {0, 1, 2, 3, 15, 16, 17, 18, 19, 89};
// The values match the 0 to 3 that the header documents for step, so the order must stay as it is.
enum Direction { dLeft, dRight, dUp, dDown };

// Dereferences without a test: the entry points check state.vars before they get here, and a new
// caller must do the same.
InventoryVars& v() { return *state.vars; }
bool inPrison() { return savedata::sav.prisonDayFlags & 1; }
int32_t windowX() { return v().slide.x >> 8; }
int32_t windowY() { return v().slide.y >> 8; }
int64_t selectedIndex() { return v().page + v().cursorSlot; }
// False for an empty list, where page and cursorSlot are both 0 and there is no entry to read. The
// text, picture and label code asks this before it indexes the list.
bool hasSelection() { return selectedIndex() < listLength(); }

// ---------------------------------------------------------------- slots

void freeSlotPalettes() {
    for (Slot& s : v().slots) {
        if (s.paletteOf) parts::releasePal(s.paletteOf);
        s.paletteOf = 0;
    }
}

// Loads the slots from the current page. The old page's palettes are released before new ones are
// acquired, so the two pages never hold banks at the same time. Tiles are left alone here:
// slotFlags sets sfImagePending and draw copies the image later.
void fillSlots() {
    freeSlotPalettes();
    const uint8_t* entries = list();
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = v().slots[i];
        const int64_t index = v().page + i;
        if (index >= listLength()) {
            // With no flags, draw skips both icon and marker and statusOf reports no status, so
            // the kind left over from an earlier page does no harm.
            s.flags = 0;
            continue;
        }
        s.kind = entries[index];
        s.flags = slotFlags(s.kind);
        const uint16_t icon = s.kind < pickups::kKindCount ? pickups::pickupDatas[s.kind].icon : uint16_t{0};
        if (icon) {
            s.bank = parts::acquirePal(icon);
            // Remembers which graphic was acquired, so that freeSlotPalettes gives back exactly
            // one hold for it; 0 means there is nothing to release.
            s.paletteOf = icon;
        }
    }
}

int64_t statusOf(uint8_t flags) {
    if (flags & sfUsed) return kStatusUsed;
    if (flags & sfEquip) return kStatusEquip;
    if (flags & sfTaken) return kStatusTaken;
    return kNoStatus;
}

// ---------------------------------------------------------------- texts

void writeItemTexts() {
    if (!hasSelection()) return;
    const uint8_t kind = list()[selectedIndex()];
    if (kind >= pickups::kKindCount) return;
    const pickups::PickupData& d = pickups::pickupDatas[kind];
    const bool rtl = aw::rightToLeft();

    // The context has to be set up before its margins are read, because the text positions are
    // counted from them. The same is done again below for the small font.
    oc::initMainText(v().window, kInfoRegion, 0, aw::screenMap());
    TTC* tc = tte_get_context();
    tte_set_ink(1);
    tte_set_shadow(2);
    if (rtl) {
        tte_set_pos(tc->marginRight, tc->marginTop + kNameDown);
        tte_write_rtl(aw::text(d.name));
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop + kNameDown);
        tte_write(aw::text(d.name));
    }

    char line[160];
    // The description itself is the format string and the count its argument, so a translation can
    // place the number where its grammar wants it.
    korri::posprintf::format(line, sizeof line, aw::text(d.description), static_cast<int>(countOf(selectedIndex())));
    oc::initSmallText(v().window, kInfoRegion, 0, aw::screenMap());
    tc = tte_get_context();
    tte_set_ink(4);
    tte_set_shadow(5);
    // Arabic starts 3 pixels in from the right: its lines are that much shorter.
    const int inset = rtl ? 3 : 0;
    const std::string wrapped = aw::wrapText(line, tc->marginRight - tc->marginLeft - inset, aw::kKeySpacer);
    InventoryVars& a = v();
    a.keyCount = 0;
    int y = tc->marginTop + kDescriptionDown;
    // The test is <= so that the piece after the last line break is written too. For "ab\ncd"
    // (size 5) the first pass writes "ab" and moves from to 3, the second finds no break, takes
    // end as 5, writes "cd" and moves from to 6, which ends the loop.
    for (size_t from = 0; from <= wrapped.size();) {
        const size_t end = std::min(wrapped.find('\n', from), wrapped.size());
        const std::string piece = wrapped.substr(from, end - from);
        const bool key = aw::hasKeyToken(piece.c_str());
        tte_set_pos(rtl ? tc->marginRight - inset : tc->marginLeft, y + (key ? kKeyBandText : 0));
        systems::uibuttons::writeTextPopulateGamekeysToDraw(piece.c_str(), aw::kKeySpacer);
        // Icons are collected after each piece, with the running count passed in, so those of a
        // later line are added behind the earlier ones.
        a.keyCount = aw::takeKeyIcons(a.keys, a.keyCount, kMaxKeys, a.window, kInfoRegion);
        y += key ? kKeyBand : kLine;
        from = end + 1;
    }
}

// Key positions are stored relative to the window and the window's place is added at each draw, so
// the icons travel with it while it slides.
void drawKeys() {
    const InventoryVars& a = v();
    for (int i = 0; i < a.keyCount; ++i)
        systems::uibuttons::drawGamekeyIcon(static_cast<gameinput::GameKey>(a.keys[i].key), windowX() + a.keys[i].x,
                                            windowY() + a.keys[i].y, 0, 0);
}

// Needs state.picTid, which update sets in phase 2 once the window's own tile count is known.
void drawPicture() {
    if (!hasSelection()) return;
    const uint8_t kind = list()[selectedIndex()];
    if (kind >= pickups::kKindCount) return;
    const uint16_t bg = pickups::pictureOf(kind);
    if (!picture::known(bg)) return;
    picture::loadTiles(bg, state.picTid);
    picture::loadPalette(bg, kPictureBank);
    picture::place(bg, state.picTid, aw::screenMap(), kPictureLastColumn, kPictureRow, kPictureBank, kMapRows);
}

void setStatusLabel() {
    InventoryVars& a = v();
    // Reads the slot's stored flags instead of working them out again, so fillSlots must have run
    // for the current page before this is called.
    a.status = hasSelection() ? statusOf(a.slots[a.cursorSlot].flags) : kNoStatus;
    uint16_t id = txtNone;
    switch (a.status) {
        case kStatusUsed: id = txtInventoryItemUsed; break;
        case kStatusEquip: id = txtInventoryItemEquip; break;
        case kStatusTaken: {
            const uint8_t kind = a.slots[a.cursorSlot].kind;
            id = pickups::groupOf(kind) == pickups::pgBombParts ? txtInventoryItemNA : txtInventoryItemTaken;
            break;
        }
        default: break;
    }
    drune::labels::put(&a.statusLabel, aw::text(id));
}

// The window again with the selected item's picture and texts.
void redraw() {
    // writeItemTexts can return early without touching the count, and drawKeys would then go on
    // drawing the previous item's icons. The window is loaded next because the title, picture and
    // texts are all written onto it.
    v().keyCount = 0;
    aw::loadWindow(v().window);
    aw::writeTitle(v().window, kTitleRegion, txtInventoryTitle, {.ink = 8, .shadow = 9, .chineseDrop = 1});
    drawPicture();
    writeItemTexts();
    setStatusLabel();
}

// ---------------------------------------------------------------- moving

void move(int direction) {
    // Takes the raw slot from step, turns the page if it falls outside 0..19, then clamps to the
    // entries that exist. With 25 entries, down from slot 17 on the first page gives 21, so page
    // becomes 20 and the cursor slot 1. Down from slot 0 there gives 6, which is clamped to 4, the
    // last entry.
    InventoryVars& a = v();
    const int64_t length = listLength();
    if (length == 0) return;
    const int64_t before = selectedIndex(), page = a.page;
    int64_t c = step(a.cursorSlot, direction);
    if (c > kSlots - 1 && a.page + kSlots < length) {
        a.page += kSlots;
        c -= kSlots;
    } else if (c < 0 && a.page >= kSlots) {
        a.page -= kSlots;
        c += kSlots;
    }
    a.cursorSlot = std::clamp<int64_t>(c, 0, std::min<int64_t>(length - 1 - a.page, kSlots - 1));
    if (a.page != page) fillSlots();
    // A move that was clamped back to the same entry makes no sound and costs no redraw.
    if (selectedIndex() != before) {
        state.picDirty = true;
        common::playCursorSound(1280);
    }
}

void interact() {
    using namespace korri::input;
    // The chain lets one direction through per call, left before right before up before down, so a
    // diagonal press does not move twice.
    if (gameinput::menukeyRepeated(kiLeft, 0))
        move(dLeft);
    else if (gameinput::menukeyRepeated(kiRight, 0))
        move(dRight);
    else if (gameinput::menukeyRepeated(kiUp, 0))
        move(dUp);
    else if (gameinput::menukeyRepeated(kiDown, 0))
        move(dDown);
}

// The page and cursor on the received kind (or its stacked group's entry);
// a kind not listed selects the last entry.
void placeOn(uint16_t kind) {
    const int64_t length = listLength();
    const uint8_t* entries = list();
    const int group = kind < pickups::kKindCount ? pickups::groupOf(static_cast<uint8_t>(kind)) : -1;
    int64_t index = length > 0 ? length - 1 : 0;
    for (int64_t i = 0; i < length; ++i) {
        if (entries[i] == kind || (pickups::isStackedGroup(group) && pickups::groupOf(entries[i]) == group)) {
            index = i;
            break;
        }
    }
    // Splits the entry's index into a page start and a slot: index 27 gives page 20 and slot 7.
    v().page = kSlots * (index / kSlots);
    v().cursorSlot = index % kSlots;
}

// The target includes the window's sliding position and is in 24.8 like cursorX, so the cursor
// also chases the window while it moves.
int32_t cursorTargetX() { return (windowX() + iconPositions[v().cursorSlot].x + kCursorDx) * 256; }
int32_t cursorTargetY() { return (windowY() + iconPositions[v().cursorSlot].y + kCursorDy) * 256; }

// Tiles are allocated in phase 3, so a record closed earlier still has -1 in its slots and those
// are passed over.
void freeAll() {
    InventoryVars& a = v();
    freeSlotPalettes();
    for (Slot& s : a.slots)
        if (s.tile >= 0) tiles::freeObjTiles(s.tile);
    aw::releaseSprite(a.markers);
    aw::releaseSprite(a.cursor);
    aw::releaseSprite(a.knob);
    drune::labels::destroy(&a.statusLabel);
}

}  // namespace

// ---------------------------------------------------------------- lists

bool keptInPrison(uint8_t kind) { return std::find(std::begin(kKeptKinds), std::end(kKeptKinds), kind) != std::end(kKeptKinds); }

// Tests the same condition as listLength, so that pointer and length belong to the same list.
// Without a record the plain inventory is returned even in prison, because the filtered copy lives
// in the record.
const uint8_t* list() {
    if (state.vars && inPrison()) return state.vars->confiscationList;
    return savedata::sav.inventory;
}

int64_t listLength() {
    if (state.vars && inPrison()) return state.vars->confiscationLength;
    // The saved length is clamped so that a bad value cannot run past 128 entries, which is also
    // the size of confiscationList.
    return std::clamp<int64_t>(savedata::sav.inventoryLength, 0, 128);
}

// Gives at most one of used, equip and taken: a used-up item returns first, and kinds outside the
// equipment and modules groups get no marker at all.
uint8_t slotFlags(uint8_t kind) {
    uint8_t flags = sfShown | sfImagePending;
    if (kind < 128 && savedata::testBit(savedata::sav.pickupUsed, kind)) return flags | sfUsed;
    const uint8_t group = pickups::groupOf(kind);
    if (group != pickups::pgEquipment && group != pickups::pgModules) return flags;
    const uint8_t set = systems::player::getState();
    bool equip = true;
    // Whether a kind counts as equipped depends on the player's current state. In state 1, for
    // example, kind 4 is equipped while kinds 0, 3 and 5 to 8 are taken; in state 4 kinds 1, 2 and
    // 4 are taken. Kinds without a case stay equipped.
    switch (kind) {
        case 0: case 3: case 5: case 6: case 7: case 8: equip = set != 1; break;
        case 1: equip = set != 3 && set != 4; break;
        case 2: equip = set != 2 && set != 4; break;
        case 4: equip = set == 1; break;
        default: break;
    }
    return flags | (equip ? sfEquip : sfTaken);
}

// The grid has rows of 6, 6, 4 and 4 slots, so the distance up or down depends on the row. Results
// below 0 or above 19 are meant for move, which turns them into a page change or clamps them: up
// from slot 1 gives -3, which is slot 17 of the page before.
int64_t step(int64_t c, int direction) {
    switch (direction) {
        case dLeft: return c - 1;
        case dRight: return c + 1;
        case dUp:
            if (c >= 6 && c <= 15) return c - 6;
            // The last row has no fifth or sixth column, so these two go to slot 19 of the page
            // before.
            if (c == 4 || c == 5) return -1;
            return c - 4;
        case dDown:
            if (c <= 9) return c + 6;
            // Nothing lies under slots 10 and 11, so they drop to the end of the shorter row, slot
            // 15.
            if (c <= 11) return 15;
            return c + 4;
        default: return c;
    }
}

// A stacked group has its owned members counted from the save's bits. Other entries are numbered
// within the run of neighbours of the same group: if entries 5 to 7 share a group, entry 7 gives
// 3.
int64_t countOf(int64_t index) {
    if (index < 0 || index >= listLength()) return 0;
    const uint8_t* entries = list();
    const uint8_t group = pickups::groupOf(entries[index]);
    if (pickups::isStackedGroup(group)) {
        int64_t n = 0;
        for (int k = pickups::pickupGroups[group].first; k <= pickups::pickupGroups[group].last; ++k)
            n += savedata::testBit(savedata::sav.pickupHave, static_cast<unsigned>(k));
        return n;
    }
    int64_t start = index;
    while (start > 0 && pickups::groupOf(entries[start - 1]) == group) --start;
    return index - start + 1;
}

// ---------------------------------------------------------------- the app

void show(uint8_t style) {
    // An open record is closed first, so that its tiles, palettes and sprites are given back
    // before a new one replaces it.
    if (state.vars) close();
    common::appIsBusy = true;
    state.vars = std::make_unique<InventoryVars>();
    InventoryVars& a = v();
    common::init(&a.slide, style, kWindowX * 256, kWindowY * 256);
    a.phase = 1;
    // The filtered list must be complete before placeOn and listLength below, which read it in
    // prison.
    if (inPrison()) {
        for (int64_t i = 0; i < std::clamp<int64_t>(savedata::sav.inventoryLength, 0, 128); ++i)
            if (keptInPrison(savedata::sav.inventory[i])) a.confiscationList[a.confiscationLength++] = savedata::sav.inventory[i];
    }
    if (state.autoShowPickup != kNoPickup) {
        const uint16_t kind = state.autoShowPickup;
        // The request is used once; the next ordinary opening starts at the first entry.
        state.autoShowPickup = kNoPickup;
        placeOn(kind);
    }
    a.cursor = aw::takeSprite(gfx::gfxPdaCursor, 1);
    a.knob = aw::takeSprite(gfx::gfxPdaKnob, 1);
    a.knobShown = listLength() > kSlots;
    // Set straight to the target, after placeOn has chosen the slot, so the cursor does not glide
    // in from the screen's corner.
    a.cursorX = cursorTargetX();
    a.cursorY = cursorTargetY();
    const int count = static_cast<int>(inPrison() ? a.confiscationLength : savedata::sav.pickupCount);
    aw::setStatboxFraction(txtAppInventoryStat, count, pickups::kKindCount);
}

void hide(uint8_t style) { aw::hideWindow(state.vars.get(), style); }

void update() {
    if (!state.vars) return;
    InventoryVars& a = v();
    switch (a.phase) {
        case 1: aw::beginWindow(a); break;
        case 2:
            a.window = listLength() > kSlots ? bgPdaInventoryScroll : bgPdaInventory;
            // Adding the tiles the window took makes nextTile the first one behind them, which is
            // where the picture goes.
            a.nextTile += static_cast<uint64_t>(aw::loadWindow(a.window));
            state.picTid = static_cast<uint16_t>(a.nextTile);
            a.phase = 3;
            break;
        case 3: {
            for (Slot& s : a.slots) s.tile = tiles::allocObjTiles(kIconTiles, 2);
            fillSlots();
            a.markers = aw::takeSprite(gfx::gfxPdaMarkers, 3);
            drune::labels::init(&a.statusLabel, 0, 0, 5, 2, "", &SmallFont, 4, 5, 0, aw::rightToLeft());
            // The label shares the markers' palette bank, so that sprite has to be taken before
            // this line.
            a.statusLabel.attr2 |= static_cast<uint32_t>(a.markers.bank) << 16;
            redraw();
            // redraw has just run, and the flag may still be set from an earlier opening because
            // it lives outside the record.
            state.picDirty = false;
            aw::setDisplay(kDisplayBg0, true);
            a.phase = 4;
            break;
        }
        default:
            aw::stepWindowPhases(a.phase, 4, a.slide, a.hiding, interact);
            break;
    }
    // If the record was dropped during the phase step, a would refer to freed memory, so it must
    // not be used before this test.
    if (!state.vars) return;
    a.cursorX = aw::glide(a.cursorX, cursorTargetX());
    a.cursorY = aw::glide(a.cursorY, cursorTargetY());
}

void draw() {
    if (!state.vars) return;
    InventoryVars& a = v();
    if (a.phase < 4) return;
    if (state.picDirty) {
        state.picDirty = false;
        redraw();
    }
    const int32_t x = windowX(), y = windowY();
    aw::placeWindow(x, y, kWidth, kHeight, 0);
    if (a.phase != 7) aw::windowOn();

    // The icons are drawn as a whole page or not at all. When they are skipped, sfImagePending
    // stays set and the images are copied in a later draw.
    if (drune::objs::objNum >= kSlots) {
        for (int i = 0; i < kSlots; ++i) {
            Slot& s = a.slots[i];
            if (!(s.flags & sfShown)) continue;
            if (s.flags & sfImagePending) {
                parts::copyFrame(s.tile, pickups::pickupDatas[s.kind].icon, 0);
                s.flags &= static_cast<uint8_t>(~sfImagePending);
            }
            aw::put(parts::makeObj(parts::kSquare, 1, s.tile, s.bank, 0), x + iconPositions[i].x,
                    y + iconPositions[i].y, 16, 16);
        }
    }
    for (int i = 0; i < kSlots; ++i) {
        const Slot& s = a.slots[i];
        // Marker frames 0, 1 and 2 stand for used, equip and taken, the same order as the status
        // values 1 to 3, which is why the badge below uses status - 1.
        const int frame = (s.flags & sfTaken) ? 2 : (s.flags & sfEquip) ? 1 : (s.flags & sfUsed) ? 0 : -1;
        if (frame < 0) continue;
        aw::put(aw::objOf(a.markers, parts::kSquare, 0, frame), x + iconPositions[i].x + kMarkerDx,
                y + iconPositions[i].y + kMarkerDy, kBadgeSize, kBadgeSize);
    }
    if (a.status != kNoStatus) {
        // The label must be aligned first, because the badge is placed from its left edge, which
        // moves with the word's length.
        drune::labels::alignRight(&a.statusLabel, x + kLabelRight);
        a.statusLabel.attr0 = parts::withHigh(a.statusLabel.attr0, y + kLabelTop);
        aw::put(aw::objOf(a.markers, parts::kSquare, 0, static_cast<int>(a.status) - 1),
                drune::labels::left(&a.statusLabel) - kBadgeGap - kBadgeSize, y + kLabelTop - kBadgeUp, kBadgeSize,
                kBadgeSize);
        drune::labels::draw(&a.statusLabel);
    }
    if (a.knobShown) {
        const int64_t length = listLength();
        const int64_t pages = std::max<int64_t>(1, length / kSlots);
        // The knob travels 39 pixels from 48, with the page as a fraction of 256. With 45 entries
        // pages is 2: page 20 gives 128, so 39 * 128 >> 8 = 19 and the knob sits at 67; page 40
        // gives 256 and 87.
        const int knobY = 48 + static_cast<int>((39 * ((256 * (a.page / kSlots)) / pages)) >> 8);
        aw::put(aw::objOf(a.knob, parts::kSquare, 1, 0), x + 25, y + knobY, 16, 16);
    }
    drawKeys();
    if (listLength() > 0) aw::put(aw::objOf(a.cursor, parts::kSquare, 1, 0), a.cursorX >> 8, a.cursorY >> 8, 16, 16);
}

void close() {
    if (!state.vars) return;
    aw::windowOff();
    aw::setDisplay(0x0100, false);
    // Must come before the reset, since it finds the tiles, palettes and sprites through the
    // record.
    freeAll();
    state.vars.reset();
}

void moduleInit() {
    // Also clears what close leaves alone, such as a waiting autoShowPickup.
    state = {};
}
WENDLE_MODULE(600, scenes_pda_app_inventory, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_app_inventory, state)

}  // namespace scenes::pda::app_inventory
