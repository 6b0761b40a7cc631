/*
 * Shows one titled window at a time on background 0, with everything about it held in a single
 * state. show tears down any window still open, loads the picture and name and starts the slide;
 * update advances the slide and draw turns its position into scroll, clip and title placement.
 * hide only starts the outward slide, and appIsBusy falls once that is done. The window's
 * resources stay held until close gives them back.
 */
#include "scenes/pda/app_stub.h"

#include <algorithm>
#include <cstring>

#include "drune/fonts.h"
#include "drune/labels.h"
#include "drune/scenes.h"
#include "drune/translations/translations.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "savedata.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/visuals/framework.h"

namespace scenes::pda::app_stub {

namespace {

namespace labels = drune::labels;
namespace common = scenes::pda::pdacommon;
using korri::backgrounds::bgPdaAppWindow;

// Resting place with 8 fraction bits. (320 - 240) / 2 = 40 centres the window across the screen.
constexpr int32_t kWindowX = 40 * 256, kWindowY = 10 * 256;
constexpr int32_t kWidth = 240, kHeight = 128;
constexpr int kScreenBlock = 25;
constexpr uint16_t kBg0Control = 2 << 2 | kScreenBlock << 8;  // character block 2, 16 colours, priority 0
constexpr uint16_t kShowBg0 = 0x100, kShowWin1 = 0x4000;
constexpr uint16_t kWinIn = 0x3900;   // window 1: background 0, background 3, sprites, blending
constexpr uint16_t kWinOut = 0x0038;  // elsewhere: background 3, sprites, blending
constexpr int32_t kTitleY = 3;        // the name's line in the title bar
constexpr uint8_t kArabic = 6;

struct StubState {
    bool open = false;
    uint8_t kind = 0;
    bool hiding = false;
    common::PdaSlide slide = {};
    labels::Label name = {};
    bool operator==(const StubState&) const = default;
};
StubState state;

void clearLayer() {
    uint16_t* map = korriGetSeMem() + kScreenBlock * 0x400;
    std::fill(map, map + 0x400, uint16_t{0});
}

void placeWindow() {
    // Scroll, clip and title are all worked out from this one position, so they stay together
    // during the slide.
    const int32_t x = state.slide.x >> 8, y = state.slide.y >> 8;
    korri::reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-x);
    korri::reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(-y);
    // The clip is cut to the screen: at x = -100 the window spans 0 to 140.
    const int32_t l = std::clamp(x, 0, 320), r = std::clamp(x + kWidth, 0, 320);
    const int32_t t = std::clamp(y, 0, 180), b = std::clamp(y + kHeight, 0, 180);
    korri::reg16(hw::reg::WIN1L) = static_cast<uint16_t>(l);
    korri::reg16(hw::reg::WIN1R) = static_cast<uint16_t>(r);
    korri::reg16(hw::reg::WIN1T) = static_cast<uint16_t>(t);
    korri::reg16(hw::reg::WIN1B) = static_cast<uint16_t>(b);
    // The title's height goes into the high half of attr0. Its centre is the window's, 40 + 120 =
    // 160 at rest.
    state.name.attr0 = parts::withHigh(state.name.attr0, y + kTitleY);
    labels::alignCenter(&state.name, x + kWidth / 2);
}

}  // namespace

void show(uint8_t kind, uint8_t style) {
    // Closing first gives back the old label and palette, which the reset below would otherwise
    // lose track of.
    if (state.open) close();
    state = {};
    state.open = true;
    state.kind = kind;
    common::appIsBusy = true;
    common::init(&state.slide, style, kWindowX, kWindowY);
    clearLayer();
    korri::reg16(hw::reg::BG0CNT) = kBg0Control;
    systems::visuals::loadBackground(0, bgPdaAppWindow);
    korri::reg16(hw::reg::WININ) = kWinIn;
    korri::reg16(hw::reg::WINOUT) = kWinOut;
    drune::scenes::display |= kShowBg0 | kShowWin1;
    // Held for the title until close releases it; the two calls must stay paired.
    const int bank = parts::acquirePal(korri::graphics::gfxPickerStrip);
    // A kind past the end of the table shows the name of entry 0, so the lookup stays in range.
    const char* text = drune::translations::getText(appFullName[kind < kAppCount ? kind : 0]);
    labels::init(&state.name, 0, 0, 8, 16, text, &DialogueFont, 3, 2, 0, getLanguage() == kArabic);
    state.name.attr2 |= static_cast<uint32_t>(bank) << 16;
    // Puts the registers and title at the slide's starting point now, before the first draw.
    placeWindow();
}

void hide(uint8_t style) {
    if (!state.open) return;
    state.hiding = true;
    // Passes the present position, not the resting place, since the window may still be on its way
    // in.
    common::init(&state.slide, style, state.slide.x, state.slide.y);
}

void update() {
    if (!state.open) return;
    common::update(&state.slide);
    // The window remains open after this; it is close that frees it.
    if (state.hiding && common::done(&state.slide)) common::appIsBusy = false;
}

void draw() {
    if (!state.open) return;
    placeWindow();
    labels::draw(&state.name);
}

// Does nothing when no window is open, so a second call cannot release the palette twice. The
// label is destroyed before state is reset, as it lives there.
void close() {
    if (!state.open) return;
    labels::destroy(&state.name);
    parts::releasePal(korri::graphics::gfxPickerStrip);
    drune::scenes::display &= static_cast<uint16_t>(~(kShowBg0 | kShowWin1));
    korri::reg16(hw::reg::BG0CNT) = 0;
    korri::reg16(hw::reg::BG0HOFS) = 0;
    korri::reg16(hw::reg::BG0VOFS) = 0;
    korri::reg16(hw::reg::WININ) = 0;
    korri::reg16(hw::reg::WINOUT) = 0;
    clearLayer();
    state = {};
}

WindowPos windowPos() { return {state.slide.x >> 8, state.slide.y >> 8}; }
bool isOpen() { return state.open; }

void moduleInit() { state = {}; }
WENDLE_MODULE(600, scenes_pda_app_stub, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_app_stub, state)

}  // namespace scenes::pda::app_stub
