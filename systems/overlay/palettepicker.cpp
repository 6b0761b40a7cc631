/*
 * Runs a panel on background 0 as a state machine over one shared State. open() takes the cursor
 * sprite and show() arms the run; update() then steps from building through sliding and input to
 * done, while draw() turns the positions into scroll, window and sprite coordinates. select() is
 * the one path for a new choice, used both by the build and by the direction keys, and it writes
 * the live palette index directly. That is why show() records the prior index first: the pause key
 * and an early close() restore from it.
 */
#include "systems/overlay/palettepicker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "drune/audio/sounds.h"
#include "drune/lib/rluncompvram.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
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
#include "korri/tte/writer.h"
#include "savedata.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/playerpalettes.h"
#include "systems/uibuttons.h"

namespace systems::overlay::palettepicker {

constinit State state;

namespace {

namespace oc = overlaycommon;
namespace parts = scenes::pda::parts;
namespace tiles = korri::kit::obj_tile_manager;
namespace bgs = korri::backgrounds;
namespace palettes = systems::playerpalettes;
using drune::types::Vec2i;

// A cell value of 304 names tile 304 in palette bank 0. build() zeroes that tile and fills the map
// with it, so cells the panel's map does not cover stay transparent.
constexpr int kClearTile = 304;
constexpr int kTileBytes = 32;
constexpr int kScreenBlock = 4;
constexpr int kTitleRegion = 0, kNameRegion = 1;
constexpr uint16_t kLayerControl = 4u << 8 | 2u << 2;  // 256 x 256, screen block 4, char block 2
constexpr uint16_t kShowBg0 = 0x0100;
constexpr uint16_t kShowWin1 = 0x4000;
// Halfway between the hidden x of 304 and the shown x of 48; slide() measures its speed from here.
constexpr Vec2i kSlideCentre{192 * 256, 16 * 256};
constexpr int32_t kMinStep = 5 * 256;
constexpr int kPitch = 12;

// The pointer counts 16-bit entries, so 0x400 is one 32 x 32 map.
uint16_t* screenBlock() { return korriGetSeMem() + kScreenBlock * 0x400; }

void setDisplay(uint16_t bits, bool on) {
    drune::scenes::display = static_cast<uint16_t>(on ? drune::scenes::display | bits : drune::scenes::display & ~bits);
}

uint8_t language() {
    // An out-of-range language falls back to 0, so the result can always be used as a language
    // index.
    const uint8_t l = getLanguage();
    return l < shared::langs::kLanguageCount ? l : 0;
}
bool rtl() { return shared::langs::isRightToLeft(language()); }

void sound(int32_t id) { drune::audio::playSound(id, 1024, 256, 128); }

bool hit(gameinput::GameKey key) {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    // Only a key that went down this tick counts; one still held from before the picker opened
    // does nothing.
    return ((c.keysNow & ~c.keysBefore) >> key) & 1;
}

// One axis a step toward its target without passing it.
int32_t approach(int32_t pos, int32_t target, int32_t step) {
    // At the target the second branch returns the target itself, so a settled axis stays put and
    // slide() can compare positions for equality.
    return pos < target ? std::min(pos + step, target) : std::max(pos - step, target);
}

void loadPanel() {
    const auto& bg = bgs::staticBgData[bgs::bgPalettePicker];
    uint8_t* tileMem = oc::textTileBase() + bg.firstTile * kTileBytes;
    if (bg.tileCompression)
        drune::lib::rluncompvram::rlUncompVram(korriBgImgData[bgs::bgPalettePicker], tileMem);
    else
        std::memcpy(tileMem, korriBgImgData[bgs::bgPalettePicker], 4u * bg.tileLength);
    std::memcpy(screenBlock(), korriBgMapData[bgs::bgPalettePicker], 2u * bg.width * bg.height);
    // Copies 80 colours at most, five banks of 16, starting at the panel's own bank.
    std::memcpy(korri::kit::pal_manager::colorBuf + 16 * bg.paletteBank, korriBgPalData[bgs::bgPalettePicker],
                2u * std::min<int>(bg.paletteLength, 80));
}

void writeTitle() {
    oc::initSmallText(bgs::bgPalettePicker, kTitleRegion, 0, screenBlock());
    TTC* tc = tte_get_context();
    tte_set_ink(14);
    tte_set_shadow(4);
    const char* title = drune::translations::getText(txtPalettePickerTitle, language());
    if (rtl()) {
        // The margin moves in before it is used as the start position, so the right-to-left title
        // begins 7 pixels further left.
        tc->marginRight = static_cast<int16_t>(tc->marginRight - 7);
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(title);
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop);
        tte_write(title);
    }
}

// The title and the name share the small text layer, so each call points it at the name region
// again before erasing the old name. The index is not checked here; select() does that.
void writeName(int64_t i) {
    oc::initSmallText(bgs::bgPalettePicker, kNameRegion, 0, screenBlock());
    oc::refreshSmallTextTiles(bgs::staticBgData[bgs::bgPalettePicker].firstTile);
    TTC* tc = tte_get_context();
    tte_set_ink(14);
    tte_set_shadow(11);
    if (tc->lineSpacing < 1) tte_set_line_spacing(1);  // a long name's two lines a row apart
    const char* name = drune::translations::getText(palettes::PlayerPaletteInfo[i].name, language());
    if (rtl()) {
        tte_set_pos(tc->marginRight - 1, tc->marginTop + 1);
        tte_write_rtl(name);
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop + 1);
        tte_write(name);
    }
}

// Background 0 is off while its tiles and map are replaced. The panel must be loaded before any
// text, because the text is written into the panel's own tiles.
void build() {
    setDisplay(kShowBg0, false);
    std::memset(oc::textTileBase() + kClearTile * kTileBytes, 0, kTileBytes);
    std::fill(screenBlock(), screenBlock() + 0x400, static_cast<uint16_t>(kClearTile));
    korriMem()->reg16(hw::reg::BG0CNT) = kLayerControl;
    loadPanel();
    writeTitle();
    if (state.palIndexSelected >= 0 && state.palIndexSelected < kCount) select(state.palIndexSelected);
    // select() only sets a target; this puts the cursor there at once instead of letting it glide
    // in from an old position.
    state.cursorPos = state.cursorTarget;
}

// The step is half the distance to the centre, so the panel brakes toward the middle and speeds up
// after it: x goes 304, 248, 220, 206, 199, 194. The 5-pixel minimum carries it across the centre,
// where half the distance is zero. On arrival the increment turns psSlidingIn into psActive, or
// psSlidingOut into psDone.
void slide() {
    Vec2i& p = state.panelPos;
    const Vec2i& t = state.panelTarget;
    p.x = approach(p.x, t.x, std::max(std::abs(kSlideCentre.x - p.x) / 2, kMinStep));
    p.y = approach(p.y, t.y, std::max(std::abs(kSlideCentre.y - p.y) / 2, kMinStep));
    if (p == t) ++state.pickerState;
}

void moveCursor() {
    Vec2i& c = state.cursorPos;
    const Vec2i& t = state.cursorTarget;
    // Half the remaining way, at least 5 pixels: a 12-pixel move passes 6 and 11, then stops at
    // 12.
    c.x = approach(c.x, t.x, std::max(std::abs(t.x - c.x) / 2, kMinStep));
    c.y = approach(c.y, t.y, std::max(std::abs(t.y - c.y) / 2, kMinStep));
}

void leave() {
    state.pickerState = psSlidingOut;
    state.panelTarget = kHiddenPos;
    state.decided = true;
}

void input() {
    // Tested before pause, so confirm and pause in the same tick keep the choice.
    if (hit(gameinput::gkConfirm) || hit(gameinput::gkCancel)) {
        savedata::sav.playerPalette = static_cast<int32_t>(state.palIndexSelected);
        sound(168);
        leave();
    } else if (hit(gameinput::gkPause)) {
        palettes::state.playerPaletteIndex = state.palIndexPrior;
        sound(166);
        leave();
    } else {
        using korri::input::KeyIndex;
        const struct {
            KeyIndex key;
            int delta;
        } moves[] = {{korri::input::kiLeft, -1}, {korri::input::kiRight, 1}, {korri::input::kiUp, -kColumns},
                     {korri::input::kiDown, kColumns}};
        // Moves are plain index steps: right from 5 goes to 6, the start of the next row, while up
        // from 3 gives -3, which select() ignores. The index is read again for each key, so two
        // keys in one tick add up.
        for (const auto& m : moves)
            if (gameinput::menukeyHit(m.key, 0)) select(palettes::state.playerPaletteIndex + m.delta);
    }
    moveCursor();
}

void finish() {
    setDisplay(kShowBg0 | kShowWin1, false);
    if (Proc done = state.onComplete) {
        // Cleared before the call, so a completion that calls show() keeps its new callback, and
        // later ticks in psDone find nothing to run.
        state.onComplete = nullptr;
        done();
    }
}

void releaseCursor() {
    // The held flag makes a second release harmless; open() and close() both call this without
    // checking.
    if (!state.held) return;
    tiles::freeObjTiles(parts::tileOf(state.cursorObj));
    parts::releasePal(korri::graphics::gfxPalettePickerCursor);
    state.cursorObj = {};
    state.held = false;
}

}  // namespace

void select(int64_t i) {
    if (i < 0 || i >= kCount) return;
    sound(47);
    palettes::state.playerPaletteIndex = i;
    state.palIndexSelected = i;
    // Index 8 is column 2, row 1, so the target is (24, 12) pixels in 24.8.
    state.cursorTarget = {static_cast<int32_t>(kPitch * (i % kColumns)) * 256,
                          static_cast<int32_t>(kPitch * (i / kColumns)) * 256};
    writeName(i);
}

void open() {
    releaseCursor();
    state.pickerState = psIdle;
    state.panelPos = {};
    state.decided = false;
    const int tile = tiles::allocObjTiles(4, 2);
    state.cursorObj = parts::makeObj(parts::kSquare, 1, tile, parts::acquirePal(korri::graphics::gfxPalettePickerCursor), 0);
    parts::copyFrame(tile, korri::graphics::gfxPalettePickerCursor, 0);
    state.held = true;
}

void show(Proc completion) {
    state.pickerState = psBuilding;
    state.panelPos = kHiddenPos;
    state.panelTarget = kShownPos;
    state.decided = false;
    hw::SharedHardwareBlock* mem = korriMem();
    setDisplay(kShowWin1, true);
    // Window 1 shows every layer, and the area outside shows all but background 0. The other byte
    // of each register belongs to window 0 and the object window and is kept.
    mem->reg16(hw::reg::WININ) = static_cast<uint16_t>((mem->reg16(hw::reg::WININ) & 0x00FF) | 0x3F00);
    mem->reg16(hw::reg::WINOUT) = static_cast<uint16_t>((mem->reg16(hw::reg::WINOUT) & 0xFF00) | 0x003E);
    state.onComplete = completion;
    state.palIndexPrior = state.palIndexSelected = palettes::state.playerPaletteIndex;
}

void update() {
    switch (state.pickerState) {
        case psBuilding:
            build();
            state.pickerState = psShowing;
            return;
        // The background comes on a tick after the build, which lets draw() set scroll and window
        // first.
        case psShowing:
            state.pickerState = psSlidingIn;
            setDisplay(kShowBg0, true);
            return;
        case psSlidingIn:
        case psSlidingOut:
            slide();
            return;
        case psActive:
            input();
            return;
        case psDone:
            finish();
            return;
        default:
            return;
    }
}

void draw() {
    if (state.pickerState < psShowing || state.pickerState > psSlidingOut) return;
    hw::SharedHardwareBlock* mem = korriMem();
    const int x = state.panelPos.x >> 8, y = state.panelPos.y >> 8;
    // Scrolling moves the view, so the panel's position is negated. The 256-pixel map wraps: at x
    // = 304 a copy would show at 48, but window 1 then runs from 320 to 320 and hides it.
    mem->reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-x);
    mem->reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(-y);
    const int cx = x + 40 + (state.cursorPos.x >> 8), cy = y + 42 + (state.cursorPos.y >> 8);
    // Skips the 16 x 16 cursor when no part of it would be on the 320 x 180 screen.
    if (state.held && cx >= -16 && cx <= 319 && cy >= -16 && cy <= 179) parts::put(state.cursorObj, cx, cy);
    mem->reg16(hw::reg::WIN1L) = static_cast<uint16_t>(std::clamp(x + 16, 0, 320));
    mem->reg16(hw::reg::WIN1R) = static_cast<uint16_t>(std::clamp(x + 336, 0, 320));
    mem->reg16(hw::reg::WIN1T) = static_cast<uint16_t>(std::clamp(y, 0, 180));
    mem->reg16(hw::reg::WIN1B) = static_cast<uint16_t>(std::clamp(y + 180, 0, 180));
    systems::uibuttons::drawGamekeyIcon(gameinput::gkPause, x + 57, y + 111, 0, 0);
    systems::uibuttons::drawConfirmIcon(x + 104, y + 111, 0, 0);
}

void close() {
    releaseCursor();
    if (state.pickerState >= psBuilding && state.pickerState < psDone) {
        // Closed before it finished: the preview goes, the caller goes on.
        if (!state.decided) palettes::state.playerPaletteIndex = state.palIndexPrior;
        // Set before finish(), so a completion that calls close() again does not enter this branch
        // twice.
        state.pickerState = psDone;
        finish();
    }
}

// A plain reset: unlike close(), it gives no tiles back and runs no completion.
void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay_palettepicker, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_palettepicker, state)

}  // namespace systems::overlay::palettepicker
