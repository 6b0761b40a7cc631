/*
 * Runs the map window as a chain of phases: show takes the palette, the tiles and the first
 * origin, update steps from loading through painting, sliding in, scrolling and sliding out, and
 * draw puts the current phase on the screen. Scrolling only moves the origin; draw then repaints
 * the part of the ring that came into view and places the sprites for that same origin. The
 * interrupt handlers share only the sprite range in state with the drawing. close gives back what
 * show took and removes the handlers.
 */
#include "scenes/pda/app_roommap.h"

#include <algorithm>
#include <cstring>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/systems/camera.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/input.h"
#include "korri/irq.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/tte/writer.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/mallcounting.h"
#include "systems/warehousecounting.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/main.h"
#include "wendle/planets.h"

namespace scenes::pda::app_roommap {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace labels = drune::labels;
namespace tiles = korri::kit::obj_tile_manager;
using korri::backgrounds::bgPdaRoomMap;
using systems::levels::LevelData;

constexpr int32_t kWindowX = 40, kWindowY = 14;
constexpr int kViewLeft = 40, kViewTop = 16, kViewWidth = 160, kViewHeight = 96;
constexpr int kWindowWidth = 320, kWindowHeight = 148;
constexpr int kTitleRegion = 0;
// The level's name (or "No Signal") in the window's top right, across from
// the heading and over the window's frame, clear of the map.
constexpr int kLabelRight = 234, kLabelTop = 2;
// Display control bits: background 0, then window 0, window 1 and the object window.
constexpr uint16_t kDisplayBg0 = 0x0100, kDisplayWindows = 0x2000 | 0x4000 | 0x8000;
constexpr int kIconFrames = 24;
constexpr int kPlayerIcon = 1, kEnemyIcon = 18;
constexpr int kMapBank = 13, kCycleFirst = 10, kCycleLast = 14;  // colours 218 .. 222
// Four steps of 64 reach the top speed of 256, which is one cell or two screen pixels an update.
constexpr int32_t kSpeedStep = 64, kTopSpeed = 256;
// The affine and double-size bits of attr0. Without the doubled 32 x 32 box, a 16 x 16 sprite
// enlarged twice would be cut off at its old edges.
constexpr uint32_t kAffineDouble = 0x300;
constexpr int kChunkPriority = 1;

RoomMapVars& v() { return *state.vars; }
// The level is null for an id outside the level list, and a level may also come without a rooms
// array. Whatever reads the rooms or the masks has to pass this test first.
bool hasMap(const RoomMapVars& a) { return a.level && a.level->rooms; }

// ---- the ring

uint8_t* chunkPixelRow(const RoomMapVars& a, uint64_t x, uint64_t y) {
    // Ring position is the cell modulo 80 across and 48 down, split into chunk, tile and row. Cell
    // (21, 10) lies in chunk 1, in its tile 2 (left, lower), and in row 2 of that tile, 8 bytes
    // in.
    const int chunk = static_cast<int>((x >> 4) % kChunkColumns + kChunkColumns * ((y >> 4) % kChunkRows));
    const int tile = a.chunks[chunk] + static_cast<int>((x >> 3) & 1) + 2 * static_cast<int>((y >> 3) & 1);
    return tiles::objTileMem(tile) + 4 * (y & 7);
}

// Two pixels share a byte with the left one in the low half, so the neighbour's four bits must be
// kept. For x 21 that is byte 2 of the row, high half.
void plot(const RoomMapVars& a, uint64_t x, uint64_t y, uint8_t colour) {
    uint8_t& b = chunkPixelRow(a, x, y)[(x & 7) >> 1];
    b = (x & 1) ? static_cast<uint8_t>((b & 0x0F) | colour << 4) : static_cast<uint8_t>((b & 0xF0) | colour);
}

void paintCell(const RoomMapVars& a, uint64_t x, uint64_t y) {
    plot(a, x, y, cellColour(*a.level, a.discovered, x, y));
}

void paintColumn(const RoomMapVars& a, uint64_t x) {
    // Starts at paintedY, not originY: the column has to match the rows the ring holds at this
    // moment, even if the view has already moved up or down.
    for (uint64_t y = a.paintedY; y < a.paintedY + kRingHeight; ++y) paintCell(a, x, y);
}

void paintRow(const RoomMapVars& a, uint64_t y) {
    for (uint64_t x = a.paintedX; x < a.paintedX + kRingWidth; ++x) paintCell(a, x, y);
}

void paintWhole(const RoomMapVars& a) {
    // Runs before any scrolling, when startOrigin has left the origin on a multiple of 16. The
    // rounding to 8 then changes nothing, and the painted area begins exactly at paintedX and
    // paintedY.
    const uint64_t x0 = a.originX & ~uint64_t{7}, y0 = a.originY & ~uint64_t{7};
    for (uint64_t y = y0; y < y0 + kRingHeight; ++y)
        for (uint64_t x = x0; x < x0 + kRingWidth; ++x) paintCell(a, x, y);
}

// Moves the painted corner one cell at a time until it meets the origin. Going right from 100
// paints column 180, which takes the ring place of column 100, as both are 20 modulo 80. Columns
// go first with the old paintedY; the rows then use the new paintedX, so the corner cells that
// both moves uncover are filled too.
void bringRingUpToDate(RoomMapVars& a) {
    while (a.paintedX > a.originX) paintColumn(a, --a.paintedX);
    while (a.paintedX < a.originX) paintColumn(a, a.paintedX++ + kRingWidth);
    while (a.paintedY > a.originY) paintRow(a, --a.paintedY);
    while (a.paintedY < a.originY) paintRow(a, a.paintedY++ + kRingHeight);
}

// Every row of every chunk tile gets new pixels: 12 .. 15 from two bits each.
void paintStatic(const RoomMapVars& a) {
    for (uint16_t chunk : a.chunks) {
        for (int t = 0; t < 4; ++t) {
            uint8_t* p = tiles::objTileMem(chunk + t);
            for (int row = 0; row < 8; ++row) {
                // One random number serves a row of eight pixels. Pixel i takes bits i and i + 1,
                // so neighbours share a bit: low bits 110 give colours 14, 15 and 13 for the first
                // three pixels.
                const uint32_t r = korri::utils::prngStep();
                for (int i = 0; i < 8; ++i) {
                    const uint8_t c = static_cast<uint8_t>(((r >> i) & 3) + 12);
                    uint8_t& b = p[4 * row + (i >> 1)];
                    b = (i & 1) ? static_cast<uint8_t>((b & 0x0F) | c << 4) : static_cast<uint8_t>((b & 0xF0) | c);
                }
            }
        }
    }
}

// ---- icons

uint64_t cellIndex(const RoomMapVars& a, int64_t cx, int64_t cy) {
    // The masks wrap cells outside the level to the far side, so -1 becomes 255 in a level 256
    // wide. This needs widths and heights that are powers of two.
    return (static_cast<uint64_t>(cy) & a.heightMask) * static_cast<uint64_t>(a.level->width) +
           (static_cast<uint64_t>(cx) & a.widthMask);
}

bool roomDiscovered(const RoomMapVars& a, int64_t cx, int64_t cy) {
    // The low five bits of a room byte are the room's number and select its bit in the discovered
    // set; the top three hold its colour.
    return (a.discovered >> (a.level->rooms[cellIndex(a, cx, cy)] & 31)) & 1;
}

void addIcon(RoomMapVars& a, int frame, int32_t x, int32_t y) {
    if (a.iconCount >= kMaxIcons) {
        korri::logf("room map: more than %d icons, one skipped", kMaxIcons);
        return;
    }
    // Frames count from 1 and take four tiles each, so frame 1 starts at the sprite's first tile
    // and frame 18 is 68 tiles further on.
    a.icons[a.iconCount++] = {static_cast<uint64_t>(a.iconSprite.tile + 4 * frame - 4), x, y};
}

// The spawner iterators pass nothing but the spawner, so the record is reached through the global;
// the app must be open. Actor positions are in 1/256 pixel and need the shift, while spawn
// positions are whole pixels.
void addEnemyIcon(systems::spawners::Spawner* spawner) {
    if (const systems::actors::Actor* e = spawner->actor)
        addIcon(*vars, kEnemyIcon, (e->body.x >> 8) + e->body.w / 2, (e->body.y >> 8) + e->body.h / 2);
    else if (spawner->spawnInfo)
        addIcon(*vars, kEnemyIcon, static_cast<int32_t>(spawner->spawnInfo->x), static_cast<int32_t>(spawner->spawnInfo->y));
}

// Runs once, in phase 3, so the icons stay where things were when the app opened. The player goes
// in first and therefore can't be the one dropped when the list is full.
void buildIcons(RoomMapVars& a) {
    const auto& player = systems::player::state.center;
    addIcon(a, kPlayerIcon, player.x, player.y);
    for (int64_t i = 0; i < a.level->minimapIconCount; ++i) {
        const systems::levels::MinimapIcon& m = a.level->minimapIcons[i];
        if (!m.spawn || !m.icon) continue;
        const int64_t cx = m.spawn->x >> 4, cy = m.spawn->y >> 4;
        // The cell to the left counts as well, so an icon whose spawn point lies just right of a
        // discovered room's edge still shows.
        if (!roomDiscovered(a, cx, cy) && !roomDiscovered(a, cx - 1, cy)) continue;
        // The level's function picks the frame. Zero, a negative number or one above 24 leaves the
        // icon out.
        const int64_t f = m.icon(m.spawn);
        if (f > 0 && f <= kIconFrames) addIcon(a, static_cast<int>(f), static_cast<int32_t>(m.spawn->x), static_cast<int32_t>(m.spawn->y));
    }
    // The mall's and the warehouse's creatures still to be dealt with: at
    // the live actor's centre, else at the record's spawn position.
    if (systems::mallcounting::mallCountingSys) systems::mallcounting::iterateMallSpawners(addEnemyIcon);
    iterateWarehouseSpawners(addEnemyIcon);
}

// Rebuilds the icons' sprite entries from the slide and the origin at the end of each update; draw
// copies them out as they are. The list restarts at zero, so a level without a map has none.
void prepareIcons(RoomMapVars& a) {
    a.preparedCount = 0;
    if (!hasMap(a)) return;
    const int32_t viewX = (a.slide.x >> 8) + kViewLeft, viewY = (a.slide.y >> 8) + kViewTop;
    const int32_t worldW = 2 * static_cast<int32_t>(a.level->width), worldH = 2 * static_cast<int32_t>(a.level->height);
    const OBJ_ATTR base = parts::makeObj(parts::kSquare, 1, 0, a.iconSprite.bank, kChunkPriority);
    for (int k = 0; k < a.iconCount; ++k) {
        const MapIcon& icon = a.icons[k];
        // Two screen pixels a cell, less 8 to centre the 16 x 16 icon. In a level 256 cells wide,
        // with the origin at cell 250, an icon at cell 5 gets -498; the copy one world width (512)
        // to the right lands at 14 and is the one seen.
        const int32_t dx = static_cast<int32_t>((static_cast<uint64_t>(icon.x >> 4) & a.widthMask) -
                                                static_cast<int64_t>(a.originX & a.widthMask)) * 2 - 8;
        const int32_t dy = static_cast<int32_t>((static_cast<uint64_t>(icon.y >> 4) & a.heightMask) -
                                                static_cast<int64_t>(a.originY & a.heightMask)) * 2 - 8;
        for (int sy = -1; sy <= 1; ++sy) {
            const int32_t y = dy + sy * worldH;
            if (y < -16 || y > 96) continue;
            for (int sx = -1; sx <= 1; ++sx) {
                const int32_t x = dx + sx * worldW;
                if (x < -16 || x > 160) continue;
                // Copies on the wrapped sides use up places too, so the limit can be met with
                // fewer than 64 icons in the list.
                if (a.preparedCount >= kMaxIcons) return;
                OBJ_ATTR o = base;
                o.attr2 = (o.attr2 & ~0x7FFu) | static_cast<uint32_t>(icon.tile & 0x7FF);
                o.attr0 = parts::withHigh(o.attr0, viewY + y);
                o.attr1 = parts::withHigh(o.attr1, viewX + x);
                a.prepared[a.preparedCount++] = o;
            }
        }
    }
}

// ---- interrupts

void setMatchLine(int line) {
    // The line to match is the high byte of DISPSTAT; the low byte holds the status and interrupt
    // enable bits and must survive.
    uint16_t& s = korri::reg16(hw::reg::DISPSTAT);
    s = static_cast<uint16_t>((s & 0x00FF) | line << 8);
}

void showSpritesBelow();

void hideSpritesBelow() {
    if (state.chunkSpriteStart >= 0)
        for (int64_t i = state.chunkSpriteStart; i <= state.chunkSpriteEnd; ++i) korri::kit::oamMem()[i].attr0 = ATTR0_HIDE;
    setMatchLine(kShowLine);
    korri::irq::put(korri::irq::iiVCount, showSpritesBelow);
}

void showSpritesBelow() {
    korri::reg16(hw::reg::WININ) = 0x3F3F;
    // Outside the windows, sprites may show again from here down. The map's own entries are
    // already hidden by then, so this frees the area for other sprites only.
    korri::reg16(hw::reg::WINOUT) = 0x003E;
    setMatchLine(kHideLine);
    korri::irq::put(korri::irq::iiVCount, hideSpritesBelow);
}

// Clears the range so that a line match before the next draw can't hide entries that now belong to
// something else. The outside of the windows goes back to no background 0 and no sprites.
void onVBlank() {
    state.chunkSpriteStart = state.chunkSpriteEnd = -1;
    korri::reg16(hw::reg::WININ) = 0x3F3F;
    korri::reg16(hw::reg::WINOUT) = 0x3F2E;
}

// ---- drawing

void placeWindows(int32_t x, int32_t y) {
    // Negated because a scroll offset moves the view, not the picture: -40 puts the window's left
    // edge at screen x 40.
    korri::reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-x);
    korri::reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(-y);
    // While sliding, the window can lie partly off the 320 x 180 screen, and a negative edge would
    // turn into a huge unsigned one. At x 40 the right edge of 360 becomes 320.
    auto clampX = [](int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 320)); };
    auto clampY = [](int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 180)); };
    korri::reg16(hw::reg::WIN0L) = clampX(x + kViewLeft);
    korri::reg16(hw::reg::WIN0R) = clampX(x + kViewLeft + kViewWidth);
    korri::reg16(hw::reg::WIN0T) = clampY(y + kViewTop);
    korri::reg16(hw::reg::WIN0B) = clampY(y + kViewTop + kViewHeight);
    korri::reg16(hw::reg::WIN1L) = clampX(x);
    korri::reg16(hw::reg::WIN1R) = clampX(x + kWindowWidth);
    korri::reg16(hw::reg::WIN1T) = clampY(y);
    korri::reg16(hw::reg::WIN1B) = clampY(y + kWindowHeight);
}

void noteEntry() {
    const int64_t e = drune::objs::objNum;  // the entry just taken
    // Entry numbers fall as they are taken, so the first one is the end and each later one becomes
    // the start: 100, 99, 98 leaves 98 to 100.
    if (state.chunkSpriteEnd < 0) state.chunkSpriteEnd = e;
    state.chunkSpriteStart = e;
}

// Entries are taken from the top down and a lower entry is drawn in front,
// so the chunks are taken first and the icons after them lie over the map.
void drawChunks(const RoomMapVars& a, int32_t viewX, int32_t viewY) {
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines) return;
    const int m = static_cast<int>(drune::objs::objAffAlloc());
    OBJ_AFFINE& matrix = korri::kit::affineMem()[m];
    // The matrix gives the step through the sprite for each screen pixel: 128 is one half in 8.8
    // fixed point, which doubles the size. All chunks share this one matrix.
    matrix.pa = matrix.pd = 128;
    matrix.pb = matrix.pc = 0;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 6; ++i) {
            if (drune::objs::objNum <= 0) return;
            // Six columns and four rows are drawn from a ring of five by three. When the origin is
            // not on a chunk edge, the last column is the first chunk again, showing at the far
            // side the cells that were cut off at the near one.
            const int chunk = static_cast<int>(((a.originX >> 4) + i) % kChunkColumns +
                                               kChunkColumns * (((a.originY >> 4) + j) % kChunkRows));
            OBJ_ATTR o = parts::makeObj(parts::kSquare, 1, a.chunks[chunk], a.chunkBank, kChunkPriority);
            o.attr0 = (o.attr0 & ~0x300u) | kAffineDouble;
            korri::kit::setObjMatrix(o, m);
            const int32_t x = viewX - static_cast<int32_t>((a.originX * 2) & 30) + 32 * i;
            const int32_t y = viewY - static_cast<int32_t>((a.originY * 2) & 30) + 32 * j;
            parts::put(o, x, y);
            noteEntry();
        }
    }
}

void drawChunksAndIcons(RoomMapVars& a) {
    const int32_t viewX = (a.slide.x >> 8) + kViewLeft, viewY = (a.slide.y >> 8) + kViewTop;
    state.chunkSpriteStart = state.chunkSpriteEnd = -1;
    drawChunks(a, viewX, viewY);
    for (int k = 0; k < a.preparedCount; ++k) {
        if (drune::objs::objNum <= 0) break;
        OBJ_ATTR& slot = korri::kit::oamMem()[drune::objs::objAlloc()];
        slot.attr0 = a.prepared[k].attr0;
        slot.attr1 = a.prepared[k].attr1;
        slot.attr2 = a.prepared[k].attr2;
        noteEntry();
    }
}

void cyclePalette() {
    uint16_t* bank = korriGetBgPalMem() + 16 * kMapBank;
    const uint16_t first = bank[kCycleFirst];
    // Each colour moves down one place and the first goes to the end, so five calls bring the bank
    // back to where it began.
    for (int c = kCycleFirst; c < kCycleLast; ++c) bank[c] = bank[c + 1];
    bank[kCycleLast] = first;
}

void interact(RoomMapVars& a) {
    using korri::input::kiDown;
    using korri::input::kiLeft;
    using korri::input::kiRight;
    using korri::input::kiUp;
    if (++a.cycleFrame % 2 == 0) cyclePalette();
    a.velocityX = stepVelocity(a.velocityX, gameinput::menukeyIsDown(kiLeft, 0), gameinput::menukeyIsDown(kiRight, 0));
    a.velocityY = stepVelocity(a.velocityY, gameinput::menukeyIsDown(kiUp, 0), gameinput::menukeyIsDown(kiDown, 0));
    // The remainder carries the part of a cell that the velocity leaves over. Division and modulo
    // both round toward zero, so this works in both directions: at -64 the origin moves one cell
    // left on every fourth update.
    a.remainderX += a.velocityX;
    a.originX += static_cast<uint64_t>(static_cast<int64_t>(a.remainderX / 256));
    a.remainderX %= 256;
    a.remainderY += a.velocityY;
    a.originY += static_cast<uint64_t>(static_cast<int64_t>(a.remainderY / 256));
    a.remainderY %= 256;
}

uint64_t startOrigin(int32_t centre) {
    // The large offset keeps the unsigned origin far from zero, so scrolling left can't wrap it
    // and break the ring's modulo; the level masks remove it again. Pixel 1000 is cell 62, rounded
    // down to 48, less 16 gives 32 above the offset.
    return ((static_cast<uint64_t>(static_cast<uint32_t>(centre >> 4)) + (uint64_t{1} << 31)) & ~uint64_t{15}) - 16;
}

}  // namespace

int32_t stepVelocity(int32_t v, bool less, bool more) {
    // Less wins when both are held. Turning round passes through the speeds in between: from 256
    // to -256 takes eight steps.
    if (less) return std::max(v - kSpeedStep, -kTopSpeed);
    if (more) return std::min(v + kSpeedStep, kTopSpeed);
    if (v > 0) return std::max(v - kSpeedStep, 0);
    return std::min(v + kSpeedStep, 0);
}

uint8_t cellColour(const LevelData& level, uint32_t discovered, uint64_t x, uint64_t y) {
    const uint64_t i = (y & static_cast<uint64_t>(level.height - 1)) * static_cast<uint64_t>(level.width) +
                       (x & static_cast<uint64_t>(level.width - 1));
    const uint8_t room = level.rooms[i];
    // Byte 0x65 is room 5 in colour 3. A discovered room whose colour is 0 looks the same as an
    // unknown one.
    const uint8_t colour = (discovered >> (room & 31)) & 1 ? static_cast<uint8_t>(room >> 5) : 0;
    return colour ? colour : kUnknownColour;
}

void show(uint8_t style) {
    // A record still open has to be closed first, or replacing it would lose track of its tiles
    // and palette.
    if (state.vars) close();
    state.vars = std::make_unique<RoomMapVars>();
    RoomMapVars& a = v();
    common::appIsBusy = true;
    common::init(&a.slide, style, kWindowX * 256, kWindowY * 256);
    a.chunkBank = parts::acquirePal(gfx::gfxPdaRoomMapStatic);
    for (uint16_t& c : a.chunks) {
        c = static_cast<uint16_t>(tiles::allocObjTiles(4, 0));
        parts::copyFrame(c, gfx::gfxPdaRoomMapStatic, 0);
    }
    a.levelId = systems::world::state.currentLevelId;
    a.level = a.levelId >= 0 && a.levelId < systems::levels::kLevelCount ? systems::levels::levelList[a.levelId] : nullptr;
    if (a.level) {
        a.widthMask = static_cast<uint64_t>(a.level->width - 1);
        a.heightMask = static_cast<uint64_t>(a.level->height - 1);
        a.discovered = savedata::sav.roomsDiscovered[a.levelId];
    }
    const auto& centre = drune::systems::camera::cameraCenter;
    a.originX = a.paintedX = startOrigin(centre.x);
    a.originY = a.paintedY = startOrigin(centre.y);
    a.phase = 1;
    a.iconSprite = aw::takeSprite(gfx::gfxPdaRoomMapIcons, kIconFrames);
    // Only marks the icon pixels as due; the next draw copies them, 24 frames of 128 bytes.
    a.iconsPending = 1;
    aw::setDisplay(kDisplayBg0 | kDisplayWindows, false);
    if (hasMap(a))
        aw::setStatboxPercent(txtAppRoomMapStat, savedata::getRoomDiscoveryPercent(a.levelId));
    else
        aw::setStatbox(txtAppRoomMapStat, "???");
}

void hide(uint8_t style) { aw::hideWindow(state.vars.get(), style); }

void update() {
    if (!state.vars) return;
    RoomMapVars& a = v();
    switch (a.phase) {
        // No line in this switch moves on from phase 1; beginWindow gets the whole record for
        // that.
        case 1: aw::beginWindow(a, false); break;
        case 2:
            a.nextTile += static_cast<uint64_t>(aw::loadWindow(bgPdaRoomMap));
            aw::writeTitle(bgPdaRoomMap, kTitleRegion, txtRoomMapTitle,
                           {.ink = 1, .shadow = 2, .mainFontInChinese = false, .rtlInset = 3});
            a.phase = 3;
            break;
        case 3:
            if (hasMap(a)) {
                paintWhole(a);
                buildIcons(a);
            }
            a.phase = 4;
            break;
        case 4: {
            const char* text = hasMap(a) ? aw::text(planets::planetName(systems::levels::levelPlanets[a.levelId]))
                                         : aw::text(txtRoomMapNoSignal);
            labels::init(&a.label, 0, 0, 8, 16, text, &DialogueFont, 8, 9, 0, aw::rightToLeft());
            // Puts the label in the palette bank taken for the chunks; the bank number starts at
            // bit 16 of attr2.
            a.label.attr2 |= static_cast<uint32_t>(a.chunkBank) << 16;
            a.phase = 5;
            break;
        }
        case 5:
            // 512 x 256: the window sits at x 40 with its map's second block cleared, so the
            // columns past the screen's right edge show nothing instead of the window again.
            korri::reg16(hw::reg::BG0CNT) = aw::kBg0Control | 1u << 14;
            std::fill(korriGetSeMem() + 5 * 0x400, korriGetSeMem() + 6 * 0x400, uint16_t{0});
            korri::reg16(hw::reg::BG0HOFS) = 0;
            korri::reg16(hw::reg::BG0VOFS) = 0;
            // Installed only now, just before the slide in, because draw places the map's sprites
            // from phase 6 on. The hiding handler comes first, matching the line set above it.
            customVBlank = onVBlank;
            setMatchLine(kHideLine);
            korri::irq::put(korri::irq::iiVCount, hideSpritesBelow);
            a.phase = 6;
            break;
        case 6:
            common::update(&a.slide);
            if (common::done(&a.slide)) a.phase = 7;
            break;
        case 7:
            // The flag is tested only in this phase of update, so one set during loading or the
            // slide in waits until the window has arrived.
            if (a.hiding)
                a.phase = 8;
            else
                interact(a);
            break;
        case 8:
            common::update(&a.slide);
            if (common::done(&a.slide)) a.phase = 9;
            break;
        case 9:
            common::appIsBusy = false;
            break;
        default: break;
    }
    // After the switch, so the icons use this update's slide and origin, the same ones draw uses
    // for the chunks.
    prepareIcons(a);
    // The label exists from the end of phase 4; before that there is nothing to align.
    if (a.phase >= 5) {
        labels::alignRight(&a.label, (a.slide.x >> 8) + kLabelRight);
        a.label.attr0 = parts::withHigh(a.label.attr0, (a.slide.y >> 8) + kLabelTop);
    }
}

void draw() {
    if (!state.vars) return;
    RoomMapVars& a = v();
    if (a.iconsPending) {
        parts::copyImage(a.iconSprite.tile, gfx::gfxPdaRoomMapIcons, 0, kIconFrames * 128);
        a.iconsPending = 0;
    }
    const int32_t x = a.slide.x >> 8, y = a.slide.y >> 8;
    placeWindows(x, y);
    if (a.phase >= 6 && a.phase <= 8) {
        // Tile pixels are rewritten here and not in update, right before the sprites that show
        // them are placed.
        if (hasMap(a))
            bringRingUpToDate(a);
        else
            paintStatic(a);
        drawChunksAndIcons(a);
        labels::draw(&a.label);
        aw::setDisplay(kDisplayBg0 | kDisplayWindows, true);
    } else if (a.phase == 9) {
        aw::setDisplay(kDisplayBg0 | kDisplayWindows, false);
    }
}

void close() {
    if (!state.vars) return;
    RoomMapVars& a = v();
    parts::releasePal(gfx::gfxPdaRoomMapStatic);
    for (uint16_t c : a.chunks) tiles::freeObjTiles(c);
    // The hook is cleared only if it is still this app's; one installed by someone else since then
    // stays.
    if (customVBlank == onVBlank) customVBlank = nullptr;
    korri::irq::del(korri::irq::iiVCount);
    aw::setDisplay(kDisplayBg0 | kDisplayWindows, false);
    labels::destroy(&a.label);
    aw::releaseSprite(a.iconSprite);
    // Must come last: it destroys the record that a refers to.
    state = {};
}

void moduleInit() {
    state = {};
}
WENDLE_MODULE(600, scenes_pda_app_roommap, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_app_roommap, state)

}  // namespace scenes::pda::app_roommap
