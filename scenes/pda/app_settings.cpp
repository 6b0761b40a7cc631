/*
 * Drives a sliding options window through the state in vars->appState, which update advances at
 * most once per call. The asStarting and asBuilding steps clear and draw the layer, asSlidingIn
 * brings it to rest, and asActive reads keys until hide or the controls row moves it on. Key
 * handlers change the options or the cursor and raise dirty; draw places the layer, sprites and
 * window clip from the slide, then redraws the texts if dirty is set. Cursor and scroll live in
 * state and outlast the record in vars, whose null value means the app is not open.
 */
#include "scenes/pda/app_settings.h"

#include <algorithm>
#include <cstring>

#include "configprocs.h"
#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "drune/translations/translations.h"
#include "drune/utils.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/input.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "savedata.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/sprite_parts.h"
#include "scenes/pda/widget_statbox.h"
#include "systems/overlay/controlspopup.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/visuals/framework.h"
#include "systems/world.h"
#include "toasts.h"

namespace scenes::pda::app_settings {

// A null vars makes hide, close, update and draw return at once. The cursor and scroll survive
// close, so the next show starts on the same row after clamping.
constinit State state;

namespace {

namespace common = pdacommon;
namespace statbox = widget_statbox;
namespace oc = systems::overlay::overlaycommon;
namespace cp = systems::overlay::controlspopup;
namespace fader = drune::systems::fader;
namespace tiles = korri::kit::obj_tile_manager;
namespace langs = shared::langs;
using configprocs::configProcs;
using korri::backgrounds::bgSettingsPopup;
using korri::graphics::gfxMenuArrow;
using korri::graphics::gfxMenuScrollThumb;

constexpr int kScreenBlock = 4;
constexpr int kScreenBlockEntries = 0x400;
constexpr int kTextBank = 13, kSecondBank = 14;
constexpr int kTitleRegion = kVisibleRows;  // after the six row regions
constexpr int kRowWidth = 192;
constexpr int kWindowWidth = 256, kWindowHeight = 160;
// In pixels on the 320 x 180 screen: (320 - 256) / 2 = 32 centres the window across, and (180 -
// 160) / 2 = 10 centres it down in two-player mode.
constexpr int32_t kBaseX = 32, kBaseY = 0, kBaseYTwoPlayer = 10;
constexpr uint16_t kBg0Control = 2u << 2 | kScreenBlock << 8;  // character block 2, 256 x 256, priority 0
constexpr uint16_t kDisplayBg0 = 0x0100, kDisplayWin1 = 0x4000;
constexpr int32_t kCursorSound = 47, kConfirmSound = 168;
constexpr int32_t kExitFadeSpeed = 32;

// The line that says the settings were not saved: small font, 16 x 8
// sprites, centred under the rows (relative to the window).
constexpr uint16_t kNoticeSizeCode = 4;
constexpr int kNoticeSprites = 12;
constexpr int kNoticeCentreX = 128, kNoticeY = 140;
constexpr unsigned kNoticeInk = 4, kNoticeShadow = 1;

// The framework's key repeat while the app runs: the four directions, after
// 15 frames, then every 5.
constexpr uint16_t kRepeatMask = 0x00F0;
constexpr uint8_t kRepeatDelay = 15, kRepeatInterval = 5;

uint16_t* screenMap() { return korriGetSeMem() + kScreenBlock * kScreenBlockEntries; }
// The mask keeps the result at 0 or 1, so it can index the per-player controls whatever the id
// holds.
int player() { return static_cast<int>(state.settingsAppPlayerId & 1); }
bool twoPlayerLevel() { return systems::world::isMultiplayerMode(); }
int32_t baseY() { return twoPlayerLevel() ? kBaseYTwoPlayer : kBaseY; }
// A language outside the table falls back to 0, so the text lookups and the right-to-left test get
// an index in range.
uint8_t language() {
    const uint8_t l = getLanguage();
    return l < langs::kLanguageCount ? l : 0;
}
const char* text(uint16_t id) { return drune::translations::getText(id, language()); }

void setDisplay(uint16_t bits, bool on) {
    drune::scenes::display = static_cast<uint16_t>(on ? drune::scenes::display | bits : drune::scenes::display & ~bits);
}

statbox::Statbox* currentStatbox() { return statbox::curStatbox; }

// ---------------------------------------------------------------- rows

SettingsRow* highlighted() {
    if (!vars) return nullptr;
    // The cursor counts from the top of the window, so the list index is the sum: scroll 4 with
    // cursor 5 is row 9, the last of ten. An index outside the list gives null, which callers must
    // test.
    const int64_t i = state.scrollOffset + state.cursorIndex;
    return i >= 0 && i < vars->rowCount ? &vars->rows[i] : nullptr;
}

// A row's line from its label and the option's value.
void buildLine(SettingsRow& row, int64_t index) {
    using savedata::opts;
    const char* label = text(row.text);
    char value[16] = {};
    const char* word = nullptr;
    // The case numbers are positions in populateMenu's table, so reordering the rows there means
    // renumbering here. Rows 0, 3 and 9 have no case and show their label alone.
    switch (index) {
        case 1: word = text(opts.flashing ? txtOn : txtLow); break;
        case 2: word = text(opts.difficulty == 0 ? txtEasyDifficulty
                            : opts.difficulty == 1 ? txtNormalDifficulty
                                                   : txtHardDifficulty); break;
        case 4: korri::posprintf::format(value, sizeof value, "%d", static_cast<int>(opts.pixelScale)); break;
        case 5: word = text(opts.fullscreen ? txtOn : txtOff); break;
        case 6: word = text(opts.musicStyle == 1 ? txtStyleHq : txtStyleGba); break;
        case 7: korri::posprintf::format(value, sizeof value, "%d%%", static_cast<int>(opts.musicVolume)); break;
        case 8: korri::posprintf::format(value, sizeof value, "%d%%", static_cast<int>(opts.soundVolume)); break;
        default: break;
    }
    if (word || value[0])
        oc::formatOptionLine(row.line, sizeof row.line, label, word ? word : value);
    else
        korri::posprintf::format(row.line, sizeof row.line, "%s", label);
}

void rebuildAllLines() {
    if (!vars) return;
    for (int64_t i = 0; i < vars->rowCount; ++i) buildLine(vars->rows[i], i);
}

void rebuildHighlightedLine() {
    // The row's distance from the start of the array gives back the index that buildLine switches
    // on.
    if (SettingsRow* row = highlighted()) buildLine(*row, row - vars->rows);
}

// One step of an option row: the step, then its apply whatever it said; a
// change rebuilds the line and clicks.
bool step(int optionRow, int direction) {
    const configprocs::ConfigProc& p = configProcs[static_cast<size_t>(optionRow)];
    const bool changed = direction < 0 ? p.dec() : p.inc();
    if (p.apply) p.apply();
    return changed;
}

// A row stores a plain function without arguments, so the option and the direction are template
// parameters and each pairing becomes a function of its own. It need not raise dirty: readInput
// does so after the call.
template <int OptionRow, int Direction>
void optionStep() {
    if (!step(OptionRow, Direction)) return;
    rebuildHighlightedLine();
    drune::audio::playSound(kCursorSound);
}

void openControls();
void exitGame();

// ---------------------------------------------------------------- stat box

void statboxForTheApp(int64_t hintKey) {
    statbox::Statbox* box = currentStatbox();
    if (!box) return;
    statbox::setLabels(box, text(txtNone), text(txtNone));
    statbox::changeStyle(box, 2, hintKey, state.settingsAppPlayerId);
}

// One bit per palette bank: backgrounds from bit 0, sprites from bit 16, so sprite bank 3 is bit
// 19. The sprite bits are read from vars and the current stat box, so show calls this after taking
// its sprites and close before dropping them.
uint64_t fadeExclusions() {
    uint64_t bits = uint64_t{1} << kTextBank | uint64_t{1} << kSecondBank;
    if (vars) {
        bits |= uint64_t{1} << (16 + parts::bankOf(vars->arrowObj));
        bits |= uint64_t{1} << (16 + parts::bankOf(vars->thumbObj));
    }
    if (const statbox::Statbox* box = currentStatbox()) bits |= uint64_t{1} << (16 + statbox::getPal(box));
    return bits;
}

// ---------------------------------------------------------------- window

void renderTexts() {
    if (!vars) return;
    // The background goes in first because the heading and rows are written onto it. All six row
    // regions are written each time, with an empty line for a row past the end of the list.
    systems::visuals::loadBackground(0, bgSettingsPopup);
    oc::writeHeading(bgSettingsPopup, kTitleRegion, txtSettingsTitle, screenMap());
    for (int r = 0; r < kVisibleRows; ++r) {
        const int64_t i = state.scrollOffset + r;
        const char* line = i < vars->rowCount ? vars->rows[i].line : "";
        oc::writeWindowRow(bgSettingsPopup, r, line, kRowWidth, r == state.cursorIndex, screenMap());
    }
}

// The line that says the settings could not be saved, under the rows, in
// the arrows' orange over their outline's brown.
void showNotSaved() {
    // Needs a live vars; the callers check it. The label is only prepared here, and draw puts it
    // on screen while the app is in asActive.
    drune::labels::Label& line = vars->notSavedLine;
    drune::labels::init(&line, 0, 0, kNoticeSizeCode, kNoticeSprites, text(txtSettingsSaveFailed), &SmallFont,
                        kNoticeInk, kNoticeShadow, 0, langs::isRightToLeft(language()));
    // Bits 16 to 20 of attr2 hold the palette bank. They are cleared before the arrow's bank is
    // put in, so no bits of an earlier bank mix with it.
    line.attr2 = (line.attr2 & ~(0x1Fu << 16)) | static_cast<uint32_t>(parts::bankOf(vars->arrowObj)) << 16;
    drune::labels::render(&line);
    vars->notSaved = 1;
}

void saveNow() {
    // Cleared before saving, so a save made early by exitGame is not followed by a second one when
    // the countdown would have ended.
    vars->saveCountdown = 0;
    if (!savedata::saveOptions()) showNotSaved();
}

// Any key newly pressed by the app's player takes the line away.
void dropNotSavedAtKey() {
    if (gameinput::anyKeyHit(player())) vars->notSaved = 0;
}

// ---------------------------------------------------------------- input

bool confirmHit() {
    const gameinput::PlayerControls& c = gameinput::controls[player()];
    // Keeps keys that are down now and were not before, then picks the confirm bit. A key held
    // down therefore counts once, on the frame it goes down.
    return ((c.keysNow & ~c.keysBefore) >> gameinput::gkConfirm) & 1;
}

void moveUp() {
    using korri::input::kiUp;
    // The cursor moves inside the window first, then the list scrolls under it, and only at the
    // very top does it wrap. The wrap asks for a fresh press, so holding Up stops at row 0. It
    // lands on cursor 5 with scroll 4, which is row 9.
    if (state.cursorIndex > 0)
        --state.cursorIndex;
    else if (state.scrollOffset > 0)
        --state.scrollOffset;
    else if (gameinput::menukeyHit(kiUp, player())) {
        state.cursorIndex = kVisibleRows - 1;
        state.scrollOffset = state.timesToScroll;
    } else {
        // Nothing moved, so there is no sound and no redraw.
        return;
    }
    common::playCursorSound(1280);
    vars->dirty = 1;
}

void moveDown() {
    using korri::input::kiDown;
    // Mirrors moveUp: from row 9 (cursor 5, scroll 4) a fresh press goes to cursor 0, scroll 0,
    // while a held key stays at the bottom.
    if (state.cursorIndex < kVisibleRows - 1)
        ++state.cursorIndex;
    else if (state.scrollOffset < state.timesToScroll)
        ++state.scrollOffset;
    else if (gameinput::menukeyHit(kiDown, player())) {
        state.cursorIndex = 0;
        state.scrollOffset = 0;
    } else {
        return;
    }
    common::playCursorSound(1280);
    vars->dirty = 1;
}

void readInput() {
    using namespace korri::input;
    // Comes before the key is acted on, so if this same press makes exitGame save and the save
    // fails, the line it raises stays up.
    dropNotSavedAtKey();
    if (gameinput::menukeyRepeated(kiUp, player()))
        moveUp();
    else if (gameinput::menukeyRepeated(kiDown, player()))
        moveDown();
    // Looked up after the cursor has moved, so Left or Right pressed in the same frame acts on the
    // newly highlighted row.
    SettingsRow* row = highlighted();
    if (!row) return;
    if (confirmHit() && row->activate) {
        row->activate();
        drune::audio::playSound(kConfirmSound);
        // Confirm ends the frame's input: activate may have changed the app's state, and Left or
        // Right must not act on top of that.
        return;
    }
    Proc change = nullptr;
    if (gameinput::menukeyRepeated(kiLeft, player()) && row->left)
        change = row->left;
    else if (gameinput::menukeyRepeated(kiRight, player()) && row->right)
        change = row->right;
    if (!change) return;
    change();
    // The step runs code outside this app, so vars is tested again before it is written to.
    if (!vars) return;
    // Each step restarts the wait, even one that left the value as it was, so a run of quick
    // changes leads to one save after the last of them.
    vars->saveCountdown = kSaveDelay;
    vars->dirty = 1;
}

// ---------------------------------------------------------------- controls

void controlsDone() {
    if (vars) {
        // Returning to asStarting, not asActive, clears the map and sets the key repeat, BG0
        // control and texts again before the window drops in.
        vars->appState = asStarting;
        common::init(&vars->slide, common::ssDropIn, kBaseX * 256, baseY() * 256);
        // Asked before the popup is closed below. The line waits through the drop and shows once
        // the app is in asActive again.
        if (cp::saveFailed()) showNotSaved();
    }
    common::showAppPicker();
    statboxForTheApp(gameinput::gkPause);
    statbox::showStatbox();
    common::disablePDABackgroundSwitching = false;
    common::clearInputLocked();
    cp::close();
}

void openControls() {
    common::disablePDABackgroundSwitching = true;
    common::hideAppPicker();
    statbox::hideStatbox();
    common::setInputLocked();
    // Starts from where the window stands now. The popup is not opened here: the openControls flag
    // leaves that to updateControls, once this slide is done.
    common::init(&vars->slide, common::ssLeaveUp, vars->slide.x, vars->slide.y);
    vars->appState = asControls;
    vars->openControls = 1;
}

void updateControls() {
    // Three stages in order: the window slides away, the flag opens the popup once, then the popup
    // gets the updates until it calls controlsDone.
    if (!common::done(&vars->slide)) {
        common::update(&vars->slide);
        return;
    }
    if (cp::isActive()) {
        cp::update();
        if (cp::isHiding()) statbox::hideStatbox();
        return;
    }
    if (!vars->openControls) return;
    // Cleared before the popup opens, so it cannot be opened a second time if it goes inactive
    // while the app is still in asControls.
    vars->openControls = 0;
    cp::open(state.settingsAppPlayerId);
    statboxForTheApp(statbox::kNoHint);
    statbox::showStatbox();
    cp::show(controlsDone);
}

// ---------------------------------------------------------------- leaving the game

void softReset() { drune::utils::doSoftReset(); }
// The fade's callback only queues the reset through deferFn and does not run it from inside the
// fade.
void exitFaded() { drune::scenes::deferFn(softReset); }

void exitGame() {
    korri::log("Bye!");
    // A change still waiting for its quiet second is written first.
    if (vars && vars->saveCountdown > 0) saveNow();
    common::setInputLocked();
    drune::systems::transition::closingFade(kExitFadeSpeed, exitFaded);
}

// ---------------------------------------------------------------- sprites

OBJ_ATTR takeSprite(uint16_t graphic) {
    // Takes a palette and two tiles, enough for one 8 x 16 sprite. Each call must be matched by
    // releaseSprite with the same graphic.
    const int bank = parts::acquirePal(graphic);
    const int tile = tiles::allocObjTiles(2, 1);
    parts::copyFrame(tile, graphic, 0);
    return parts::makeObj(parts::kTall, 0, tile, bank, 0);  // 8 x 16
}

void releaseSprite(const OBJ_ATTR& obj, uint16_t graphic) {
    // The tile number is read back from the sprite itself, the one place it is kept, so obj must
    // still be as takeSprite returned it.
    tiles::freeObjTiles(parts::tileOf(obj));
    parts::releasePal(graphic);
}

void put(OBJ_ATTR obj, int32_t x, int32_t y, bool mirrored) {
    // Drops a sprite lying wholly off the screen: at x = -8 none of its 8 columns show, while at x
    // = -7 one does and it is drawn.
    if (x + 8 <= 0 || x >= 320 || y + 16 <= 0 || y >= 180) return;
    // Sets the horizontal flip on the local copy only, so the stored arrow can be drawn plain
    // right afterwards.
    if (mirrored) obj.attr1 |= 0x1000;
    parts::put(obj, x, y);
}

}  // namespace

void languagePrevious() {
    if (!step(configprocs::rowLanguage, -1)) return;
    // Labels and words are looked up in the current language when a line is built, so all the rows
    // need rebuilding, not only the highlighted one.
    rebuildAllLines();
    pdaLanguageChanged();
    drune::audio::playSound(kCursorSound);
}

void languageNext() {
    if (!step(configprocs::rowLanguage, +1)) return;
    rebuildAllLines();
    pdaLanguageChanged();
    drune::audio::playSound(kCursorSound);
}

void soundVolumeDown() {
    if (!step(configprocs::rowSoundVolume, -1)) return;
    // By now step has run the row's apply, so the sound below comes after the volume change and
    // lets the player judge it.
    rebuildHighlightedLine();
    drune::audio::playSound(kConfirmSound);
}

void soundVolumeUp() {
    if (!step(configprocs::rowSoundVolume, +1)) return;
    rebuildHighlightedLine();
    drune::audio::playSound(kConfirmSound);
}

void populateMenu() {
    using namespace configprocs;
    struct RowDef {
        uint16_t text;
        Proc activate, left, right;
    };
    // The order must match the cases in buildLine. The language and sound volume steps are copied
    // from state here, so replacing them there takes effect at the next populateMenu.
    const RowDef defs[kRowCount] = {
        {txtOptLanguage, nullptr, state.languageLeft, state.languageRight},
        {txtOptBgFlash, nullptr, optionStep<rowFlashing, -1>, optionStep<rowFlashing, +1>},
        {txtOptDifficulty, nullptr, optionStep<rowDifficulty, -1>, optionStep<rowDifficulty, +1>},
        {txtOptControls, openControls, nullptr, nullptr},
        {txtOptPixelScale, nullptr, optionStep<rowPixelScale, -1>, optionStep<rowPixelScale, +1>},
        {txtOptFullscreen, nullptr, optionStep<rowFullscreen, -1>, optionStep<rowFullscreen, +1>},
        {txtOptMusicStyle, nullptr, optionStep<rowMusicStyle, -1>, optionStep<rowMusicStyle, +1>},
        {txtOptMusicVol, nullptr, optionStep<rowMusicVolume, -1>, optionStep<rowMusicVolume, +1>},
        {txtOptSoundVol, nullptr, state.soundVolumeLeft, state.soundVolumeRight},
        {txtOptExitGame, exitGame, nullptr, nullptr},
    };
    vars->rowCount = kRowCount;
    for (int i = 0; i < kRowCount; ++i) {
        SettingsRow& row = vars->rows[i];
        row = {defs[i].activate, defs[i].left, defs[i].right, defs[i].text, {}};
        buildLine(row, i);
    }
    // The highest first row: 10 - 6 = 4, so the scroll runs from 0 to 4.
    state.timesToScroll = vars->rowCount - kVisibleRows;
}

void show(uint8_t style) {
    vars = std::make_unique<SettingsVars>();
    // Outside two-player mode player 0 drives the app; in it, the id must be set before show is
    // called.
    if (!twoPlayerLevel()) state.settingsAppPlayerId = 0;
    common::appIsBusy = true;
    common::init(&vars->slide, style, kBaseX * 256, baseY() * 256);
    vars->appState = asStarting;
    vars->arrowObj = takeSprite(gfxMenuArrow);
    vars->thumbObj = takeSprite(gfxMenuScrollThumb);
    populateMenu();
    // Follows populateMenu because the scroll limit is worked out there.
    state.cursorIndex = std::clamp<int64_t>(state.cursorIndex, 0, kVisibleRows - 1);
    state.scrollOffset = std::clamp<int64_t>(state.scrollOffset, 0, state.timesToScroll);
    statboxForTheApp(gameinput::gkPause);
    fader::fadeExclusions |= fadeExclusions();
    common::hideDaviVULogo();  // the window reaches into its corner
}

void hide(uint8_t style) {
    if (!vars) return;
    // The flag is read only in asActive, so a hide that comes during an earlier state takes effect
    // when the app gets there.
    vars->hiding = 1;
    common::init(&vars->slide, style, kBaseX * 256, baseY() * 256);
    common::showDaviVULogo();
}

void close() {
    if (!vars) return;
    common::showDaviVULogo();
    if (cp::isActive()) cp::close();
    // The app is going: the options not yet in the files (a change waiting
    // for its quiet second, or a save that did not land) are saved; a save
    // that fails now is told by a toast, which the level shows once the menu
    // has closed.
    if (savedata::optionsUnsaved() && !savedata::saveOptions()) toasts::showSettingsNotSavedToast();
    drune::labels::destroy(&vars->notSavedLine);
    // Must come before the sprites are released and vars is reset, since the mask is worked out
    // from their palette banks.
    fader::fadeExclusions &= ~fadeExclusions();
    setDisplay(kDisplayWin1, false);
    releaseSprite(vars->arrowObj, gfxMenuArrow);
    releaseSprite(vars->thumbObj, gfxMenuScrollThumb);
    vars.reset();
}

void update() {
    if (!vars) return;
    switch (vars->appState) {
        case asStarting: {
            uint16_t* map = screenMap();
            std::fill(map, map + kScreenBlockEntries, uint16_t{0});
            korri::input::KeyRepeater& r = korri::input::keyRepeater;
            r.mask = kRepeatMask;
            // The timer starts at the full delay, so a key already held waits 15 frames before its
            // first repeat.
            r.timer = kRepeatDelay;
            r.delay = kRepeatDelay;
            r.interval = kRepeatInterval;
            vars->appState = asBuilding;
            break;
        }
        case asBuilding:
            korri::reg16(hw::reg::BG0CNT) = kBg0Control;
            renderTexts();
            vars->dirty = 0;
            // The layer is switched on only after its texts are drawn, so the empty map is not
            // shown.
            setDisplay(kDisplayBg0, true);
            vars->appState = asSlidingIn;
            break;
        case asSlidingIn:
            common::update(&vars->slide);
            if (common::done(&vars->slide)) vars->appState = asActive;
            break;
        case asActive:
            if (vars->hiding)
                vars->appState = asSlidingOut;
            else
                readInput();
            break;
        case asControls:
            updateControls();
            break;
        case asSlidingOut:
            common::update(&vars->slide);
            if (common::done(&vars->slide)) vars->appState = asFinished;
            break;
        case asFinished:
            // The app stays in this state, repeating these calls on each update, until close drops
            // it. Clearing appIsBusy ends the busy time begun in show.
            if (statbox::Statbox* box = currentStatbox()) statbox::changeStyle(box, 0, gameinput::gkPause, 0);
            setDisplay(kDisplayBg0, false);
            common::appIsBusy = false;
            break;
        default:
            break;
    }
    if (!vars) return;
    // Runs in every state, so a change is still saved while the window slides or the popup is
    // open. The update that sets 60 already lowers it to 59, so the save comes 59 updates later.
    if (vars->saveCountdown > 0 && --vars->saveCountdown == 0) saveNow();
    // Covers option changes made outside the rows' own steps; any line may be out of date, so all
    // are rebuilt.
    if (configprocs::configChangedLastFrame) {
        rebuildAllLines();
        vars->dirty = 1;
    }
}

void draw() {
    if (!vars) return;
    if (cp::isActive()) {
        cp::draw();
        return;
    }
    hw::SharedHardwareBlock* mem = korriMem();
    // Slide positions carry 8 fraction bits: 32 * 256 becomes pixel 32.
    const int32_t x = vars->slide.x >> 8, y = vars->slide.y >> 8;
    // Scrolling moves the view, not the picture, so the sign is turned: -32 puts the window's left
    // edge at pixel 32. The 1 in the vertical scroll lifts the picture by one line.
    mem->reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-x);
    mem->reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(1 - y);
    // Window 1 follows the slide, cut to the screen: at x = 32 it spans 32 to 288, and at x = -100
    // it spans 0 to 156.
    mem->reg16(hw::reg::WIN1L) = static_cast<uint16_t>(std::clamp(x, 0, 320));
    mem->reg16(hw::reg::WIN1R) = static_cast<uint16_t>(std::clamp(x + kWindowWidth, 0, 320));
    mem->reg16(hw::reg::WIN1T) = static_cast<uint16_t>(std::clamp(y, 0, 180));
    mem->reg16(hw::reg::WIN1B) = static_cast<uint16_t>(std::clamp(y + kWindowHeight, 0, 180));
    if (const SettingsRow* row = highlighted(); row && row->left && row->right) {
        const int width = oc::dialogueTextWidth(row->line);
        // The line is centred in the 192-pixel row area that starts 32 pixels into the window.
        // With x = 32 and a width of 100, start is 32 + 32 + 96 - 50 = 110, and the arrows go to
        // 99 and 212.
        const int start = x + 32 + kRowWidth / 2 - width / 2;
        const int rowY = y + 40 + 16 * static_cast<int>(state.cursorIndex) + 3;
        put(vars->arrowObj, start - 11, rowY, true);
        put(vars->arrowObj, start + width + 2, rowY, false);
    }
    // Spreads 71 pixels of travel over the scroll range: step 1 of 4 gives 4544 >> 8 = 17, and
    // step 4 gives 71. The test avoids dividing by zero when all rows fit.
    const int64_t thumb = state.timesToScroll > 0 ? (71 * 256 * state.scrollOffset / state.timesToScroll) >> 8 : 0;
    put(vars->thumbObj, x + 17, y + 44 + static_cast<int>(thumb), false);
    if (vars->notSaved && vars->appState == asActive) {
        drune::labels::Label& line = vars->notSavedLine;
        drune::labels::alignCenter(&line, x + kNoticeCentreX);
        line.attr0 = parts::withHigh(line.attr0, y + kNoticeY);
        drune::labels::draw(&line);
    }
    // Redrawing here means several changes in one frame cost one redraw.
    if (vars->dirty) {
        vars->dirty = 0;
        renderTexts();
    }
    if (vars->appState != asFinished) {
        setDisplay(kDisplayWin1, true);
        mem->reg16(hw::reg::WININ) = 0x3F3F;
        // Outside the window everything but background 0 shows, which stops the 256-pixel layer
        // from repeating across the wider screen. The high byte, for the object window, is kept.
        mem->reg16(hw::reg::WINOUT) = static_cast<uint16_t>((mem->reg16(hw::reg::WINOUT) & 0xFF00) | 0x003E);
    }
}

void moduleInit() {
    state = {};
}
WENDLE_MODULE(600, scenes_pda_app_settings, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_app_settings, state)

}  // namespace scenes::pda::app_settings
