/*
 * Runs a help panel that slides up on background 0, waits for confirm or cancel, slides away and
 * then calls a completion. open takes the sprite tiles and palette banks and must come before
 * show, because it sets the state back to idle; show only arms the state machine. Each update call
 * then advances at most one state, while draw turns the shared state into scroll and window
 * registers and sprites. The message and player ids are read from that state and not set here.
 * close can cut in at any stage and gives everything back.
 */
#include "systems/overlay/helppopup.h"

#include <algorithm>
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
#include "korri/backgrounds/bgdata.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/tte/writer.h"
#include "savedata.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"
#include "systems/world.h"

namespace systems::overlay::helppopup {

constinit State state;

namespace {

// A nonzero kind draws the language's hold picture and ignores the key; kind 0 draws the icon of
// the key. Positions are relative to the panel's top.
constexpr HelpIcon kUpgradeIcons[] = {{1, gameinput::gkUp, 39, 85},
                                      {0, gameinput::gkCharge, 47, 97},
                                      {0, gameinput::gkShoot, 104, 91}};
constexpr HelpIcon kBladeIcons[] = {{0, gameinput::gkShoot, 93, 91}, {0, gameinput::gkShoot, 109, 91}};
constexpr HelpIcon kDrillIcons[] = {{1, gameinput::gkUp, 39, 85}, {0, gameinput::gkShoot, 47, 97}};

}  // namespace

// Indexed by helpMessageId, so the order matters. The last record also serves ids out of range.
const HelpData helpData[kRecordCount] = {
    {138, txtPkUpgradeblast, txtClippyUpgradeObsidian, 3, kUpgradeIcons},
    {139, txtPkUpgradetele, txtClippyUpgradeTele, 3, kUpgradeIcons},
    {140, txtPkUpgradeshrink, txtClippyUpgradeShrink, 3, kUpgradeIcons},
    {141, txtPkSword, txtClippyUpgradeLaserblade, 2, kBladeIcons},
    {142, txtPkDrill, txtClippyUpgradeDrill, 2, kDrillIcons},
    {143, txtClippyNoUpgradeTitle, txtClippyUpgradeNil, 0, nullptr},
};

namespace {

namespace oc = overlaycommon;
namespace parts = scenes::pda::parts;
namespace tiles = korri::kit::obj_tile_manager;
namespace gfx = korri::graphics;
namespace bgs = korri::backgrounds;
namespace langs = shared::langs;
namespace fader = drune::systems::fader;
namespace pal = korri::kit::pal_manager;

constexpr int kClearTile = 304;
constexpr int kTileBytes = 32;
constexpr uint16_t kShowBg0 = 0x0100;
constexpr uint16_t kShowWin1 = 0x4000;
constexpr int kButtonX = 149, kButtonY = 134;
// Helper positions carry 8 fraction bits, so 256 units make one pixel.
constexpr int32_t kPx = 256;
constexpr int32_t kHelperStartX = 320 * kPx, kHelperY = 44 * kPx, kHelperShownX = 192 * kPx;
constexpr uint16_t kHelperGraphics[6] = {gfx::gfxHelper, 1061, 1062, 1063, 1064, 1065};
// Tile counts for the six graphics above, index for index; the row below holds their base-two
// logarithms, such as 5 for 32 tiles.
constexpr int kHelperTiles[6] = {16, 32, 64, 32, 64, 4};
constexpr int kHelperAlign[6] = {4, 5, 6, 5, 6, 2};

// The seven pieces: which allocation, tiles on from it, shape, size, offset.
struct Piece {
    int alloc, tileOffset;
    uint32_t shape, size;
    int dx, dy;
};
// The first two pieces share allocation 0: each is 32 by 16 pixels, or 8 tiles, so the second
// starts 8 tiles on.
constexpr Piece kPieces[7] = {{0, 0, parts::kWide, 2, 53, 0},   {0, 8, parts::kWide, 2, 85, 0},
                              {1, 0, parts::kTall, 3, 32, 16},  {2, 0, parts::kSquare, 3, 64, 16},
                              {3, 0, parts::kTall, 3, 32, 80},  {4, 0, parts::kSquare, 3, 64, 80},
                              {5, 0, parts::kSquare, 1, 16, 112}};
constexpr int kPieceWidth[7] = {32, 32, 32, 64, 32, 64, 16};
constexpr int kPieceHeight[7] = {16, 16, 64, 64, 64, 64, 16};

// The result indexes tables, so a language out of range becomes 0.
uint8_t language() {
    const uint8_t l = getLanguage();
    return l < langs::kLanguageCount ? l : 0;
}

void setDisplay(uint16_t bits, bool on) {
    drune::scenes::display = static_cast<uint16_t>(on ? drune::scenes::display | bits : drune::scenes::display & ~bits);
}

const HelpData& record() {
    const int64_t id = state.helpMessageId;
    return helpData[id >= 0 && id < kRecordCount ? id : kRecordCount - 1];
}

uint16_t* screenMap() { return korriGetSeMem() + oc::getOverlaySbb().first * 0x400; }

// Sprite bank n is bit 16 + n, so bank 3 gives bit 19. The mask is worked out from the banks held
// now, so it must be taken before release forgets them.
uint64_t fadeBits() {
    uint64_t bits = uint64_t{1} << 13;
    if (state.helper.bank >= 0) bits |= uint64_t{1} << (16 + state.helper.bank);
    if (state.holdBank >= 0) bits |= uint64_t{1} << (16 + state.holdBank);
    return bits;
}

// Reached both at the end of the slide down and from close. The excluded flag keeps the second run
// from clearing fade bits that this popup no longer owns.
void cleanup() {
    if (state.excluded) fader::fadeExclusions &= ~fadeBits();
    state.excluded = false;
    setDisplay(kShowBg0 | kShowWin1, false);
    oc::hideButton();
}

void loadPanel(uint16_t id) {
    const auto& bg = bgs::staticBgData[id];
    // Tiles are 32 bytes each, while tileLength counts 4-byte words and the map holds 2-byte
    // entries, hence the different factors in the copies.
    uint8_t* tileMem = oc::textTileBase() + bg.firstTile * kTileBytes;
    if (bg.tileCompression)
        drune::lib::rluncompvram::rlUncompVram(korriBgImgData[id], tileMem);
    else
        std::memcpy(tileMem, korriBgImgData[id], 4u * bg.tileLength);
    if (bg.mapCompression)
        drune::lib::rluncompvram::rlUncompVram(reinterpret_cast<const uint32_t*>(korriBgMapData[id]), screenMap());
    else
        std::memcpy(screenMap(), korriBgMapData[id], 2u * bg.width * bg.height);
    // At most 16 colours are copied, so a longer palette can't spill into the next bank.
    std::memcpy(pal::colorBuf + 16 * bg.paletteBank, korriBgPalData[id], 2u * std::min<int>(bg.paletteLength, 16));
}

// The small font on the main layer of a region, its lines a row apart (a
// letter's foot would touch the top of one under it).
TTC* regionLayer(uint16_t panel, int region) {
    oc::initMainText(panel, region, 0, screenMap());
    tte_set_font(&SmallFont);
    tte_set_line_spacing(1);
    return tte_get_context();
}

// Fills three regions in turn: title, name with description, and the button's label. Right-to-left
// text starts at the right margin, which is moved inwards before the position is taken from it;
// other text starts at the left margin.
void writeTexts() {
    const HelpData& r = record();
    const bool arabic = langs::isRightToLeft(language());
    const char* title = drune::translations::getText(state.helpMessageId == 5 ? txtClippyNoUpgrade : txtClippyUpgrade,
                                                     language());
    TTC* tc = regionLayer(r.panel, 0);
    if (arabic) {
        tc->marginRight = static_cast<int16_t>(tc->marginRight - (state.helpMessageId == 3 ? 72 : 12));
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(title);
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop);
        tte_write(title);
    }

    tc = regionLayer(r.panel, 1);
    const char* name = drune::translations::getText(r.name, language());
    const char* description = drune::translations::getText(r.description, language());
    if (arabic) {
        tc->marginRight = static_cast<int16_t>(tc->marginRight - 4);
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(name);
        tte_write_rtl("\n");
        tte_write_rtl(description);
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop);
        tte_write(name);
        tte_write("\n");
        tte_write(description);
    }

    tc = regionLayer(r.panel, 2);
    const char* ok = drune::translations::getText(txtClippyOkay, language());
    if (arabic) {
        tc->marginRight = static_cast<int16_t>(tc->marginRight - 4);
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(ok);
    } else {
        const int width = tte_get_text_size(ok).x;
        // Centres the label, 2 pixels right of the middle: margins 20 and 120 with a width of 30
        // give 20 + 50 + 2 - 15 = 57.
        tte_set_pos(tc->marginLeft + (tc->marginRight - tc->marginLeft) / 2 + 2 - width / 2, tc->marginTop);
        tte_write(ok);
    }
}

void build() {
    state.popupY = kHiddenY;
    // The layer is switched off while its tiles and map are being replaced.
    setDisplay(kShowBg0, false);
    std::memset(oc::textTileBase() + kClearTile * kTileBytes, 0, kTileBytes);
    const oc::OverlaySbb sbb = oc::getOverlaySbb();
    uint16_t* map = korriGetSeMem() + sbb.first * 0x400;
    // Every map entry points at the blank tile first, so cells the panel's own map doesn't cover
    // show nothing.
    std::fill(map, map + sbb.count * 0x400, static_cast<uint16_t>(kClearTile));
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(2u << 14 | static_cast<unsigned>(sbb.first) << 8 | 2u << 2);
    setDisplay(kShowBg0 | kShowWin1, true);
    // Inside window 1 every layer may show; outside it everything but background 0 may. The masks
    // keep the settings of window 0 and of the object window, which share these registers.
    mem->reg16(hw::reg::WININ) = static_cast<uint16_t>((mem->reg16(hw::reg::WININ) & 0x00FF) | 0x3F00);
    mem->reg16(hw::reg::WINOUT) = static_cast<uint16_t>((mem->reg16(hw::reg::WINOUT) & 0xFF00) | 0x003E);
    // The panel goes in before the text, since its tiles and map could overwrite text already
    // written.
    loadPanel(record().panel);
    writeTexts();
}

// Covers a quarter of the remaining distance per update: from 320 towards 192 pixels the first
// step is 32, to 288. The shift rounds down, so a move to the right can stop up to 3 units, a tiny
// part of a pixel, short of its target.
void moveHelper() {
    Helper& h = state.helper;
    h.x += (h.targetX - h.x) >> 2;
    h.y += (h.targetY - h.y) >> 2;
    ++h.counter;
}

// True only on the update where the key goes down, so a key already held when the panel arrives
// doesn't dismiss it.
bool newlyPressed(gameinput::GameKey key) {
    const gameinput::PlayerControls& c = gameinput::controls[state.helpPlayerId & 1];
    return ((c.keysNow & ~c.keysBefore) >> key) & 1;
}

// The pointer is cleared before the call, so the completion runs once even if it re-enters this
// module, and it may register a new one through show.
void finish() {
    if (Proc done = state.onComplete) {
        state.onComplete = nullptr;
        done();
    }
}

void drawHelper() {
    Helper& h = state.helper;
    if (h.tilesDirty) {
        for (int k = 0; k < 6; ++k) {
            const gfx::GfxData& g = gfx::staticGfxData[kHelperGraphics[k]];
            // The copy is capped at the tiles allocated for that graphic, so a larger image can't
            // run into its neighbour's.
            parts::copyImage(h.tiles[k], kHelperGraphics[k], 0,
                             std::min<uint32_t>(g.imageSize * 4u, static_cast<uint32_t>(kHelperTiles[k]) * kTileBytes));
        }
        h.tilesDirty = false;
    }
    // The helper needs seven objects; with objNum at 6 or less none is drawn, rather than a part
    // of the figure.
    if (drune::objs::objNum <= 6) return;
    const int x = h.x >> 8, y = (h.y >> 8) + wobble(h.counter);
    for (int i = 0; i < 7; ++i) {
        const Piece& p = kPieces[i];
        const int px = x + p.dx, py = y + p.dy;
        // Pieces wholly outside the 320 by 180 screen are skipped. With the helper at x 320 that
        // is all seven, which is how it starts and leaves out of sight.
        if (px + kPieceWidth[i] <= 0 || px >= 320 || py + kPieceHeight[i] <= 0 || py >= 180) continue;
        parts::put(parts::makeObj(p.shape, p.size, h.tiles[p.alloc] + p.tileOffset, h.bank, 0), px, py);
    }
}

// Does nothing unless open has taken the resources, so repeated calls can't free twice. The tile
// number is read from holdObj before that is cleared.
void release() {
    if (!state.held) return;
    tiles::freeObjTiles(parts::tileOf(state.holdObj));
    if (state.holdBank >= 0) pal::freeObjPal(state.holdBank);
    for (int32_t t : state.helper.tiles) tiles::freeObjTiles(t);
    parts::releasePal(gfx::gfxHelper);
    state.holdObj = {};
    state.holdBank = -1;
    state.helper = {};
    state.held = false;
}

}  // namespace

int wobble(uint64_t counter) {
    // The shift by 12 takes a sine of 4096 as one, so the offset stays between -3 and 3 pixels.
    // Negative values round down: a sine of -1 already gives -1.
    return (3 * korri::kit::lu_sin(static_cast<uint32_t>(counter * 600))) >> 12;
}

// A range test, so it relies on the states being numbered in the order they run.
bool isShowingHelpPopup() { return state.popupState >= psBuilding && state.popupState <= psSlidingDown; }

void open() {
    // Frees what an earlier open still holds, so opening twice doesn't leak tiles or banks.
    release();
    state.popupState = psIdle;
    const uint16_t holdId = systems::world::holdTextGraphics[language()];
    const gfx::GfxData& hold = gfx::staticGfxData[holdId];
    const int holdTile = tiles::allocObjTiles(8, 3);
    state.holdBank = pal::allocObjPal();
    std::memcpy(pal::colorBuf + pal::kObjPalBase + 16 * state.holdBank, gfx::paletteColours(hold),
                2u * std::min(gfx::colourCountOf(hold), 16));
    parts::copyFrame(holdTile, holdId, 0);
    // The size code packs the shape above two size bits: code 6 gives shape 0x4000 (wide) and size
    // 2, or 32 by 16 pixels, the 8 tiles allocated above.
    state.holdObj = parts::makeObj(hold.sizeCode >> 2 << 14, hold.sizeCode & 3, holdTile, state.holdBank, 0);
    Helper& h = state.helper;
    h = {};
    h.x = kHelperStartX;
    h.y = kHelperY;
    h.targetX = kHelperShownX;
    h.targetY = kHelperY;
    h.bank = parts::acquirePal(gfx::gfxHelper);
    for (int k = 0; k < 6; ++k) h.tiles[k] = tiles::allocObjTiles(kHelperTiles[k], kHelperAlign[k]);
    // The helper's images are copied at the next draw, not here.
    h.tilesDirty = true;
    state.held = true;
}

void show(Proc completion) {
    state.popupState = psBuilding;
    state.onComplete = completion;
}

void update() {
    switch (state.popupState) {
        case psBuilding:
            build();
            state.popupState = psShowing;
            break;
        case psShowing:
            setDisplay(kShowBg0, true);
            fader::fadeExclusions |= fadeBits();
            state.excluded = true;
            drune::audio::playSound(9, 1024, 256, 128);
            state.popupState = psSlidingUp;
            break;
        case psSlidingUp:
            // Tested before moving, so the panel spends one draw at offset 0 while still sliding.
            // That draw writes the final scroll and window registers, which the waiting state
            // leaves alone.
            if (state.popupY == 0) {
                oc::showButton(kButtonX, kButtonY, 0);
                state.popupState = psWaiting;
            } else {
                // Steps of 16 shrink to 8 for the last stretch: 40, 24, 8, 0. The clamp makes the
                // test for 0 certain to match.
                state.popupY = std::max<int64_t>(state.popupY - (state.popupY <= 16 ? 8 : 16), 0);
            }
            break;
        case psWaiting:
            if (newlyPressed(gameinput::gkConfirm) || newlyPressed(gameinput::gkCancel)) {
                oc::hideButton();
                state.popupState = psSlidingDown;
                // Adds 128 pixels to the target of 192, sending the helper back to 320, off the
                // right edge. The state changes in the same step, so this happens once.
                state.helper.targetX += 128 * kPx;
            }
            break;
        case psSlidingDown:
            state.popupY = std::min<int64_t>(state.popupY + 16, kHiddenY);
            if (state.popupY == kHiddenY) {
                cleanup();
                // The completion waits for the next update, when the layer is already off and the
                // button hidden.
                state.popupState = psDone;
            }
            break;
        case psDone:
            // Later updates in this state find no completion and do nothing.
            finish();
            break;
        default:
            break;
    }
    // Outside the switch, so the helper glides in from open onwards, even before show.
    if (state.held) moveHelper();
}

void draw() {
    hw::SharedHardwareBlock* mem = korriMem();
    const int y = static_cast<int>(state.popupY);
    if (state.popupState == psSlidingUp || state.popupState == psSlidingDown) {
        mem->reg16(hw::reg::BG0HOFS) = 0;
        mem->reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(-y);
        mem->reg16(hw::reg::WIN1L) = 0;
        mem->reg16(hw::reg::WIN1R) = 256;
        mem->reg16(hw::reg::WIN1T) = static_cast<uint16_t>(std::clamp(y, 0, 180));
        mem->reg16(hw::reg::WIN1B) = static_cast<uint16_t>(std::clamp(y + 180, 0, 180));
    }
    const int player = static_cast<int>(state.helpPlayerId & 1);
    if (state.popupState == psWaiting && (oc::buttonObj.attr0 & 0x300) != ATTR0_HIDE)
        systems::uibuttons::drawConfirmIcon(kButtonX, kButtonY, 0, player);
    if (!state.held) return;
    const HelpData& r = record();
    // Icons add the panel's offset to their own y, so they ride along with it.
    for (uint64_t i = 0; i < r.iconCount; ++i) {
        const HelpIcon& icon = r.icons[i];
        if (icon.kind != 0)
            parts::put(state.holdObj, icon.x, icon.y + y);
        else
            systems::uibuttons::drawGamekeyIcon(icon.key, icon.x, icon.y + y, systems::uibuttons::kIconWritten, player);
    }
    drawHelper();
}

// The order matters: cleanup needs the bank numbers that release resets, and the completion runs
// only once everything has been given back.
void close() {
    cleanup();
    release();
    finish();
    state.popupState = psIdle;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay_helppopup, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_helppopup, state)

}  // namespace systems::overlay::helppopup
