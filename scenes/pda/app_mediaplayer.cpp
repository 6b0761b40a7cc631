/*
 * Lists the game's songs in a scrolling window and plays, pauses or stops the selected one. The
 * scroll position, cursor row and play state live in state, outside the record that show makes and
 * close drops, so they outlast the window, and show checks whether the remembered song is still
 * the current one. update runs the window's phases and the keys; a scroll just raises listRedraw,
 * and the next draw past the opening phases rewrites the rows. The bar, cursor and markers are
 * sprites placed anew by draw, so moving within the visible rows needs no text work.
 */
#include "scenes/pda/app_mediaplayer.h"

#include <algorithm>

#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/input.h"
#include "korri/modules.h"
#include "korri/tte/writer.h"
#include "drune/tte_rtl.h"
#include "savedata.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/overlaycommon.h"

namespace scenes::pda::app_mediaplayer {

constinit State state;

namespace {
using namespace drune::audio;
}  // namespace

// A track's place in this table is also its bit number in the save's tracksUnlocked, so reordering
// or inserting rows changes what existing saves have unlocked. The last field is the pickup that
// unlocks the track, and several tracks may share one: pickup 89 brings all four LunarPen and
// LunarMines entries.
constexpr TrackDetails trackDetails[kTrackCount] = {
    {txtTrkTitle, bgmTitle, 0},
    {txtTrkOutpostObservatory, bgmOutpostObservatory, 81},
    {txtTrkTentacoreFight, bgmCouncilFight, 69},
    {txtTrkZandunia, bgmZanduniaFull, 82},
    {txtTrkMamacudaIntro, bgmMamacudaIntro, 77},
    {txtTrkMamacudaFight, bgmMamacudaFight, 77},
    {txtTrkRumblyJungle, bgmRumblyFull, 84},
    {txtTrkBearsFight, bgmBearsFight, 75},
    {txtTrkFishing, bgmFishingFull, 95},
    {txtTrkCroxco, bgmCroxcoFull, 83},
    {txtTrkCroxcoCave, bgmCroxcoCave, 83},
    {txtTrkDrillFight, bgmDrillFight, 76},
    {txtTrkWytchberg, bgmWytchbergFull, 88},
    {txtTrkWitchHut, bgmWitchHut, 88},
    {txtTrkDavoInside, bgmDavoInside, 70},
    {txtTrkDavoEnsisChase, bgmDavoEnsisChase, 70},
    {txtTrkBollyZone, bgmBollyZone, 96},
    {txtTrkTotummy, bgmTotummyFull, 85},
    {txtTrkTotummyPuzzles, bgmTotummyPuzzles, 85},
    {txtTrkTotummyGiftShop, bgmTotummyGiftShop, 85},
    {txtTrkLunarPenMain, bgmLunarPenMain, 89},
    {txtTrkLunarMines, bgmLunarMines, 89},
    {txtTrkLunarPenEscape, bgmLunarPenEscape, 89},
    {txtTrkLunarPenEnding, bgmLunarPenEnding, 89},
    {txtTrkResonarion, bgmResonarionFull, 86},
    {txtTrkWooferFullLooped, bgmWooferFullLooped, 68},
    {txtTrkTweeterFullLooped, bgmTweeterFullLooped, 68},
    {txtTrkZootel, bgmZootel, 87},
    {txtTrkEchelonTrainstation, bgmEchelonTrainstationFull, 90},
    {txtTrkEchelonResidential, bgmEchelonResidentialFull, 91},
    {txtTrkEchelonResidentialMall, bgmEchelonResidentialMall, 79},
    {txtTrkEchelonResidentialMallRemix, bgmEchelonResidentialMallRemix, 80},
    {txtTrkBurgerdog, bgmBurgerdog, 74},
    {txtTrkArcade, bgmEchelonResidentialArcade, 72},
    {txtTrkDozidOzivo, bgmDozidOzivo, 72},
    {txtTrkEchelonIndustrial, bgmEchelonIndustrialFull, 92},
    {txtTrkHuntdown, bgmHuntdown, 71},
    {txtTrkXenolith, bgmXenolith, 94},
    {txtTrkXenolithChase, bgmXenolithChase, 94},
    {txtTrkCouncilRoom, bgmCouncilRoom, 93},
    {txtTrkBiggieStart, bgmBiggieStart, 78},
    {txtTrkLumseyDaytrip, bgmLumseyDaytripLooped, 98},
    {txtTrkLumseyPrototype, bgmLumseyPrototype, 98},
    {txtTrkOrangeIsland, bgmOrangeIsland, 97},
    {txtTrkAllPlanetCarnival, bgmAllPlanetCarnival, 73},
    {txtTrkRushHour, bgmRushHour, 122},
};

namespace {

namespace gfx = korri::graphics;
namespace langs = shared::langs;
using korri::backgrounds::bgPdaMediaPlayer;

constexpr int32_t kWindowX = 40, kWindowY = 10;
constexpr int kWidth = 256, kHeight = 120;
// The window's text regions: the rows' list, the heading. A track's name
// lies in its plate's twelve rows of fill: 4 rows into the list for the
// first, 16 apart. The selection bar frames the plate (its top edge on the
// screen at the window's y + 36).
constexpr int kListRegion = 0, kTitleRegion = 1;
constexpr int kNameDown = 4, kRowPitch = 16, kBarTop = 36;
// The cursor points at the selected row's end, right of the longest name.
constexpr int kCursorX = 183;
constexpr int32_t kRefusedSound = 73;

MediaPlayerVars& v() { return *state.vars; }

// Index into trackDetails: scrolled by 5 with the cursor on row 2, it is track 7.
int64_t selectedTrack() { return state.scrollOffset + state.cursorIndex; }

// Loads the window again before writing, so that the new rows start from a fresh background and
// not on top of the old names.
void writeRows() {
    aw::loadWindow(bgPdaMediaPlayer);
    aw::writeTitle(bgPdaMediaPlayer, kTitleRegion, txtMediaPlayerTitle, {.mainFontInChinese = false, .chineseDrop = 3});
    for (int k = 0; k < kRows; ++k) {
        const int track = static_cast<int>(state.scrollOffset) + k;
        if (track >= kTrackCount) break;
        // Tracks not yet found keep their row but show a placeholder in other colours, so the
        // list's layout does not depend on progress.
        const bool found = isFound(track);
        oc::initMainText(bgPdaMediaPlayer, kListRegion, 0, aw::screenMap());
        TTC* tc = tte_get_context();
        tte_set_ink(found ? 5 : 8);
        tte_set_shadow(found ? 15 : 9);
        const char* name = aw::text(found ? trackDetails[track].title : uint16_t{txtMediaPlayerNotFound});
        const int y = tc->marginTop + kNameDown + kRowPitch * k;
        if (aw::rightToLeft()) {
            tte_set_pos(tc->marginRight - 1, y);
            tte_write_rtl(name);
        } else {
            tte_set_pos(tc->marginLeft, y);
            tte_write(name);
        }
    }
}

// Does not check the track, which indexes the table directly; both callers make sure it is in
// range first.
void play(int64_t track) {
    state.currentlyPlaying = track;
    state.musicPlayingState = mpsPlaying;
    playSong(trackDetails[track].song, 16, 256);
}

void interact() {
    switch (aw::stepList({.offset = state.scrollOffset, .lastOffset = kLastScroll, .cursor = &state.cursorIndex,
                          .rows = kRows})) {
        // The names are text in the background, so a scroll needs them rewritten. A key that does
        // not scroll needs nothing more, as the bar and cursor follow cursorIndex by themselves.
        // In both cases confirm and cancel are not looked at in this call.
        case aw::lsScrolled: v().listRedraw = 1; return;
        case aw::lsKey: return;
        case aw::lsNoKey: break;
    }
    const gameinput::PlayerControls& c = gameinput::controls[0];
    // Keeps the keys that are down now and were not before, so holding confirm does not switch
    // between pause and resume over and over.
    const uint32_t hit = c.keysNow & ~c.keysBefore;
    if ((hit >> gameinput::gkConfirm) & 1) {
        const int64_t t = selectedTrack();
        if (!isFound(static_cast<int>(t))) {
            playSound(kRefusedSound);
        } else if (t != state.currentlyPlaying) {
            // A different track starts from its beginning. Confirm on the current one falls
            // through to the branches below, which resume it if paused and pause it otherwise.
            play(t);
        } else if (state.musicPlayingState == mpsPaused) {
            state.musicPlayingState = mpsPlaying;
            resumeSong(5);
        } else {
            state.musicPlayingState = mpsPaused;
            pauseSong(16);
        }
        return;
    }
    if (((hit >> gameinput::gkCancel) & 1) && state.musicPlayingState != mpsStopped) {
        state.musicPlayingState = mpsStopped;
        // With -1 no track counts as current, so confirm on the same row starts it again instead
        // of toggling pause.
        state.currentlyPlaying = -1;
        chooseSong();
        setMusicFade(16, 153);
    }
}

}  // namespace

// Either the track's own bit or owning its pickup is enough. The range test comes first because
// both the shift and the table lookup need a valid index.
bool isFound(int track) {
    if (track < 0 || track >= kTrackCount) return false;
    return ((savedata::sav.tracksUnlocked >> track) & 1) ||
           savedata::testBit(savedata::sav.pickupHave, trackDetails[track].pickup);
}

int foundCount() {
    int n = 0;
    for (int t = 0; t < kTrackCount; ++t) n += isFound(t);
    return n;
}

// A track out of range is ignored, but isFound is not asked, so this can also play a track the
// player has not unlocked.
void playMediaPlayerTrack(uint8_t track) {
    if (track < kTrackCount) play(track);
}

// Compares with the song really running, so it turns false once other code has changed the music.
// A paused track counts as not playing.
bool mediaPlayerIsPlaying() {
    return state.musicPlayingState == mpsPlaying && state.currentlyPlaying >= 0 &&
           state.currentlyPlaying < kTrackCount && getCurrentMusic() == trackDetails[state.currentlyPlaying].song;
}

void show(uint8_t style) {
    if (state.vars) close();
    common::appIsBusy = true;
    state.vars = std::make_unique<MediaPlayerVars>();
    MediaPlayerVars& a = v();
    common::init(&a.slide, style, kWindowX * 256, kWindowY * 256);
    common::hideDaviVULogo();  // the window reaches into its corner
    // Drops a remembered track that was paused or replaced while the window was closed, so that no
    // row is marked for it.
    if (!mediaPlayerIsPlaying()) {
        state.musicPlayingState = mpsStopped;
        state.currentlyPlaying = -1;
    }
    a.phase = 1;
    a.knob = aw::takeSprite(gfx::gfxPdaKnob, 1);
    a.cursor = aw::takeSprite(gfx::gfxPdaCursor, 1);
    a.playState = aw::takeSprite(gfx::gfxPdaPlayState, 2);
    a.marker = aw::takeSprite(gfx::gfxPdaPlaying, 1);
    a.barMiddle = aw::takeSprite(gfx::gfxPdaBarMiddle, 1);
    a.barCap = aw::takeSprite(gfx::gfxPdaBarCap, 1);
    a.rowIcons = aw::takeSprite(gfx::gfxPdaTrackIcons, 10);
    aw::setStatboxFraction(txtAppMediaPlayerStat, foundCount(), kTrackCount);
    if (state.mediaPlayer_newPickupFound) {
        for (int t = 0; t < kTrackCount; ++t) {
            if (trackDetails[t].pickup != state.mediaPlayer_pickup) continue;
            // Scrolls the track to the top row where possible. Near the end of the list the offset
            // stops at kLastScroll and the remainder becomes the cursor's row, so offset plus
            // cursor is still t.
            state.scrollOffset = std::min<int64_t>(t, kLastScroll);
            state.cursorIndex = t - state.scrollOffset;
            break;
        }
        // Cleared even if no track has that pickup, so the jump is tried once and later openings
        // keep the player's place.
        state.mediaPlayer_newPickupFound = false;
    }
    state.scrollOffset = std::clamp<int64_t>(state.scrollOffset, 0, kLastScroll);
    state.cursorIndex = std::clamp<int64_t>(state.cursorIndex, 0, kRows - 1);
    a.cursorX = (kWindowX + kCursorX) * 256;
    a.cursorY = (kWindowY + 49) * 256;
}

void hide(uint8_t style) {
    aw::hideWindow(state.vars.get(), style);
    common::showDaviVULogo();
}

void update() {
    if (!state.vars) return;
    MediaPlayerVars& a = v();
    aw::stepListWindow(a, a.listRedraw, writeRows, interact);
    // The step above may leave no record, and a must not be touched then.
    if (!state.vars) return;
    const int32_t x = a.slide.x >> 8, y = a.slide.y >> 8;
    a.cursorX = (x + kCursorX) * 256;
    // Follows the window and the selected row directly, without a glide: row 2 puts it 49 + 32 =
    // 81 pixels below the window's top.
    a.cursorY = (y + 49 + 16 * static_cast<int32_t>(state.cursorIndex)) * 256;
}

void draw() {
    if (!state.vars) return;
    MediaPlayerVars& a = v();
    if (a.phase < 3) return;
    const int32_t x = a.slide.x >> 8, y = a.slide.y >> 8;
    aw::placeWindow(x, y, kWidth, kHeight, 1);
    // Later entries lie above earlier ones: the row icons, the playing
    // marker, the selection bar, the play state, the knob and the cursor.
    for (int k = 0; k < kRows; ++k) {
        const int track = static_cast<int>(state.scrollOffset) + k;
        aw::put(aw::objOf(a.rowIcons, parts::kSquare, 1, isFound(track) ? 1 : 9), x + 39, y + 36 + 16 * k, 16, 16);
    }
    // The playing track's row on screen, which is negative or too large once it has been scrolled
    // out of view. Track 12 with an offset of 10 is row 2, so its marker lies at y + 70.
    const int64_t row = state.currentlyPlaying - state.scrollOffset;
    const bool markerShown = state.musicPlayingState != mpsStopped && state.currentlyPlaying >= 0 && row >= 0 &&
                             row < kRows;
    if (markerShown) aw::put(aw::objOf(a.marker, parts::kSquare, 1, 0), x + 40, y + 38 + 16 * static_cast<int>(row), 16, 16);
    // The bar takes ten sprites, two caps and eight middle pieces, and is left out entirely when
    // there is no room for all of them.
    if (drune::objs::objNum > 9) {
        const int barX = x + 55, barY = y + kBarTop + kRowPitch * static_cast<int>(state.cursorIndex);
        OBJ_ATTR cap = aw::objOf(a.barCap, parts::kTall, 0, 0);
        aw::put(cap, barX, barY, 8, 16);
        for (int i = 0; i < 8; ++i) aw::put(aw::objOf(a.barMiddle, parts::kSquare, 1, 0), barX + 7 + 16 * i, barY, 16, 16);
        // Sets the horizontal flip bit, so the same cap image closes the right end. It overlaps
        // the last middle piece, which reaches to barX + 135.
        cap.attr1 |= 0x1000;
        aw::put(cap, barX + 130, barY, 8, 16);
    }
    if (markerShown) {
        // Right-to-left names are aligned to the right, so the play state moves to the row's other
        // end.
        const int px = aw::rightToLeft() ? 58 : 183;
        aw::put(aw::objOf(a.playState, parts::kSquare, 0, state.musicPlayingState == mpsPlaying ? 0 : 1), x + px,
                y + 40 + 16 * static_cast<int>(row), 8, 8);
    }
    // Maps the offset to 0..256 and then to 51 pixels of travel: 43 at the top, 43 + 25 = 68
    // halfway and 94 at kLastScroll.
    const int knobY = 43 + static_cast<int>(((256 * state.scrollOffset / kLastScroll) * 51) / 256);
    aw::put(aw::objOf(a.knob, parts::kSquare, 1, 0), x + 25, y + knobY, 16, 16);
    aw::put(aw::objOf(a.cursor, parts::kSquare, 1, 0), a.cursorX >> 8, a.cursorY >> 8, 16, 16);
    // The rows are written before windowOn below, so a window that is just being turned on already
    // has its text.
    if (a.listRedraw) {
        a.listRedraw = 0;
        writeRows();
    }
    if (a.phase != 6) aw::windowOn();
}

void close() {
    if (!state.vars) return;
    // show hid the logo, and a close without a hide before it must bring it back as well.
    common::showDaviVULogo();
    MediaPlayerVars& a = v();
    // The list names the seven sprites taken in show; one added there has to be added here too.
    aw::endWindow(state.vars, {&a.knob, &a.cursor, &a.playState, &a.marker, &a.barMiddle, &a.barCap, &a.rowIcons});
}

void moduleInit() {
    state = {};
}
WENDLE_MODULE(600, scenes_pda_app_mediaplayer, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_app_mediaplayer, state)

}  // namespace scenes::pda::app_mediaplayer
