/*
 * Runs the mission list for two players: a window that springs up from the bottom, lets the first
 * player choose a mission and both players change their palettes, and sinks away again. open takes
 * the sprites and places the cursor, then show stores the callbacks and starts; this order
 * matters, because open sets the state to closed. update moves the parts and reads the keys, and
 * draw places everything from those positions, writing the texts again when a key has marked them
 * dirty. The choice is stored at the key press, but the last callback waits until the window is
 * gone.
 */
#include "systems/overlay/missionspopup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/lib/rluncompvram.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "missions.h"
#include "savedata.h"
#include "scenes/newtitle.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/playerpalettes.h"
#include "systems/uibuttons.h"

namespace systems::overlay::missionspopup {

constinit State state;

namespace {

namespace oc = overlaycommon;
namespace parts = scenes::pda::parts;
namespace tiles = korri::kit::obj_tile_manager;
namespace gfx = korri::graphics;
namespace bgs = korri::backgrounds;
namespace langs = shared::langs;
namespace fader = drune::systems::fader;
namespace palettes = systems::playerpalettes;

constexpr int kClearTile = 304;
constexpr int kTileBytes = 32;
constexpr int kTitleRegion = 10;
constexpr uint16_t kShowBg0 = 0x0100;
constexpr uint16_t kShowWin1 = 0x4000;
constexpr int32_t kPx = 256;
constexpr int32_t kShownY = 48 * kPx, kHiddenY = 240 * kPx;
constexpr int32_t kSpringStart = -8 * kPx, kSpringLimit = 14 * kPx, kSettledSpeed = 384;  // 1.5 pixels
// Drawn 40 pixels further right, so the panel slides out to the left from 72 to 7 on screen.
constexpr int32_t kSideShown = -33 * kPx, kSideHidden = 32 * kPx;
constexpr int32_t kConfirmShown = 146 * kPx, kConfirmHidden = 180 * kPx;
constexpr int32_t kSinkStep = 16 * kPx;
constexpr int kPaletteCount = systems::playerpalettes::kPlayerPaletteCount;
constexpr int kSecondPaletteCount = systems::playerpalettes::kRorovazePaletteCount;
constexpr uint32_t kMirror = 1u << 12;

uint8_t language() {
    const uint8_t l = getLanguage();
    return l < langs::kLanguageCount ? l : 0;
}
bool rtl() { return langs::isRightToLeft(language()); }

void setDisplay(uint16_t bits, bool on) {
    drune::scenes::display = static_cast<uint16_t>(on ? drune::scenes::display | bits : drune::scenes::display & ~bits);
}

uint16_t* screenMap() { return korriGetSeMem() + oc::getOverlaySbb().first * 0x400; }

void sound(int32_t id) { drune::audio::playSound(id, 1024, 256, 128); }

bool hit(int player, gameinput::GameKey key) {
    const gameinput::PlayerControls& c = gameinput::controls[player & 1];
    return ((c.keysNow & ~c.keysBefore) >> key) & 1;
}

// ---------------------------------------------------------------- sprites

void take(OBJ_ATTR& t, uint16_t graphic, uint32_t shape, uint32_t size, int tileCount, int alignShift,
          int priority) {
    t = parts::makeObj(shape, size, tiles::allocObjTiles(tileCount, alignShift), parts::acquirePal(graphic), priority);
    // The graphic's id is kept in fill: put looks up the size by it, and release takes 0 to mean
    // an empty template, so graphic 0 can't be used here.
    t.fill = graphic;
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    // Cut to the tiles taken, so a larger image doesn't run into tiles that belong to others.
    parts::copyImage(parts::tileOf(t), graphic, 0, std::min<uint32_t>(g.imageSize * 4u, tileCount * kTileBytes));
}

// The palette and tiles are given back before the template is cleared, as both are found through
// it. A second call then does nothing.
void release(OBJ_ATTR& t) {
    if (!t.fill) return;
    parts::releasePal(static_cast<uint16_t>(t.fill));
    tiles::freeObjTiles(parts::tileOf(t));
    t = {};
}

// A sprite of a template at (x, y), `tileOffset` tiles on; skipped when it
// lies wholly off the screen or no entry is left.
void put(const OBJ_ATTR& t, int x, int y, int tileOffset = 0, bool mirrored = false) {
    const gfx::GfxData& g = gfx::staticGfxData[static_cast<uint16_t>(t.fill)];
    if (x + g.width <= 0 || x >= 320 || y + g.height <= 0 || y >= 180) return;
    OBJ_ATTR o = t;
    o.attr2 = (o.attr2 & ~0x7FFu) | static_cast<uint32_t>((parts::tileOf(t) + tileOffset) & 0x7FF);
    if (mirrored) o.attr1 |= kMirror;
    parts::put(o, x, y);
}

// held stands for the whole set, the label included, so open and close can both call this and
// nothing is given back twice.
void releaseAll() {
    if (!state.held) return;
    Templates& t = state.templates;
    for (OBJ_ATTR* o : {&t.scrollerObj, &t.altBadgeObj, &t.pawstarObj, &t.confirmPanelObj, &t.sidepanelObj,
                        &t.panelHighlightObj})
        release(*o);
    drune::labels::destroy(&state.confirmLabel);
    state.confirmLabel = {};
    state.held = false;
}

// ---------------------------------------------------------------- texts

void loadWindow() {
    const auto& bg = bgs::staticBgData[bgs::bgMissionsPopup];
    uint8_t* tileMem = oc::textTileBase() + bg.firstTile * kTileBytes;
    if (bg.tileCompression)
        drune::lib::rluncompvram::rlUncompVram(korriBgImgData[bgs::bgMissionsPopup], tileMem);
    else
        std::memcpy(tileMem, korriBgImgData[bgs::bgMissionsPopup], 4u * bg.tileLength);
    std::memcpy(screenMap(), korriBgMapData[bgs::bgMissionsPopup], 2u * bg.width * bg.height);
    std::memcpy(korri::kit::pal_manager::colorBuf + 16 * bg.paletteBank, korriBgPalData[bgs::bgMissionsPopup],
                2u * std::min<int>(bg.paletteLength, 16));
}

constexpr int kNameRtlInset = 14;  // the name ends clear of the row's right end and its route badge

// The cursor's row differs in ink and shadow, 4 and 3 in place of 7 and 2, so a move of the cursor
// alone also needs the texts written again.
void writeName(int row, int64_t mission, bool arabic) {
    oc::initMainText(bgs::bgMissionsPopup, row, 0, screenMap());
    const bool cursor = row == state.cursorIndex;
    tte_set_ink(cursor ? 4 : 7);
    tte_set_shadow(cursor ? 3 : 2);
    const char* name = drune::translations::getText(static_cast<uint16_t>(missions::missionData[mission].nameTextId),
                                                    language());
    if (arabic) {
        tte_set_pos(tte_get_context()->marginRight - kNameRtlInset, 2);
        tte_write_rtl(name);
    } else {
        tte_set_pos(3, 2);
        tte_write(name);
    }
}

// The count's lines stand inside the badge's rims with a clear row above
// and below: the badge opens nine rows from the third of the main font's
// cell, the digits of both fonts take the seven from its fourth.
constexpr int kSmallTop = 4, kMainTop = 1;

void writePawstars(int row, int64_t mission) {
    char found[8], total[12];
    if (!missions::missionCleared(mission)) {
        oc::initSmallText(bgs::bgMissionsPopup, kVisibleRows + row, 0, screenMap());
        tte_set_ink(7);
        tte_set_shadow(2);
        tte_set_pos(3, kSmallTop);
        tte_write("???");
        return;
    }
    korri::posprintf::format(found, sizeof found, "%d", static_cast<int>(missions::countPawstarsFound(mission)));
    const int count = static_cast<int>(missions::missionData[mission].pawstarCount);
    // The count and its total read left to right in every language.
    korri::posprintf::format(total, sizeof total, "/%d", count);
    oc::initMainText(bgs::bgMissionsPopup, kVisibleRows + row, 0, screenMap());
    tte_set_ink(7);
    tte_set_shadow(2);
    tte_set_pos(10, kMainTop);
    tte_write(found);
    // The x where the count ended, read before the next init sets the context up anew. The total
    // goes on from here in the small font, so 2 of 5 reads 2/5.
    const int x = tte_get_context()->cursorX;
    oc::initSmallText(bgs::bgMissionsPopup, kVisibleRows + row, 0, screenMap());
    tte_set_ink(7);
    tte_set_shadow(2);
    tte_set_pos(x, kSmallTop);
    tte_write(total);
}

// The window is loaded first, because its tiles and map would overwrite texts already written.
// psSetUp calls this once; after that draw does when dirty is set, so several changes in one frame
// cost one redraw.
void redraw() {
    state.dirty = false;
    loadWindow();
    oc::writeHeading(bgs::bgMissionsPopup, kTitleRegion, txtMissionsPopupTitle, screenMap());
    const bool arabic = rtl();
    for (int row = 0; row < kVisibleRows; ++row) {
        const int64_t mission = state.scrollOffset + row;
        writeName(row, mission, arabic);
        writePawstars(row, mission);
    }
}

// ---------------------------------------------------------------- motion

int32_t stepToward(int32_t value, int32_t target, int32_t step) {
    // For steps of 0 or more this stops at the target and never passes it.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// A damped spring: 30/256 of the distance left is added to the speed, and 168/256 of the sum is
// kept. The first frame starts at 240 pixels with speed -2048; the pull is -5760, the sum -7808
// becomes -5124, and the limit makes it -3584, so the window rises 14 pixels to 226.
void rise() {
    if (state.popupY == kShownY && state.popupYSpeed == 0) {
        state.popupState = psActive;
        return;
    }
    int32_t speed = (state.popupYSpeed + (kShownY - state.popupY) * 30 / 256) * 168 / 256;
    speed = std::clamp(speed, -kSpringLimit, kSpringLimit);
    state.popupYSpeed = speed;
    state.popupY += speed;
    // Slow and within 2 pixels of its place, the window snaps to it. Without this, integer
    // division would wipe out the last small pulls, and the test for the exact position above
    // might not be met.
    if (std::abs(speed) <= kSettledSpeed && state.popupY >= 46 * kPx && state.popupY <= 50 * kPx) {
        state.popupY = kShownY;
        state.popupYSpeed = 0;
    }
}

// A step is 21/256 of the distance left plus 32, an eighth of a pixel that keeps the panel moving
// when the share rounds to 0. The side panel, with 65 pixels to go, starts with 1365 + 32, about
// 5.5 pixels.
void movePanels() {
    state.sidepanelX = stepToward(state.sidepanelX, kSideShown, std::abs(kSideShown - state.sidepanelX) * 21 / 256 + 32);
    state.confirmPanelY =
        stepToward(state.confirmPanelY, kConfirmShown, std::abs(kConfirmShown - state.confirmPanelY) * 21 / 256 + 32);
}

void stepPalette(int64_t& index, int count, int delta) {
    // The added count brings a negative remainder back into range: from 0 by -1 with 4 palettes,
    // -1 + 4 gives 3.
    index = ((index + delta) % count + count) % count;
    scenes::newtitle::updateMpTitleDeduverPals();
}

// Up and down move the cursor, then the list; true when something moved.
bool moveCursor(int delta) {
    // The cursor goes to the edge of the visible rows before the list scrolls under it. At either
    // end of the list nothing changes, and the caller neither plays the sound nor redraws.
    const int64_t cursor = state.cursorIndex + delta;
    if (cursor >= 0 && cursor < kVisibleRows) {
        state.cursorIndex = cursor;
        return true;
    }
    const int64_t scroll = state.scrollOffset + delta;
    if (scroll < 0 || scroll > kMaxScroll) return false;
    state.scrollOffset = scroll;
    return true;
}

void input() {
    const bool up = gameinput::menukeyRepeated(korri::input::kiUp, 0);
    const bool down = !up && gameinput::menukeyRepeated(korri::input::kiDown, 0);
    if ((up || down) && moveCursor(up ? -1 : 1)) {
        scenes::pda::pdacommon::playCursorSound(1280);
        state.dirty = true;
    }
    int64_t& first = palettes::state.playerPaletteIndex;
    int64_t& second = palettes::state.rorovazePaletteIndex;
    struct Step {
        int player;
        gameinput::GameKey key;
        int64_t& index;
        int count;
        int delta;
    };
    // Each player's left and right change that player's own palette, left forwards and right back.
    // The index is a reference, so the step is made in the shared palette state.
    const Step steps[] = {{0, gameinput::gkLeft, first, kPaletteCount, 1},
                          {0, gameinput::gkRight, first, kPaletteCount, -1},
                          {1, gameinput::gkLeft, second, kSecondPaletteCount, 1},
                          {1, gameinput::gkRight, second, kSecondPaletteCount, -1}};
    for (const Step& s : steps) {
        if (!hit(s.player, s.key)) continue;
        scenes::pda::pdacommon::playCursorSound(1024);
        stepPalette(s.index, s.count, s.delta);
    }

    // The choice and the new state are stored before the callback runs, so it can read them.
    // onCompleteStart runs at once, onComplete in finish after the window has sunk. Start is asked
    // before cancel and wins if both are pressed.
    if (hit(0, gameinput::gkPause) || hit(0, gameinput::gkConfirm)) {
        sound(168);
        state.willStartGame = true;
        // Rows scrolled past plus the cursor's row: with the list scrolled by 3 and the cursor on
        // row 2, this is mission 5.
        state.selectedMultiplayerMission = state.scrollOffset + state.cursorIndex;
        state.selectedMultiplayerLevel = missions::missionData[state.selectedMultiplayerMission].levelId;
        state.popupState = psSinking;
        if (Proc start = state.onCompleteStart) {
            state.onCompleteStart = nullptr;
            start();
        }
    } else if (hit(0, gameinput::gkAbort) || hit(0, gameinput::gkCancel)) {
        sound(166);
        state.willStartGame = false;
        state.popupState = psSinking;
        if (Proc cancel = state.onCancelStart) {
            state.onCancelStart = nullptr;
            cancel();
        }
    }
}

// Runs one of the two callbacks and drops the other. State and pointers are reset before the call,
// so a callback that shows the popup again doesn't have its new settings wiped.
void finish() {
    state.popupState = psClosed;
    Proc& pending = state.willStartGame ? state.onComplete : state.onCancel;
    Proc done = pending;
    state.onComplete = nullptr;
    state.onCancel = nullptr;
    if (done) done();
}

// ---------------------------------------------------------------- drawing

void drawConfirmPanel() {
    const int y = state.confirmPanelY / kPx;
    // put would leave out the panel by itself, but the word and the key's icon need this test too.
    if (y < -32 || y > 179) return;
    put(state.templates.confirmPanelObj, 254, y);
    drune::labels::Label& l = state.confirmLabel;
    const auto setY = [&l](int v) { l.attr0 = (l.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(v)) << 16; };
    // A word as wide as three kana still fits on the key's row.
    if (l.textWidth <= 36) {
        drune::labels::alignRight(&l, 299);
        setY(y + 10);
        drune::labels::draw(&l);
        systems::uibuttons::drawConfirmIcon(301, y + 8, 0, 0);
    } else {
        drune::labels::alignCenter(&l, 290);
        setY(y + 16);
        drune::labels::draw(&l);
        systems::uibuttons::drawConfirmIcon(284, y + 2, 0, 0);
    }
}

void drawSidePanel(int y) {
    const int x = state.sidepanelX / kPx + 40;
    const int top = y + 47;
    // One run of 96 tiles holds three pieces of 32 tiles, stacked 32 pixels apart.
    for (int piece = 0; piece < 3; ++piece) put(state.templates.sidepanelObj, x, top + 32 * piece, 32 * piece);
    // Each figure over its own piece, standing on the pedestal drawn there.
    scenes::newtitle::drawMpTitleDeduvers({x + 14, top}, {x + 14, top + 32}, 2);
}

// Entries are handed out from the table's end, so a sprite put later lies in front of one with the
// same priority: the cursor's images over the badge, the pawstar over both.
void drawRows(int y) {
    const Templates& t = state.templates;
    for (int i = 0; i < kVisibleRows; ++i) {
        const int plateY = y + 40 + 16 * i, rowY = plateY + 1;
        // Rows follow downwards, so after the first that lies too low the others do too. With the
        // window still at 100, row 3 gives 205 and is past the limit.
        if (y + 57 + 16 * i > 195) break;
        const int64_t mission = state.scrollOffset + i;
        const int frame = badgeFrame(mission);
        // Each image in this graphic takes 8 tiles: 0 to 2 are chosen by badgeFrame, 3 marks the
        // cursor's badge, 4 and 5 are the middle and the end of the name's frame. A badge is one
        // image and its mirror, 9 pixels apart.
        put(t.panelHighlightObj, 207, rowY, 8 * frame);
        put(t.panelHighlightObj, 216, rowY, 8 * frame, true);
        if (i == state.cursorIndex) {
            put(t.panelHighlightObj, 207, rowY, 8 * 3);
            put(t.panelHighlightObj, 216, rowY, 8 * 3, true);
            // The frame round the name's plate, from its top outline to the
            // row under it: the name's ink fills the plate in between.
            put(t.panelHighlightObj, 80, plateY, 8 * 5);
            // The pieces are 32 pixels wide. The mirrored end at 172 overlaps the piece at 144 by
            // 4 pixels, so the frame ends at 204.
            for (int x : {112, 144}) put(t.panelHighlightObj, x, plateY, 8 * 4);
            put(t.panelHighlightObj, 172, plateY, 8 * 5, true);
        }
        if (missions::foundAltPath(mission)) put(t.altBadgeObj, 196, y + 42 + 16 * i);
        if (missions::missionCleared(mission)) put(t.pawstarObj, 209, y + 42 + 16 * i);
    }
}

}  // namespace

// Gives the number of an image in the badge graphic. All pawstars found is asked first, so it wins
// over merely cleared.
int badgeFrame(int64_t mission) {
    if (missions::foundAllPawstars(mission)) return 1;
    return missions::missionCleared(mission) ? 0 : 2;
}

void open() {
    // Gives back what an earlier open still holds, before take overwrites the templates.
    releaseAll();
    state.popupState = psClosed;
    const int64_t current = std::clamp<int64_t>(missions::currentMissionId, 0, missions::kMissionCount - 1);
    // Puts the current mission on the third row where the list allows it. Mission 1 gives -1,
    // raised to 0, and the cursor stands on row 1; near the end the scroll stops at kMaxScroll and
    // the cursor goes further down.
    state.scrollOffset = std::clamp<int64_t>(current - 2, 0, kMaxScroll);
    state.cursorIndex = current - state.scrollOffset;
    state.sidepanelX = kSideHidden;
    state.confirmPanelY = kConfirmHidden;
    state.popupY = kHiddenY;
    state.popupYSpeed = 0;
    state.dirty = false;
    Templates& t = state.templates;
    // The number after the tile count is the power of two of one sprite's tiles: 1 for the thumb's
    // 2, 3 for a badge image's 8, 5 for the 32 of a large piece.
    take(t.scrollerObj, gfx::gfxMenuScrollThumb, parts::kTall, 0, 2, 1, 0);
    take(t.altBadgeObj, gfx::gfxMissionsAltBadge, parts::kSquare, 0, 1, 0, 0);
    take(t.pawstarObj, gfx::gfxMissionsPawstar, parts::kSquare, 1, 4, 2, 0);
    take(t.confirmPanelObj, gfx::gfxMissionsConfirmPanel, parts::kWide, 3, 32, 5, 2);
    take(t.sidepanelObj, gfx::gfxMissionsSidePanel, parts::kWide, 3, 96, 5, 2);
    take(t.panelHighlightObj, gfx::gfxMissionsBadges, parts::kWide, 2, 48, 3, 0);
    const bool arabic = rtl();
    drune::labels::init(&state.confirmLabel, 0, 0, 8, arabic ? 5 : 7, drune::translations::getText(txtMenuPlay, language()),
                        &DialogueFont, 1, 2, 2, arabic);
    // The word uses the confirm panel's palette bank, so this has to follow both the take of that
    // panel and the label's init.
    state.confirmLabel.attr2 = (state.confirmLabel.attr2 & ~(31u << 16)) |
                               static_cast<uint32_t>(parts::bankOf(t.confirmPanelObj)) << 16;
    state.held = true;
    state.selectedMultiplayerLevel = 0;
    state.selectedMultiplayerMission = 0;
    state.willStartGame = false;
    savedata::sav.missionsMenuWord = 0xFFFFFFFFu;
}

void show(Proc complete, Proc cancel) {
    state.popupState = psStarting;
    state.onComplete = complete;
    state.onCancel = cancel;
}

void update() {
    switch (state.popupState) {
        case psStarting: {
            setDisplay(kShowBg0, false);
            state.popupY = kHiddenY;
            std::memset(oc::textTileBase() + kClearTile * kTileBytes, 0, kTileBytes);
            const oc::OverlaySbb sbb = oc::getOverlaySbb();
            uint16_t* map = korriGetSeMem() + sbb.first * 0x400;
            std::fill(map, map + sbb.count * 0x400, static_cast<uint16_t>(kClearTile));
            state.popupState = psSetUp;
            return;
        }
        case psSetUp: {
            hw::SharedHardwareBlock* mem = korriMem();
            mem->reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(2u << 2 | static_cast<unsigned>(oc::getOverlaySbb().first) << 8);
            setDisplay(kShowBg0 | kShowWin1, true);
            mem->reg16(hw::reg::WININ) = static_cast<uint16_t>((mem->reg16(hw::reg::WININ) & 0x00FF) | 0x3F00);
            mem->reg16(hw::reg::WINOUT) = static_cast<uint16_t>((mem->reg16(hw::reg::WINOUT) & 0xFF00) | 0x003E);
            // The item popup sets the same two bits. excluded notes that this popup set them, and
            // close clears them just in that case.
            fader::fadeExclusions |= uint64_t{1} << 13 | uint64_t{1} << 14;
            state.excluded = true;
            redraw();
            state.popupYSpeed = kSpringStart;
            state.popupState = psRising;
            return;
        }
        case psRising:
            rise();
            return;
        case psActive:
            movePanels();
            input();
            return;
        case psSinking:
            // From 48 to 240 pixels at 16 a frame: 12 frames.
            state.popupY = std::min(state.popupY + kSinkStep, kHiddenY);
            state.confirmPanelY = stepToward(state.confirmPanelY, kConfirmHidden,
                                             std::abs(kConfirmHidden - state.confirmPanelY) / 8 + kPx);
            if (state.popupY == kHiddenY) state.popupState = psFinished;
            return;
        case psFinished:
            finish();
            return;
        default:
            return;
    }
}

void draw() {
    if (state.popupState < psRising || state.popupState > psSinking) return;
    hw::SharedHardwareBlock* mem = korriMem();
    const int y = state.popupY / kPx;
    mem->reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-40);
    mem->reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(-y);
    mem->reg16(hw::reg::WIN1L) = 20;
    mem->reg16(hw::reg::WIN1R) = 320;
    // In place the window covers rows 48 to 180; y + 160 would be 208 and is cut to the screen.
    mem->reg16(hw::reg::WIN1T) = static_cast<uint16_t>(std::clamp(y, 0, 180));
    mem->reg16(hw::reg::WIN1B) = static_cast<uint16_t>(std::clamp(y + 160, 0, 180));
    if (state.dirty) redraw();
    // The side panel takes its sprite entries first, so that it lies after
    // the rows' and the thumb's in the table (entries are handed out from
    // the table's end): a clear pixel of a sprite listed before it lends
    // that sprite's priority to the panel's pixel under it, and the panel
    // sliding out under the window would show through the cursor's frame in
    // front of the list.
    drawSidePanel(y);
    drawRows(y);
    // The thumb travels 55 pixels, from y + 45 at the top of the list to y + 100 at kMaxScroll.
    const int thumbY = y + 45 + ((55 * 256 * static_cast<int>(state.scrollOffset) / kMaxScroll) >> 8);
    if (thumbY >= -16 && thumbY <= 179) put(state.templates.scrollerObj, 65, thumbY);
    drawConfirmPanel();
}

// Runs no callback; that is left to finish. Sprites and fade bits go back under their own marks,
// held and excluded, so this also fits a popup that never reached psSetUp.
void close() {
    releaseAll();
    if (state.excluded) fader::fadeExclusions &= ~(uint64_t{1} << 13 | uint64_t{1} << 14);
    state.excluded = false;
    setDisplay(kShowBg0 | kShowWin1, false);
    oc::hideButton();
    state.popupState = psClosed;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay_missionspopup, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_missionspopup, state)

}  // namespace systems::overlay::missionspopup
