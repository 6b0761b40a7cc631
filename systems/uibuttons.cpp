/*
 * Queues small button and key icons, gives them sprite entries, and finds the places in text where
 * such icons belong. The draw functions choose a picture and pass it to queueIcon, which fills the
 * next record of iconObjs and copies the pixels into that record's own tiles; the system's draw
 * writes the records out and empties the queue. Text goes through writeTextPopulateGamekeysToDraw,
 * which leaves a gap for each key token and records its position. reacquireUiButtonResources has
 * to give the records their tiles and palette before anything is queued.
 */
#include "systems/uibuttons.h"

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "drune/shared/langs.h"
#include "drune/shared/utf8.h"
#include "drune/tte_rtl.h"
#include "gameinput_icons.h"
#include "korri/tte/context.h"
#include "korri/tte/glyph.h"
#include "korri/tte/writer.h"
#include "savedata.h"

#include <algorithm>
#include <cstring>

namespace systems::uibuttons {

// A record keeps its tiles, palette bank and size from frame to frame; queueing changes only
// position, flags and pixels.
UiButtonIcon iconObjs[kIconCount];
int iconCount = 0;
int uiButtonPal = 0;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using drune::systems::System;

System* uibuttonsSys = nullptr;
// Never reset here, so the overflow message is logged once however often the queue fills up.
bool gOverflowLogged = false;

gfx::PalUsage* iconPalUsage() { return &gfx::palUsages[gfx::palUiButtons]; }

// Writes words 0 to 2 of an entry into the next free sprite entry; false
// when none is left.
bool writeSlot(const UiButtonIcon& icon, uint32_t attr0) {
    if (drune::objs::objNum <= 0) return false;
    OBJ_ATTR* slot = korri::kit::oamMem() + drune::objs::objAlloc();
    slot->attr0 = attr0;
    slot->attr1 = icon.attr1;
    slot->attr2 = icon.attr2;
    // Works on the written entry, so the queued record keeps its attributes even when the icon is
    // hidden.
    cull(slot);
    return true;
}

void draw(System*) { drawQueuedIcons(); }
void update(System*) {}

void close(System* sys) {
    if (uiButtonPal >= 0) gfx::releaseObjPal(iconPalUsage());
    // The low 11 bits of attr2 are the first tile of the block taken in
    // reacquireUiButtonResources.
    for (auto& icon : iconObjs) tiles::freeObjTiles(static_cast<int>(icon.attr2 & 0x7FF));
    sys->procs = nullptr;
    uibuttonsSys = nullptr;
}

const char* getName() { return "uibuttonsSys"; }

constexpr drune::systems::SystemProcs uibuttonsSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .getName = getName,
};

}  // namespace

bool isOpen() { return uibuttonsSys != nullptr; }

// Coordinates are read unsigned, so x = -1 becomes 65535 and counts as off the screen. An icon
// that starts even one pixel left of or above the screen is therefore hidden whole.
void cull(OBJ_ATTR* slot) {
    const uint16_t x = static_cast<uint16_t>(slot->attr1 >> 16);
    const uint16_t y = static_cast<uint16_t>(slot->attr0 >> 16);
    // Both mode bits are cleared first, so that hide is not combined with an affine setting.
    if (x > 319 || y >= 180) slot->attr0 = (slot->attr0 & ~0x300u) | ATTR0_HIDE;
}

void queueIcon(const uint32_t* frame, int32_t x, int32_t y, uint8_t flags) { queueIcon(frame, 32, x, y, flags); }

// Takes the next record, or drops the icon when all are in use. With a null frame the record still
// shows whatever its tiles held before.
void queueIcon(const uint32_t* frame, uint32_t words, int32_t x, int32_t y, uint8_t flags) {
    if (iconCount >= kIconCount) {
        if (!gOverflowLogged) {
            gOverflowLogged = true;
            korri::log("uibuttons: more than five icons in one frame; the others are not shown");
        }
        return;
    }
    UiButtonIcon& icon = iconObjs[iconCount++];
    // The lower half, which holds the shape, stays; a negative y is stored as its 16-bit pattern.
    icon.attr0 = (icon.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    icon.attr1 = (icon.attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    icon.flags = flags;
    // A record owns four tiles of 8 words, so the copy stops at 32 words; more would run into
    // tiles it does not own.
    if (frame) korri::utils::memcpy32(tiles::objTileMem(static_cast<int>(icon.attr2 & 0x7FF)), frame, words < 32 ? words : 32);
    // With this flag the entry is written at once and writeQueuedIcons later passes it over, so no
    // object-window copy is made for it.
    if (flags & kIconWritten) writeSlot(icon, icon.attr0);
}

namespace {
// The rows of a 16 x 16 icon kept when it stands in a row of text: the key
// caps' symbols fill rows 4 to 8, the buttons' rows 4 to 10.
constexpr uint8_t kKeyCapRows[kIconRowHeight] = {0, 1, 2, 4, 5, 6, 7, 8, 12, 13, 15};
// The index is the row written and the value the row read: output row 1 comes from source row 2.
constexpr uint8_t kButtonRows[kIconRowHeight] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 14, 15};

// A 16 x 16 frame (4 bits a pixel, its four tiles in a row) with only the
// rows given, from its top.
void keepRows(const uint32_t* frame, const uint8_t* rows, uint32_t* out) {
    const auto* in = reinterpret_cast<const uint8_t*>(frame);
    auto* to = reinterpret_cast<uint8_t*>(out);
    // Rows below the kept ones stay zero, which is the transparent colour.
    std::memset(to, 0, 128);
    // Byte offset of half a pixel row, with tiles of 32 bytes in the order top left, top right,
    // bottom left, bottom right. Row 9 of the right half is at 64 + 32 + 4 = 100.
    const auto row = [](int y, int half) { return (y / 8) * 64 + half * 32 + (y % 8) * 4; };
    for (int y = 0; y < kIconRowHeight; ++y)
        for (int half = 0; half < 2; ++half) std::memcpy(to + row(y, half), in + row(rows[y], half), 4);
}

// An unknown graphic queues nothing, while a frame out of range still takes a record, with no new
// pixels.
void queueFrame(uint16_t graphic, int frame, int32_t x, int32_t y, uint8_t flags) {
    if (graphic >= gfx::staticGfxCount) return;
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    const bool valid = frame >= 0 && frame < g.frameCount;
    const uint32_t* words = valid ? gfx::frameWords(g, static_cast<std::size_t>(frame)) : nullptr;
    // keepRows reads a full 32 words, so smaller frames go the ordinary way.
    if (words && (flags & kIconInRow) && g.frameSize >= 32) {
        // A local buffer is enough, because queueIcon copies it before returning.
        uint32_t short_[32];
        keepRows(words, graphic == gfx::gfxKeyboardKeys ? kKeyCapRows : kButtonRows, short_);
        queueIcon(short_, 32, x, y, flags);
        return;
    }
    queueIcon(words, g.frameSize, x, y, flags);
}
}  // namespace

void drawButtonIcon(hw::GamepadButton button, int32_t x, int32_t y, uint8_t flags) {
    queueFrame(gameinput::getIconsetGraphic(gameinput::getIconset(0), 0), gameinput::getButtonIconFrame(button, 0), x,
               y, flags);
}

void drawKeyboardIcon(korri::input::Keycode key, int32_t x, int32_t y, uint8_t flags) {
    queueFrame(gfx::gfxKeyboardKeys, gameinput::getKeyboardIconFrame(key), x, y, flags);
}

// Shows the keyboard key when the platform has no gamepad service or this player has no pad,
// otherwise the pad's button.
void drawGamekeyIcon(gameinput::GameKey key, int32_t x, int32_t y, uint8_t flags, int player) {
    if (!korriMem()->services.getGamepad || !korriMem()->services.getGamepad(player))
        drawKeyboardIcon(gameinput::getKeycode(key, player), x, y, flags);
    else
        drawButtonIcon(gameinput::getButton(key, player), x, y, flags);
}

void drawConfirmIcon(int32_t x, int32_t y, uint8_t flags, int player) {
    drawGamekeyIcon(gameinput::gkConfirm, x, y, flags, player);
}
void drawPauseIcon(int32_t x, int32_t y, uint8_t flags, int player) {
    drawGamekeyIcon(gameinput::gkPause, x, y, flags, player);
}
void drawAbortIcon(int32_t x, int32_t y, uint8_t flags, int player) {
    drawGamekeyIcon(gameinput::gkAbort, x, y, flags, player);
}
void drawPauseSignIcons() {
    drawPauseIcon(kKeySignX + kKeySignIconX, kKeySignY + kKeySignIconY, 0, 0);
    drawAbortIcon(kExitSignX + kKeySignIconX, kKeySignY + kKeySignIconY, 0, 0);
}

// U+0120 .. U+0124 are the key-prompt glyphs (UTF-8 C4 A0 .. C4 A4).
const GamekeyString gamekeyStrings[22] = {
    {"\xC4\xA4" "dU", gameinput::gkUp},
    {"\xC4\xA4" "dD", gameinput::gkDown},
    {"\xC4\xA4" "dL", gameinput::gkLeft},
    {"\xC4\xA4" "dR", gameinput::gkRight},
    {"gkJump", gameinput::gkJump},
    {"gkShoot", gameinput::gkShoot},
    {"\xC4\xA0", gameinput::gkLook},
    {"\xC4\xA1", gameinput::gkCharge},
    {"START", gameinput::gkPause},
    {"TRATS", gameinput::gkPause},
    {"SELECT", gameinput::gkWeaponSwitch},
    {"TCELES", gameinput::gkWeaponSwitch},
    {"\xC4\xA2", gameinput::gkConfirm},
    {"\xC4\xA3", gameinput::gkCancel},
    {"\xC4\xA4" "LHL", gameinput::gkBurgerLeftHandMoveLeft},
    {"\xC4\xA4" "LHR", gameinput::gkBurgerLeftHandMoveRight},
    {"\xC4\xA4" "RHL", gameinput::gkBurgerRightHandMoveLeft},
    {"\xC4\xA4" "RHR", gameinput::gkBurgerRightHandMoveRight},
    {"\xC4\xA4" "rsU", gameinput::gkRadialObsidian},
    {"\xC4\xA4" "rsL", gameinput::gkRadialTeleport},
    {"\xC4\xA4" "rsD", gameinput::gkRadialShrink},
    {"\xC4\xA4" "rsR", gameinput::gkRadialDrill},
};

// Refilled by each writeTextPopulateGamekeysToDraw call, so the positions belong to the latest
// text only.
std::vector<GamekeyToDraw> gamekeysToDraw;

namespace {
// The blanks a key's room is made of, in the font: how many.
int spacerBlanks(const TFont* font) {
    // Must not exceed the number of blanks in keySpacer's string, or the pointer returned there
    // would lie before its start.
    constexpr int kMost = 8;
    const unsigned gid = font && ' ' >= font->charOffset ? ' ' - font->charOffset : kNoGlyph;
    const int blank = tte_glyph_width(font, gid);
    // Rounds up, so the gap is never narrower than the icon plus 2 pixels unless the cap applies.
    // For a 16-pixel icon and a 5-pixel blank: (18 + 4) / 5 = 4 blanks, 20 pixels. A blank without
    // width gives the cap.
    return blank > 0 ? std::min(kMost, (kIconSize + 2 + blank - 1) / blank) : kMost;
}
}  // namespace

const char* keySpacer(const TFont* font) {
    static constexpr char kBlanks[] = "        ";
    // Points into the tail of the static string, so the result has the right length, needs no
    // freeing and stays valid.
    return kBlanks + (sizeof kBlanks - 1) - spacerBlanks(font);
}

int keySpacerWidth(const TFont* font) {
    const unsigned gid = font && ' ' >= font->charOffset ? ' ' - font->charOffset : kNoGlyph;
    return spacerBlanks(font) * std::max(1, tte_glyph_width(font, gid));
}

// Compares only the start of the text, and the first match in table order wins. A new token that
// begins with an existing one has to stand before it.
const GamekeyString* getKeystr(const char* text) {
    if (!text) return nullptr;
    for (const auto& entry : gamekeyStrings)
        if (std::strncmp(text, entry.token, std::strlen(entry.token)) == 0) return &entry;
    return nullptr;
}

void writeTextPopulateGamekeysToDraw(const char* text, const char* spacer) {
    gamekeysToDraw.clear();
    if (!text) return;
    const bool rtl = shared::langs::isRightToLeft(getLanguage());
    auto write = [rtl](const char* s) { return rtl ? tte_write_rtl(s) : tte_write(s); };
    const char* p = text;
    while (*p) {
        // A control group is stepped over without being written, so its contents are never
        // searched for key tokens.
        if (p[0] == '#' && p[1] == '{') {
            p = tte_skip_group(p);
            continue;
        }
        if (const GamekeyString* token = getKeystr(p)) {
            const TTC* tc = tte_get_context();
            // The cursor is saved before the spacer moves it, so the position marks where the gap
            // begins.
            gamekeysToDraw.push_back({static_cast<uint8_t>(token->key), tc->cursorX, tc->cursorY});
            write(spacer ? spacer : "");
            p += std::strlen(token->token);
            continue;
        }
        // One character at a time; right to left a number goes whole, so
        // that its digits are laid down in reading order.
        char piece[32];
        // Leaves one byte of the buffer for the terminator; a longer piece is written in several
        // parts.
        const int size = std::min<int>(rtl ? drune::tte_rtl::pieceLength(p) : drune::shared::utf8::charSize(p),
                                       static_cast<int>(sizeof piece) - 1);
        std::memcpy(piece, p, static_cast<size_t>(size));
        piece[size] = '\0';
        write(piece);
        p += size;
    }
}

void writeQueuedIcons(int first) {
    for (int i = first < 0 ? 0 : first; i < iconCount; ++i) {
        UiButtonIcon& icon = iconObjs[i];
        if (icon.flags & kIconWritten) continue;
        // Set before the write, so the system's draw does not write the icon again; one that finds
        // no free entry is not retried.
        icon.flags |= kIconWritten;
        if (!writeSlot(icon, icon.attr0)) continue;
        // A second entry with the same tiles, its mode bits (10 and 11) set to 2, so its shape
        // acts as an object window.
        if (icon.flags & kIconObjWindow) writeSlot(icon, (icon.attr0 & ~0xC00u) | 0x800u);
    }
}

void drawQueuedIcons() {
    writeQueuedIcons(0);
    // Only the count is reset; the records keep their tiles for the next frame.
    iconCount = 0;
}

void open() {
    System* sys = drune::systems::newSystem<System>(&uibuttonsSys_Procs);
    sys->order = 251;
    sys->flags = drune::systems::sfGlobal;
    uibuttonsSys = sys;
    iconCount = 0;
    // Comes before the fade exclusion below, which needs the palette bank chosen here: bank 3 sets
    // bit 19.
    reacquireUiButtonResources();
    drune::systems::fader::fadeExclusions |= uint64_t{1} << (16 + (uiButtonPal & 31));
    drune::systems::addSystem(sys);
}

}  // namespace systems::uibuttons

void openUibuttonsSys() { systems::uibuttons::open(); }

// Gives back nothing held before, so it may run only when the records own no tiles and no palette
// user; otherwise those would be lost.
void reacquireUiButtonResources() {
    namespace ub = systems::uibuttons;
    namespace gfx = korri::graphics;
    const gfx::GfxData& keys = gfx::staticGfxData[gfx::gfxKeyboardKeys];
    ub::uiButtonPal = gfx::acquireObjPal(&gfx::palUsages[gfx::palUiButtons], korriGfxPalData + keys.paletteOffset / 2, 16);
    for (auto& icon : ub::iconObjs) {
        // Each record gets its own four tiles, so icons queued in the same frame can show
        // different pictures.
        const int tile = korri::kit::obj_tile_manager::allocObjTiles(4, 2);
        icon.attr0 = 0;  // square
        icon.attr1 = 1u << 14;  // size 1: 16 x 16
        // Bank 3 and tile 40 give 0x30028; the mask 0x7FF used elsewhere takes the tile out again.
        icon.attr2 = static_cast<uint32_t>(ub::uiButtonPal & 31) << 16 | static_cast<uint32_t>(tile & 0x7FF);
        icon.flags = 0;
    }
}
