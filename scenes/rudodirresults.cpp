/*
 * Shows a mission's results: a picture slides in, a panel with the title, the apple count and the
 * play time opens over a drifting pattern, and a key closes it and leads on to the next scene.
 * show builds the record in state.record, update moves it through its steps, draw turns its
 * numbers into scroll, window and blend registers, and release frees it. The panel and texts are
 * drawn whatever the step; window 0, whose size update animates, is what reveals them. A dancing
 * frog joins in when enough apples were found.
 */
#include "scenes/rudodirresults.h"

#include <algorithm>
#include <cstring>

#include "drune/audio.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/utils.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/posprintf.h"
#include "korri/utils.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "systems/visuals/framework.h"
#include "tasks.h"

namespace scenes::rudodirresults {

constinit State state;

namespace {

namespace fader = drune::systems::fader;
namespace labels = drune::labels;
namespace pals = korri::kit::pal_manager;
namespace tiles = korri::kit::obj_tile_manager;
namespace visuals = systems::visuals;

constexpr uint8_t kArabic = 6;
constexpr int32_t kSongFade = 5, kSongLevel = 256;
constexpr int32_t kFadeInSpeed = 8, kFadeOutSpeed = 4;

// Layers: the pattern's two halves on backgrounds 2 (front) and 3 (back),
// the picture on background 1.
constexpr uint16_t kBigMap = 3 << 14;      // 64 x 64 tiles
constexpr uint16_t kWideMap = 1 << 14;     // 64 x 32 tiles
// The screen blocks are packed without overlap: the picture's 64 x 32 map takes 22 and 23, and the
// pattern's two 64 x 64 maps take 24 to 27 and 28 to 31.
constexpr uint16_t kFrontScreen = 24, kBackScreen = 28, kPictureScreen = 22;
constexpr uint16_t kPictureCharBlock = 1;
constexpr uint16_t kWhite = 0x7FFF;

constexpr uint16_t kDisplay = 0x0200 | 0x0400 | 0x0800 | 0x1000 | 0x2000 | 0x4000 | 0x0040;  // BG1-3, sprites,
                                                                                           // windows 0 and 1, 1D
constexpr uint16_t kWinIn = 0x3D | 0x3F << 8;  // window 0: all but the picture; window 1: everything
constexpr uint16_t kWinOut = 0x2D;             // the pattern and effects only
constexpr uint16_t kBlendSecondOnly = 0x3F40;  // only semi-transparent sprites blend
// Window 1 begins where the fully open panel window ends: 8 + 128 + 1 is 137.
constexpr int32_t kPictureWindowLeft = 137;

// The panel: eight 32 x 32 sprites of one translucent colour.
constexpr uint16_t kPanelColour = 0x7D09;
constexpr int kPanelTiles = 16;
constexpr int32_t kPanelX[4] = {8, 40, 72, 104};
constexpr int32_t kPanelY[2] = {50, 82};
constexpr int32_t kPanelLeft = 8, kPanelTop = 50;
// The eight sprites cover 64 lines, 50 to 113. The window's 74 reach further down, so that the
// version line at y 116 shows too.
constexpr int32_t kPanelFullWidth = 128, kPanelFullHeight = 74;
constexpr uint32_t kSemiTransparent = 0x400;

// The labels' colours (ink 1, shadow 2), 5 bits a component.
struct Rgb {
    uint16_t r, g, b;
};
// The components must be 0 to 31, as nothing is masked: {14, 29, 31} gives 14 + 928 + 31744 =
// 32686, or 0x7FAE.
constexpr uint16_t bgr(Rgb c) { return static_cast<uint16_t>(c.r | c.g << 5 | c.b << 10); }
constexpr Rgb kBankColours[3][2] = {
    {{14, 29, 31}, {6, 19, 22}},   // A: the captions
    {{31, 31, 31}, {23, 28, 16}},  // B: the title and the values
    {{9, 8, 31}, {19, 18, 31}},    // C: the version
};
enum Bank { kA, kB, kC };
constexpr unsigned kInk = 1, kShadow = 2;

constexpr uint16_t kTextCode = 8;     // 8 x 16 sprites
constexpr uint16_t kVersionCode = 5;  // 32 x 8 sprites
constexpr int32_t kTitleX = 72, kTitleY = 54;
constexpr int32_t kRowLeft = 12, kRowRight = 132, kRow1Y = 81, kRow2Y = 97;
constexpr int32_t kVersionRight = 136, kVersionY = 116;

// The dancing frog apple.
constexpr int32_t kBonusBaseX = 371 + 20, kBonusY = 27;
constexpr int64_t kBonusFrames = 7, kBonusFrameTicks = 2;

constexpr int64_t kSlideInFrames = 30, kOpenFrames = 64, kCloseFrames = 32, kFadeFrames = 70;

Results& r() { return *state.record; }

// Works in both directions and stops on the target: with a step of 3, 255 goes to 256 and not to
// 258.
int32_t moveToward(int32_t value, int32_t target, int32_t step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// easeInOutQuad(v / 256) x scale, in whole units.
int32_t eased(int32_t v, int32_t scale) {
    // The curve passes one half at its middle, so v = 128 with a scale of 128 gives 64. The cast
    // drops the fraction.
    return static_cast<int32_t>(drune::utils::easeInOutQuad(static_cast<float>(v) / 256.0f) * static_cast<float>(scale));
}

bool arabic() { return getLanguage() == kArabic; }

// strncpy writes no terminator when the text fills the space, so the last byte is set by hand. A
// null text becomes an empty one, and size must be at least 1.
void copyText(char* out, size_t size, const char* text) {
    std::strncpy(out, text ? text : "", size - 1);
    out[size - 1] = '\0';
}

void setUpPanel() {
    Results& t = r();
    const int tile = tiles::allocObjTiles(kPanelTiles, 4);
    const int bank = pals::allocObjPal();
    pals::colorBuf[pals::kObjPalBase + bank * 16 + 1] = kPanelColour;
    korri::utils::memset32(tiles::objTileMem(tile), 0x11111111u, kPanelTiles * 8);
    t.panelAttr0 = kSemiTransparent;       // square
    t.panelAttr1 = 2u << 14;               // 32 x 32
    // The tile number is in the low half and the palette above it. release takes both back out of
    // this field, so the two places must agree on the layout.
    t.panelAttr2 = static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16;
}

void setUpBanks() {
    Results& t = r();
    for (int i = 0; i < 3; ++i) {
        const int bank = pals::allocObjPal();
        t.banks[i] = bank;
        pals::colorBuf[pals::kObjPalBase + bank * 16 + kInk] = bgr(kBankColours[i][0]);
        pals::colorBuf[pals::kObjPalBase + bank * 16 + kShadow] = bgr(kBankColours[i][1]);
    }
}

labels::Label& label(LabelIndex i) { return r().labels[i]; }

void makeLabel(LabelIndex i, int32_t x, int32_t y, uint16_t code, int sprites, const char* text, const TFont* font,
               Bank bank, bool rightToLeft) {
    labels::Label& l = label(i);
    labels::init(&l, x, y, code, sprites, text, font, kInk, kShadow, 0, rightToLeft);
    l.attr2 |= static_cast<uint32_t>(r().banks[bank]) << 16;
}

// One row: a caption and its value, the caption on the reading side.
void makeRow(LabelIndex left, LabelIndex right, int32_t y, const char* caption, int captionSprites, const char* value,
             int valueSprites) {
    // In Arabic the caption moves to the right and reads from right to left, while the value goes
    // to the left and keeps its left-to-right order. The sprite counts move with their texts.
    const bool rtl = arabic();
    if (rtl) {
        makeLabel(left, kRowLeft, y, kTextCode, valueSprites, value, &DialogueFont, kB, false);
        makeLabel(right, kRowRight, y, kTextCode, captionSprites, caption, &DialogueFont, kA, true);
    } else {
        makeLabel(left, kRowLeft, y, kTextCode, captionSprites, caption, &DialogueFont, kA, false);
        makeLabel(right, kRowRight, y, kTextCode, valueSprites, value, &DialogueFont, kB, false);
    }
    labels::alignLeft(&label(left), kRowLeft);
    labels::alignRight(&label(right), kRowRight);
}

void buildTexts() {
    Results& t = r();
    const auto [first, last] = tasks::frogappleSlice;
    int found = 0;
    for (unsigned kind = first; kind <= last; ++kind) found += savedata::testBit(savedata::sav.pickupHave, kind);
    t.allFound = found >= kMissionApples;
    setUpBanks();
    const uint8_t language = getLanguage();
    formatAppleCount(t.itemsValue, sizeof t.itemsValue, found);
    formatPlayTime(t.timeValue, sizeof t.timeValue, savedata::getPlaytime());
    copyText(t.itemsLabel, sizeof t.itemsLabel, drune::translations::getText(txtAppInventoryStat, language));
    copyText(t.timeLabel, sizeof t.timeLabel, drune::translations::getText(txtTime, language));

    makeLabel(lbTitle, kTitleX, kTitleY, kTextCode, 17, drune::translations::getText(txtMissionComplete, language),
              &DialogueFont, kB, arabic());
    labels::alignCenter(&label(lbTitle), kTitleX);
    makeRow(lbItemsLeft, lbItemsRight, kRow1Y, t.itemsLabel, 8, t.itemsValue, 8);
    makeRow(lbTimeLeft, lbTimeRight, kRow2Y, t.timeLabel, 8, t.timeValue, 16);
    makeLabel(lbVersion, kVersionRight, kVersionY, kVersionCode, 2, kVersionText, &SmallFont, kC, false);
    labels::alignRight(&label(lbVersion), kVersionRight);
    label(lbVersion).attr0 |= kSemiTransparent;

    if (t.allFound)
        drune::systems::onegraphic::setUp(&t.bonus, korri::graphics::gfxFrogDancer, kBonusBaseX - t.slideEased / 256, kBonusY, 0);
}

void loadLayers() {
    korri::reg16(hw::reg::BG3CNT) = static_cast<uint16_t>(kBigMap | kBackScreen << 8);
    korri::reg16(hw::reg::BG2CNT) = static_cast<uint16_t>(kBigMap | kFrontScreen << 8);
    // One picture: its map runs over screen blocks 24-31, so background 2
    // shows its upper half and background 3 its lower half.
    visuals::loadBackground(2, korri::backgrounds::bgResultsCute);
    korri::reg16(hw::reg::BG1CNT) =
        static_cast<uint16_t>(kWideMap | kPictureCharBlock << 2 | kPictureScreen << 8);  // priority 0
    visuals::loadBackground(1, korri::backgrounds::bgResultsRudodir);
    pals::colorBuf[0] = kWhite;
}

void setUpDisplay() {
    drune::scenes::display = kDisplay;
    korri::reg16(hw::reg::WIN0L) = 0;
    korri::reg16(hw::reg::WIN0R) = 0;
    korri::reg16(hw::reg::WIN0T) = 0;
    korri::reg16(hw::reg::WIN0B) = 0;
    korri::reg16(hw::reg::WIN1L) = kPictureWindowLeft;
    korri::reg16(hw::reg::WIN1R) = 320;
    korri::reg16(hw::reg::WIN1T) = 0;
    korri::reg16(hw::reg::WIN1B) = 180;
    korri::reg16(hw::reg::WININ) = kWinIn;
    korri::reg16(hw::reg::WINOUT) = kWinOut;
    korri::reg16(hw::reg::BLDCNT) = kBlendSecondOnly;
    korri::reg16(hw::reg::BLDALPHA) = 16;
}

// Gives back the panel's tiles and palette, the label palettes, the labels and the frog, then the
// record itself. show calls it first, so showing the scene again does not leave the old
// allocations behind. Without a record it does nothing.
void release() {
    if (!state.record) return;
    Results& t = r();
    if (t.panelAttr0 || t.panelAttr1) {
        tiles::freeObjTiles(static_cast<int>(t.panelAttr2 & 0x7FF));
        pals::freeObjPal(static_cast<int>((t.panelAttr2 >> 16) & 0x1F));
    }
    for (const int64_t bank : t.banks) pals::freeObjPal(static_cast<int>(bank));
    for (labels::Label& l : t.labels) labels::destroy(&l);
    drune::systems::onegraphic::destroy(&t.bonus);
    state.record.reset();
}

void show() {
    release();
    state.record = std::make_unique<Results>();
    Results& t = r();
    // This has to come before buildTexts, which places the frog by it.
    t.slideEased = eased(t.slide, 206 * 256);
    drune::audio::playSong(drune::audio::bgmAllPlanetCarnival, kSongFade, kSongLevel);
    loadLayers();
    setUpPanel();
    setUpDisplay();
    t.step = rsSlideIn;
    buildTexts();
    fader::fadeIn(kFadeInSpeed, false);
}

void hide() { release(); }

bool keyHit() {
    using namespace gameinput;
    const PlayerControls& c = controls[0];
    const uint32_t keys = 1u << gkPause | 1u << gkConfirm | 1u << gkCancel;
    return (c.keysNow & ~c.keysBefore & keys) != 0;
}

// update adds 1 before it looks at the timer, so a new step begins with the timer at 1.
void nextStep(Step step) {
    r().step = step;
    r().timer = 0;
}

void update() {
    if (!state.record) return;
    Results& t = r();
    ++t.timer;
    switch (t.step) {
        case rsSlideIn:
            t.slide = moveToward(t.slide, 256, 3);
            // This first holds on the 31st update, when slide has moved by at most 93; rsOpening
            // goes on moving it.
            if (t.timer > kSlideInFrames) nextStep(rsOpening);
            break;
        case rsOpening: {
            t.slide = moveToward(t.slide, 256, 3);
            // The width opens first and is full at timer 32. The height input stays at 30, about 2
            // pixels once eased, up to timer 35 and reaches 256 at timer 64, just as the step
            // ends. So the panel appears as a thin line and then grows tall.
            const int32_t a = static_cast<int32_t>(std::clamp<int64_t>(8 * t.timer, 0, 256));
            t.panelWidth = eased(a, kPanelFullWidth);
            const int32_t b = static_cast<int32_t>(std::clamp<int64_t>(8 * t.timer - 256, 30, 256));
            t.panelHeight = eased(b, kPanelFullHeight);
            if (t.timer >= kOpenFrames) nextStep(rsWaiting);
            break;
        }
        case rsWaiting:
            if (keyHit()) nextStep(rsClosing);
            break;
        case rsClosing:
            // Before easing, the width runs from 248 at timer 1 down to 0 at timer 32, when the
            // step ends. The height is left as it was.
            t.panelWidth = eased(static_cast<int32_t>(std::clamp<int64_t>(256 - 8 * t.timer, 0, 256)), kPanelFullWidth);
            if (t.timer >= 2) t.slide = moveToward(t.slide, 128, 4);
            if (t.timer >= kCloseFrames) {
                fader::fadeOut(kFadeOutSpeed, 0, false);
                drune::audio::stopSong(kFadeOutSpeed);
                nextStep(rsFadingOut);
            }
            break;
        case rsFadingOut:
            t.slide = moveToward(t.slide, 128, 4);
            if (t.timer == kFadeFrames) nextSceneAfterRudodirResults();
            break;
    }
    t.slideEased = eased(t.slide, 206 * 256);
    if (t.allFound) {
        // With the full slide of 206 pixels the frog stands at x = 391 - 206 = 185.
        t.bonus.x = kBonusBaseX - t.slideEased / 256;
        // draw adds 256 to phase each time, so the index advances by about 11.7 a frame and a full
        // bob of 512 entries takes about 44 frames. The mask wraps the index round.
        const int32_t sine = sin_lut[((t.phase * 1500) >> 15) & 511];
        t.bonus.y = kBonusY + ((sine * 255) >> 19);
        if (--t.bonusFrameTimer < 0) {
            t.bonusFrameTimer = kBonusFrameTicks;
            t.bonusFrame = (t.bonusFrame + 1) % kBonusFrames;
        }
    }
}

void drawPanel() {
    const Results& t = r();
    if (drune::objs::objNum < 8) return;
    OBJ_ATTR* oam = korri::kit::oamMem();
    for (const int32_t y : kPanelY)
        for (const int32_t x : kPanelX) {
            OBJ_ATTR& e = oam[drune::objs::objAlloc()];
            e.attr0 = t.panelAttr0 | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
            e.attr1 = t.panelAttr1 | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
            e.attr2 = t.panelAttr2;
        }
}

void draw() {
    if (!state.record) return;
    Results& t = r();
    // The two weights add up to 16: a blend of 128 gives 8 and 8. blend has to stay within 0 to
    // 256, or 16 - eva would wrap.
    const uint32_t eva = t.blend * 16 / 256;
    korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(eva | (16 - eva) << 8);
    t.phase += 256;
    // With each draw the pattern scrolls 87 / 256 of a pixel sideways, about a third, and half a
    // pixel vertically. Both halves get the same offsets and so stay aligned.
    const auto drift = static_cast<uint16_t>((t.phase * 87) >> 16);
    const auto fall = static_cast<uint16_t>(t.phase / 512);
    korri::reg16(hw::reg::BG2HOFS) = drift;
    korri::reg16(hw::reg::BG3HOFS) = drift;
    korri::reg16(hw::reg::BG2VOFS) = fall;
    korri::reg16(hw::reg::BG3VOFS) = fall;
    // A negative scroll moves the picture to the right: at the full slide of 206 it is shifted by
    // 50 pixels, at a slide of 0 by 256.
    korri::reg16(hw::reg::BG1HOFS) = static_cast<uint16_t>(-(256 - t.slideEased / 256));
    korri::reg16(hw::reg::BG1VOFS) = 20;

    const bool open = t.step == rsOpening || t.step == rsWaiting || t.step == rsClosing;
    korri::reg16(hw::reg::WIN0L) = static_cast<uint16_t>(open ? kPanelLeft : 0);
    // A window's right and bottom edges are exclusive, hence the + 1. In the other steps all four
    // edges are 0, which leaves the window empty.
    korri::reg16(hw::reg::WIN0R) = static_cast<uint16_t>(open ? t.panelWidth + kPanelLeft + 1 : 0);
    korri::reg16(hw::reg::WIN0T) = static_cast<uint16_t>(open ? kPanelTop : 0);
    korri::reg16(hw::reg::WIN0B) = static_cast<uint16_t>(open ? t.panelHeight + kPanelTop + 1 : 0);

    drawPanel();
    for (labels::Label& l : t.labels) labels::draw(&l);
    if (t.allFound) {
        // The timer has this value just after update has chosen a new picture, so the sprite's
        // frame is set on a change and not on each draw.
        if (t.bonusFrameTimer == kBonusFrameTicks) drune::systems::onegraphic::setFrame(&t.bonus, static_cast<uint32_t>(t.bonusFrame));
        drune::systems::onegraphic::draw(&t.bonus);
    }
}

}  // namespace

// Minutes and seconds are padded to two digits, hours are not: one hour, five minutes and nine
// seconds reads 1:05:09.
void formatPlayTime(char* out, size_t size, uint32_t frames) {
    const drune::utils::SplitTime s = drune::utils::splitTime(frames);
    korri::posprintf::format(out, size, "%d:%02d:%02d", static_cast<int>(s.hours), static_cast<int>(s.minutes),
                             static_cast<int>(s.seconds));
}

void formatAppleCount(char* out, size_t size, int found) {
    korri::posprintf::format(out, size, "%d/%d", found, kMissionApples);
}

constexpr drune::scenes::SceneObj RudodirMissionResults = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(RudodirMissionResults)

namespace {
void moduleInit() {
    state = {};
}
}  // namespace
WENDLE_MODULE(600, scenes_rudodirresults, moduleInit)
WENDLE_MODULE_STATE(scenes_rudodirresults, state)

}  // namespace scenes::rudodirresults
