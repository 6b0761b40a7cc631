/*
 * Builds, moves and draws the row of app icons with its label and key hints. The save record
 * decides which apps are listed and whether an entry appears as itself or as a new app. After
 * init, update computes icon places and the visible columns, which draw then uses to cut the icons
 * at the band's edges, so update has to run before draw. Tiles and palette users taken by init are
 * given back by destroy, and the icon count must stay the same in between.
 */
#include "scenes/pda/widget_apppicker.h"

#include <algorithm>

#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "gameinput_icons.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/uibuttons.h"

namespace scenes::pda::widget_apppicker {

namespace {

namespace tiles = korri::kit::obj_tile_manager;
namespace labels = drune::labels;
namespace g = korri::graphics;
namespace langs = shared::langs;

constexpr int32_t kStep = 640;  // 2.5 pixels a frame
// A newly selected icon hops: its offset runs -256, -436, -540, -568, -520, -396, -196 and is back
// at 0 on the eighth frame, a peak of a little over two pixels.
constexpr int32_t kHopVelocity = -256, kGravity = 76, kMaxFall = 512;
// The same place as kPickerHidden in pdacommon.h; draw compares against it, so the two must agree.
constexpr int32_t kHiddenX = 1 * 256, kHiddenY = 196 * 256;
constexpr int kIconBytes = 128, kBigIconBytes = 512;
// The key hints at the bar's ends: the right one's place, and their width.
constexpr int32_t kRightHintX = 126, kHintWidth = 16;

// Picker palettes: A the icons, B the ends, C the strip, plates and label.
constexpr uint16_t kPalA = g::gfxAppIcons, kPalB = g::gfxPickerEnds, kPalC = g::gfxPickerStrip;
// Frames of the end graphic.
enum EndFrame { efLeft, efLeftFirst, efRight, efRightLast };

int32_t stepToward(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// Icons stand 22 pixels (5632) apart, but the row scrolls by about 14 for each step, so the
// selected icon itself drifts right along the bar. Index 0 gives 8300, index 1 gives 4648.
int32_t targetScroll(int64_t selected) {
    return static_cast<int32_t>(((12800 - selected * 5632) * 166) >> 8);
}

// Colour 0 into the columns of a 4-bit sprite (one-dimensional tile order)
// left of `left` and from `right` to its width.
void erase(int tile, int width, int height, int64_t left, int64_t right) {
    uint8_t* mem = tiles::objTileMem(tile);
    const int tilesWide = width / 8;
    for (int x = 0; x < width; ++x) {
        if (x >= left && x < right) continue;
        for (int y = 0; y < height; ++y) {
            // Two pixels share a byte, the even column in the low half. In a sprite 32 wide,
            // column 9 of row 10 lies in tile 5, at byte 5 * 32 + 2 * 4 = 168, in the high half.
            uint8_t& b = mem[((y / 8) * tilesWide + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
            b = static_cast<uint8_t>((x & 1) ? (b & 0x0F) : (b & 0xF0));
        }
    }
}

// Where the look key's icon goes on the left end: a few controllers' icons
// for those buttons are drawn a pixel off.
struct Nudge {
    int32_t dx, dy;
};
Nudge lookIconPlace() {
    const hw::HostServiceTable& s = korriMem()->services;
    if (!s.getGamepad || !s.getGamepad(0)) return {7, -1};
    // Bit 2 is masked out, so sets 5 and 6 are treated like 1 and 2.
    const uint8_t set = gameinput::getIconset(0) & ~4;
    const hw::GamepadButton b = gameinput::getButton(gameinput::gkLook, 0);
    const bool face = b == hw::btnBack || b == hw::btnStart || b == hw::btnLeftShoulder || b == hw::btnRightShoulder;
    if (set == 1 && face) return {8, -1};
    if (set == 2 && (face || b == hw::btnLeftTrigger || b == hw::btnRightTrigger)) return {7, 0};
    return {7, -1};
}

bool moveTo(AppPicker* p, int64_t to) {
    // The row does not wrap: with five icons, a step on from index 4 is refused with a sound, and
    // the false result keeps the scene from starting a switch. An empty row refuses both
    // directions.
    if (to < 0 || to >= p->count) {
        drune::audio::playSound(73, 1024, 256, 128);
        return false;
    }
    p->selected = to;
    p->icons[to].yVelocity = kHopVelocity;
    updatePickerLabelText(p);
    return true;
}

}  // namespace

// The order of these lines is the order on screen. At most eight kinds are written, and the array
// must have room for them.
int listedKinds(uint8_t out[kMaxIcons]) {
    const savedata::SaveRecord& sav = savedata::sav;
    int n = 0;
    out[n++] = pakSettings;
    out[n++] = pakRoomMap;
    if (sav.friendCount != 0) out[n++] = pakFriendCards;
    out[n++] = pakInventory;
    out[n++] = pakTasks;
    if (sav.appsGranted & (1u << pakMinesweeper)) out[n++] = pakMinesweeper;
    if (sav.appsGranted & (1u << pakMediaPlayer)) out[n++] = pakMediaPlayer;
    if ((sav.appsGranted & (1u << pakScorecards)) && savedata::anyMinigameHasBeenPlayed()) out[n++] = pakScorecards;
    return n;
}

// The save record is read at each call, so an entry turns from new app to its own kind as soon as
// its installed bit is set.
uint8_t kind(const AppPickerIcon* icon) {
    return (savedata::sav.appsInstalled >> icon->kind) & 1 ? icon->kind : uint8_t{pakNewApp};
}

void init(AppPicker* p, int32_t x, int32_t y, uint8_t requestedKind) {
    *p = {};
    p->x = x;
    p->y = y;
    p->initialised = 1;
    // Target and position start out equal, so the picker stands still until a show or hide call
    // changes the target.
    pdacommon::appPickerTargetPos = {x, y};
    p->bigIcon = parts::makeObj(parts::kSquare, 2, tiles::allocObjTiles(16, 4), parts::acquirePal(kPalA), 0);
    // The palette is taken once per sprite although both ends share it; destroy releases it as
    // many times.
    const int bankB = parts::acquirePal(kPalB);
    p->leftEnd = parts::makeObj(parts::kWide, 2, tiles::allocObjTiles(8, 3), bankB, 0);   // 32 x 16
    p->rightEnd = parts::makeObj(parts::kWide, 2, tiles::allocObjTiles(8, 3), parts::acquirePal(kPalB), 0);
    p->strip = parts::makeObj(parts::kWide, 2, tiles::allocObjTiles(8, 3), parts::acquirePal(kPalC), 0);
    p->plate = parts::makeObj(parts::kSquare, 1, tiles::allocObjTiles(4, 2), parts::acquirePal(kPalC), 0);  // 16 x 16
    // Their pictures never change: nothing else writes their tiles while the picker stands.
    parts::copyFrame(parts::tileOf(p->plate), g::gfxPickerPlates, 0);
    parts::copyFrame(parts::tileOf(p->strip), g::gfxPickerStrip, 0);

    uint8_t kinds[kMaxIcons];
    p->count = listedKinds(kinds);
    for (int i = 0; i < p->count; ++i) {
        AppPickerIcon& icon = p->icons[i];
        icon.kind = kinds[i];
        icon.obj = parts::makeObj(parts::kSquare, 1, tiles::allocObjTiles(4, 2), parts::acquirePal(kPalA), 0);
    }
    // Stays at the first icon if the requested kind is not listed.
    p->selected = 0;
    for (int i = 0; i < p->count; ++i)
        if (p->icons[i].kind == requestedKind) {
            p->selected = i;
            break;
        }

    const bool rtl = langs::isRightToLeft(getLanguage());
    labels::init(&p->label, x >> 8, y >> 8, 4, 4, nullptr, &SmallFont, 3, 2, 0, rtl);
    p->label.attr2 |= static_cast<uint32_t>(parts::acquirePal(kPalC)) << 16;
    updatePickerLabelText(p);
    // Set straight to its target, so the row does not scroll during the opening.
    p->scroll = targetScroll(p->selected);
}

bool selectPrevIcon(AppPicker* p) { return moveTo(p, p->selected - 1); }
bool selectNextIcon(AppPicker* p) { return moveTo(p, p->selected + 1); }

void updatePickerLabelText(AppPicker* p) {
    // An empty row falls back to pakNone, as there is no icon to ask. The text depends on the
    // selection, on the installed bits and on the language, so a change of one of them calls for
    // this again.
    const uint8_t k = p->count ? kind(&p->icons[p->selected]) : uint8_t{pakNone};
    labels::put(&p->label, drune::translations::getText(static_cast<uint16_t>(apps[k].label)),
                langs::isRightToLeft(getLanguage()));
}

void update(AppPicker* p) {
    p->x = stepToward(p->x, pdacommon::appPickerTargetPos.x, kStep);
    p->y = stepToward(p->y, pdacommon::appPickerTargetPos.y, kStep);
    // Covers an eighth of the remaining way each frame: from 8300 towards 4648 the first step is
    // -457. A rest of 1 to 7 rounds down to no step, so a move upwards may stop that little short.
    p->scroll += ((targetScroll(p->selected) - p->scroll) * 32) >> 8;
    const int32_t px = p->x >> 8, py = p->y >> 8;
    for (int i = 0; i < p->count; ++i) {
        AppPickerIcon& icon = p->icons[i];
        icon.x = (p->scroll >> 8) + px + 24 + 22 * i;
        // Zero is the ground: the fall is stopped there, and a resting icon stays put although its
        // velocity keeps growing up to kMaxFall.
        icon.yOffset = std::min(icon.yOffset + icon.yVelocity, 0);
        icon.yVelocity = std::min(icon.yVelocity + kGravity, kMaxFall);
        icon.y = (icon.yOffset + ((py + 7) << 8)) >> 8;
        const bool selected = i == p->selected;
        if (selected) {
            const PdaApp& app = apps[kind(&icon)];
            icon.x += app.selectedXNudge;
            icon.y += app.selectedYNudge;
        }
        const int32_t h = selected ? 16 : 8;
        // Edges are counted in columns of the sprite. If a small icon's centre is 3 pixels right
        // of the band's left edge, this gives 5 and columns 0 to 4 are wiped; an icon wholly
        // outside loses its whole width.
        icon.leftEdge = std::max(icon.x - h, px + kBandLeft) - icon.x + h;
        icon.rightEdge = std::min(icon.x + h, px + kBandRight) - icon.x + h;
    }
}

void draw(AppPicker* p) {
    // The exact comparison works because stepToward ends precisely on its target.
    if (p->x == kHiddenX && p->y == kHiddenY) return;
    const int32_t x = p->x >> 8, y = p->y >> 8;
    const uint8_t language = getLanguage();

    parts::copyFrame(parts::tileOf(p->leftEnd), g::gfxPickerEnds, p->selected == 0 ? efLeftFirst : efLeft);
    parts::copyFrame(parts::tileOf(p->rightEnd), g::gfxPickerEnds,
                     p->selected == p->count - 1 ? efRightLast : efRight);

    // Both ends or none.
    if (drune::objs::objNum >= 2) {
        parts::put(p->leftEnd, x, y);
        parts::put(p->rightEnd, x + kBandRight, y);
    }
    const Nudge look = lookIconPlace();
    systems::uibuttons::drawGamekeyIcon(gameinput::gkLook, x + look.dx, y + look.dy, 0, 0);
    systems::uibuttons::drawGamekeyIcon(gameinput::gkCharge, x + kRightHintX, y + look.dy, 0, 0);

    // Four pieces 32 wide cover 24 to 124; the last one overlaps the third, because the length is
    // no multiple of 32.
    if (drune::objs::objNum > 3)
        for (int32_t sx : {24, 56, 88, 92}) parts::put(p->strip, x + sx, y);

    if (p->count) {
        const uint8_t selKind = kind(&p->icons[p->selected]);
        parts::copyImage(parts::tileOf(p->bigIcon), g::gfxAppIcons,
                         static_cast<uint32_t>(apps[selKind].icon) * kBigIconBytes, kBigIconBytes);
    }
    for (int i = 0; i < p->count; ++i) {
        AppPickerIcon& icon = p->icons[i];
        const uint64_t image = apps[kind(&icon)].icon;
        // Copied again each frame because erase below wipes columns in the tiles themselves;
        // without a fresh picture an icon scrolling back into the band would lack them.
        parts::copyImage(parts::tileOf(icon.obj), g::gfxAppIconsSmall, static_cast<uint32_t>(image) * kIconBytes,
                         kIconBytes);
        const bool selected = i == p->selected;
        const OBJ_ATTR& obj = selected ? p->bigIcon : icon.obj;
        const int size = selected ? 32 : 16;
        erase(parts::tileOf(obj), size, size, icon.leftEdge, icon.rightEdge);
        // x and y hold the icon's centre, the sprite entry wants its top left corner.
        parts::put(obj, icon.x - size / 2, icon.y - size / 2);
    }

    // The label's line a row under its plate's lit edge, the plate's lower
    // edge on the screen's last row (Chinese and Arabic a row higher).
    const int32_t labelY = y + ((language == langs::langChineseSimplified || language == langs::langArabic) ? 14 : 15);
    if (p->count) {
        // Centred under the selected icon, its plate (two pixels out on
        // either side) kept off the key hints at the bar's ends.
        const int32_t centre = x + p->icons[p->selected].x;
        labels::alignCenter(&p->label, centre);
        const int32_t left = labels::left(&p->label), width = p->label.textWidth;
        const int32_t room = x + kRightHintX - 2 - (left + width);
        const int32_t past = x + look.dx + kHintWidth + 2 - left;
        // The label is centred first so that its true edges can be measured, then moved by the
        // overlap. With past at 4 it goes 4 pixels right; with room at -5 it goes 5 left. If both
        // ends overlap, the left one wins.
        labels::alignCenter(&p->label, centre + (past > 0 ? past : std::min(room, 0)));
    }
    p->label.attr0 = parts::withHigh(p->label.attr0, labelY);
    if (drune::objs::objNum > 3) {
        const bool rtl = p->label.flags & labels::kRightToLeft;
        const int32_t x0 = labels::left(&p->label) - 2;
        const int32_t x3 = x0 + p->label.textWidth - (rtl ? 12 : 13);
        const int32_t span = x3 - x0;
        // Four plates are spread over the text at about thirds of the span. For a left-to-right
        // label at 40 that is 50 wide they start at 38, 50, 62 and 75.
        for (int32_t px : {x0, x0 + ((span * 85) >> 8), x0 + ((span * 170) >> 8), x3})
            parts::put(p->plate, px, labelY - 1);
    }
    labels::draw(&p->label);
}

void destroy(AppPicker* p) {
    // A second call, or one on a zeroed record, returns here, so tiles and palette users are not
    // given back twice.
    if (!p->initialised) return;
    p->initialised = 0;
    tiles::freeObjTiles(parts::tileOf(p->bigIcon));
    parts::releasePal(kPalA);
    tiles::freeObjTiles(parts::tileOf(p->leftEnd));
    tiles::freeObjTiles(parts::tileOf(p->rightEnd));
    parts::releasePal(kPalB);
    parts::releasePal(kPalB);
    tiles::freeObjTiles(parts::tileOf(p->strip));
    tiles::freeObjTiles(parts::tileOf(p->plate));
    parts::releasePal(kPalC);
    parts::releasePal(kPalC);
    // Mirrors the loop in init: one tile block and one palette user for each listed icon, besides
    // those of the big icon.
    for (int i = 0; i < p->count; ++i) {
        tiles::freeObjTiles(parts::tileOf(p->icons[i].obj));
        parts::releasePal(kPalA);
    }
    labels::destroy(&p->label);
    parts::releasePal(kPalC);
}

}  // namespace scenes::pda::widget_apppicker
