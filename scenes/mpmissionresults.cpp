/*
 * Shows a finished mission's results as a timed sequence: backdrop halves close, two figures slide
 * in, two award banners unroll and fold away, and a panel stays until player 0 presses a key. show
 * builds the record and picks the first state; setState does each state's one-time setup, update
 * eases positions and advances by the realtime timer, and draw turns the record into scroll,
 * windows and sprites. Leaving starts a closing fade whose callback passes the mission number on
 * in a register and soft resets. The record lives from show to release, and setState needs it.
 */
#include "scenes/mpmissionresults.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "abi/velmo_abi.h"
#include "accolades.h"
#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "drune/systems/transition.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "drune/utils.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "missions.h"
#include "minigames/general/realtime_timer.h"
#include "savedata.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/playerpalettes.h"
#include "systems/resultstransition.h"
#include "systems/uibuttons.h"
#include "systems/visuals/framework.h"
#include "utils.h"

namespace scenes::mpmissionresults {

constinit State state;

// Times beyond kLongestShownTime are shown as that limit, so a very long run cannot keep widening
// the text.
void formatRunTime(char* out, size_t size, uint64_t frames) {
    const drune::utils::SplitTime t = drune::utils::splitTime(std::min<uint64_t>(frames, kLongestShownTime));
    korri::posprintf::format(out, size, "%02d:%02d:%02d", static_cast<int>(t.hours), static_cast<int>(t.minutes),
                             static_cast<int>(t.seconds));
}

// Replaces the first %s by hand, so other percent signs in a translated text are copied as they
// stand. An overlong result is cut but still terminated: size 8 with "Par: %s" and "00:01:30"
// gives "Par: 00". Size 0 writes nothing, and a text without %s is copied without the value.
void fillIn(char* out, size_t size, const char* text, const char* value) {
    if (size == 0) return;
    const char* at = std::strstr(text, "%s");
    size_t n = 0;
    auto append = [&](const char* from, size_t count) {
        for (size_t i = 0; i < count && from[i] && n + 1 < size; ++i) out[n++] = from[i];
    };
    if (!at) {
        append(text, std::strlen(text));
    } else {
        append(text, static_cast<size_t>(at - text));
        append(value, std::strlen(value));
        append(at + 2, std::strlen(at + 2));
    }
    out[n] = '\0';
}

const char* stateName(uint8_t state) {
    // The number of a state indexes this table, so its order has to follow the rs values.
    static constexpr const char* kNames[] = {"BackdropIn",  "DogsIn",      "AccoladesShow1",
                                             "AccoladesShow2", "AccoladesHide", "ResultsIn",
                                             "ResultsShow", "ResultsOut",  "FadeOut"};
    return state < std::size(kNames) ? kNames[state] : "";
}

// The limits count from the timer's zero, not from the start of the state, and one call moves at
// most one state on. State 2 gives 3 at 2.3 s but stays 2 at exactly 2.2 s. States from 6 on have
// no limit and come back unchanged.
uint8_t stateAfter(uint8_t state, double seconds) {
    // Until when each of the timed states lasts.
    static constexpr double kUntil[] = {1.2, 1.7, 2.2, 3.9, 4.1, 6.0};
    if (state >= std::size(kUntil)) return state;
    return seconds > kUntil[state] ? static_cast<uint8_t>(state + 1) : state;
}

PanelTimes panelTimes(uint64_t missionId, uint64_t runFrames, uint8_t language) {
    PanelTimes out{};
    formatRunTime(out.run, sizeof out.run, runFrames);
    // An unknown mission still gets its run time; par and best stay empty strings.
    if (missionId >= missions::kMissionCount) return out;
    char time[16];
    formatRunTime(time, sizeof time, static_cast<uint32_t>(missions::missionData[missionId].parTime));
    fillIn(out.par, sizeof out.par, drune::translations::getText(txtMpResultsPar, language), time);
    formatRunTime(time, sizeof time, savedata::sav.missionBestTimes[missionId]);
    fillIn(out.best, sizeof out.best, drune::translations::getText(txtMpResultsBest, language), time);
    return out;
}

// Places the two digits so that their joint width is centred on x 60, a 1 being narrower than the
// other digits. Mission id 0 is shown as 01: widths 43 and 13 make 56, so the digits stand at 32
// and 75. Only two characters are read, so the id has to stay below 99.
MissionDigits missionDigits(uint64_t missionId) {
    char d[8];
    korri::posprintf::format(d, sizeof d, "%02d", static_cast<int>(missionId + 1));
    const int32_t w1 = d[0] == '1' ? 24 : 43, w2 = d[1] == '1' ? 13 : 32;
    const int32_t x1 = 60 - (w1 + w2) / 2;
    return {d[0] - '0', d[1] - '0', x1, x1 + w1};
}

// The stars share 95 pixels but stand no more than 19 apart: 5 stars give 19, 6 give 15, 10 give
// 9. A count of zero or less takes 19 and avoids the division.
int32_t pawstarSpacing(int64_t count) {
    return count > 0 ? static_cast<int32_t>(std::min<int64_t>(95 / count, 19)) : 19;
}

// Centres the row on x 52 by going back half the distance between the first and last star. One
// star stands at 52; five span 4 * 19 = 76 and start at 14. An empty row is treated like one star.
int32_t firstPawstarX(int64_t count) {
    return 52 - static_cast<int32_t>((std::max<int64_t>(count, 1) - 1) * pawstarSpacing(count) / 2);
}

// The mission goes out counted from 1, so id 0 is written as 1. Both registers have to be set
// before the soft reset that ends the function.
void handOff(uint64_t missionId) {
    const uint16_t word = static_cast<uint16_t>(missionId + 1);
    utils::setRegister(hw::reg::MISSION_RETURN, word);
    // The service pointer may be null, in which case the register gets 0.
    const auto keyboardOnly = korriMem()->services.isKeyboardOnly;
    utils::setRegister(hw::reg::KEYBOARD_ONLY, static_cast<uint16_t>((keyboardOnly && keyboardOnly(0)) & 255));
    korriMem()->services.log("%s%ld%s%ld%s", "regs[0x210] is ", static_cast<long>(word), " (mission ",
                             static_cast<long>(missionId), ")");
    korri::log("Soft reset time!");
    drune::utils::doSoftReset();
}

namespace {

namespace gfx = korri::graphics;
namespace pals = korri::kit::pal_manager;
namespace tiles = korri::kit::obj_tile_manager;
namespace labels = drune::labels;
namespace rt = minigames::general::realtime_timer;
namespace backdrop = systems::resultstransition;
namespace oc = systems::overlay::overlaycommon;
namespace bgs = korri::backgrounds;
namespace playerpalettes = systems::playerpalettes;

// Positions and targets are kept in 1/256 pixel so that easing can move by fractions; the drawing
// code divides by this.
constexpr int32_t kPx = 256;  // 24.8
constexpr int32_t kScreenW = 320, kScreenH = 180;
constexpr int32_t kSound = 71, kLeaveSound = 168;
constexpr int32_t kFadeSpeed = 16;
constexpr int kHeroColour = 13, kRobotColour = 12;  // of the players' chosen palettes
// Seconds on the same timer as the limits in stateAfter: the halves get 0.7 s to close before 1.2,
// and the blink falls in the last 0.2 s before the banners fold at 3.9.
constexpr double kBackdropCloses = 0.5, kBlinkFrom = 3.7;
constexpr int64_t kBlinkFrames = 10;
constexpr int32_t kBackdropAside = 132 * kPx;  // where the halves stand beside the panel
constexpr int32_t kPanelWidth = 150;

// Display bits.
constexpr uint16_t kBg0 = 0x100, kBg1 = 0x200, kBg2 = 0x400, kBg3 = 0x800, kObj = 0x1000;
constexpr uint16_t kWin0 = 0x2000, kWin1 = 0x4000, kObj1D = 0x40;
// Window contents: bits 0-3 the backgrounds, 4 the sprites, 5 blending.
constexpr uint16_t kAll = 0x3F, kNoObj = 0x2F;

// The layers: the backdrop on BG3 (and BG0 until the panel comes), the hero
// on BG2, the robot on BG1, the panel on BG0. Each picture has a character
// block of its own; the panel's is the one the text layers write into.
constexpr uint16_t kWide = 1 << 14, kLarge = 3 << 14;
// The map blocks must not overlap: a wide map takes two blocks and a large one four, so the
// backdrop has 28-29, the hero 16-19, the robot 20-23 and the panel 24.
constexpr uint16_t kBackdropCnt = kWide | 0 << 2 | 28 << 8;
constexpr uint16_t kHeroCnt = kLarge | 1 << 2 | 16 << 8;
constexpr uint16_t kRobotCnt = kLarge | 3 << 2 | 20 << 8;
constexpr uint16_t kPanelCnt = 2 << 2 | 24 << 8;
// showFigures overwrites these whole banks with the chosen colours, so they must be the ones the
// two pictures are drawn with.
constexpr int kHeroBank = 2, kRobotBank = 4;

// The panel's text areas, their rows and inks (colours of the panel's bank).
enum Area { kHeadingArea, kClearArea, kTimesArea };
// Pixel rows counted from the top margin of the text area, not from the top of the panel.
constexpr int kHeadingRow = 3, kClearRow = 3, kTimeRow = 5, kParRow = 20, kBestRow = 29;
constexpr int kTimesMargin = 7;
constexpr int kHeadingInk = 6, kHeadingShadow = 8, kClearInk = 11, kClearShadow = 12;
constexpr int kTimeInk = 11, kTimeShadow = 1, kSmallInk = 13, kSmallShadow = 1;

// Sprite attributes.
constexpr uint32_t kSemiTransparent = 0x400, kFlipH = 1u << 12, kFlipV = 1u << 13;
// Banner labels: 32 sprites of 8 x 16 (the text layer writes a label's
// tiles column by column, as one-tile-wide sprites read them); the route's
// label four 32 x 8 ones.
constexpr uint16_t kBannerLabelCode = 8, kBarLabelCode = 5;
constexpr int kBannerLabelSprites = 32, kBarLabelSprites = 4;
constexpr int32_t kBarRightInk = 108;  // the route's word ends here from the panel's left, right to left
constexpr unsigned kLabelInk = 10, kLabelShadow = 1;  // the badges' white over their outline

// Frames in tiles.
constexpr int kStripCap = 0, kStripBody = 4, kBarLeft = 0, kBarMiddle = 2, kBarRight = 4;
constexpr int kPawstarFound = 0, kPawstarEmpty = 4;

// Dereferences the record without a check, so callers first make sure that it exists, as update,
// draw and release do.
Results& r() { return *state.record; }

bool arabic() { return shared::langs::isRightToLeft(getLanguage()); }

uint16_t& reg(uint32_t offset) { return korri::reg16(offset); }

// attr2 holds the first tile in its low 11 bits and the palette bank from bit 16 up.
int tileOf(uint32_t attr2) { return static_cast<int>(attr2 & 0x7FF); }
gfx::PalUsage& paletteOf(int32_t graphic) { return gfx::palUsages[gfx::staticGfxData[graphic].paletteId]; }

// The shared palette's bank (that of the banner strip's graphic).
int sharedBank() { return static_cast<int>(r().strip.attr2 >> 16 & 31); }

// A sprite with `tileCount` fresh tiles, its graphic's shape and size, the
// shared bank; the frames listed are copied in one after another.
Sprite makeSprite(int32_t graphic, int tileCount, int bank, std::initializer_list<uint32_t> frames) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    Sprite s;
    s.graphic = graphic;
    // sizeCode carries the shape above its two size bits, and each part goes to bits 14-15 of its
    // own attribute. A code of 7 gives shape 1 and size 3.
    s.attr0 = static_cast<uint32_t>(g.sizeCode >> 2) << 14;
    s.attr1 = static_cast<uint32_t>(g.sizeCode & 3) << 14;
    // Finds the largest power of two that fits into one frame's tiles and passes its exponent to
    // the allocator: 8 tiles in 2 frames give 4 per frame and an exponent of 2. The max keeps an
    // empty frame list from dividing by zero.
    int perTile = 0;
    while ((1 << (perTile + 1)) <= tileCount / static_cast<int>(std::max<size_t>(frames.size(), 1))) ++perTile;
    const int tile = tiles::allocObjTiles(tileCount, perTile);
    s.attr2 = static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16;
    int at = tile;
    // Frames lie tileCount / frames.size() tiles apart, and the frame constants above rely on it:
    // the strip's 8 tiles in 2 frames put the body at 4, the bar's 6 in 3 put its right end at 4.
    for (const uint32_t f : frames) {
        gfx::copyObjFrame(g, f, at);
        at += tileCount / static_cast<int>(frames.size());
    }
    return s;
}

void freeSprite(Sprite& s) {
    // Graphic 0 marks a template that owns no tiles, so only filled ones give tiles back.
    if (s.graphic) tiles::freeObjTiles(tileOf(s.attr2));
    s = {};
}

// Writes one sprite of the template at (x, y), `frameTile` tiles on, with
// extra attribute bits; nothing when no sprite entry is left.
void put(const Sprite& s, int32_t x, int32_t y, int frameTile = 0, uint32_t attr0Bits = 0, uint32_t attr1Bits = 0) {
    if (drune::objs::objNum < 1) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // The low half keeps shape and flags while the high half takes the coordinate as 16-bit two's
    // complement, so a sprite partly off the left or top edge works: x -16 becomes 0xFFF0.
    e.attr0 = (s.attr0 | attr0Bits) & 0xFFFF;
    e.attr0 |= static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    e.attr1 = ((s.attr1 | attr1Bits) & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    // The frame offset changes only the tile number; the mask keeps it from running into the bank
    // bits.
    e.attr2 = (s.attr2 & ~0x7FFu) | static_cast<uint32_t>((tileOf(s.attr2) + frameTile) & 0x7FF);
}

void placeLabel(labels::Label& l, int32_t x, int32_t y) {
    l.attr1 = (l.attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    l.attr0 = (l.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
}
// The cast to int16_t restores the sign of a label placed above the screen.
int32_t labelY(const labels::Label& l) { return static_cast<int16_t>(l.attr0 >> 16); }
// Tells a label that has been through labels::init from an untouched one; drawBanners uses it to
// leave out the second banner until its state has begun.
bool setUp(const labels::Label& l) { return l.tilesPerSprite != 0; }

void setUpLabel(labels::Label& l, uint16_t code, int sprites, const char* text, const TFont* font, bool rtl) {
    labels::init(&l, 0, 0, code, sprites, text, font, kLabelInk, kLabelShadow, 0, rtl);
    // The bank is read back from the strip sprite, so the strip must be made before any label is
    // set up.
    l.attr2 |= static_cast<uint32_t>(sharedBank()) << 16;
}

void loadPicture(int bg, uint16_t control, uint16_t picture) {
    // The control registers are two bytes apart: background 2 is at BG0CNT + 4.
    reg(hw::reg::BG0CNT + 2 * static_cast<uint32_t>(bg)) = control;
    systems::visuals::loadBackground(bg, picture);
}

// ---------------------------------------------------------------- setState

void backdropColours() {
    const bgs::BgData& data = bgs::staticBgData[bgs::bgMpEndBackdrop];
    uint16_t* bank = pals::colorBuf + 16 * data.paletteBank;
    // Only entries 1 and 2 of the backdrop's bank are replaced, one from each player's palette.
    // showBackdrop calls this after loading, so that the chosen colours are the last ones written.
    bank[1] = playerpalettes::playerColours(playerpalettes::state.playerPaletteIndex)[kHeroColour];
    bank[2] = playerpalettes::rorovazeColours(playerpalettes::state.rorovazePaletteIndex)[kRobotColour];
}

void showBackdrop() {
    loadPicture(3, kBackdropCnt, bgs::bgMpEndBackdrop);
    loadPicture(0, kBackdropCnt, bgs::bgMpEndBackdrop);
    backdropColours();
}

void showFigures() {
    Results& t = r();
    loadPicture(2, kHeroCnt, bgs::bgMpEndDeduver);
    loadPicture(1, kRobotCnt, bgs::bgMpEndRorovaze);
    std::memcpy(pals::colorBuf + 16 * kHeroBank, playerpalettes::playerColours(playerpalettes::state.playerPaletteIndex),
                16 * sizeof(uint16_t));
    std::memcpy(pals::colorBuf + 16 * kRobotBank,
                playerpalettes::rorovazeColours(playerpalettes::state.rorovazePaletteIndex), 16 * sizeof(uint16_t));
    // The figures wait off screen with targets equal to their positions; setting new targets is
    // what makes update slide them in.
    t.deduver.targetX = 146 * kPx, t.deduver.targetY = 4 * kPx;
    t.rorovaze.targetX = 37 * kPx, t.rorovaze.targetY = 4 * kPx;
    // The awards are crossed over: entry 1 goes to the first banner, entry 0 to the second. The
    // texts are stored now, while their labels are made one or two states later.
    uint16_t awards[2];
    accolades::getAccolades(awards);
    accolades::putAccoladeText(t.banner1.text, sizeof t.banner1.text, 1, awards[1]);
    accolades::putAccoladeText(t.banner2.text, sizeof t.banner2.text, 0, awards[0]);
}

// The banner does not travel, as its target equals its position. It starts with scale and rise at
// 0, which leaves its window without width until unroll opens it.
void showBanner(Banner& b, int32_t x, int32_t y, bool rtl) {
    b.x = b.targetX = x * kPx;
    b.y = b.targetY = y * kPx;
    setUpLabel(b.label, kBannerLabelCode, kBannerLabelSprites, b.text, &DialogueFont, rtl);
    b.scale = b.rise = 0.0f;
}

uint16_t* panelMap() { return korriGetSeMem() + 24 * 1024; }

// A text centred in a text area of the panel (right to left when asked,
// centred from the other side).
void writeCentred(Area area, bool small, const char* text, int row, int ink, int shadow, bool rtl) {
    if (small)
        oc::initSmallText(bgs::bgMpEndUi, area, 0, panelMap());
    else
        oc::initMainText(bgs::bgMpEndUi, area, 0, panelMap());
    TTC* tc = tte_get_context();
    tte_set_ink(static_cast<uint16_t>(ink));
    tte_set_shadow(static_cast<uint16_t>(shadow));
    const int width = tte_get_text_size(text).x;
    // The margins are those the init call above has just set for the area. With margins 0 and 100
    // and a width of 40, writing starts at 30, or right to left at 70.
    const int middle = (tc->marginLeft + tc->marginRight) / 2;
    if (rtl) {
        tte_set_pos(middle + width / 2, tc->marginTop + row);
        tte_write_rtl(text);
    } else {
        tte_set_pos(middle - width / 2, tc->marginTop + row);
        tte_write(text);
    }
}

// par / best in the small font, 7 px in from the times' right edge (from
// the left edge in Arabic).
void writeTimeLine(const char* line, int row, bool rtl) {
    oc::initSmallText(bgs::bgMpEndUi, kTimesArea, 0, panelMap());
    TTC* tc = tte_get_context();
    tte_set_ink(kSmallInk);
    tte_set_shadow(kSmallShadow);
    const int width = tte_get_text_size(line).x;
    if (rtl) {
        // Right to left the pen starts at the text's right end, hence the added width; the line
        // then ends kTimesMargin from the left margin.
        tte_set_pos(tc->marginLeft + kTimesMargin + width, tc->marginTop + row);
        tte_write_rtl(line);
    } else {
        tte_set_pos(tc->marginRight - kTimesMargin - width, tc->marginTop + row);
        tte_write(line);
    }
}

void writePanel() {
    const uint8_t language = getLanguage();
    const bool rtl = arabic();
    writeCentred(kHeadingArea, false, drune::translations::getText(txtMpResultsLine1, language), kHeadingRow,
                 kHeadingInk, kHeadingShadow, rtl);
    writeCentred(kClearArea, false, drune::translations::getText(txtMpResultsLine2, language), kClearRow, kClearInk,
                 kClearShadow, rtl);
    const PanelTimes times = panelTimes(missions::currentMissionId, savedata::getPlaytime(), language);
    // The run time is digits only, so it is written left to right in every language.
    writeCentred(kTimesArea, false, times.run, kTimeRow, kTimeInk, kTimeShadow, false);
    writeTimeLine(times.par, kParRow, rtl);
    writeTimeLine(times.best, kBestRow, rtl);
}

// Background 0 changes here from a backdrop half to the panel. The picture is loaded before
// writePanel because the texts go into the panel's own tiles, and the figures get targets further
// right to make room for the panel sliding in from -150.
void showPanel() {
    Results& t = r();
    loadPicture(0, kPanelCnt, bgs::bgMpEndUi);
    backdrop::state.backdropLeftXTarget = backdrop::state.backdropRightXTarget = kBackdropAside;
    t.deduver.targetX = 189 * kPx, t.deduver.targetY = 4 * kPx;
    t.rorovaze.targetX = 105 * kPx, t.rorovaze.targetY = 4 * kPx;
    t.panel.x = -kPanelWidth * kPx, t.panel.y = 0;
    t.panel.targetX = 0, t.panel.targetY = 0;
    writePanel();
}

// Gives the closing fade a callback without arguments; the mission id is read when the callback
// runs, not when the fade starts.
void handOffCurrent() { handOff(missions::currentMissionId); }

// ---------------------------------------------------------------- update

bool freshPressOfPlayer0() {
    using namespace gameinput;
    const PlayerControls& c = controls[0];
    const uint32_t keys = 1u << gkPause | 1u << gkConfirm | 1u << gkCancel;
    // A key counts only in the frame in which it goes down, so one held since an earlier state
    // does not leave the screen.
    return (c.keysNow & ~c.keysBefore & keys) != 0;
}

void unroll(Banner& b) {
    // Each call closes a quarter of the remaining gap: 0.25, 0.44, 0.58, 0.68. The strip therefore
    // passes 0.6 on the fourth call, and only then does the rosette begin to rise.
    b.scale = std::min(1.0f, b.scale + (1.0f - b.scale) * 0.25f);
    if (b.scale >= 0.6f) b.rise += (1.0f - b.rise) * 0.2f;
}

// Takes off 36 percent per call, so 1 goes to 0.64 and then 0.41.
void fold(float& v) { v = std::max(0.0f, v - v * 0.36f); }

void move(Figure& f) {
    f.x = backdrop::moveToward(f.x, f.targetX);
    f.y = backdrop::moveToward(f.y, f.targetY);
}

void update() {
    if (!state.record) return;
    Results& t = r();
    backdrop::state.backdropYScroll -= kPx;
    const double s = rt::rtTimerGetCurrentTime();
    switch (t.state) {
        case rsBackdropIn:
            // The halves stay open for the first half second; from then on the easing at the end
            // of update pulls them together.
            if (s > kBackdropCloses)
                backdrop::state.backdropLeftXTarget = backdrop::state.backdropRightXTarget = backdrop::kClosed;
            break;
        case rsAccoladesShow1:
            unroll(t.banner1);
            break;
        case rsAccoladesShow2:
            unroll(t.banner1);
            unroll(t.banner2);
            break;
        case rsAccoladesHide:
            fold(t.banner1.scale), fold(t.banner1.rise), fold(t.banner2.scale), fold(t.banner2.rise);
            break;
        case rsResultsShow:
            if (freshPressOfPlayer0()) {
                drune::audio::playSound(kLeaveSound, 1024, 256, 128);
                setState(rsFadeOut);
            }
            break;
        default:
            break;
    }
    // A blink of -1 means it has not happened yet. The counter then runs down to 0 and stays
    // there, so the banners blink once, even though the condition goes on holding.
    if ((t.state == rsAccoladesShow1 || t.state == rsAccoladesShow2) && s > kBlinkFrom && t.blink == -1)
        t.blink = kBlinkFrames;
    if (t.state != rsResultsShow && t.state != rsResultsOut && t.state != rsFadeOut) {
        // One state per update, even when the timer is far ahead: from state 1 at 5 s the next
        // four updates pass through 2, 3 and 4 to 5. No setup in setState is skipped that way.
        const uint8_t next = stateAfter(t.state, s);
        if (next != t.state) setState(next);
    }
    if (t.blink > 0) --t.blink;
    move(t.deduver);
    move(t.rorovaze);
    backdrop::state.backdropLeftXPos =
        backdrop::moveToward(backdrop::state.backdropLeftXPos, backdrop::state.backdropLeftXTarget);
    backdrop::state.backdropRightXPos =
        backdrop::moveToward(backdrop::state.backdropRightXPos, backdrop::state.backdropRightXTarget);
    move(t.panel);
}

// ---------------------------------------------------------------- draw

int32_t clampX(int32_t x) { return std::clamp(x, 0, kScreenW); }
int32_t clampY(int32_t y) { return std::clamp(y, 0, kScreenH); }
// The fraction is dropped before clamping, so the window edges land on whole pixels of the screen.
int32_t clampX(float x) { return clampX(static_cast<int32_t>(x)); }
int32_t clampY(float y) { return clampY(static_cast<int32_t>(y)); }

void window(int n, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    reg(n ? hw::reg::WIN1L : hw::reg::WIN0L) = static_cast<uint16_t>(left);
    reg(n ? hw::reg::WIN1R : hw::reg::WIN0R) = static_cast<uint16_t>(right);
    reg(n ? hw::reg::WIN1T : hw::reg::WIN0T) = static_cast<uint16_t>(top);
    reg(n ? hw::reg::WIN1B : hw::reg::WIN0B) = static_cast<uint16_t>(bottom);
}

// Each half is a full copy of the picture with the other side cut off by a window. Window 0 hides
// BG3 from left + 200 rightwards and window 1 hides BG0 up to right - 200; at left = -100 the left
// half ends at x 100.
void drawBackdropHalves() {
    const int32_t left = backdrop::state.backdropLeftXPos / kPx, right = backdrop::state.backdropRightXPos / kPx;
    window(0, clampX(left + 200), kScreenW, 0, kScreenH);
    window(1, 0, clampX(right - 200), 0, kScreenH);
    reg(hw::reg::WININ) = static_cast<uint16_t>((kAll & ~0x08) | (kAll & ~0x01) << 8);
    reg(hw::reg::WINOUT) = kAll;
    // The scroll value falls by one pixel per update, so the negated value moves the rows on by
    // one.
    const auto rows = static_cast<uint16_t>(-backdrop::state.backdropYScroll / kPx);
    reg(hw::reg::BG0HOFS) = static_cast<uint16_t>(16 - right);
    reg(hw::reg::BG3HOFS) = static_cast<uint16_t>(496 - left);
    reg(hw::reg::BG0VOFS) = rows;
    reg(hw::reg::BG3VOFS) = rows;
}

void drawBanner1(Banner& b) {
    const int32_t x = b.x / kPx, y = b.y / kPx;
    placeLabel(b.label, x + 4, y + 2);
    const int right = labels::right(&b.label);
    const int32_t stripY = labelY(b.label) - 1;
    // The cap sits at the label's right end and the bodies run left in steps of 16 until they pass
    // the screen edge. With right = 100 there are 9 pieces, the last at -28.
    const int count = (right + 15) / 16 + 2;
    for (int i = 0; i < count; ++i) put(r().strip, right - 16 * i, stripY, i == 0 ? kStripCap : kStripBody);
    labels::draw(&b.label);
    put(r().tail, x + 4, y - 30);
    put(r().rosette, x + 20, y - 58);
    // Sprites show only inside the window, so its width is the unrolling and its top edge the
    // rise. At y 144 the top climbs from 144 to 80; with right = 100 and scale 0.5 the strip is
    // uncovered up to x 58.
    window(0, 0, clampX(b.scale * static_cast<float>(right + 16)), clampY(static_cast<float>(y) - 64.0f * b.rise),
           clampY(y + 16));
}

void drawBanner2(Banner& b) {
    const int32_t x = b.x / kPx, y = b.y / kPx;
    placeLabel(b.label, 0, y + 2);
    labels::alignRight(&b.label, x - 4);
    const int left = labels::left(&b.label);
    const int32_t stripY = labelY(b.label) - 3;
    // Holds exactly when the count below is at least 1: -31 / 16 truncates to -1, plus 2 gives 1,
    // while -32 would give 0.
    if (kScreenW - left >= -31) {
        const int count = (kScreenW - left) / 16 + 2;
        for (int i = 0; i < count; ++i)
            put(r().strip, left - 16 + 16 * i, stripY, i == 0 ? kStripCap : kStripBody, 0, kFlipH | kFlipV);
    }
    labels::draw(&b.label);
    put(r().tail, x - 20, y - 30, 0, 0, kFlipH);
    put(r().rosette, x - 52, y - 58, 0, 0, kFlipH);
    // The mirror image of the first banner's window: its left edge moves from 320 towards left -
    // 16 as scale grows. With left = 220 and scale 0.5 it stands at 262.
    window(1, clampX(static_cast<float>(kScreenW) + static_cast<float>(left - 16 - kScreenW) * b.scale), kScreenW,
           clampY(static_cast<float>(y) - 64.0f * b.rise), kScreenH);
}

void drawBanners() {
    Results& t = r();
    reg(hw::reg::WININ) = kAll | kAll << 8;
    reg(hw::reg::WINOUT) = kNoObj;
    // update sets the counter to 10 and lowers it in the same call, so drawing sees 9 down to 0
    // and drops the banners on the odd values.
    if (t.blink >= 1 && t.blink % 2 == 1) return;
    if (setUp(t.banner1.label)) drawBanner1(t.banner1);
    if (setUp(t.banner2.label)) drawBanner2(t.banner2);
}

bool onScreen(int32_t x, int32_t y, int32_t w, int32_t h) {
    return x > -w && x < kScreenW && y > -h && y < kScreenH;
}

void drawPanel() {
    Results& t = r();
    const int32_t px = t.panel.x / kPx, py = t.panel.y / kPx;
    reg(hw::reg::BG0HOFS) = static_cast<uint16_t>(-px);
    reg(hw::reg::BG0VOFS) = static_cast<uint16_t>(-py);
    // Window 0 is left over from the banners and is emptied here, so that window 1 alone decides
    // what shows.
    window(0, 0, 0, 0, 0);
    // The panel's map is 256 pixels wide and repeats on the 320 pixel screen. Hiding BG0 to the
    // right of the panel removes the second copy, which would otherwise appear from px + 256.
    window(1, clampX(px + kPanelWidth), kScreenW, 0, kScreenH);
    reg(hw::reg::WININ) = static_cast<uint16_t>(kAll | (kAll & ~0x01) << 8);
    reg(hw::reg::WINOUT) = kAll;
    const uint64_t m = missions::currentMissionId;
    if (missions::mpFoundAltPath && onScreen(px + 8, py + 101, 112, 8)) {
        for (int i = 0; i < 7; ++i)
            put(t.bar, px + 8 + 16 * i, py + 101, i == 0 ? kBarLeft : i == 6 ? kBarRight : kBarMiddle);
        // Right to left the word ends as far in from the bar's right end.
        placeLabel(t.barLabel, px + 20, py + 102);
        // The bar spans 8 to 120, so 108 leaves the same 12 pixels on the right as 20 does on the
        // left.
        if (arabic()) labels::alignRight(&t.barLabel, px + kBarRightInk);
        labels::draw(&t.barLabel);
    }
    for (int i = 0; i < 2; ++i) {
        const int32_t x = px + t.digitX[i], y = py + t.digitY[i];
        if (onScreen(x, y, 32, 64)) put(t.digits[i], x, y);
    }
    // The digits can be drawn for any id, but the stars need an entry in the mission table.
    if (m >= missions::kMissionCount) return;
    const int64_t n = missions::missionData[m].pawstarCount;
    const int32_t spacing = pawstarSpacing(n), first = px + firstPawstarX(n);
    for (int64_t k = 0; k < n; ++k) {
        const bool found = missions::pawstarFound(static_cast<int64_t>(m), k);
        // A star from an earlier run is drawn half transparent and one found in this run solid; a
        // missing one uses the empty frame.
        const bool earlier = found && !missions::pawstarFoundThisRun(k);
        put(t.pawstar, first + static_cast<int32_t>(k) * spacing, py + 114, found ? kPawstarFound : kPawstarEmpty,
            earlier ? kSemiTransparent : 0);
    }
}

void draw() {
    if (!state.record) return;
    Results& t = r();
    switch (t.state) {
        case rsBackdropIn:
        case rsDogsIn:
            drawBackdropHalves();
            break;
        case rsAccoladesShow1:
        case rsAccoladesShow2:
        case rsAccoladesHide:
            drawBanners();
            break;
        // Covers the fade as well, so the panel stays visible until the screen is dark.
        default:
            drawPanel();
            if (t.state == rsResultsShow) systems::uibuttons::drawConfirmIcon(296, 156, 0, 0);
            break;
    }
    // A background moves against its scroll value, hence the minus: a figure at x 146 needs a
    // scroll of -146.
    reg(hw::reg::BG2HOFS) = static_cast<uint16_t>(-(t.deduver.x / kPx));
    reg(hw::reg::BG2VOFS) = static_cast<uint16_t>(-(t.deduver.y / kPx));
    reg(hw::reg::BG1HOFS) = static_cast<uint16_t>(-(t.rorovaze.x / kPx));
    reg(hw::reg::BG1VOFS) = static_cast<uint16_t>(-(t.rorovaze.y / kPx));
}

// ---------------------------------------------------------------- show / hide

void release() {
    if (!state.record) return;
    Results& t = r();
    for (labels::Label* l : {&t.banner1.label, &t.banner2.label, &t.barLabel}) labels::destroy(l);
    // Read before the loop below, because freeSprite clears the graphic. The shared palette was
    // acquired once and is released once, and only if show got as far as making the strip.
    const bool hadPalette = t.strip.graphic != 0;
    for (Sprite* s : {&t.strip, &t.rosette, &t.tail, &t.digits[0], &t.digits[1], &t.bar, &t.pawstar}) freeSprite(*s);
    if (hadPalette) gfx::releaseObjPal(&paletteOf(gfx::gfxMpResultsBannerStrip));
    reg(hw::reg::BLDCNT) = 0;
    state.record.reset();
}

void show() {
    // Gives back the tiles and palette of a record still held from an earlier showing before a new
    // one replaces it.
    release();
    state.record = std::make_unique<Results>();
    Results& t = r();
    missions::endCurrentMission();
    reg(hw::reg::BLDCNT) = 0x0F00 | 0x2000 | 0x40;  // no first target; BG0-3 and the backdrop second
    // Weights of 8 sixteenths each, so a semi-transparent sprite mixes evenly with what lies
    // behind it.
    reg(hw::reg::BLDALPHA) = 8 | 8 << 8;
    std::memset(korriGetTileMem(), 0, 4 * 0x8000);
    std::memset(korriGetSeMem(), 0, 32 * 0x800);
    // One figure waits a screen height above and the other a screen height below, so they come in
    // from opposite sides.
    t.deduver = {146 * kPx, -180 * kPx, 146 * kPx, -180 * kPx};
    t.rorovaze = {37 * kPx, 180 * kPx, 37 * kPx, 180 * kPx};

    const gfx::GfxData& shared = gfx::staticGfxData[gfx::gfxMpResultsBannerStrip];
    const int bank = gfx::acquireObjPal(&paletteOf(gfx::gfxMpResultsBannerStrip), gfx::paletteColours(shared), 16);
    // Made first among the sprites, since setUpLabel takes the shared bank from it.
    t.strip = makeSprite(gfx::gfxMpResultsBannerStrip, 8, bank, {0, 1});
    t.rosette = makeSprite(gfx::gfxMpResultsBannerRosette, 16, bank, {0});
    t.tail = makeSprite(gfx::gfxMpResultsBannerTail, 8, bank, {0});

    const MissionDigits d = missionDigits(missions::currentMissionId);
    const int values[2] = {d.first, d.second};
    const int32_t xs[2] = {d.firstX, d.secondX};
    for (int i = 0; i < 2; ++i) {
        t.digits[i] = makeSprite(gfx::gfxMpResultsDigits, 32, bank, {static_cast<uint32_t>(values[i])});
        t.digitX[i] = xs[i];
        t.digitY[i] = kMissionDigitsY;
    }
    t.bar = makeSprite(gfx::gfxMpResultsRouteBar, 6, bank, {0, 1, 2});
    setUpLabel(t.barLabel, kBarLabelCode, kBarLabelSprites, drune::translations::getText(txtMpAltRoute, getLanguage()),
               &SmallFont, arabic());
    t.pawstar = makeSprite(gfx::gfxMpResultsPawstar, 8, bank, {0, 1});

    // If the backdrop is already closed, the sequence starts with the figures and the timer keeps
    // running from its present value; otherwise timer, sound and closing start afresh.
    if (backdrop::state.backdropLeftXPos != backdrop::kClosed || backdrop::state.backdropRightXPos != backdrop::kClosed) {
        rt::rtTimerReset(0.0);
        drune::audio::playSound(kSound, 1024, 256, 128);
        setState(rsBackdropIn);
    } else {
        setState(rsDogsIn);
    }
}

void hide() { release(); }

}  // namespace

void setState(uint8_t s) {
    korri::log((std::string("State: ") + stateName(s)).c_str());
    Results& t = r();
    // Both of the first two states load the backdrop, because either of them can be the one show
    // starts with.
    if (s < rsAccoladesShow1) showBackdrop();
    switch (s) {
        case rsBackdropIn:
            backdrop::state.backdropLeftXPos = backdrop::state.backdropLeftXTarget = backdrop::kLeftOpen;
            backdrop::state.backdropRightXPos = backdrop::state.backdropRightXTarget = backdrop::kRightOpen;
            drune::scenes::display = kBg0 | kBg3 | kWin0 | kWin1 | kObj1D;
            break;
        case rsDogsIn:
            showFigures();
            // The backdrop on BG3 alone; window 1 stays for the right-hand banner.
            drune::scenes::display = kBg1 | kBg2 | kBg3 | kWin0 | kWin1 | kObj1D;
            break;
        case rsAccoladesShow1:
            // The first banner is always laid out from the left, so Arabic is mirrored in the text
            // itself and the label is then set up left to right. The copy has the size of the
            // text, which keeps the memcpy within both arrays.
            if (arabic()) {
                char reversed[sizeof t.banner1.text];
                drune::tte_rtl::copyStringMirrored(reversed, sizeof reversed, t.banner1.text);
                std::memcpy(t.banner1.text, reversed, sizeof reversed);
            }
            // Sprites are switched on only here, when the banner windows begin to confine them.
            drune::scenes::display |= kObj;
            showBanner(t.banner1, 0, 144, false);
            break;
        case rsAccoladesShow2:
            showBanner(t.banner2, kScreenW, 160, arabic());
            break;
        case rsResultsIn:
            // The panel is loaded and written while BG0 is still off, having been dropped from the
            // display in rsDogsIn.
            showPanel();
            drune::scenes::display = kBg0 | kBg1 | kBg2 | kBg3 | kObj | kWin0 | kWin1 | kObj1D;
            break;
        case rsFadeOut:
            drune::systems::transition::closingFade(kFadeSpeed, handOffCurrent);
            break;
        default:
            break;
    }
    t.state = s;
}

constexpr drune::scenes::SceneObj MultiplayerMissionResults = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(MultiplayerMissionResults)

namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(601, scenes_mpmissionresults, moduleInit)
WENDLE_MODULE_STATE(scenes_mpmissionresults, state)

}  // namespace scenes::mpmissionresults
