/*
 * Runs the window in which a player changes key and button bindings, icon set and rumble. Opening
 * takes the sprites and palettes and builds the row list; showing starts a state machine that each
 * update moves on, from set-up and sliding in through active use or waiting for a press to sliding
 * out. Drawing is separate: input code only marks the shared state dirty, and the next draw
 * rewrites the texts once. Changes are saved when the player leaves, or at close if some are still
 * pending. Closing gives the resources back and calls the completion callback if it has not run
 * yet.
 */
#include "systems/overlay/controlspopup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/systems/rumbler.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput_file.h"
#include "gameinput_icons.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/tte/writer.h"
#include "savedata.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/overlay_links.h"
#include "systems/visuals/framework.h"

namespace systems::overlay::controlspopup {

// Everything the popup remembers between calls. It is constant-initialised, so it is valid before
// any start-up code runs.
constinit State state;

namespace {

namespace oc = systems::overlay::overlaycommon;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace labels = drune::labels;
namespace langs = shared::langs;
using gameinput::GameKey;
using gameinput::PlayerControls;
using korri::input::Keycode;

// This tile is cleared at start and the whole map is filled with its number, so cells without a
// picture show nothing.
constexpr int kFirstTile = 304;
constexpr int kTileBytes = 32;
constexpr int kTextBank = 13;
constexpr int kScreenBlockEntries = 0x400;
constexpr int kWindowWidth = 256;
constexpr int kWindowHeight = 160;
constexpr int kWindowX = 32;
constexpr int kRowTop = 40;
constexpr int kRowPitch = 16;
constexpr int kRowWidth = 192;
constexpr int kTitleRegion = kVisibleRows;  // after the six row regions
// Leaves 192 - 98 = 94 for the icon row's text, clear of the four sample icons on its right.
constexpr int kIconRowShrink = 98;
// A key row's name is centred left of the key hint its selected row shows
// at the plate's right end.
constexpr int kKeyRowShrink = 81;

// Both modes travel the same 144 lines; the two-player pair just sits 10 lower.
constexpr int64_t kShownY = 0, kHiddenY = -144;
constexpr int64_t kShownYTwoPlayer = 10, kHiddenYTwoPlayer = -134;

constexpr uint16_t kDisplayBg0 = 0x0100;
constexpr uint16_t kDisplayWin0 = 0x2000;
constexpr uint16_t kDisplayWin1 = 0x4000;

constexpr int32_t kCursorSound = 47;
constexpr int32_t kResetSound = 46;
constexpr int32_t kListenSound = 167;
constexpr int32_t kBoundSound = 168;
constexpr int32_t kBackSound = 166;

// Window backgrounds by scroll position: two-player top, top, icon-set row
// on top, key rows only, bottom.
constexpr uint16_t kBackgrounds[5] = {
    korri::backgrounds::bgControlsPopupTopTwoPlayer, korri::backgrounds::bgControlsPopupTop,
    korri::backgrounds::bgControlsPopupIcons, korri::backgrounds::bgControlsPopupKeys,
    korri::backgrounds::bgControlsPopupBottom};

// The key rows in screen order.
constexpr GameKey kKeyRows[] = {gameinput::gkJump, gameinput::gkShoot,  gameinput::gkUp,
                                gameinput::gkDown, gameinput::gkLeft,   gameinput::gkRight,
                                gameinput::gkLook, gameinput::gkCharge, gameinput::gkPause,
                                gameinput::gkWeaponSwitch, gameinput::gkBark};
constexpr GameKey kBurgerRows[] = {gameinput::gkBurgerLeftHandMoveLeft, gameinput::gkBurgerLeftHandMoveRight,
                                   gameinput::gkBurgerRightHandMoveLeft, gameinput::gkBurgerRightHandMoveRight};

constexpr uint32_t bit(uint32_t n) { return 1u << n; }

// ---------------------------------------------------------------- helpers

PlayerControls& controlsOf(int64_t player) { return gameinput::controls[player & 1]; }
// Masks the player to 0 or 1, so the result can index the two-player tables directly.
int playerIndex() { return static_cast<int>(state.currentPlayerId & 1); }

// Null when the host offers no gamepad service as well as when it returns no pad, so callers test
// the result before using it.
hw::Gamepad* pad(int index) {
    const hw::HostServiceTable& s = korriMem()->services;
    return s.getGamepad ? s.getGamepad(index) : nullptr;
}

bool twoPlayerLevel() { return links::isMultiplayerMode(); }
int64_t shownY() { return twoPlayerLevel() ? kShownYTwoPlayer : kShownY; }
int64_t hiddenY() { return twoPlayerLevel() ? kHiddenYTwoPlayer : kHiddenY; }

// An unknown language number falls back to 0, which keeps the text lookups in range.
uint8_t language() {
    const uint8_t l = getLanguage();
    return l < langs::kLanguageCount ? l : 0;
}
bool rtl() { return langs::isRightToLeft(language()); }

// Keycode 0 stands for an empty binding and must not count as a hit.
bool keyHit(Keycode k) { return k != 0 && korri::input::kbHit(k); }
bool buttonHit(hw::GamepadButton b, int index) { return b != hw::btnNone && korri::input::buttonHit(b, index); }
Keycode keyOf(int player, GameKey g) { return gameinput::controls[player & 1].bindings[g].keycode; }
hw::GamepadButton buttonOf(int player, GameKey g) { return gameinput::controls[player & 1].bindings[g].button; }

// Icon frames, -1 where the key or button has none.
int keyIconFrame(Keycode k) { return gameinput::findKeyboardIconFrame(k); }
int buttonIconFrame(hw::GamepadButton b, int player) { return gameinput::findButtonIconFrame(b, player); }

// Changes just the given bits of the shared display word; other layers and windows keep their
// setting.
void setDisplay(uint16_t bits, bool on) {
    drune::scenes::display = static_cast<uint16_t>(on ? drune::scenes::display | bits : drune::scenes::display & ~bits);
}

uint16_t* screenMap() { return korriGetSeMem() + oc::getOverlaySbb().first * kScreenBlockEntries; }

// ---------------------------------------------------------------- sprites

// A template's tiles and palette: taken at open, given back at close.
void takeTemplate(OBJ_ATTR& t, uint16_t graphic, int tileCount, int alignShift) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    // The tile number is kept in attr2, which is the sole record of the allocation until
    // releaseTemplate frees it.
    const int tile = tiles::allocObjTiles(tileCount, alignShift);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g),
                                        std::min(gfx::colourCountOf(g), 16));
    // The code packs the shape in bits 2-3 and the size in bits 0-1: code 6 gives shape 1 and size
    // 2, so attr0 is 0x4000 and attr1 is 0x8000.
    const uint32_t code = g.sizeCode;
    t.attr0 = (code >> 2 & 3) << 14;  // shape, 16 colours
    t.attr1 = (code & 3) << 14;       // size
    // The bank sits in bits 16-20 and the tile in bits 0-10. paletteBank, copySheet and
    // releaseTemplate unpack the same layout, so they must change together.
    t.attr2 = static_cast<uint32_t>(bank & 31) << 16 | static_cast<uint32_t>(tile & 0x7FF);  // priority 0
    // The fill field carries the graphic's number, which lets put find the sprite's size and
    // releaseTemplate find its palette.
    t.fill = graphic;
}

// Undoes takeTemplate from what the template itself stores. It must run once per take, which the
// resourcesHeld flag sees to.
void releaseTemplate(OBJ_ATTR& t) {
    const gfx::GfxData& g = gfx::staticGfxData[static_cast<uint16_t>(t.fill)];
    gfx::releaseObjPal(&gfx::palUsages[g.paletteId]);
    tiles::freeObjTiles(static_cast<int>(t.attr2 & 0x7FF));
    t = {};
}

// Copies every frame of a graphic (at most `tileCount` tiles) into the template's tiles.
void copySheet(const OBJ_ATTR& t, uint16_t graphic, int tileCount) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    // imageSize counts 32-bit words. The smaller size wins, so a large sheet cannot run past the
    // tiles allocated: 96 tiles allow 96 * 32 = 3072 bytes.
    const size_t bytes = std::min<size_t>(static_cast<size_t>(g.imageSize) * 4, static_cast<size_t>(tileCount) * kTileBytes);
    std::memcpy(tiles::objTileMem(static_cast<int>(t.attr2 & 0x7FF)), gfx::frameWords(g, 0), bytes);
}

// The sheet depends on both the icon set and the player, so a change of either needs
// copyControllerSheet again.
uint16_t controllerSheet() { return gameinput::getIconsetGraphic(state.currentIconset, playerIndex()); }
void copyControllerSheet() { copySheet(state.templates.controllerIconsObj, controllerSheet(), 96); }

int paletteBank(const OBJ_ATTR& t) { return static_cast<int>(t.attr2 >> 16 & 31); }

// One sprite of a template at (x, y), its tiles `tileOffset` on; skipped when
// it lies wholly off the screen or no entry is left.
void put(const OBJ_ATTR& t, int x, int y, int tileOffset = 0, bool mirrored = false) {
    const gfx::GfxData& g = gfx::staticGfxData[static_cast<uint16_t>(t.fill)];
    // A sprite partly over an edge is still drawn: with width 16, x = -15 passes and x = -16 does
    // not.
    if (x + g.width <= 0 || x >= 320 || y + g.height <= 0 || y >= 180) return;
    // Tested before objAlloc, so that no entry is asked for when none is left.
    if (drune::objs::objNum <= 0) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // The upper half of attr0 holds y as 16 bits and the upper half of attr1 holds x. Going
    // through uint16_t keeps a negative position, such as -4 as 0xFFFC, from spilling into the
    // lower half.
    e.attr0 = (t.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    e.attr1 = (t.attr1 & 0xFFFF) | (mirrored ? 0x1000u : 0u) | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    e.attr2 = t.attr2 + static_cast<uint32_t>(tileOffset);
}

// Each icon frame takes four tiles, so frame 5 starts 20 tiles into the sheet. A frame of -1 draws
// nothing, which lets callers pass the result of a failed lookup.
void putControllerIcon(int frame, int x, int y) {
    if (frame >= 0) put(state.templates.controllerIconsObj, x, y, frame * 4);
}
void putKeyIcon(int frame, int x, int y) {
    if (frame >= 0) put(state.templates.keyboardIconsObj, x, y, frame * 4);
}

// ---------------------------------------------------------------- rows

void addRow(uint16_t entry) {
    // Rows beyond kMaxRows are dropped, so the array cannot overflow.
    if (state.rowCount < kMaxRows) state.controlRows[state.rowCount++] = entry;
}

// Turns a row on screen into an entry of the list. An index outside the list gives the reset row,
// so callers get a usable entry without checking.
uint16_t rowAt(int64_t screenRow) {
    const int64_t i = state.scrollOffset + screenRow;
    return i >= 0 && i < state.rowCount ? state.controlRows[i] : rowEntry(rkReset);
}

// The row's text in the current language (into `buffer` when it is made).
const char* rowText(uint16_t entry, char* buffer, size_t capacity) {
    const uint8_t l = language();
    switch (rowKind(entry)) {
        case rkPlayer:
            return drune::translations::getText(state.currentPlayerId ? txtControlsPlayer2 : txtControlsPlayer1, l);
        case rkIcons:
            return drune::translations::getText(txtControlsIcons, l);
        case rkRumble:
            // This is the one kind whose text is built in the caller's buffer, so the returned
            // pointer must not outlive that buffer.
            oc::formatOptionLine(buffer, capacity, drune::translations::getText(txtOptRumble, l),
                                 drune::translations::getText(
                                     gameinput::getRumbleEnabled(playerIndex()) ? txtOn : txtOff, l));
            return buffer;
        case rkKey:
            // The text number is txtControlsUp plus the key's number, so these texts must stay in
            // the same order as the GameKey values.
            return drune::translations::getText(static_cast<uint16_t>(static_cast<int>(txtControlsUp) + static_cast<int>(rowKey(entry))), l);
        case rkReset:
        default:
            return drune::translations::getText(txtControlsReset, l);
    }
}

// The width a row's text is centred in. redraw and drawMenuArrows both use it, which keeps the
// arrows beside the text.
int rowTextWidth(uint16_t entry) {
    switch (rowKind(entry)) {
        case rkIcons: return kRowWidth - kIconRowShrink;
        case rkKey: return kRowWidth - kKeyRowShrink;
        default: return kRowWidth;
    }
}

// ---------------------------------------------------------------- texts

// The window for the scroll position, with the title and the six visible rows.
void redraw() {
    // The background depends on the scroll position, so it is picked and loaded anew on each
    // redraw, before the texts go in.
    const uint16_t bg = getBg();
    systems::visuals::loadBackground(0, bg);
    oc::writeHeading(bg, kTitleRegion, txtControlsTitle, screenMap());
    for (int r = 0; r < kVisibleRows; ++r) {
        const uint16_t entry = rowAt(r);
        char buffer[128];
        // The selected row is written differently, so a cursor move needs a redraw even when
        // nothing scrolls.
        oc::writeWindowRow(bg, r, rowText(entry, buffer, sizeof buffer), rowTextWidth(entry), r == state.cursorIndex,
                           screenMap());
    }
}

// ---------------------------------------------------------------- input

bool p1Repeated(korri::input::KeyIndex k) { return gameinput::menukeyRepeated(k, 0); }
// Player two's menu repeat counts only while player one's repeater is quiet.
bool p2Repeated(GameKey g) {
    return korri::input::keyRepeater.repeated == 0 && (gameinput::controls[1].repeated >> g & 1);
}

// The cursor moves inside the window first, and the list scrolls only once the cursor is on the
// top row. At the very top it returns before the sound and the redraw.
void moveUp() {
    if (state.cursorIndex > 0)
        --state.cursorIndex;
    else if (state.scrollOffset > 0)
        --state.scrollOffset;
    else
        return;
    drune::audio::playSound(kCursorSound, 1280);
    state.dirty = true;
}

// Mirrors moveUp: from the last visible row each step scrolls by one until timesToScroll, where
// the reset row is at the bottom.
void moveDown() {
    if (state.cursorIndex < kVisibleRows - 1)
        ++state.cursorIndex;
    else if (state.scrollOffset < state.timesToScroll)
        ++state.scrollOffset;
    else
        return;
    drune::audio::playSound(kCursorSound, 1280);
    state.dirty = true;
}

// Replaces just the current player's bindings with that player's defaults. The fallbacks are
// worked out from the bindings, so they must be calculated again after the copy.
void resetBindings() {
    PlayerControls& pc = controlsOf(state.currentPlayerId);
    std::copy(std::begin(gameinput::defaultControls[playerIndex()].bindings),
              std::end(gameinput::defaultControls[playerIndex()].bindings), std::begin(pc.bindings));
    gameinput::calculateFallbacks(pc);
    state.bindingsChanged = true;
    state.dirty = true;
}

// Refreshes the cached icon set. It must run after a change of player and before
// copyControllerSheet, which picks its sheet by both.
void readIconset() { state.currentIconset = gameinput::getIconset(playerIndex()); }

void adjust(int d) {
    switch (rowKind(rowAt(state.cursorIndex))) {
        case rkPlayer:
            // Adding 2 before the second remainder keeps a step to the left in range: 0 - 1 gives
            // -1, then 1.
            state.currentPlayerId = ((state.currentPlayerId + d) % 2 + 2) % 2;
            readIconset();
            // The two players have lists of different length. The player row is the first one and
            // can be selected only with the list unscrolled, so the scroll position stays valid
            // for the new list.
            populateControlRows();
            copyControllerSheet();
            break;
        case rkIcons:
            // Wraps round eight icon sets: 0 - 1 gives 7, and 7 + 1 gives 0.
            state.currentIconset = static_cast<uint8_t>((state.currentIconset + d) & 7);
            gameinput::setIconset(state.currentIconset, playerIndex());
            state.bindingsChanged = true;
            copyControllerSheet();
            break;
        case rkRumble: {
            // With two settings the direction does not matter, so left and right both toggle.
            const bool on = !gameinput::getRumbleEnabled(playerIndex());
            gameinput::setRumbleEnabled(on, playerIndex());
            state.bindingsChanged = true;
            // Turning rumble on gives a short rumble at once, so the player can feel the setting.
            if (on) drune::systems::rumbler::quickRumble(256, 12, 0, 0, playerIndex());
            break;
        }
        default:
            return;
    }
    state.dirty = true;
}

// Writes the bindings file when the bindings are not what it holds (as read
// at start or last written), or when its last save did not land: nothing
// changed since a save that landed, nothing is written.
void saveChanges() {
    // Cleared whether or not the save succeeds, so that close does not save again after leave. The
    // failure itself is kept for saveFailed to report.
    state.bindingsChanged = false;
    if (!gameinput::bindingsUnsaved()) return;
    state.saveFailed = !gameinput::saveGameInputConfig();
}

// Saves as the slide out begins, so the result is known before the completion callback runs.
void leave() {
    saveChanges();
    drune::audio::playSound(kBackSound);
    state.popupState = psSlidingOut;
}

void updateActive() {
    const int player = playerIndex();
    uint32_t handOver = 0;
    if (!twoPlayerLevel()) {
        // Outside two-player levels another pad may take over by pressing a button. A non-zero
        // result holds back player one's repeats below, so that the same press does not also move
        // the cursor.
        handOver = swapControllersIfNeeded(kHandOverButtons);
        // The pad may have changed, so the icon set and then its sheet are fetched again.
        readIconset();
        copyControllerSheet();
    }
    const uint16_t row = rowAt(state.cursorIndex);
    const RowKind kind = rowKind(row);

    if ((p1Repeated(korri::input::kiUp) && handOver == 0) || p2Repeated(gameinput::gkUp)) {
        moveUp();
    } else if ((p1Repeated(korri::input::kiDown) && handOver == 0) || p2Repeated(gameinput::gkDown)) {
        moveDown();
    } else {
        // Keycode 13 confirms whatever the bindings say, so rows can still be chosen after the
        // confirm key has been rebound.
        const bool keyConfirm = keyHit(korri::input::Keycode{13}) || keyHit(keyOf(0, gameinput::gkConfirm));
        const bool buttonConfirm = buttonHit(buttonOf(player, gameinput::gkConfirm), player);
        // The device used to confirm decides what is listened for: a key waits for a key, a button
        // for a button. If both come together, the key wins.
        if (kind == rkKey) {
            if (keyConfirm) {
                drune::audio::playSound(kListenSound);
                state.popupState = psWaitingForKey;
            } else if (buttonConfirm) {
                drune::audio::playSound(kListenSound);
                state.popupState = psWaitingForButton;
            }
        } else if (kind == rkReset && (keyConfirm || buttonConfirm)) {
            drune::audio::playSound(kResetSound);
            resetBindings();
        }
    }

    // Relies on the kinds that left and right can adjust being numbered no higher than rkRumble;
    // draw uses the same test for the arrows.
    if (kind <= rkRumble) {
        if ((p1Repeated(korri::input::kiLeft) && handOver == 0) || p2Repeated(gameinput::gkLeft)) {
            drune::audio::playSound(kCursorSound, 1024);
            adjust(-1);
        } else if ((p1Repeated(korri::input::kiRight) && handOver == 0) || p2Repeated(gameinput::gkRight)) {
            drune::audio::playSound(kCursorSound, 1024);
            adjust(+1);
        }
    }

    // Checked last, so leaving overrides a wait started above in the same call. Cancel buttons of
    // both players count, whichever player is being edited.
    if (keyHit(keyOf(0, gameinput::gkAbort)) || keyHit(keyOf(0, gameinput::gkCancel)) ||
        keyHit(keyOf(player, gameinput::gkCancel)) || buttonHit(buttonOf(0, gameinput::gkCancel), 0) ||
        buttonHit(buttonOf(1, gameinput::gkCancel), 1))
        leave();
}

// A wait ends: nothing else sees this frame's keys.
void bound() {
    for (PlayerControls& pc : gameinput::controls) pc.keysNow = 0;
    drune::audio::playSound(kBoundSound);
    state.popupState = psActive;
    state.bindingsChanged = true;
    state.dirty = true;
}

// Player one's abort key ends a wait with the bindings as they were. Both waits test it before
// scanning, so the key that holds this role cannot be bound here.
bool abortedWait() {
    if (!keyHit(keyOf(0, gameinput::gkAbort))) return false;
    drune::audio::playSound(kBackSound);
    state.popupState = psActive;
    return true;
}

void updateWaitingForKey() {
    if (abortedWait()) return;
    const GameKey key = rowKey(rowAt(state.cursorIndex));
    bool any = false;
    // Scans only keycodes that have a keyboard icon, so a key that could not be shown in its row
    // is ignored and the wait goes on.
    for (Keycode k : gameinput::kbdIconIndexToKeycode) {
        if (!korri::input::kbHit(k)) continue;
        bindKey(state.currentPlayerId, key, k, 0);
        // Confirm follows jump and cancel follows shoot, so the menu keys stay in step with the
        // game keys.
        if (key == gameinput::gkJump) bindKey(state.currentPlayerId, gameinput::gkConfirm, k, 0);
        if (key == gameinput::gkShoot) bindKey(state.currentPlayerId, gameinput::gkCancel, k, 0);
        any = true;
    }
    if (any) bound();
}

// These range tests need each stick's four directions to be consecutive values. The shift by 4
// below also needs the right stick's to follow the left's in the same order.
bool isLeftStick(hw::GamepadButton b) { return b >= hw::btnLeftStickUp && b <= hw::btnLeftStickRight; }
bool isRightStick(hw::GamepadButton b) { return b >= hw::btnRightStickUp && b <= hw::btnRightStickRight; }

// The four movement keys stay on one stick: a direction of one stick takes
// the others off the other stick.
void keepMovementOnOneStick(PlayerControls& pc, GameKey key, hw::GamepadButton b) {
    // Keys after gkRight are not movement keys and may use either stick freely.
    if (key > gameinput::gkRight) return;
    for (uint32_t g = gameinput::gkUp; g <= gameinput::gkRight; ++g) {
        hw::GamepadButton& primary = pc.bindings[g].button;
        if (isLeftStick(b) && isRightStick(primary))
            primary = static_cast<hw::GamepadButton>(primary - 4);
        else if (isRightStick(b) && isLeftStick(primary))
            primary = static_cast<hw::GamepadButton>(primary + 4);
    }
}

void updateWaitingForButton() {
    if (abortedWait()) return;
    const GameKey key = rowKey(rowAt(state.cursorIndex));
    PlayerControls& pc = controlsOf(state.currentPlayerId);
    bool any = false;
    for (hw::GamepadButton b : gameinput::btnIconIndexToButton) {
        if (!korri::input::buttonHit(b, playerIndex())) continue;
        // Must come before bindButton, whose swap has to see the moved directions. With movement
        // on the left stick, binding up to right-stick down first shifts all four to the right
        // stick; if up and down share a group, bindButton then gives down the right-stick up that
        // up held.
        keepMovementOnOneStick(pc, key, b);
        bindButton(state.currentPlayerId, key, b);
        gameinput::calculateFallbacks(pc);
        any = true;
    }
    if (any) bound();
}

void finish() {
    state.popupState = psClosed;
    if (Proc done = state.onComplete) {
        // The state is closed and the callback cleared before the call, so the callback may show
        // the popup again without its new state being overwritten.
        state.onComplete = nullptr;
        done();
    }
}

// Does nothing unless resources are held, so open and close can both call it at any time.
void releaseResources() {
    if (!state.resourcesHeld) return;
    Templates& t = state.templates;
    for (OBJ_ATTR* o : {&t.controllerIconsObj, &t.keyboardIconsObj, &t.scrollerObj, &t.keybindArrowObj,
                        &t.menuArrowObj, &t.boxHighlightObj})
        releaseTemplate(*o);
    labels::destroy(&state.pressLabel);
    state.pressLabel = {};
    state.resourcesHeld = false;
}

// ---------------------------------------------------------------- drawing

int rowY(int screenRow) { return static_cast<int>(state.popupY) + kRowTop + kRowPitch * screenRow; }

void drawMenuArrows(uint16_t entry, int y) {
    // The icon row keeps these fixed ends, so its arrows enclose the sample icons as well as the
    // text.
    int left = 13, right = 180;
    if (rowKind(entry) != rkIcons) {
        char buffer[128];
        const int width = rowTextWidth(entry);
        const int textWidth = oc::dialogueTextWidth(rowText(entry, buffer, sizeof buffer));
        // For other rows the arrows hug the centred text: width 192 and a text of 100 give left 46
        // and right 146, so the arrows are at x 99 and 212.
        left = width / 2 - textWidth / 2;
        right = left + textWidth;
    }
    put(state.templates.menuArrowObj, left + 53, y + 4, 0, true);
    put(state.templates.menuArrowObj, right + 66, y + 4);
}

void drawKeyRow(uint16_t entry, int screenRow, int y) {
    const int player = playerIndex();
    // Reads the binding straight from the controls, so a new key or button shows its icon without
    // a redraw of the texts.
    const gameinput::GameKeyBinding& b = controlsOf(state.currentPlayerId).bindings[rowKey(entry)];
    putKeyIcon(keyIconFrame(b.keycode), 213, y);
    putControllerIcon(buttonIconFrame(b.button, player), 237, y);
    if (screenRow != state.cursorIndex) return;
    // While waiting, the box and the press label take the place of the arrow and the confirm hint.
    if (state.popupState == psWaitingForKey || state.popupState == psWaitingForButton) {
        put(state.templates.boxHighlightObj, 208, y + 1);
        labels::alignCenter(&state.pressLabel, 232);
        // Only the y position in the upper half changes; the lower half holds the label's other
        // attributes.
        state.pressLabel.attr0 =
            (state.pressLabel.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y + 5)) << 16;
        labels::draw(&state.pressLabel);
        return;
    }
    put(state.templates.keybindArrowObj, 193, y + 4);
    // Shows the hint for the device at hand: the player's confirm button when a pad is there, else
    // keycode 13, which updateActive accepts as confirm.
    if (pad(player))
        putControllerIcon(buttonIconFrame(buttonOf(player, gameinput::gkConfirm), player), 177, y);
    else
        putKeyIcon(keyIconFrame(13), 177, y);
}

void drawBackHint() {
    int32_t x = 0, y = 0;
    // The hint is placed relative to the status box, so without a box position there is nothing to
    // draw.
    if (!links::currentStatboxPosition(x, y)) return;
    const int player = playerIndex();
    if (pad(player))
        putControllerIcon(buttonIconFrame(buttonOf(player, gameinput::gkCancel), player), x + 77, y + 18);
    else
        putKeyIcon(keyIconFrame(keyOf(0, gameinput::gkAbort)), x + 77, y + 18);
}

}  // namespace

// Rebuilds the list for the current player and must run again when that player changes. Player 0
// without the player row asks for 1 + 1 + 11 + 4 + 1 = 18 rows, which leaves 12 scroll steps with
// six visible.
void populateControlRows() {
    state.rowCount = 0;
    if (gameinput::multiplayerInput) addRow(rowEntry(rkPlayer));
    addRow(rowEntry(rkRumble));
    addRow(rowEntry(rkIcons));
    for (GameKey g : kKeyRows) addRow(rowEntry(rkKey, g));
    // The burger rows belong to the first player alone, which makes the second player's list four
    // rows shorter.
    if (state.currentPlayerId == 0)
        for (GameKey g : kBurgerRows) addRow(rowEntry(rkKey, g));
    addRow(rowEntry(rkReset));
    state.timesToScroll = state.rowCount - kVisibleRows;
}

uint16_t getBg() {
    // Without the player row the list starts one background further on: scroll 0 gives the plain
    // top, 1 the icon row on top, and from 2 the key rows until the last step gives the bottom.
    const int64_t i = (gameinput::multiplayerInput ? 0 : 1) + state.scrollOffset;
    if (i <= 2) return kBackgrounds[i];
    return state.scrollOffset < state.timesToScroll ? kBackgrounds[3] : kBackgrounds[4];
}

void open(int64_t player) {
    // Gives back what an earlier open still holds, so opening twice does not leak tiles or
    // palettes.
    releaseResources();
    state.popupState = psClosed;
    state.cursorIndex = 0;
    state.scrollOffset = 0;
    state.currentPlayerId = player & 1;
    state.dirty = false;
    // Needs the player set above, and must come before the controller template, whose graphic
    // depends on the icon set.
    readIconset();
    Templates& t = state.templates;
    // 96 tiles hold 24 icons of four tiles each. A later change of icon set overwrites these tiles
    // but keeps this palette, and the template goes on naming this graphic so that the right
    // palette is released.
    takeTemplate(t.controllerIconsObj, controllerSheet(), 96, 2);
    takeTemplate(t.keyboardIconsObj, gfx::gfxKeyboardKeys, 392, 2);
    takeTemplate(t.scrollerObj, gfx::gfxMenuScrollThumb, 2, 1);
    takeTemplate(t.keybindArrowObj, gfx::gfxKeybindArrow, 2, 1);
    takeTemplate(t.menuArrowObj, gfx::gfxMenuArrow, 2, 1);
    takeTemplate(t.boxHighlightObj, gfx::gfxKeybindBox, 32, 5);
    copyControllerSheet();
    copySheet(t.keyboardIconsObj, gfx::gfxKeyboardKeys, 392);
    copySheet(t.scrollerObj, gfx::gfxMenuScrollThumb, 2);
    copySheet(t.keybindArrowObj, gfx::gfxKeybindArrow, 2);
    copySheet(t.menuArrowObj, gfx::gfxMenuArrow, 2);
    copySheet(t.boxHighlightObj, gfx::gfxKeybindBox, 32);
    labels::init(&state.pressLabel, 0, 0, 4, 4, drune::translations::getText(txtControlsPress, language()),
                 &SmallFont, 1, 2, 0, rtl());
    // The label borrows the menu arrow's palette bank instead of taking its own, so the arrow's
    // template must be taken first.
    state.pressLabel.attr2 = (state.pressLabel.attr2 & ~(31u << 16)) |
                             static_cast<uint32_t>(paletteBank(t.menuArrowObj)) << 16;
    state.resourcesHeld = true;
    // Multiplayer rumble is on while the popup is open; the earlier setting is kept here for close
    // to restore.
    state.wasMultiplayerRumble = drune::systems::rumbler::getRumbleMultiplayer();
    drune::systems::rumbler::setRumbleMultiplayer(true);
    populateControlRows();
}

// Starts the state machine but takes no resources, so open must come first. The callback runs
// once, from finish or from close, whichever is reached first.
void show(Proc callback) {
    state.popupState = psStarting;
    state.onComplete = callback;
    state.saveFailed = false;
}

void update() {
    switch (state.popupState) {
        case psClosed:
            return;
        case psStarting: {
            state.popupY = hiddenY();
            // The layer is off while its map is cleared, and comes back in the next state once its
            // registers are set.
            setDisplay(kDisplayBg0, false);
            std::memset(oc::textTileBase() + kFirstTile * kTileBytes, 0, kTileBytes);
            const oc::OverlaySbb sbb = oc::getOverlaySbb();
            uint16_t* map = korriGetSeMem() + sbb.first * kScreenBlockEntries;
            // The fill covers every screen block the overlay uses, so nothing left from earlier
            // contents shows around the window.
            std::fill(map, map + sbb.count * kScreenBlockEntries, static_cast<uint16_t>(kFirstTile));
            state.popupState = psSetUp;
            return;
        }
        case psSetUp: {
            hw::SharedHardwareBlock* mem = korriMem();
            const oc::OverlaySbb sbb = oc::getOverlaySbb();
            const bool window0 = drune::scenes::display & kDisplayWin0;
            // Selects character block 2 and the overlay's first screen block; bit 14 picks the
            // wider map when window 0 is in use.
            mem->reg16(hw::reg::BG0CNT) =
                static_cast<uint16_t>(2u << 2 | static_cast<unsigned>(sbb.first) << 8 | (window0 ? 1u << 14 : 0u));
            // If window 0 is free, window 1 clips the popup: 0x3F lets every layer show inside it,
            // and 0x3E leaves out background 0 outside. The other byte of each register is kept,
            // as it belongs to other windows.
            if (!window0) {
                setDisplay(kDisplayWin1, true);
                mem->reg16(hw::reg::WININ) = static_cast<uint16_t>((mem->reg16(hw::reg::WININ) & 0x00FF) | 0x3F00);
                mem->reg16(hw::reg::WINOUT) = static_cast<uint16_t>((mem->reg16(hw::reg::WINOUT) & 0xFF00) | 0x003E);
            } else {
                setDisplay(kDisplayWin1, false);
            }
            setDisplay(kDisplayBg0, true);
            redraw();
            state.popupState = psSlidingIn;
            return;
        }
        case psSlidingIn: {
            // Moves by 16 and slows to 8 near the end: from -144 eight steps reach -16, then -8
            // and 0, ten in all. min stops it exactly on the target, which the test below needs.
            const int64_t step = (state.popupY < -16 || state.popupY >= 17) ? 16 : 8;
            state.popupY = std::min(state.popupY + step, shownY());
            if (state.popupY == shownY()) state.popupState = psActive;
            return;
        }
        case psActive:
            updateActive();
            return;
        case psWaitingForKey:
            updateWaitingForKey();
            return;
        case psWaitingForButton:
            updateWaitingForButton();
            return;
        case psSlidingOut:
            // Leaves at an even 16 a step, so the 144 lines take nine updates.
            state.popupY = std::max(state.popupY - 16, hiddenY());
            if (state.popupY == hiddenY()) state.popupState = psFinished;
            return;
        case psFinished:
            finish();
            return;
        default:
            return;
    }
}

void draw() {
    // Relies on the active and waiting states being numbered between the two sliding states.
    if (state.popupState < psSlidingIn || state.popupState > psSlidingOut) return;
    hw::SharedHardwareBlock* mem = korriMem();
    const int y0 = static_cast<int>(state.popupY);
    // The scroll registers move the view, not the picture, so the position is negated: 32 to the
    // right is written as -32, or 0xFFE0.
    mem->reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-kWindowX);
    mem->reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(-y0);
    mem->reg16(hw::reg::WIN1L) = static_cast<uint16_t>(std::clamp(kWindowX, 0, 320));
    mem->reg16(hw::reg::WIN1R) = static_cast<uint16_t>(std::clamp(kWindowX + kWindowWidth, 0, 320));
    // Window edges cannot be negative, so they are clamped to the screen: at y0 = -144 the top is
    // 0 and the bottom 16.
    mem->reg16(hw::reg::WIN1T) = static_cast<uint16_t>(std::clamp(y0, 0, 180));
    mem->reg16(hw::reg::WIN1B) = static_cast<uint16_t>(std::clamp(y0 + kWindowHeight, 0, 180));
    // However many changes came since the last draw, the texts are rewritten once.
    if (state.dirty) {
        state.dirty = false;
        redraw();
    }
    for (int r = 0; r < kVisibleRows; ++r) {
        const uint16_t entry = rowAt(r);
        const int y = rowY(r);
        switch (rowKind(entry)) {
            case rkIcons:
                // The first four icons of the current sheet serve as a sample of the icon set.
                for (int i = 0; i < 4; ++i) putControllerIcon(i, 153 + 24 * i, y);
                break;
            case rkKey:
                drawKeyRow(entry, r, y);
                break;
            default:
                break;
        }
        if (r == state.cursorIndex && rowKind(entry) <= rkRumble) drawMenuArrows(entry, y);
    }
    // The thumb travels 71 lines: scroll 3 of 12 gives 17.75, cut to 17. The test also avoids
    // dividing by zero when nothing can scroll.
    const int64_t thumb = state.timesToScroll > 0 ? (71 * 256 * state.scrollOffset / state.timesToScroll) >> 8 : 0;
    put(state.templates.scrollerObj, 49, y0 + 45 + static_cast<int>(thumb));
    drawBackHint();
}

// Works from any state, also in the middle of a slide. It saves what leave has not yet saved, and
// runs the callback only if finish has not.
void close() {
    if (state.bindingsChanged) saveChanges();
    releaseResources();
    setDisplay(kDisplayBg0 | kDisplayWin1, false);
    oc::hideButton();
    drune::systems::rumbler::setRumbleMultiplayer(state.wasMultiplayerRumble);
    state.popupState = psClosed;
    if (Proc done = state.onComplete) {
        state.onComplete = nullptr;
        done();
    }
}

bool isActive() { return state.popupState != psClosed; }
bool saveFailed() { return state.saveFailed; }
bool isHiding() { return state.popupState == psSlidingOut; }

// Lets another pad take over for the current player. It looks for the first other pad with a fresh
// press among `buttons` and returns those pressed bits, or 0 when there is none and nothing
// changes.
uint32_t swapControllersIfNeeded(uint32_t buttons) {
    const hw::HostServiceTable& s = korriMem()->services;
    const int32_t n = s.numGamepads ? s.numGamepads() : 0;
    int q = -1;
    uint32_t pressed = 0;
    for (int p = 0; p < n && q < 0; ++p) {
        if (p == state.currentPlayerId) continue;
        const hw::Gamepad* g = pad(p);
        if (!g) continue;
        // Keeps only buttons that went down since the previous state, so one held all along does
        // not trigger a hand-over.
        pressed = g->buttons & ~g->prevButtons & buttons;
        if (pressed) q = p;
    }
    if (q < 0) return 0;
    // For the first player no pads are swapped; keyboard-only mode and pinning are lifted from
    // both pads instead.
    if (state.currentPlayerId == 0) {
        if (s.isKeyboardOnly(0)) s.setKeyboardOnly(0, false);
        if (s.isKeyboardOnly(q)) s.setKeyboardOnly(q, false);
        for (int p : {0, q})
            if (hw::Gamepad* g = pad(p); g && g->pinned) g->pinned = 0;
    } else if (n > 1) {
        // Both pads are zeroed before the swap, so that held sticks and buttons do not carry over
        // to the new owner. The press itself was already saved for the return value.
        for (int p : {1, q}) {
            if (hw::Gamepad* g = pad(p)) {
                std::fill(std::begin(g->axes), std::end(g->axes), 0.0f);
                g->buttons = 0;
            }
        }
        s.swapGamepads(1, q);
    } else if (!s.isKeyboardOnly(0)) {
        if (hw::Gamepad* g = pad(0)) g->pinned = 0;
        s.setKeyboardOnly(0, true);
    }
    return pressed;
}

namespace {

// One step of bindKey; false once the chain has bailed out, which ends it
// everywhere: a bindings file with shared keys could otherwise branch at
// every step and never finish.
bool bindKeyStep(int64_t player, GameKey key, Keycode keycode, int depth) {
    PlayerControls& mine = controlsOf(player);
    // The old code is kept because whichever key loses `keycode` receives it in exchange.
    const Keycode old = mine.bindings[key].keycode;
    // Keys that share a group must not share a code, so the swap stays inside the groups of `key`:
    // with up on W and down on S in one group, binding up to S gives down W. Keys with no common
    // group may keep the same code.
    for (uint32_t group : GamekeyGroups) {
        if (!(group & bit(key))) continue;
        for (uint32_t g = 0; g < gameinput::gkCount; ++g)
            if (g != key && (group & bit(g)) && mine.bindings[g].keycode == keycode) mine.bindings[g].keycode = old;
    }
    // Must be written before the other player's keys are handled. A nested step looks back at this
    // player for the old code and would otherwise find this key still on it.
    mine.bindings[key].keycode = keycode;
    // A code may not serve both players, so each key of the other player that uses it gets the old
    // code by the same step, which can in turn lead back here.
    const int64_t other = (player & 1) ^ 1;
    PlayerControls& theirs = controlsOf(other);
    for (uint32_t j = 0; j < gameinput::gkCount; ++j) {
        if (theirs.bindings[j].keycode != keycode) continue;
        const auto theirKey = static_cast<GameKey>(j);
        korri::log("bindKey(" + std::to_string(player) + ", " + std::string(gameinput::toString(key)) + ", " +
                   std::string(korri::input::getNameByKeycode(keycode)) + ", " + std::to_string(depth) +
                   ") -> bindKey(" + std::to_string(other) + ", " + std::string(gameinput::toString(theirKey)) +
                   ", " + std::string(korri::input::getNameByKeycode(old)) + ", " + std::to_string(depth + 1) + ")");
        // A step at depth 10 still binds its own key but starts no further one.
        if (depth > 9) {
            korri::log("Bailed.");
            return false;
        }
        if (!bindKeyStep(other, theirKey, old, depth + 1)) return false;
    }
    return true;
}

}  // namespace

void bindKey(int64_t player, GameKey key, Keycode keycode, int depth) { bindKeyStep(player, key, keycode, depth); }

// Swaps within the key's groups as bindKey does, but leaves the other player alone, since buttons
// are read from each player's own pad. The caller must calculate the fallbacks afterwards.
void bindButton(int64_t player, GameKey key, hw::GamepadButton button) {
    PlayerControls& mine = controlsOf(player);
    const hw::GamepadButton old = mine.bindings[key].button;
    for (uint32_t group : GamekeyGroups) {
        if (!(group & bit(key))) continue;
        for (uint32_t g = 0; g < gameinput::gkCount; ++g)
            if (g != key && (group & bit(g)) && mine.bindings[g].button == button) mine.bindings[g].button = old;
    }
    mine.bindings[key].button = button;
}

void moduleInit() {
    // Resources belong to the sprite and palette managers, which start afresh too.
    state = {};
}
WENDLE_MODULE(370, systems_overlay_controlspopup, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_controlspopup, state)

}  // namespace systems::overlay::controlspopup
