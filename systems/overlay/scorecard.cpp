/*
 * Slides a minigame's score card over the screen, with its rank, sticker and judgement. open
 * claims the sprite tiles and palette banks, show picks the minigame and the side to enter from,
 * and update then walks popupState from building through moving in, shown and moving out to gone,
 * where the completion runs. The card itself is background layer 0, clipped by window 1, while
 * icon, sticker and judgement are sprites that draw places from the same position. Positions are
 * in 256ths of a pixel, and close may cut the walk short at any state.
 */
#include "systems/overlay/scorecard.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "drune/audio/songs.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "minigames/general/minigame_rank_tools.h"
#include "savedata.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/bgpicture.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/playerpalettes.h"

namespace systems::overlay::scorecard {

constinit State state;

namespace {

namespace oc = overlaycommon;
namespace parts = scenes::pda::parts;
namespace tiles = korri::kit::obj_tile_manager;
namespace pal = korri::kit::pal_manager;
namespace fader = drune::systems::fader;
namespace ranks = minigames::general::minigame_rank_tools;
namespace langs = shared::langs;
namespace bgs = korri::backgrounds;
using drune::types::Vec2i;

// The blank tile that build zeroes and then puts in every entry of the map, so that the area round
// the card stays clear.
constexpr int kClearTile = 304;
constexpr int kTileBytes = 32;
constexpr int kScreenBlock = 4;
constexpr int kCardRow = 4;  // the card's first row of the map
constexpr int kMapWidth = 32;
constexpr int kCardBank = 13;
constexpr int kRainbowBank = 14;

constexpr uint16_t kLayerControl = 4u << 8 | 2u << 2;  // 256 x 256, screen block 4, char block 2, priority 0
constexpr uint16_t kShowBg0 = 0x0100;
constexpr uint16_t kShowWin1 = 0x4000;
// Five pixels a step, in 256ths; without this floor the approach to the centre would get ever
// slower.
constexpr int32_t kMinSpeed = 5 * 256;
constexpr int kCycleFrames = 8;
constexpr int kFishKinds = 12;
// On the card (kCardLeft to kCardRight - 1): its minigame's icon at column
// 18, the sticker at 174 on its plate and the judgement centred over it at
// 200 (in the picture's columns).
constexpr int kIconX = 18, kStickerX = 174, kJudgementX = 200;
// In the title region, under the heading (4 down): the title alone 15
// down, or 12 with its subtitle (the small font) 25 down under it, a row
// clear of each other, both from the title's x, clear of the icon's badge.
constexpr int kTitleX = 28, kTitleY = 15, kTitleOverSubtitleY = 12, kSubtitleY = 25;
// Right to left the heading keeps clear of the title's line end.
constexpr int kRtlHeadingInset = 18;
// The score's well: its text 14 down in the dialogue font (its whole cell),
// 17 in the small one; the caption and rank centred on their tab and well.
constexpr int kScoreY = 14, kSmallScoreY = 17, kScoreCentre = 53, kRankCaptionCentre = 31, kRankCentre = 20;
constexpr int kScoreRoom = 100;  // pixels of the score's well

// Text regions of the card picture.
constexpr int kRegionTitle = 0, kRegionRankCaption = 1, kRegionRank = 2, kRegionScore = 3;

constexpr uint16_t kTitles[kMinigameKindCount] = {
    txtSccMgTitlePoopsweeper, txtSccMgTitleFishing, txtSccMgTitleRhythm,    txtSccMgTitleRhythm,
    txtSccMgTitleRhythm,      txtSccMgTitleRhythm,  txtSccMgTitleBurgerdog, txtSccMgTitleBurgerdog,
    txtSccMgTitleDozidOzivo};
constexpr uint16_t kNoSubtitle = 0xFFFF;
constexpr uint16_t kSubtitles[kMinigameKindCount] = {
    kNoSubtitle, kNoSubtitle, txtSccMgSubtitleWoofer, txtSccMgSubtitleTweeter, txtSccMgSubtitleSpecial1,
    txtSccMgSubtitleSpecial2, kNoSubtitle, txtSccMgSubtitleSpecial, kNoSubtitle};
// The rhythm song of kinds 2..5 and the burger level of kinds 6 and 7.
constexpr uint8_t kRhythmSong[4] = {0, 1, 3, 2};
constexpr uint8_t kBurgerLevel[2] = {0, 2};
constexpr const char* kAchievements[kMinigameKindCount] = {
    nullptr,
    nullptr,
    "ACH_MINIGAME_WOOFER_SRANK",
    "ACH_MINIGAME_TWEETER_SRANK",
    "ACH_MINIGAME_WOOFERSPECIAL_SRANK",
    "ACH_MINIGAME_TWEETERSPECIAL_SRANK",
    "ACH_MINIGAME_BURGERDOG_SRANK",
    "ACH_MINIGAME_BURGERDOGSPECIAL_SRANK",
    "ACH_MINIGAME_DOZIDOZIVO_SRANK"};

uint8_t language() {
    // A language outside the table falls back to 0, so later lookups by language stay in range.
    const uint8_t l = getLanguage();
    return l < langs::kLanguageCount ? l : 0;
}
bool rtl() { return langs::isRightToLeft(language()); }
const char* text(uint16_t id) { return drune::translations::getText(id, language()); }

// A screen block is 0x400 map entries of two bytes, so block 4 starts at entry 0x1000.
uint16_t* screenBlock() { return korriGetSeMem() + kScreenBlock * 0x400; }
uint16_t* cardMap() { return screenBlock() + kCardRow * kMapWidth; }
uint16_t* bgBank(int bank) { return pal::colorBuf + 16 * bank; }
uint16_t* objBank(int bank) { return pal::colorBuf + pal::kObjPalBase + 16 * bank; }

void setDisplay(uint16_t bits, bool on) {
    drune::scenes::display = static_cast<uint16_t>(on ? drune::scenes::display | bits : drune::scenes::display & ~bits);
}

// The score that ranks and shows for kinds 2..7 (in 256ths) and 8 (points).
int32_t scoreOf(uint8_t minigame, bool customScoreMode, int64_t customScore) {
    const savedata::SaveRecord& s = savedata::sav;
    // This kind counts in whole points while a custom score comes in 256ths: 2560 becomes 10. The
    // saved best is in points already.
    if (minigame == 8)
        return customScoreMode ? static_cast<int32_t>(customScore >> 8) : static_cast<int32_t>(s.dozidOzivoBestScore);
    if (customScoreMode) return static_cast<int32_t>(customScore);
    if (minigame >= 2 && minigame <= 5) return static_cast<int32_t>(s.rhythmBestScores[kRhythmSong[minigame - 2]]);
    if (minigame == 6 || minigame == 7) return static_cast<int32_t>(s.burgerBestScores[kBurgerLevel[minigame - 6]]);
    // Kinds 0 and 1 have no score here: rankOf and formatScore read the best time and the fish
    // caught directly.
    return 0;
}

// One bit per kind caught: a mask of binary 1011 gives 3.
int fishKinds() { return std::popcount(static_cast<unsigned>(savedata::sav.fishKindsCaught)); }

uint16_t judgementOf(int rank) {
    if (rank <= 0) return txtSccOHNO;
    if (rank <= 4) return txtSccNotGreat;
    if (rank <= 10) return txtSccGreat;
    return txtSccAmazing;
}
// Uses the same limits as judgementOf (0, 4 and 10), so the sticker's frame and the words agree;
// change both together.
int stickerOf(int rank) { return rank <= 0 ? 0 : rank <= 4 ? 1 : rank <= 10 ? 2 : 3; }

// ---------------------------------------------------------------- banks

void excludeFromFades(bool on) {
    // Bits 0 to 15 of the mask stand for background banks and bits 16 to 31 for sprite banks:
    // banks 13 and 14 give 0x6000, and sprite bank 3 would add bit 19.
    uint64_t bits = uint64_t{1} << kCardBank | uint64_t{1} << kRainbowBank;
    // The banks are read anew on each call, so they must still be held when the exclusion is taken
    // back; a bank of -1 is left out.
    for (int bank : {state.rainbowObjPal, parts::bankOf(state.objIcon), state.stickerPal})
        if (bank >= 0) bits |= uint64_t{1} << (16 + bank);
    if (on)
        fader::fadeExclusions |= bits;
    else
        fader::fadeExclusions &= ~bits;
    state.excluded = on;
}

void cycleColours() {
    // Seven calls out of eight end here; the eighth resets the timer and turns the colours one
    // step.
    if (++state.rainbowCycleTimer < kCycleFrames) return;
    state.rainbowCycleTimer = 0;
    if (state.rainbowObjPal >= 0) oc::rotateRainbowColours(objBank(state.rainbowObjPal));
    // Bank 14 holds the rainbow once a card has been built.
    if (state.popupState != psOpened) oc::rotateRainbowColours(bgBank(kRainbowBank));
}

// ---------------------------------------------------------------- building

// The card's picture: its tiles, map and colours; returns the number of
// tiles it takes.
int loadCard() {
    const auto& bg = bgs::staticBgData[bgs::bgPdaScorecard];
    const int count = bgpicture::loadTiles(bgs::bgPdaScorecard, bg.firstTile);
    // One unbroken copy of two bytes per entry, so the picture's rows must be as wide as the map's
    // 32 columns.
    std::memcpy(cardMap(), korriBgMapData[bgs::bgPdaScorecard], 2u * bg.width * bg.height);
    // At most 16 colours, or a longer palette would run on into bank 14, where build has already
    // put the rainbow.
    std::memcpy(bgBank(kCardBank), korriBgPalData[bgs::bgPdaScorecard], 2u * std::min<int>(bg.paletteLength, 16));
    return count;
}

void writeAt(const char* s, int x, int y) {
    tte_set_pos(x, y);
    tte_write(s);
}
// Centred on x `centre` of the surface; right to left from the centre plus
// half the width when asked.
void writeCentred(const char* s, int centre, int y, bool rightToLeft) {
    if (rightToLeft) {
        // The pen starts at the right end of the line: with a width of 40 and a centre of 53 it
        // starts at 73, where left to right it would start at 33. The width depends on the font in
        // force, so the font must be set before this is called.
        tte_set_pos(centre + tte_get_text_size(s).x / 2, y);
        tte_write_rtl(s);
    } else {
        writeAt(s, centre - tte_get_text_size(s).x / 2, y);
    }
}

// Fills the card's regions with heading, title, subtitle, captions and score. Each part sets its
// font and region first and its ink and shadow after, then measures or writes. The rank letters
// are left to setRank, which also picks their colours.
void writeTexts() {
    const uint8_t kind = state.popupMinigame;
    const bool arabic = rtl();
    // The range test comes first because an unknown kind must not index the table; such a card
    // keeps its heading and gets no title.
    const bool hasSubtitle = kind < kMinigameKindCount && kSubtitles[kind] != kNoSubtitle;

    oc::initSmallText(bgs::bgPdaScorecard, kRegionTitle, 0, cardMap());
    TTC* tc = tte_get_context();
    tte_set_ink(5);
    tte_set_shadow(4);
    if (arabic) {
        tte_set_pos(tc->marginRight - kRtlHeadingInset, tc->marginTop);
        tte_write_rtl(text(txtSccTitle));
    } else {
        writeAt(text(txtSccTitle), tc->marginLeft, tc->marginTop);
    }
    if (kind < kMinigameKindCount) {
        oc::initMainText(bgs::bgPdaScorecard, kRegionTitle, 0, cardMap());
        tte_set_ink(8);
        tte_set_shadow(3);
        const int y = hasSubtitle ? kTitleOverSubtitleY : kTitleY;
        if (arabic) {
            tte_set_pos(tte_get_context()->marginRight, y);
            tte_write_rtl(text(kTitles[kind]));
        } else {
            writeAt(text(kTitles[kind]), kTitleX, y);
        }
        if (hasSubtitle) {
            oc::initSmallText(bgs::bgPdaScorecard, kRegionTitle, 0, cardMap());
            if (arabic) {
                tte_set_pos(tte_get_context()->marginRight, kSubtitleY);
                tte_write_rtl(text(kSubtitles[kind]));
            } else {
                writeAt(text(kSubtitles[kind]), kTitleX, kSubtitleY);
            }
        }
    }

    oc::initMainText(bgs::bgPdaScorecard, kRegionRankCaption, 0, cardMap());
    tte_set_ink(12);
    tte_set_shadow(11);
    writeCentred(text(txtSccRank), kRankCaptionCentre, 3, arabic);

    oc::initSmallText(bgs::bgPdaScorecard, kRegionScore, 0, cardMap());
    tte_set_ink(5);
    tte_set_shadow(4);
    const uint16_t label = kind == 0 ? txtSccBestTime : kind == 1 ? txtSccFishCaught : txtSccTopScore;
    writeCentred(text(label), kScoreCentre, 5, arabic);
    // Stored in the state before the font is chosen, since the choice depends on the finished
    // line's width.
    formatScore(state.scoreText, sizeof state.scoreText, kind, state.customScoreMode, state.customScore);
    // A line wider than the well (the Arabic time with its words) takes the
    // small font, a little lower.
    const bool small = oc::dialogueTextWidth(state.scoreText) > kScoreRoom;
    // A line of exactly 100 pixels still takes the dialogue font. The region is set up again
    // either way, because the caption above left the small font in force.
    if (small)
        oc::initSmallText(bgs::bgPdaScorecard, kRegionScore, 0, cardMap());
    else
        oc::initMainText(bgs::bgPdaScorecard, kRegionScore, 0, cardMap());
    tte_set_ink(5);
    tte_set_shadow(4);
    writeCentred(state.scoreText, kScoreCentre, small ? kSmallScoreY : kScoreY, arabic);
}

// Works out the rank once and carries it to everything that shows it: the letters, their two
// colours, the judgement and the sticker. Outside the PDA it also plays the rank's jingle and may
// grant an achievement. It runs after loadCard, whose palette copy could otherwise overwrite the
// rank's colours.
void setRank() {
    const int rank = rankOf(state.popupMinigame, state.customScoreMode, state.customScore);
    state.rank = rank;
    const ranks::MinigameRank& r = ranks::ranks[rank];
    oc::initMainText(bgs::bgPdaScorecard, kRegionRank, 0, cardMap());
    tte_set_ink(14);
    tte_set_shadow(15);
    writeCentred(r.name, kRankCentre, 3, false);  // the letters read left to right in every language
    // Entries 14 and 15 are the ink and shadow just used for the letters, so changing them
    // recolours what is already drawn.
    bgBank(kCardBank)[14] = r.colours[0];
    bgBank(kCardBank)[15] = r.colours[1];
    if (state.rainbowObjPal >= 0) {
        // The judgement label was set up with ink 14 and shadow 15 in this sprite bank, so it
        // takes the rank's colours too.
        objBank(state.rainbowObjPal)[14] = r.colours[0];
        objBank(state.rainbowObjPal)[15] = r.colours[1];
    }
    drune::labels::put(&state.labelJudgement, text(judgementOf(rank)));
    if (rank >= ranks::kRankS) drune::labels::renderRainbow(&state.labelJudgement);
    // The sticker's tiles exist only between open and releaseAll; without them there is nowhere to
    // copy the frame.
    if (state.held)
        parts::copyFrame(parts::tileOf(state.objSticker), korri::graphics::gfxScorecardStickers, stickerOf(rank));
    // A card opened from the PDA only looks back at a result, so it stays silent and grants
    // nothing.
    if (state.pdaMode) return;
    drune::audio::duckSong(64, 60, 4);
    drune::audio::playJingle(r.jingle, 1);
    // Kinds 0 and 1 have no achievement, so the name can be null even at this rank.
    if (rank >= ranks::kRankS)
        if (const char* id = achievementOf(state.popupMinigame)) korri::platform::setAchievement(id);
}

// The banner's tiles follow the card's `cardTiles`.
void writeBanner(int cardTiles) {
    // Placed over the card, whose first map row lies at pixel 32. The tiles start right after the
    // picture's own, or the banner would overwrite them.
    oc::initRainbowMainText(bgs::staticBgData[bgs::bgPdaScorecard].firstTile + cardTiles, kRainbowBank,
                            {kCardLeft, 16, kCardRight - 1, 30}, screenBlock());
    const char* banner = text(txtSccHighScore);
    const int width = tte_get_text_size(banner).x;
    TTC* tc = tte_get_context();
    const int centre = (kCardRight - kCardLeft) / 2;
    if (rtl()) {
        char reversed[96];
        // The text is mirrored in memory and then written left to right, so both branches can
        // start at the same left end, half the width before the centre.
        drune::tte_rtl::copyStringMirrored(reversed, sizeof reversed, banner);
        tte_set_pos(tc->marginLeft + centre - width / 2, tc->marginTop);
        oc::writeRainbowText(reversed);
    } else {
        tte_set_pos(tc->marginLeft + centre - width / 2, tc->marginTop);
        oc::writeRainbowText(banner);
    }
}

// Prepares the whole layer in one update while it is switched off, so no half-written card shows.
// The order matters: the map is cleared before the picture goes in, the texts go onto the loaded
// picture, and the banner needs the tile count that loadCard returns.
void build() {
    setDisplay(kShowBg0, false);
    std::memset(oc::textTileBase() + kClearTile * kTileBytes, 0, kTileBytes);
    // Fills all 0x400 entries, which also removes what an earlier card or banner left in the map.
    std::fill(screenBlock(), screenBlock() + 0x400, static_cast<uint16_t>(kClearTile));
    const auto& rainbow = bgs::staticBgData[bgs::bgRainbowTextPalette];
    std::memcpy(bgBank(kRainbowBank), korriBgPalData[bgs::bgRainbowTextPalette],
                2u * std::min<int>(rainbow.paletteLength, 16));
    korriMem()->reg16(hw::reg::BG0CNT) = kLayerControl;
    const int cardTiles = loadCard();
    writeTexts();
    setRank();
    if (state.isHighScore) writeBanner(cardTiles);
}

// ---------------------------------------------------------------- motion

int32_t stepAxis(int32_t pos, int32_t target, int32_t centre) {
    // Half the distance to the centre, whichever way the card goes, so it brakes on its way in and
    // gathers speed on its way out. From 100 pixels away it goes to 50, 25, 12.5, 6.25, 1.25 and
    // 0, the last two steps at the minimum speed.
    const int32_t speed = std::max(std::abs(centre - pos) / 2, kMinSpeed);
    // The clamp to the target keeps a step from overshooting, so move can test for exact equality.
    if (pos < target) return std::min(pos + speed, target);
    return std::max(pos - speed, target);
}

void move() {
    state.popupPos.x = stepAxis(state.popupPos.x, state.popupPosTarget.x, centeredPos.x);
    state.popupPos.y = stepAxis(state.popupPos.y, state.popupPosTarget.y, centeredPos.y);
    // Both axes must have arrived. The increment relies on the order of the states: moving in is
    // followed by shown, moving out by gone.
    if (state.popupPos == state.popupPosTarget) ++state.popupState;
}

// The direction names the way the card travels, so one going leftwards starts off the right edge.
// Any value not listed comes in from the top, and endOf sends it out at the bottom.
Vec2i startOf(uint8_t direction) {
    switch (direction) {
        case dirLeftwards: return offscreenRightPos;
        case dirRightwards: return offscreenLeftPos;
        case dirUpwards: return offscreenBottomPos;
        default: return offscreenTopPos;
    }
}
Vec2i endOf(uint8_t direction) {
    switch (direction) {
        case dirLeftwards: return offscreenLeftPos;
        case dirRightwards: return offscreenRightPos;
        case dirUpwards: return offscreenTopPos;
        default: return offscreenBottomPos;
    }
}

bool keyHit() {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    const uint32_t keys = 1u << gameinput::gkConfirm | 1u << gameinput::gkCancel;
    // Counts only a key that went down this frame, so one still held from the minigame does not
    // dismiss the card.
    return ((c.keysNow & ~c.keysBefore) & keys) != 0;
}

// What leaving does: the card's banks fade again, layer 0 and window 1 go
// off, the completion runs once.
void leave() {
    // The exclusion starts only in psReady, so a card closed before that has nothing to take back.
    if (state.excluded) excludeFromFades(false);
    setDisplay(kShowBg0 | kShowWin1, false);
    if (Proc done = state.onComplete) {
        // Cleared before the call, so the completion runs once and may set a new one itself.
        state.onComplete = nullptr;
        done();
    }
}

// Gives back what open claimed. The held flag makes a second call do nothing, so open and close
// can both call it freely.
void releaseAll() {
    if (!state.held) return;
    parts::releasePal(korri::graphics::gfxMinigameIcons);
    tiles::freeObjTiles(parts::tileOf(state.objIcon));
    tiles::freeObjTiles(parts::tileOf(state.objSticker));
    if (state.stickerPal >= 0) pal::freeObjPal(state.stickerPal);
    if (state.rainbowObjPal >= 0) pal::freeObjPal(state.rainbowObjPal);
    drune::labels::destroy(&state.labelJudgement);
    state.objIcon = {};
    state.objSticker = {};
    // With -1 in place, the colour cycle, setRank and the fade mask pass over a bank that is no
    // longer owned.
    state.stickerPal = -1;
    state.rainbowObjPal = -1;
    state.labelJudgement = {};
    state.held = false;
}

bool within(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

int rankOf(uint8_t minigame, bool customScoreMode, int64_t customScore) {
    // For kinds 0 and 1 this is 0 and goes unused; their cases read the save record instead.
    const int32_t score = scoreOf(minigame, customScoreMode, customScore);
    switch (minigame) {
        case 0: return ranks::poopsweeperRankIndex(savedata::sav.minesweeperBestTime);
        case 1: return ranks::fishingRankIndex(fishKinds());
        // The kind is turned into a song number first: kind 4 is entry 2 of the table, song 3.
        case 2: case 3: case 4: case 5: return ranks::rhythmGameRankIndex(kRhythmSong[minigame - 2], score);
        case 6: case 7: return ranks::burgerGameRankIndex(kBurgerLevel[minigame - 6], score);
        case 8: return ranks::dozidOzivoRankIndex(score);
        default: return 0;
    }
}

void formatScore(char* out, std::size_t capacity, uint8_t minigame, bool customScoreMode, int64_t customScore) {
    namespace pp = korri::posprintf;
    const bool arabic = rtl();
    if (minigame == 0) {
        const int t = savedata::sav.minesweeperBestTime;
        if (arabic)
            pp::format(out, capacity, "%d%s %d%s", t / 60, text(txtsuffix_minutes), t % 60, text(txtsuffix_seconds));
        else
            pp::format(out, capacity, "%dm %ds", t / 60, t % 60);
    } else if (minigame == 1) {
        const int kinds = fishKinds();
        // 2133 / 256 is close to 100 / 12, and the added 255 rounds up: 1 kind gives 9, 6 give 50
        // and all 12 give 100.
        const int percent = (kinds * 2133 + 255) / 256;
        if (arabic)
            pp::format(out, capacity, "%%%d %d/%d", percent, kinds, kFishKinds);
        else
            pp::format(out, capacity, "%d/%d %d%%", kinds, kFishKinds, percent);
    } else if (minigame < kMinigameKindCount) {
        const int32_t score = scoreOf(minigame, customScoreMode, customScore);
        // Kind 8 is in points already; the others drop their 256ths, so 2560 prints as 10.
        pp::format(out, capacity, "%l", minigame == 8 ? score : score >> 8);
    } else {
        pp::format(out, capacity, "%s", "");
    }
}

const char* achievementOf(uint8_t minigame) { return minigame < kMinigameKindCount ? kAchievements[minigame] : nullptr; }

void open(bool pdaMode) {
    // Opening again without a close first gives the earlier tiles and banks back before new ones
    // are claimed.
    releaseAll();
    state.popupState = psOpened;
    state.popupPos = {};
    state.popupPosTarget = {};
    state.pdaMode = pdaMode;
    state.onComplete = nullptr;
    state.excluded = false;

    state.objIcon = parts::makeObj(parts::kSquare, 2, tiles::allocObjTiles(16, 4),
                                   parts::acquirePal(korri::graphics::gfxMinigameIcons), 0);
    state.stickerPal = pal::allocObjPal();
    // The sticker is drawn in the colours of the player's chosen palette, copied into a bank of
    // its own.
    std::memcpy(objBank(state.stickerPal), systems::playerpalettes::playerColours(savedata::sav.playerPalette),
                16 * sizeof(uint16_t));
    state.objSticker = parts::makeObj(parts::kSquare, 3, tiles::allocObjTiles(64, 6), state.stickerPal, 0);
    state.rainbowObjPal = pal::allocObjPal();
    const auto& rainbow = bgs::staticBgData[bgs::bgRainbowTextPalette];
    // Cleared first because the rainbow's palette may be shorter than 16 colours and the bank can
    // hold an earlier owner's.
    std::memset(objBank(state.rainbowObjPal), 0, 16 * sizeof(uint16_t));
    std::memcpy(objBank(state.rainbowObjPal), korriBgPalData[bgs::bgRainbowTextPalette],
                2u * std::min<int>(rainbow.paletteLength, 16));
    state.rainbowCycleTimer = 0;
    drune::labels::init(&state.labelJudgement, 0, 0, 8, 10, nullptr, &DialogueFont, 14, 15, 0, rtl());
    // Puts the claimed bank into bits 16 to 20 and leaves the label's other bits alone.
    state.labelJudgement.attr2 =
        (state.labelJudgement.attr2 & ~(31u << 16)) | static_cast<uint32_t>(state.rainbowObjPal & 31) << 16;
    state.held = true;
}

// Only records the request, copies the icon and readies the window; the next update builds the
// card. It should follow open, since without held tiles the icon is not copied.
void show(uint8_t minigame, uint8_t direction, Proc callback, bool customScoreMode, int64_t customScore,
          bool isHighScore) {
    state.popupState = psBuilding;
    state.popupPosTarget = centeredPos;
    state.popupPos = startOf(direction);
    state.popupMinigame = minigame;
    state.onComplete = callback;
    state.customScoreMode = customScoreMode;
    state.customScore = customScore;
    state.isHighScore = isHighScore;
    if (state.held) {
        // A kind outside the table shows frame 0.
        const int frame = minigame < kMinigameKindCount ? minigameIconFrame[minigame] : 0;
        parts::copyFrame(parts::tileOf(state.objIcon), korri::graphics::gfxMinigameIcons, frame);
    }
    hw::SharedHardwareBlock* mem = korriMem();
    setDisplay(kShowWin1, true);
    // The high byte rules the inside of window 1, and 0x3F lets everything through there. The low
    // byte belongs to window 0 and is kept.
    mem->reg16(hw::reg::WININ) = static_cast<uint16_t>((mem->reg16(hw::reg::WININ) & 0x00FF) | 0x3F00);
    // Outside the windows 0x3E drops only layer 0, so the card's layer shows nowhere but inside
    // window 1. The high byte, for the object window, is kept.
    mem->reg16(hw::reg::WINOUT) = static_cast<uint16_t>((mem->reg16(hw::reg::WINOUT) & 0xFF00) | 0x003E);
}

void hide(uint8_t direction) {
    state.popupState = psMovingOut;
    state.popupPosTarget = endOf(direction);
}

void setCallback(Proc callback) { state.onComplete = callback; }

bool isShowing() { return state.popupState == psShown; }

// Advances the card by at most one state a call. Building and switching the layer on fall in
// separate updates, and the colours go on cycling in every state.
void update() {
    cycleColours();
    switch (state.popupState) {
        case psBuilding:
            build();
            state.popupState = psReady;
            return;
        case psReady:
            excludeFromFades(true);
            setDisplay(kShowBg0, true);
            state.popupState = psMovingIn;
            return;
        case psMovingIn:
        case psMovingOut:
            move();
            return;
        case psShown:
            // In the PDA the keys are ignored here, so the card stays until hide or close is
            // called.
            if (!state.pdaMode && keyHit()) {
                state.popupPosTarget = offscreenBottomPos;
                state.popupState = psMovingOut;
            }
            return;
        case psGone:
            leave();
            return;
        default:
            return;
    }
}

void draw() {
    // Before psReady the layer is not built, and after psMovingOut the card has left.
    if (state.popupState < psReady || state.popupState > psMovingOut) return;
    hw::SharedHardwareBlock* mem = korriMem();
    const int x = state.popupPos.x >> 8, y = state.popupPos.y >> 8;
    // A larger scroll offset moves the picture left, so the card's position goes in negated.
    mem->reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-x);
    mem->reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(1 - y);
    // Clamped to the 320 by 180 screen: a card wholly off one side gets equal left and right
    // edges, an empty window.
    mem->reg16(hw::reg::WIN1L) = static_cast<uint16_t>(std::clamp(x + kCardLeft, 0, 320));
    mem->reg16(hw::reg::WIN1R) = static_cast<uint16_t>(std::clamp(x + kCardRight, 0, 320));
    mem->reg16(hw::reg::WIN1T) = static_cast<uint16_t>(std::clamp(y, 0, 180));
    mem->reg16(hw::reg::WIN1B) = static_cast<uint16_t>(std::clamp(y + 112, 0, 180));
    // Skips the icon when it is wholly off the screen: its left edge must lie between -32 and 319
    // and its top between -32 and 179. The sticker's test does the same for its 64 pixels.
    if (within(x + kIconX + 32, 0, 351) && within(y + 71, 0, 211)) parts::put(state.objIcon, x + kIconX, y + 39);
    if (within(x + kStickerX + 64, 0, 383) && within(y + 109, 0, 243))
        parts::put(state.objSticker, x + kStickerX, y + 45);
    drune::labels::alignCenter(&state.labelJudgement, x + kJudgementX);
    // The row goes in the upper half of the word. Narrowing to 16 bits first keeps a row above the
    // screen, such as -10, as 0xFFF6.
    state.labelJudgement.attr0 =
        (state.labelJudgement.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y + 34)) << 16;
    drune::labels::draw(&state.labelJudgement);
}

void close() {
    if (state.popupState >= psBuilding && state.popupState < psGone) {
        // Set before leave, so that a completion which calls close again does not leave a second
        // time.
        state.popupState = psGone;
        leave();
    }
    // Must come after leave, which still needs the bank numbers to let those banks fade again.
    releaseAll();
}

void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay_scorecard, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_scorecard, state)

}  // namespace systems::overlay::scorecard
