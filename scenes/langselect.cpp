/*
 * Shows a list of languages, moves an arrow through it and stores the chosen one before fading to
 * the next scene. Rows are drawn into a text layer through a text context of the scene's own, and
 * only the rows whose state changes are redrawn. A confirmed choice is set and then saved; if
 * saving fails, a notice appears and the next confirm goes on regardless. The scene's record has
 * to exist before any helper runs, since they all reach it through one accessor.
 */
#include "scenes/langselect.h"

#include <cstring>

#include "configprocs.h"
#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/systems/transition.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/input.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/tte/writer.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scenes/newtitle.h"
#include "scenes/pda/sprite_parts.h"
#include "scenes/textlayer.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"
#include "systems/visuals/framework.h"

namespace scenes::langselect {

constinit State state;

namespace {

namespace parts = scenes::pda::parts;
namespace oc = systems::overlay::overlaycommon;

constexpr uint16_t kScreenPattern = korri::backgrounds::bgScreenPattern;
constexpr uint16_t kCursorGraphic = korri::graphics::gfxMenuArrow;

constexpr int kCharBlockBytes = 0x8000;
constexpr int kScreenBlockEntries = 0x400;
constexpr int kTileBytes = 32;
// The text layer: background 0, 512 x 256 on screen blocks 30 and 31, its
// tiles in character block 0 from tile 1 (tile 0 stays clear) over the part
// of the map text reaches, column by column.
constexpr uint16_t kBg0Control = 0 << 2 | 30 << 8 | 1 << 14 | 0;
constexpr uint16_t kBg3Control = 2 << 2 | 29 << 8 | 0 << 14 | 0;
constexpr int kTextColumns = 32, kTextRows = 23;
constexpr int kTextBank = 15;
constexpr int kScrollX = -32;  // text x 128 is screen x 160
constexpr int kCentreX = 128;
// Colours 1 and 2 of the bank are ink and shadow of a plain row, 3 and 4 those of the selected
// row.
constexpr uint16_t kRowColours[4] = {0x7F91, 0x7F27, 0x7FFF, 0x7F91};  // colours 241..244
constexpr uint16_t kDisplay = 0x0040 | 0x0100 | 0x0800 | 0x1000;      // 1D sprites, BG0, BG3, sprites
constexpr int kButtonX = 295, kButtonY = 155;
constexpr korri::input::Keycode kReturnKey = 13;
constexpr drune::audio::Sfx kSfxCursor = 47, kSfxConfirm = 168;

LangSelectVars& v() { return *vars; }
uint8_t rowLanguage(int row) { return static_cast<uint8_t>(configprocs::availableLanguages[row]); }
// Rows are 16 pixels apart: row 0 starts at 22 and row 1 at 38.
int rowTop(int row) { return 16 * row + 22; }

// Skips one tile to match the text map, whose numbering begins at tile 1.
uint8_t* textTiles() { return korriGetTileMem() + kTileBytes; }

void clearVideo() {
    std::memset(korriGetTileMem(), 0, 4 * kCharBlockBytes);
    // Block 29 holds the pattern's map, 30 and 31 the text's. A block has 0x400 entries of two
    // bytes, hence the doubled size.
    for (int sb : {29, 30, 31}) std::memset(korriGetSeMem() + sb * kScreenBlockEntries, 0, 2 * kScreenBlockEntries);
}

void setUpText() {
    scenes::textlayer::map(korriGetSeMem() + 30 * kScreenBlockEntries, 1, kTextColumns, kTextRows, kTextBank);
    TTC& tc = v().text;
    scenes::textlayer::init(tc, textTiles(), kTextColumns, kTextRows, &DialogueFont);
    // The text calls act on whichever context is current, so the caller's is saved and put back
    // afterwards; the other helpers that write or erase text do the same.
    TTC* previous = tte_get_context();
    tte_set_context(&tc);
    tte_set_margins(16, 8, 249, 173);
    tte_set_context(previous);
    korri::reg16(hw::reg::BG0CNT) = kBg0Control;
    korri::reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(kScrollX);
    korri::reg16(hw::reg::BG0VOFS) = 0;
    // Bank 15 starts at colour 240, and the extra 1 skips its first entry, so the four colours
    // land on 241 to 244.
    std::copy(std::begin(kRowColours), std::end(kRowColours), korri::kit::pal_manager::colorBuf + 16 * kTextBank + 1);
}

// A line of the text layer centred on the screen, at `top`, in the given
// colours and direction.
void writeCentred(const char* text, int top, unsigned ink, unsigned shadow, bool rightToLeft) {
    TTC* previous = tte_get_context();
    tte_set_context(&v().text);
    tte_set_ink(ink);
    tte_set_shadow(shadow);
    const int width = oc::dialogueTextWidth(text);
    // Right-to-left text is written from its right edge. With a width of 60 it starts at 158,
    // while left-to-right text starts at 98; both cover the same span around 128.
    if (rightToLeft) {
        tte_set_pos(kCentreX + width / 2, top);
        tte_write_rtl(text);
    } else {
        tte_set_pos(kCentreX - width / 2, top);
        tte_write(text);
    }
    tte_set_context(previous);
}

// Clears the row's full 16-pixel band before writing, so it can be called again whenever the
// selection changes.
void drawRow(int row) {
    const int top = rowTop(row);
    TTC* previous = tte_get_context();
    tte_set_context(&v().text);
    tte_erase_rect(0, top, kTextColumns * 8, top + 16);
    tte_set_context(previous);
    const bool selected = row == v().selected;
    writeCentred(rowText(row), top, selected ? 3 : 1, selected ? 4 : 2, shared::langs::isRightToLeft(rowLanguage(row)));
}

void leave() { drune::scenes::setScene(langSelectNextScene); }

// The line under the rows that says the choice was not saved, in the
// language chosen.
void showNotSaved() {
    // Makes the selection final: update stops moving the cursor once this is set.
    v().notSaved = true;
    // One row pitch below the last language, plus two pixels.
    writeCentred(drune::translations::getText(txtLanguageNotSaved), rowTop(kRowCount) + 2, 1, 2,
                 shared::langs::isRightToLeft(getLanguage()));
}

// The scene changes only when the fade has finished and calls leave. Input is switched off
// meanwhile, so the confirm cannot be taken twice.
void goOn() {
    drune::systems::transition::closingFade(16, leave);
    v().inputEnabled = false;
    drune::audio::playSound(kSfxConfirm);
}

bool confirmed() {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    // Keeps only keys that are down now and were up before, so holding a button confirms once.
    const uint32_t hits = c.keysNow & ~c.keysBefore;
    return korri::input::kbHit(kReturnKey) || (hits >> gameinput::gkPause & 1) || (hits >> gameinput::gkConfirm & 1);
}

void show() {
    // Made first, because setUpText and drawRow read it through v().
    vars = std::make_unique<LangSelectVars>();
    clearVideo();
    LangSelectVars& t = v();
    t.cursorShown = true;
    const int bank = parts::acquirePal(kCursorGraphic);
    const int tile = korri::kit::obj_tile_manager::allocObjTiles(2, 1);
    parts::copyFrame(tile, kCursorGraphic, 0);
    t.cursor = parts::makeObj(parts::kTall, 0, tile, bank, 0);

    korri::reg16(hw::reg::BG3CNT) = kBg3Control;
    systems::visuals::loadBackground(3, kScreenPattern);
    setUpText();
    // Needs the text layer and its colours from setUpText, and the fresh record's selection to
    // choose the highlighted row.
    for (int row = 0; row < kRowCount; ++row) drawRow(row);
    drune::scenes::display = kDisplay;
    korri::reg16(hw::reg::BLDCNT) = 0;
    korri::reg16(hw::reg::BLDALPHA) = 0;

    oc::showButton(kButtonX, kButtonY, 1);
    korri::input::keyRepeater.delay = 15;
    korri::input::keyRepeater.interval = 5;
    t.inputEnabled = true;
    drune::systems::transition::openingFade(16, nullptr);
}

void hide() {
    oc::hideButton();
    // The tile number is read out of the cursor, so tiles and palette are given back before the
    // record is destroyed.
    if (vars) {
        korri::kit::obj_tile_manager::freeObjTiles(parts::tileOf(vars->cursor));
        parts::releasePal(kCursorGraphic);
    }
    vars.reset();
}

void update() {
    LangSelectVars& t = v();
    const int selected = static_cast<int>(t.selected);
    // The upper half of each attribute holds the coordinate. The arrow sits 2 pixels below the
    // row's top and 12 left of its text: for a width of 60 the text begins at screen x 130 and the
    // arrow at 118.
    t.cursor.attr0 = parts::withHigh(t.cursor.attr0, 16 * selected + 24);
    t.cursor.attr1 = parts::withHigh(t.cursor.attr1, 148 - rowWidth(selected) / 2);
    ++t.frameCounter;
    // Drifts the pattern by one pixel per update. It stands before the input check, so it keeps
    // moving during the closing fade.
    korri::reg16(hw::reg::BG3HOFS) = t.frameCounter;
    if (!t.inputEnabled) return;
    // A confirm is ignored while a fade is running; moving the cursor is not blocked by it.
    if (confirmed() && !drune::systems::transition::transitionSys) {
        // After a failed save the next confirm leaves without trying to save again.
        if (t.notSaved) {
            goOn();
            return;
        }
        // Set before saving so that the options written include it, and so that the notice of a
        // failed save appears in the new language.
        setLanguage(rowLanguage(selected));
        if (savedata::saveOptions()) {
            goOn();
            return;
        }
        showNotSaved();
        drune::audio::playSound(kSfxConfirm);
        return;
    }
    if (t.notSaved) return;  // the choice stands: the next confirm goes on
    int next = selected;
    // The selection stops at both ends and does not wrap round. Down is tested first, so it wins
    // if both keys act together.
    if (gameinput::menukeyRepeated(korri::input::kiDown, 0) && selected < kRowCount - 1)
        next = selected + 1;
    else if (gameinput::menukeyRepeated(korri::input::kiUp, 0) && selected > 0)
        next = selected - 1;
    if (next == selected) return;
    // Changed before the redraws because drawRow compares with it: the old row then comes out
    // plain and the new one highlighted.
    t.selected = next;
    drawRow(selected);
    drawRow(next);
    drune::audio::playSound(kSfxCursor);
}

void draw() {
    LangSelectVars& t = v();
    // The casts to 16 bits restore the sign of a coordinate taken from the upper half of the
    // attribute.
    if (t.cursorShown) parts::put(t.cursor, static_cast<int16_t>(t.cursor.attr1 >> 16), static_cast<int16_t>(t.cursor.attr0 >> 16));
    const OBJ_ATTR& button = oc::buttonObj;
    // The icon follows the button's own position and is left out while the button is hidden.
    if ((button.attr0 & 0x300) != ATTR0_HIDE)
        systems::uibuttons::drawConfirmIcon(static_cast<int16_t>(button.attr1 >> 16),
                                            static_cast<int16_t>(button.attr0 >> 16), 0, 0);
}

}  // namespace

constexpr drune::scenes::SceneObj LangSelect = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(LangSelect)

const char* rowText(int row) {
    return row >= 0 && row < kRowCount ? drune::translations::getText(txtOptLangName, rowLanguage(row)) : "";
}

// Measured from the same text that drawRow writes, which keeps the arrow beside the name at any
// length.
int rowWidth(int row) { return oc::dialogueTextWidth(rowText(row)); }

void moduleInit() {
    state = {};
}
WENDLE_MODULE(600, scenes_langselect, moduleInit)
WENDLE_MODULE_STATE(scenes_langselect, state)

}  // namespace scenes::langselect
