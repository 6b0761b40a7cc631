/*
 * Runs the item and new-app popups as two records driven by one state machine. open has to come
 * before setItem or setApp, because it puts the state back to idle and the setters start the
 * build; show just stores the completion. update does one build step a frame, slides the panel in,
 * reads the keys and slides it out, while draw places the layer and the sprites from popupY. Both
 * popups use the same tiles, map, palette banks and background 0, so one at a time can be up. The
 * pause key leads out by another way: the completion is then kept until the menu is left.
 */
#include "systems/overlay/itempopup.h"

#include <algorithm>
#include <cstring>

#include "drune/audio.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/tte/writer.h"
#include "pickups.h"
#include "savedata.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/pda.h"
#include "systems/overlay/bgpicture.h"
#include "systems/overlay/itempopup_links.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"

namespace systems::overlay::itempopup {

constinit State state;

namespace {

namespace oc = systems::overlay::overlaycommon;
namespace fader = drune::systems::fader;
namespace bgs = korri::backgrounds;
namespace langs = shared::langs;

constexpr int kFirstTile = 304;
constexpr int kTileBytes = 32;
constexpr int kPanelBank = 13;
constexpr int kPictureBank = 14;
constexpr int kPictureLastColumn = 23;
constexpr int kPictureRow = 4;
constexpr int kScreenBlockEntries = 0x400;
constexpr int kMapWidth = 32;
constexpr uint16_t kDisplayBg0 = 0x0100, kDisplayWin0 = 0x2000, kDisplayWin1 = 0x4000;
constexpr uint16_t kBg0Narrow = 2 << 2;           // char block 2, 16 colours, priority 0, 32 x 32
constexpr uint16_t kBg0Tall = 2 << 2 | 2 << 14;   // the same, 32 x 64
constexpr uint16_t kWin1InsideAll = 0x3F00;       // window 1: every layer and blending
constexpr uint16_t kOutsideAllButBg0 = 0x003E;
constexpr int32_t kShowSound = 9;
constexpr int32_t kMenuFadeSpeed = 25;
// The advance button stands under the confirm key icon, as in the dialogue
// box: 40 pixels further left it would cover the end of the item's name.
constexpr int kConfirmX = 215, kButtonX = kConfirmX, kButtonY = 111;
constexpr int kPauseIconX = 126, kPauseIconDy = 58;
constexpr uint8_t kMediaPlayerApp = scenes::pda::pakMediaPlayer;
constexpr uint8_t kInventoryApp = scenes::pda::pakInventory;
constexpr uint16_t kMediaPlayerGranted = 1u << kMediaPlayerApp;
constexpr uint8_t kCassetteDisks = 8;
constexpr uint8_t kMusicSingle = 98, kRushHour = 122;

Popup& of(Which w) { return state.popups[w]; }
uint64_t bankExclusions() { return uint64_t{1} << kPanelBank | uint64_t{1} << kPictureBank; }
// A language past the end of the table becomes language 0, so lookups by language stay in range.
uint8_t language() {
    const uint8_t l = getLanguage();
    return l < langs::kLanguageCount ? l : 0;
}

void setDisplay(uint16_t bits, bool on) {
    drune::scenes::display = static_cast<uint16_t>(on ? drune::scenes::display | bits : drune::scenes::display & ~bits);
}

uint16_t* screenMap() { return korriGetSeMem() + oc::getOverlaySbb().first * kScreenBlockEntries; }
uint8_t* tileMem(int tile) { return oc::textTileBase() + tile * kTileBytes; }

using bgpicture::known;
using bgpicture::loadPalette;
using bgpicture::loadTiles;
using bgpicture::mapOf;

void copyPanelMap(const Popup& p) {
    if (!known(p.panel)) return;
    const bgs::BgData& bg = bgs::staticBgData[p.panel];
    const uint16_t* source = mapOf(p.panel);
    uint16_t* map = screenMap();
    // Row by row, because the source's rows lie bg.width cells apart and the map's 32. Each row
    // copies 32 cells of two bytes, so a panel has to be at least that wide.
    for (int y = 0; y < bg.height; ++y) std::memcpy(map + y * kMapWidth, source + y * bg.width, kMapWidth * 2);
}

// The picture's cells into the panel, its last column at column 23 from
// row 4. Cells left of the panel or below the overlay's map and the
// picture's blank cells are left out, so a picture larger than its room
// leaves the panel (and the memory after the map) as it is.
void placePicture(const Popup& p) {
    bgpicture::place(p.picture, p.pictureTile, screenMap(), kPictureLastColumn, kPictureRow, kPictureBank,
                     oc::getOverlaySbb().count * kMapWidth);
}

// A value outside its table gives the text of txtNone in place of a read past the end.
const char* nameOf(Which w, const Popup& p) {
    uint16_t text = txtNone;
    if (w == wItem)
        text = p.value < pickups::kKindCount ? pickups::pickupDatas[p.value].name : uint16_t{txtNone};
    else if (p.value < scenes::pda::kAppCount)
        text = scenes::pda::appFullName[p.value];
    return drune::translations::getText(text, language());
}

void writeTexts(Which w, const Popup& p) {
    const uint8_t l = language();
    const bool rtl = langs::isRightToLeft(l);
    // The title in the small font (the dialogue font in Simplified Chinese).
    oc::initSmallText(p.panel, 0, 0, screenMap());
    // Read after the init above, because the margins used below have to be those of the region
    // just set up. The name does the same.
    TTC* tc = tte_get_context();
    if (l == langs::langChineseSimplified)
        tte_set_font(&DialogueFont);
    else if (tc->lineSpacing < 1)
        tte_set_line_spacing(1);  // two lines of the small font a row apart
    const char* title = drune::translations::getText(txtItemAcquired, l);
    if (rtl) {
        tte_set_pos(tc->marginRight - 12, tc->marginTop + 1);
        tte_write_rtl(title);
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop + 1);
        tte_write(title);
    }
    // The name in the main font.
    oc::initMainText(p.panel, 1, 0, screenMap());
    tc = tte_get_context();
    if (rtl) {
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(nameOf(w, p));
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop);
        tte_write(nameOf(w, p));
    }
}

// If window 0 is on, window 1 stays off and the map is 64 rows tall; otherwise window 1 cuts
// background 0 to the band draw gives it. Either way the map must not repeat below the panel: with
// popupY at -132, screen row 124 shows pixel row 256, which in a map of 32 rows is the top of the
// panel again. The tall map has other rows there, and the window ends at row 48.
void showLayer() {
    setDisplay(kDisplayBg0, true);
    if (drune::scenes::display & kDisplayWin0) {
        korri::reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(kBg0Tall | oc::getOverlaySbb().first << 8);
        setDisplay(kDisplayWin1, false);
    } else {
        korri::reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(kBg0Narrow | oc::getOverlaySbb().first << 8);
        setDisplay(kDisplayWin1, true);
        korri::reg16(hw::reg::WININ) = static_cast<uint16_t>((korri::reg16(hw::reg::WININ) & 0x00FF) | kWin1InsideAll);
        korri::reg16(hw::reg::WINOUT) =
            static_cast<uint16_t>((korri::reg16(hw::reg::WINOUT) & 0xFF00) | kOutsideAllButBg0);
    }
    fader::fadeExclusions |= bankExclusions();
    drune::audio::playSound(kShowSound);
}

// Covers both ways of showLayer. Clearing bits that are not set changes nothing, so close can call
// it in any state.
void hideLayer() {
    fader::fadeExclusions &= ~bankExclusions();
    setDisplay(kDisplayBg0 | kDisplayWin1, false);
    oc::hideButton();
}

// The pointer is cleared before the call, so a completion that closes this popup doesn't run
// twice, and a new one it stores for the next popup isn't wiped.
void runCompletion(Popup& p) {
    if (Proc done = p.completion) {
        p.completion = nullptr;
        done();
    }
}

// The pause key in the wait state opens the menu (the item popup's panel
// for the second character's missions does not).
bool menuAllowed(Which w, const Popup& p) { return w == wNewApp || p.panel != bgs::bgItemPopupNewNostart; }

// Set in keysNow but not in keysBefore, for the first player: a key held down since before the
// wait doesn't count.
bool newlyPressed(gameinput::GameKey key) {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    return ((c.keysNow & ~c.keysBefore) >> key) & 1;
}

template <Which W>
void runPendingAfterMenu() {
    runCompletion(of(W));
}

// The closing fade is complete: the popup goes (its completion kept for
// after the menu) and the menu opens on the app that shows what came.
template <Which W>
void enterMenu() {
    Popup& p = of(W);
    drune::systems::unpause();
    // close runs whatever completion is still pending, so it is lifted out while the overlay is
    // taken down and put back afterwards. It has to wait for the exit callback below.
    const Proc pending = p.completion;
    p.completion = nullptr;
    setOverlayImpl(okNone);
    p.completion = pending;
    if (W == wNewApp) {
        scenes::pda::pda_setTrueAppKind(p.value);
    } else {
        // The kCassetteDisks group and two single kinds count as music. They open the media player
        // if its bit is set in appsGranted; without it they open the inventory like other items.
        const bool music = pickups::groupOf(p.value) == kCassetteDisks || p.value == kMusicSingle ||
                           p.value == kRushHour;
        if ((savedata::sav.appsGranted & kMediaPlayerGranted) && music) {
            scenes::pda::pda_setTrueAppKind(kMediaPlayerApp);
            links::showInMediaPlayer(p.value);
        } else {
            scenes::pda::pda_setTrueAppKind(kInventoryApp);
            links::showInInventory(p.value);
        }
    }
    drune::scenes::beginSubscene(&scenes::pda::Pda);
    setDisplay(kDisplayBg0, false);
    scenes::pda::setExitCallback(runPendingAfterMenu<W>);
}

// Pause is looked at before confirm and cancel and leaves the state at psWaiting, so the panel
// stays in view under the fade until enterMenu takes it down.
void waitForKeys(Which w, Popup& p) {
    // A pause key pressed again while the menu's fade runs asks nothing more.
    if (drune::systems::transition::transitionSys) return;
    if (newlyPressed(gameinput::gkPause) && menuAllowed(w, p)) {
        drune::systems::pause();
        scenes::pda::doPauseSoundAndFadeMusic();
        drune::systems::transition::closingFade(kMenuFadeSpeed, w == wItem ? enterMenu<wItem> : enterMenu<wNewApp>);
        return;
    }
    if (newlyPressed(gameinput::gkConfirm) || newlyPressed(gameinput::gkCancel)) {
        // The button stands at a fixed place and wouldn't move with the panel, so it goes before
        // the slide.
        oc::hideButton();
        ++p.state;
    }
}

}  // namespace

// Starts the build again from psClearing, even in the middle of a slide. A completion already
// stored stays as it is.
void setItem(uint8_t pickupKind, uint16_t panel, uint16_t picture) {
    Popup& p = of(wItem);
    p.value = pickupKind;
    p.panel = panel;
    p.picture = picture;
    if (p.state != psClearing) p.state = psClearing;
}

void setApp(uint8_t appKind) {
    Popup& p = of(wNewApp);
    p.value = appKind;
    p.panel = bgs::bgItemPopupNew;
    p.picture = bgs::bgPkNewapp;
    if (p.state != psClearing) p.state = psClearing;
}

void show(Which which, Proc completion) { of(which).completion = completion; }

void open(Which which) { of(which).state = psIdle; }

void close(Which which) {
    hideLayer();
    runCompletion(of(which));
}

void update(Which which) {
    Popup& p = of(which);
    switch (p.state) {
        case psClearing: {
            p.nextTile = kFirstTile;
            // Background 0 is off from here until psShowing, so the half-built panel isn't seen.
            setDisplay(kDisplayBg0, false);
            p.popupY = kHiddenY;
            std::memset(tileMem(kFirstTile), 0, kTileBytes);
            const oc::OverlaySbb sbb = oc::getOverlaySbb();
            uint16_t* map = korriGetSeMem() + sbb.first * kScreenBlockEntries;
            // Fills the map with tile 304 in bank 13: 304 | 13 << 12 is 0xD130.
            std::fill(map, map + sbb.count * kScreenBlockEntries, static_cast<uint16_t>(kFirstTile | kPanelBank << 12));
            ++p.state;
            break;
        }
        case psPanel:
            p.nextTile += loadTiles(p.panel, p.nextTile);
            copyPanelMap(p);
            loadPalette(p.panel, kPanelBank);
            ++p.state;
            break;
        case psPictureTiles:
            // Noted before nextTile moves on, because placePicture needs it a frame later. After a
            // panel of 100 tiles it is 404.
            p.pictureTile = p.nextTile;
            p.nextTile += loadTiles(p.picture, p.nextTile);
            ++p.state;
            break;
        case psPicture:
            loadPalette(p.picture, kPictureBank);
            placePicture(p);
            ++p.state;
            break;
        case psTexts:
            writeTexts(which, p);
            ++p.state;
            break;
        case psShowing:
            showLayer();
            ++p.state;
            break;
        case psSlidingIn:
            if (p.popupY == kShownY) {
                oc::showButton(kButtonX, kButtonY, 0);
                ++p.state;
            } else {
                // From -132 the panel moves 16 pixels a frame as far as -4, then 8 a frame to 4
                // and 12. That takes ten frames; the eleventh finds it in place and shows the
                // button.
                const int64_t step = p.popupY > -16 && p.popupY < 16 ? 8 : 16;
                p.popupY = std::min(p.popupY + step, kShownY);
            }
            break;
        case psWaiting:
            waitForKeys(which, p);
            break;
        case psSlidingOut:
            p.popupY = std::max(p.popupY - 16, kHiddenY);
            if (p.popupY == kHiddenY) {
                hideLayer();
                ++p.state;
            }
            break;
        case psDone:
            // The state stays at psDone; later frames find the completion already cleared.
            runCompletion(p);
            break;
        default:
            break;
    }
}

void draw(Which which) {
    const Popup& p = of(which);
    // The registers are written just while the panel slides. In psWaiting they keep the values of
    // the last sliding frame.
    if (p.state == psSlidingIn || p.state == psSlidingOut) {
        korri::reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-40);
        korri::reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(-p.popupY);
        korri::reg16(hw::reg::WIN1L) = 0;
        korri::reg16(hw::reg::WIN1R) = 320;
        // The window follows 180 rows from the panel's top, cut to the screen: rows 0 to 48 at
        // popupY -132, rows 12 to 180 when the panel is in place.
        korri::reg16(hw::reg::WIN1T) = static_cast<uint16_t>(std::clamp<int64_t>(p.popupY, 0, 180));
        korri::reg16(hw::reg::WIN1B) = static_cast<uint16_t>(std::clamp<int64_t>(p.popupY + 180, 0, 180));
    }
    if (p.state < psSlidingIn || p.state > psSlidingOut) return;
    const OBJ_ATTR& button = oc::buttonObj;
    const bool buttonShown = (button.attr0 & 0x300) != ATTR0_HIDE;
    if (buttonShown && drune::objs::objNum > 0) {
        OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
        e.attr0 = button.attr0;
        e.attr1 = button.attr1;
        e.attr2 = button.attr2;
    }
    // The item popup's icons are also written as object-window sprites.
    const uint8_t flags = which == wItem ? 1 : 0;
    if (p.state == psWaiting && buttonShown) systems::uibuttons::drawConfirmIcon(kConfirmX, kButtonY, flags, 0);
    // Unlike the button, this icon rides with the panel, 58 pixels below its top: from -74 to 70.
    if (menuAllowed(which, p))
        systems::uibuttons::drawPauseIcon(kPauseIconX, static_cast<int32_t>(p.popupY + kPauseIconDy), flags, 0);
}

void moduleInit() { state = State{}; }
WENDLE_MODULE(370, systems_overlay_itempopup, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_itempopup, state)

}  // namespace systems::overlay::itempopup
