/*
 * Puts up a full-screen message over a drifting pattern, draws its close sign each frame and
 * reports the key press that dismisses it. A scene calls blank, waits for black, calls show, then
 * calls draw every frame and polls answered; after a true result it polls black again before
 * moving on. The text layer lives in the caller's Page, while the button, the display bits and the
 * fade value belong to other modules, so one page can be up at a time.
 */
#include "scenes/messagepage.h"

#include <cstring>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "savedata.h"
#include "scenes/textlayer.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"
#include "systems/visuals/framework.h"

namespace scenes::messagepage {

namespace {

namespace oc = systems::overlay::overlaycommon;

constexpr uint32_t kTextScreen = 31;
constexpr uint32_t kPatternScreen = 30;
constexpr int kTextBank = 15;
// Tile 0 stays out of the text's tiles, because the zeroed map entries below the text rows point
// at it.
constexpr int kTextFirstTile = 1;
constexpr int kTextColumns = 32, kTextRows = 23;
constexpr int kFadeSpeed = 16;
constexpr int kCentreX = 160;
constexpr int kHeadingY = 48, kLinesY = 80;
constexpr uint16_t kDisplayBg0 = 0x0100, kDisplayBg3 = 0x0800, kDisplaySprites = 0x1000, kObj1D = 0x40;

}  // namespace

void show(Page& page, const char* heading, const char* lines) {
    korri::reg16(hw::reg::BG3CNT) = static_cast<uint16_t>(2 << 2 | kPatternScreen << 8);
    systems::visuals::loadBackground(3, korri::backgrounds::bgScreenPattern);
    korri::reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(kTextScreen << 8);
    uint16_t* map = korriGetSeMem() + kTextScreen * 0x400;
    std::memset(map, 0, 0x800);
    textlayer::map(map, kTextFirstTile, kTextColumns, kTextRows, kTextBank);
    uint8_t* tiles = korriGetTileMem() + kTextFirstTile * 32;
    std::memset(tiles, 0, kTextColumns * kTextRows * 32);  // nothing of an earlier screen shows through
    textlayer::init(page.text, tiles, kTextColumns, kTextRows, &DialogueFont);
    // A row between lines: a letter's foot would touch the top of one under
    // it (the small font's, and Arabic's in the dialogue font).
    page.text.lineSpacing = 1;
    uint16_t* pal = korri::kit::pal_manager::colorBuf;
    pal[16 * kTextBank + 1] = 0x7FFF;
    pal[16 * kTextBank + 2] = 0x7F27;
    const bool rtl = getLanguage() == 6;
    textlayer::writeCentred(page.text, heading, kCentreX, kHeadingY, rtl, page.line, sizeof page.line);
    // The font changes only after the heading is written, since both texts go through the same
    // layer and line buffer.
    page.text.font = &SmallFont;
    textlayer::writeCentred(page.text, lines, kCentreX, kLinesY, rtl, page.line, sizeof page.line);
    oc::showButton(215, 135, 1);
    // The layers are switched on once map, tiles and colours are filled; leaving out backgrounds 1
    // and 2 keeps an earlier scene's pictures off the page.
    drune::scenes::display = kDisplayBg0 | kDisplayBg3 | kDisplaySprites | kObj1D;
    drune::systems::fader::fadeIn(kFadeSpeed, false);
}

void blank() {
    drune::scenes::display = kObj1D;
    // One above the 255 that black() tests, so a scene that starts with blank can call show at its
    // first check.
    drune::systems::fader::fadeValue = 256;
}

bool black() { return drune::systems::fader::fadeValue > 255; }

bool answered() {
    if (!gameinput::menukeyHit(korri::input::kiA, 0) && !gameinput::menukeyHit(korri::input::kiB, 0)) return false;
    oc::hideButton();
    drune::systems::fader::fadeOut(kFadeSpeed, 0, false);
    return true;
}

void draw(int64_t frames, CloseSign sign) {
    korri::reg16(hw::reg::BG0HOFS) = 0;
    korri::reg16(hw::reg::BG0VOFS) = 0;
    korri::reg16(hw::reg::BG1HOFS) = 0;
    korri::reg16(hw::reg::BG1VOFS) = 0;
    korri::reg16(hw::reg::BG3HOFS) = static_cast<uint16_t>(frames);
    korri::reg16(hw::reg::BG3VOFS) = 0;
    const OBJ_ATTR& button = oc::buttonObj;
    // A hidden button suppresses either kind of close sign.
    if ((button.attr0 & 0x300) == ATTR0_HIDE) return;
    if (sign == CloseSign::confirmKey) {
        systems::uibuttons::drawConfirmIcon(static_cast<int16_t>(button.attr1 >> 16),
                                            static_cast<int16_t>(button.attr0 >> 16), 0, 0);
        return;
    }
    if (drune::objs::objNum > 0) {
        OBJ_ATTR& o = korri::kit::oamMem()[drune::objs::objAlloc()];
        o.attr0 = button.attr0;
        o.attr1 = button.attr1;
        o.attr2 = button.attr2;
    }
}

}  // namespace scenes::messagepage
