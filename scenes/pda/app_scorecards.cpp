/*
 * Shows one card at a time for the minigame kinds that have been played, with a tab and arrow at
 * each screen edge. show builds the list and opens the card; update reads the keys, and a move to
 * another card hides the present one and leaves a callback that shows the next when it has gone.
 * hide sends off card and tabs together, and the app counts as busy until both are away. The card
 * last moved to is kept in state outside the record, so it is found again at the next opening.
 */
#include "scenes/pda/app_scorecards.h"

#include "drune/audio/sounds.h"
#include "drune/labels.h"
#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/posprintf.h"
#include "savedata.h"
#include "scenes/pda/appwindow.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/sprite_parts.h"
#include "scenes/pda/widget_statbox.h"
#include "systems/overlay/scorecard.h"

namespace scenes::pda::app_scorecards {

constinit State state;

namespace {

namespace card = systems::overlay::scorecard;
namespace parts = scenes::pda::parts;
namespace tiles = korri::kit::obj_tile_manager;
namespace gfx = korri::graphics;

// The panel offset runs from -16, fully off screen, to 0, fully in, in steps of 2.
constexpr int64_t kHidden = -16;
// Each tab is stacked without gaps: an 8 pixel top at 51, 16 pixel middles at 59 and 75, and the
// bottom at 91.
constexpr int kTabTop = 51, kMiddleY = 59, kMiddleY2 = 75, kArrowY = 65, kBottomY = 91;
constexpr int kRightX = 304, kRightArrowX = 308, kArrowInset = 4;
constexpr uint32_t kFlipH = 1u << 12;
constexpr int32_t kCardSound = 65, kShowSound = 169, kHideSound = 167;

void sound(int32_t id) { drune::audio::playSound(id, 1024, 256, 128); }

ScorecardAppVars& v() { return *state.scorecardAppVars; }

// The x of an entry for the panel offset.
int xOf(int entry, int64_t o) {
    // The right side mirrors the left by subtracting the offset: at -16 the left tab sits at x -16
    // and the right one at 320, both just outside the screen.
    const int off = static_cast<int>(o);
    switch (entry) {
        case teLeftArrow: return off + kArrowInset;
        case teRightArrow: return kRightArrowX - off;
        case teRightTop: case teRightMiddle: case teRightBottom: return kRightX - off;
        default: return off;
    }
}

void setX(OBJ_ATTR& o, int x) { o.attr1 = parts::withHigh(o.attr1, x); }
// Read as a signed 16-bit number, so that the off-screen positions compare equal to a negative
// offset.
int storedX(const OBJ_ATTR& o) { return static_cast<int16_t>(o.attr1 >> 16); }

void showCard(uint8_t direction) {
    ScorecardAppVars& a = v();
    // With nothing played there is no list entry to read, and kind 0 is passed instead.
    card::show(a.count > 0 ? a.played[a.index] : 0, direction, nullptr, false, 0, false);
}

}  // namespace

int64_t minigameTotal() {
    // Kinds 4, 5 and 7 raise the total only once they have been played; until then the fraction in
    // the status box doesn't give away that they exist.
    return 6 + savedata::minigameHasBeenPlayed(4) + savedata::minigameHasBeenPlayed(5) +
           savedata::minigameHasBeenPlayed(7);
}

void populateMinigameList() {
    ScorecardAppVars& a = v();
    a.count = 0;
    // Packs the played kinds to the front in rising order, so index steps over unplayed ones
    // without further tests.
    for (int kind = 0; kind < kMaxCards; ++kind)
        if (savedata::minigameHasBeenPlayed(kind)) a.played[a.count++] = static_cast<uint8_t>(kind);
}

void nextCard() {
    // Runs as the card's callback, some time after the key press, so the record may already be
    // gone. By then index is the new card, and the direction was stored in state by update.
    if (!state.scorecardAppVars) return;
    showCard(state.currentTransitionDirection);
    const ScorecardAppVars& a = v();
    if (a.count > 0) state.currentCardMinigame = a.played[a.index];
}

void onClosed() {
    if (state.scorecardAppVars) v().closed = true;
}

void allocPanelSprites() {
    ScorecardAppVars& a = v();
    // The flag makes this and freePanelSprites a pair that can be called again without taking or
    // freeing twice.
    if (a.panelSpritesAllocated) return;
    a.panelSpritesAllocated = true;
    a.paletteBank = parts::acquirePal(gfx::gfxScorecardTabArrow);
    a.arrowTiles = tiles::allocObjTiles(4, 0);
    a.tabEndTiles = tiles::allocObjTiles(4, 2);
    a.tabMiddleTiles = tiles::allocObjTiles(4, 2);
    const int bank = a.paletteBank;
    // Wide 16 x 8 ends, square 16 x 16 middles, tall 8 x 16 arrows.
    const OBJ_ATTR top = parts::makeObj(parts::kWide, 0, a.tabEndTiles, bank, 0);
    const OBJ_ATTR bottom = parts::makeObj(parts::kWide, 0, a.tabEndTiles + 2, bank, 0);
    const OBJ_ATTR middle = parts::makeObj(parts::kSquare, 1, a.tabMiddleTiles, bank, 0);
    const OBJ_ATTR arrow = parts::makeObj(parts::kTall, 0, a.arrowTiles, bank, 0);
    // The order here and in ys must match the te entry numbers: the left four, then the right
    // four, which reuse the same tiles flipped.
    const OBJ_ATTR pieces[8] = {top, middle, arrow, bottom, top, middle, arrow, bottom};
    const int ys[8] = {kTabTop, kMiddleY, kArrowY, kBottomY, kTabTop, kMiddleY, kArrowY, kBottomY};
    for (int e = 0; e < 8; ++e) {
        OBJ_ATTR o = pieces[e];
        o.attr0 = parts::withHigh(o.attr0, ys[e]);
        if (e >= teRightTop) o.attr1 |= kFlipH;
        // Placed for offset 0 while the offset itself is set to hidden below; the mismatch makes
        // the next position update move all of them.
        setX(o, xOf(e, 0));
        a.entries[e] = o;
    }
    a.panelOffset = kHidden;
}

void freePanelSprites() {
    ScorecardAppVars& a = v();
    if (!a.panelSpritesAllocated) return;
    a.panelSpritesAllocated = false;
    parts::releasePal(gfx::gfxScorecardTabArrow);
    tiles::freeObjTiles(a.arrowTiles);
    tiles::freeObjTiles(a.tabEndTiles);
    tiles::freeObjTiles(a.tabMiddleTiles);
}

void loadPanelSpriteTiles() {
    const ScorecardAppVars& a = v();
    parts::copyImage(a.arrowTiles, gfx::gfxScorecardTabArrow, 0, 128);
    parts::copyImage(a.tabEndTiles, gfx::gfxScorecardTabEnd, 0, 128);
    parts::copyImage(a.tabMiddleTiles, gfx::gfxScorecardTabMiddle, 0, 128);
}

void redrawPanelSpriteTiles() {
    ScorecardAppVars& a = v();
    // The arrow image holds two frames of two tiles, and the second is for a side with no more
    // cards. With three cards, index 0 has the left arrow spent, index 2 the right one, and index
    // 1 neither.
    const auto frameTile = [&a](bool spent) { return a.arrowTiles + (spent ? 2 : 0); };
    const auto setTile = [](OBJ_ATTR& o, int tile) { o.attr2 = (o.attr2 & ~0x7FFu) | static_cast<uint32_t>(tile & 0x7FF); };
    setTile(a.entries[teLeftArrow], frameTile(a.index < 1));
    setTile(a.entries[teRightArrow], frameTile(a.index >= a.count - 1));
}

void updatePanelSpritePositions() {
    ScorecardAppVars& a = v();
    if (a.state == asClosing) {
        // Even steps from 0 land exactly on -16, which the closing test in update compares for.
        if (a.panelOffset >= kHidden + 1) a.panelOffset -= 2;
    } else if (a.panelOffset < 0) {
        a.panelOffset += 2;
    }
    // The left top piece lies at the offset itself, so its stored x tells which offset the entries
    // were last placed for.
    if (a.panelOffset == storedX(a.entries[teLeftTop])) return;
    for (int e = 0; e < 8; ++e) setX(a.entries[e], xOf(e, a.panelOffset));
}

void show(uint8_t) {
    state.scorecardAppVars = std::make_unique<ScorecardAppVars>();
    ScorecardAppVars& a = v();
    a.closed = false;
    populateMinigameList();
    // Falls back to the first card if the remembered kind is not in the list.
    a.index = 0;
    for (int64_t i = 0; i < a.count; ++i)
        if (a.played[i] == state.currentCardMinigame) a.index = i;
    card::open(true);
    showCard(card::dirDownwards);
    pdacommon::appIsBusy = true;
    sound(kShowSound);

    appwindow::setStatboxFraction(txtAppScorecardsStat, static_cast<int>(a.count), static_cast<int>(minigameTotal()));
}

void hide(uint8_t) {
    if (!state.scorecardAppVars) return;
    v().state = asClosing;
    card::hide(card::dirUpwards);
    // Takes the place of the callback that would show another card, so the hidden card reports
    // back as closed.
    card::setCallback(onClosed);
    sound(kHideSound);
}

void close() {
    // The card is closed even when there is no record; the panel sprites need the record and are
    // freed before it goes.
    card::close();
    if (!state.scorecardAppVars) return;
    freePanelSprites();
    state.scorecardAppVars.reset();
}

void update() {
    if (!state.scorecardAppVars) return;
    ScorecardAppVars& a = v();
    switch (a.state) {
        case asStart:
            allocPanelSprites();
            loadPanelSpriteTiles();
            redrawPanelSpriteTiles();
            a.state = asBrowsing;
            break;
        case asBrowsing:
            // Keys are ignored while a card is moving in or out, so a held key goes on one card
            // per transition.
            if (!card::isShowing()) break;
            if (gameinput::menukeyIsDown(korri::input::kiLeft, 0) && a.index > 0) {
                // The direction must be stored for nextCard, which brings in the new card with it.
                // The index changes at once, so the arrows are redrawn before the new card is
                // there.
                state.currentTransitionDirection = card::dirRightwards;
                card::hide(card::dirRightwards);
                --a.index;
                card::setCallback(nextCard);
                sound(kCardSound);
                redrawPanelSpriteTiles();
            }
            if (gameinput::menukeyIsDown(korri::input::kiRight, 0) && a.index < a.count - 1) {
                state.currentTransitionDirection = card::dirLeftwards;
                card::hide(card::dirLeftwards);
                ++a.index;
                card::setCallback(nextCard);
                sound(kCardSound);
                redrawPanelSpriteTiles();
            }
            break;
        case asClosing:
            // Card and tabs finish on their own time; both must be away. The offset is tested
            // before this call moves it, so the last step is seen on the next update.
            if (a.closed && a.panelOffset == kHidden) pdacommon::appIsBusy = false;
            break;
        default:
            break;
    }
    updatePanelSpritePositions();
    card::update();
}

void draw() {
    card::draw();
    if (!state.scorecardAppVars) return;
    const ScorecardAppVars& a = v();
    // Ten entries are needed at once: eight are stored, and each middle is drawn a second time
    // lower down. With fewer left, the tabs are skipped for this frame.
    if (!a.panelSpritesAllocated || a.panelOffset < kHidden + 1 || drune::objs::objNum <= 9) return;
    OBJ_ATTR* oam = korri::kit::oamMem() + drune::objs::objAlloc(10);
    // Front to back, so each arrow lies in front of its tab.
    const auto middleLow = [](OBJ_ATTR o) {
        o.attr0 = parts::withHigh(o.attr0, kMiddleY2);
        return o;
    };
    const OBJ_ATTR order[10] = {a.entries[teLeftArrow],  a.entries[teLeftBottom],  middleLow(a.entries[teLeftMiddle]),
                                a.entries[teLeftMiddle], a.entries[teLeftTop],     a.entries[teRightArrow],
                                a.entries[teRightBottom], middleLow(a.entries[teRightMiddle]),
                                a.entries[teRightMiddle], a.entries[teRightTop]};
    for (int i = 0; i < 10; ++i) oam[i] = order[i];
}

void moduleInit() {
    state = {};
}
WENDLE_MODULE(600, scenes_pda_app_scorecards, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_app_scorecards, state)

}  // namespace scenes::pda::app_scorecards
