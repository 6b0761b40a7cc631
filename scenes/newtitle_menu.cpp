// The title's menus: one vertical list at a time (the main menu beside the
// card, the erase question, or the scrolling options), its rows as labels of
// 8 x 16 sprites in the dialogue font, the arrow cursor, and the fade band.
#include <algorithm>
#include <cstdio>

#include "configprocs.h"
#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "savedata.h"
#include "scenes/newtitle_parts.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/overlaycommon.h"

namespace scenes::newtitle::menu {

namespace {

namespace labels = drune::labels;
namespace parts = scenes::pda::parts;
using korri::input::KeyIndex;

constexpr uint16_t kTall8x16 = 8;        // sprite size code of a row's sprites
// Rows and cursor carry this bit, which is what lets the weights from lineBlend fade them line by
// line.
constexpr uint32_t kSemiTransparent = 1u << 10;
constexpr uint16_t kCursorGraphic = korri::graphics::gfxMenuArrow;
constexpr uint16_t kTextDebug = 43;      // the DEBUG row's id: its own literal text
constexpr drune::audio::Sfx kSfxCursor = 47, kSfxVolume = 168, kSfxConfirm = 168;

TitleMenu& m() { return vars->menu; }
bool arabic() { return shared::langs::isRightToLeft(getLanguage()); }

// The row's place before scrolling. Labels and cursor are kept in these coordinates, and draw()
// adds the scroll shift.
int64_t rowY(int64_t row) { return m().top + kRowStep * row; }

void setBank(labels::Label& label, int64_t bank) {
    label.attr2 = (label.attr2 & ~(0x1Fu << 16)) | static_cast<uint32_t>(bank & 0x1F) << 16;
}

// ---------------------------------------------------------------- option rows

const char* text(uint16_t id) { return drune::translations::getText(id); }

// The value an option row shows after its name (nullptr: the name alone).
const char* optionValue(uint16_t id, char* number, std::size_t capacity) {
    // Numbers are written into the caller's buffer, so a returned value is good only as long as
    // that buffer. Words come straight from the translations.
    const savedata::OptionsRecord& o = savedata::opts;
    switch (id) {
        case txtOptBgFlash: return text(o.flashing ? txtOn : txtLow);
        case txtOptDifficulty: {
            static constexpr uint16_t kNames[3] = {txtEasyDifficulty, txtNormalDifficulty, txtHardDifficulty};
            // A stored difficulty above 2 is shown as the hardest instead of reading past the
            // table.
            return text(kNames[std::min<uint8_t>(o.difficulty, 2)]);
        }
        case txtOptPixelScale: std::snprintf(number, capacity, "%d", o.pixelScale); return number;
        case txtOptFullscreen: return text(o.fullscreen ? txtOn : txtOff);
        case txtOptMusicStyle: return text(o.musicStyle == 1 ? txtStyleHq : txtStyleGba);
        case txtOptMusicVol: std::snprintf(number, capacity, "%d%%", o.musicVolume); return number;
        case txtOptSoundVol: std::snprintf(number, capacity, "%d%%", o.soundVolume); return number;
        default: return nullptr;
    }
}

// One option's keys: the option steps, is applied, and when it changed the
// row is written again and clicks.
template <int Row, bool Up>
void stepOption() {
    // Works on the selected row, so Row must be the option that row stands for. The apply step
    // runs even when the value did not change; rewriting and sound are left out then.
    const configprocs::ConfigProc& p = configprocs::configProcs[Row];
    const bool changed = Up ? p.inc() : p.dec();
    if (p.apply) p.apply();
    if (!changed) return;
    TitleMenuItem& item = m().items[m().selected];
    formatRow(item);
    // Played after the option has been applied. The sound volume has a sound of its own in place
    // of the cursor's click.
    drune::audio::playSound(Row == configprocs::rowSoundVolume ? kSfxVolume : kSfxCursor);
}

template <bool Up>
void stepLanguage() {
    const configprocs::ConfigProc& p = configprocs::configProcs[configprocs::rowLanguage];
    const bool changed = Up ? p.inc() : p.dec();
    if (p.apply) p.apply();
    if (!changed) return;
    // A new language touches every row, not just the selected one, and the logo as well. Both are
    // renewed after the step and its apply, so they read the language now in force.
    formatAll();
    look::loadLogo();
    drune::audio::playSound(kSfxCursor);
}

}  // namespace

void languageLeft() { stepLanguage<false>(); }
void languageRight() { stepLanguage<true>(); }
void soundVolumeLeft() { stepOption<configprocs::rowSoundVolume, false>(); }
void soundVolumeRight() { stepOption<configprocs::rowSoundVolume, true>(); }

// ---------------------------------------------------------------- the record

void setUp() {
    TitleMenu& menu = m();
    // Two banks hold the same kind of inks, so a row is highlighted by changing its bank, without
    // rendering its text again. Colours go in from entry 1, as entry 0 is transparent in a sprite.
    menu.highlightPal = korri::kit::pal_manager::allocObjPal();
    menu.normalPal = korri::kit::pal_manager::allocObjPal();
    uint16_t* colours = korri::kit::pal_manager::colorBuf + korri::kit::pal_manager::kObjPalBase;
    std::copy(std::begin(kHighlightColours), std::end(kHighlightColours), colours + 16 * menu.highlightPal + 1);
    std::copy(std::begin(kNormalColours), std::end(kNormalColours), colours + 16 * menu.normalPal + 1);
    const int bank = parts::acquirePal(kCursorGraphic);
    const int tile = korri::kit::obj_tile_manager::allocObjTiles(2, 1);
    parts::copyFrame(tile, kCursorGraphic, 0);
    menu.cursor = parts::makeObj(parts::kTall, 0, tile, bank, 0);
    menu.cursor.attr0 |= kSemiTransparent;
    menu.cursorShown = true;
    // Makes the first updateCursor jump to its row instead of gliding there from the corner.
    menu.cursorSnap = true;
}

void tearDown() {
    TitleMenu& menu = m();
    // The labels go first, while their rows are still on record, and then the banks, tiles and
    // cursor colours taken by setUp.
    clear();
    korri::kit::pal_manager::freeObjPal(static_cast<int>(menu.highlightPal));
    korri::kit::pal_manager::freeObjPal(static_cast<int>(menu.normalPal));
    korri::kit::obj_tile_manager::freeObjTiles(parts::tileOf(menu.cursor));
    parts::releasePal(kCursorGraphic);
    menu.cursorShown = false;
}

void clear() {
    TitleMenu& menu = m();
    // Labels are destroyed before the items are wiped, because wiping would lose what they hold.
    for (int64_t i = 0; i < menu.count; ++i) labels::destroy(&menu.items[i].label);
    for (TitleMenuItem& item : menu.items) item = {};
    menu.count = 0;
    menu.selected = 0;
    // A list always opens at its top.
    menu.scrollRow = 0;
    menu.scrollOffset = 0;
    menu.cursorSnap = true;
    // A band over the whole screen, so no line counts as outside and only menuFade sets the blend.
    // buildOptions narrows it afterwards.
    menu.bandTop = 0;
    menu.bandBottom = 180;
}

void addRow(uint16_t textId, Proc select, Proc left, Proc right, int sprites, int colourOffset, bool disabled) {
    TitleMenu& menu = m();
    // A row beyond the capacity is silently left out.
    if (menu.count >= kMenuCapacity) return;
    TitleMenuItem& item = menu.items[menu.count];
    item = {};
    item.select = select;
    item.left = left;
    item.right = right;
    item.textId = textId;
    item.disabled = disabled;
    // The label starts without text, which formatRow supplies. Ink and shadow are entries offset +
    // 1 and offset + 2 of the row's bank, so an offset of 4 means 5 and 6. The place comes from
    // count, hence the increment only after this.
    labels::init(&item.label, 0, static_cast<int32_t>(rowY(menu.count)), kTall8x16, sprites, nullptr, &DialogueFont,
                 static_cast<unsigned>(colourOffset + 1), static_cast<unsigned>(colourOffset + 2), 0, false);
    item.label.attr0 |= kSemiTransparent;
    setBank(item.label, menu.normalPal);
    ++menu.count;
    formatRow(item);
}

void formatRow(TitleMenuItem& item) {
    const bool literal = item.textId == kTextDebug;
    if (literal) {
        std::snprintf(item.text, sizeof item.text, "%s", "DEBUG");
    } else {
        // Lives only for this block; the finished line is copied into item.text before it goes.
        char number[16];
        const char* name = text(item.textId);
        if (const char* value = optionValue(item.textId, number, sizeof number))
            systems::overlay::overlaycommon::formatOptionLine(item.text, sizeof item.text, name, value);
        else
            std::snprintf(item.text, sizeof item.text, "%s", name);
    }
    // The literal DEBUG row is written left to right in every language. Centring follows the text
    // because a new value can change the row's width.
    labels::put(&item.label, item.text, arabic() && !literal);
    labels::alignCenter(&item.label, static_cast<int>(m().centreX));
}

void formatAll() {
    for (int64_t i = 0; i < m().count; ++i) formatRow(m().items[i]);
}

void buildMain() {
    clear();
    TitleMenu& menu = m();
    menu.top = kMainTop;
    menu.centreX = kMainCentreX;
    // An empty file offers a new game and has its erase row disabled, in colours of its own
    // (offset 6, entries 7 and 8). selectNext passes over such a row.
    const bool empty = selectedFileEmpty();
    if (empty)
        addRow(txtMenuNewGame, actions::newGame, nullptr, nullptr, 15, 0, false);
    else
        addRow(txtMenuContinue, actions::continueGame, nullptr, nullptr, 10, 0, false);
    addRow(txtOptTitle, actions::options, nullptr, nullptr, 15, 0, false);
    addRow(txtMenuErase, actions::erase, nullptr, nullptr, 10, empty ? 6 : 4, empty);
    addRow(txtOptQuit, actions::quit, nullptr, nullptr, 10, 0, false);
}

void buildErase() {
    clear();
    TitleMenu& menu = m();
    menu.top = kEraseTop;
    menu.centreX = kMainCentreX;
    // No comes first, and clear() has set the selection to 0, so the question opens on the
    // harmless answer.
    addRow(txtMenuNo, actions::eraseNo, nullptr, nullptr, 10, 0, false);
    addRow(txtMenuYes, actions::eraseYes, nullptr, nullptr, 10, 4, false);
}

void buildOptions() {
    using namespace configprocs;
    clear();
    TitleMenu& menu = m();
    menu.top = kOptionsTop;
    menu.centreX = kOptionsCentreX;
    addRow(txtOptLanguage, nullptr, state.languageLeft, state.languageRight, 22, 0, false);
    addRow(txtOptBgFlash, nullptr, stepOption<rowFlashing, false>, stepOption<rowFlashing, true>, 18, 0, false);
    addRow(txtOptDifficulty, nullptr, stepOption<rowDifficulty, false>, stepOption<rowDifficulty, true>, 17, 0, false);
    addRow(txtOptControls, actions::controls, nullptr, nullptr, 17, 0, false);
    addRow(txtOptPixelScale, nullptr, stepOption<rowPixelScale, false>, stepOption<rowPixelScale, true>, 17, 0, false);
    addRow(txtOptFullscreen, nullptr, stepOption<rowFullscreen, false>, stepOption<rowFullscreen, true>, 20, 0, false);
    addRow(txtOptMusicStyle, nullptr, stepOption<rowMusicStyle, false>, stepOption<rowMusicStyle, true>, 20, 0, false);
    addRow(txtOptMusicVol, nullptr, stepOption<rowMusicVolume, false>, stepOption<rowMusicVolume, true>, 17, 0, false);
    addRow(txtOptSoundVol, nullptr, state.soundVolumeLeft, state.soundVolumeRight, 17, 0, false);
    // The credits and DEBUG rows are conditional, so the number of rows varies; what depends on it
    // is worked out after the last addRow.
    if (savedata::opts.creditsUnlocked[0]) addRow(txtOptCredits, actions::credits, nullptr, nullptr, 10, 0, false);
    addRow(txtOptLegal, actions::licences, nullptr, nullptr, 16, 0, false);
    if (vars->debugUnlocked) addRow(kTextDebug, actions::debugMenu, nullptr, nullptr, 10, 0, false);
    // maxScroll is the top row when the list is at its end. The band reaches from the first
    // visible row to 8 pixels below the top of the last, and rows scrolled past either edge fade
    // out.
    menu.maxScroll = menu.count - kOptionsVisibleRows;
    menu.bandTop = rowY(0);
    menu.bandBottom = rowY(std::min<int64_t>(menu.count, kOptionsVisibleRows) - 1) + 8;
}

// ---------------------------------------------------------------- input

bool selectNext(int direction) {
    TitleMenu& menu = m();
    // Steps over disabled rows and does not wrap: at the end of the list it returns false and the
    // selection stays. The direction must be 1 or -1, as 0 would never leave a disabled row.
    for (int64_t i = menu.selected + direction; i >= 0 && i < menu.count; i += direction) {
        if (menu.items[i].disabled) continue;
        menu.selected = i;
        return true;
    }
    return false;
}

namespace {

// The options are saved as the list closes, when they are not what the
// files hold (changed here or anywhere since they were last written, or last
// written by a save that did not land). When they could not be, a line says
// so where the player goes on: the main menu, the list again after the
// controls, or the list fading away to another screen.
void saveOptions() {
    if (!savedata::optionsUnsaved()) return;
    if (savedata::saveOptions()) return;
    // Judged by the state as it is now, so callers must set the new state before calling. Only a
    // fade from the options themselves leads to the main menu.
    const bool toMain = vars->state == tsControlsFade && !vars->controlsFromOptions;
    look::showNotice(txtSettingsSaveFailed, toMain ? kNoticeMain : kNoticeOptions);
}

}  // namespace

void updateOptions() {
    using gameinput::menukeyHit, gameinput::menukeyRepeated;
    using korri::input::kiDown, korri::input::kiUp, korri::input::kiLeft, korri::input::kiRight;
    // A key first clears the old notice, which lets a waiting toast take its place in the same
    // frame. A failed save further down comes later still, so its message is not removed by the
    // key that caused it.
    look::dropNoticeAtKey();
    look::takeToastNotice(kNoticeOptions);
    TitleMenu& menu = m();
    const gameinput::PlayerControls& c = gameinput::controls[0];
    const uint32_t hits = c.keysNow & ~c.keysBefore;
    const TitleMenuItem& item = menu.items[menu.selected];
    if ((hits >> gameinput::gkConfirm & 1 || hits >> gameinput::gkPause & 1) && item.select) {
        item.select();
        drune::audio::playSound(kSfxConfirm);
        // Saved only if the row's action has left the list, which shows in the changed state.
        if (vars->state != tsOptions) saveOptions();
        return;
    }
    // Each branch that acts returns, so a frame changes a value or moves the cursor, not both.
    if (menukeyRepeated(kiLeft, 0) && item.left) {
        item.left();
        return;
    }
    if (menukeyRepeated(kiRight, 0) && item.right) {
        item.right();
        return;
    }
    bool moved = false;
    if (menukeyRepeated(kiUp, 0)) {
        // While the selection is below the top visible row only the cursor moves. At the top,
        // selection and scroll move together, so the cursor keeps its place on the screen. No
        // options row is disabled, so single steps are enough.
        if (menu.selected - menu.scrollRow >= 1) {
            --menu.selected;
            moved = true;
        } else if (menu.scrollRow >= 1) {
            if (menu.selected > 0) --menu.selected;
            --menu.scrollRow;
            moved = true;
        } else if (menukeyHit(kiUp, 0)) {
            // Wrapping needs a fresh press, so a held key stops at the end. The selection becomes
            // maxScroll + visible rows - 1, which is the last row, and the cursor jumps there.
            menu.scrollRow = menu.maxScroll;
            menu.selected = menu.maxScroll + kOptionsVisibleRows - 1;
            menu.cursorSnap = true;
            moved = true;
        }
    } else if (menukeyRepeated(kiDown, 0)) {
        // The mirror image of moving up: first within the visible rows, then scrolling, then a
        // wrap to the top on a fresh press.
        if (menu.selected - menu.scrollRow < kOptionsVisibleRows - 1) {
            ++menu.selected;
            moved = true;
        } else if (menu.scrollRow < menu.maxScroll) {
            if (menu.selected < menu.count - 1) ++menu.selected;
            ++menu.scrollRow;
            moved = true;
        } else if (menukeyHit(kiDown, 0)) {
            menu.selected = 0;
            menu.scrollRow = 0;
            menu.cursorSnap = true;
            moved = true;
        }
    } else if (hits >> gameinput::gkCancel & 1 || hits >> gameinput::gkAbort & 1) {
        // Reached only when neither up nor down acts in this frame. The state is set before
        // saveOptions, which reads it to choose where a failure is shown.
        vars->menuFadeTarget = 0;
        vars->state = tsControlsFade;
        saveOptions();
        return;
    }
    if (moved) drune::audio::playSound(kSfxCursor);
}

// ---------------------------------------------------------------- per frame

void updateCursor() {
    TitleMenu& menu = m();
    if (!menu.cursorShown || menu.count == 0) return;
    // Brings a selection outside the list back to the first row before it is used as an index.
    if (menu.selected < 0 || menu.selected >= menu.count) menu.selected = 0;
    const TitleMenuItem& item = menu.items[menu.selected];
    const int32_t tx = labels::left(&item.label) - 12;
    const int32_t ty = static_cast<int32_t>(rowY(menu.selected)) + 1;
    // The cursor's place is kept in the high halves of its attributes; the 16-bit cast restores
    // the sign.
    int32_t x = static_cast<int16_t>(menu.cursor.attr1 >> 16);
    int32_t y = static_cast<int16_t>(menu.cursor.attr0 >> 16);
    if (menu.cursorSnap) {
        x = tx, y = ty;
        menu.cursorSnap = false;
    } else {
        // At most 3 pixels sideways and 6 up or down per call, so a drop of 20 pixels takes four
        // calls: 6, 6, 6 and 2.
        x += std::clamp(tx - x, -3, 3);
        y += std::clamp(ty - y, -6, 6);
    }
    menu.cursor.attr1 = parts::withHigh(menu.cursor.attr1, x);
    menu.cursor.attr0 = parts::withHigh(menu.cursor.attr0, y);
    // Rows with both a left and a right action get an arrow on each side.
    menu.cursorDouble = item.left && item.right;
}

void easeScroll(bool options) {
    TitleMenu& menu = m();
    if (!options) {
        menu.scrollOffset = 0;
        return;
    }
    // The offset is in 1/1024 pixel and negative when scrolled down. Each call covers a quarter of
    // the gap and then up to 256 more. The fixed part is needed because the quarter rounds to 0
    // for tiny gaps: from 0 to -1024 it goes -512, -896, -1024.
    const int32_t target = static_cast<int32_t>(-kRowStep * 1024 * menu.scrollRow);
    menu.scrollOffset += (target - menu.scrollOffset) / 4;
    if (menu.scrollOffset < target)
        menu.scrollOffset = std::min(menu.scrollOffset + 256, target);
    else
        menu.scrollOffset = std::max(menu.scrollOffset - 256, target);
}

uint16_t lineBlend(int line) {
    const TitleMenu& menu = m();
    int64_t d = 0;
    bool outside = false;
    // Both edges of the band count as inside, so the distance outside it starts at 1.
    if (line < menu.bandTop) {
        d = menu.bandTop - line;
        outside = true;
    } else if (line > menu.bandBottom) {
        d = line - menu.bandBottom;
        outside = true;
    }
    // With menuFade at 256 the weight is 16 in the band, 14 on the first line outside and 0 from
    // the 15th on. At 128 the band gets 8 and the first line outside 6. The second weight fills up
    // to 16, so brightness stays even.
    const int64_t eva =
        std::clamp<int64_t>((16 * static_cast<int64_t>(vars->menuFade) - (outside ? 256 * (d + 1) : 0)) / 256, 0, 16);
    return static_cast<uint16_t>(eva | (16 - eva) << 8);
}

void draw() {
    TitleMenu& menu = m();
    const uint8_t s = vars->state;
    if (vars->menuFade <= 0 || s == tsControls || s == tsMissionsSetUp || s == tsMissions) return;
    // The options may also be changed away from this list, so its rows are written again while it
    // is showing.
    if ((s == tsOptionsFadeIn || s == tsOptions || s == tsControlsFade) && configprocs::configChangedLastFrame)
        formatAll();
    const int shift = menu.scrollOffset / 1024;
    for (int64_t i = 0; i < menu.count; ++i) {
        TitleMenuItem& item = menu.items[i];
        // Chosen anew each frame, so moving the selection needs no other update of the rows.
        setBank(item.label, i == menu.selected ? menu.highlightPal : menu.normalPal);
        const int y = static_cast<int>(rowY(i)) + shift;
        if (y + 16 <= 0 || y >= 180) continue;  // wholly off the screen
        // The label is moved only for this draw and then put back, so the scroll shift never
        // builds up in its stored place.
        const uint32_t saved = item.label.attr0;
        item.label.attr0 = parts::withHigh(saved, y);
        labels::draw(&item.label);
        item.label.attr0 = saved;
    }
    if (!menu.cursorShown || menu.count == 0) return;
    const int32_t x = static_cast<int16_t>(menu.cursor.attr1 >> 16);
    const int32_t y = static_cast<int16_t>(menu.cursor.attr0 >> 16) + shift;
    // Reflects the 8-pixel arrow about the list's centre: with centre 160 and x = 100 it gives
    // 212, leaving 52 pixels between centre and arrow on both sides.
    const int32_t mirrored = static_cast<int32_t>(2 * menu.centreX) - x - 8;
    constexpr uint32_t kFlip = 0x1000;
    OBJ_ATTR arrow = menu.cursor;
    // Rows with two actions show the flipped arrow on the left and the plain one on the right.
    // Otherwise there is a single arrow, on the side where the text begins: flipped on the right
    // for Arabic, plain on the left for the rest.
    if (menu.cursorDouble) {
        arrow.attr1 |= kFlip;
        parts::put(arrow, x, y);
        arrow.attr1 &= ~kFlip;
        parts::put(arrow, mirrored, y);
    } else if (arabic()) {
        arrow.attr1 |= kFlip;
        parts::put(arrow, mirrored, y);
    } else {
        parts::put(arrow, x, y);
    }
}

}  // namespace scenes::newtitle::menu
